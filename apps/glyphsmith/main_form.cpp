#include "apps/glyphsmith/main_form.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "apps/common/bas_result.h"
#include "apps/common/bas_text.h"
#include "apps/glyphsmith/dialog_template.h"
#include "bas/bas_writer.h"
#include "core/unicode_text.h"
#include "font_data/export_file.h"
#include "font_data/font_exporter.h"
#include "platform/output_file.h"

namespace glyphsmith {
namespace {

namespace fs = std::filesystem;
using smith::utf16_from_utf8;
using smith::utf8_from_utf16;

constexpr char kFontReadError[] = "字体读取错误！";

// The text as ASCII, or nothing when it holds another character: no other
// character can be part of a number.
std::optional<std::string> ascii(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) {
        if (c > 0x7F) return std::nullopt;
        out.push_back(static_cast<char>(c));
    }
    return out;
}

// An optional sign, then what from_chars reads; the whole text or nothing.
template <class T, class Read>
std::optional<T> whole_number(std::u16string_view text, Read read) {
    const std::optional<std::string> narrow = ascii(text);
    if (!narrow) return std::nullopt;
    const char* first = narrow->data();
    const char* last = first + narrow->size();
    if (first != last && *first == '+' && (last - first < 2 || first[1] != '-')) ++first;
    T value{};
    const auto [end, error] = read(first, last, value);
    if (error != std::errc() || end != last || first == last) return std::nullopt;
    return value;
}

std::optional<std::int32_t> whole_int32(std::u16string_view text) {
    return whole_number<std::int32_t>(text, [](const char* f, const char* l, std::int32_t& v) {
        return std::from_chars(f, l, v);
    });
}

// Decimal notation as the boxes hold it; a text that is not a number (NaN
// included) fails.
std::optional<float> whole_float(std::u16string_view text) {
    const std::optional<float> value = whole_number<float>(
        text, [](const char* f, const char* l, float& v) { return std::from_chars(f, l, v); });
    if (!value || std::isnan(*value)) return std::nullopt;
    return value;
}

// Makes the one folder that holds path when it is missing; a failure shows
// when the file cannot be written.
void make_parent_folder(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    std::error_code ignored;
    if (!folder.empty() && !fs::exists(folder, ignored)) fs::create_directory(folder, ignored);
}

std::string export_failure_text(smith::FontExportFailure why) {
    switch (why) {
        case smith::FontExportFailure::NothingConverted:
            return kNothingConverted;
        case smith::FontExportFailure::OutOfRange:
            return kOutOfRange;
        case smith::FontExportFailure::Compression:
            return kCompressionFailed;
        case smith::FontExportFailure::None:
        case smith::FontExportFailure::Output:
            break;
    }
    return "无法打开文件句柄！";
}

}  // namespace

MainForm::MainForm(FormControls& controls, platform::DesktopUi& ui, EditorStarter start_editor)
    : controls_(controls), ui_(ui), start_editor_(std::move(start_editor)) {}

MainForm::~MainForm() = default;

SampleOptions MainForm::sample_options() const {
    return {controls_.checked(kKerning),
            static_cast<smith::GlyphAdjustment>(controls_.selected_index(kGlyphAdjustment))};
}

void MainForm::start() {
    controls_.set_checked(kIndent, true);
    use_installed_font();
    UpdateControlStates();
}

void MainForm::UpdateControlStates() {
    if (!font_) {
        for (ControlId id :
             {kCharacterSet, kSize, kSlant, kThickness, kSample, kItalic, kBold, kKerning, kIndent,
              kExport, kSizeLabel, kSlantLabel, kThicknessLabel, kVerticalInfo, kShortNames,
              kCompressed, kBaselineOrigin, kGlyphAdjustment, kGlyphAdjustmentLabel})
            controls_.set_enabled(id, false);
        return;
    }
    for (ControlId id :
         {kItalic, kBold, kCharacterSet, kSize, kSample, kKerning, kIndent, kExport, kSizeLabel,
          kShortNames, kCompressed, kBaselineOrigin, kGlyphAdjustment, kGlyphAdjustmentLabel})
        controls_.set_enabled(id, true);
    const bool italic = controls_.checked(kItalic);
    controls_.set_enabled(kSlant, italic);
    controls_.set_enabled(kSlantLabel, italic);
    const bool bold = controls_.checked(kBold);
    controls_.set_enabled(kThickness, bold);
    controls_.set_enabled(kThicknessLabel, bold);
    const bool vertical = font_->hasVerticalMetrics();
    controls_.set_enabled(kVerticalInfo, vertical);
    if (!vertical) controls_.set_checked(kVerticalInfo, false);
}

