// Mesa keeps some allocations of the GL context for the life of the process
// and its driver is unloaded before LeakSanitizer looks, so those blocks can
// be neither named nor suppressed. The code under test here allocates nothing
// that it frees, so only the leak check is off; ASan and UBSan stay on.
extern "C" const char* __lsan_default_options() {
    return "detect_leaks=0";
}
