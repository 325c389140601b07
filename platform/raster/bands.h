#pragma once
// The worker threads that draw bands of the screen. Run hands one job to every thread, the
// calling thread included, and returns once all of them have finished it. Between jobs the
// workers spin for a moment before they sleep, since the draw calls of a frame come in bursts.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace raster::detail {

class BandPool {
public:
    using Job = void (*)(void* context, int band, int bands);

    explicit BandPool(int threads);  // threads in all, the calling one included
    ~BandPool();
    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;

    int Threads() const { return static_cast<int>(workers_.size()) + 1; }
    // job(context, i, Threads()) for every i, i = 0 on the calling thread.
    void Run(Job job, void* context);

private:
    void Work(int band);
    // Waits for a generation other than `seen`, or the stop; false on the stop.
    bool AwaitJob(uint64_t seen);

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable start_, done_;
    std::atomic<uint64_t> generation_{0};
    std::atomic<int> pending_{0};
    std::atomic<bool> stop_{false};
    // Written by Run before it starts a generation, read by the workers after they see it.
    Job job_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace raster::detail
