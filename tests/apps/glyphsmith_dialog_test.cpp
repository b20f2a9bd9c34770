// Glyphsmith's window, shown offscreen: the template's controls and defaults,
// the start state, loading and exporting through the widgets, the numeric
// filter as typed, the window following the sample line (wider than the
// window, wider than the screen), the keys that must not close it, "关于",
// and the screenshots for the README.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <filesystem>
#include <string_view>

#include "apps/glyphsmith/dialog_template.h"
#include "apps/glyphsmith/main_form_dlg.h"
#include "font/freetype_access.h"
#include "font/installed_font.h"
#include "platform/qt_bas_panel.h"
#include "platform/qt_dialog_units.h"
#include "support/comma_locale.h"
#include "support/fake_desktop_ui.h"
#include "support/process.h"
#include "support/qt_application.h"

namespace {

namespace fs = std::filesystem;
using namespace glyphsmith;
using test_support::DesktopCall;

const QString kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class GlyphsmithDialog : public testing::Test {
protected:
    // The export's form is remembered in the user's configuration folder:
    // each test program gets a fresh one of its own, before any setting is read.
    // Offscreen, the screen is a desktop's 1600 by 900 pixels rather than the
    // platform's 800 by 600, narrower than the dialog itself: a long line
    // then has room to widen the window before it must be scaled.
    static void SetUpTestSuite() {
        static const std::string config = test_support::make_temp_dir();
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        const char* platform = getenv("QT_QPA_PLATFORM");
        if (platform && std::string_view(platform) == "offscreen")
            setenv("QT_QPA_PLATFORM",
                   "offscreen:configfile=" SMITH_SOURCE_DIR
                   "/tests/apps/wide_offscreen_screen.json",
                   1);
    }

    void SetUp() override {
        test_support::qt_application();
        dir_ = test_support::make_temp_dir();
        dialog_ = std::make_unique<MainFormDlg>(ui_, [this](const std::string& path) {
            editor_starts_.push_back(path);
            return true;
        });
        dialog_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
    }
    void TearDown() override {
        dialog_.reset();
        fs::remove_all(dir_);
    }

    template <class W>
    W* get(ControlId id) const {
        W* widget = qobject_cast<W*>(dialog_->control(id));
        EXPECT_NE(widget, nullptr) << id;
        return widget;
    }
    QLineEdit* field(ControlId id) const { return get<QComboBox>(id)->lineEdit(); }
    QWidget* group() const { return dialog_->control(kSampleGroup); }

    // Loads a font file as a user would: the file radio, the path, "载入".
    void load_file(const QString& path) {
        QTest::mouseClick(get<QRadioButton>(kUseFile), Qt::LeftButton);
        get<QLineEdit>(kFontFile)->setText(path);
        get<QPushButton>(kLoad)->click();
    }

    // Replaces the text of a numeric box by typing.
    void type_into(ControlId id, const QString& text) {
        field(id)->selectAll();
        QTest::keyClick(field(id), Qt::Key_Delete);
        QTest::keyClicks(field(id), text);
    }

    // Waits for the sample's paint to have settled the window's height: the
    // group box ends 10 pixels below the line, the window (with its bottom
    // border) 25 pixels.
    testing::AssertionResult settled() {
        const bool done = QTest::qWaitFor(
            [&] {
                const QRect s = dialog_->sample_rect();
                return !s.isEmpty() && group()->geometry().bottom() == s.bottom() + 10 &&
                       window_bottom() == s.bottom() + 25;
            },
            5000);
        if (done) return testing::AssertionSuccess();
        const QRect s = dialog_->sample_rect(), g = group()->geometry();
        return testing::AssertionFailure()
               << "sample " << s.x() << "," << s.y() << " " << s.width() << "x" << s.height()
               << ", group " << g.y() << "+" << g.height() << ", window " << window_bottom();
    }
    // The window's outer bottom edge in client coordinates.
    int window_bottom() const {
        return dialog_->frameGeometry().bottom() - dialog_->geometry().top();
    }

    std::string dir_;
    test_support::FakeDesktopUi ui_;
    std::vector<std::string> editor_starts_;
    std::unique_ptr<MainFormDlg> dialog_;
};

TEST_F(GlyphsmithDialog, EveryControlOfTheTemplateAtItsPlaceWithItsText) {
    EXPECT_EQ(dialog_->windowTitle(), "Glyphsmith 1.08   (by the smiths)");
    const auto base = platform::dialog_base_units_of(dialog_->font());
    EXPECT_EQ(dialog_->size(), platform::dialog_rect(0, 0, 510, 235, base).size());
    EXPECT_TRUE(dialog_->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(dialog_->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    int group_boxes = 0;
    for (const ControlTemplate& t : dialog_template()) {
        if (t.id == kNoId) {
            ++group_boxes;
            continue;
        }
        QWidget* w = dialog_->control(t.id);
        ASSERT_NE(w, nullptr) << t.id;
        EXPECT_EQ(w->geometry(), platform::dialog_rect(t.x, t.y, t.width, t.height, base)) << t.id;
        const QString text = QString::fromUtf8(t.text);
        QString shown = text;
        if (auto* button = qobject_cast<QAbstractButton*>(w)) shown = button->text();
        if (auto* frame = qobject_cast<QGroupBox*>(w)) shown = frame->title();
        if (auto* label = qobject_cast<QLabel*>(w)) shown = label->text();
        EXPECT_EQ(shown, text) << t.id;
    }
    // The three unnamed frames, the first of them disabled.
    const QList<QGroupBox*> frames = dialog_->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly);
    EXPECT_EQ(frames.size(), group_boxes + 3);
    EXPECT_EQ(get<QPushButton>(kWebPage)->text(), "最新版本\n&&\n建议\n&&\nBUG提交");
    for (QGroupBox* frame : frames)
        EXPECT_EQ(frame->isEnabled(), frame->title() != "字体文件") << frame->title().toStdString();
}

TEST_F(GlyphsmithDialog, TheBoxesStartWithTheirItemsAndSelections) {
    auto items = [&](ControlId id) {
        QStringList texts;
        for (int i = 0; i < get<QComboBox>(id)->count(); ++i)
            texts << get<QComboBox>(id)->itemText(i);
        return texts;
    };
    EXPECT_EQ(items(kSize), QStringList({"6", "8", "9", "10", "11", "12", "14", "18", "24", "30",
                                         "36", "48", "60", "72"}));
    EXPECT_EQ(items(kSlant), QStringList({"-0.5", "0", "0.10000000000000001", "0.5", "1", "1.5"}));
    EXPECT_EQ(items(kThickness),
              QStringList({"0.10000000000000001", "0.5", "1", "1.5", "2", "3", "5"}));
    EXPECT_EQ(items(kGlyphAdjustment), QStringList({"自动", "强制", "关闭"}));
    EXPECT_EQ(field(kSize)->text(), "14");
    EXPECT_EQ(field(kSlant)->text(), "0.5");
    EXPECT_EQ(field(kThickness)->text(), "2");
    EXPECT_EQ(get<QComboBox>(kGlyphAdjustment)->currentIndex(), 0);
    EXPECT_FALSE(get<QComboBox>(kGlyphAdjustment)->isEditable());

    QLineEdit* sample = get<QLineEdit>(kSample);
    EXPECT_EQ(sample->text(), "QwertyuiopAsdfghjklZxcvbnm");
    EXPECT_EQ(sample->maxLength(), 100);
    EXPECT_EQ(sample->alignment(), Qt::AlignCenter);
}

// Under a locale that writes decimal commas, the items and the styles still
// use the full stop.
TEST_F(GlyphsmithDialog, NumbersIgnoreTheLocale) {
    SMITH_USE_COMMA_LOCALE();
    MainFormDlg dialog(ui_, [](const std::string&) { return true; });
    auto* slant = qobject_cast<QComboBox*>(dialog.control(kSlant));
    EXPECT_EQ(slant->itemText(2), "0.10000000000000001");
    qobject_cast<QRadioButton*>(dialog.control(kUseFile))->click();
    qobject_cast<QLineEdit*>(dialog.control(kFontFile))->setText(kDejaVu);
    qobject_cast<QPushButton*>(dialog.control(kLoad))->click();
    qobject_cast<QCheckBox*>(dialog.control(kItalic))->click();
    slant->setCurrentIndex(5);
    emit slant->activated(5);
    ASSERT_NE(dialog.form().font(), nullptr);
    EXPECT_EQ(dialog.form().font()->slant, 1.5f);
}

// Every scalable family, the desktop's interface family selected.
TEST_F(GlyphsmithDialog, TheFontListHoldsTheInstalledFamilies) {
    QComboBox* list = get<QComboBox>(kInstalledFont);
    const std::vector<std::string> families = smith::installedFamilies();
    ASSERT_EQ(list->count(), static_cast<int>(families.size()));
    EXPECT_EQ(list->itemText(0).toStdString(), families.front());
    const int desktop = list->findText(QFontInfo(QApplication::font()).family());
    EXPECT_EQ(list->currentIndex(), desktop >= 0 ? desktop : 0);
    EXPECT_EQ(list->itemData(0, Qt::FontRole).value<QFont>().family(), list->itemText(0));
}

TEST_F(GlyphsmithDialog, StartsWithTheFontChoiceEnabledAndTheRestDisabled) {
    for (ControlId id :
         {kCharacterSet, kSize, kSlant, kThickness, kSample, kItalic, kBold, kKerning, kIndent,
          kExport, kSizeLabel, kVerticalInfo, kCompressed, kGlyphAdjustment})
        EXPECT_FALSE(dialog_->control(id)->isEnabled()) << id;
    for (ControlId id : {kInstalledFont, kUseInstalled, kUseFile, kLoad, kWebPage})
        EXPECT_TRUE(dialog_->control(id)->isEnabled()) << id;
    EXPECT_FALSE(dialog_->control(kFontFile)->isEnabled());
    EXPECT_TRUE(get<QCheckBox>(kIndent)->isChecked());
    EXPECT_TRUE(get<QRadioButton>(kUseInstalled)->isChecked());
    EXPECT_FALSE(get<QRadioButton>(kUseFile)->isChecked());
}

// Clicking a checked radio leaves it checked: the form decides, not the click.
TEST_F(GlyphsmithDialog, TheRadiosChooseTheSource) {
    QTest::mouseClick(get<QRadioButton>(kUseFile), Qt::LeftButton);
    QTest::mouseClick(get<QRadioButton>(kUseFile), Qt::LeftButton);
    EXPECT_TRUE(get<QRadioButton>(kUseFile)->isChecked());
    EXPECT_FALSE(get<QRadioButton>(kUseInstalled)->isChecked());
    EXPECT_TRUE(dialog_->control(kFontFile)->isEnabled());
    EXPECT_FALSE(dialog_->control(kInstalledFont)->isEnabled());
    QTest::mouseClick(get<QRadioButton>(kUseInstalled), Qt::LeftButton);
    EXPECT_TRUE(get<QRadioButton>(kUseInstalled)->isChecked());
    EXPECT_FALSE(get<QRadioButton>(kUseFile)->isChecked());
}

TEST_F(GlyphsmithDialog, LoadingAFontFileDrawsTheSampleUnderTheEdit) {
    load_file(kDejaVu);
    ASSERT_NE(dialog_->form().font(), nullptr);
    EXPECT_TRUE(dialog_->control(kExport)->isEnabled());
    EXPECT_TRUE(dialog_->control(kCharacterSet)->isEnabled());
    ASSERT_TRUE(settled());
    const QRect sample = dialog_->sample_rect();
    const QRect edit = dialog_->control(kSample)->geometry();
    EXPECT_GE(sample.top(), edit.bottom() + 1 + 10);
    EXPECT_LE(std::abs(sample.center().x() - edit.center().x()), 3);
    EXPECT_TRUE(group()->geometry().contains(sample));
}

TEST_F(GlyphsmithDialog, LoadingAnInstalledFaceFromTheList) {
    QComboBox* list = get<QComboBox>(kInstalledFont);
    list->setCurrentIndex(list->findText("DejaVu Sans"));
    get<QPushButton>(kLoad)->click();
    ASSERT_NE(dialog_->form().font(), nullptr);
    EXPECT_STREQ(smith::freetypeFace(*dialog_->form().font())->family_name, "DejaVu Sans");
    EXPECT_TRUE(ui_.calls.empty());
}

TEST_F(GlyphsmithDialog, AMissingPathKeepsTheFontAndSaysSo) {
    load_file(kDejaVu);
    const smith::FontSource* loaded = dialog_->form().font();
    load_file(QString::fromStdString(dir_ + "/missing.ttf"));
    EXPECT_EQ(dialog_->form().font(), loaded);
    ASSERT_EQ(ui_.messages().size(), 1u);
    EXPECT_EQ(ui_.messages()[0].text, "无法找到字体文件！");
}

TEST_F(GlyphsmithDialog, ALetterTypedIntoTheSizeBeepsAndIsTakenBack) {
    load_file(kDejaVu);
    type_into(kSize, "2");
    QTest::keyClicks(field(kSize), "x");
    EXPECT_EQ(field(kSize)->text(), "2");
    EXPECT_EQ(field(kSize)->cursorPosition(), 1);
    EXPECT_EQ(ui_.count(DesktopCall::Kind::beep), 1);
    QTest::keyClicks(field(kSize), "4");
    EXPECT_EQ(field(kSize)->text(), "24");
    EXPECT_EQ(dialog_->form().font()->size, 24);
    // The slant box takes a minus, the size box does not.
    QTest::mouseClick(get<QCheckBox>(kItalic), Qt::LeftButton);
    EXPECT_TRUE(field(kSlant)->isEnabled());
    type_into(kSlant, "-1");
    EXPECT_EQ(field(kSlant)->text(), "-1");
    EXPECT_EQ(dialog_->form().font()->slant, -1.0f);
    QTest::keyClicks(field(kSize), "-");
    EXPECT_EQ(field(kSize)->text(), "24");
    EXPECT_EQ(ui_.count(DesktopCall::Kind::beep), 2);
}

TEST_F(GlyphsmithDialog, TheWindowGrowsWithTheSizeAndShrinksBack) {
    load_file(kDejaVu);
    ASSERT_TRUE(settled());
    const int small_window = dialog_->height();
    const int small_group = group()->height();
    const QRect small_sample = dialog_->sample_rect();

    type_into(kSize, "72");
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog_->height() > small_window + 50; }, 5000));
    ASSERT_TRUE(settled());
    EXPECT_GT(group()->height(), small_group + 50);
    EXPECT_GT(dialog_->sample_rect().width(), 4 * small_sample.width());

    get<QComboBox>(kSize)->setCurrentIndex(6);  // the list's 14
    emit get<QComboBox>(kSize)->activated(6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog_->height() == small_window; }, 5000));
    EXPECT_EQ(group()->height(), small_group);
    EXPECT_EQ(dialog_->sample_rect(), small_sample);
}

