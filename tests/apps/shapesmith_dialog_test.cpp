// Shapesmith's window, shown offscreen: its layout, keys, stay-on-top, real
// drops on the picture and the checkboxes, drops converted off the interface
// thread, the line that says what a drop writes, "关于", the BAS result panel,
// and a screenshot for the README.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QTest>
#include <QUrl>
#include <QWindow>
#include <filesystem>
#include <fstream>

#include "apps/common/svg_conversion.h"
#include "apps/shapesmith/drop_picture.h"
#include "apps/shapesmith/mode_line.h"
#include "apps/shapesmith/shapesmith_dlg.h"
#include "platform/qt_bas_panel.h"
#include "platform/qt_dialog_units.h"
#include "support/fake_desktop_ui.h"
#include "support/process.h"
#include "support/qt_application.h"
#include "triangle.h"

namespace {

namespace fs = std::filesystem;
using platform::Message;
using test_support::DesktopCall;
using test_support::read_file;
using test_support::write_file;

const char* const kDone = "转换成功！";

class ShapesmithDialog : public testing::Test {
protected:
    // The faithful choice is remembered in the user's configuration folder:
    // each test program gets a fresh one of its own, before any setting is read.
    static void SetUpTestSuite() {
        static const std::string config = test_support::make_temp_dir();
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    }

    void SetUp() override {
        test_support::qt_application();
        dir_ = test_support::make_temp_dir();
        write_file(path("a.svg"), test_drawings::kTriangle);
        write_file(path("b.svg"), test_drawings::kTriangle);
        dialog_ = std::make_unique<CShapesmithDlg>(ui_);
        dialog_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
    }
    void TearDown() override {
        dialog_.reset();
        fs::remove_all(dir_);
    }

    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    QCheckBox* box(const char* name) const { return dialog_->findChild<QCheckBox*>(name); }
    QWidget* picture() const { return dialog_->findChild<QWidget*>("picture"); }

    // Waits until the dialog's drop has ended.
    bool drop_ended(QSignalSpy& spy) {
        return QTest::qWaitFor([&] { return spy.count() > 0; }, 10000);
    }

    // A file manager's drag of paths, entered and dropped at a point of the window.
    bool drag_and_drop(const std::vector<std::string>& paths, QPoint at) {
        QMimeData data;
        QList<QUrl> urls;
        for (const std::string& p : paths) urls << QUrl::fromLocalFile(QString::fromStdString(p));
        data.setUrls(urls);
        QWindow* window = dialog_->windowHandle();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &enter);
        const bool accepted = enter.isAccepted();
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &drop);
        return accepted;
    }

    std::string dir_;
    test_support::FakeDesktopUi ui_;
    std::unique_ptr<CShapesmithDlg> dialog_;
};

TEST_F(ShapesmithDialog, StartsWithItsCaptionChecksAndTemplateLayout) {
    EXPECT_EQ(dialog_->windowTitle().left(17), "Shapesmith 1.1   ");
    EXPECT_TRUE(dialog_->windowTitle().endsWith(")"));
    EXPECT_EQ(box("stay_on_top")->text(), "前端显示");
    EXPECT_EQ(box("beside_sources")->text(), "输出至同一目录下");
    EXPECT_EQ(box("compressed")->text(), "压缩数据");
    EXPECT_TRUE(box("stay_on_top")->isChecked());
    EXPECT_TRUE(box("beside_sources")->isChecked());
    EXPECT_FALSE(box("compressed")->isChecked());

    const auto base = platform::dialog_base_units_of(dialog_->font());
    EXPECT_EQ(dialog_->size(), platform::dialog_rect(0, 0, 183, 141, base).size());
    EXPECT_EQ(dialog_->minimumSize(), dialog_->maximumSize());
    EXPECT_EQ(picture()->geometry(), platform::dialog_rect(7, 7, 169, 106, base));
    EXPECT_EQ(box("stay_on_top")->geometry(), platform::dialog_rect(7, 119, 41, 14, base));
    EXPECT_EQ(box("beside_sources")->geometry(), platform::dialog_rect(57, 119, 66, 14, base));
    EXPECT_EQ(box("compressed")->geometry(), platform::dialog_rect(138, 119, 41, 14, base));
    EXPECT_EQ(dialog_->palette().color(QPalette::Window), QColor(240, 240, 240));
}

