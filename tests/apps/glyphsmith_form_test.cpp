// Glyphsmith's form without widgets: the start state and the enable rules,
// loading, the numeric filters, how the style boxes reach the font, the
// export (its bytes are smith font's) with its messages, and the web page.
#include <gtest/gtest.h>

#include <filesystem>

#include "apps/glyphsmith/main_form.h"
#include "font/freetype_access.h"
#include "glyphsmith_fake_controls.h"
#include "support/fake_desktop_ui.h"
#include "support/process.h"

namespace {

namespace fs = std::filesystem;
using namespace glyphsmith;
using platform::Message;
using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;
using test_support::DesktopCall;
using test_support::read_file;

const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

Message error_box(const std::string& text) {
    return {"错误", text, MessageIcon::error, MessageButtons::ok};
}

const Message kDone{"信息", "成了！立即打开查看？", MessageIcon::information,
                    MessageButtons::yes_no};

// The controls a loaded font enables whatever the checkboxes say, and all
// that a missing font disables.
// clang-format off
const std::set<ControlId> kAlwaysWithFont{
    kItalic, kBold, kCharacterSet, kSize, kSample, kKerning, kIndent, kExport, kSizeLabel,
    kShortNames, kCompressed, kBaselineOrigin, kGlyphAdjustment, kGlyphAdjustmentLabel};
const std::set<ControlId> kFontControls{
    kCharacterSet, kSize, kSlant, kThickness, kSample, kItalic, kBold, kKerning, kIndent,
    kExport, kSizeLabel, kSlantLabel, kThicknessLabel, kVerticalInfo, kShortNames, kCompressed,
    kBaselineOrigin, kGlyphAdjustment, kGlyphAdjustmentLabel};
// clang-format on

class GlyphsmithForm : public testing::Test {
protected:
    void SetUp() override {
        dir_ = test_support::make_temp_dir();
        form_.start();
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    void load_file(const std::string& font_path) {
        form_.use_font_file();
        controls_.texts[kFontFile] = std::u16string(font_path.begin(), font_path.end());
        form_.load_font();
    }
    void load_installed(const std::u16string& name) {
        form_.use_installed_font();
        controls_.texts[kInstalledFont] = name;
        form_.load_font();
    }

    std::string dir_;
    test_support::FakeControls controls_;
    test_support::FakeDesktopUi ui_;
    std::vector<std::string> editor_starts_;
    bool editor_starts_fine_ = true;
    MainForm form_{controls_, ui_, [this](const std::string& p) {
                       editor_starts_.push_back(p);
                       return editor_starts_fine_;
                   }};
};

TEST_F(GlyphsmithForm, StartsWithOnlyTheFontChoiceEnabled) {
    EXPECT_EQ(form_.font(), nullptr);
    for (ControlId id : kFontControls) EXPECT_FALSE(controls_.enabled(id)) << id;
    for (ControlId id : {kInstalledFont, kUseInstalled, kUseFile, kLoad, kWebPage})
        EXPECT_TRUE(controls_.enabled(id)) << id;
    EXPECT_FALSE(controls_.enabled(kFontFile));
    EXPECT_EQ(controls_.checked_ids, (std::set<ControlId>{kIndent, kUseInstalled}));
}

TEST_F(GlyphsmithForm, TheRadiosSwitchBetweenTheFontListAndTheFileBox) {
    form_.use_font_file();
    EXPECT_TRUE(controls_.checked(kUseFile));
    EXPECT_FALSE(controls_.checked(kUseInstalled));
    EXPECT_TRUE(controls_.enabled(kFontFile));
    EXPECT_FALSE(controls_.enabled(kInstalledFont));
    form_.use_installed_font();
    EXPECT_TRUE(controls_.checked(kUseInstalled));
    EXPECT_FALSE(controls_.checked(kUseFile));
    EXPECT_FALSE(controls_.enabled(kFontFile));
    EXPECT_TRUE(controls_.enabled(kInstalledFont));
}

// DejaVu Sans has no vertical metrics: its checkbox is disabled and cleared.
TEST_F(GlyphsmithForm, LoadingAFontFileEnablesTheFormAndShowsTheSample) {
    controls_.set_checked(kVerticalInfo, true);
    load_file(kDejaVu);
    ASSERT_NE(form_.font(), nullptr);
    EXPECT_STREQ(smith::freetypeFace(*form_.font())->family_name, "DejaVu Sans");
    EXPECT_EQ(form_.font()->size, 14);  // applied by the refresh after loading
    for (ControlId id : kAlwaysWithFont) EXPECT_TRUE(controls_.enabled(id)) << id;
    for (ControlId id : {kSlant, kSlantLabel, kThickness, kThicknessLabel, kVerticalInfo})
        EXPECT_FALSE(controls_.enabled(id)) << id;
    EXPECT_FALSE(controls_.checked(kVerticalInfo));
    ASSERT_EQ(controls_.invalidated.size(), 1u);
    EXPECT_GE(controls_.invalidated[0], form_.font()->height);
    EXPECT_TRUE(ui_.calls.empty());
}

TEST_F(GlyphsmithForm, LoadingByInstalledNameOpensTheInstalledFace) {
    load_installed(u"DejaVu Sans");
    ASSERT_NE(form_.font(), nullptr);
    EXPECT_STREQ(smith::freetypeFace(*form_.font())->family_name, "DejaVu Sans");
    EXPECT_TRUE(form_.font()->fileBytes.empty());
    EXPECT_TRUE(controls_.enabled(kExport));
}

// Face 0 of WenQuanYi Zen Hei has vertical metrics: enabled, not checked.
TEST_F(GlyphsmithForm, AFaceWithVerticalMetricsEnablesTheirCheckbox) {
    load_installed(u"WenQuanYi Zen Hei");
    ASSERT_NE(form_.font(), nullptr);
    EXPECT_TRUE(controls_.enabled(kVerticalInfo));
    EXPECT_FALSE(controls_.checked(kVerticalInfo));
}

TEST_F(GlyphsmithForm, TheStyleBoxesFollowTheirCheckboxes) {
    load_file(kDejaVu);
    controls_.set_checked(kItalic, true);
    form_.UpdateControlStates();
    EXPECT_TRUE(controls_.enabled(kSlant));
    EXPECT_TRUE(controls_.enabled(kSlantLabel));
    EXPECT_FALSE(controls_.enabled(kThickness));
    controls_.set_checked(kItalic, false);
    controls_.set_checked(kBold, true);
    form_.UpdateControlStates();
    EXPECT_FALSE(controls_.enabled(kSlant));
    EXPECT_TRUE(controls_.enabled(kThickness));
    EXPECT_TRUE(controls_.enabled(kThicknessLabel));
}

TEST_F(GlyphsmithForm, AMissingPathKeepsTheLoadedFontAndItsSample) {
    load_file(kDejaVu);
    const smith::FontSource* loaded = form_.font();
    for (const std::string& missing : {path("nothing.ttf"), std::string()}) {
        load_file(missing);
        EXPECT_EQ(form_.font(), loaded);
    }
    EXPECT_EQ(ui_.messages(), (std::vector<Message>{error_box("无法找到字体文件！"),
                                                    error_box("无法找到字体文件！")}));
    EXPECT_EQ(controls_.invalidated.size(), 1u);  // nothing refreshed
    EXPECT_TRUE(controls_.enabled(kExport));
}

// A folder passes the existence check but is no font; nor is a text file
// or an unknown face name. The old font is gone and the form disabled.
TEST_F(GlyphsmithForm, AnUnreadableFontLeavesNoFont) {
    test_support::write_file(path("notes.ttf"), "not a font");
    for (const std::string& bad : {dir_, path("notes.ttf"), std::string("*installed*")}) {
        load_file(kDejaVu);
        ASSERT_NE(form_.font(), nullptr);
        if (bad == "*installed*")
            load_installed(u"No Such Family");
        else
            load_file(bad);
        EXPECT_EQ(form_.font(), nullptr) << bad;
        for (ControlId id : kFontControls) EXPECT_FALSE(controls_.enabled(id)) << id;
    }
    EXPECT_EQ(ui_.messages(), std::vector<Message>(3, error_box("字体读取错误！")));
}

struct FilterCase {
    const char* name;
    ControlId id;
    bool minus_allowed;
    std::vector<std::u16string> typed;  ///< each text in turn, the caret at its end
    std::u16string shown;               ///< the box's text afterwards
    TextSelection caret;                ///< where the last rejected text left the caret
    int beeps;
};

class NumericFilter : public GlyphsmithForm, public testing::WithParamInterface<FilterCase> {};

TEST_P(NumericFilter, KeepsTheLastAcceptedText) {
    const FilterCase& c = GetParam();
    for (const std::u16string& text : c.typed) {
        controls_.type(c.id, text);
        form_.FilterNumericInput(c.id, c.minus_allowed);
    }
    EXPECT_EQ(controls_.texts[c.id], c.shown);
    if (c.beeps > 0) {
        EXPECT_EQ(controls_.selections[c.id], c.caret);
    }
    EXPECT_EQ(ui_.count(DesktopCall::Kind::beep), c.beeps);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, NumericFilter,
    testing::Values(
        FilterCase{"DigitsPass", kSize, false, {u"7", u"72"}, u"72", {}, 0},
        FilterCase{"ALetterRestoresTheLastText", kSize, false, {u"7", u"7a"}, u"7", {1, 1}, 1},
        // Until an accepted text was typed, the last accepted text is empty.
        FilterCase{"ALetterFirstEmptiesTheBox", kSize, false, {u"a"}, u"", {0, 0}, 1},
        FilterCase{"NoMinusInTheSize", kSize, false, {u"1", u"-1"}, u"1", {1, 1}, 1},
        FilterCase{"MinusInTheSlant", kSlant, true, {u"-", u"-0.5"}, u"-0.5", {}, 0},
        FilterCase{"SlantLetter", kSlant, true, {u"-0.5", u"-0.5x"}, u"-0.5", {4, 4}, 1},
        FilterCase{"NoMinusInTheThickness", kThickness, false, {u"-"}, u"", {0, 0}, 1},
        // Only the characters are checked, not whether they make a number.
        FilterCase{"NotANumberPasses", kThickness, false, {u"1.2.3"}, u"1.2.3", {}, 0},
        FilterCase{"WideCharacters", kSize, false, {u"1", u"1４"}, u"1", {1, 1}, 1}),
    [](const testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

// Each box has its own last accepted text.
TEST_F(GlyphsmithForm, TheBoxesRememberTheirOwnTexts) {
    controls_.type(kSize, u"12");
    form_.FilterNumericInput(kSize, false);
    controls_.type(kThickness, u"3");
    form_.FilterNumericInput(kThickness, false);
    controls_.type(kSize, u"12q");
    form_.FilterNumericInput(kSize, false);
    EXPECT_EQ(controls_.texts[kSize], u"12");
    EXPECT_EQ(controls_.texts[kThickness], u"3");
}

struct StyleCase {
    const char* name;
    std::u16string size;
    bool italic;
    std::u16string slant;
    bool bold;
    std::u16string thickness;
    // What the font holds afterwards.
    int want_size;
    bool want_italic;
    float want_slant;
    bool want_bold;
    float want_thickness;
};

class ApplyStyles : public GlyphsmithForm, public testing::WithParamInterface<StyleCase> {};

// Before each case the font holds size 20, slant 0.25 and thickness 0.75, so
// that what a case leaves alone shows.
TEST_P(ApplyStyles, CopiesTheBoxesIntoTheFont) {
    const StyleCase& c = GetParam();
    load_file(kDejaVu);
    smith::FontSource& font = const_cast<smith::FontSource&>(*form_.font());
    font.setSize(20);
    font.syntheticItalic = true;
    font.slant = 0.25f;
    font.syntheticBold = true;
    font.thickness = 0.75f;
    controls_.type(kSize, c.size);
    controls_.set_checked(kItalic, c.italic);
    controls_.type(kSlant, c.slant);
    controls_.set_checked(kBold, c.bold);
    controls_.type(kThickness, c.thickness);
    form_.ApplyStyles();
    EXPECT_EQ(font.size, c.want_size);
    EXPECT_EQ(font.syntheticItalic, c.want_italic);
    EXPECT_EQ(font.slant, c.want_slant);
    EXPECT_EQ(font.syntheticBold, c.want_bold);
    EXPECT_EQ(font.thickness, c.want_thickness);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, ApplyStyles,
    testing::Values(
        StyleCase{"ZeroAppliesNothing", u"0", false, u"1", false, u"1", 20, true, 0.25f, true,
                  0.75f},
        StyleCase{"LargeSizeIsCapped", u"5000", false, u"", false, u"", 1000, false, 0, false, 0},
        StyleCase{"ANegativeSizeCountsAsLarge", u"-3", false, u"", false, u"", 1000, false, 0,
                  false, 0},
        StyleCase{"FractionalSizeAppliesNothing", u"14.5", false, u"", false, u"", 20, true, 0.25f,
                  true, 0.75f},
        StyleCase{"EmptySizeAppliesNothing", u"", false, u"", false, u"", 20, true, 0.25f, true,
                  0.75f},
        StyleCase{"SizeBeyond32Bits", u"4294967310", false, u"", false, u"", 20, true, 0.25f, true,
                  0.75f},
        StyleCase{"PlusSign", u"+18", false, u"", false, u"", 18, false, 0, false, 0},
        StyleCase{"ClampedStyles", u"14", true, u"-9", true, u"250", 14, true, -5, true, 100},
        StyleCase{"ListValues", u"72", true, u"1.5", true, u"2", 72, true, 1.5f, true, 2},
        StyleCase{"ShortDecimals", u"9", true, u".5", true, u"5.", 9, true, 0.5f, true, 5},
        // A slant that is no number stops there: the size stays applied,
        // italic and bold keep what they held.
        StyleCase{"StopsAtTheSlant", u"14", true, u"1.2.3", true, u"2", 14, true, 0.25f, true,
                  0.75f},
        StyleCase{"StopsAtTheThickness", u"14", false, u"", true, u"-", 14, false, 0, true, 0.75f},
        StyleCase{"ClearBoxesClearTheStyles", u"14", false, u"9", false, u"9", 14, false, 0, false,
                  0}),
    [](const testing::TestParamInfo<StyleCase>& info) { return std::string(info.param.name); });

TEST_F(GlyphsmithForm, RefreshAppliesTheStylesAndMarksTheSampleArea) {
    form_.RefreshSample();  // no font: nothing
    EXPECT_TRUE(controls_.invalidated.empty());
    load_file(kDejaVu);
    controls_.type(kSize, u"72");
    form_.RefreshSample();
    EXPECT_EQ(form_.font()->size, 72);
    ASSERT_EQ(controls_.invalidated.size(), 2u);
    EXPECT_GT(controls_.invalidated[1], controls_.invalidated[0]);
    controls_.texts[kSample] = u"";
    form_.RefreshSample();
    EXPECT_EQ(controls_.invalidated.size(), 2u);
}

TEST_F(GlyphsmithForm, TheBrowseButtonAsksForAFontFile) {
    form_.use_font_file();
    controls_.texts[kFontFile] = u"/usr/share/fonts/a.ttf";
    ui_.open_file_answers = {"/tmp/字体.otf"};
    form_.browse_font_file();
    ASSERT_EQ(ui_.count(DesktopCall::Kind::open_file), 1);
    const platform::FileDialogRequest& asked = ui_.calls[0].file_request;
    EXPECT_EQ(asked.filters, (std::vector<platform::FileFilter>{
                                 {"TrueType (*.ttf)", {"*.ttf"}},
                                 {"TrueType Collection (*.ttc)", {"*.ttc"}},
                                 {"OpenType (*.otf)", {"*.otf"}},
                                 {"OpenType Collection (*.otc)", {"*.otc"}},
                                 {"Web font (*.woff, *.woff2)", {"*.woff", "*.woff2"}}}));
    EXPECT_EQ(asked.default_extension, "ttf");
    EXPECT_EQ(asked.initial_folder, "/usr/share/fonts");
    EXPECT_EQ(asked.initial_name, "a.ttf");
    EXPECT_EQ(controls_.texts[kFontFile], u"/tmp/字体.otf");
    form_.browse_font_file();  // cancelled: the box keeps its path
    EXPECT_EQ(controls_.texts[kFontFile], u"/tmp/字体.otf");
}

TEST_F(GlyphsmithForm, TheWebPageButtonOpensTheProjectsPage) {
    form_.open_web_page();
    ASSERT_EQ(ui_.count(DesktopCall::Kind::url), 1);
    EXPECT_EQ(ui_.calls[0].url, "https://github.com/the-smiths/smiths#readme");
}

// ---- Export ----

class GlyphsmithExport : public GlyphsmithForm {
protected:
    void SetUp() override {
        GlyphsmithForm::SetUp();
        load_file(kDejaVu);
        controls_.texts[kCharacterSet] = u"AVA\r\nTo 字";
    }

    // Exports to out.txt, answering the closing question with answer.
    void export_to(const std::string& file, MessageAnswer answer = MessageAnswer::no) {
        ui_.save_file_answers = {file};
        ui_.message_answers = {answer};
        form_.export_font();
    }
};

TEST_F(GlyphsmithExport, AsksWhereThenWritesUtf16AndOffersTheEditor) {
    export_to(path("out.txt"));
    ASSERT_EQ(ui_.count(DesktopCall::Kind::save_file), 1);
    const platform::FileDialogRequest& asked = ui_.calls[0].file_request;
    EXPECT_EQ(asked.title, "导出到哪里？");
    EXPECT_EQ(asked.filters, (std::vector<platform::FileFilter>{{"文本文件 (*.txt)", {"*.txt"}}}));
    EXPECT_EQ(asked.default_extension, "");  // a typed name keeps its own
    EXPECT_EQ(ui_.messages(), std::vector<Message>{kDone});
    const std::string bytes = read_file(path("out.txt"));
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    EXPECT_NE(bytes.find(std::string("f\0o\0n\0t\0D\0a\0t\0a\0", 16)), std::string::npos);
    EXPECT_TRUE(editor_starts_.empty());  // answered no
}

TEST_F(GlyphsmithExport, YesStartsTheEditorOnTheFile) {
    export_to(path("out.txt"), MessageAnswer::yes);
    EXPECT_EQ(editor_starts_, std::vector<std::string>{path("out.txt")});
    EXPECT_EQ(ui_.messages(), std::vector<Message>{kDone});

    editor_starts_fine_ = false;
    export_to(path("out.txt"), MessageAnswer::yes);
    EXPECT_EQ(ui_.messages(), (std::vector<Message>{kDone, kDone, error_box("无法打开Notepad！")}));
}

TEST_F(GlyphsmithExport, AnEmptySetIsRefusedBeforeAnyQuestion) {
    controls_.texts[kCharacterSet] = u"";
    form_.export_font();
    EXPECT_EQ(ui_.messages(), std::vector<Message>{error_box("没有字库你让我转换个锤子！")});
    EXPECT_EQ(ui_.count(DesktopCall::Kind::save_file), 0);
}

TEST_F(GlyphsmithExport, ACancelledSaveDialogEndsQuietly) {
    form_.export_font();
    EXPECT_EQ(ui_.count(DesktopCall::Kind::save_file), 1);
    EXPECT_TRUE(ui_.messages().empty());
}

TEST_F(GlyphsmithExport, NothingWithoutAFont) {
    load_file(path("missing-folder"));
    load_file(dir_);  // a folder: no font afterwards
    ui_.calls.clear();
    form_.export_font();
    EXPECT_TRUE(ui_.calls.empty());
}

TEST_F(GlyphsmithExport, TheFilesOwnFolderIsMadeOneLevelDeep) {
    export_to(path("new/out.txt"));
    EXPECT_TRUE(fs::exists(path("new/out.txt")));
    EXPECT_EQ(ui_.messages(), std::vector<Message>{kDone});

    export_to(path("a/b/out.txt"));
    EXPECT_FALSE(fs::exists(path("a")));
    EXPECT_EQ(ui_.messages().back(), error_box("无法打开文件句柄！"));
}

// A file where the folder should be: no folder can be made, nothing opened.
TEST_F(GlyphsmithExport, AFileThatCannotBeOpenedIsReported) {
    test_support::write_file(path("plain"), "");
    export_to(path("plain/out.txt"));
    EXPECT_EQ(ui_.messages(), std::vector<Message>{error_box("无法打开文件句柄！")});
}

struct NothingWrittenCase {
    const char* name;
    std::u16string chars;
    std::u16string size;
    bool compressed;
    const char* message;
};

class ExportWritesNothing : public GlyphsmithExport,
                            public testing::WithParamInterface<NothingWrittenCase> {};

// Nothing converted, or a compressed value out of range: the reason is told,
// no file is made and an earlier one stays as it was.
TEST_P(ExportWritesNothing, AndSaysWhy) {
    const NothingWrittenCase& c = GetParam();
    test_support::write_file(path("out.txt"), "earlier");
    test_support::write_file(path("other.txt"), "");
    fs::remove(path("other.txt"));
    controls_.texts[kCharacterSet] = c.chars;
    controls_.type(kSize, c.size);
    controls_.set_checked(kCompressed, c.compressed);
    form_.RefreshSample();
    for (const std::string& file : {path("out.txt"), path("other.txt")}) export_to(file);
    EXPECT_EQ(ui_.messages(), std::vector<Message>(2, error_box(c.message)));
    EXPECT_EQ(read_file(path("out.txt")), "earlier");
    EXPECT_FALSE(fs::exists(path("other.txt")));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExportWritesNothing,
    testing::Values(
        NothingWrittenCase{"OnlyLineBreaks", u"\r\n\r\n", u"14", false, kNothingConverted},
        NothingWrittenCase{"NoGlyphs", u"\uE000\uE001", u"14", false, kNothingConverted},
        NothingWrittenCase{"NoGlyphsCompressed", u"\uE000", u"14", true, kNothingConverted},
        NothingWrittenCase{"CompressedOutOfRange", u"AV", u"1000", true, kOutOfRange}),
    [](const testing::TestParamInfo<NothingWrittenCase>& info) {
        return std::string(info.param.name);
    });

struct SameAsSmithCase {
    const char* name;
    std::vector<std::string> smith_options;
    bool installed;
    bool compressed;
    std::u16string size;
    const char16_t* slant;      ///< italic when set
    const char16_t* thickness;  ///< bold when set
    std::set<ControlId> checks;
    std::set<ControlId> clears;
    int hinting;
};

class ExportLikeSmithFont : public GlyphsmithExport,
                            public testing::WithParamInterface<SameAsSmithCase> {};

// The dialog's export and smith font with the same options write the same
// bytes, in both forms.
TEST_P(ExportLikeSmithFont, WritesTheSameBytes) {
    const SameAsSmithCase& c = GetParam();
    const std::string chars = "AVA\nTo 字x \"'\\/";
    if (c.installed) load_installed(u"DejaVu Sans");
    controls_.texts[kCharacterSet] = u"AVA\r\nTo 字x \"'\\/";
    controls_.type(kSize, c.size);
    if (c.slant) {
        controls_.set_checked(kItalic, true);
        controls_.type(kSlant, c.slant);
    }
    if (c.thickness) {
        controls_.set_checked(kBold, true);
        controls_.type(kThickness, c.thickness);
    }
    for (ControlId id : c.checks) controls_.set_checked(id, true);
    for (ControlId id : c.clears) controls_.set_checked(id, false);
    controls_.indexes[kGlyphAdjustment] = c.hinting;
    controls_.set_checked(kCompressed, c.compressed);
    form_.RefreshSample();
    export_to(path("dialog.txt"));
    ASSERT_EQ(ui_.messages(), std::vector<Message>{kDone});

    std::vector<std::string> argv{SMITH_BIN, "font"};
    if (c.installed)
        argv.insert(argv.end(), {"--installed", "DejaVu Sans"});
    else
        argv.insert(argv.end(), {"--file", kDejaVu});
    argv.insert(argv.end(), {"--chars", chars, "-o", path("smith.txt")});
    argv.insert(argv.end(), c.smith_options.begin(), c.smith_options.end());
    const test_support::ProcessResult smith = test_support::run_process(argv, "");
    ASSERT_EQ(smith.exit_status, 0) << smith.err;
    const std::string ours = read_file(path("dialog.txt"));
    EXPECT_GT(ours.size(), 100u);
    EXPECT_EQ(ours, read_file(path("smith.txt")));
}

INSTANTIATE_TEST_SUITE_P(
    Options, ExportLikeSmithFont,
    testing::Values(
        SameAsSmithCase{"Defaults", {}, false, false, u"14", nullptr, nullptr, {}, {}, 0},
        SameAsSmithCase{"DefaultsCompressed",
                        {"--compressed"},
                        false,
                        true,
                        u"14",
                        nullptr,
                        nullptr,
                        {},
                        {},
                        0},
        SameAsSmithCase{
            "InstalledFace", {"--size", "24"}, true, false, u"24", nullptr, nullptr, {}, {}, 0},
        SameAsSmithCase{"EveryOption",
                        {"--size", "36", "--italic", "-9", "--bold", "1.5", "--kerning",
                         "--short-names", "--baseline-origin", "--no-indent", "--hinting", "off"},
                        false,
                        false,
                        u"36",
                        u"-9",
                        u"1.5",
                        {kKerning, kShortNames, kBaselineOrigin},
                        {kIndent},
                        2},
        SameAsSmithCase{
            "EveryOptionCompressed",
            {"--size", "20", "--italic", "0.5", "--bold", "2", "--kerning", "--short-names",
             "--baseline-origin", "--hinting", "force", "--compressed"},
            false,
            true,
            u"20",
            u"0.5",
            u"2",
            {kKerning, kShortNames, kBaselineOrigin},
            {},
            1}),
    [](const testing::TestParamInfo<SameAsSmithCase>& info) {
        return std::string(info.param.name);
    });

// With the BAS output chosen, the export writes the sample line as smith font
// --form bas sets it with the same size, styles, hinting and kerning; the
// character set plays no part.
struct SameAsSmithBasCase {
    const char* name;
    std::vector<std::string> smith_options;
    std::u16string size;
    const char16_t* slant;  ///< italic when set
    bool kerning;
    int hinting;
};

class BasExportLikeSmithFont : public GlyphsmithExport,
                               public testing::WithParamInterface<SameAsSmithBasCase> {};

TEST_P(BasExportLikeSmithFont, WritesTheSameBytes) {
    const SameAsSmithBasCase& c = GetParam();
    form_.set_bas_output(true);
    controls_.texts[kCharacterSet] = u"";
    controls_.texts[kSample] = u"AV 字x";
    controls_.type(kSize, c.size);
    if (c.slant) {
        controls_.set_checked(kItalic, true);
        controls_.type(kSlant, c.slant);
    }
    controls_.set_checked(kKerning, c.kerning);
    controls_.indexes[kGlyphAdjustment] = c.hinting;
    form_.RefreshSample();
    export_to(path("dialog.txt"));
    ASSERT_EQ(ui_.messages(), std::vector<Message>{kDone});

    std::vector<std::string> argv{SMITH_BIN, "font",   "--file", kDejaVu, "--form",
                                  "bas",     "--text", "AV 字x", "-o",    path("smith.txt")};
    argv.insert(argv.end(), c.smith_options.begin(), c.smith_options.end());
    const test_support::ProcessResult smith = test_support::run_process(argv, "");
    ASSERT_EQ(smith.exit_status, 0) << smith.err;
    const std::string ours = read_file(path("dialog.txt"));
    EXPECT_NE(ours.find("def path line"), std::string::npos) << ours;
    EXPECT_EQ(ours, read_file(path("smith.txt")));
}

INSTANTIATE_TEST_SUITE_P(
    Options, BasExportLikeSmithFont,
    testing::Values(SameAsSmithBasCase{"Plain", {"--size", "14"}, u"14", nullptr, false, 0},
                    SameAsSmithBasCase{
                        "Styled",
                        {"--size", "36", "--italic", "-2", "--kerning", "--hinting", "off"},
                        u"36",
                        u"-2",
                        true,
                        2}),
    [](const testing::TestParamInfo<SameAsSmithBasCase>& info) {
        return std::string(info.param.name);
    });

// A BAS export needs a sample line that draws something; otherwise it says
// so and writes nothing.
TEST_F(GlyphsmithExport, BasWithoutASampleToDrawWritesNothing) {
    form_.set_bas_output(true);
    controls_.texts[kSample] = u"";
    form_.export_font();
    EXPECT_EQ(ui_.messages(), std::vector<Message>{error_box(kNoSampleText)});
    EXPECT_EQ(ui_.count(DesktopCall::Kind::save_file), 0);

    controls_.texts[kSample] = u"\uE000 ";
    export_to(path("out.txt"));
    EXPECT_EQ(ui_.messages().back(), error_box(kNothingDrawn));
    EXPECT_FALSE(fs::exists(path("out.txt")));
}

}  // namespace
