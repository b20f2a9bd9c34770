#include "apps/glyphsmith/dialog_template.h"

#include <array>
#include <charconv>

namespace glyphsmith {
namespace {

using K = ControlKind;

// clang-format off
constexpr std::array<ControlTemplate, 31> kTemplate{{
    {kBaselineOrigin, K::checkbox, "基线为原点", 144, 147, 59, 15},
    {kExport, K::push_button, "导出", 143, 163, 52, 14},
    {kNoId, K::group_box, "字体文件", 7, 7, 243, 69, true},
    {kStyleGroup, K::group_box, "样式", 7, 83, 122, 99},
    {kLoad, K::push_button, "载入", 193, 56, 48, 14},
    {kItalic, K::checkbox, "仿斜体", 86, 116, 39, 15},
    {kSizeLabel, K::static_text, "大小:", 13, 98, 23, 12},
    {kSlantLabel, K::static_text, "倾斜度:", 13, 118, 29, 12},
    {kSize, K::editable_combo, "", 45, 97, 36, 14},
    {kSlant, K::editable_combo, "", 45, 117, 36, 14},
    {kThicknessLabel, K::static_text, "厚度:", 13, 138, 29, 12},
    {kThickness, K::editable_combo, "", 45, 137, 36, 14},
    {kBold, K::checkbox, "仿粗体", 86, 136, 39, 15},
    {kCharacterGroup, K::group_box, "字库", 259, 7, 243, 174},
    {kCharacterSet, K::multi_line_edit, "", 268, 19, 226, 153},
    {kNoId, K::group_box, "输出", 135, 83, 70, 99},
    {kSampleGroup, K::group_box, "示例", 7, 186, 495, 40},
    {kSample, K::line_edit, "", 15, 201, 479, 13},
    {kInstalledFont, K::font_list, "", 71, 18, 170, 12},
    {kFontFile, K::file_edit, "", 71, 37, 170, 12},
    {kUseInstalled, K::radio, "使用内置字体", 15, 19, 52, 11},
    {kUseFile, K::radio, "使用外部字体", 15, 37, 52, 11},
    {kKerning, K::checkbox, "间距调整", 86, 97, 39, 15},
    {kIndent, K::checkbox, "缩进", 144, 95, 39, 15},
    {kWebPage, K::push_button, "最新版本\n&&\n建议\n&&\nBUG提交", 213, 110, 34, 48},
    {kNoId, K::group_box, "其他", 210, 83, 40, 99},
    {kVerticalInfo, K::checkbox, "垂直排版信息", 144, 134, 59, 15},
    {kShortNames, K::checkbox, "短命名", 144, 109, 38, 15},
    {kCompressed, K::checkbox, "压缩数据", 144, 122, 38, 12},
    {kGlyphAdjustmentLabel, K::static_text, "字形调整:", 13, 159, 37, 12},
    {kGlyphAdjustment, K::drop_down_list, "", 45, 157, 36, 14},
}};
// clang-format on

std::u16string ascii_to_u16(const char* first, const char* last) {
    return std::u16string(first, last);
}

std::u16string number_item_text(int value) {
    char text[16];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return ascii_to_u16(text, end);
}

std::u16string number_item_text(double value) {
    // to_chars writes what printf does in the C locale, whatever the locale.
    char text[32];
    const auto end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 17).ptr;
    return ascii_to_u16(text, end);
}

template <class T>
std::vector<std::u16string> number_items(std::initializer_list<T> values) {
    std::vector<std::u16string> items;
    for (T v : values) items.push_back(number_item_text(v));
    return items;
}

}  // namespace

std::span<const ControlTemplate> dialog_template() {
    return kTemplate;
}

const std::vector<ComboDefaults>& combo_defaults() {
    static const std::vector<ComboDefaults> defaults{
        {kSize, number_items({6, 8, 9, 10, 11, 12, 14, 18, 24, 30, 36, 48, 60, 72}), 6},
        {kSlant, number_items({-0.5, 0.0, 0.1, 0.5, 1.0, 1.5}), 3},
        {kThickness, number_items({0.1, 0.5, 1.0, 1.5, 2.0, 3.0, 5.0}), 4},
        {kGlyphAdjustment, {u"自动", u"强制", u"关闭"}, 0},
    };
    return defaults;
}

}  // namespace glyphsmith
