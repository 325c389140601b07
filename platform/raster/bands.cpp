#include "raster/bands.h"

namespace raster::detail {

BandPool::BandPool(int threads) {
    for (int i = 1; i < threads; ++i)
        workers_.emplace_back([this, i] { Work(i); });
}

BandPool::~BandPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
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
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job_ = job;
        context_ = context;
        pending_ = static_cast<int>(workers_.size());
        ++generation_;
    }
    start_.notify_all();
    job(context, 0, Threads());
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return pending_ == 0; });
}

void BandPool::Work(int band) {
    uint64_t seen = 0;
    for (;;) {
        Job job;
        void* context;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            start_.wait(lock, [&] { return stop_ || generation_ != seen; });
            if (stop_) return;
            seen = generation_;
            job = job_;
            context = context_;
        }
        job(context, band, Threads());
        std::lock_guard<std::mutex> lock(mutex_);
        if (--pending_ == 0) done_.notify_one();
    }
}

}  // namespace raster::detail