// A line wider than the window widens it (the sample edit and frame with
// it) up to the screen's width; one wider still is scaled down to fit, and
// the frame's title says so. A short line brings back the template's width.
TEST_F(GlyphsmithDialog, AWideLineWidensTheWindowThenScalesToTheScreen) {
    const int template_width = dialog_->width();
    const int edit_margins = template_width - dialog_->control(kSample)->width();
    const int group_beyond_edit = group()->width() - dialog_->control(kSample)->width();
    const QRect screen = dialog_->screen()->availableGeometry();
    load_file(kDejaVu);
    get<QLineEdit>(kSample)->setText("WWWWWWWWWW");
    ASSERT_TRUE(settled());
    const int narrow = dialog_->sample_rect().width();

    // Wider than the template's edit, narrower than the screen.
    const int count = (template_width - edit_margins) * 10 / narrow + 3;
    ASSERT_LT(count * narrow / 10 + edit_margins + 20, screen.width());
    get<QLineEdit>(kSample)->setText(QString(count, 'W'));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog_->width() > template_width; }, 5000));
    ASSERT_TRUE(settled());
    const auto fits = [&] {
        const QRect sample = dialog_->sample_rect();
        const QRect edit = dialog_->control(kSample)->geometry();
        EXPECT_TRUE(dialog_->rect().contains(sample));
        EXPECT_TRUE(group()->geometry().contains(sample));
        EXPECT_GE(sample.left(), edit.left());
        EXPECT_LE(sample.right(), edit.right());
        EXPECT_EQ(group()->width() - edit.width(), group_beyond_edit);
        EXPECT_GE(dialog_->frameGeometry().left(), screen.left());
        EXPECT_LE(dialog_->frameGeometry().right(), screen.right());
    };
    fits();
    EXPECT_GE(dialog_->sample_rect().width(), count * narrow / 10 - 2);  // at full size
    EXPECT_EQ(get<QGroupBox>(kSampleGroup)->title(), "示例");

    // At 72 points the line is wider than the screen.
    type_into(kSize, "72");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return get<QGroupBox>(kSampleGroup)->title().startsWith("示例（已缩小至 "); }, 5000));
    ASSERT_TRUE(settled());
    fits();
    EXPECT_EQ(dialog_->frameGeometry().width(), screen.width());
    EXPECT_TRUE(get<QGroupBox>(kSampleGroup)->title().endsWith("% 以放进屏幕）"));
    QTest::qWait(50);
    ASSERT_TRUE(dialog_->grab().save(SMITH_BINARY_DIR "/glyphsmith-wide.png"));

    get<QLineEdit>(kSample)->setText("W");
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog_->width() == template_width; }, 5000));
    EXPECT_EQ(dialog_->control(kSample)->width(), template_width - edit_margins);
    EXPECT_EQ(get<QGroupBox>(kSampleGroup)->title(), "示例");
}

