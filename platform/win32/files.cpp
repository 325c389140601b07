#include "win32/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "encoding/cp932.h"
#include "host/faults.h"
#include "host/log.h"
#include "win32/host_paths.h"

namespace {

thread_local DWORD t_lastError = ERROR_SUCCESS;

struct OpenFile {
    int fd = -1;
    bool canRead = false;
    bool canWrite = false;
    bool folder = false;
    // For what failed: the file's name on this machine, and whether this open made it.
    std::string path;
    bool created = false;
};

struct FileTable {
    std::map<uintptr_t, OpenFile> files;
    uintptr_t next = 0x1000;
};

FileTable& Files() {
    static FileTable table;
    return table;
}

OpenFile* Lookup(HANDLE handle) {
    auto it = Files().files.find(reinterpret_cast<uintptr_t>(handle));
    return it == Files().files.end() ? nullptr : &it->second;
}

bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The entry of `dir` whose name equals `name` without regard to case, if there is one.
bool FindCaseInsensitive(const std::string& dir, const std::string& name, std::string& found) {
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return false;
    bool ok = false;
    while (dirent* entry = ::readdir(d)) {
        if (strcasecmp(entry->d_name, name.c_str()) == 0) {
            found = entry->d_name;
            ok = true;
            break;
        }
    }
    ::closedir(d);
    return ok;
}

// Notes a read that delivered fewer bytes than asked: the program may take the file as broken.
void NoteShortRead(const OpenFile& open, DWORD asked, DWORD got) {
    const long long end = ::lseek(open.fd, 0, SEEK_CUR);
    const char* name = open.path.c_str();
    if (end == 0 && open.created) {
        host::NoteFailure(
            "%s: cannot be read (there was no such file; "
            "an empty one was made in its place)",
            name);
    } else if (end == 0) {
        host::NoteFailure("%s: cannot be read (it is empty)", name);
    } else {
        host::NoteFailure(
            "%s: ends after %lld bytes "
            "(a read of %u bytes from byte %lld came up short)",
            name, end, asked, end - got);
    }
}

}  // namespace

namespace win32 {

std::string ToHostPath(const char* path) {
    if (!path) return {};
    std::string utf8 = cp932::ToUtf8(path);
    for (char& c : utf8) {
        if (c == '\\') c = '/';
    }
    std::string result;
    size_t pos = 0;
    if (!utf8.empty() && utf8[0] == '/') {
        result = "/";
        pos = 1;
    }
    bool resolving = true;
    while (pos <= utf8.size()) {
        size_t slash = utf8.find('/', pos);
        if (slash == std::string::npos) slash = utf8.size();
        std::string part = utf8.substr(pos, slash - pos);
        pos = slash + 1;
        if (part.empty()) continue;
        std::string candidate =
            result.empty() || result.back() == '/' ? result + part : result + "/" + part;
        if (resolving && part != "." && part != ".." && !Exists(candidate)) {
            std::string found;
            std::string dir = result.empty() ? "." : result;
            if (FindCaseInsensitive(dir, part, found)) {
                candidate =
                    result.empty() || result.back() == '/' ? result + found : result + "/" + found;
            } else {
                resolving = false;
            }
        }
        result = candidate;
    }
    return result;
}

std::string FromHostName(const std::string& name) {
    return cp932::FromUtf8(name);
}

DWORD ErrorFromErrno(int error) {
    switch (error) {
        case 0:
            return ERROR_SUCCESS;
        case ENOENT:
            return ERROR_FILE_NOT_FOUND;
        case ENOTDIR:
            return ERROR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return ERROR_ACCESS_DENIED;
        case EEXIST:
            return ERROR_ALREADY_EXISTS;
        case EMFILE:
        case ENFILE:
            return ERROR_TOO_MANY_OPEN_FILES;
        case ENOSPC:
        case EFBIG:
        case EDQUOT:
            return ERROR_DISK_FULL;
        case ENOMEM:
            return ERROR_NOT_ENOUGH_MEMORY;
        case ENAMETOOLONG:
            return ERROR_INVALID_NAME;
        case EBADF:
            return ERROR_INVALID_HANDLE;
        case ENOTEMPTY:
            return ERROR_DIR_NOT_EMPTY;
        case EINVAL:
            return ERROR_INVALID_PARAMETER;
        case EIO:
            return ERROR_READ_FAULT;
        default:
            return ERROR_NOT_SUPPORTED;
    }
}

void IgnoreFileSizeSignal() {
    static std::once_flag once;
    std::call_once(once, [] { ::signal(SIGXFSZ, SIG_IGN); });
}

int OpenFileCount() {
    return static_cast<int>(Files().files.size());
}

}  // namespace win32

