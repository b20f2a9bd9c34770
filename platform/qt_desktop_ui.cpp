#include "platform/qt_desktop_ui.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>
#include <QUrl>

#include "platform/editor.h"

namespace platform {
namespace {

QString qt_text(const std::string& text) {
    return QString::fromStdString(text);
}

QMessageBox::Icon qt_icon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::information:
            return QMessageBox::Information;
        case MessageIcon::warning:
            return QMessageBox::Warning;
        case MessageIcon::error:
            return QMessageBox::Critical;
        case MessageIcon::question:
            return QMessageBox::Question;
        case MessageIcon::none:
            break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons qt_buttons(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::ok_cancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case MessageButtons::yes_no:
            return QMessageBox::Yes | QMessageBox::No;
        case MessageButtons::yes_no_cancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MessageButtons::ok:
            break;
    }
    return QMessageBox::Ok;
}

// A box closed without a button (Escape, the close button) answers with the
// button that stands for closing: OK alone, else cancel, else no.
MessageAnswer answer_of(QMessageBox::StandardButton button, MessageButtons buttons) {
    switch (button) {
        case QMessageBox::Ok:
            return MessageAnswer::ok;
        case QMessageBox::Yes:
            return MessageAnswer::yes;
        case QMessageBox::No:
            return MessageAnswer::no;
        case QMessageBox::Cancel:
            return MessageAnswer::cancel;
        default:
            break;
    }
    if (buttons == MessageButtons::ok) return MessageAnswer::ok;
    return buttons == MessageButtons::yes_no ? MessageAnswer::no : MessageAnswer::cancel;
}

// "TrueType (*.ttf);;OpenType (*.otf)": Qt's form of a type list. A description
// that already shows its patterns in parentheses is taken as it stands.
QString qt_filters(const std::vector<FileFilter>& filters) {
    QStringList entries;
    for (const FileFilter& filter : filters) {
        QStringList patterns;
        for (const std::string& pattern : filter.patterns) patterns << qt_text(pattern);
        const QString description = qt_text(filter.description);
        const QString shown_patterns = "(" + patterns.join(' ') + ")";
        entries << (description.endsWith(shown_patterns) ? description
                                                         : description + " " + shown_patterns);
    }
    return entries.join(";;");
}

void set_up_file_dialog(QFileDialog& dialog, const FileDialogRequest& request) {
    dialog.setWindowTitle(qt_text(request.title));
    if (!request.filters.empty()) dialog.setNameFilter(qt_filters(request.filters));
    dialog.setDefaultSuffix(qt_text(request.default_extension));
    if (!request.initial_folder.empty()) dialog.setDirectory(qt_text(request.initial_folder));
    if (!request.initial_name.empty()) dialog.selectFile(qt_text(request.initial_name));
}

std::string chosen_file(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front().toStdString();
}

}  // namespace

QWidget* QtDesktopUi::owner() const {
    return owner_ ? owner_ : QApplication::activeWindow();
}

MessageAnswer QtDesktopUi::show_message(const Message& message) {
    QMessageBox box(qt_icon(message.icon), qt_text(message.caption), qt_text(message.text),
                    qt_buttons(message.buttons), owner());
    box.exec();
    return answer_of(box.standardButton(box.clickedButton()), message.buttons);
}

std::string QtDesktopUi::choose_folder(const std::string& title,
                                       const std::string& initial_folder) {
    return QFileDialog::getExistingDirectory(owner(), qt_text(title), qt_text(initial_folder))
        .toStdString();
}

std::string QtDesktopUi::choose_open_file(const FileDialogRequest& request) {
    QFileDialog dialog(owner());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    set_up_file_dialog(dialog, request);
    return chosen_file(dialog);
}

std::string QtDesktopUi::choose_save_file(const FileDialogRequest& request) {
    QFileDialog dialog(owner());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    set_up_file_dialog(dialog, request);
    return chosen_file(dialog);
}

bool QtDesktopUi::open_url(const std::string& url) {
    return QDesktopServices::openUrl(QUrl(qt_text(url)));
}

bool QtDesktopUi::open_with_desktop(const std::string& path) {
    std::string error;
    return start_desktop_editor(path, error);
}

void QtDesktopUi::copy_to_clipboard(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

void QtDesktopUi::beep() {
    QApplication::beep();
}

}  // namespace platform
