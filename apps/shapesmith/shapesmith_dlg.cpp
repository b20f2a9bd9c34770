#include "apps/shapesmith/shapesmith_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QProgressDialog>
#include <QSettings>
#include <QWindow>
#include <fstream>
#include <iterator>

#include "apps/common/bas_result.h"
#include "apps/shapesmith/artwork.h"
#include "apps/shapesmith/drop_picture.h"
#include "apps/shapesmith/drop_run.h"
#include "apps/shapesmith/mode_line.h"
#include "platform/qt_bas_panel.h"
#include "platform/qt_dialog_support.h"
#include "platform/qt_dialog_units.h"

namespace {

// The layout in dialog units, x, y, width, height.
struct UnitRect {
    int x, y, width, height;
};
constexpr UnitRect kClient{0, 0, 183, 141};
constexpr UnitRect kPicture{7, 7, 169, 106};
constexpr UnitRect kStayOnTop{7, 119, 41, 14};
constexpr UnitRect kBesideSources{57, 119, 66, 14};
constexpr UnitRect kCompressed{138, 119, 41, 14};

const QColor kGround(240, 240, 240);

// Where the menu's choices are kept between runs: the user's configuration
// folder, under the program's name.
constexpr const char* kSettingsOrganisation = "smiths";
constexpr const char* kSettingsApplication = "shapesmith";
constexpr const char* kFaithfulKey = "faithful_conversion";
constexpr const char* kBasKey = "bas_output";
constexpr int kFontPoints = 9;

QRect pixels(const UnitRect& r, platform::DialogBaseUnits base) {
    return platform::dialog_rect(r.x, r.y, r.width, r.height, base);
}

QCheckBox* checkbox(QWidget* parent, const char* text, const char* name, bool checked) {
    auto* box = new QCheckBox(QString::fromUtf8(text), parent);
    box->setObjectName(name);
    box->setChecked(checked);
    // The gap the Windows dialog manager leaves between box and text; the
    // template's widths were made for it, and the wider gap of Qt's styles
    // would cut the last character of the longest label.
    box->setStyleSheet("QCheckBox { spacing: 3px; }");
    return box;
}

// The picture's artwork centred on the control; the ground is the dialog's
// grey, so a control larger than the artwork shows no seam, and a smaller one
// shows the whole artwork scaled down.
QPixmap picture_pixmap(QSize control, qreal device_pixel_ratio) {
    QImage image = shapesmith::drop_picture_image(device_pixel_ratio);
    const QSize natural(shapesmith::kDropPictureWidth, shapesmith::kDropPictureHeight);
    if (natural.width() > control.width() || natural.height() > control.height()) {
        const QSize fitted = natural.scaled(control, Qt::KeepAspectRatio) * device_pixel_ratio;
        image = image.scaled(fitted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        image.setDevicePixelRatio(device_pixel_ratio);
    }
    return QPixmap::fromImage(image);
}

std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

CShapesmithDlg::CShapesmithDlg(platform::DesktopUi& ui, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ui_(ui),
      handler_(ui, *this,
               [this](const shapesmith::ConversionJob& job, const std::string& not_converted) {
                   show_bas_result(job, not_converted);
               }) {
    setWindowTitle("Shapesmith 1.1   (by the smiths)");
    setWindowIcon(shapesmith::app_icon());
    QPalette ground = palette();
    ground.setColor(QPalette::Window, kGround);
    setPalette(ground);
    setAutoFillBackground(true);
    build_controls();
    build_picture_menu();
    build_mode_line();
    bas_panel_ = new platform::QtBasPanel(ui_, kSettingsOrganisation, kSettingsApplication,
                                          QString::fromUtf8("适应舞台（居中）"), this);
    connect(bas_panel_, &platform::QtBasPanel::settings_changed, this,
            &CShapesmithDlg::convert_shown_again);
    connect(picture_, &shapesmith::DropPicture::files_dropped, this, &CShapesmithDlg::drop_files);
    connect(stay_on_top_, &QCheckBox::clicked, this, &CShapesmithDlg::apply_stay_on_top);
    apply_stay_on_top();
}

CShapesmithDlg::~CShapesmithDlg() = default;

void CShapesmithDlg::build_controls() {
    QFont dialog_font = QApplication::font();
    dialog_font.setPointSize(kFontPoints);
    setFont(dialog_font);
    const platform::DialogBaseUnits base = platform::dialog_base_units_of(dialog_font);

    picture_ = new shapesmith::DropPicture(this);
    picture_->setObjectName("picture");
    picture_->setGeometry(pixels(kPicture, base));
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setPixmap(picture_pixmap(picture_->size(), devicePixelRatioF()));

    stay_on_top_ = checkbox(this, "前端显示", "stay_on_top", true);
    beside_sources_ = checkbox(this, "输出至同一目录下", "beside_sources", true);
    compressed_ = checkbox(this, "压缩数据", "compressed", false);
    stay_on_top_->setGeometry(pixels(kStayOnTop, base));
    beside_sources_->setGeometry(pixels(kBesideSources, base));
    compressed_->setGeometry(pixels(kCompressed, base));

    setFixedSize(pixels(kClient, base).size());
}

// The menu pops up where the picture is right-clicked. Its entries, when
// checked, make every later drop convert faithfully, or write BAS text for
// today's player (which always reads faithfully) instead of either drawing
// form.
void CShapesmithDlg::build_picture_menu() {
    picture_menu_ = new QMenu(this);
    picture_menu_->setObjectName("picture_menu");
    faithful_ = remembered_entry(QString::fromUtf8("忠实转换（画出SVG所显示的）"), kFaithfulKey);
    faithful_->setObjectName("faithful");
    bas_ = remembered_entry(QString::fromUtf8("BAS 输出（新版播放器的高级弹幕）"), kBasKey);
    bas_->setObjectName("bas");
    picture_menu_->addSeparator();
    QAction* about = picture_menu_->addAction(QString::fromUtf8("关于"));
    about->setObjectName("about");
    connect(about, &QAction::triggered, this, &CShapesmithDlg::show_about);
    picture_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(picture_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { picture_menu_->popup(picture_->mapToGlobal(at)); });
}

// The line lies in the picture's band under its caption, centred on the
// artwork as the picture shows it (scaled down when the control is smaller),
// and follows the menu's entries and the compress checkbox.
void CShapesmithDlg::build_mode_line() {
    mode_line_ = new shapesmith::ModeLine(picture_);
    mode_line_->setObjectName("mode_line");
    connect(mode_line_, &shapesmith::ModeLine::clicked, this,
            [this](QPoint at) { picture_menu_->popup(at); });
    for (QAction* entry : {faithful_, bas_})
        connect(entry, &QAction::toggled, this, &CShapesmithDlg::show_mode);
    connect(compressed_, &QCheckBox::toggled, this, &CShapesmithDlg::show_mode);
    show_mode();
}

void CShapesmithDlg::show_mode() {
    mode_line_->show_mode(bas_->isChecked(), compressed_->isChecked(), faithful_->isChecked());
    const QSizeF artwork = picture_->pixmap().deviceIndependentSize();
    const qreal scale = artwork.width() / shapesmith::kDropPictureWidth;
    const QPointF corner((picture_->width() - artwork.width()) / 2,
                         (picture_->height() - artwork.height()) / 2);
    const qreal top = corner.y() + shapesmith::kModeLineTop * scale;
    const qreal bottom = corner.y() + shapesmith::kModeLineBottom * scale;
    const QSize text = mode_line_->sizeHint();
    mode_line_->setGeometry(qRound(corner.x() + (artwork.width() - text.width()) / 2),
                            qRound((top + bottom - text.height()) / 2), text.width(),
                            text.height());
}

// The program's name and the project's one version, the one smith --version
// prints.
void CShapesmithDlg::show_about() {
    ui_.show_message({"关于",
                      "Shapesmith " SMITH_VERSION "\nthe smiths: vector artwork to Biliscript",
                      platform::MessageIcon::information, platform::MessageButtons::ok});
}

// A checkable entry of the picture's menu whose state is kept between runs.
QAction* CShapesmithDlg::remembered_entry(const QString& text, const char* key) {
    QAction* entry = picture_menu_->addAction(text);
    entry->setCheckable(true);
    const QSettings settings(kSettingsOrganisation, kSettingsApplication);
    entry->setChecked(settings.value(key, false).toBool());
    connect(entry, &QAction::toggled, this, [key](bool on) {
        QSettings(kSettingsOrganisation, kSettingsApplication).setValue(key, on);
    });
    return entry;
}

smith::svg_conversion_mode CShapesmithDlg::conversion_mode() const {
    smith::svg_conversion_mode mode;
    mode.faithful = faithful_->isChecked();
    mode.options.language = platform::user_language();
    return mode;
}

bool CShapesmithDlg::bas_output() const {
    return bas_->isChecked();
}

smith::bas::bas_placement CShapesmithDlg::bas_placement() const {
    return smith::placed_by(bas_panel_->settings(), {});
}

bool CShapesmithDlg::output_beside_sources() const {
    return beside_sources_->isChecked();
}

bool CShapesmithDlg::compressed() const {
    return compressed_->isChecked();
}

// Only the on-top hint changes: the window is neither hidden nor moved, which
// re-creating it through setWindowFlag would do (and would end a modal run).
void CShapesmithDlg::apply_stay_on_top() {
    const Qt::WindowFlags flags =
        windowFlags().setFlag(Qt::WindowStaysOnTopHint, stay_on_top_->isChecked());
    if (QWindow* window = windowHandle()) {
        overrideWindowFlags(flags);
        window->setFlags(flags);
    } else {
        setWindowFlags(flags);
    }
}

void CShapesmithDlg::drop_files(const std::vector<std::string>& paths) {
    if (run_) return;
    std::vector<shapesmith::ConversionJob> jobs = handler_.plan(paths);
    if (jobs.empty()) {
        emit drop_finished();
        return;
    }
    run_ = std::make_unique<shapesmith::DropRun>(handler_, std::move(jobs), this, progress_delay_);
    connect(run_.get(), &shapesmith::DropRun::finished, this, &CShapesmithDlg::run_finished,
            Qt::QueuedConnection);
    picture_->set_accepting(false);
    run_->start();
}

void CShapesmithDlg::run_finished() {
    run_.reset();
    picture_->set_accepting(true);
    emit drop_finished();
    if (close_after_run_) close();
}

void CShapesmithDlg::show_bas_result(const shapesmith::ConversionJob& job,
                                     const std::string& not_converted) {
    shown_bas_ = job;
    bas_panel_->show_result(smith::bas_result(job.output, file_text(job.output), not_converted,
                                              bas_panel_->settings()));
}

// The shown file is written again, placed and timed as the panel now says,
// with the rest of its drop's choices.
void CShapesmithDlg::convert_shown_again() {
    if (!shown_bas_) return;
    shapesmith::ConversionJob job = *shown_bas_;
    job.mode.bas = bas_placement();
    std::string not_converted;
    if (!shapesmith::convert_file(job, &not_converted)) {
        handler_.report_failure(job);
        return;
    }
    show_bas_result(job, not_converted);
}

QWidget* CShapesmithDlg::progress_dialog() const {
    return run_ ? run_->progress() : nullptr;
}

void CShapesmithDlg::keyPressEvent(QKeyEvent* event) {
    if (!platform::swallow_closing_key(event)) QDialog::keyPressEvent(event);
}

// Closing during a drop stops it after the file being converted; the window
// closes once the drop has ended.
void CShapesmithDlg::closeEvent(QCloseEvent* event) {
    if (run_) {
        close_after_run_ = true;
        run_->cancel();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
