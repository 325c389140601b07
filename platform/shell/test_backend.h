#pragma once
// The scripted backend of the tests: folder choices are queued, every call is recorded.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/backend.h"

namespace shell {

enum class ShellCallKind {
    kBrowse,         // text: the text above the tree
    kBrowserTitle,   // text: the browser's title
    kBrowserStatus,  // text: the status line
    kDialogCreate,   // text: the dialog's caption
    kDialogText,     // id, text: a control's new text
    kDialogClose,    // the dialog left the screen
};

struct ShellCall {
    ShellCallKind kind;
    int id = 0;
    std::string text;  // UTF-8
    bool operator==(const ShellCall&) const = default;
};

class TestBackend : public Backend {
public:
    TestBackend();

    // The next browse chooses this host folder (reporting it as the selection first); nullopt
    // cancels. With nothing queued the browse is cancelled.
    void QueueFolder(std::optional<std::string> hostPath) {
        folders_.push_back(std::move(hostPath));
    }
    // Every call so far, in order.
    const std::vector<ShellCall>& Calls() const { return *calls_; }
    // The texts a control of the dialog was given, in order.
    std::vector<std::string> ControlTexts(int id) const;
    // Runs before each control text is recorded (the test looks at the world mid-run).
    std::function<void(int id, const std::string& text)> onControlText;

    std::optional<std::string> BrowseForFolder(const BrowseRequest& request,
                                               const BrowseEvents& events) override;
    std::unique_ptr<DialogView> CreateDialog(const DialogTemplate& dialog) override;

private:
    std::shared_ptr<std::vector<ShellCall>> calls_;
    std::deque<std::optional<std::string>> folders_;
};

// Installs a fresh TestBackend and returns it (owned by the backend slot).
TestBackend& InstallTestBackend();

}  // namespace shell
