// What a dialog program asks of the desktop: message boxes, the folder picker,
// the open and save dialogs, opening a web address or a file, the clipboard
// and a beep. Dialogs take the
// interface, so tests can answer in the user's place; QtDesktopUi
// (platform/qt_desktop_ui.h) answers through Qt.
#pragma once

#include <string>
#include <vector>

namespace platform {

enum class MessageIcon { none, information, warning, error, question };

/// The buttons of a message box.
enum class MessageButtons { ok, ok_cancel, yes_no, yes_no_cancel };

/// The button the user chose; closing a box counts as its cancel or no button
/// (ok for a box with OK alone).
enum class MessageAnswer { ok, cancel, yes, no };

struct Message {
    std::string caption;
    std::string text;
    MessageIcon icon = MessageIcon::none;
    MessageButtons buttons = MessageButtons::ok;

    friend bool operator==(const Message&, const Message&) = default;
};

/// One entry of a file dialog's type list.
struct FileFilter {
    std::string description;            ///< such as "文本文件 (*.txt)"
    std::vector<std::string> patterns;  ///< such as {"*.txt"}

    friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

/// The set-up of an open or save dialog. Empty fields leave the choice to the
/// dialog.
struct FileDialogRequest {
    std::string title;
    std::vector<FileFilter> filters;
    std::string default_extension;  ///< without the dot; added to a typed name without one
    std::string initial_folder;
    std::string initial_name;

    friend bool operator==(const FileDialogRequest&, const FileDialogRequest&) = default;
};

class DesktopUi {
public:
    virtual ~DesktopUi() = default;
    /// Shows a modal message box and returns the chosen button.
    virtual MessageAnswer show_message(const Message& message) = 0;
    /// An existing folder, or an empty text when the user cancelled.
    virtual std::string choose_folder(const std::string& title,
                                      const std::string& initial_folder) = 0;
    /// The path of an existing file, or an empty text when the user cancelled.
    virtual std::string choose_open_file(const FileDialogRequest& request) = 0;
    /// The path to write to, or an empty text when the user cancelled. The
    /// dialog asks before an existing file is chosen.
    virtual std::string choose_save_file(const FileDialogRequest& request) = 0;
    /// Opens a web address in the user's browser; false when nothing could.
    virtual bool open_url(const std::string& url) = 0;
    /// Opens a file with the desktop's program for it (xdg-open) and returns
    /// at once; false when nothing could be started.
    virtual bool open_with_desktop(const std::string& path) = 0;
    /// Puts text (UTF-8) on the clipboard in place of what it held.
    virtual void copy_to_clipboard(const std::string& text) = 0;
    /// The desktop's default alert sound.
    virtual void beep() = 0;
};

}  // namespace platform