// "关于" in the dialog's context menu names the program and the project's
// one version.
TEST_F(GlyphsmithDialog, AboutShowsTheVersion) {
    QAction* about = dialog_->export_menu()->findChild<QAction*>("about");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->text(), "关于");
    about->trigger();
    ASSERT_EQ(ui_.messages().size(), 1u);
    EXPECT_EQ(ui_.messages()[0].caption, "关于");
    EXPECT_EQ(ui_.messages()[0].text.rfind("Glyphsmith " SMITH_VERSION "\n", 0), 0u)
        << ui_.messages()[0].text;
}

TEST_F(GlyphsmithDialog, TheKerningBoxDrawsPairsCloser) {
    load_file(kDejaVu);
    get<QLineEdit>(kSample)->setText("AVAVAV");
    ASSERT_TRUE(settled());
    const int plain = dialog_->sample_rect().width();
    QTest::mouseClick(get<QCheckBox>(kKerning), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog_->sample_rect().width() < plain; }, 5000));
}

TEST_F(GlyphsmithDialog, AnEmptySampleDrawsNothingAndKeepsTheSize) {
    load_file(kDejaVu);
    ASSERT_TRUE(settled());
    const int height = dialog_->height();
    get<QLineEdit>(kSample)->clear();
    QTest::qWait(50);
    EXPECT_EQ(dialog_->height(), height);
}

