#include "platform/qt_bas_panel.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/qt_dialog_support.h"

namespace platform {
namespace {

// The keys of the settings in the dialog's file.
constexpr const char* kByDefaultKey = "bas_by_default";
constexpr const char* kXKey = "bas_x";
constexpr const char* kYKey = "bas_y";
constexpr const char* kWidthKey = "bas_width";
constexpr const char* kFadeInKey = "bas_fade_in";
constexpr const char* kFadeOutKey = "bas_fade_out";
constexpr const char* kStartKey = "bas_start";

// The player's copied text is the program's own until a clipboard manager
// takes it; without one it goes when the program ends.
constexpr const char* kCopiedNote =
    "已复制！请在关闭本程序之前粘贴：没有剪贴板管理器时，复制的内容随程序一起消失。";

// The stage shows through where the comment draws nothing, as the video would:
// a dark chequer, so that white text and black lines both show.
QImage stage_picture(const RgbaPicture& comment) {
    QImage stage(bas_preview_width, bas_preview_height, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&stage);
    constexpr int square = 12;
    for (int y = 0; y < stage.height(); y += square)
        for (int x = 0; x < stage.width(); x += square)
            painter.fillRect(
                x, y, square, square,
                (x / square + y / square) % 2 ? QColor(96, 96, 96) : QColor(72, 72, 72));
    if (comment.width > 0 && comment.height > 0) {
        const QImage drawn(comment.pixels.data(), comment.width, comment.height, comment.width * 4,
                           QImage::Format_RGBA8888_Premultiplied);
        painter.drawImage(QRect(0, 0, stage.width(), stage.height()), drawn);
    }
    return stage;
}

QString characters_text(std::size_t count) {
    return QString::fromUtf8("大小：%1 个字符").arg(count);
}

}  // namespace

QtBasPanel::QtBasPanel(DesktopUi& ui, const QString& organisation, const QString& application,
                       const QString& default_text, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      ui_(ui),
      organisation_(organisation),
      application_(application) {
    setObjectName("bas_panel");
    setWindowTitle(QString::fromUtf8("BAS 高级弹幕"));
    if (owner) {
        setFont(owner->font());
        setPalette(owner->palette());
    }
    build();
    static_cast<QVBoxLayout*>(layout())->addWidget(build_placement(default_text));
    static_cast<QVBoxLayout*>(layout())->addWidget(build_times());
    load_settings();
    // Connected once the kept settings are in, so that loading them is no change.
    connect(by_default_, &QCheckBox::toggled, this, &QtBasPanel::setting_changed);
    for (QDoubleSpinBox* box : {x_, y_, width_, fade_in_, fade_out_, start_})
        connect(box, &QDoubleSpinBox::valueChanged, this, &QtBasPanel::setting_changed);
}

void QtBasPanel::build() {
    auto* column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize);
    preview_ = new QLabel(this);
    preview_->setObjectName("bas_preview");
    preview_->setFixedSize(bas_preview_width, bas_preview_height);
    preview_->setPixmap(QPixmap::fromImage(stage_picture({})));
    column->addWidget(preview_);

    size_ = new QLabel(this);
    size_->setObjectName("bas_size");
    column->addWidget(size_);
    not_converted_ = new QLabel(this);
    not_converted_->setObjectName("bas_not_converted");
    not_converted_->setWordWrap(true);
    not_converted_->setMaximumWidth(bas_preview_width);  // a long path wraps, not widens
    not_converted_->hide();
    column->addWidget(not_converted_);

    auto* buttons = new QHBoxLayout;
    auto* copy = new QPushButton(QString::fromUtf8("复制到剪贴板"), this);
    copy->setObjectName("bas_copy");
    auto* open = new QPushButton(QString::fromUtf8("打开文件"), this);
    open->setObjectName("bas_open");
    for (QPushButton* button : {copy, open}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    column->addLayout(buttons);
    connect(copy, &QPushButton::clicked, this, &QtBasPanel::copy);
    connect(open, &QPushButton::clicked, this, &QtBasPanel::open_file);

    copy_note_ = new QLabel(QString::fromUtf8(kCopiedNote), this);
    copy_note_->setObjectName("bas_copy_note");
    copy_note_->setWordWrap(true);
    copy_note_->setMaximumWidth(bas_preview_width);
    copy_note_->hide();
    column->addWidget(copy_note_);
}

QWidget* QtBasPanel::build_placement(const QString& default_text) {
    auto* group = new QGroupBox(QString::fromUtf8("位置和大小（占舞台的百分比）"), this);
    auto* grid = new QGridLayout(group);
    by_default_ = new QCheckBox(default_text, group);
    by_default_->setObjectName("bas_by_default");
    grid->addWidget(by_default_, 0, 0, 1, 6);
    x_ = number_box("bas_x", -100, 100, "%");
    y_ = number_box("bas_y", -100, 100, "%");
    width_ = number_box("bas_width", 1, 400, "%");
    int column = 0;
    for (const auto& [label, box] : {std::pair{"X", x_}, {"Y", y_}, {"宽度", width_}}) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), group), 1, column++);
        grid->addWidget(box, 1, column++);
    }
    return group;
}

