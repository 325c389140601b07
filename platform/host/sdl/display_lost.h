#pragma once
// When the X server goes away (it is stopped, or the session ends), Xlib ends the program through
// exit(), whose handlers would close SDL's window over the lost connection and wait on it forever,
// spinning, deaf to every signal. The host ends the program itself instead, without touching the
// display again.
namespace host {

// Installs the handler when SDL's video driver is X11; called once SDL's video is started.
void EndWhenTheDisplayIsLost();

}  // namespace host
