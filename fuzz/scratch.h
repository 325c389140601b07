#pragma once
// Where the fuzz targets write their inputs: one folder per program in memory (/dev/shm, else
// /tmp), removed with everything the target wrote there when the program ends. An input is
// written every run, and on a disk each write would wait on the other programs' writes. A target
// that cannot write its input tests nothing, so every failure here aborts.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

namespace fuzz {

// The input bytes as the whole of the file at `path`.
inline void WriteInput(const char* path, const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(path, "wb");
    if (!file) std::abort();
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    if (std::fclose(file) != 0 || !written) std::abort();
}

// The input as a new file that takes the place of the one at `path`: readers that keep what
// they parsed while the file's identity, size and time stay the same (the profile calls) see a
// new file every run, even one written within the same clock tick at the same size.
inline void ReplaceInput(const char* path, const uint8_t* data, size_t size) {
    const std::string fresh = std::string(path) + ".new";
    WriteInput(fresh.c_str(), data, size);
    if (std::rename(fresh.c_str(), path) != 0) std::abort();
}

namespace detail {

struct Scratch {
    std::string folder;
    std::vector<std::string> subfolders;
    void (*removeFiles)() = nullptr;
    std::string file;  // a single input file's path, or empty
};

inline Scratch& TheScratch() {
    static Scratch scratch;
    return scratch;
}

inline void RemoveScratch() {
    Scratch& s = TheScratch();
    if (s.removeFiles) {
        s.removeFiles();  // by the game's relative paths, from the folder
        const int left = ::chdir("/");
        (void)left;
    }
    if (!s.file.empty()) ::unlink(s.file.c_str());
    for (auto it = s.subfolders.rbegin(); it != s.subfolders.rend(); ++it)
        ::rmdir((s.folder + "/" + *it).c_str());
    ::rmdir(s.folder.c_str());
}

// Makes tollan-<name>-fuzz-XXXXXX and its subfolders once per program.
inline Scratch& MakeScratch(const char* name, std::initializer_list<const char*> subfolders) {
    Scratch& s = TheScratch();
    if (!s.folder.empty()) return s;
    const char* base = ::access("/dev/shm", W_OK | X_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/tollan-" + name + "-fuzz-XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
    s.folder = pattern;
    std::atexit(RemoveScratch);
    for (const char* sub : subfolders) {
        if (::mkdir((s.folder + "/" + sub).c_str(), 0755) != 0) std::abort();
        s.subfolders.push_back(sub);
    }
    return s;
}

}  // namespace detail

// The path of the program's one input file, `file` in its scratch folder.
inline const std::string& ScratchFile(const char* name, const char* file) {
    detail::Scratch& s = detail::MakeScratch(name, {});
    if (s.file.empty()) s.file = s.folder + "/" + file;
    return s.file;
}

// Makes the program's scratch folder, with `subfolders`, the current directory, as a game folder
// for targets that read files by the game's own relative paths. `removeFiles` deletes what the
// target wrote there; it runs when the program ends, before the folders are removed.
inline void EnterScratchFolder(const char* name, std::initializer_list<const char*> subfolders,
                               void (*removeFiles)()) {
    detail::Scratch& s = detail::MakeScratch(name, subfolders);
    s.removeFiles = removeFiles;
    if (::chdir(s.folder.c_str()) != 0) std::abort();
}

}  // namespace fuzz
