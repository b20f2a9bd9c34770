// Loaded into a program of ours with LD_PRELOAD, this switches the process to
// the locale its environment names before main runs, as a desktop program does
// first thing. smith itself keeps the C locale, so without this a test could
// not show that smith reads and writes numbers the same under a comma locale.
#include <clocale>
#include <cstdio>
#include <cstdlib>

namespace {

// A locale that cannot be set would make such a test pass for the wrong
// reason: the program ends at once instead.
[[maybe_unused]] const bool switched = [] {
    if (std::setlocale(LC_ALL, "")) return true;
    std::fputs("locale_from_environment: the locale named by the environment is missing\n", stderr);
    std::_Exit(125);
}();

}  // namespace
