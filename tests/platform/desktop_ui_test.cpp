#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMessageBox>
#include <QWidget>

#include "platform/dialog_units.h"
#include "platform/qt_bas_panel.h"
#include "platform/qt_desktop_ui.h"
#include "platform/qt_dialog_units.h"
#include "support/fake_desktop_ui.h"
#include "support/qt_application.h"

namespace {

using platform::DialogBaseUnits;
using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;
using platform::PixelRect;

// A window opened beside a dialog: the first side with room, else beside
// the dialog moved over, else the place that covers least of the dialog;
// always on the screen.
struct BesideCase {
    const char* name;
    QRect owner;
    QPoint owner_to, window_at;
};

class PlaceBeside : public testing::TestWithParam<BesideCase> {};

TEST_P(PlaceBeside, TakesTheFirstPlaceWithRoom) {
    const QRect screen(0, 0, 1000, 700);
    const QSize window(400, 300);
    const platform::BesidePlaces at = platform::place_beside(GetParam().owner, window, screen);
    EXPECT_EQ(at.owner, GetParam().owner_to) << at.owner.x() << "," << at.owner.y();
    EXPECT_EQ(at.window, GetParam().window_at) << at.window.x() << "," << at.window.y();
    EXPECT_TRUE(screen.contains(QRect(at.window, window)));
}

INSTANTIATE_TEST_SUITE_P(
    Sides, PlaceBeside,
    testing::Values(
        BesideCase{"Right", QRect(100, 50, 300, 200), QPoint(100, 50), QPoint(408, 50)},
        BesideCase{"Left", QRect(600, 50, 300, 200), QPoint(600, 50), QPoint(192, 50)},
        // Too wide a dialog for either side: below it, or above.
        BesideCase{"Below", QRect(300, 50, 500, 200), QPoint(300, 50), QPoint(300, 258)},
        BesideCase{"Above", QRect(300, 350, 500, 200), QPoint(300, 350), QPoint(300, 42)},
        // A tall dialog in the middle: it moves the shorter way to make room.
        BesideCase{"OwnerMovesLeft", QRect(340, 100, 300, 500), QPoint(292, 100), QPoint(600, 100)},
        BesideCase{"OwnerMovesRight", QRect(380, 100, 300, 500), QPoint(408, 100), QPoint(0, 100)},
        // Nothing has room: the place covering least of the dialog.
        BesideCase{"Least", QRect(150, 100, 700, 500), QPoint(150, 100), QPoint(600, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DialogUnits, BaseWidthIsTheRoundedAverageOfTheFiftyTwoLetters) {
    EXPECT_EQ(platform::dialog_base_units(338, 16).x, 7);  // 6.5 rounds up
    EXPECT_EQ(platform::dialog_base_units(337, 16).x, 6);  // 6.48
    EXPECT_EQ(platform::dialog_base_units(364, 16).x, 7);
    EXPECT_EQ(platform::dialog_base_units(389, 16).x, 7);  // 7.48
    EXPECT_EQ(platform::dialog_base_units(390, 16).x, 8);
    EXPECT_EQ(platform::dialog_base_units(390, 15).y, 15);
}

struct RectCase {
    int x, y, width, height;
    DialogBaseUnits base;
    PixelRect pixels;
};

class DialogRect : public testing::TestWithParam<RectCase> {};

TEST_P(DialogRect, ConvertsCornersWithRounding) {
    const RectCase& c = GetParam();
    const PixelRect r = platform::dialog_rect_to_pixels(c.x, c.y, c.width, c.height, c.base);
    EXPECT_EQ(r.x, c.pixels.x);
    EXPECT_EQ(r.y, c.pixels.y);
    EXPECT_EQ(r.width, c.pixels.width);
    EXPECT_EQ(r.height, c.pixels.height);
}

INSTANTIATE_TEST_SUITE_P(Layouts, DialogRect,
                         testing::Values(
                             // The classic 8-point font: 1 unit is 1.5 px across, 1.625 px down.
                             RectCase{7, 7, 169, 106, {6, 13}, {11, 11, 253, 173}},
                             // Corners rounded, not sizes: 41 units wide at x 7 spans 11..72.
                             RectCase{7, 119, 41, 14, {6, 13}, {11, 193, 61, 23}},
                             // A whole dialog of 183 by 141 units in a 9-point font.
                             RectCase{0, 0, 183, 141, {7, 16}, {0, 0, 320, 282}},
                             RectCase{0, 0, 0, 0, {7, 16}, {0, 0, 0, 0}}));

TEST(DialogUnits, MeasuredOnAQtFontAsTheAverageLetterWidthAndHeight) {
    test_support::qt_application();
    QFont font("DejaVu Sans");
    font.setPointSize(9);
    const QFontMetrics metrics(font);
    const int letters =
        metrics.horizontalAdvance(QString::fromLatin1(platform::kDialogUnitLetters));
    const DialogBaseUnits base = platform::dialog_base_units_of(font);
    EXPECT_EQ(base.x, (letters + 26) / 52);
    EXPECT_EQ(base.y, metrics.ascent() + metrics.descent());
    EXPECT_EQ(platform::dialog_rect(4, 8, 4, 8, base), QRect(base.x, base.y, base.x, base.y));
}

struct BoxCase {
    MessageButtons buttons;
    QMessageBox::StandardButton clicked;  ///< NoButton: the box is closed with Escape
    MessageAnswer answer;
};

class QtMessageBox : public testing::TestWithParam<BoxCase> {};

TEST_P(QtMessageBox, ReturnsTheButtonTheUserChose) {
    test_support::qt_application();
    const BoxCase& c = GetParam();
    QString shown_text;
    QString shown_caption;
    QMessageBox::Icon shown_icon = QMessageBox::NoIcon;
    test_support::when_modal_shown([&](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        ASSERT_NE(box, nullptr);
        shown_text = box->text();
        shown_caption = box->windowTitle();
        shown_icon = box->icon();
        if (c.clicked == QMessageBox::NoButton) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box, &escape);
        } else {
            box->button(c.clicked)->click();
        }
    });
    platform::QtDesktopUi ui;
    const MessageAnswer answer =
        ui.show_message({"警告", "'a.png' 不是SVG后缀！", MessageIcon::warning, c.buttons});
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(shown_caption.toStdString(), "警告");
    EXPECT_EQ(shown_text.toStdString(), "'a.png' 不是SVG后缀！");
    EXPECT_EQ(shown_icon, QMessageBox::Warning);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, QtMessageBox,
    testing::Values(BoxCase{MessageButtons::ok, QMessageBox::Ok, MessageAnswer::ok},
                    BoxCase{MessageButtons::ok, QMessageBox::NoButton, MessageAnswer::ok},
                    BoxCase{MessageButtons::yes_no, QMessageBox::Yes, MessageAnswer::yes},
                    BoxCase{MessageButtons::yes_no, QMessageBox::No, MessageAnswer::no},
                    BoxCase{MessageButtons::ok_cancel, QMessageBox::Cancel, MessageAnswer::cancel},
                    BoxCase{MessageButtons::ok_cancel, QMessageBox::NoButton,
                            MessageAnswer::cancel},
                    BoxCase{MessageButtons::yes_no_cancel, QMessageBox::No, MessageAnswer::no},
                    BoxCase{MessageButtons::yes_no, QMessageBox::NoButton, MessageAnswer::no}));

TEST(QtFileDialogs, SaveDialogShowsTheFiltersAndAddsTheDefaultExtension) {
    test_support::qt_application();
    QStringList filters;
    QString suffix;
    QString title;
    test_support::when_modal_shown([&](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        filters = dialog->nameFilters();
        suffix = dialog->defaultSuffix();
        title = dialog->windowTitle();
        dialog->selectFile("/tmp/fonts");
        static_cast<QDialog*>(dialog)->accept();  // public in the base
    });
    platform::QtDesktopUi ui;
    const std::string chosen =
        ui.choose_save_file({"导出到哪里？",
                             {{"文本文件 (*.txt)", {"*.txt"}}, {"TrueType", {"*.ttf", "*.TTF"}}},
                             "txt",
                             "/tmp",
                             ""});
    EXPECT_EQ(title.toStdString(), "导出到哪里？");
    EXPECT_EQ(filters, QStringList({"文本文件 (*.txt)", "TrueType (*.ttf *.TTF)"}));
    EXPECT_EQ(suffix.toStdString(), "txt");
    EXPECT_EQ(chosen, "/tmp/fonts.txt");
}

TEST(QtFileDialogs, CancelledOpenDialogChoosesNothing) {
    test_support::qt_application();
    test_support::when_modal_shown([](QWidget* window) { window->close(); });
    platform::QtDesktopUi ui;
    EXPECT_EQ(ui.choose_open_file({"打开", {{"SVG", {"*.svg"}}}, "", "", ""}), "");
}

// The text goes on the application's clipboard as it stands: UTF-8 read as
// such, line ends and all.
TEST(QtClipboard, TakesTheTextAsItStands) {
    test_support::qt_application();
    platform::QtDesktopUi ui;
    const std::string text = "def text 图 {\n  x = 0\n}\r\nset a {}\n";
    ui.copy_to_clipboard(text);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), text);
}

