// Linked into tests that open an OpenGL context: Mesa's driver is unloaded
// at exit and its allocations then show up as leaks of an unknown module, so
// leak detection is off for these tests (and only for them).
// NOLINTNEXTLINE(bugprone-reserved-identifier): the name the sanitizer runtime looks up.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
