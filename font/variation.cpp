// Variable faces: their axes and named instances, and choosing the design
// coordinates that outlines, metrics and kerning are taken at.
#include <hb-ft.h>
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include FT_MULTIPLE_MASTERS_H

#include "font/font_source.h"
#include "font/freetype_library.h"

namespace smith {

namespace {

// FreeType's description of a variable face, released with the library.
struct MasterDescription {
    FT_MM_Var* mm = nullptr;

    explicit MasterDescription(FT_Face face) {
        if (face && FT_HAS_MULTIPLE_MASTERS(face) && FT_Get_MM_Var(face, &mm) != 0) mm = nullptr;
    }
    ~MasterDescription() {
        if (mm) FT_Done_MM_Var(freetypeLibrary(), mm);
    }
    MasterDescription(const MasterDescription&) = delete;
    MasterDescription& operator=(const MasterDescription&) = delete;
};

std::string tagText(FT_ULong tag) {
    return {static_cast<char>(tag >> 24 & 0xFF), static_cast<char>(tag >> 16 & 0xFF),
            static_cast<char>(tag >> 8 & 0xFF), static_cast<char>(tag & 0xFF)};
}

// Tags shorter than four characters are padded with spaces.
std::string paddedTag(std::string tag) {
    if (tag.size() < 4) tag.resize(4, ' ');
    return tag;
}

double fromFixed(FT_Fixed value) {
    return static_cast<double>(value) / 65536.0;
}

FT_Fixed toFixed(double value) {
    return static_cast<FT_Fixed>(std::lround(value * 65536.0));
}

// A name-table entry in English where the font has one, else in its first
// language, as HarfBuzz picks it.
std::string nameText(hb_face_t* face, hb_ot_name_id_t id) {
    unsigned size = hb_ot_name_get_utf8(face, id, HB_LANGUAGE_INVALID, nullptr, nullptr) + 1;
    std::string text(size, '\0');
    hb_ot_name_get_utf8(face, id, HB_LANGUAGE_INVALID, &size, text.data());
    text.resize(size);
    return text;
}

}  // namespace

std::vector<VariationAxis> FontSource::variationAxes() const {
    std::vector<VariationAxis> axes;
    const MasterDescription master(face_);
    if (!master.mm) return axes;
    std::vector<FT_Fixed> current(master.mm->num_axis);
    if (FT_Get_Var_Design_Coordinates(face_, master.mm->num_axis, current.data()) != 0) return axes;
    for (FT_UInt i = 0; i < master.mm->num_axis; ++i) {
        const FT_Var_Axis& a = master.mm->axis[i];
        axes.push_back(VariationAxis{tagText(a.tag), a.name ? a.name : "", fromFixed(a.minimum),
                                     fromFixed(a.def), fromFixed(a.maximum),
                                     fromFixed(current[i])});
    }
    return axes;
}

std::vector<std::string> FontSource::namedInstances() const {
    std::vector<std::string> names;
    if (!face_ || !FT_HAS_MULTIPLE_MASTERS(face_)) return names;
    hb_face_t* face = hb_ft_face_create_referenced(face_);
    // HarfBuzz and FreeType both number the instances in the font's order.
    const unsigned count = hb_ot_var_get_named_instance_count(face);
    for (unsigned i = 0; i < count; ++i)
        names.push_back(nameText(face, hb_ot_var_named_instance_get_subfamily_name_id(face, i)));
    hb_face_destroy(face);
    return names;
}

bool FontSource::selectNamedInstance(std::string_view name) {
    const std::vector<std::string> names = namedInstances();
    const auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end()) return false;
    // FreeType counts the instances from 1; 0 is the default coordinates.
    if (FT_Set_Named_Instance(face_, static_cast<FT_UInt>(found - names.begin()) + 1) != 0)
        return false;
    if (size > 0) setSize(size);
    return true;
}

bool FontSource::setAxes(std::span<const AxisSetting> settings) {
    const MasterDescription master(face_);
    if (!master.mm) return settings.empty();
    std::vector<FT_Fixed> coords(master.mm->num_axis);
    if (FT_Get_Var_Design_Coordinates(face_, master.mm->num_axis, coords.data()) != 0) return false;
    for (const AxisSetting& setting : settings) {
        const std::string tag = paddedTag(setting.tag);
        const FT_Var_Axis* axes = master.mm->axis;
        const FT_Var_Axis* end = axes + master.mm->num_axis;
        const FT_Var_Axis* axis =
            std::find_if(axes, end, [&](const FT_Var_Axis& a) { return tagText(a.tag) == tag; });
        if (axis == end || !std::isfinite(setting.value)) return false;
        coords[axis - axes] =
            toFixed(std::clamp(setting.value, fromFixed(axis->minimum), fromFixed(axis->maximum)));
    }
    if (FT_Set_Var_Design_Coordinates(face_, master.mm->num_axis, coords.data()) != 0) return false;
    if (size > 0) setSize(size);
    return true;
}

}  // namespace smith
