#pragma once
// The ALSA library writes its own error lines to standard error while SDL looks for an audio
// device (eight of them on a machine without a sound card). The host says in one line of its own
// what became of the audio output, so those lines are turned off.
namespace host {

// Turns the ALSA library's error lines off for the rest of the process; does nothing where the
// library is not installed. Called before SDL first looks for an audio device.
void MuteAlsaErrors();

}  // namespace host