TEST_F(GlyphsmithDialog, ExportWritesTheTypedCharacters) {
    load_file(kDejaVu);
    QTest::keyClicks(get<QPlainTextEdit>(kCharacterSet), "AB");
    QTest::keyClick(get<QPlainTextEdit>(kCharacterSet), Qt::Key_Return);
    QTest::keyClicks(get<QPlainTextEdit>(kCharacterSet), "C\u00A0");
    const std::string out = dir_ + "/out.txt";
    ui_.save_file_answers = {out};
    ui_.message_answers = {platform::MessageAnswer::yes};
    get<QPushButton>(kExport)->click();
    ASSERT_EQ(ui_.messages().size(), 1u);
    EXPECT_EQ(ui_.messages()[0].text, "成了！立即打开查看？");
    EXPECT_EQ(editor_starts_, std::vector<std::string>{out});
    const std::string bytes = test_support::read_file(out);
    // Keys of A, B, C and the no-break space, as typed (UTF-16LE).
    for (const char* key : {"'A'", "'B'", "'C'"}) {
        std::string wide;
        for (const char* c = key; *c; ++c) wide += std::string{*c, '\0'};
        EXPECT_NE(bytes.find(wide), std::string::npos) << key;
    }
    EXPECT_NE(bytes.find(std::string("'\0\xA0\0'\0", 6)), std::string::npos);
}

