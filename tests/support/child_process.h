#pragma once
// Work run in a child process of the test: killed part-way through (as a crash or a power cut
// ends a program) or run with the rights of an ordinary user, without touching the test process.
#include <filesystem>
#include <functional>
#include <string>

namespace testenv {

struct ChildOutcome {
    bool killed = false;  // ended by SIGKILL
    int exitCode = -1;    // when it ended by itself
    std::string output;   // what the child handed back through `report`
};

// Runs `body` in a forked child and waits for it. The child hands text back by calling the
// `report` function it is given; it ends with `body`'s result as its exit code. Only use it from
// a test process that runs one thread.
ChildOutcome RunInChild(
    const std::function<int(const std::function<void(const std::string&)>& report)>& body);

// In a child: when the process runs as the superuser, gives the folder tree `tree` to an ordinary
// user and becomes that user, so that permissions hold as they do for everyone else. False when
// it cannot.
bool BecomeOrdinaryUser(const std::filesystem::path& tree);

}  // namespace testenv
