// What the dialogs' BAS result panel shows and the settings it offers, apart
// from any widget: the dialog fills it after a BAS conversion, from the file
// written and a preview painted by the player's renderer, and converts again
// when a setting changes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

/// The preview's size in pixels: the player's 16:9 stage.
inline constexpr int bas_preview_width = 384;
inline constexpr int bas_preview_height = 216;

/// Four bytes a pixel, red, green, blue and alpha, the colours premultiplied;
/// rows top-down without padding.
struct RgbaPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

/// Where the comment lies on the stage and how it comes and goes, as the
/// user set it: the program's own place and size (by_default), else the top
/// left corner and width in percentages of the stage; times in seconds.
struct BasSettings {
    bool by_default = true;
    double x = 25, y = 25, width = 50;
    double fade_in = 0, fade_out = 0, start = 0;

    friend bool operator==(const BasSettings&, const BasSettings&) = default;
};

/// One BAS file as the panel shows it.
struct BasResult {
    std::string path;           ///< the file written
    std::string text;           ///< its bytes, as the clipboard takes them
    std::string not_converted;  ///< what the comment could not show, or empty
    RgbaPicture preview;        ///< the stage as the player draws the comment
};

/// The panel as a dialog's rules use it, apart from its widget (QtBasPanel).
class BasPanelView {
public:
    virtual ~BasPanelView() = default;
    /// The settings as the user left them.
    virtual BasSettings settings() const = 0;
    /// Shows result, and the panel when it is hidden.
    virtual void show_result(BasResult result) = 0;
};

}  // namespace platform