// Each checkbox's label fits the room its style leaves beside the indicator.
TEST_F(ShapesmithDialog, CheckboxTextsAreNotClipped) {
    for (const char* name : {"stay_on_top", "beside_sources", "compressed"}) {
        QCheckBox* check = box(name);
        QStyleOptionButton option;
        option.initFrom(check);
        option.text = check->text();
        const QRect room =
            check->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, check);
        EXPECT_LE(check->fontMetrics().horizontalAdvance(check->text()), room.width()) << name;
        EXPECT_LE(check->fontMetrics().height(), room.height()) << name;
    }
}

TEST_F(ShapesmithDialog, EscapeAndEnterLeaveTheDialogOpen) {
    box("compressed")->setFocus();
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(dialog_.get(), key);
        QTest::keyClick(box("compressed"), key);
    }
    QTest::qWait(20);
    EXPECT_TRUE(dialog_->isVisible());
    EXPECT_FALSE(box("compressed")->isChecked());
}

TEST_F(ShapesmithDialog, StayOnTopFollowsTheFirstCheckboxKeepingThePlace) {
    QWindow* window = dialog_->windowHandle();
    EXPECT_TRUE(window->flags().testFlag(Qt::WindowStaysOnTopHint));
    const QRect place = dialog_->geometry();

    QTest::mouseClick(box("stay_on_top"), Qt::LeftButton);
    EXPECT_FALSE(box("stay_on_top")->isChecked());
    EXPECT_FALSE(window->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(dialog_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(dialog_->isVisible());
    EXPECT_EQ(dialog_->windowHandle(), window);
    EXPECT_EQ(dialog_->geometry(), place);

    QTest::mouseClick(box("stay_on_top"), Qt::LeftButton);
    EXPECT_TRUE(window->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(dialog_->geometry(), place);
}

TEST_F(ShapesmithDialog, AFileManagerDropOnThePictureConvertsTheFiles) {
    QSignalSpy ended(dialog_.get(), &CShapesmithDlg::drop_finished);
    const QPoint centre = picture()->geometry().center();
    EXPECT_TRUE(drag_and_drop({path("a.svg"), path("b.svg")}, centre));
    ASSERT_TRUE(drop_ended(ended));
    EXPECT_EQ(read_file(path("a.txt")).rfind("var shape = $.createShape({});", 0), 0u);
    EXPECT_TRUE(fs::exists(path("b.txt")));
    ASSERT_EQ(ui_.messages().size(), 1u);
    EXPECT_EQ(ui_.messages()[0].text, kDone);
}

TEST_F(ShapesmithDialog, ADropOnACheckboxIsRefused) {
    for (const char* name : {"stay_on_top", "beside_sources", "compressed"}) {
        const QPoint on_box = box(name)->geometry().center();
        EXPECT_FALSE(drag_and_drop({path("a.svg")}, on_box)) << name;
    }
    QTest::qWait(50);
    EXPECT_TRUE(ui_.calls.empty());
    EXPECT_FALSE(fs::exists(path("a.txt")));
}

TEST_F(ShapesmithDialog, OnlyLocalFilesAreTakenByThePicture) {
    QMimeData data;
    data.setUrls({QUrl("https://example.org/a.svg")});
    QDragEnterEvent enter(picture()->geometry().center(), Qt::CopyAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(dialog_->windowHandle(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

TEST_F(ShapesmithDialog, TheFormIsTheCompressCheckboxAtTheDrop) {
    QSignalSpy ended(dialog_.get(), &CShapesmithDlg::drop_finished);
    QTest::mouseClick(box("compressed"), Qt::LeftButton);
    dialog_->drop_files({path("a.svg")});
    ASSERT_TRUE(drop_ended(ended));
    EXPECT_NE(read_file(path("a.txt")).find("compressedGraphicsData"), std::string::npos);
}

TEST_F(ShapesmithDialog, TheFolderIsAskedWhenTheSecondCheckboxIsClear) {
    QSignalSpy ended(dialog_.get(), &CShapesmithDlg::drop_finished);
    fs::create_directory(path("out"));
    ui_.folder_answers = {path("out")};
    QTest::mouseClick(box("beside_sources"), Qt::LeftButton);
    dialog_->drop_files({path("a.svg")});
    ASSERT_TRUE(drop_ended(ended));
    EXPECT_TRUE(fs::exists(path("out/a.txt")));
    EXPECT_EQ(ui_.count(DesktopCall::Kind::folder), 1);
}

TEST_F(ShapesmithDialog, BoxesComeInTheDropsOrderWhileTheWindowStaysResponsive) {
    QSignalSpy ended(dialog_.get(), &CShapesmithDlg::drop_finished);
    write_file(path("broken.svg"), "<svg><path d=\"M 1 2 L\"/></svg>");
    dialog_->drop_files({path("broken.svg"), path("a.svg"), path("missing.svg")});
    EXPECT_TRUE(dialog_->converting());
    ASSERT_TRUE(drop_ended(ended));
    EXPECT_FALSE(dialog_->converting());
    std::vector<std::string> texts;
    for (const Message& m : ui_.messages()) texts.push_back(m.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"'" + path("broken.svg") + "' 转换失败！",
                                               "'" + path("missing.svg") + "' 转换失败！", kDone}));
    EXPECT_TRUE(fs::exists(path("a.txt")));
}

// A long drop shows its progress; cancelling it stops between files, keeps
// what was converted and still ends with the closing message.
TEST_F(ShapesmithDialog, ALongDropShowsProgressAndCancelsBetweenFiles) {
    QSignalSpy ended(dialog_.get(), &CShapesmithDlg::drop_finished);
    write_file(path("broken.svg"), "<svg><path d=\"M 1 2 L\"/></svg>");
    dialog_->set_progress_delay(std::chrono::milliseconds(0));
    QString label;
    ui_.on_call = [&](const DesktopCall& call) {
        if (call.message.caption != "错误") return;
        // While the error box is up, the user cancels the progress dialog.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog_->progress_dialog() != nullptr; }, 5000));
        auto* progress = qobject_cast<QProgressDialog*>(dialog_->progress_dialog());
        ASSERT_NE(progress, nullptr);
        EXPECT_TRUE(progress->isVisible());
        label = progress->labelText();
        QPushButton* cancel = progress->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), "取消");
        cancel->click();
    };
    dialog_->drop_files({path("a.svg"), path("broken.svg"), path("b.svg")});
    ASSERT_TRUE(drop_ended(ended));
    EXPECT_TRUE(label.contains("共 3 个")) << label.toStdString();
    EXPECT_TRUE(fs::exists(path("a.txt")));
    EXPECT_FALSE(fs::exists(path("b.txt")));
    ASSERT_EQ(ui_.messages().size(), 2u);
    EXPECT_EQ(ui_.messages()[1].text, kDone);
}

TEST_F(ShapesmithDialog, ClosingDuringADropEndsItThenCloses) {
    QSignalSpy ended(dialog_.get(), &CShapesmithDlg::drop_finished);
    dialog_->drop_files({path("a.svg"), path("b.svg")});
    dialog_->close();
    ASSERT_TRUE(drop_ended(ended));
    QTest::qWait(20);
    EXPECT_FALSE(dialog_->isVisible());
}

// "Open with": files named on the command line, relative ones too, are
// converted as a drop once the window is up. The closing message then waits
// for a user, so the program is stopped once the output is there.
TEST_F(ShapesmithDialog, TheProgramConvertsFilesNamedOnItsCommandLine) {
    QProcess program;
    program.setWorkingDirectory(QString::fromStdString(dir_));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.start(SHAPESMITH_BIN, {"a.svg", path("b.svg").c_str()});
    ASSERT_TRUE(program.waitForStarted());
    const bool converted = QTest::qWaitFor(
        [&] { return fs::exists(path("a.txt")) && fs::exists(path("b.txt")); }, 20000);
    program.kill();
    program.waitForFinished();
    ASSERT_TRUE(converted);
    EXPECT_EQ(read_file(path("a.txt")).rfind("var shape = $.createShape({});", 0), 0u);
}

QAction* menu_entry(const CShapesmithDlg& dialog, const char* name) {
    return dialog.picture_menu()->findChild<QAction*>(name);
}
QAction* faithful_entry(const CShapesmithDlg& dialog) {
    return menu_entry(dialog, "faithful");
}

TEST_F(ShapesmithDialog, ThePicturesContextMenuOffersTheFaithfulModeAndBasUnchecked) {
    QWidget* shown = picture();
    EXPECT_EQ(shown->contextMenuPolicy(), Qt::CustomContextMenu);
    emit shown->customContextMenuRequested(QPoint(20, 20));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog_->picture_menu()->isVisible(); }, 5000));
    QAction* faithful = faithful_entry(*dialog_);
    QAction* bas = menu_entry(*dialog_, "bas");
    ASSERT_NE(faithful, nullptr);
    ASSERT_NE(bas, nullptr);
    for (QAction* entry : {faithful, bas}) {
        EXPECT_TRUE(entry->isCheckable());
        EXPECT_FALSE(entry->isChecked());
    }
    const QList<QAction*> entries = dialog_->picture_menu()->actions();
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries.mid(0, 2), (QList<QAction*>{faithful, bas}));
    EXPECT_TRUE(entries[2]->isSeparator());
    EXPECT_EQ(entries[3], menu_entry(*dialog_, "about"));
    dialog_->picture_menu()->hide();
}

