#include "apps/glyphsmith/main_form_dlg.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

#include "apps/glyphsmith/artwork.h"
#include "apps/glyphsmith/sample.h"
#include "font/installed_font.h"
#include "platform/qt_bas_panel.h"
#include "platform/qt_dialog_support.h"
#include "platform/qt_dialog_units.h"

using glyphsmith::ControlId;
using glyphsmith::ControlKind;
using glyphsmith::ControlTemplate;

namespace {

const QColor kGround(240, 240, 240);

// Where the export's form is kept between runs: the user's configuration
// folder, under the program's name.
constexpr const char* kSettingsOrganisation = "smiths";
constexpr const char* kSettingsApplication = "glyphsmith";
constexpr const char* kBasOutputKey = "bas_output";

QString qt_text(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::u16string u16_text(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<std::size_t>(text.size()));
}

// The text of a multi-line edit as the character set: its lines joined by
// CR LF, every character as typed (no-break spaces stay what they are).
QString plain_lines(const QPlainTextEdit* edit) {
    QStringList lines;
    for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines.join("\r\n");
}

QCheckBox* checkbox(const QString& text, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    // The gap the Windows dialog manager leaves between box and text; the
    // template's widths were made for it.
    box->setStyleSheet("QCheckBox { spacing: 3px; }");
    return box;
}

QRadioButton* radio(const QString& text, QWidget* parent) {
    auto* button = new QRadioButton(text, parent);
    button->setAutoExclusive(false);  // the form checks and clears both
    button->setStyleSheet("QRadioButton { spacing: 3px; }");
    return button;
}

QComboBox* list_box(QWidget* parent, bool editable) {
    auto* box = new QComboBox(parent);
    box->setEditable(editable);
    if (editable) {
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setCompleter(nullptr);  // a typed digit stays what was typed
    }
    return box;
}

QPlainTextEdit* character_set_edit(QWidget* parent) {
    auto* edit = new QPlainTextEdit(parent);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setTabChangesFocus(true);
    return edit;
}

}  // namespace

MainFormDlg::MainFormDlg(platform::DesktopUi& ui, glyphsmith::EditorStarter start_editor,
                         QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      ui_(ui),
      form_(*this, ui, std::move(start_editor)) {
    setWindowTitle(glyphsmith::kCaption);
    setWindowIcon(glyphsmith::app_icon());
    QPalette ground = palette();
    ground.setColor(QPalette::Window, kGround);
    setPalette(ground);
    setAutoFillBackground(true);
    build_controls();
    fill_installed_fonts();
    fill_combo_boxes();
    form_.start();
    connect_handlers();
    build_export_menu();
    bas_panel_ = new platform::QtBasPanel(ui_, kSettingsOrganisation, kSettingsApplication,
                                          QString::fromUtf8("按字号大小（居中）"), this);
    form_.set_bas_panel(bas_panel_);
    connect(bas_panel_, &platform::QtBasPanel::settings_changed, this,
            [this] { form_.export_bas_again(); });
}

MainFormDlg::~MainFormDlg() = default;

void MainFormDlg::build_controls() {
    QFont dialog_font = QApplication::font();
    dialog_font.setPointSize(glyphsmith::kTemplateFontPoints);
    setFont(dialog_font);
    const platform::DialogBaseUnits base = platform::dialog_base_units_of(dialog_font);
    std::vector<QWidget*> frames;
    for (const ControlTemplate& t : glyphsmith::dialog_template()) {
        QWidget* widget = make_control(t);
        widget->setGeometry(platform::dialog_rect(t.x, t.y, t.width, t.height, base));
        widget->setEnabled(!t.disabled);
        if (t.id != glyphsmith::kNoId) {
            widget->setObjectName(QString::number(t.id));
            controls_[t.id] = widget;
        }
        if (t.kind == ControlKind::group_box) frames.push_back(widget);
    }
    // A frame lies under what it frames, so that it never takes their clicks.
    for (QWidget* frame : frames) frame->lower();
    const QSize client =
        platform::dialog_rect(0, 0, glyphsmith::kTemplateWidth, glyphsmith::kTemplateHeight, base)
            .size();
    template_width_ = client.width();
    setFixedSize(client);
}

QWidget* MainFormDlg::make_control(const ControlTemplate& t) {
    const QString text = QString::fromUtf8(t.text);
    switch (t.kind) {
        case ControlKind::checkbox:
            return checkbox(text, this);
        case ControlKind::push_button: {
            auto* button = new QPushButton(text, this);
            button->setAutoDefault(false);  // Enter in a box presses nothing
            return button;
        }
        case ControlKind::group_box:
            return new QGroupBox(text, this);
        case ControlKind::static_text: {
            auto* label = new QLabel(text, this);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            return label;
        }
        case ControlKind::radio:
            return radio(text, this);
        case ControlKind::editable_combo:
            return list_box(this, true);
        case ControlKind::drop_down_list:
        case ControlKind::font_list:
            return list_box(this, false);
        case ControlKind::multi_line_edit:
            return character_set_edit(this);
        case ControlKind::line_edit: {
            auto* edit = new QLineEdit(this);
            edit->setAlignment(Qt::AlignCenter);
            edit->setMaxLength(glyphsmith::kSampleMaxLength);
            edit->setText(qt_text(glyphsmith::kDefaultSample));
            return edit;
        }
        case ControlKind::file_edit: {
            auto* edit = new QLineEdit(this);
            QAction* browse = edit->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon),
                                              QLineEdit::TrailingPosition);
            browse->setObjectName("browse");
            browse->setToolTip("浏览");
            connect(browse, &QAction::triggered, this, [this] { form_.browse_font_file(); });
            return edit;
        }
    }
    return new QWidget(this);
}

