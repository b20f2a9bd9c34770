// fontconfig allocates its configuration on first use and frees it only in
// FcFini, which the program never calls: other users in the same process
// (Qt in the dialog) share that configuration until exit. LeakSanitizer would
// report those few hundred bytes in every test that looks up an installed font.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
