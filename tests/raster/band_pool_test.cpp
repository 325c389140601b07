// The band threads: every block of a job drawn exactly once, and every block drawn before Run
// returns, whatever the thread count and however the blocks fall on the threads.
#include "raster/bands.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

struct Tally {
    std::vector<std::atomic<int>> drawn;
    std::atomic<int> total{0};
    std::atomic<int> badThread{0};
    int threads = 0;
    explicit Tally(int blocks) : drawn(static_cast<size_t>(blocks)) {}
};

void CountBlock(void* context, int block, int thread) {
    Tally& tally = *static_cast<Tally*>(context);
    if (thread < 0 || thread >= tally.threads) tally.badThread.fetch_add(1);
    // Uneven work, so that the threads overtake one another.
    volatile int spin = 0;
    for (int i = 0; i < (block % 7) * 200; ++i)
        spin = spin + 1;
    tally.drawn[static_cast<size_t>(block)].fetch_add(1);
    tally.total.fetch_add(1);
}

TEST(BandPool, DrawsEveryBlockOnceBeforeItReturns) {
    for (int threads : {1, 2, 3, 8}) {
        raster::detail::BandPool pool(threads);
        for (int blocks : {0, 1, 2, 7, 60, 1000}) {
            for (int run = 0; run < 40; ++run) {
                Tally tally(blocks);
                tally.threads = threads;
                pool.Run(CountBlock, &tally, blocks);
                // Read at once: a block still being drawn would be missing here.
                ASSERT_EQ(tally.total.load(), blocks)
                    << threads << " threads, " << blocks << " blocks, run " << run;
                for (int b = 0; b < blocks; ++b)
                    ASSERT_EQ(tally.drawn[static_cast<size_t>(b)].load(), 1) << "block " << b;
                ASSERT_EQ(tally.badThread.load(), 0);
            }
        }
    }
}

}  // namespace