namespace {

HANDLE AddHandle(const OpenFile& file) {
    uintptr_t id = Files().next++;
    Files().files.emplace(id, file);
    return reinterpret_cast<HANDLE>(id);
}

HANDLE OpenFolder(const std::string& hostPath, DWORD disposition) {
    if (disposition != OPEN_EXISTING) {
        t_lastError = ERROR_ACCESS_DENIED;
        return INVALID_HANDLE_VALUE;
    }
    int fd = ::open(hostPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        host::NoteFailure("%s: %s", hostPath.c_str(), std::strerror(errno));
        t_lastError = win32::ErrorFromErrno(errno);
        return INVALID_HANDLE_VALUE;
    }
    t_lastError = ERROR_SUCCESS;
    return AddHandle(OpenFile{fd, false, false, true, hostPath, false});
}

}  // namespace

HANDLE CreateFileA(LPCSTR path, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD disposition,
                   DWORD flagsAndAttributes, HANDLE) {
    // A failure noted before belongs to what the program did before this file.
    host::ClearFailureNote();
    if (faults::ShouldFail("CreateFileA") || !path || !*path) {
        t_lastError = path && *path ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND;
        if (path && *path) {
            host::NoteFailure("%s: cannot be opened (a test made CreateFileA fail)",
                              win32::ToHostPath(path).c_str());
        }
        return INVALID_HANDLE_VALUE;
    }
    bool canRead = (access & GENERIC_READ) != 0;
    bool canWrite = (access & GENERIC_WRITE) != 0;
    if (canWrite) win32::IgnoreFileSizeSignal();
    int flags = canRead && canWrite ? O_RDWR : canWrite ? O_WRONLY : O_RDONLY;
    switch (disposition) {
        case CREATE_NEW:
            flags |= O_CREAT | O_EXCL;
            break;
        case CREATE_ALWAYS:
            flags |= O_CREAT | O_TRUNC;
            break;
        case OPEN_EXISTING:
            break;
        case OPEN_ALWAYS:
            flags |= O_CREAT;
            break;
        case TRUNCATE_EXISTING:
            flags |= O_TRUNC;
            break;
        default:
            t_lastError = ERROR_INVALID_PARAMETER;
            return INVALID_HANDLE_VALUE;
    }
    // One look-up of the path when its folders exist as written: files are opened often.
    struct stat st;
    bool existed = false;
    const std::string hostPath = win32::ResolveHostPath(path, &st, &existed);
    if (!existed) existed = ::lstat(hostPath.c_str(), &st) == 0;  // found without regard to case
    if (existed && S_ISLNK(st.st_mode) && ::stat(hostPath.c_str(), &st) != 0) st.st_mode = 0;
    if (existed && S_ISDIR(st.st_mode)) {
        if (flagsAndAttributes & FILE_FLAG_BACKUP_SEMANTICS) {
            return OpenFolder(hostPath, disposition);
        }
        t_lastError = ERROR_ACCESS_DENIED;
        host::NoteFailure("%s: cannot be opened (it is a folder)", hostPath.c_str());
        return INVALID_HANDLE_VALUE;
    }
    int fd = ::open(hostPath.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0) {
        host::NoteFailure("%s: %s", hostPath.c_str(), std::strerror(errno));
        t_lastError = win32::ErrorFromErrno(errno);
        if (t_lastError == ERROR_FILE_NOT_FOUND && hostPath.find('/') != std::string::npos &&
            !Exists(hostPath.substr(0, hostPath.rfind('/')))) {
            t_lastError = ERROR_PATH_NOT_FOUND;
        }
        return INVALID_HANDLE_VALUE;
    }
    // Opening an existing file with an "always" disposition reports that it existed.
    t_lastError = existed && (disposition == OPEN_ALWAYS || disposition == CREATE_ALWAYS)
                      ? ERROR_ALREADY_EXISTS
                      : ERROR_SUCCESS;
    return AddHandle(OpenFile{fd, canRead, canWrite, false, hostPath, !existed});
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPOVERLAPPED) {
    if (bytesRead) *bytesRead = 0;
    OpenFile* open = Lookup(file);
    if (!open) {
        t_lastError = ERROR_INVALID_HANDLE;
        return FALSE;
    }
    if (faults::ShouldFail("ReadFile") || !open->canRead) {
        t_lastError = open->canRead ? ERROR_READ_FAULT : ERROR_ACCESS_DENIED;
        host::NoteFailure("%s: cannot be read (%s)", open->path.c_str(),
                          open->canRead ? "a test made ReadFile fail" : "not opened for reading");
        return FALSE;
    }
    DWORD total = 0;
    auto* out = static_cast<char*>(buffer);
    while (total < bytesToRead) {
        ssize_t n = ::read(open->fd, out + total, bytesToRead - total);
        if (n < 0) {
            if (errno == EINTR) continue;
            host::NoteFailure("%s: cannot be read (%s)", open->path.c_str(), std::strerror(errno));
            t_lastError = win32::ErrorFromErrno(errno);
            if (bytesRead) *bytesRead = total;
            return FALSE;
        }
        if (n == 0) break;
        total += static_cast<DWORD>(n);
    }
    if (total < bytesToRead) NoteShortRead(*open, bytesToRead, total);
    if (bytesRead) *bytesRead = total;
    t_lastError = ERROR_SUCCESS;
    return TRUE;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten,
               LPOVERLAPPED) {
    if (bytesWritten) *bytesWritten = 0;
    OpenFile* open = Lookup(file);
    if (!open) {
        t_lastError = ERROR_INVALID_HANDLE;
        return FALSE;
    }
    if (faults::ShouldFail("WriteFile") || !open->canWrite) {
        t_lastError = open->canWrite ? ERROR_WRITE_FAULT : ERROR_ACCESS_DENIED;
        host::NoteFailure("%s: cannot be written (%s)", open->path.c_str(),
                          open->canWrite ? "a test made WriteFile fail" : "not opened for writing");
        return FALSE;
    }
    DWORD total = 0;
    const auto* in = static_cast<const char*>(buffer);
    while (total < bytesToWrite) {
        ssize_t n = ::write(open->fd, in + total, bytesToWrite - total);
        if (n < 0) {
            if (errno == EINTR) continue;
            host::NoteFailure("%s: cannot be written (%s)", open->path.c_str(),
                              std::strerror(errno));
            t_lastError = win32::ErrorFromErrno(errno);
            if (bytesWritten) *bytesWritten = total;
            return FALSE;
        }
        total += static_cast<DWORD>(n);
    }
    if (bytesWritten) *bytesWritten = total;
    t_lastError = ERROR_SUCCESS;
    return TRUE;
}

