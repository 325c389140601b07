/*
 * Builds a sound effect in one float buffer of fixed length and converts it to 16-bit samples at
 * the end. Tones, noise and clicks are summed without a limit and cut off at the buffer's end, and
 * Render then scales by the loudest sample, so levels matter only relative to each other. Formant
 * and Echo work on what the buffer holds when they are called, so sources have to be added before
 * them.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

#include "canvas.h"

namespace datagen {
namespace {

constexpr float kTwoPi = 6.2831853f;

// The phase counts cycles, not radians, and only its fraction is used. The triangle goes from -1
// at 0 through 0 at a quarter to 1 at a half and back.
float Oscillate(Wave wave, float phase) {
    float p = phase - std::floor(phase);
    switch (wave) {
        case Wave::kSine:
            return std::sin(kTwoPi * p);
        case Wave::kTriangle:
            return p < 0.5f ? 4 * p - 1 : 3 - 4 * p;
        case Wave::kSquare:
            return p < 0.5f ? 0.8f : -0.8f;
        case Wave::kSaw:
            return 2 * p - 1;
    }
    return 0;
}

// A state-variable band-pass (RBJ biquad), retuned per sample for sweeps.
class BandPass {
public:
    float Run(float x, float hz, float q, float rate) {
        // The centre is kept between 20 Hz and just under half the sample rate, beyond which the
        // filter formula no longer holds.
        float w = kTwoPi * std::clamp(hz, 20.0f, rate * 0.45f) / rate;
        float alpha = std::sin(w) / (2 * q);
        float a0 = 1 + alpha;
        float b0 = alpha / a0, b2 = -alpha / a0;
        float a1 = -2 * std::cos(w) / a0, a2 = (1 - alpha) / a0;
        // The history carries over while the coefficients change, so a sweep stays continuous.
        // Each sound needs its own BandPass for the same reason.
        float y = b0 * x + b2 * x2_ - a1 * y1_ - a2 * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace

Sound::Sound(uint32_t sampleRate, float seconds)
    : rate_(sampleRate), samples_(static_cast<size_t>(seconds * sampleRate), 0.0f) {}

float Sound::EnvelopeAt(const Envelope& e, float t, float length) const {
    if (t < 0 || t >= length) return 0;
    if (t < e.attack) return t / e.attack;
    float decayStart = e.attack + e.hold;
    if (t < decayStart) return 1;
    // Runs from 0 to 1 over what is left after attack and hold. With curve 3 the level halfway is
    // about 0.18. The curve must not be 0, or the final division is 0 by 0.
    float u = (t - decayStart) / std::max(length - decayStart, 1e-4f);
    // Exponential fall shaped to reach exactly zero at the end.
    float k = std::exp(-e.curve * u) - std::exp(-e.curve);
    return k / (1 - std::exp(-e.curve));
}

void Sound::Add(const Tone& tone) {
    auto first = static_cast<size_t>(tone.start * rate_);
    auto count = static_cast<size_t>(tone.length * rate_);
    float phase = 0;
    for (size_t i = 0; i < count && first + i < samples_.size(); ++i) {
        float t = static_cast<float>(i) / rate_;
        float u = t / tone.length;
        // Equal times give equal ratios: a sweep from 440 to 880 Hz passes 622 Hz halfway. fromHz
        // must not be 0.
        float hz = tone.fromHz * std::pow(tone.toHz / tone.fromHz, u);
        if (tone.vibratoHz > 0) hz *= 1 + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoHz * t);
        // Summing the steps keeps the wave unbroken while the pitch moves; multiplying the time by
        // the current pitch would not.
        phase += hz / rate_;
        samples_[first + i] +=
            Oscillate(tone.wave, phase) * tone.level * EnvelopeAt(tone.envelope, t, tone.length);
    }
}

void Sound::Add(const NoiseBurst& noise) {
    auto first = static_cast<size_t>(noise.start * rate_);
    auto count = static_cast<size_t>(noise.length * rate_);
    Random random(noise.seed);
    BandPass band;
    float low = 0;
    for (size_t i = 0; i < count && first + i < samples_.size(); ++i) {
        float t = static_cast<float>(i) / rate_;
        float x = random.Uniform(-1, 1);
        if (noise.fromHz > 0) {
            float hz = noise.fromHz * std::pow(noise.toHz / noise.fromHz, t / noise.length);
            // A higher q lets a narrower band of noise through, so the result is raised by the
            // root of q to make up for the loss.
            x = band.Run(x, hz, noise.q, static_cast<float>(rate_)) * std::sqrt(noise.q) * 2;
        }
        if (noise.lowpassHz > 0) {
            float k = 1 - std::exp(-kTwoPi * noise.lowpassHz / rate_);
            low += (x - low) * k;
            x = low * 1.5f;
        }
        samples_[first + i] += x * noise.level * EnvelopeAt(noise.envelope, t, noise.length);
    }
}

void Sound::Crackle(float start, float length, float perSecond, float level, uint32_t seed) {
    Random random(seed);
    auto clicks = static_cast<int>(length * perSecond);
    for (int c = 0; c < clicks; ++c) {
        float at = start + random.Uniform(0, length);
        float amp = level * random.Uniform(0.3f, 1.0f) * (1 - (at - start) / length);
        float sign = random.Uniform(0, 1) < 0.5f ? -1.0f : 1.0f;
        auto first = static_cast<size_t>(at * rate_);
        // Each click lasts 2 ms, by which time its decay has reached about 0.25%, so cutting it
        // there is inaudible.
        for (size_t i = 0; i < rate_ / 500 && first + i < samples_.size(); ++i) {
            float t = static_cast<float>(i) / rate_;
            samples_[first + i] += sign * amp * std::exp(-t * 3000) * std::sin(kTwoPi * 2500 * t);
        }
    }
}

void Sound::Formant(float hz, float q, float gain) {
    // The first call keeps the dry sound and clears the buffer. Later calls filter that same copy,
    // so formants add up side by side instead of filtering each other.
    if (formantSource_.empty()) {
        formantSource_ = samples_;
        std::fill(samples_.begin(), samples_.end(), 0.0f);
    }
    BandPass band;
    for (size_t i = 0; i < samples_.size(); ++i)
        samples_[i] += band.Run(formantSource_[i], hz, q, static_cast<float>(rate_)) * gain;
}

void Sound::Mix(const Sound& other, float level) {
    for (size_t i = 0; i < samples_.size() && i < other.samples_.size(); ++i)
        samples_[i] += other.samples_[i] * level;
}

void Sound::Echo(float delaySeconds, float feedback) {
    auto delay = static_cast<size_t>(delaySeconds * rate_);
    // Going forwards in place makes echoes of echoes: each repeat is the previous one times
    // feedback.
    for (size_t i = delay; i < samples_.size(); ++i)
        samples_[i] += samples_[i - delay] * feedback;
}

std::vector<int16_t> Sound::Render(float peak) const {
    // The small floor keeps a silent buffer from dividing by zero.
    float highest = 1e-6f;
    for (float s : samples_)
        highest = std::max(highest, std::fabs(s));
    float gain = peak / highest;
    size_t fade = rate_ / 200;  // 5 ms
    std::vector<int16_t> out(samples_.size());
    for (size_t i = 0; i < samples_.size(); ++i) {
        float k = gain;
        if (i < rate_ / 2000) k *= static_cast<float>(i) / (rate_ / 2000);
        if (i + fade > samples_.size()) k *= static_cast<float>(samples_.size() - i) / fade;
        out[i] =
            static_cast<int16_t>(std::lround(std::clamp(samples_[i] * k, -1.0f, 1.0f) * 32767));
    }
    return out;
}

}  // namespace datagen
