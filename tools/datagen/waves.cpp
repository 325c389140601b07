// The sound effects in wave/, one small synthesis recipe each.
#include <string>

#include "checks.h"
#include "registry.h"
#include "synth.h"
#include "wave_file.h"

namespace datagen {
namespace {

// Sampled audio holds frequencies only up to half its rate, so a pitch in a recipe at this rate
// must stay below 11025 Hz.
constexpr uint32_t kRate = 22050;
// Raises that ceiling to 22050 Hz but doubles the samples per second, so only the sword ring, heal
// and bird recipes use it.
constexpr uint32_t kHighRate = 44100;

// The attack is fixed at 2 ms, about 44 samples at 22050 Hz, and there is no hold, so callers vary
// only the curve.
Envelope Percussive(float curve = 6) {
    return Envelope{0.002f, 0, curve};
}
Envelope Sustained(float attack, float hold, float curve = 3) {
    return Envelope{attack, hold, curve};
}

// A hit that lands: a falling thump under a band of noise.
Sound HeavyHit() {
    Sound s(kRate, 0.32f);
    s.Add(Tone{0, 0.22f, 150, 45, Wave::kSine, 0.9f, Percussive(4)});
    // The last argument is the noise seed, as Step shows. No two noise layers in these recipes
    // share a seed; keep that when adding one.
    s.Add(NoiseBurst{0, 0.3f, 0.7f, Percussive(7), 1800, 400, 0.8f, 0, 11});
    s.Add(NoiseBurst{0, 0.04f, 0.5f, Percussive(5), 0, 0, 1, 0, 12});
    return s;
}

// Shorter than HeavyHit and pitched higher, with the tone falling from 260 to 90 Hz instead of 150
// to 45.
Sound LightHit() {
    Sound s(kRate, 0.22f);
    s.Add(Tone{0, 0.12f, 260, 90, Wave::kTriangle, 0.6f, Percussive(5)});
    s.Add(NoiseBurst{0, 0.2f, 0.8f, Percussive(8), 3200, 900, 1.2f, 0, 21});
    return s;
}

Sound Swing() {
    Sound s(kRate, 0.28f);
    s.Add(NoiseBurst{0, 0.28f, 0.9f, Sustained(0.06f, 0.02f, 4), 700, 3000, 2.5f, 0, 31});
    // Starts 20 ms late and sweeps down while the first burst sweeps up, so the two bands cross.
    s.Add(NoiseBurst{0.02f, 0.22f, 0.4f, Sustained(0.05f, 0, 5), 2500, 900, 3.0f, 0, 32});
    return s;
}

Sound Landing() {
    Sound s(kRate, 0.4f);
    s.Add(Tone{0, 0.3f, 95, 38, Wave::kSine, 1.0f, Percussive(4)});
    s.Add(NoiseBurst{0, 0.35f, 0.6f, Percussive(6), 0, 0, 1, 500, 41});
    return s;
}

// Heard as its first few milliseconds over and over while a hold lasts: a bright buzz.
Sound Charge() {
    Sound s(kRate, 0.6f);
    // The 2 ms attack matters here: with a slow one, the few milliseconds that get repeated would
    // be almost silent.
    s.Add(Tone{0, 0.6f, 220, 880, Wave::kSaw, 0.4f, Sustained(0.002f, 0.4f, 3), 18, 0.03f});
    // Stays an octave above the saw from start (440 against 220) to end (1760 against 880).
    s.Add(Tone{0, 0.6f, 440, 1760, Wave::kSine, 0.3f, Sustained(0.002f, 0.4f, 3), 23, 0.02f});
    return s;
}

// A fist or a kick landing: a dull body blow with a short slap on top.
Sound Punch() {
    Sound s(kRate, 0.25f);
    s.Add(Tone{0, 0.18f, 210, 60, Wave::kSine, 1.0f, Percussive(5)});
    s.Add(NoiseBurst{0, 0.05f, 0.7f, Percussive(6), 2200, 1200, 1.0f, 0, 51});
    s.Add(NoiseBurst{0, 0.22f, 0.4f, Percussive(6), 0, 0, 1, 700, 52});
    return s;
}

Sound FireShot() {
    Sound s(kRate, 0.7f);
    s.Add(NoiseBurst{0, 0.7f, 0.9f, Sustained(0.03f, 0.1f, 3), 400, 1500, 0.7f, 2500, 61});
    s.Crackle(0.02f, 0.6f, 90, 0.5f, 62);
    s.Add(Tone{0, 0.4f, 120, 220, Wave::kSine, 0.3f, Sustained(0.02f, 0.05f, 4)});
    return s;
}

Sound Thunder() {
    Sound s(kRate, 1.4f);
    s.Add(NoiseBurst{0, 0.12f, 1.0f, Percussive(5), 0, 0, 1, 0, 71});
    s.Crackle(0, 0.25f, 400, 0.8f, 72);
    // The long rumble enters 30 ms after the opening crack and ends at 1.38 s, just inside the 1.4
    // s sound.
    s.Add(NoiseBurst{0.03f, 1.35f, 1.0f, Sustained(0.05f, 0.2f, 3), 0, 0, 1, 180, 73});
    s.Add(Tone{0.02f, 1.0f, 60, 35, Wave::kSine, 0.4f, Sustained(0.02f, 0.1f, 3)});
    return s;
}

// A blade drawn and readied: a bright inharmonic ring.
Sound SwordRing() {
    Sound s(kHighRate, 0.7f);
    s.Add(NoiseBurst{0, 0.08f, 0.4f, Percussive(6), 6000, 3000, 2, 0, 81});
    // The ratios to the first partial are about 1.58, 2.23 and 2.93; whole-number ratios would
    // fuse into one musical note instead of sounding metallic.
    const float partials[] = {2350, 3710, 5230, 6890};
    float level = 0.5f;
    for (float hz : partials) {
        s.Add(Tone{0, 0.7f, hz, hz * 0.998f, Wave::kSine, level, Percussive(3), 5, 0.002f});
        // Higher partials get quieter: 0.5, 0.35, 0.245, then about 0.17.
        level *= 0.7f;
    }
    return s;
}

Sound Cursor() {
    Sound s(kRate, 0.06f);
    s.Add(Tone{0, 0.06f, 1320, 1320, Wave::kSquare, 0.5f, Sustained(0.002f, 0.02f, 4)});
    return s;
}

Sound Select() {
    Sound s(kRate, 0.22f);
    s.Add(Tone{0, 0.08f, 988, 988, Wave::kSquare, 0.45f, Sustained(0.002f, 0.05f, 3)});
    // Begins at 0.07 s, 10 ms before the first note ends, so there is no gap between them.
    s.Add(Tone{0.07f, 0.15f, 1480, 1480, Wave::kSquare, 0.45f, Sustained(0.002f, 0.06f, 3)});
    // Doubles the second note an octave up (2 * 1480) at a third of its level, to brighten it.
    s.Add(Tone{0.07f, 0.15f, 2960, 2960, Wave::kSine, 0.15f, Sustained(0.002f, 0.04f, 3)});
    return s;
}

Sound MeteorLaunch() {
    Sound s(kRate, 0.9f);
    s.Add(Tone{0, 0.9f, 1800, 300, Wave::kTriangle, 0.4f, Sustained(0.02f, 0.3f, 3), 9, 0.01f});
    s.Add(NoiseBurst{0, 0.9f, 0.7f, Sustained(0.05f, 0.3f, 3), 2500, 400, 1.5f, 0, 111});
    return s;
}

Sound Explosion() {
    Sound s(kRate, 1.1f);
    // Holds for 50 ms before decaying, unlike the Percussive hits, which start to fall right after
    // the attack.
    s.Add(NoiseBurst{0, 1.1f, 1.0f, Envelope{0.003f, 0.05f, 4}, 0, 0, 1, 900, 121});
    s.Add(Tone{0, 0.6f, 110, 30, Wave::kSine, 0.8f, Percussive(3)});
    s.Crackle(0.02f, 0.5f, 120, 0.4f, 122);
    return s;
}

Sound Pickup() {
    Sound s(kRate, 0.45f);
    const float notes[] = {1047, 1319, 1568, 2093};
    for (int i = 0; i < 4; ++i) {
        // Notes enter 60 ms apart and all run to the end of the sound: the last starts at 0.18 s
        // and lasts 0.27 s. The loop bound must match the array size.
        float at = i * 0.06f;
        s.Add(Tone{at, 0.45f - at, notes[i], notes[i], Wave::kTriangle, 0.45f, Percussive(4)});
    }
    return s;
}

Sound Door() {
    Sound s(kRate, 1.3f);
    // The creak: a slow rasp whose pitch wanders as the hinge turns.
    s.Add(Tone{0, 0.8f, 180, 240, Wave::kSaw, 0.2f, Sustained(0.08f, 0.5f, 3), 7, 0.08f});
    // Both creak layers end at 0.8 s, exactly where the boom layers start, so a change to the
    // creak's length means moving those starts too.
    s.Add(NoiseBurst{0, 0.8f, 0.3f, Sustained(0.08f, 0.5f, 3), 900, 1300, 4, 0, 141});
    // The stone boom as it comes to rest.
    s.Add(Tone{0.8f, 0.5f, 70, 40, Wave::kSine, 1.0f, Percussive(4)});
    s.Add(NoiseBurst{0.8f, 0.5f, 0.6f, Percussive(5), 0, 0, 1, 400, 142});
    return s;
}

Sound Heal() {
    Sound s(kHighRate, 1.1f);
    const float notes[] = {784, 988, 1175, 1568, 1976, 2349};
    for (int i = 0; i < 6; ++i) {
        // The sixth note starts at 0.45 s and rings for 0.65 s, so the chord builds up and ends
        // together at 1.1 s.
        float at = i * 0.09f;
        s.Add(Tone{at, 1.1f - at, notes[i], notes[i], Wave::kSine, 0.3f, Sustained(0.01f, 0.05f, 3),
                   6, 0.004f});
        // A faint overtone slightly sharp of the octave: 784 Hz gives about 1570.4, which beats
        // slowly against the 1568 Hz note.
        s.Add(Tone{at, 1.1f - at, notes[i] * 2.003f, notes[i] * 2.003f, Wave::kSine, 0.1f,
                   Sustained(0.01f, 0, 4)});
    }
    s.Echo(0.11f, 0.3f);
    return s;
}

// The pitch drops to half over the step, for example 140 to 70 Hz. Pitch and seed are parameters
// so that one recipe serves both step files.
Sound Step(float pitch, uint32_t seed) {
    Sound s(kRate, 0.1f);
    s.Add(Tone{0, 0.08f, pitch, pitch * 0.5f, Wave::kSine, 0.8f, Percussive(5)});
    s.Add(NoiseBurst{0, 0.09f, 0.5f, Percussive(7), 900, 500, 1, 0, seed});
    return s;
}

// The binding hammer's comic squeak.
Sound Squeak() {
    Sound s(kRate, 0.18f);
    s.Add(Tone{0, 0.07f, 900, 1900, Wave::kSine, 0.6f, Sustained(0.002f, 0.04f, 2)});
    // Picks up at 1900 Hz, where the first tone finishes, and overlaps it by 10 ms, so the rise
    // turns into a fall without a break.
    s.Add(Tone{0.06f, 0.12f, 1900, 1400, Wave::kSine, 0.6f, Sustained(0.002f, 0.03f, 4)});
    return s;
}

// A short battle cry: a glottal buzz shaped by the formants of "ha".
Sound Shout() {
    Sound s(kRate, 0.6f);
    // A saw is rich in harmonics, which gives the formants below something to shape; a sine would
    // have nothing near 2600 Hz.
    s.Add(Tone{0, 0.6f, 210, 150, Wave::kSaw, 0.8f, Sustained(0.02f, 0.25f, 3), 5.5f, 0.02f});
    s.Add(NoiseBurst{0, 0.12f, 0.3f, Percussive(4), 0, 0, 1, 0, 191});
    s.Formant(800, 5, 1.0f);
    s.Formant(1200, 6, 0.7f);
    s.Formant(2600, 8, 0.3f);
    return s;
}

Sound Defeat() {
    Sound s(kRate, 0.9f);
    s.Add(Tone{0, 0.9f, 660, 110, Wave::kTriangle, 0.5f, Sustained(0.005f, 0.1f, 3), 12, 0.03f});
    s.Add(NoiseBurst{0.05f, 0.85f, 0.5f, Sustained(0.05f, 0.1f, 3), 3000, 200, 1.5f, 0, 201});
    return s;
}

Sound Warp() {
    Sound s(kRate, 1.3f);
    s.Add(Tone{0, 1.3f, 200, 1600, Wave::kSine, 0.4f, Sustained(0.05f, 0.9f, 4), 14, 0.05f});
    // Runs roughly a fifth above the sine (301 against 200 Hz, 2403 against 1600), slightly off an
    // exact 3:2.
    s.Add(Tone{0, 1.3f, 301, 2403, Wave::kTriangle, 0.25f, Sustained(0.05f, 0.9f, 4), 9, 0.05f});
    s.Add(NoiseBurst{0, 1.3f, 0.3f, Sustained(0.1f, 0.8f, 4), 300, 5000, 4, 0, 211});
    return s;
}

Sound Bird() {
    Sound s(kHighRate, 1.1f);
    // Two groups of three chirps, with a pause between 0.30 and 0.55 s.
    const float starts[] = {0, 0.12f, 0.22f, 0.55f, 0.64f, 0.72f};
    for (int i = 0; i < 6; ++i) {
        // Restarts with each group: 3400, 3750, 4100 Hz. The highest chirp sweeps up to 5945 Hz.
        float hz = 3400 + (i % 3) * 350;
        s.Add(Tone{starts[i], 0.08f, hz, hz * 1.45f, Wave::kSine, 0.5f, Sustained(0.004f, 0.02f, 3),
                   40, 0.03f});
    }
    return s;
}

Sound BossStamp() {
    Sound s(kRate, 0.8f);
    s.Add(Tone{0, 0.7f, 70, 28, Wave::kSine, 1.0f, Percussive(3)});
    s.Add(NoiseBurst{0, 0.8f, 0.8f, Percussive(4), 0, 0, 1, 300, 231});
    s.Add(NoiseBurst{0, 0.06f, 0.5f, Percussive(5), 1500, 600, 1, 0, 232});
    return s;
}

Sound Heartbeat() {
    Sound s(kRate, 0.8f);
    s.Add(Tone{0, 0.18f, 62, 45, Wave::kSine, 1.0f, Percussive(4)});
    // The second, softer beat starts 40 ms after the first ends and is over by 0.42 s, leaving the
    // rest of the 0.8 s as the pause.
    s.Add(Tone{0.22f, 0.2f, 55, 40, Wave::kSine, 0.8f, Percussive(4)});
    return s;
}

struct WaveFile {
    const char* name;
    // A plain function pointer, so a recipe that takes arguments needs a lambda without captures,
    // as the step rows do.
    Sound (*make)();
};

// In the order of the game's wave ids.
const WaveFile kWaves[] = {
    {"Lattack", HeavyHit},
    {"Rattack", LightHit},
    {"swing", Swing},
    {"down", Landing},
    {"churge", Charge},
    {"attack", Punch},
    {"fire", FireShot},
    {"thunder", Thunder},
    {"sword", SwordRing},
    {"cursor", Cursor},
    {"select", Select},
    {"meteo", MeteorLaunch},
    {"bomb", Explosion},
    {"item", Pickup},
    {"door", Door},
    {"heal", Heal},
    {"step", [] { return Step(140, 161); }},
    {"step2", [] { return Step(115, 171); }},
    {"piko", Squeak},
    {"shout", Shout},
    {"lost", Defeat},
    {"warp", Warp},
    {"bird", Bird},
    {"boss", BossStamp},
    {"heart", Heartbeat},
};

// Used for both writing and checking, so the two cannot disagree on a path; "swing" becomes
// "wave/swing.wav". Names must be unique, or two rows would share one path.
std::string PathOf(const WaveFile& w) {
    return std::string("wave/") + w.name + ".wav";
}

void WriteWaves(const Tree& tree) {
    for (const WaveFile& w : kWaves) {
        Sound sound = w.make();
        // The rate comes from the sound itself because recipes use two different rates; a constant
        // here would make some files play at the wrong speed and pitch.
        tree.File(PathOf(w), EncodeWave(sound.Rate(), sound.Render()));
    }
}

// Walks the same table as WriteWaves, so a new row is expected here without further edits.
void ExpectWaves(Expectations& e) {
    e.Folder("wave");
    for (const WaveFile& w : kWaves)
        e.File(PathOf(w), WaveCheck());
}

}  // namespace

// Both functions are local to this file, so this line is what connects them to the rest of the
// generator.
DATAGEN_WRITER(waves, WriteWaves, ExpectWaves);

}  // namespace datagen
