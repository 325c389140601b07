/*
 * Shares the blocks of one job among the threads through a single atomic word. Run stores the job,
 * publishes a new generation in work_ and joins in; each thread claims blocks in DrawBlocks and
 * counts them in done_, which Run waits on. Run must not be called from two threads at once, since
 * job_, context_ and generation_ are plain members.
 */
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

inline uint32_t GenerationOf(uint64_t work) {
    return static_cast<uint32_t>(work >> 32);
}
inline int NextOf(uint64_t work) {
    return static_cast<int>((work >> 16) & 0xFFFF);
}
inline int CountOf(uint64_t work) {
    return static_cast<int>(work & 0xFFFF);
}

}  // namespace

BandPool::BandPool(int threads) {
    // Thread 0 is the caller, so a count of 4 starts workers 1 to 3.
    for (int i = 1; i < threads; ++i)
        workers_.emplace_back([this, i] { Work(i); });
}

BandPool::~BandPool() {
    stop_.store(true, std::memory_order_release);
    // A generation of no blocks wakes every worker to see the stop.
    work_.store(static_cast<uint64_t>(generation_ + 1) << 32, std::memory_order_release);
    work_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

void BandPool::DrawBlocks(uint32_t generation, int thread) {
    uint64_t work = work_.load(std::memory_order_acquire);
    while (GenerationOf(work) == generation && NextOf(work) < CountOf(work)) {
        // Adding 1 << 16 moves only the next block on: 2 of 10 becomes 3 of 10. If the generation
        // has changed meanwhile, the exchange fails and puts the current word in work, and the
        // loop condition then ends the loop.
        if (!work_.compare_exchange_weak(work, work + (uint64_t{1} << 16),
                                         std::memory_order_acq_rel, std::memory_order_acquire)) {
            continue;
        }
        // The block is ours: Run cannot return, nor start another job, before it is drawn.
        job_(context_, NextOf(work), thread);
        done_.fetch_add(1, std::memory_order_acq_rel);
        work = work_.load(std::memory_order_acquire);
    }
}

void BandPool::Run(Job job, void* context, int blocks) {
    if (workers_.empty() || blocks <= 1) {
        for (int b = 0; b < blocks; ++b)
            job(context, b, 0);
        return;
    }
    job_ = job;
    context_ = context;
    // Relaxed is enough here: the release store of work_ below publishes this along with job_ and
    // context_.
    done_.store(0, std::memory_order_relaxed);
    ++generation_;
    work_.store(static_cast<uint64_t>(generation_) << 32 | static_cast<uint64_t>(blocks),
                std::memory_order_release);
    work_.notify_all();
    DrawBlocks(generation_, 0);
    // Every block is claimed; wait for those still being drawn.
    for (int spins = 0; done_.load(std::memory_order_acquire) < blocks; ++spins) {
        if (spins < kSpins) {
            Pause();
        } else {
            std::this_thread::yield();
        }
    }
}

void BandPool::Work(int thread) {
    uint32_t seen = 0;
    for (;;) {
        uint64_t work = work_.load(std::memory_order_acquire);
        for (int i = 0; i < kSpins && GenerationOf(work) == seen; ++i) {
            Pause();
            work = work_.load(std::memory_order_acquire);
        }
        while (GenerationOf(work) == seen) {
            // A claim also changes the word and can end the wait, so the generation is checked
            // again.
            work_.wait(work, std::memory_order_acquire);
            work = work_.load(std::memory_order_acquire);
        }
        if (stop_.load(std::memory_order_acquire)) return;
        seen = GenerationOf(work);
        DrawBlocks(seen, thread);
    }
}

}  // namespace raster::detail