void MainForm::FilterNumericInput(ControlId id, bool minus_allowed) {
    const std::u16string_view accepted = minus_allowed ? u"0123456789.-" : u"0123456789.";
    const std::u16string text = controls_.field_text(id);
    if (text.find_first_not_of(accepted) == std::u16string::npos) {
        last_accepted_text_[id] = text;
        return;
    }
    const TextSelection selection = controls_.field_selection(id);
    const auto last = last_accepted_text_.find(id);
    controls_.set_field_text(id, last == last_accepted_text_.end() ? u"" : last->second);
    controls_.set_field_selection(id, {selection.start - 1, selection.end - 1});
    ui_.beep();
}

void MainForm::ApplyStyles() {
    if (!font_) return;
    const std::optional<std::int32_t> size = whole_int32(controls_.text(kSize));
    if (!size) return;
    // Taken as unsigned, so a negative size is capped like a large one.
    const std::uint32_t points = std::min<std::uint32_t>(static_cast<std::uint32_t>(*size), 1000);
    if (points == 0) return;
    font_->setSize(static_cast<std::int32_t>(points));

    if (controls_.checked(kItalic)) {
        const std::optional<float> slant = whole_float(controls_.text(kSlant));
        if (!slant) return;
        font_->slant = std::clamp(*slant, -5.0f, 5.0f);
        font_->syntheticItalic = true;
    } else {
        font_->syntheticItalic = false;
        font_->slant = 0;
    }

    if (controls_.checked(kBold)) {
        const std::optional<float> thickness = whole_float(controls_.text(kThickness));
        if (!thickness) return;
        font_->thickness = std::clamp(*thickness, 0.0f, 100.0f);
        font_->syntheticBold = true;
    } else {
        font_->syntheticBold = false;
        font_->thickness = 0;
    }
}

void MainForm::RefreshSample() {
    if (!font_) return;
    ApplyStyles();
    const std::u16string text = controls_.text(kSample);
    if (text.empty()) return;
    const SampleSize size = sample_.MeasureSample(*font_, text, sample_options());
    controls_.invalidate_sample(std::max(size.height, font_->height));
}

const SampleBitmap* MainForm::RenderSample(double scale) {
    const std::u16string text = controls_.text(kSample);
    if (!font_ || text.empty()) return nullptr;
    SampleOptions options = sample_options();
    options.scale = scale;
    return sample_.RenderSample(font_.get(), text, options);
}

void MainForm::use_installed_font() {
    controls_.set_checked(kUseInstalled, true);
    controls_.set_checked(kUseFile, false);
    controls_.set_enabled(kInstalledFont, true);
    controls_.set_enabled(kFontFile, false);
}

void MainForm::use_font_file() {
    controls_.set_checked(kUseInstalled, false);
    controls_.set_checked(kUseFile, true);
    controls_.set_enabled(kInstalledFont, false);
    controls_.set_enabled(kFontFile, true);
}

void MainForm::browse_font_file() {
    platform::FileDialogRequest request;
    request.filters = {{"TrueType (*.ttf)", {"*.ttf"}},
                       {"TrueType Collection (*.ttc)", {"*.ttc"}},
                       {"OpenType (*.otf)", {"*.otf"}},
                       {"OpenType Collection (*.otc)", {"*.otc"}},
                       {"Web font (*.woff, *.woff2)", {"*.woff", "*.woff2"}}};
    request.default_extension = kFontFileExtension;
    const fs::path current(utf8_from_utf16(controls_.text(kFontFile)));
    if (!current.empty()) {
        request.initial_folder = current.parent_path().string();
        request.initial_name = current.filename().string();
    }
    const std::string chosen = ui_.choose_open_file(request);
    if (!chosen.empty()) controls_.set_text(kFontFile, utf16_from_utf8(chosen));
}

void MainForm::load_font() {
    if (controls_.checked(kUseInstalled)) {
        const std::u16string name = controls_.text(kInstalledFont);
        font_.reset();
        auto font = std::make_unique<smith::FontSource>();
        if (font->loadInstalled(name))
            font_ = std::move(font);
        else
            show_error(kFontReadError);
    } else {
        const fs::path path(utf8_from_utf16(controls_.text(kFontFile)));
        std::error_code error;
        // Nothing there, or no telling: the loaded font stays as it is.
        if (!fs::exists(fs::status(path, error))) {
            show_error("无法找到字体文件！");
            return;
        }
        font_.reset();
        auto font = std::make_unique<smith::FontSource>();
        if (font->loadFile(path))
            font_ = std::move(font);
        else
            show_error(kFontReadError);
    }
    UpdateControlStates();
    RefreshSample();
}

