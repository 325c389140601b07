// Runs a fuzz target over every file of its corpus folder, and over every prefix of each file
// (truncated inputs are the commonest hostile files), without libFuzzer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argv[0]);
        return 2;
    }
    LLVMFuzzerInitialize(&argc, &argv);
    std::error_code error;
    if (!std::filesystem::is_directory(argv[1], error)) {
        std::fprintf(stderr, "no corpus folder %s\n", argv[1]);
        return 1;
    }
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[1])) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
        size_t step = bytes.size() > 512 ? bytes.size() / 256 : 1;
        for (size_t size = 0; size < bytes.size(); size += step) {
            std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<long>(size));
            LLVMFuzzerTestOneInput(prefix.data(), prefix.size());
        }
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        ++files;
    }
    std::printf("replayed %d files\n", files);
    return 0;
}
