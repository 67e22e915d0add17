// placeholder translation unit until the module gains sources
