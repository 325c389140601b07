/*
 * Shows message boxes, a folder chooser and a progress window made of labels through GTK 3.
 * InstallGtk starts GTK first and then installs one GtkHost, which answers boxes and clock
 * questions, and one GtkBackend, which builds the dialogs. No lasting main loop runs here: a
 * message box or chooser spins a nested loop until it is answered, and the progress window is
 * painted inside the call that changes it. Widgets belong to their top-level window, so the view
 * classes hold plain pointers that die with it.
 */
#include "host/gtk/gtk_host.h"

#include <gtk/gtk.h>

#include <chrono>
#include <ctime>
#include <map>
#include <memory>
#include <thread>

#include "host/host.h"
#include "shell/backend.h"

namespace shell {
namespace {

// MB_ flags the boxes look at (GLib's TRUE and FALSE keep the Win32 headers out of this file).
constexpr uint32_t kIconMask = 0xF0;
constexpr uint32_t kIconQuestion = 0x20;
constexpr uint32_t kTopmost = 0x40000;

// Dialog units of the template's 9-point face, in pixels.
constexpr double kPixelsPerUnitX = 1.8;
constexpr double kPixelsPerUnitY = 1.8;

// Lets GTK draw and handle what is waiting, without blocking: the patcher runs no message
// loop, so every change is shown before the call that made it returns.
void Flush() {
    // Handling one event can queue others, so this repeats until the queue is empty; FALSE makes
    // an iteration return rather than wait for an event.
    while (gtk_events_pending())
        gtk_main_iteration_do(FALSE);
}

// Draws what changed in the window now and sends it to the display: pending events alone wait
// for the next frame of the frame clock, which only a running loop would deliver.
void PaintNow(GtkWidget* window) {
    // Pending show and resize events go first, so that the painting below uses the finished
    // layout.
    Flush();
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    if (GdkWindow* gdkWindow = gtk_widget_get_window(window)) {
        // Null until the widget is realized, hence the test; TRUE repaints child windows as well.
        gdk_window_process_updates(gdkWindow, TRUE);
    }
    G_GNUC_END_IGNORE_DEPRECATIONS
    gdk_display_flush(gtk_widget_get_display(window));
}

// Drops every '\r' and keeps '\n', so "a\r\nb" becomes "a\nb". Working byte by byte is fine for
// UTF-8, whose multi-byte characters contain no byte below 0x80.
std::string WithoutCarriageReturns(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c != '\r') out += c;
    }
    return out;
}

// The question icon has no value in MessageBoxIcon, so it is read from the raw flags before the
// switch. The icon is a number within the mask, not a single bit: 0x24 masks to 0x20 and is a
// question, while 0x34 masks to 0x30 and is not, although its 0x20 bit is set.
GtkMessageType MessageTypeOf(const host::MessageBoxRequest& request) {
    if ((request.flags & kIconMask) == kIconQuestion) return GTK_MESSAGE_QUESTION;
    switch (request.icon) {
        case host::MessageBoxIcon::kWarning:
            return GTK_MESSAGE_WARNING;
        case host::MessageBoxIcon::kInformation:
            return GTK_MESSAGE_INFO;
        case host::MessageBoxIcon::kError:
            return GTK_MESSAGE_ERROR;
        case host::MessageBoxIcon::kNone:
            break;
    }
    return GTK_MESSAGE_OTHER;
}

// A null result, as for GTK_MESSAGE_OTHER, makes ShowMessageBox leave the picture out.
const char* IconNameOf(GtkMessageType type) {
    switch (type) {
        case GTK_MESSAGE_QUESTION:
            return "dialog-question";
        case GTK_MESSAGE_WARNING:
            return "dialog-warning";
        case GTK_MESSAGE_INFO:
            return "dialog-information";
        case GTK_MESSAGE_ERROR:
            return "dialog-error";
        default:
            return nullptr;
    }
}