// "关于" names the program and the project's one version.
TEST_F(ShapesmithDialog, AboutShowsTheVersion) {
    menu_entry(*dialog_, "about")->trigger();
    ASSERT_EQ(ui_.messages().size(), 1u);
    EXPECT_EQ(ui_.messages()[0].caption, "关于");
    EXPECT_EQ(ui_.messages()[0].text.rfind("Shapesmith " SMITH_VERSION "\n", 0), 0u)
        << ui_.messages()[0].text;
    EXPECT_EQ(ui_.messages()[0].icon, platform::MessageIcon::information);
}

// The line under the caption says what the next drop writes, as the menu's
// entries and the compress checkbox stand: set through them as a user sets
// them, then cleared again (the entries are remembered between windows).
struct ModeCase {
    const char* name;
    bool bas, compressed, faithful;
    const char* text;
};

void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.name;
}

class ShapesmithModeLine : public ShapesmithDialog, public testing::WithParamInterface<ModeCase> {
protected:
    void choose(bool bas, bool compressed, bool faithful) {
        if (menu_entry(*dialog_, "bas")->isChecked() != bas) menu_entry(*dialog_, "bas")->trigger();
        if (faithful_entry(*dialog_)->isChecked() != faithful) faithful_entry(*dialog_)->trigger();
        if (box("compressed")->isChecked() != compressed)
            QTest::mouseClick(box("compressed"), Qt::LeftButton);
    }
};

