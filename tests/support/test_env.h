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

// A scratch folder laid out as the game's folder: the game's graphics start-up reads its sword
// table from dat/, and a folder without one shows the load failure's box.
class GameFolder : public ScratchDir {
public:
    GameFolder();
    // Lays the generated data set into the folder: its folders made anew, each file a link to the
    // build's copy, except the files of dat/ and combo/, which are copied because the game writes
    // there. A test may remove any one file to see the game without it.
    void LinkGeneratedData() const;
};

}  // namespace testenv