BOOL CloseHandle(HANDLE handle) {
    auto it = Files().files.find(reinterpret_cast<uintptr_t>(handle));
    if (it == Files().files.end()) {
        t_lastError = ERROR_INVALID_HANDLE;
        return FALSE;
    }
    int fd = it->second.fd;
    const std::string path = std::move(it->second.path);
    Files().files.erase(it);
    if (::close(fd) != 0) {
        host::NoteFailure("%s: cannot be closed (%s)", path.c_str(), std::strerror(errno));
        t_lastError = win32::ErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

BOOL FlushFileBuffers(HANDLE file) {
    OpenFile* open = Lookup(file);
    if (!open) {
        t_lastError = ERROR_INVALID_HANDLE;
        return FALSE;
    }
    if (faults::ShouldFail("FlushFileBuffers")) {
        t_lastError = ERROR_WRITE_FAULT;
        host::NoteFailure("%s: cannot be flushed (a test made FlushFileBuffers fail)",
                          open->path.c_str());
        return FALSE;
    }
    if ((open->folder ? ::syncfs(open->fd) : ::fsync(open->fd)) != 0) {
        host::NoteFailure("%s: cannot be flushed (%s)", open->path.c_str(), std::strerror(errno));
        t_lastError = win32::ErrorFromErrno(errno);
        return FALSE;
    }
    t_lastError = ERROR_SUCCESS;
    return TRUE;
}

DWORD GetLastError() {
    return t_lastError;
}

void SetLastError(DWORD error) {
    t_lastError = error;
}