// Every scalable family fontconfig knows, each name shown in its own font;
// the desktop's interface family is selected, else the first.
void MainFormDlg::fill_installed_fonts() {
    QComboBox* list = combo(glyphsmith::kInstalledFont);
    for (const std::string& family : smith::installedFamilies()) {
        const QString name = QString::fromStdString(family);
        QFont shown(name);
        shown.setPointSize(glyphsmith::kTemplateFontPoints);
        list->addItem(name);
        list->setItemData(list->count() - 1, shown, Qt::FontRole);
    }
    const int desktop = list->findText(QFontInfo(QApplication::font()).family());
    list->setCurrentIndex(desktop >= 0 ? desktop : 0);
}

void MainFormDlg::fill_combo_boxes() {
    for (const glyphsmith::ComboDefaults& d : glyphsmith::combo_defaults()) {
        QComboBox* box = combo(d.id);
        for (const std::u16string& item : d.items) box->addItem(qt_text(item));
        box->setCurrentIndex(d.selected);
    }
}

void MainFormDlg::connect_handlers() {
    using namespace glyphsmith;
    auto clicked = [this](ControlId id, auto handler) {
        connect(static_cast<QAbstractButton*>(control(id)), &QAbstractButton::clicked, this,
                handler);
    };
    clicked(kUseInstalled, [this] { form_.use_installed_font(); });
    clicked(kUseFile, [this] { form_.use_font_file(); });
    clicked(kLoad, [this] { form_.load_font(); });
    clicked(kExport, [this] { form_.export_font(); });
    clicked(kWebPage, [this] { form_.open_web_page(); });
    clicked(kKerning, [this] { form_.RefreshSample(); });
    for (ControlId id : {kItalic, kBold})
        clicked(id, [this] {
            form_.UpdateControlStates();
            form_.RefreshSample();
        });
    connect_numeric_box(kSize, false);
    connect_numeric_box(kSlant, true);
    connect_numeric_box(kThickness, false);
    for (ControlId id : {kSize, kSlant, kThickness, kGlyphAdjustment})
        connect(combo(id), &QComboBox::activated, this, [this] { form_.RefreshSample(); });
    connect(static_cast<QLineEdit*>(control(kSample)), &QLineEdit::textChanged, this,
            [this] { form_.RefreshSample(); });
}

// A right click on the dialog (anywhere a control does not take it) offers
// the export's second form: the sample line as BAS paths. The template has
// no room for another control, and the choice is kept between runs.
void MainFormDlg::build_export_menu() {
    export_menu_ = new QMenu(this);
    export_menu_->setObjectName("export_menu");
    QAction* bas = export_menu_->addAction(
        QString::fromUtf8("导出为 BAS（新版播放器的高级弹幕）：示例文字的字形路径"));
    bas->setObjectName("bas_output");
    bas->setCheckable(true);
    const QSettings settings(kSettingsOrganisation, kSettingsApplication);
    bas->setChecked(settings.value(kBasOutputKey, false).toBool());
    choose_bas_output(bas->isChecked());
    connect(bas, &QAction::toggled, this, [this](bool on) {
        choose_bas_output(on);
        QSettings(kSettingsOrganisation, kSettingsApplication).setValue(kBasOutputKey, on);
    });
    export_menu_->addSeparator();
    QAction* about = export_menu_->addAction(QString::fromUtf8("关于"));
    about->setObjectName("about");
    connect(about, &QAction::triggered, this, &MainFormDlg::show_about);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { export_menu_->popup(mapToGlobal(at)); });
}