void MainForm::export_font() {
    if (!font_) return;
    const std::u16string text = controls_.text(bas_output_ ? kSample : kCharacterSet);
    if (text.empty()) {
        show_error(bas_output_ ? kNoSampleText : "没有字库你让我转换个锤子！");
        return;
    }
    platform::FileDialogRequest request;
    request.title = "导出到哪里？";
    request.filters = {{"文本文件 (*.txt)", {"*.txt"}}};
    const std::string path = ui_.choose_save_file(request);
    if (path.empty()) return;
    make_parent_folder(path);
    if (bas_output_)
        export_bas(path, text);
    else if (write_export(path, text))
        finish_export(path);
}

void MainForm::export_bas(const std::string& path, const std::u16string& text) {
    const std::optional<std::string> bas = write_bas_export(path, text);
    if (!bas) return;
    if (!bas_panel_) {
        finish_export(path);
        return;
    }
    shown_bas_ = BasExport{path, text};
    bas_panel_->show_result(smith::bas_result(path, *bas, {}, bas_panel_->settings()));
}

void MainForm::export_bas_again() {
    if (!shown_bas_ || !font_) return;
    const BasExport shown = *shown_bas_;
    export_bas(shown.path, shown.text);
}

void MainForm::finish_export(const std::string& path) {
    const platform::Message done{"信息", "成了！立即打开查看？", platform::MessageIcon::information,
                                 platform::MessageButtons::yes_no};
    if (ui_.show_message(done) != platform::MessageAnswer::yes) return;
    if (!start_editor_(path)) show_error("无法打开Notepad！");
}

// The export as smith font writes it: UTF-16LE after a byte-order mark, the
// plain form streamed into the file, the compressed one built whole first.
// The file appears only once everything is written; nothing converted, a
// compressed value out of range or a file that cannot be written leaves no
// file and an earlier one untouched, and says why.
bool MainForm::write_export(const std::string& path, const std::u16string& chars) {
    smith::FontExportOptions options;
    options.indent = controls_.checked(kIndent);
    options.kerning = controls_.checked(kKerning);
    options.verticalInfo = controls_.checked(kVerticalInfo);
    options.shortNames = controls_.checked(kShortNames);
    options.baselineOrigin = controls_.checked(kBaselineOrigin);
    options.glyphAdjustment =
        static_cast<smith::GlyphAdjustment>(controls_.selected_index(kGlyphAdjustment));

    platform::whole_file_writer file(path);
    auto write = [&file](std::string_view bytes) { return file.write(bytes); };
    const smith::FontExporter exporter;
    smith::FontExportFailure why = smith::FontExportFailure::None;
    bool written = false;
    if (controls_.checked(kCompressed)) {
        std::u16string text;
        written = exporter.writeCompressedFontData(chars, *font_, text, options, &why) &&
                  smith::writeExportBytes(text, write);
    } else {
        written =
            exporter.writeFontData(chars, *font_, smith::exportBytesSink(write), options, &why);
    }
    if (!written || !file.commit()) {
        show_error(export_failure_text(why));
        return false;
    }
    return true;
}

// The sample line as smith font --form bas writes it with the same styles,
// hinting and kerning: each glyph one path under a parent named "line", as
// UTF-8 text, placed as the result panel says. The file appears whole or not
// at all. The text written, or nothing.
std::optional<std::string> MainForm::write_bas_export(const std::string& path,
                                                      const std::u16string& text) {
    smith::text_setting setting;
    setting.hinting =
        static_cast<smith::GlyphAdjustment>(controls_.selected_index(kGlyphAdjustment));
    setting.kerning = controls_.checked(kKerning);
    const smith::drawing picture = smith::text_drawing(*font_, text, setting);
    if (picture.paths.empty()) {
        show_error(kNothingDrawn);
        return std::nullopt;
    }
    smith::bas::bas_placement placement;
    placement.name = "line";
    placement.drawn_size = true;  // at the sample's size, as smith font --form bas
    if (bas_panel_) placement = smith::placed_by(bas_panel_->settings(), placement);
    smith::bas::bas_report report;
    std::string bas = smith::bas::write_bas(picture, placement, report, false);
    platform::whole_file_writer file(path);
    if (!file.write(bas) || !file.commit()) {
        show_error(export_failure_text(smith::FontExportFailure::Output));
        return std::nullopt;
    }
    return bas;
}

void MainForm::open_web_page() {
    ui_.open_url(kWebPageAddress);
}

void MainForm::show_error(const std::string& text) {
    ui_.show_message({"错误", text, platform::MessageIcon::error, platform::MessageButtons::ok});
}

}  // namespace glyphsmith
