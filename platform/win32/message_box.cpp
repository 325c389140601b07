#include "win32/message_box.h"

#include "encoding/cp932.h"
#include "host/host.h"
#include "host/log.h"

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type) {
    host::MessageBoxRequest request;
    request.text = cp932::ToUtf8(text ? text : "");
    // Windows shows "Error" for a missing caption; an empty caption stays empty.
    request.caption = cp932::ToUtf8(caption ? caption : "Error");
    request.flags = type;
    // Every box is also a line on standard error, followed by the failure it reports.
    host::LogReport(request.caption.empty() ? request.text
                                            : "[" + request.caption + "] " + request.text);
    request.buttons =
        (type & 0xF) == MB_YESNO ? host::MessageBoxButtons::kYesNo : host::MessageBoxButtons::kOk;
    switch (type & 0xF0) {
        case MB_ICONHAND:
            request.icon = host::MessageBoxIcon::kError;
            break;
        case MB_ICONEXCLAMATION:
            request.icon = host::MessageBoxIcon::kWarning;
            break;
        case MB_ICONASTERISK:
            request.icon = host::MessageBoxIcon::kInformation;
            break;
        default:
            request.icon = host::MessageBoxIcon::kNone;
            break;
    }
    switch (host::CurrentHost().ShowMessageBox(request)) {
        case host::MessageBoxAnswer::kYes:
            return IDYES;
        case host::MessageBoxAnswer::kNo:
            return IDNO;
        case host::MessageBoxAnswer::kOk:
            return IDOK;
    }
    return IDOK;
}
