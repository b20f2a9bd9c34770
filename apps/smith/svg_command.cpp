#include <cstdio>

#include "apps/smith/commands.h"

namespace smith {

int svg_command(int, char**) {
    std::fputs("smith svg: not built yet\n", stderr);
    return 2;
}

}  // namespace smith
