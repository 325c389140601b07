#pragma once
// Failure injection: a test names a stand-in call that must fail; the call asks ShouldFail.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace faults {

// The call `name` fails `count` times (-1: every time) after `skip` successful calls.
void FailCall(std::string_view name, int skip = 0, int count = -1);
// The process is killed (SIGKILL, nothing runs after it) when it reaches the call `name` after
// `skip` calls of it: what a crash or a power cut leaves of the work is what the next run finds.
void KillAtCall(std::string_view name, int skip = 0);
void ClearAll();

namespace detail {

// A call site seen lately, by its name's address: the counters of its entry in the registry.
struct RecentSite {
    const char* name;
    size_t length;
    int* calls;
    const bool* hasRule;
};
inline RecentSite g_recentSites[256];

inline size_t RecentSlot(const char* name) {
    return (reinterpret_cast<uintptr_t>(name) * 0x9E3779B97F4A7C15ull) >> 56;
}

// The whole look-up; remembers the site in g_recentSites.
bool ShouldFailAtNewSite(std::string_view name);

}  // namespace detail

// Asked by the stand-in at the start of every call that can fail; counts the call. `name` is a
// string literal: its address identifies the calling site. A site seen lately without a rule is
// counted here, without the registry, since some are asked thousands of times per frame.
inline bool ShouldFail(std::string_view name) {
    detail::RecentSite& site = detail::g_recentSites[detail::RecentSlot(name.data())];
    if (site.name == name.data() && site.length == name.size() && !*site.hasRule) {
        ++*site.calls;
        return false;
    }
    return detail::ShouldFailAtNewSite(name);
}

// How often `name` was asked since the last ClearAll (calls made, failed or not).
int CallCount(std::string_view name);

}  // namespace faults
