#pragma once
// The one mixer of a DirectSound device: 44.1 kHz stereo 16-bit, pulled by the host's audio
// thread. DirectMusic attaches its synthesizer here.
#include <cstddef>

#include "dsound/dsound.h"

namespace dsound {

// Something that plays into the mixer, called on the audio thread with the host's audio lock held.
class MixSource {
public:
    virtual ~MixSource() = default;
    // Adds `frames` stereo frames (interleaved, 16-bit scale) into `mix`.
    virtual void MixInto(float* mix, size_t frames) = 0;
};

// Attaches a source to the mixer of `device` (a device of this layer); false otherwise. The
// source must be detached before it goes.
bool AttachSource(IDirectSound* device, MixSource* source);
void DetachSource(IDirectSound* device, MixSource* source);

}  // namespace dsound
