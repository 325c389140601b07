#pragma once
// Shared set-up of the tests: a fresh headless host and stand-in state, and a scratch folder that
// is the current directory for the test's lifetime.
#include <filesystem>
#include <string>

#include "host/test/test_host.h"

namespace testenv {

// Installs a fresh test host and forgets every window, queued message, key and injected fault.
host::TestHost& ResetPlatform();

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Writes a file below the folder, creating its folders; a link there is replaced by the file.
    void Write(const std::string& relative, const std::string& content) const;
    std::string Read(const std::string& relative) const;

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

}  // namespace testenv
