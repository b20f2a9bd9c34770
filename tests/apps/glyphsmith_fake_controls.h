// The dialog's controls as a table, for driving Glyphsmith's form without
// widgets: what the form checks, enables and writes is kept by template id.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "apps/glyphsmith/dialog_template.h"
#include "apps/glyphsmith/form_controls.h"

namespace test_support {

class FakeControls : public glyphsmith::FormControls {
public:
    /// Every control enabled, the boxes with their texts and selections at start.
    FakeControls() {
        for (const glyphsmith::ControlTemplate& t : glyphsmith::dialog_template())
            if (t.id != glyphsmith::kNoId) enabled_ids.insert(t.id);
        for (const glyphsmith::ComboDefaults& d : glyphsmith::combo_defaults()) {
            texts[d.id] = d.items[d.selected];
            indexes[d.id] = d.selected;
        }
        texts[glyphsmith::kSample] = glyphsmith::kDefaultSample;
    }

    std::set<glyphsmith::ControlId> checked_ids;
    std::set<glyphsmith::ControlId> enabled_ids;
    std::map<glyphsmith::ControlId, std::u16string> texts;
    std::map<glyphsmith::ControlId, int> indexes;
    std::map<glyphsmith::ControlId, glyphsmith::TextSelection> selections;
    std::vector<int> invalidated;  ///< the line heights of each refresh

    bool checked(glyphsmith::ControlId id) const override { return checked_ids.count(id) > 0; }
    void set_checked(glyphsmith::ControlId id, bool on) override {
        if (on)
            checked_ids.insert(id);
        else
            checked_ids.erase(id);
    }
    bool enabled(glyphsmith::ControlId id) const { return enabled_ids.count(id) > 0; }
    void set_enabled(glyphsmith::ControlId id, bool on) override {
        if (on)
            enabled_ids.insert(id);
        else
            enabled_ids.erase(id);
    }
    std::u16string text(glyphsmith::ControlId id) const override { return value(texts, id); }
    void set_text(glyphsmith::ControlId id, const std::u16string& text) override {
        texts[id] = text;
    }
    int selected_index(glyphsmith::ControlId id) const override {
        const auto found = indexes.find(id);
        return found == indexes.end() ? -1 : found->second;
    }
    std::u16string field_text(glyphsmith::ControlId id) const override { return value(texts, id); }
    void set_field_text(glyphsmith::ControlId id, const std::u16string& text) override {
        texts[id] = text;
        indexes[id] = -1;
    }
    glyphsmith::TextSelection field_selection(glyphsmith::ControlId id) const override {
        const auto found = selections.find(id);
        return found == selections.end() ? glyphsmith::TextSelection{} : found->second;
    }
    void set_field_selection(glyphsmith::ControlId id,
                             glyphsmith::TextSelection selection) override {
        selections[id] = selection;
    }
    void invalidate_sample(int line_height) override { invalidated.push_back(line_height); }

    /// The user types a whole new text into a numeric box, caret at its end.
    void type(glyphsmith::ControlId id, const std::u16string& text) {
        texts[id] = text;
        indexes[id] = -1;
        const int end = static_cast<int>(text.size());
        selections[id] = {end, end};
    }

private:
    static std::u16string value(const std::map<glyphsmith::ControlId, std::u16string>& map,
                                glyphsmith::ControlId id) {
        const auto found = map.find(id);
        return found == map.end() ? std::u16string() : found->second;
    }
};

}  // namespace test_support
