// Dialog units: a dialog's layout is given in units of its font, a quarter of
// the average character width across and an eighth of the character height
// down, so a layout keeps its proportions whatever the font. The numbers are
// those of the Windows dialog manager, so layouts made for it come out alike.
#pragma once

namespace platform {

/// A dialog font's base units in pixels.
struct DialogBaseUnits {
    int x = 0;  ///< average width of the letters A to Z and a to z, rounded
    int y = 0;  ///< the font's height (ascent and descent)
};

/// The base units of a font whose 52 letters "A…Za…z" are letters_width pixels
/// wide in a row and whose characters are height pixels high.
DialogBaseUnits dialog_base_units(int letters_width, int height);

/// A rectangle in pixels: the corners are converted, so neighbouring controls
/// neither overlap nor leave gaps through rounding.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// Converts a rectangle in dialog units (x, y, width, height) to pixels.
PixelRect dialog_rect_to_pixels(int x, int y, int width, int height, DialogBaseUnits base);

/// The letters whose average width is the horizontal base unit.
inline constexpr const char* kDialogUnitLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

}  // namespace platform
