#pragma once
// A small synthesiser for the sound effects: oscillators and noise with pitch sweeps, envelopes
// with short attacks and smooth tails, and resonant filters. Everything is mixed into one float
// buffer and rendered as 16-bit samples with its end faded so that nothing clicks.
#include <cstdint>
#include <vector>

namespace datagen {

enum class Wave { kSine, kTriangle, kSquare, kSaw };

// Attack, then an exponential-style decay to silence at the end of the note.
struct Envelope {
    float attack = 0.003f;  // seconds
    float hold = 0.0f;      // seconds at full level after the attack
    float curve = 3.0f;     // decay steepness; higher falls faster
};

struct Tone {
    float start = 0, length = 0.2f;  // seconds
    float fromHz = 440, toHz = 440;  // exponential sweep over the length
    Wave wave = Wave::kSine;
    float level = 0.5f;
    Envelope envelope;
    float vibratoHz = 0, vibratoDepth = 0;  // depth as a frequency ratio, e.g. 0.02
};

struct NoiseBurst {
    float start = 0, length = 0.2f;
    float level = 0.5f;
    Envelope envelope;
    // Band-pass centre sweep (Hz) and resonance; fromHz 0 leaves the noise unfiltered.
    float fromHz = 0, toHz = 0, q = 1.0f;
    float lowpassHz = 0;  // extra gentle low-pass; 0 for none
    uint32_t seed = 1;
};

class Sound {
public:
    Sound(uint32_t sampleRate, float seconds);
    void Add(const Tone& tone);
    void Add(const NoiseBurst& noise);
    // A crackle of tiny clicks (fire, static), made smooth by a short decay per click.
    void Crackle(float start, float length, float perSecond, float level, uint32_t seed);
    // Applies a band-pass over the whole sound (formants for voices).
    void Formant(float hz, float q, float gain);
    // Mixes another sound onto this one.
    void Mix(const Sound& other, float level);
    void Echo(float delaySeconds, float feedback);

    uint32_t Rate() const { return rate_; }
    // Normalises to the peak, fades in and out over a few milliseconds and converts.
    std::vector<int16_t> Render(float peak = 0.8f) const;

private:
    float EnvelopeAt(const Envelope& e, float t, float length) const;
    uint32_t rate_;
    std::vector<float> samples_;
    std::vector<float> formantSource_;
};

}  // namespace datagen
