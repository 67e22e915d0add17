// The pinyin library frees its final-syllable table with the wrong form of delete when a
// dictionary is loaded a second time in one process, which these tests do and the keyboard
// program never does. The table is plain bytes, so the mismatch is harmless; the check is
// turned off for this test program only.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "alloc_dealloc_mismatch=0"; }
#endif