TEST_F(GlyphsmithDialog, TheBrowseButtonFillsTheFileBox) {
    QTest::mouseClick(get<QRadioButton>(kUseFile), Qt::LeftButton);
    ui_.open_file_answers = {kDejaVu.toStdString()};
    QAction* browse = get<QLineEdit>(kFontFile)->findChild<QAction*>("browse");
    ASSERT_NE(browse, nullptr);
    browse->trigger();
    EXPECT_EQ(get<QLineEdit>(kFontFile)->text(), kDejaVu);
}

TEST_F(GlyphsmithDialog, TheWebPageButtonOpensTheProjectPage) {
    QTest::mouseClick(get<QPushButton>(kWebPage), Qt::LeftButton);
    ASSERT_EQ(ui_.count(DesktopCall::Kind::url), 1);
    EXPECT_EQ(ui_.calls[0].url, kWebPageAddress);
}

TEST_F(GlyphsmithDialog, EscapeAndEnterLeaveTheDialogOpen) {
    load_file(kDejaVu);
    for (QWidget* focus : {dialog_->control(kSample), static_cast<QWidget*>(field(kSize)),
                           dialog_->control(kIndent)}) {
        focus->setFocus();
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(focus, key);
    }
    QTest::qWait(20);
    EXPECT_TRUE(dialog_->isVisible());
    EXPECT_TRUE(ui_.calls.empty());  // no button pressed on the way
}