// A host for a program that needs only boxes and time. Window, input and audio requests report
// failure or do nothing, so a caller must be ready for false from them.
class GtkHost : public host::Host {
public:
    // Uses the steady clock, so setting the system time does not move it. The cast keeps the low
    // 32 bits, which wrap after about 49.7 days; compare two readings by unsigned subtraction.
    uint32_t Milliseconds() override {
        auto elapsed = std::chrono::steady_clock::now() - start_;
        return static_cast<uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    }
    void Sleep(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    int64_t CalendarSeconds() override { return static_cast<int64_t>(std::time(nullptr)); }
    bool OpenWindow(const std::string&, int, int) override { return false; }
    void SetWindowVisible(bool) override {}
    void CloseWindow() override {}
    void Present(const uint16_t*, int, int, int) override {}
    void SetCursorVisible(bool) override {}
    bool PollEvent(host::Event&) override { return false; }
    // No record of instances is kept: a claim succeeds even when repeated, and InstanceExists
    // finds none.
    bool ClaimInstance(const std::string&) override { return true; }
    bool InstanceExists(const std::string&) override { return false; }
    bool OpenJoystick() override { return false; }
    bool ReadJoystick(host::JoystickState&) override { return false; }
    bool StartAudio(host::AudioRenderFn) override { return false; }
    void StopAudio() override {}
    void LockAudio() override {}
    void UnlockAudio() override {}

    host::MessageBoxAnswer ShowMessageBox(const host::MessageBoxRequest& request) override {
        bool yesNo = request.buttons == host::MessageBoxButtons::kYesNo;
        // The text goes in as an argument of "%s", so a percent sign in it is shown and not read
        // as a format. The temporary string lives until the call has returned, by which time GTK
        // has formatted it.
        GtkWidget* dialog =
            gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, MessageTypeOf(request),
                                   yesNo ? GTK_BUTTONS_YES_NO : GTK_BUTTONS_OK, "%s",
                                   WithoutCarriageReturns(request.text).c_str());
        gtk_window_set_title(GTK_WINDOW(dialog), request.caption.c_str());
        if (const char* icon = IconNameOf(MessageTypeOf(request))) {
            // GTK 3 message dialogs show no picture of their own; the box's icon is its point.
            G_GNUC_BEGIN_IGNORE_DEPRECATIONS
            GtkWidget* image = gtk_image_new_from_icon_name(icon, GTK_ICON_SIZE_DIALOG);
            gtk_message_dialog_set_image(GTK_MESSAGE_DIALOG(dialog), image);
            gtk_widget_show(image);
            G_GNUC_END_IGNORE_DEPRECATIONS
        }
        gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
        gtk_window_set_keep_above(GTK_WINDOW(dialog), (request.flags & kTopmost) != 0);
        // The Enter key gives this answer.
        gtk_dialog_set_default_response(GTK_DIALOG(dialog),
                                        yesNo ? GTK_RESPONSE_YES : GTK_RESPONSE_OK);
        // Blocks in a nested loop. Closing the box returns a response other than Yes or OK and
        // leaves the widget alive, so it is destroyed here in either case.
        int response = gtk_dialog_run(GTK_DIALOG(dialog));
        gtk_widget_destroy(dialog);
        // Without a running loop, the box could stay on screen after the call; this handles its
        // removal now.
        Flush();
        if (!yesNo) return host::MessageBoxAnswer::kOk;
        // A Yes/No box closed by the window manager is a No, the answer that changes nothing.
        return response == GTK_RESPONSE_YES ? host::MessageBoxAnswer::kYes
                                            : host::MessageBoxAnswer::kNo;
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// What the browse callbacks use to change the open chooser. It borrows both widgets, so it must
// not be used after BrowseForFolder has returned; status_ is null when no status line was
// requested.
class GtkBrowserView : public BrowserView {
public:
    GtkBrowserView(GtkWidget* dialog, GtkWidget* status) : dialog_(dialog), status_(status) {}
    void SetTitle(const std::string& utf8) override {
        gtk_window_set_title(GTK_WINDOW(dialog_), utf8.c_str());
        Flush();
    }
    void SetStatusText(const std::string& utf8) override {
        if (status_) gtk_label_set_text(GTK_LABEL(status_), utf8.c_str());
    }

private:
    GtkWidget* dialog_;
    GtkWidget* status_;
};

// A signal handler gets a single data pointer, so this bundles the two things OnSelectionChanged
// needs. Both pointers lead to objects that live only as long as the BrowseForFolder call.
struct BrowseContext {
    GtkBrowserView* view;
    const BrowseEvents* events;
};

void OnSelectionChanged(GtkFileChooser* chooser, gpointer data) {
    auto* context = static_cast<BrowseContext*>(data);
    gchar* path = gtk_file_chooser_get_filename(chooser);
    // With nothing selected, the folder being displayed counts as the selection. Either call
    // returns a newly allocated string or null, and g_free accepts both.
    if (!path) path = gtk_file_chooser_get_current_folder(chooser);
    if (path && context->events->selectionChanged) {
        context->events->selectionChanged(*context->view, path);
    }
    g_free(path);
}

GtkWidget* MakeLabel(const std::string& text) {
    GtkWidget* label = gtk_label_new(text.c_str());
    gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
    gtk_widget_set_margin_start(label, 6);
    gtk_widget_set_margin_end(label, 6);
    return label;
}

// Builds a fixed-size window from a template, one label per control, and has it painted before the
// constructor returns. Later changes go through SetControlText, which finds the label by control
// id and repaints at once.
class GtkDialogView : public DialogView {
public:
    explicit GtkDialogView(const DialogTemplate& resource) {
        window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_title(GTK_WINDOW(window_), resource.caption.c_str());
        gtk_window_set_resizable(GTK_WINDOW(window_), FALSE);
        gtk_window_set_deletable(GTK_WINDOW(window_), FALSE);
        gtk_window_set_position(GTK_WINDOW(window_), GTK_WIN_POS_CENTER);
        gtk_window_set_default_size(GTK_WINDOW(window_), Width(resource.width),
                                    Height(resource.height));
        // Closing it from the window manager would leave the run without its display.
        g_signal_connect(window_, "delete-event", G_CALLBACK(gtk_true), nullptr);
        // A GtkFixed puts children at given pixel positions, as the template's coordinates
        // require.
        GtkWidget* fixed = gtk_fixed_new();
        gtk_widget_set_size_request(fixed, Width(resource.width), Height(resource.height));
        // One list is shared by all labels: inserting hands each attribute over to the list, and
        // each label takes its own reference, so the list is released after the loop. Pango counts
        // sizes in 1/1024 point, so 9 points become 9216.
        PangoAttrList* font = pango_attr_list_new();
        pango_attr_list_insert(font, pango_attr_size_new(resource.fontPoints * PANGO_SCALE));
        // fontconfig stands in a Japanese face of this machine where the named one is missing.
        pango_attr_list_insert(font, pango_attr_family_new(resource.fontName.c_str()));
        for (const ControlTemplate& control : resource.controls) {
            GtkWidget* label = gtk_label_new(control.text.c_str());
            gtk_label_set_attributes(GTK_LABEL(label), font);
            gtk_label_set_xalign(GTK_LABEL(label),
                                 control.align == ControlAlign::kRight ? 1.0f : 0.0f);
            // Lets a label be narrower than its text. Otherwise a long text would force the
            // control beyond the size requested below.
            gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
            GtkWidget* widget = label;
            // The frame takes over the label's size and place, while labels_ still keeps the inner
            // label, because that is where SetControlText writes.
            if (control.sunken) {
                widget = gtk_frame_new(nullptr);
                gtk_frame_set_shadow_type(GTK_FRAME(widget), GTK_SHADOW_IN);
                gtk_container_add(GTK_CONTAINER(widget), label);
            }
            gtk_widget_set_size_request(widget, Width(control.width), Height(control.height));
            gtk_fixed_put(GTK_FIXED(fixed), widget, Width(control.x), Height(control.y));
            // An id of -1 marks a control that cannot be addressed later. If another id occurs
            // twice, the later control replaces the earlier one in the map.
            if (control.id != -1) labels_[control.id] = label;
        }
        pango_attr_list_unref(font);
        gtk_container_add(GTK_CONTAINER(window_), fixed);
        gtk_widget_show_all(window_);
        PaintNow(window_);
    }
    // Destroying the window also destroys the labels in it; the flush then takes it off the screen
    // without a main loop.
    ~GtkDialogView() override {
        gtk_widget_destroy(window_);
        Flush();
    }
    GtkDialogView(const GtkDialogView&) = delete;
    GtkDialogView& operator=(const GtkDialogView&) = delete;

    // An id without a label is ignored.
    void SetControlText(int id, const std::string& utf8) override {
        auto it = labels_.find(id);
        if (it == labels_.end()) return;
        gtk_label_set_text(GTK_LABEL(it->second), utf8.c_str());
        PaintNow(window_);
    }

private:
    // Rounds toward zero: 7 units give 12.6 and so 12 pixels, 100 units give 180.
    static int Width(int units) { return static_cast<int>(units * kPixelsPerUnitX); }
    static int Height(int units) { return static_cast<int>(units * kPixelsPerUnitY); }

    GtkWidget* window_ = nullptr;
    // Borrowed pointers, valid until window_ is destroyed.
    std::map<int, GtkWidget*> labels_;
};

class GtkBackend : public Backend {
public:
    // Runs the chooser to its end and returns the chosen path, or nothing when it is cancelled or
    // closed. The callbacks run on this thread, inside this call.
    std::optional<std::string> BrowseForFolder(const BrowseRequest& request,
                                               const BrowseEvents& events) override {
        GtkWidget* dialog = gtk_file_chooser_dialog_new(
            nullptr, nullptr, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "_Cancel", GTK_RESPONSE_CANCEL,
            "_OK", GTK_RESPONSE_ACCEPT, nullptr);
        gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
        gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
        // Only local folders are offered, since the result is read as a file name and other
        // locations may have none.
        gtk_file_chooser_set_local_only(GTK_FILE_CHOOSER(dialog), TRUE);
        gchar* current = g_get_current_dir();
        gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), current);
        g_free(current);

        // The content area already contains the chooser, and packing appends below it. Reordering
        // moves the text to position 0 and the status line to 1, so both end up above the chooser.
        GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
        GtkWidget* text = MakeLabel(request.text);
        gtk_box_pack_start(GTK_BOX(content), text, FALSE, FALSE, 6);
        gtk_box_reorder_child(GTK_BOX(content), text, 0);
        GtkWidget* status = nullptr;
        if (request.statusText) {
            status = MakeLabel("");
            // Shortening in the middle keeps the start and the end of a long path readable.
            gtk_label_set_ellipsize(GTK_LABEL(status), PANGO_ELLIPSIZE_MIDDLE);
            gtk_box_pack_start(GTK_BOX(content), status, FALSE, FALSE, 2);
            gtk_box_reorder_child(GTK_BOX(content), status, 1);
        }

        GtkBrowserView view(dialog, status);
        BrowseContext context{&view, &events};
        g_signal_connect(dialog, "selection-changed", G_CALLBACK(OnSelectionChanged), &context);
        gtk_widget_show_all(dialog);
        // Called when the widgets exist and are shown but before the loop starts, so the callback
        // can set the title and status first.
        if (events.opened) events.opened(view);

        std::optional<std::string> chosen;
        if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
            gchar* path = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
            if (!path) path = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(dialog));
            if (path) chosen = path;
            g_free(path);
        }
        // Disconnected before the dialog is destroyed, so that no late signal reaches context, a
        // local of this function.
        g_signal_handlers_disconnect_by_data(dialog, &context);
        gtk_widget_destroy(dialog);
        Flush();
        return chosen;
    }

    std::unique_ptr<DialogView> CreateDialog(const DialogTemplate& dialog) override {
        return std::make_unique<GtkDialogView>(dialog);
    }
};

}  // namespace

// GTK must be running before any widget is made, so a failed start returns before anything is
// installed and leaves the previous host and backend in place.
bool InstallGtk() {
    if (!gtk_init_check(nullptr, nullptr)) return false;
    // The program's icon on every window it opens.
    gtk_window_set_default_icon_name("system-software-update");
    host::InstallHost(std::make_unique<GtkHost>());
    InstallBackend(std::make_unique<GtkBackend>());
    return true;
}

}  // namespace shell
