// Fontconfig keeps caches for the life of the process; the tests' shared GUI application never
// ends, so the leak checker would report them. Our own allocations are still checked.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