// The screenshots of the README: the window as it starts, then with a
// Chinese font loaded and a Chinese and Latin sample line.
QAction* bas_entry(const MainFormDlg& dialog) {
    return dialog.export_menu()->findChild<QAction*>("bas_output");
}

// A right click on the dialog offers the BAS export, unchecked at first; the
// choice reaches the form, the export button says it, and the next window
// starts with it.
TEST_F(GlyphsmithDialog, TheContextMenuChoosesTheBasExportAndRemembersIt) {
    EXPECT_EQ(dialog_->contextMenuPolicy(), Qt::CustomContextMenu);
    emit dialog_->customContextMenuRequested(QPoint(5, 5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog_->export_menu()->isVisible(); }, 5000));
    QAction* entry = bas_entry(*dialog_);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isCheckable());
    EXPECT_FALSE(entry->isChecked());
    dialog_->export_menu()->hide();

    entry->trigger();
    EXPECT_TRUE(dialog_->form().bas_output());
    EXPECT_FALSE(get<QPushButton>(kExport)->toolTip().isEmpty());
    {
        MainFormDlg next(ui_, [](const std::string&) { return true; });
        EXPECT_TRUE(bas_entry(next)->isChecked());
        EXPECT_TRUE(next.form().bas_output());
        bas_entry(next)->trigger();
    }
    MainFormDlg third(ui_, [](const std::string&) { return true; });
    EXPECT_FALSE(third.form().bas_output());
}

// With BAS chosen, "导出" writes the sample line's glyphs as def path objects.
TEST_F(GlyphsmithDialog, TheBasExportWritesTheSampleLine) {
    load_file(kDejaVu);
    bas_entry(*dialog_)->setChecked(true);
    get<QLineEdit>(kSample)->setText("Hi");
    ui_.save_file_answers = {dir_ + "/line.txt"};
    ui_.message_answers = {platform::MessageAnswer::no};
    get<QPushButton>(kExport)->click();
    const std::string bas = test_support::read_file(dir_ + "/line.txt");
    EXPECT_EQ(bas.rfind("def text line", 0), 0u) << bas;
    EXPECT_NE(bas.find("def path line1"), std::string::npos);
    EXPECT_NE(bas.find("def path line2"), std::string::npos);
    bas_entry(*dialog_)->setChecked(false);
}

