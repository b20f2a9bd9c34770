// What the form's rules ask of the dialog's controls, by template id. The
// window answers with its widgets; tests answer with a table.
#pragma once

#include <string>

#include "apps/glyphsmith/control_ids.h"

namespace glyphsmith {

/// A selection in an edit field: the first selected unit and the one just
/// past the last; equal for a bare caret.
struct TextSelection {
    int start = 0;
    int end = 0;

    bool operator==(const TextSelection&) const = default;
};

class FormControls {
public:
    virtual ~FormControls() = default;

    virtual bool checked(ControlId id) const = 0;
    virtual void set_checked(ControlId id, bool checked) = 0;
    virtual void set_enabled(ControlId id, bool enabled) = 0;

    /// An edit's whole text; a list's ReadComboText (the selected item, or
    /// the edit field's text when no item is selected); the installed-font
    /// list's selected face name, empty for none.
    virtual std::u16string text(ControlId id) const = 0;
    /// Replaces the text of an edit.
    virtual void set_text(ControlId id, const std::u16string& text) = 0;
    /// The selected item of a list, -1 for none.
    virtual int selected_index(ControlId id) const = 0;

    /// The edit field of a list with one (1005, 1006, 1007).
    virtual std::u16string field_text(ControlId id) const = 0;
    virtual void set_field_text(ControlId id, const std::u16string& text) = 0;
    virtual TextSelection field_selection(ControlId id) const = 0;
    /// A start below 0 removes the selection and leaves the caret at end.
    virtual void set_field_selection(ControlId id, TextSelection selection) = 0;

    /// Marks the sample area for repainting, line_height pixels from 10
    /// pixels below the sample edit.
    virtual void invalidate_sample(int line_height) = 0;
};

}  // namespace glyphsmith