TEST_P(ShapesmithModeLine, FollowsTheMenuAndTheCheckbox) {
    const ModeCase& c = GetParam();
    choose(false, false, false);
    EXPECT_EQ(dialog_->mode_line()->text(), "输出：绘图脚本 ▾");
    choose(c.bas, c.compressed, c.faithful);
    EXPECT_EQ(dialog_->mode_line()->text(), QString::fromUtf8(c.text) + " ▾");
    choose(false, false, false);
    EXPECT_EQ(dialog_->mode_line()->text(), "输出：绘图脚本 ▾");
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, ShapesmithModeLine,
    testing::Values(ModeCase{"Compressed", false, true, false, "输出：压缩数据"},
                    ModeCase{"Faithful", false, false, true, "输出：绘图脚本 · 忠实转换"},
                    ModeCase{"CompressedFaithful", false, true, true, "输出：压缩数据 · 忠实转换"},
                    ModeCase{"BasOverTheCheckbox", true, true, false, "输出：BAS 高级弹幕"},
                    ModeCase{"BasFaithful", true, false, true, "输出：BAS 高级弹幕 · 忠实转换"}),
    [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

// The line lies on the picture under its caption (the artwork's lower part),
// opens the picture's menu when clicked, and takes drops as the picture does.
TEST_F(ShapesmithDialog, TheModeLineOpensThePicturesMenuAndTakesDrops) {
    shapesmith::ModeLine* line = dialog_->mode_line();
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->parentWidget(), picture());
    EXPECT_TRUE(picture()->rect().contains(line->geometry()));
    EXPECT_GT(line->geometry().top(), picture()->height() * 3 / 4);
    EXPECT_GE(line->width(), line->fontMetrics().horizontalAdvance(line->text()));

    QTest::mouseClick(line, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog_->picture_menu()->isVisible(); }, 5000));
    EXPECT_LE(
        std::abs(dialog_->picture_menu()->y() - line->mapToGlobal(QPoint(0, line->height())).y()),
        2);
    dialog_->picture_menu()->hide();

    QSignalSpy ended(dialog_.get(), &CShapesmithDlg::drop_finished);
    EXPECT_TRUE(drag_and_drop({path("a.svg")}, line->mapTo(dialog_.get(), line->rect().center())));
    ASSERT_TRUE(drop_ended(ended));
    EXPECT_TRUE(fs::exists(path("a.txt")));
}