QWidget* QtBasPanel::build_times() {
    auto* group = new QGroupBox(QString::fromUtf8("时间"), this);
    auto* grid = new QGridLayout(group);
    const QString seconds = QString::fromUtf8(" 秒");
    fade_in_ = number_box("bas_fade_in", 0, 3600, seconds);
    fade_out_ = number_box("bas_fade_out", 0, 3600, seconds);
    start_ = number_box("bas_start", 0, 3600, seconds);
    int column = 0;
    for (const auto& [label, box] :
         {std::pair{"淡入", fade_in_}, {"淡出", fade_out_}, {"开始", start_}}) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), group), 0, column++);
        grid->addWidget(box, 0, column++);
    }
    return group;
}

// A box of numbers with a full stop whatever the locale, as the command line
// takes them; a value counts once typed in whole (Enter, leaving the box) or
// stepped.
QDoubleSpinBox* QtBasPanel::number_box(const char* name, double minimum, double maximum,
                                       const QString& suffix) {
    auto* box = new QDoubleSpinBox(this);
    box->setObjectName(name);
    box->setLocale(QLocale::c());
    box->setRange(minimum, maximum);
    box->setDecimals(suffix == "%" ? 1 : 2);
    box->setSuffix(suffix);
    box->setKeyboardTracking(false);
    return box;
}

void QtBasPanel::load_settings() {
    const QSettings kept(organisation_, application_);
    const BasSettings start;
    by_default_->setChecked(kept.value(kByDefaultKey, start.by_default).toBool());
    x_->setValue(kept.value(kXKey, start.x).toDouble());
    y_->setValue(kept.value(kYKey, start.y).toDouble());
    width_->setValue(kept.value(kWidthKey, start.width).toDouble());
    fade_in_->setValue(kept.value(kFadeInKey, start.fade_in).toDouble());
    fade_out_->setValue(kept.value(kFadeOutKey, start.fade_out).toDouble());
    start_->setValue(kept.value(kStartKey, start.start).toDouble());
    for (QDoubleSpinBox* box : {x_, y_, width_}) box->setEnabled(!by_default_->isChecked());
}

BasSettings QtBasPanel::settings() const {
    return {by_default_->isChecked(), x_->value(),        y_->value(),    width_->value(),
            fade_in_->value(),        fade_out_->value(), start_->value()};
}

void QtBasPanel::setting_changed() {
    const BasSettings now = settings();
    QSettings kept(organisation_, application_);
    kept.setValue(kByDefaultKey, now.by_default);
    kept.setValue(kXKey, now.x);
    kept.setValue(kYKey, now.y);
    kept.setValue(kWidthKey, now.width);
    kept.setValue(kFadeInKey, now.fade_in);
    kept.setValue(kFadeOutKey, now.fade_out);
    kept.setValue(kStartKey, now.start);
    for (QDoubleSpinBox* box : {x_, y_, width_}) box->setEnabled(!now.by_default);
    emit settings_changed();
}

