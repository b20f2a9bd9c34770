#include <cstdio>

#include "apps/smith/commands.h"

namespace smith {

int font_command(int, char**) {
    std::fputs("smith font: not built yet\n", stderr);
    return 2;
}

}  // namespace smith