class ShapesmithMenuEntry : public ShapesmithDialog,
                            public testing::WithParamInterface<const char*> {};

TEST_P(ShapesmithMenuEntry, IsRememberedByTheNextWindow) {
    menu_entry(*dialog_, GetParam())->trigger();
    dialog_.reset();
    CShapesmithDlg next(ui_);
    EXPECT_TRUE(menu_entry(next, GetParam())->isChecked());
    menu_entry(next, GetParam())->trigger();
    CShapesmithDlg third(ui_);
    EXPECT_FALSE(menu_entry(third, GetParam())->isChecked());
}

INSTANTIATE_TEST_SUITE_P(Entries, ShapesmithMenuEntry, testing::Values("faithful", "bas"));

TEST_F(ShapesmithDialog, AFaithfulDropConvertsEveryFileFaithfully) {
    faithful_entry(*dialog_)->trigger();
    fs::copy_file(SMITH_SOURCE_DIR "/examples/drawing.svg", path("c.svg"));
    QSignalSpy ended(dialog_.get(), &CShapesmithDlg::drop_finished);
    dialog_->drop_files({path("a.svg"), path("c.svg")});
    ASSERT_TRUE(drop_ended(ended));
    for (const char* name : {"a", "c"}) {
        const std::string input = path(std::string(name) + ".svg");
        std::string expected;
        smith::write_drawing_output(smith::faithful::read_file_faithfully(input, {}).picture,
                                    smith::ShapeScriptForm::script,
                                    [&](std::string_view piece) { expected += piece; });
        EXPECT_EQ(read_file(path(std::string(name) + ".txt")), expected) << name;
    }
    EXPECT_EQ(ui_.messages().size(), 1u);
}

// A drawing that offers text per language shows the user's: the locale's
// language is the one systemLanguage is matched against.
TEST_F(ShapesmithDialog, AFaithfulDropShowsTheUsersLanguage) {
    faithful_entry(*dialog_)->trigger();
    std::ofstream(path("s.svg"))
        << "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'><switch>"
           "<rect systemLanguage='zh' width='5' height='5' fill='red'/>"
           "<rect width='5' height='5' fill='blue'/></switch></svg>";
    const auto converted_in = [&](const QLocale& locale) {
        QLocale::setDefault(locale);
        QSignalSpy ended(dialog_.get(), &CShapesmithDlg::drop_finished);
        dialog_->drop_files({path("s.svg")});
        EXPECT_TRUE(drop_ended(ended));
        return read_file(path("s.txt"));
    };

    const std::string chinese = converted_in(QLocale(QLocale::Chinese, QLocale::China));
    const std::string c_locale = converted_in(QLocale::c());
    QLocale::setDefault(QLocale::c());

    EXPECT_NE(chinese.find("0xff0000"), std::string::npos) << chinese;
    EXPECT_NE(c_locale.find("0x0000ff"), std::string::npos) << c_locale;
}

// The BAS result panel: BAS chosen in the picture's menu for each test and
// cleared after it, with the panel's settings back at their start.
class ShapesmithBasPanel : public ShapesmithDialog {
protected:
    void SetUp() override {
        ShapesmithDialog::SetUp();
        menu_entry(*dialog_, "bas")->trigger();
    }
    void TearDown() override {
        menu_entry(*dialog_, "bas")->trigger();
        const platform::BasSettings start;
        bas_box("bas_by_default")->setChecked(start.by_default);
        spin("bas_x")->setValue(start.x);
        spin("bas_y")->setValue(start.y);
        spin("bas_width")->setValue(start.width);
        for (const char* name : {"bas_fade_in", "bas_fade_out", "bas_start"})
            spin(name)->setValue(0);
        ShapesmithDialog::TearDown();
    }

