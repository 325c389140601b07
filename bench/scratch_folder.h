#pragma once
// Where a benchmark writes its files: a folder of its own under /tmp, removed with everything in
// it when the benchmark is done, so that runs leave nothing behind. A benchmark that cannot make
// its folder measures nothing, so that failure ends the program.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace bench {

class ScratchFolder {
public:
    // Makes /tmp/tollan-<name>-bench-XXXXXX.
    explicit ScratchFolder(const char* name) {
        std::string pattern = (std::filesystem::temp_directory_path() /
                               (std::string("tollan-") + name + "-bench-XXXXXX"))
                                  .string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("bench scratch folder");
            std::abort();
        }
        path_ = pattern;
    }
    // Leaves the folder first when it was entered.
    ~ScratchFolder() {
        std::error_code ignored;
        if (!previous_.empty()) std::filesystem::current_path(previous_, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Makes the folder the current directory until it goes, for code that writes relative paths.
    void Enter() {
        if (previous_.empty()) previous_ = std::filesystem::current_path();
        if (::chdir(path_.c_str()) != 0) {
            std::perror("bench scratch folder");
            std::abort();
        }
    }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

}  // namespace bench
