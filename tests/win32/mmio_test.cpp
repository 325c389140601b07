// Multimedia file reads open data files only.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_env.h"
#include "win32/mmio.h"

namespace {

TEST(Mmio, OpensOnlyRegularFiles) {
    testenv::ResetPlatform();
    testenv::ScratchDir dir;
    dir.Write("wave/a.wav", "RIFF");
    HMMIO file = mmioOpenA(const_cast<char*>("wave\\a.wav"), nullptr, MMIO_READ);
    ASSERT_NE(file, nullptr);
    mmioClose(file, 0);
    for (const char* path : {"wave", ".", "/", "/dev/zero", "/dev/null"}) {
        EXPECT_EQ(mmioOpenA(const_cast<char*>(path), nullptr, MMIO_READ), nullptr) << path;
    }
}

}  // namespace
