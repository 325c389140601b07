/*
 * Plays back queued folder choices and appends each backend and view call to one list, so a test
 * can check calls and their order. The backend and its dialog views share ownership of that list,
 * while the browser view only borrows it. Control texts can also be watched as they arrive through
 * the onControlText hook.
 */
#include "shell/test_backend.h"

namespace shell {
namespace {

class TestBrowserView : public BrowserView {
public:
    explicit TestBrowserView(std::vector<ShellCall>& calls) : calls_(calls) {}
    void SetTitle(const std::string& utf8) override {
        calls_.push_back({ShellCallKind::kBrowserTitle, 0, utf8});
    }
    void SetStatusText(const std::string& utf8) override {
        calls_.push_back({ShellCallKind::kBrowserStatus, 0, utf8});
    }

private:
    // A plain reference is enough because the view is a local of BrowseForFolder.
    std::vector<ShellCall>& calls_;
};

class TestDialogView : public DialogView {
public:
    TestDialogView(std::shared_ptr<std::vector<ShellCall>> calls,
                   std::function<void(int, const std::string&)>* onText)
        : calls_(std::move(calls)), onText_(onText) {}
    // Closing is recorded by destruction, whatever caused it; the shared list is still there even
    // if the backend has gone.
    ~TestDialogView() override { calls_->push_back({ShellCallKind::kDialogClose, 0, ""}); }
    void SetControlText(int id, const std::string& utf8) override {
        if (onText_ && *onText_) (*onText_)(id, utf8);
        calls_->push_back({ShellCallKind::kDialogText, id, utf8});
    }

private:
    std::shared_ptr<std::vector<ShellCall>> calls_;
    // Points at the backend's member instead of copying it, so a hook set after the dialog was
    // created still runs.
    std::function<void(int, const std::string&)>* onText_;
};

}  // namespace

TestBackend::TestBackend() : calls_(std::make_shared<std::vector<ShellCall>>()) {}

std::vector<std::string> TestBackend::ControlTexts(int id) const {
    std::vector<std::string> texts;
    for (const ShellCall& call : *calls_) {
        if (call.kind == ShellCallKind::kDialogText && call.id == id) texts.push_back(call.text);
    }
    return texts;
}

std::optional<std::string> TestBackend::BrowseForFolder(const BrowseRequest& request,
                                                        const BrowseEvents& events) {
    calls_->push_back({ShellCallKind::kBrowse, 0, request.text});
    TestBrowserView view(*calls_);
    if (events.opened) events.opened(view);
    std::optional<std::string> chosen;
    // With "/a" and then nullopt queued, the first browse returns "/a", the second takes the
    // nullopt and cancels, and a third finds the queue empty and cancels too.
    if (!folders_.empty()) {
        chosen = folders_.front();
        folders_.pop_front();
    }
    if (chosen && events.selectionChanged) events.selectionChanged(view, *chosen);
    return chosen;
}

std::unique_ptr<DialogView> TestBackend::CreateDialog(const DialogTemplate& dialog) {
    calls_->push_back({ShellCallKind::kDialogCreate, 0, dialog.caption});
    return std::make_unique<TestDialogView>(calls_, &onControlText);
}

TestBackend& InstallTestBackend() {
    auto backend = std::make_unique<TestBackend>();
    // Taken before the move, which hands over the pointer but leaves the object where it is.
    TestBackend& ref = *backend;
    InstallBackend(std::move(backend));
    return ref;
}

}  // namespace shell
