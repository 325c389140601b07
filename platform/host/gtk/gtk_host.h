#pragma once
// The real shell backend and host of the patcher: GTK 3 message boxes, folder chooser and
// progress window.
namespace shell {
// Opens the display and installs the GTK host and backend; false when no display can be opened.
bool InstallGtk();
}  // namespace shell
