// A desktop that answers in the user's place: it records every call a dialog
// makes of platform::DesktopUi and returns the answers a test scripted.
#pragma once

#include <deque>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop_ui.h"

namespace test_support {

/// One call made of the desktop, with what it asked.
struct DesktopCall {
    enum class Kind { message, folder, open_file, save_file, url, desktop_open, clipboard, beep };

    Kind kind = Kind::beep;
    platform::Message message;                 ///< message
    std::string title;                         ///< folder
    std::string initial_folder;                ///< folder
    platform::FileDialogRequest file_request;  ///< open_file, save_file
    std::string url;                           ///< url
    std::string path;                          ///< desktop_open
    std::string text;                          ///< clipboard
};

class FakeDesktopUi : public platform::DesktopUi {
public:
    // Scripted answers, taken in order. An unscripted question is answered as if
    // the user closed it: OK for a box with OK alone, else cancel (no for a
    // yes/no box), and an empty text (cancelled) from the pickers.
    std::deque<platform::MessageAnswer> message_answers;
    std::deque<std::string> folder_answers;
    std::deque<std::string> open_file_answers;
    std::deque<std::string> save_file_answers;
    bool url_opens = true;
    bool desktop_opens = true;
    /// What the last copy put on the clipboard; nothing before the first.
    std::optional<std::string> clipboard;

    /// Runs at each call, before it is answered: a test can look at the window
    /// while a box would be up, or act as the user would meanwhile.
    std::function<void(const DesktopCall&)> on_call;

    /// Every call so far, in order.
    std::vector<DesktopCall> calls;

    /// The message boxes shown so far, in order.
    std::vector<platform::Message> messages() const;
    /// How many calls of a kind were made.
    int count(DesktopCall::Kind kind) const;

    platform::MessageAnswer show_message(const platform::Message& message) override;
    std::string choose_folder(const std::string& title, const std::string& initial_folder) override;
    std::string choose_open_file(const platform::FileDialogRequest& request) override;
    std::string choose_save_file(const platform::FileDialogRequest& request) override;
    bool open_url(const std::string& url) override;
    bool open_with_desktop(const std::string& path) override;
    void copy_to_clipboard(const std::string& text) override;
    void beep() override;

private:
    void record(const DesktopCall& call);
};

}  // namespace test_support

namespace platform {
/// Readable messages in test failures.
void PrintTo(const Message& message, std::ostream* out);
}  // namespace platform