    platform::QtBasPanel* panel() const { return dialog_->bas_panel(); }
    template <class W = QWidget>
    W* panel_child(const std::string& name) const {
        W* child = panel()->findChild<W*>(QString::fromStdString(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QCheckBox* bas_box(const char* name) const { return panel_child<QCheckBox>(name); }
    QDoubleSpinBox* spin(const std::string& name) const {
        return panel_child<QDoubleSpinBox>(name);
    }

    // Drops names and waits for the drop to end.
    void drop(const std::vector<std::string>& names) {
        QSignalSpy ended(dialog_.get(), &CShapesmithDlg::drop_finished);
        std::vector<std::string> paths;
        for (const std::string& name : names) paths.push_back(path(name));
        dialog_->drop_files(paths);
        ASSERT_TRUE(drop_ended(ended));
    }

    // What smith svg --form bas writes for name with options.
    std::string smith_bas(const std::string& name, std::vector<std::string> options = {}) const {
        std::vector<std::string> argv = {SMITH_BIN, "svg", "--form", "bas"};
        argv.insert(argv.end(), options.begin(), options.end());
        argv.insert(argv.end(), {"-o", "-", path(name)});
        const test_support::ProcessResult result = test_support::run_process(argv, "");
        EXPECT_EQ(result.exit_status, 0) << result.err;
        return result.out;
    }

    // How many of the preview's pixels the comment paints.
    static int painted(const platform::RgbaPicture& preview) {
        int count = 0;
        for (std::size_t i = 3; i < preview.pixels.size(); i += 4) count += preview.pixels[i] != 0;
        return count;
    }
    // The preview's alpha at a point of the stage, in shares of its size.
    static int alpha_at(const platform::RgbaPicture& preview, double x, double y) {
        const int px = int(x * preview.width), py = int(y * preview.height);
        return preview.pixels[(std::size_t(py) * preview.width + px) * 4 + 3];
    }
};

// One file: no closing box, the panel instead, with the comment as the player
// draws it (the triangle fills the stage's height, centred), its size and the
// file's exact text on the clipboard.
TEST_F(ShapesmithBasPanel, ADropOfOneFileFillsThePanel) {
    drop({"a.svg"});
    EXPECT_TRUE(ui_.messages().empty());
    ASSERT_TRUE(panel()->isVisible());
    const std::string written = read_file(path("a.txt"));
    EXPECT_EQ(written, smith_bas("a.svg"));
    EXPECT_EQ(panel()->result().text, written);
    EXPECT_EQ(panel()->result().path, path("a.txt"));
    EXPECT_EQ(panel_child<QLabel>("bas_size")->text(),
              QString::fromUtf8("大小：%1 个字符").arg(written.size()));
    EXPECT_FALSE(panel_child<QLabel>("bas_not_converted")->isVisible());

    const platform::RgbaPicture& preview = panel()->result().preview;
    ASSERT_EQ(preview.width, platform::bas_preview_width);
    ASSERT_EQ(preview.height, platform::bas_preview_height);
    EXPECT_EQ(alpha_at(preview, 0.5, 0.3), 255);  // inside the triangle
    EXPECT_EQ(alpha_at(preview, 0.1, 0.5), 0);    // beside it
    EXPECT_FALSE(panel_child<QLabel>("bas_preview")->pixmap().isNull());

    EXPECT_FALSE(panel_child<QLabel>("bas_copy_note")->isVisible());
    panel_child<QPushButton>("bas_copy")->click();
    ASSERT_TRUE(ui_.clipboard.has_value());
    EXPECT_EQ(*ui_.clipboard, written);
    EXPECT_EQ(ui_.clipboard->find('\r'), std::string::npos);
    EXPECT_TRUE(panel_child<QLabel>("bas_copy_note")->isVisible());

    panel_child<QPushButton>("bas_open")->click();
    ASSERT_EQ(ui_.count(DesktopCall::Kind::desktop_open), 1);
    EXPECT_EQ(ui_.calls.back().path, path("a.txt"));
    EXPECT_TRUE(ui_.messages().empty());
    // Without a program that opens it, the user is told.
    ui_.desktop_opens = false;
    panel_child<QPushButton>("bas_open")->click();
    EXPECT_EQ(ui_.messages(),
              std::vector<Message>({{"错误", "无法打开 '" + path("a.txt") + "'！",
                                     platform::MessageIcon::error, platform::MessageButtons::ok}}));
}

// The panel opens beside the dialog, on whichever side the screen has room.
TEST_F(ShapesmithBasPanel, OpensBesideTheDialogWithoutCoveringIt) {
    const QRect screen = dialog_->screen()->availableGeometry();
    dialog_->move(screen.right() - dialog_->frameGeometry().width(), screen.top());
    drop({"a.svg"});
    ASSERT_TRUE(panel()->isVisible());
    EXPECT_FALSE(panel()->frameGeometry().intersects(dialog_->frameGeometry()))
        << "panel at " << panel()->x() << "," << panel()->y() << ", dialog at " << dialog_->x();
    EXPECT_TRUE(screen.contains(panel()->frameGeometry().topLeft()));
}

TEST_F(ShapesmithBasPanel, WhatTheCommentCannotShowIsSaid) {
    write_file(
        path("t.svg"),
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\">"
        "<rect width=\"5\" height=\"5\"/><image href=\"a.png\" width=\"1\" height=\"1\"/></svg>");
    drop({"t.svg"});
    QLabel* line = panel_child<QLabel>("bas_not_converted");
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->text().toStdString(), path("t.svg") + ": not converted: 1 image");
}

// Each setting converts the shown file again at once, as the same options of
// smith svg --form bas; the next window starts with them.
TEST_F(ShapesmithBasPanel, AChangedSettingConvertsTheShownFileAgain) {
    drop({"a.svg"});
    const platform::RgbaPicture fitted = panel()->result().preview;
    EXPECT_FALSE(spin("bas_x")->isEnabled());

    bas_box("bas_by_default")->setChecked(false);
    EXPECT_TRUE(spin("bas_x")->isEnabled());
    spin("bas_x")->setValue(5);
    spin("bas_y")->setValue(10);
    spin("bas_width")->setValue(20);
    const std::string placed = read_file(path("a.txt"));
    EXPECT_EQ(placed, smith_bas("a.svg", {"--x", "5%", "--y", "10%", "--width", "20%"}));
    EXPECT_EQ(panel()->result().text, placed);
    const platform::RgbaPicture& preview = panel()->result().preview;
    EXPECT_LT(painted(preview), painted(fitted) / 4);
    EXPECT_EQ(alpha_at(preview, 0.15, 0.12), 255);  // the small triangle, top left
    EXPECT_EQ(alpha_at(preview, 0.5, 0.3), 0);      // no longer in the middle

    spin("bas_fade_in")->setValue(0.5);
    spin("bas_fade_out")->setValue(1);
    spin("bas_start")->setValue(2);
    EXPECT_EQ(read_file(path("a.txt")),
              smith_bas("a.svg", {"--x", "5%", "--y", "10%", "--width", "20%", "--fade-in", "0.5",
                                  "--fade-out", "1", "--start", "2"}));
    // Shown once it has faded in.
    EXPECT_EQ(painted(panel()->result().preview), painted(preview));
    EXPECT_EQ(ui_.messages().size(), 0u);

    CShapesmithDlg next(ui_);
    const platform::BasSettings kept = next.bas_panel()->settings();
    EXPECT_EQ(kept, (platform::BasSettings{false, 5, 10, 20, 0.5, 1, 2}));
}

// The next drop is placed as the panel says, before the panel is shown.
TEST_F(ShapesmithBasPanel, TheSettingsPlaceTheNextDrop) {
    bas_box("bas_by_default")->setChecked(false);
    spin("bas_width")->setValue(30);
    EXPECT_FALSE(panel()->isVisible());
    drop({"a.svg"});
    EXPECT_EQ(read_file(path("a.txt")),
              smith_bas("a.svg", {"--x", "25%", "--y", "25%", "--width", "30%"}));
}

// Several files: the closing message lists each with its size, and the panel
// and the clipboard are left alone.
TEST_F(ShapesmithBasPanel, ADropOfManyFilesListsTheirSizes) {
    drop({"a.svg", "b.svg"});
    const std::string a = read_file(path("a.txt")), b = read_file(path("b.txt"));
    ASSERT_EQ(ui_.messages().size(), 1u);
    EXPECT_EQ(ui_.messages()[0].text, std::string(kDone) + "\n\n'" + path("a.txt") + "'：" +
                                          std::to_string(a.size()) + " 个字符\n'" + path("b.txt") +
                                          "'：" + std::to_string(b.size()) + " 个字符");
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_FALSE(ui_.clipboard.has_value());
    EXPECT_EQ(ui_.count(DesktopCall::Kind::clipboard), 0);
}

TEST_F(ShapesmithDialog, Screenshot) {
    const QImage shot = dialog_->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(240, 240, 240));
    ASSERT_TRUE(shot.save(SMITH_BINARY_DIR "/shapesmith.png"));
}

}  // namespace