TEST(FakeDesktopUi, RecordsEveryCallAndAnswersUnscriptedQuestionsAsClosed) {
    test_support::FakeDesktopUi ui;
    ui.message_answers = {MessageAnswer::yes};
    ui.folder_answers = {"/out"};
    EXPECT_EQ(ui.show_message({"信息", "a", MessageIcon::question, MessageButtons::yes_no}),
              MessageAnswer::yes);
    EXPECT_EQ(ui.show_message({"信息", "b", MessageIcon::question, MessageButtons::yes_no}),
              MessageAnswer::no);
    EXPECT_EQ(ui.show_message({"信息", "c", MessageIcon::none, MessageButtons::ok}),
              MessageAnswer::ok);
    EXPECT_EQ(ui.choose_folder("选择输出路径...", ""), "/out");
    EXPECT_EQ(ui.choose_folder("选择输出路径...", ""), "");
    EXPECT_EQ(ui.choose_save_file({}), "");
    ui.beep();
    using Kind = test_support::DesktopCall::Kind;
    EXPECT_EQ(ui.calls.size(), 7u);
    EXPECT_EQ(ui.count(Kind::message), 3);
    EXPECT_EQ(ui.count(Kind::folder), 2);
    EXPECT_EQ(ui.calls.back().kind, Kind::beep);
    EXPECT_EQ(ui.messages()[1].text, "b");
}

}  // namespace
