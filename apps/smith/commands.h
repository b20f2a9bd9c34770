// The subcommands of smith. Each takes the arguments after its own name and
// returns the process exit status: 0 success, 1 a conversion failed, 2 usage.
#pragma once

namespace smith {

int svg_command(int argc, char** argv);
int font_command(int argc, char** argv);
int preview_command(int argc, char** argv);

}  // namespace smith
