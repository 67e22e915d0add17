// Runs Debian's python3 on a script with an argv (no shell), feeding it input and collecting its output.
#pragma once

#include <string>
#include <vector>

// False when /usr/bin/python3 is missing, cannot start or fails.
bool RunPython(const std::string& script, const std::vector<std::string>& args, const std::string& input,
               std::string& output);
// True when /usr/bin/python3 imports the module.
bool PythonHasModule(const std::string& module);
// The bytes of a hex string, as a script prints them.
std::string Unhex(const std::string& hex);
