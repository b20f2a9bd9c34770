// The desktop through Qt Widgets: message boxes, file and folder dialogs
// centred on an owner window, the browser through the desktop's URL handler,
// files through xdg-open, the clipboard of the application.
#pragma once

#include "platform/desktop_ui.h"

class QWidget;

namespace platform {

class QtDesktopUi : public DesktopUi {
public:
    /// Boxes and dialogs are modal to owner; without one, to the active window.
    explicit QtDesktopUi(QWidget* owner = nullptr) : owner_(owner) {}
    void set_owner(QWidget* owner) { owner_ = owner; }

    MessageAnswer show_message(const Message& message) override;
    std::string choose_folder(const std::string& title, const std::string& initial_folder) override;
    std::string choose_open_file(const FileDialogRequest& request) override;
    std::string choose_save_file(const FileDialogRequest& request) override;
    bool open_url(const std::string& url) override;
    bool open_with_desktop(const std::string& path) override;
    void copy_to_clipboard(const std::string& text) override;
    void beep() override;

private:
    QWidget* owner() const;

    QWidget* owner_;
};

}  // namespace platform
