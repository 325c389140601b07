#include "win32/directories.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/faults.h"
#include "host/log.h"
#include "win32/host_paths.h"

namespace {

constexpr size_t kCopyChunk = 1 << 20;
constexpr size_t kTemporaryNameLength = 200;
constexpr char kTemporarySuffix[] = ".copying~";

// A descriptor closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    // Closes now and reports whether everything written reached the file.
    bool Close() {
        int fd = fd_;
        // Forgotten before closing, so the destructor cannot close the number again after it may
        // have been reused for another file.
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// Call it directly after the failing call, before anything else can change errno.
BOOL FailWithErrno() {
    return Fail(win32::ErrorFromErrno(errno));
}

// "/x/y" gives "/x", "/x" gives "/" and "x" gives ".".
std::string HostParent(const std::string& hostPath) {
    size_t slash = hostPath.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : hostPath.substr(0, slash);
}

// Where the copy to `target` is made before it is renamed over the target: a hidden name of its
// own beside the target, the same for every copy of that target, so that the next copy of the
// file finds what a copy cut off by a kill or a power cut left there. The target's name is cut
// so that the temporary name fits wherever the longest target name fits.
std::string TemporaryCopyPath(const std::string& target) {
    std::string name = target.substr(target.rfind('/') + 1).substr(0, kTemporaryNameLength);
    return HostParent(target) + "/." + name + kTemporarySuffix;
}

// Removes a copy that an earlier run left unfinished at `temporary`. ERROR_SUCCESS when the
// name is free; a copy that another process is making at this moment is left alone and refuses.
DWORD RemoveStaleCopy(const std::string& temporary) {
    struct stat st;
    if (::lstat(temporary.c_str(), &st) != 0) return ERROR_SUCCESS;
    if (S_ISDIR(st.st_mode)) return ERROR_ACCESS_DENIED;
    if (S_ISREG(st.st_mode)) {
        Descriptor stale(::open(temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (stale.Get() >= 0 && ::flock(stale.Get(), LOCK_EX | LOCK_NB) != 0) {
            return ERROR_SHARING_VIOLATION;
        }
    }
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) {
        return win32::ErrorFromErrno(errno);
    }
    return ERROR_SUCCESS;
}

// One system call of a copy that tests can make fail (with EIO) or end the process at.
template <typename Call>
bool Step(std::string_view site, Call call) {
    if (faults::ShouldFail(site)) {
        errno = EIO;
        return false;
    }
    return call() == 0;
}

// Flushes a folder's entries (a rename made in it) to the disk.
bool FlushFolder(const std::string& folder) {
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return dir.Get() >= 0 && ::fsync(dir.Get()) == 0;
}

// Copies the bytes through the kernel where it can (no copy through user memory, and shared
// extents where the file system has them), else through a buffer; false with errno set.
bool CopyBytes(int from, int to) {
    bool inKernel = true;
    // Allocated at the first fallback and kept per thread, so copies that stay in the kernel need
    // no buffer.
    static thread_local std::vector<char> buffer;
    for (;;) {
        if (faults::ShouldFail("CopyFileA.write")) {
            errno = EIO;
            return false;
        }
        ssize_t n;
        if (inKernel) {
            n = ::copy_file_range(from, nullptr, to, nullptr, kCopyChunk, 0);
            // These errors are taken to mean that the kernel cannot copy between these two files.
            // Null offsets make copy_file_range advance both file positions, so read and write
            // carry on exactly where it stopped.
            if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS ||
                          errno == EOPNOTSUPP || errno == EBADF)) {
                inKernel = false;
                continue;
            }
        } else {
            if (buffer.empty()) buffer.resize(kCopyChunk);
            n = ::read(from, buffer.data(), buffer.size());
        }
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        // A write may take fewer bytes than asked: if 600000 of 1048576 are written, the next pass
        // writes the remaining 448576. After a kernel copy nothing is left to write and the loop
        // is skipped.
        for (ssize_t done = 0; !inKernel && done < n;) {
            ssize_t written = ::write(to, buffer.data() + done, static_cast<size_t>(n - done));
            if (written < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            done += written;
        }
    }
}

}  // namespace

BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES) {
    if (faults::ShouldFail("CreateDirectoryA")) return Fail(ERROR_ACCESS_DENIED);
    if (!path || !*path) return Fail(ERROR_PATH_NOT_FOUND);
    // The host path resolves existing components without regard to case, so a folder that
    // differs only in case is found here and counts as existing.
    std::string hostPath = win32::ResolveHostPath(path);
    struct stat st;
    // lstat does not follow links, so even a link whose target is missing counts as existing.
    if (::lstat(hostPath.c_str(), &st) == 0) return Fail(ERROR_ALREADY_EXISTS);
    if (::mkdir(hostPath.c_str(), 0777) != 0) {
        // For mkdir, ENOENT means that a parent folder is missing.
        return errno == ENOENT ? Fail(ERROR_PATH_NOT_FOUND) : FailWithErrno();
    }
    win32::NoteEntryAdded(hostPath);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL CopyFileA(LPCSTR existingPath, LPCSTR newPath, BOOL failIfExists) {
    if (faults::ShouldFail("CopyFileA")) return Fail(ERROR_ACCESS_DENIED);
    if (!existingPath || !*existingPath || !newPath || !*newPath) {
        return Fail(ERROR_PATH_NOT_FOUND);
    }
    win32::IgnoreFileSizeSignal();
    std::string source = win32::ResolveHostPath(existingPath);
    struct stat targetStat;
    bool targetKnown = false;
    std::string target = win32::ResolveHostPath(newPath, &targetStat, &targetKnown);

    Descriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.Get() < 0) return FailWithErrno();
    struct stat sourceStat;
    if (::fstat(in.Get(), &sourceStat) != 0) return FailWithErrno();
    if (!S_ISREG(sourceStat.st_mode)) return Fail(ERROR_ACCESS_DENIED);

    if (targetKnown || ::lstat(target.c_str(), &targetStat) == 0) {
        if (failIfExists) return Fail(ERROR_FILE_EXISTS);
        if (S_ISDIR(targetStat.st_mode)) return Fail(ERROR_ACCESS_DENIED);
        if (!S_ISLNK(targetStat.st_mode) &&
            win32::IsReadOnly(targetStat, ::access(target.c_str(), W_OK) == 0)) {
            return Fail(ERROR_ACCESS_DENIED);
        }
    }

    const std::string temporary = TemporaryCopyPath(target);
    DWORD refusal = RemoveStaleCopy(temporary);
    if (refusal != ERROR_SUCCESS) return Fail(refusal);
    Descriptor out(
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (out.Get() < 0) return FailWithErrno();
    // Held until the copy is complete: a second copy of the same file meanwhile leaves it alone.
    ::flock(out.Get(), LOCK_EX | LOCK_NB);
    bool ok = CopyBytes(in.Get(), out.Get());
    int copyError = errno;
    if (ok) {
        ::fchmod(out.Get(), sourceStat.st_mode & 0777);
        const struct timespec times[2] = {sourceStat.st_atim, sourceStat.st_mtim};
        ::futimens(out.Get(), times);
        // The copy starts on its way to the disk now, so that flushing it later (as a caller
        // that needs it on the disk does) finds little left to write.
        ::sync_file_range(out.Get(), 0, 0, SYNC_FILE_RANGE_WRITE);
        ok = out.Close();
        copyError = errno;
    }
    if (ok) {
        ok = Step("CopyFileA.rename", [&] { return ::rename(temporary.c_str(), target.c_str()); });
        copyError = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        errno = copyError;
        return FailWithErrno();
    }
    win32::NoteEntryAdded(target);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL MoveFileExA(LPCSTR existingPath, LPCSTR newPath, DWORD flags) {
    if (faults::ShouldFail("MoveFileExA")) return Fail(ERROR_ACCESS_DENIED);
    if (!existingPath || !*existingPath || !newPath || !*newPath) {
        return Fail(ERROR_PATH_NOT_FOUND);
    }
    if (flags & ~(MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    std::string source = win32::ResolveHostPath(existingPath);
    struct stat sourceStat;
    if (::lstat(source.c_str(), &sourceStat) != 0) return FailWithErrno();
    struct stat targetStat;
    bool targetKnown = false;
    std::string target = win32::ResolveHostPath(newPath, &targetStat, &targetKnown);
    if (targetKnown || ::lstat(target.c_str(), &targetStat) == 0) {
        if (!(flags & MOVEFILE_REPLACE_EXISTING)) return Fail(ERROR_ALREADY_EXISTS);
        if (S_ISDIR(targetStat.st_mode)) return Fail(ERROR_ACCESS_DENIED);
    }
    if (::rename(source.c_str(), target.c_str()) != 0) {
        host::NoteFailure("%s: cannot be put in the place of %s (%s)", source.c_str(),
                          target.c_str(), std::strerror(errno));
        return FailWithErrno();
    }
    win32::NoteEntryAdded(target);
    if ((flags & MOVEFILE_WRITE_THROUGH) && !FlushFolder(HostParent(target))) {
        return FailWithErrno();
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL DeleteFileA(LPCSTR path) {
    if (faults::ShouldFail("DeleteFileA")) return Fail(ERROR_ACCESS_DENIED);
    if (!path || !*path) return Fail(ERROR_PATH_NOT_FOUND);
    std::string hostPath = win32::ResolveHostPath(path);
    struct stat st;
    if (::lstat(hostPath.c_str(), &st) != 0) return FailWithErrno();
    // A link to a folder passes this test, because lstat describes the link; unlink then removes
    // only the link.
    if (S_ISDIR(st.st_mode)) return Fail(ERROR_ACCESS_DENIED);
    if (::unlink(hostPath.c_str()) != 0) return FailWithErrno();
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}
