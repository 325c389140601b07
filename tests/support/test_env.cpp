#include "support/test_env.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "win32/keyboard.h"
#include "win32/window.h"

namespace testenv {

host::TestHost& ResetPlatform() {
    host::TestHost& testHost = host::InstallTestHost();
    win32::ResetWindowing();
    return testHost;
}

ScratchDir::ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tollan-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot create a scratch folder";
    }
    path_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void ScratchDir::Write(const std::string& relative, const std::string& content) const {
    std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    // A linked file is replaced, never written through to the file it points at.
    if (std::filesystem::is_symlink(file)) std::filesystem::remove(file);
    std::ofstream out(file, std::ios::binary);
    out << content;
}

std::string ScratchDir::Read(const std::string& relative) const {
    std::ifstream in(path_ / relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace testenv
