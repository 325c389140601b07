#pragma once
// Work run in a child process of the test: killed part-way through (as a crash or a power cut
// ends a program) or run with the rights of an ordinary user, without touching the test process.
#include <filesystem>
#include <functional>
#include <initializer_list>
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

// The work cut off at each of its calls in turn, as a kill or a power cut would cut it: `prepare`
// and `work` run once in the test process to count the calls of each of `sites` (fault-registry
// names) the work makes; then, for each such call, `prepare` runs, `work` runs in a child killed
// just before that call, and `check` runs in the test process with the site and the call's
// number (from 0). A child that is not killed there fails the test.
void KillAtEachCall(std::initializer_list<const char*> sites, const std::function<void()>& prepare,
                    const std::function<void()>& work,
                    const std::function<void(const std::string& site, int call)>& check);

// In a child: when the process runs as the superuser, gives the folder tree `tree` to an ordinary
// user and becomes that user, so that permissions hold as they do for everyone else. False when
// it cannot.
bool BecomeOrdinaryUser(const std::filesystem::path& tree);

}  // namespace testenv
