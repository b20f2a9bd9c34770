// Glyphsmith's dialog as data: every control with its id, kind, text and
// place in dialog units, in the template's order (the tab order), and the
// items and selections the boxes start with. The window builds itself from
// these tables; tests hold it to them.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "apps/glyphsmith/control_ids.h"

namespace glyphsmith {

enum class ControlKind {
    checkbox,
    push_button,
    group_box,
    static_text,
    radio,            ///< checked and cleared by the program, never by a click alone
    editable_combo,   ///< a list with an edit field
    drop_down_list,   ///< a list without one
    multi_line_edit,  ///< both scroll bars, Enter starts a new line
    line_edit,        ///< centred text
    font_list,        ///< the installed fonts, each name drawn in its font
    file_edit,        ///< a path with a browse button
};

struct ControlTemplate {
    ControlId id;
    ControlKind kind;
    const char* text;  ///< UTF-8; empty for none
    int x, y, width, height;
    bool disabled = false;
};

/// The dialog's client area in dialog units before a sample has been drawn.
inline constexpr int kTemplateWidth = 510;
inline constexpr int kTemplateHeight = 235;
/// The dialog font's size in points.
inline constexpr int kTemplateFontPoints = 9;

/// The controls in the template's order.
std::span<const ControlTemplate> dialog_template();

/// A list box's items and the item selected at start.
struct ComboDefaults {
    ControlId id;
    std::vector<std::u16string> items;
    int selected;
};

/// The items of 1005, 1006, 1007 and 1026 with their selections at start.
/// Numbers are written as integers in plain decimals, other values with 17
/// significant digits ("%.17g"), so 0.1 reads 0.10000000000000001; never
/// with the locale's decimal separator.
const std::vector<ComboDefaults>& combo_defaults();

/// The sample line's text at start, and its length limit in UTF-16 units.
inline constexpr char16_t kDefaultSample[] = u"QwertyuiopAsdfghjklZxcvbnm";
inline constexpr int kSampleMaxLength = 100;

/// The caption: name, version, three blanks and the credit.
inline constexpr char kCaption[] = "Glyphsmith 1.08   (by the smiths)";

/// The file box's browse dialog: its type list and the extension it adds.
inline constexpr char kFontFileExtension[] = "ttf";

/// The project's web page, which the button 1015 opens.
inline constexpr char kWebPageAddress[] = "https://github.com/the-smiths/smiths#readme";

}  // namespace glyphsmith
