// smith: the converters of the desktop tools as one headless command line.
#include <cstdio>
#include <cstring>

#include "apps/smith/commands.h"

namespace {

constexpr const char* kUsage =
    "usage: smith svg [--form script|function|compressed] [-o OUTPUT] FILE.svg...\n"
    "       smith font (--file FONT | --installed \"FACE NAME\") (--chars TEXT | --chars-file "
    "FILE)\n"
    "                  [-o OUTPUT] [options]   (smith font --help lists them)\n"
    "       smith preview [--scale S] [--size WxH] [--background COLOR|none] [--text TEXT]\n"
    "                     [-o OUT.png] FILE\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "svg") == 0)
        return smith::svg_command(argc - 2, argv + 2);
    if (argc >= 2 && std::strcmp(argv[1], "font") == 0)
        return smith::font_command(argc - 2, argv + 2);
    if (argc >= 2 && std::strcmp(argv[1], "preview") == 0)
        return smith::preview_command(argc - 2, argv + 2);
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    std::fputs(kUsage, stderr);
    return 2;
}
