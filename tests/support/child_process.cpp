#include "support/child_process.h"

#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "host/faults.h"

namespace testenv {

namespace {

// The user "nobody" of Debian, which owns nothing and may do nothing special.
constexpr uid_t kOrdinaryUser = 65534;
constexpr gid_t kOrdinaryGroup = 65534;

void WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

}  // namespace

ChildOutcome RunInChild(
    const std::function<int(const std::function<void(const std::string&)>& report)>& body) {
    ChildOutcome outcome;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return outcome;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return outcome;
    }
    if (child == 0) {
        ::close(pipeFds[0]);
        const int code = body([&](const std::string& text) { WriteAll(pipeFds[1], text); });
        ::_exit(code);  // no destructors or exit handlers of the test process
    }
    ::close(pipeFds[1]);
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        outcome.output.append(buffer, static_cast<size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    outcome.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
    return outcome;
}

void KillAtEachCall(std::initializer_list<const char*> sites, const std::function<void()>& prepare,
                    const std::function<void()>& work,
                    const std::function<void(const std::string& site, int call)>& check) {
    std::vector<std::pair<std::string, int>> calls;
    faults::ClearAll();
    prepare();
    faults::ClearAll();
    work();
    for (const char* site : sites) {
        calls.emplace_back(site, faults::CallCount(site));
        EXPECT_GT(calls.back().second, 0) << "the work never calls " << site;
    }
    faults::ClearAll();
    for (const auto& [site, count] : calls) {
        for (int call = 0; call < count; ++call) {
            SCOPED_TRACE(testing::Message() << "killed at " << site << " call " << call);
            prepare();
            const ChildOutcome outcome = RunInChild([&](const auto&) {
                faults::ClearAll();
                faults::KillAtCall(site, call);
                work();
                return 0;
            });
            faults::ClearAll();
            EXPECT_TRUE(outcome.killed);
            if (outcome.killed) check(site, call);
        }
    }
}

bool BecomeOrdinaryUser(const std::filesystem::path& tree) {
    if (::geteuid() != 0) return true;
    namespace fs = std::filesystem;
    std::error_code error;
    if (::lchown(tree.c_str(), kOrdinaryUser, kOrdinaryGroup) != 0) return false;
    for (const auto& entry : fs::recursive_directory_iterator(tree, error)) {
        if (::lchown(entry.path().c_str(), kOrdinaryUser, kOrdinaryGroup) != 0) return false;
    }
    if (error) return false;
    return ::setgroups(0, nullptr) == 0 && ::setgid(kOrdinaryGroup) == 0 &&
           ::setuid(kOrdinaryUser) == 0;
}

}  // namespace testenv
