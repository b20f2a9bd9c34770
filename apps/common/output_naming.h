// How the SVG front ends name their outputs: the input's name without its
// extension, followed by ".txt", beside the input or in a chosen folder.
//
// Sketchsmith and smith svg (and any later front end) follow this one rule.
// A backslash counts as a separator in the input, as it did for the desktop
// tools on their home system, so a path written with backslashes names its
// output the same way there and here. A name that is only an extension
// (".svg") therefore has an empty stem and its output is ".txt"; the console
// converter always named it so, and the dialog follows it rather than invent
// a second answer.
#pragma once

#include <string>

namespace smith {

/// The input's final name component (after the last '/' or '\\') up to its
/// last '.'; the whole component when it has no '.'.
std::string output_stem(const std::string& input);

/// The output beside the input: the input's text up to its final name
/// component, kept as written, then the stem and ".txt".
std::string output_path_beside(const std::string& input);

/// The output in folder. Only '/' separates folders here: a folder whose name
/// ends in a backslash or a colon is an ordinary folder, so one '/' is put
/// between it and the file name.
std::string output_path_in(const std::string& folder, const std::string& input);

}  // namespace smith