void QtBasPanel::show_result(BasResult result) {
    result_ = std::move(result);
    preview_->setPixmap(QPixmap::fromImage(stage_picture(result_.preview)));
    size_->setText(characters_text(result_.text.size()));
    not_converted_->setText(QString::fromStdString(result_.not_converted));
    not_converted_->setVisible(!result_.not_converted.empty());
    copy_note_->hide();
    if (!isVisible()) {
        place_beside_owner();
        show();
    }
    raise();
}

// The comment's exact bytes, its line ends \n as the site's editor takes them.
void QtBasPanel::copy() {
    ui_.copy_to_clipboard(result_.text);
    copy_note_->show();
}

void QtBasPanel::open_file() {
    if (!ui_.open_with_desktop(result_.path))
        ui_.show_message(
            {"错误", "无法打开 '" + result_.path + "'！", MessageIcon::error, MessageButtons::ok});
}

namespace {

constexpr int kBesideGap = 8;

// at moved as little as it takes to bring a window of that size onto the screen.
QPoint on_screen(QPoint at, const QSize& window, const QRect& available) {
    at.setX(std::clamp(at.x(), available.left(),
                       std::max(available.left(), available.right() + 1 - window.width())));
    at.setY(std::clamp(at.y(), available.top(),
                       std::max(available.top(), available.bottom() + 1 - window.height())));
    return at;
}

// The place among the candidates, each brought onto the screen, that covers
// least of owner; the first of those that cover as little.
QPoint least_covering(const QRect& owner, const QSize& window, const QRect& available,
                      std::initializer_list<QPoint> candidates) {
    QPoint best;
    long long least = -1;
    for (const QPoint candidate : candidates) {
        const QPoint at = on_screen(candidate, window, available);
        const QRect covered = QRect(at, window).intersected(owner);
        const long long area = covered.isEmpty() ? 0 : 1LL * covered.width() * covered.height();
        if (least < 0 || area < least) {
            best = at;
            least = area;
        }
        if (area == 0) break;
    }
    return best;
}

}  // namespace

BesidePlaces place_beside(const QRect& owner, const QSize& window, const QRect& available) {
    const QPoint right(owner.right() + 1 + kBesideGap, owner.top()),
        left(owner.left() - kBesideGap - window.width(), owner.top()),
        below(owner.left(), owner.bottom() + 1 + kBesideGap),
        above(owner.left(), owner.top() - kBesideGap - window.height());
    const QPoint beside = least_covering(owner, window, available, {right, left, below, above});
    if (!QRect(beside, window).intersects(owner)) return {owner.topLeft(), beside};
    if (owner.width() + kBesideGap + window.width() <= available.width()) {
        // Side by side, the owner moved the shorter way: left, the window on
        // its right, or right, the window on its left.
        const int moved_left = available.right() + 1 - window.width() - kBesideGap - owner.width();
        const int moved_right = available.left() + window.width() + kBesideGap;
        const bool to_left = owner.left() - moved_left <= moved_right - owner.left();
        const QPoint to(to_left ? moved_left : moved_right, owner.top());
        const QPoint at = to_left ? QPoint(to.x() + owner.width() + kBesideGap, to.y())
                                  : QPoint(available.left(), to.y());
        return {to, on_screen(at, window, available)};
    }
    // No side has room: a corner of the screen may cover less.
    return {owner.topLeft(),
            least_covering(owner, window, available,
                           {right, left, below, above, available.topRight(),
                            available.bottomRight(), available.topLeft(), available.bottomLeft()})};
}

// The first time beside the owner's frame (which may move over to make
// room); later where the user left it.
void QtBasPanel::place_beside_owner() {
    if (std::exchange(placed_, true) || !parentWidget()) return;
    QWidget* owner = parentWidget()->window();
    adjustSize();
    const QRect frame = owner->frameGeometry();
    const QSize outer = frameGeometry().size().expandedTo(size());
    const QScreen* shown_on = owner->screen();
    if (!shown_on) return move(frame.right() + 1 + kBesideGap, frame.top());
    const BesidePlaces places = place_beside(frame, outer, shown_on->availableGeometry());
    if (places.owner != frame.topLeft()) owner->move(places.owner);
    move(places.window);
}

void QtBasPanel::keyPressEvent(QKeyEvent* event) {
    if (!swallow_closing_key(event)) QDialog::keyPressEvent(event);
}

}  // namespace platform
