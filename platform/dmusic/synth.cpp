#include "dmusic/synth.h"

#include <fluidsynth.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "host/host.h"
#include "host/log.h"

namespace dmusic {
namespace {

// Debian's packages: fluid-soundfont-gm (the better one), the default-GM alternative, then
// timgm6mb-soundfont (small).
constexpr const char* kStandardPlaces[] = {
    "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/soundfonts/default.sf2",    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/soundfonts/FluidR3_GM.sf2",
};

// Length of the scratch buffer in frames; MixInto splits longer requests, so 2500 frames are
// rendered as 1024, 1024 and 452.
constexpr size_t kChunkFrames = 1024;
// The loudest pieces of the default set peak near three quarters of full scale, below the
// mixer's limiter, leaving the rest for the sound effects.
constexpr double kSynthGain = 0.4;

bool Readable(const std::string& path) {
    return !path.empty() && ::access(path.c_str(), R_OK) == 0;
}

void Log(const std::string& line) {
    host::LogLine("tollan: %s", line.c_str());
}

}  // namespace

struct Synth::State {
    std::string soundFont;
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    std::vector<float> scratch = std::vector<float>(kChunkFrames * 2);

    // The synth uses the settings object, so it must be deleted first. Either pointer may be null
    // when LoadState gave up halfway.
    ~State() {
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
    }
};

namespace {

// A loaded soundfont takes a moment to read; the last synth is kept for the next performance.
std::mutex g_cacheMutex;
std::unique_ptr<Synth::State> g_idle;
std::string g_logged = "\x01";  // what the log last said about the soundfont
bool g_light = false;

// The caller holds g_cacheMutex. Only a change from the last logged path writes a line: paths A,
// A, B, A give three.
void LogChoiceOnce(const std::string& soundFont, const char* setting) {
    if (g_logged == soundFont) return;
    g_logged = soundFont;
    if (soundFont.empty()) {
        Log("music: no General MIDI soundfont found (set TOLLAN_SOUNDFONT or install "
            "fluid-soundfont-gm); the music is silent");
    } else {
        Log(std::string("music: soundfont ") + soundFont +
            (setting ? " (from TOLLAN_SOUNDFONT)" : ""));
    }
}

std::unique_ptr<Synth::State> LoadState(const std::string& soundFont) {
    // No log function at all: FluidSynth then does not even format its messages, which a
    // hostile piece makes for every note.
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
        fluid_set_log_function(level, nullptr, nullptr);
    }
    auto state = std::make_unique<Synth::State>();
    state->soundFont = soundFont;
    state->settings = new_fluid_settings();
    if (!state->settings) return nullptr;
    fluid_settings_setnum(state->settings, "synth.sample-rate", host::kAudioRate);
    fluid_settings_setnum(state->settings, "synth.gain", kSynthGain);
    fluid_settings_setint(state->settings, "synth.threadsafe-api", 0);
    fluid_settings_setint(state->settings, "synth.cpu-cores", 1);
    // Samples are read as presets are chosen: a fraction of the memory and load time of the
    // whole soundfont.
    fluid_settings_setint(state->settings, "synth.dynamic-sample-loading", g_light ? 0 : 1);
    if (g_light) fluid_settings_setint(state->settings, "synth.polyphony", 16);
    state->synth = new_fluid_synth(state->settings);
    if (!state->synth) return nullptr;
    if (fluid_synth_sfload(state->synth, soundFont.c_str(), 1) == FLUID_FAILED) {
        Log("music: the soundfont " + soundFont + " cannot be read");
        return nullptr;
    }
    return state;
}

}  // namespace

void UseLightSynthesizer() {
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    g_light = true;
    g_idle.reset();  // a synth loaded the other way is not reused
}

std::string FindSoundFont() {
    const char* setting = std::getenv("TOLLAN_SOUNDFONT");
    if (setting && *setting) {
        if (Readable(setting)) return setting;
        // An unreadable setting is reported but not fatal: the standard places are still tried.
        Log(std::string("music: TOLLAN_SOUNDFONT names no readable file: ") + setting);
    }
    for (const char* place : kStandardPlaces) {
        if (Readable(place)) return place;
    }
    return {};
}

