// Fontconfig and pango keep their configuration and font caches for the life of the process and
// never free them; the leak checker is told so, so that it reports only our own leaks. Linked
// into test programs that draw text (the hook must live in the executable).
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libpangoft2-1.0.so\n"
         "leak:libpangocairo-1.0.so\n";
}
