#pragma once
// The worker threads that draw bands of the screen. Run hands out the blocks of rows of one job
// to whichever thread asks first, the calling thread included, and returns once every block is
// drawn: a thread that wakes late or is held up by the system leaves its share to the others
// instead of holding up the frame. Between jobs the workers spin for a moment before they
// sleep, since the draw calls of a frame come in bursts.
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace raster::detail {

class BandPool {
public:
    // Draws block `block` of `context` on thread `thread` (0 is the calling thread).
    using Job = void (*)(void* context, int block, int thread);
    static constexpr int kMaxBlocks = 0xFFFF;

    explicit BandPool(int threads);  // threads in all, the calling one included
    ~BandPool();
    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;

    int Threads() const { return static_cast<int>(workers_.size()) + 1; }
    // job(context, b, some thread) once for every b in 0..blocks - 1 (at most kMaxBlocks).
    void Run(Job job, void* context, int blocks);

private:
    void Work(int thread);
    // Draws blocks of `generation` as long as any is left unclaimed.
    void DrawBlocks(uint32_t generation, int thread);

    std::vector<std::thread> workers_;
    // The job's generation (high 32 bits), its next unclaimed block (16 bits) and its block count
    // (low 16 bits): a block is claimed by moving the next block on in the same generation.
    std::atomic<uint64_t> work_{0};
    std::atomic<int> done_{0};  // blocks of the current job drawn
    std::atomic<bool> stop_{false};
    uint32_t generation_ = 0;
    // Written by Run before it publishes a generation; read by a thread once it holds a block.
    Job job_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace raster::detail