Synth::Synth(std::unique_ptr<State> state) : state_(std::move(state)) {}

std::unique_ptr<Synth> Synth::Create() {
    const std::string soundFont = FindSoundFont();
    const char* setting = std::getenv("TOLLAN_SOUNDFONT");
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    LogChoiceOnce(soundFont, setting && soundFont == setting ? setting : nullptr);
    std::unique_ptr<State> state;
    if (g_idle && g_idle->soundFont == soundFont) {
        // Moving leaves g_idle null, so a second synth made while this one lives loads its own
        // state.
        state = std::move(g_idle);
    } else if (!soundFont.empty()) {
        state = LoadState(soundFont);
    }
    auto synth = std::unique_ptr<Synth>(new Synth(std::move(state)));
    synth->ResetChannels();
    return synth;
}

Synth::~Synth() {
    if (!state_) return;
    // Silences the voices and resets the synth before it is parked, so nothing rings on into the
    // next performance. Parking replaces and frees an earlier idle state.
    fluid_synth_system_reset(state_->synth);
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    g_idle = std::move(state_);
}

void Synth::Send(const MidiEvent& e) {
    if (!state_) return;
    fluid_synth_t* s = state_->synth;
    // The low nibble is the channel and the high one the message: 0x93 is a note-on for channel 3.
    // System messages (0xF0 and up) reach the default case and are ignored.
    const int channel = e.status & 0x0F;
    switch (e.status & 0xF0) {
        case 0x80:
            fluid_synth_noteoff(s, channel, e.data1);
            break;
        case 0x90:
            // MIDI treats a note-on with velocity 0 as a note-off.
            if (e.data2 == 0) {
                fluid_synth_noteoff(s, channel, e.data1);
            } else {
                fluid_synth_noteon(s, channel, e.data1, e.data2);
            }
            break;
        case 0xA0:
            fluid_synth_key_pressure(s, channel, e.data1, e.data2);
            break;
        case 0xB0:
            fluid_synth_cc(s, channel, e.data1, e.data2);
            break;
        case 0xC0:
            fluid_synth_program_change(s, channel, e.data1);
            break;
        case 0xD0:
            fluid_synth_channel_pressure(s, channel, e.data1);
            break;
        case 0xE0:
            // Joins two 7-bit halves, the low one first: 0 and 64 give 8192, the centre.
            fluid_synth_pitch_bend(s, channel, e.data1 | (e.data2 << 7));
            break;
        default:
            break;
    }
}

// Channel -1 is every channel: one pass over the voices instead of one per channel.
void Synth::ReleaseNotes() {
    if (!state_) return;
    fluid_synth_all_notes_off(state_->synth, -1);
}

void Synth::ResetChannels() {
    if (!state_) return;
    fluid_synth_t* s = state_->synth;
    fluid_synth_all_notes_off(s, -1);
    for (int channel = 0; channel < 16; ++channel) {
        fluid_synth_cc(s, channel, 121, 0);  // reset all controllers
        fluid_synth_pitch_bend(s, channel, 8192);
        if (channel != 9) fluid_synth_program_change(s, channel, 0);
    }
}

void Synth::MixInto(float* mix, size_t frames) {
    if (!state_) return;
    float* scratch = state_->scratch.data();
    while (frames > 0) {
        const size_t n = frames < kChunkFrames ? frames : kChunkFrames;
        // Left goes to the even and right to the odd elements, which gives interleaved stereo. The
        // scratch is overwritten here, so it needs no clearing.
        fluid_synth_write_float(state_->synth, static_cast<int>(n), scratch, 0, 2, scratch, 1, 2);
        for (size_t i = 0; i < n * 2; ++i)
            mix[i] += scratch[i] * 32767.0f;
        mix += n * 2;
        frames -= n;
    }
}

}  // namespace dmusic
