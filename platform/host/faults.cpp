#include "host/faults.h"

#include <signal.h>
#include <unistd.h>

#include <map>
#include <string>
#include <unordered_map>

#include "host/log.h"

namespace faults {
namespace {

struct Entry {
    int calls = 0;
    bool hasRule = false;
    int skip = 0;
    int count = -1;
    bool kill = false;
};

// Entries by name, never removed (ClearAll zeroes them), so that their addresses stay valid for
// the cache below.
struct Registry {
    std::map<std::string, Entry, std::less<>> entries;
    // Every call site names itself with a string literal: its address and length find its entry
    // without comparing names, which matters in the calls made per frame.
    struct Site {
        Entry* entry;
        size_t length;
    };
    std::unordered_map<const char*, Site> bySite;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

Entry& EntryOf(std::string_view name) {
    Registry& r = TheRegistry();
    auto it = r.entries.find(name);
    if (it == r.entries.end()) it = r.entries.emplace(std::string(name), Entry{}).first;
    return it->second;
}

Entry& EntryOfSite(std::string_view name) {
    Registry& r = TheRegistry();
    auto cached = r.bySite.find(name.data());
    if (cached != r.bySite.end() && cached->second.length == name.size())
        return *cached->second.entry;
    Entry& entry = EntryOf(name);
    r.bySite[name.data()] = {&entry, name.size()};
    return entry;
}

}  // namespace

void FailCall(std::string_view name, int skip, int count) {
    Entry& entry = EntryOf(name);
    entry.hasRule = true;
    entry.skip = skip;
    entry.count = count;
}

void KillAtCall(std::string_view name, int skip) {
    Entry& entry = EntryOf(name);
    entry.hasRule = true;
    entry.skip = skip;
    entry.count = -1;
    entry.kill = true;
}

void ClearAll() {
    for (auto& [name, entry] : TheRegistry().entries)
        entry = Entry{};
}

namespace detail {

bool ShouldFailAtNewSite(std::string_view name) {
    Entry& entry = EntryOfSite(name);
    g_recentSites[RecentSlot(name.data())] = {name.data(), name.size(), &entry.calls,
                                              &entry.hasRule};
    ++entry.calls;
    if (!entry.hasRule) return false;
    if (entry.skip > 0) {
        --entry.skip;
        return false;
    }
    if (entry.kill) ::kill(::getpid(), SIGKILL);
    if (entry.count == 0) return false;
    if (entry.count > 0) --entry.count;
    host::NoteFailure("%.*s failed (a test made it fail)", static_cast<int>(name.size()),
                      name.data());
    return true;
}

}  // namespace detail

int CallCount(std::string_view name) {
    auto it = TheRegistry().entries.find(name);
    return it == TheRegistry().entries.end() ? 0 : it->second.calls;
}

}  // namespace faults
