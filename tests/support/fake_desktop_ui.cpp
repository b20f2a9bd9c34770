#include "support/fake_desktop_ui.h"

#include <algorithm>
#include <ostream>

namespace test_support {
namespace {

using platform::MessageAnswer;
using platform::MessageButtons;

MessageAnswer closed_answer(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::ok:
            return MessageAnswer::ok;
        case MessageButtons::yes_no:
            return MessageAnswer::no;
        default:
            return MessageAnswer::cancel;
    }
}

template <typename T>
T take(std::deque<T>& answers, T otherwise) {
    if (answers.empty()) return otherwise;
    T answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

}  // namespace

std::vector<platform::Message> FakeDesktopUi::messages() const {
    std::vector<platform::Message> shown;
    for (const DesktopCall& call : calls)
        if (call.kind == DesktopCall::Kind::message) shown.push_back(call.message);
    return shown;
}

int FakeDesktopUi::count(DesktopCall::Kind kind) const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [kind](const DesktopCall& c) { return c.kind == kind; }));
}

void FakeDesktopUi::record(const DesktopCall& call) {
    calls.push_back(call);
    if (on_call) on_call(call);
}

MessageAnswer FakeDesktopUi::show_message(const platform::Message& message) {
    DesktopCall call;
    call.kind = DesktopCall::Kind::message;
    call.message = message;
    record(call);
    return take(message_answers, closed_answer(message.buttons));
}

std::string FakeDesktopUi::choose_folder(const std::string& title,
                                         const std::string& initial_folder) {
    DesktopCall call;
    call.kind = DesktopCall::Kind::folder;
    call.title = title;
    call.initial_folder = initial_folder;
    record(call);
    return take(folder_answers, std::string());
}

std::string FakeDesktopUi::choose_open_file(const platform::FileDialogRequest& request) {
    DesktopCall call;
    call.kind = DesktopCall::Kind::open_file;
    call.file_request = request;
    record(call);
    return take(open_file_answers, std::string());
}

std::string FakeDesktopUi::choose_save_file(const platform::FileDialogRequest& request) {
    DesktopCall call;
    call.kind = DesktopCall::Kind::save_file;
    call.file_request = request;
    record(call);
    return take(save_file_answers, std::string());
}

bool FakeDesktopUi::open_url(const std::string& url) {
    DesktopCall call;
    call.kind = DesktopCall::Kind::url;
    call.url = url;
    record(call);
    return url_opens;
}

bool FakeDesktopUi::open_with_desktop(const std::string& path) {
    DesktopCall call;
    call.kind = DesktopCall::Kind::desktop_open;
    call.path = path;
    record(call);
    return desktop_opens;
}

void FakeDesktopUi::copy_to_clipboard(const std::string& text) {
    DesktopCall call;
    call.kind = DesktopCall::Kind::clipboard;
    call.text = text;
    record(call);
    clipboard = text;
}

void FakeDesktopUi::beep() {
    DesktopCall call;
    call.kind = DesktopCall::Kind::beep;
    record(call);
}

}  // namespace test_support

namespace platform {

void PrintTo(const Message& message, std::ostream* out) {
    static const char* const icons[] = {"none", "information", "warning", "error", "question"};
    static const char* const buttons[] = {"ok", "ok_cancel", "yes_no", "yes_no_cancel"};
    *out << "{\"" << message.caption << "\", \"" << message.text << "\", "
         << icons[static_cast<int>(message.icon)] << ", "
         << buttons[static_cast<int>(message.buttons)] << "}";
}

}  // namespace platform