// The BAS export shows its result panel in place of the question: the line on
// the stage, its size, the file's text to copy; a changed setting writes the
// file again, placed as it says.
TEST_F(GlyphsmithDialog, TheBasExportFillsItsPanel) {
    load_file(kDejaVu);
    bas_entry(*dialog_)->setChecked(true);
    get<QLineEdit>(kSample)->setText("Hi");
    ui_.save_file_answers = {dir_ + "/line.txt"};
    get<QPushButton>(kExport)->click();
    EXPECT_TRUE(ui_.messages().empty());
    platform::QtBasPanel* panel = dialog_->bas_panel();
    ASSERT_TRUE(panel->isVisible());
    const std::string bas = test_support::read_file(dir_ + "/line.txt");
    EXPECT_EQ(panel->result().text, bas);
    EXPECT_EQ(panel->findChild<QLabel*>("bas_size")->text(),
              QString::fromUtf8("大小：%1 个字符").arg(bas.size()));
    const auto painted = [](const platform::RgbaPicture& preview) {
        int count = 0;
        for (std::size_t i = 3; i < preview.pixels.size(); i += 4) count += preview.pixels[i] != 0;
        return count;
    };
    const int at_its_size = painted(panel->result().preview);
    EXPECT_GT(at_its_size, 0);
    panel->findChild<QPushButton*>("bas_copy")->click();
    EXPECT_EQ(ui_.clipboard, bas);

    panel->findChild<QCheckBox*>("bas_by_default")->setChecked(false);
    panel->findChild<QDoubleSpinBox*>("bas_width")->setValue(80);
    const std::string placed = test_support::read_file(dir_ + "/line.txt");
    EXPECT_NE(placed, bas);
    EXPECT_NE(placed.find("width=80%"), std::string::npos) << placed;
    EXPECT_EQ(panel->result().text, placed);
    EXPECT_GT(painted(panel->result().preview), 4 * at_its_size);

    panel->findChild<QCheckBox*>("bas_by_default")->setChecked(true);
    panel->findChild<QDoubleSpinBox*>("bas_width")->setValue(50);
    bas_entry(*dialog_)->setChecked(false);
}

TEST_F(GlyphsmithDialog, Screenshots) {
    const QImage start = dialog_->grab().toImage();
    ASSERT_FALSE(start.isNull());
    EXPECT_EQ(start.pixelColor(2, 2), QColor(240, 240, 240));
    ASSERT_TRUE(start.save(SMITH_BINARY_DIR "/glyphsmith.png"));

    QComboBox* list = get<QComboBox>(kInstalledFont);
    list->setCurrentIndex(list->findText("WenQuanYi Zen Hei"));
    get<QPushButton>(kLoad)->click();
    ASSERT_NE(dialog_->form().font(), nullptr);
    get<QPlainTextEdit>(kCharacterSet)
        ->setPlainText(
            "永和九年，岁在癸丑，暮春之初\n"
            "ABCDEFGHIJKLMNOPQRSTUVWXYZ\nabcdefghijklmnopqrstuvwxyz\n0123456789");
    type_into(kSize, "36");
    QTest::mouseClick(get<QCheckBox>(kKerning), Qt::LeftButton);
    get<QLineEdit>(kSample)->setText("字体转换 Glyphsmith 示例 AVA");
    ASSERT_TRUE(settled());
    QTest::qWait(50);
    const QImage loaded = dialog_->grab().toImage();
    // The sample line is drawn inside the window, dark on the grey ground.
    const QRect sample = dialog_->sample_rect();
    EXPECT_TRUE(loaded.rect().contains(sample));
    int dark = 0;
    for (int y = sample.top(); y <= sample.bottom(); ++y)
        for (int x = sample.left(); x <= sample.right(); ++x)
            if (loaded.pixelColor(x, y).lightness() < 60) ++dark;
    EXPECT_GT(dark, sample.width() * sample.height() / 20);
    ASSERT_TRUE(loaded.save(SMITH_BINARY_DIR "/glyphsmith-sample.png"));
}

}  // namespace
