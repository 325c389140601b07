#include "support/test_env.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "raster/raster.h"
#include "win32/keyboard.h"
#include "win32/window.h"

namespace testenv {

host::TestHost& ResetPlatform() {
    host::TestHost& testHost = host::InstallTestHost();
    // Test programs run side by side: each draws on one thread (the picture test covers the
    // banded threads).
    raster::SetThreadCount(1);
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

GameFolder::GameFolder() {
    std::filesystem::create_directories(Path() / "dat");
}

namespace {

// A hard link where the build and the scratch folder share a file system (the game then sees a
// plain file), else a symbolic link.
void LinkFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
    std::filesystem::create_hard_link(from, to, error);
    if (error) std::filesystem::create_symlink(from, to);
}

}  // namespace

void GameFolder::LinkGeneratedData() const {
    namespace fs = std::filesystem;
    const fs::path data = TOLLAN_DATA_DIR;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data)) {
        const fs::path relative = fs::relative(entry.path(), data);
        const fs::path target = Path() / relative;
        if (entry.is_directory()) {
            fs::create_directories(target);
            continue;
        }
        const std::string top = relative.begin()->string();
        fs::remove(target);
        if (top == "dat" || top == "combo")
            fs::copy_file(entry.path(), target);
        else
            LinkFile(entry.path(), target);
    }
}

void ScratchDir::Write(const std::string& relative, const std::string& content) const {
    std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    // A linked file of the data set is replaced, never written through.
    std::filesystem::remove(file);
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
