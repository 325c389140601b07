#include "host/silent_output.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

namespace host {
namespace {

constexpr size_t kBlockFrames = 1024;  // as a device's buffer: about 23 ms

}  // namespace

SilentOutput::SilentOutput(AudioRenderFn render)
    : render_(std::move(render)), thread_([this] { Run(); }) {}

SilentOutput::~SilentOutput() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

// Every block is taken when the clock reaches its time: blocks that fell due while the thread
// waited (a busy machine) are taken at once, so that the time played keeps up with the clock.
void SilentOutput::Run() {
    using Clock = std::chrono::steady_clock;
    std::vector<int16_t> block(kBlockFrames * 2);
    const Clock::time_point start = Clock::now();
    uint64_t framesTaken = 0;
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        const Clock::duration elapsed = Clock::now() - start;
        const auto framesDue = static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() * kAudioRate /
            1000000);
        while (framesTaken + kBlockFrames <= framesDue) {
            std::fill(block.begin(), block.end(), int16_t{0});
            render_(block.data(), kBlockFrames);
            framesTaken += kBlockFrames;
        }
        const auto nextBlock =
            start + std::chrono::microseconds((framesTaken + kBlockFrames) * 1000000 / kAudioRate);
        wake_.wait_until(lock, nextBlock, [this] { return stopping_; });
    }
}

}  // namespace host
