// What the dialogs' BAS result panel needs from the conversion side: the
// panel's settings as the placement smith svg --form bas takes, and the
// written comment with its preview, painted as the player draws it.
#pragma once

#include <string>

#include "bas/bas_writer.h"
#include "platform/bas_panel.h"

namespace smith {

/// base placed as settings say: by default base's own place and size, else
/// the corner and width as smith svg --form bas takes --x X% --y Y% --width W%;
/// a fade or start as --fade-in, --fade-out and --start (the drawing held
/// 4 s between the fades). All times 0 animate nothing, as without the options.
bas::bas_placement placed_by(const platform::BasSettings& settings, bas::bas_placement base);

/// The panel's content for the comment text written to path: its preview
/// on the stage at the moment it has faded in (after start and fade_in).
platform::BasResult bas_result(std::string path, std::string text, std::string not_converted,
                               const platform::BasSettings& settings);

}  // namespace smith
