#pragma once
// What the shell services need from the machine: the folder chooser and dialog windows. The
// real backend is GTK 3 (host/gtk/gtk_host.h); tests install the scripted one (test_backend.h).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace shell {

// The open folder browser, as its callback may change it.
class BrowserView {
public:
    virtual ~BrowserView() = default;
    virtual void SetTitle(const std::string& utf8) = 0;
    virtual void SetStatusText(const std::string& utf8) = 0;
};

struct BrowseRequest {
    std::string text;         // UTF-8, lines separated by "\n": shown above the folder tree
    bool statusText = false;  // a status line under the text
};

struct BrowseEvents {
    std::function<void(BrowserView&)> opened;
    std::function<void(BrowserView&, const std::string& hostPath)> selectionChanged;
};

enum class ControlAlign { kLeft, kRight };

// One static control, in dialog units.
struct ControlTemplate {
    int id = -1;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    ControlAlign align = ControlAlign::kLeft;
    bool sunken = false;
    std::string text;  // UTF-8
};

struct DialogTemplate {
    std::string caption;  // UTF-8
    int width = 0;        // dialog units
    int height = 0;
    std::string fontName;  // UTF-8
    int fontPoints = 9;
    std::vector<ControlTemplate> controls;
};

// A dialog on the screen; destroying it takes it off.
class DialogView {
public:
    virtual ~DialogView() = default;
    // Shows the text before returning.
    virtual void SetControlText(int id, const std::string& utf8) = 0;
};

class Backend {
public:
    virtual ~Backend() = default;
    // Runs the chooser modally; the chosen folder as a host path, nullopt when cancelled.
    virtual std::optional<std::string> BrowseForFolder(const BrowseRequest& request,
                                                       const BrowseEvents& events) = 0;
    // nullptr when the window cannot be made.
    virtual std::unique_ptr<DialogView> CreateDialog(const DialogTemplate& dialog) = 0;
};

// Installs the backend the shell services use, replacing the previous one.
void InstallBackend(std::unique_ptr<Backend> backend);
// The installed backend, or nullptr: without one the browser cancels and no dialog is made.
Backend* CurrentBackend();

}  // namespace shell
