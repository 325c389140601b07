#pragma once
// The General MIDI synthesizer: FluidSynth with the first soundfont found, in this order: the
// setting TOLLAN_SOUNDFONT (an environment variable), then Debian's standard soundfont places.
// Without a soundfont it stays silent and the log says so once.
#include <cstddef>
#include <memory>
#include <string>

#include "dmusic/midi_file.h"

namespace dmusic {

// The soundfont that would be used, empty when there is none.
std::string FindSoundFont();

// For programs that start thousands of short performances (the music's fuzz target): from now on
// a soundfont is read whole when it is loaded and its samples stay in memory, instead of each
// preset's samples being read when a channel chooses it and dropped when none holds it any more,
// and at most 16 voices sound at once, so that a piece of many notes costs little to render.
void UseLightSynthesizer();

class Synth {
public:
    // Never null; a synth without a soundfont renders silence.
    static std::unique_ptr<Synth> Create();
    ~Synth();
    Synth(const Synth&) = delete;
    Synth& operator=(const Synth&) = delete;

    bool Audible() const { return state_ != nullptr; }
    void Send(const MidiEvent& event);
    // Releases every sounding note (they fade as released notes do).
    void ReleaseNotes();
    // Releases the notes and returns every channel to its initial program and controllers.
    void ResetChannels();
    // Adds `frames` stereo frames at 44.1 kHz, 16-bit scale, into `mix`.
    void MixInto(float* mix, size_t frames);

    struct State;

private:
    explicit Synth(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace dmusic
