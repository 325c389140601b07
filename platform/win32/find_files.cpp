#include "win32/find_files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "host/faults.h"
#include "win32/host_paths.h"

namespace {

struct Search {
    std::string hostFolder;          // "" for the current folder, else ending with "/"
    std::vector<std::string> names;  // host names that match, in sorted order
    size_t next = 0;
};

struct SearchTable {
    std::map<uintptr_t, Search> searches;
    uintptr_t next = 0x200000;
};

SearchTable& Searches() {
    static SearchTable table;
    return table;
}

char FoldCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// '*' and '?' against a name, without regard to ASCII case.
bool MatchWildcard(const char* pattern, const char* name) {
    if (*pattern == '\0') return *name == '\0';
    if (*pattern == '*') {
        for (const char* rest = name;; ++rest) {
            if (MatchWildcard(pattern + 1, rest)) return true;
            if (*rest == '\0') return false;
        }
    }
    if (*name == '\0') return false;
    if (*pattern != '?' && FoldCase(*pattern) != FoldCase(*name)) return false;
    return MatchWildcard(pattern + 1, name + 1);
}

bool MatchesPattern(const std::string& pattern, const std::string& name) {
    if (pattern == "*" || pattern == "*.*") return true;
    return MatchWildcard(pattern.c_str(), name.c_str());
}

// The attributes of a path from its own (not followed) status.
DWORD AttributesFromStatus(const std::string& hostPath, struct stat st, const std::string& name) {
    DWORD attributes = 0;
    if (S_ISLNK(st.st_mode)) {
        attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
        struct stat target;
        if (::stat(hostPath.c_str(), &target) == 0) st = target;
    }
    if (S_ISDIR(st.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (win32::IsReadOnly(hostPath, st)) attributes |= FILE_ATTRIBUTE_READONLY;
    if (!name.empty() && name[0] == '.' && name != "." && name != "..") {
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    }
    if (attributes == 0) attributes = FILE_ATTRIBUTE_NORMAL;
    return attributes;
}

DWORD AttributesOf(const std::string& hostPath, const std::string& name, bool follow) {
    struct stat st;
    if ((follow ? ::stat(hostPath.c_str(), &st) : ::lstat(hostPath.c_str(), &st)) != 0) {
        SetLastError(win32::ErrorFromErrno(errno));
        return INVALID_FILE_ATTRIBUTES;
    }
    return AttributesFromStatus(hostPath, st, name);
}

std::string LastHostComponent(const std::string& hostPath) {
    size_t slash = hostPath.rfind('/');
    return slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
}

// Fills the record for one found name; false when the name does not fit the record.
bool FillFindData(const Search& search, const std::string& hostName, LPWIN32_FIND_DATAA data) {
    std::string name = win32::FromHostName(hostName);
    if (name.size() >= MAX_PATH) return false;
    std::memset(data, 0, sizeof *data);
    std::string hostPath = search.hostFolder + hostName;
    struct stat st;
    if (::lstat(hostPath.c_str(), &st) == 0) {
        data->dwFileAttributes = AttributesFromStatus(hostPath, st, hostName);
        if (S_ISREG(st.st_mode)) {
            auto size = static_cast<uint64_t>(st.st_size);
            data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
            data->nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
        }
    }
    std::memcpy(data->cFileName, name.c_str(), name.size() + 1);
    return true;
}

// The next name of the search that fits a record.
bool FillNext(Search& search, LPWIN32_FIND_DATAA data) {
    while (search.next < search.names.size()) {
        if (FillFindData(search, search.names[search.next++], data)) return true;
    }
    return false;
}

}  // namespace

HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data) {
    if (faults::ShouldFail("FindFirstFileA") || !pattern || !data) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::string path = pattern;
    size_t separator = win32::LastSeparator(path);
    std::string folder = separator == std::string::npos ? "" : path.substr(0, separator + 1);
    std::string namePattern = separator == std::string::npos ? path : path.substr(separator + 1);

    Search search;
    if (!folder.empty()) {
        search.hostFolder = win32::ResolveHostPath(folder.c_str());
        if (search.hostFolder.empty() || search.hostFolder.back() != '/') search.hostFolder += '/';
    }
    DIR* dir = ::opendir(search.hostFolder.empty() ? "." : search.hostFolder.c_str());
    if (!dir) {
        SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : win32::ErrorFromErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    std::string cp932Pattern = namePattern;
    while (dirent* entry = ::readdir(dir)) {
        if (MatchesPattern(cp932Pattern, win32::FromHostName(entry->d_name))) {
            search.names.emplace_back(entry->d_name);
        }
    }
    ::closedir(dir);
    std::sort(search.names.begin(), search.names.end());
    if (!FillNext(search, data)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    uintptr_t id = Searches().next++;
    Searches().searches.emplace(id, std::move(search));
    SetLastError(ERROR_SUCCESS);
    return reinterpret_cast<HANDLE>(id);
}

BOOL FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA data) {
    auto it = Searches().searches.find(reinterpret_cast<uintptr_t>(find));
    if (it == Searches().searches.end() || !data) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!FillNext(it->second, data)) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    return TRUE;
}

BOOL FindClose(HANDLE find) {
    if (Searches().searches.erase(reinterpret_cast<uintptr_t>(find)) == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

DWORD GetFileAttributesA(LPCSTR path) {
    if (faults::ShouldFail("GetFileAttributesA") || !path || !*path) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    std::string converted = win32::ResolveHostPath(path);
    const std::string hostPath = converted.empty() ? std::string(".") : converted;
    return AttributesOf(hostPath, LastHostComponent(hostPath), win32::EndsWithSeparator(path));
}

namespace win32 {

int OpenSearchCount() {
    return static_cast<int>(Searches().searches.size());
}
}  // namespace win32
