#include "raster/bands.h"

namespace raster::detail {
namespace {

constexpr int kSpins = 4000;  // about a tenth of a millisecond

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

}  // namespace

BandPool::BandPool(int threads) {
    for (int i = 1; i < threads; ++i)
        workers_.emplace_back([this, i] { Work(i); });
}

BandPool::~BandPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_.store(true);
    }
    start_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

void BandPool::Run(Job job, void* context) {
    if (workers_.empty()) {
        job(context, 0, 1);
        return;
    }
    job_ = job;
    context_ = context;
    pending_.store(static_cast<int>(workers_.size()), std::memory_order_relaxed);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        generation_.fetch_add(1, std::memory_order_release);
    }
    start_.notify_all();
    job(context, 0, Threads());
    for (int i = 0; i < kSpins; ++i) {
        if (pending_.load(std::memory_order_acquire) == 0) return;
        Pause();
    }
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return pending_.load(std::memory_order_acquire) == 0; });
}

bool BandPool::AwaitJob(uint64_t seen) {
    for (int i = 0; i < kSpins; ++i) {
        if (stop_.load(std::memory_order_acquire)) return false;
        if (generation_.load(std::memory_order_acquire) != seen) return true;
        Pause();
    }
    std::unique_lock<std::mutex> lock(mutex_);
    start_.wait(lock, [&] {
        return stop_.load(std::memory_order_acquire) ||
               generation_.load(std::memory_order_acquire) != seen;
    });
    return !stop_.load(std::memory_order_acquire);
}

void BandPool::Work(int band) {
    uint64_t seen = 0;
    while (AwaitJob(seen)) {
        seen = generation_.load(std::memory_order_acquire);
        job_(context_, band, Threads());
        if (pending_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            std::lock_guard<std::mutex> lock(mutex_);
            done_.notify_one();
        }
    }
}

}  // namespace raster::detail
