#include "win32/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace win32 {
namespace {

// Closes a descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

void SetError(std::string* error, const std::string& reason) {
    if (error) *error = reason;
}

template <typename Bytes>
bool ReadInto(const std::string& hostPath, size_t limit, Bytes& bytes, std::string* error) {
    bytes.clear();
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; it is refused below.
    Descriptor file(open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.Get() < 0) {
        SetError(error, std::string("cannot open: ") + std::strerror(errno));
        return false;
    }
    struct stat status {};
    if (fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        SetError(error, "not a regular file");
        return false;
    }
    if (status.st_size < 0 || static_cast<uint64_t>(status.st_size) > limit) {
        SetError(error, "file too large");
        return false;
    }
    bytes.resize(static_cast<size_t>(status.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t got =
            read(file.Get(), reinterpret_cast<char*>(bytes.data()) + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            SetError(error, std::string("read failed: ") + std::strerror(errno));
            bytes.clear();
            return false;
        }
        if (got == 0) break;  // the file shrank while read: keep what it holds
        done += static_cast<size_t>(got);
    }
    bytes.resize(done);
    return true;
}

}  // namespace

bool IsRegularFile(const std::string& hostPath) {
    struct stat status {};
    return stat(hostPath.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool ReadRegularFile(const std::string& hostPath, size_t limit, std::vector<uint8_t>& bytes,
                     std::string* error) {
    return ReadInto(hostPath, limit, bytes, error);
}

bool ReadRegularFile(const std::string& hostPath, size_t limit, std::string& bytes,
                     std::string* error) {
    return ReadInto(hostPath, limit, bytes, error);
}

}  // namespace win32