// The program's name and the project's one version, the one smith --version
// prints.
void MainFormDlg::show_about() {
    ui_.show_message({"关于",
                      "Glyphsmith " SMITH_VERSION "\nthe smiths: vector artwork to Biliscript",
                      platform::MessageIcon::information, platform::MessageButtons::ok});
}

// The export button says which form it writes.
void MainFormDlg::choose_bas_output(bool on) {
    form_.set_bas_output(on);
    control(glyphsmith::kExport)
        ->setToolTip(on ? QString::fromUtf8("把示例文字导出为 BAS 路径（右键可改回字库）")
                        : QString());
}

// What the user types into a numeric box is filtered, then shown; a text the
// program puts there is not typed and not filtered.
void MainFormDlg::connect_numeric_box(ControlId id, bool minus_allowed) {
    connect(combo(id)->lineEdit(), &QLineEdit::textEdited, this, [this, id, minus_allowed] {
        form_.FilterNumericInput(id, minus_allowed);
        form_.RefreshSample();
    });
}

QWidget* MainFormDlg::control(ControlId id) const {
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

QComboBox* MainFormDlg::combo(ControlId id) const {
    return static_cast<QComboBox*>(control(id));
}

// An editable list shows its edit field: typing there leaves no item
// selected, and picking an item puts the item's text in the field, so the
// field always holds what the user sees.
QString MainFormDlg::ReadComboText(const QComboBox* combo) {
    if (combo->isEditable()) return combo->lineEdit()->text();
    return combo->currentIndex() >= 0 ? combo->itemText(combo->currentIndex()) : QString();
}

bool MainFormDlg::checked(ControlId id) const {
    return static_cast<QAbstractButton*>(control(id))->isChecked();
}

void MainFormDlg::set_checked(ControlId id, bool checked) {
    static_cast<QAbstractButton*>(control(id))->setChecked(checked);
}

void MainFormDlg::set_enabled(ControlId id, bool enabled) {
    control(id)->setEnabled(enabled);
}

std::u16string MainFormDlg::text(ControlId id) const {
    QWidget* widget = control(id);
    if (auto* list = qobject_cast<QComboBox*>(widget)) return u16_text(ReadComboText(list));
    if (auto* lines = qobject_cast<QPlainTextEdit*>(widget)) return u16_text(plain_lines(lines));
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return u16_text(edit->text());
    return {};
}

void MainFormDlg::set_text(ControlId id, const std::u16string& text) {
    QWidget* widget = control(id);
    if (auto* lines = qobject_cast<QPlainTextEdit*>(widget)) lines->setPlainText(qt_text(text));
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->setText(qt_text(text));
}

int MainFormDlg::selected_index(ControlId id) const {
    return combo(id)->currentIndex();
}

std::u16string MainFormDlg::field_text(ControlId id) const {
    return u16_text(combo(id)->lineEdit()->text());
}

void MainFormDlg::set_field_text(ControlId id, const std::u16string& text) {
    combo(id)->lineEdit()->setText(qt_text(text));
}

glyphsmith::TextSelection MainFormDlg::field_selection(ControlId id) const {
    const QLineEdit* field = combo(id)->lineEdit();
    if (!field->hasSelectedText()) return {field->cursorPosition(), field->cursorPosition()};
    return {field->selectionStart(), field->selectionEnd()};
}

void MainFormDlg::set_field_selection(ControlId id, glyphsmith::TextSelection selection) {
    QLineEdit* field = combo(id)->lineEdit();
    const int length = static_cast<int>(field->text().size());
    const int end = std::clamp(selection.end, 0, length);
    if (selection.start < 0 || selection.start >= end) {
        field->setCursorPosition(end);
        return;
    }
    field->setSelection(selection.start, end - selection.start);
}

glyphsmith::PixelBox MainFormDlg::client_box(ControlId id) const {
    const QRect r = control(id)->geometry();
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void MainFormDlg::invalidate_sample(int line_height) {
    const glyphsmith::PixelBox area = glyphsmith::sample_area(
        client_box(glyphsmith::kSample), client_box(glyphsmith::kSampleGroup), line_height);
    // With the place of the line drawn last, so that no part of it stays
    // behind when the new line is smaller or moves up.
    update(QRect(area.left, area.top, area.right - area.left, area.bottom - area.top) |
           sample_rect_);
}

// The window frame's part below the client area; none offscreen.
int MainFormDlg::bottom_border() const {
    return std::max(0, frameGeometry().bottom() - geometry().bottom());
}

// The widest client area the screen holds beside the window's frame.
int MainFormDlg::max_client_width() const {
    const QScreen* shown_on = screen();
    if (!shown_on) return width();
    return shown_on->availableGeometry().width() - (frameGeometry().width() - width());
}

void MainFormDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // The line lies below the top of the sample edit, or where it was last
    // drawn; a paint elsewhere (a checkbox's background, say) has none of it.
    const QRect edit_rect = control(glyphsmith::kSample)->geometry();
    const QRect below_edit(0, edit_rect.top(), width(), height() - edit_rect.top());
    if (!event->region().intersects(below_edit | sample_rect_)) return;
    const glyphsmith::SampleBitmap* bitmap = form_.RenderSample();
    if (!bitmap) return;
    glyphsmith::PixelBox edit = client_box(glyphsmith::kSample);
    const int edit_margins = width() - (edit.right - edit.left);
    const glyphsmith::SampleFit fit = glyphsmith::fit_sample(
        template_width_, edit_margins, bitmap->line_width, bitmap->ox, max_client_width());
    // A line wider than the screen is drawn again, whole, at the scale that fits.
    if (fit.scale < 1) bitmap = form_.RenderSample(fit.scale);
    if (!bitmap) return;
    const int w = bitmap->pixels.width(), h = bitmap->pixels.height();
    // Placed on the edit as it is once the window has the line's width.
    edit.right = edit.left + fit.client_width - edit_margins;
    const glyphsmith::SamplePlacement at = glyphsmith::place_sample(
        edit, client_box(glyphsmith::kSampleGroup), w, h, bitmap->ox, bitmap->oy, bottom_border());
    fit_to_sample(fit.client_width, at.client_height, at.group_height, fit.scale);
    const QImage image(bitmap->pixels.pixels().data(), w, h,
                       static_cast<qsizetype>(bitmap->pixels.stride()),
                       QImage::Format_RGBA8888_Premultiplied);
    QPainter painter(this);
    painter.drawImage(QPoint(at.x, at.y), image);
    sample_rect_ = QRect(at.x, at.y, w, h);
}

// The window, the sample edit and the sample frame follow the line drawn;
// they change after the paint, not inside it. A line drawn scaled down says
// so in the frame's title.
void MainFormDlg::fit_to_sample(int client_width, int client_height, int group_height,
                                double scale) {
    auto* group = static_cast<QGroupBox*>(control(glyphsmith::kSampleGroup));
    const QString title = scale < 1 ? QString::fromUtf8("示例（已缩小至 %1% 以放进屏幕）")
                                          .arg(std::max(1, int(std::floor(scale * 100))))
                                    : QString::fromUtf8("示例");
    if (size() == QSize(client_width, client_height) && group->height() == group_height &&
        group->title() == title)
        return;
    QMetaObject::invokeMethod(
        this,
        [this, group, client_width, client_height, group_height, title] {
            const int grow = client_width - width();
            QWidget* edit = control(glyphsmith::kSample);
            edit->resize(edit->width() + grow, edit->height());
            group->resize(group->width() + grow, group_height);
            group->setTitle(title);
            setFixedSize(client_width, client_height);
            if (grow > 0) keep_on_screen();
        },
        Qt::QueuedConnection);
}

// A window widened past the screen's right edge moves left until it fits.
void MainFormDlg::keep_on_screen() {
    const QScreen* shown_on = screen();
    if (!shown_on) return;
    const QRect available = shown_on->availableGeometry();
    const int frame_width = width() + (frameGeometry().width() - geometry().width());
    const int overflow = pos().x() + frame_width - 1 - available.right();
    if (overflow > 0) move(std::max(available.left(), pos().x() - overflow), pos().y());
}

void MainFormDlg::keyPressEvent(QKeyEvent* event) {
    if (!platform::swallow_closing_key(event)) QDialog::keyPressEvent(event);
}
