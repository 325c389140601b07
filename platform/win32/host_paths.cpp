#include "win32/host_paths.h"

#include <dirent.h>
#include <strings.h>
#include <unistd.h>

#include <unordered_map>

#include "encoding/cp932.h"
#include "win32/files.h"

namespace win32 {
namespace {

std::string FoldCase(const std::string& name) {
    std::string folded = name;
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

bool SameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The names of the folder looked in last, by their case-folded form. A copy run creates one file
// after another in the same folder; reading the whole folder for each would cost the square of
// its size. The listing is kept while the folder's modification time shows no other change.
struct FolderListing {
    std::string folder;
    dev_t device = 0;
    ino_t inode = 0;
    struct timespec modified = {};
    std::unordered_map<std::string, std::string> names;

    bool Matches(const std::string& path, const struct stat& st) const {
        return folder == path && device == st.st_dev && inode == st.st_ino &&
               SameTime(modified, st.st_mtim);
    }
};

thread_local FolderListing t_listing;

void ReadListing(const std::string& folder, const struct stat& st) {
    t_listing = FolderListing{folder, st.st_dev, st.st_ino, st.st_mtim, {}};
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* entry = ::readdir(dir))
            t_listing.names.emplace(FoldCase(entry->d_name), entry->d_name);
        ::closedir(dir);
    }
}

// The entry of the folder named like `name` without regard to case, or `name` itself.
std::string FindInFolder(const std::string& folder, const struct stat& st,
                         const std::string& name) {
    if (!t_listing.Matches(folder, st)) ReadListing(folder, st);
    auto found = t_listing.names.find(FoldCase(name));
    return found == t_listing.names.end() ? name : found->second;
}

}  // namespace

void NoteEntryAdded(const std::string& hostPath) {
    size_t slash = hostPath.rfind('/');
    std::string folder = slash == std::string::npos ? "." : hostPath.substr(0, slash);
    struct stat st;
    if (t_listing.folder != folder || ::lstat(folder.c_str(), &st) != 0 ||
        st.st_dev != t_listing.device || st.st_ino != t_listing.inode) {
        return;
    }
    t_listing.modified = st.st_mtim;
    t_listing.names.emplace(FoldCase(hostPath.substr(slash + 1)), hostPath.substr(slash + 1));
}

size_t LastSeparator(const std::string& path) {
    size_t last = std::string::npos;
    for (size_t i = 0; i < path.size(); ++i) {
        auto byte = static_cast<uint8_t>(path[i]);
        if (cp932::IsLeadByte(byte) && i + 1 < path.size()) {
            ++i;
            continue;
        }
        if (byte == '\\' || byte == '/') last = i;
    }
    return last;
}

std::string ResolveHostPath(const char* path, struct stat* status, bool* known) {
    if (known) *known = false;
    if (!path) return {};
    std::string utf8 = cp932::ToUtf8(path);
    std::string host;
    host.reserve(utf8.size());
    for (char c : utf8) {
        if (c == '\\') c = '/';
        if (c == '/' && !host.empty() && host.back() == '/') continue;
        host += c;
    }
    if (host.size() > 1 && host.back() == '/') host.pop_back();
    struct stat st;
    if (host.empty()) return host;
    if (::lstat(host.c_str(), &st) == 0) {
        if (status) *status = st;
        if (known) *known = true;
        return host;
    }
    size_t slash = host.rfind('/');
    if (slash == std::string::npos || slash == 0) return ToHostPath(path);
    std::string folder = host.substr(0, slash);
    std::string name = host.substr(slash + 1);
    if (name == "." || name == ".." || ::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return ToHostPath(path);
    }
    return folder + "/" + FindInFolder(folder, st, name);
}

bool EndsWithSeparator(const std::string& path) {
    return !path.empty() && LastSeparator(path) == path.size() - 1;
}

bool IsReadOnly(const struct stat& st, bool userMayWrite) {
    if (!userMayWrite) return true;
    mode_t writeBit = st.st_uid == ::geteuid()   ? S_IWUSR
                      : st.st_gid == ::getegid() ? S_IWGRP
                                                 : S_IWOTH;
    return (st.st_mode & writeBit) == 0;
}

}  // namespace win32
