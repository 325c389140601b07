#pragma once
// An audio output that plays to nothing, for a host that finds no audio device: a thread of its
// own takes the samples at a device's rate, so that everything played into it starts, plays and
// ends in its own time.
#include <condition_variable>
#include <mutex>
#include <thread>

#include "host/host.h"

namespace host {

class SilentOutput {
public:
    // Starts taking `render`'s samples at once.
    explicit SilentOutput(AudioRenderFn render);
    ~SilentOutput();
    SilentOutput(const SilentOutput&) = delete;
    SilentOutput& operator=(const SilentOutput&) = delete;

    // Excludes the output's thread, as the host's audio lock does.
    void Lock() { mutex_.lock(); }
    void Unlock() { mutex_.unlock(); }

private:
    void Run();

    AudioRenderFn render_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace host
