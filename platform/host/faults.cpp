#include "host/faults.h"

#include <map>
#include <string>

namespace faults {
namespace {

struct Rule {
    int skip = 0;
    int count = -1;
};

struct Registry {
    std::map<std::string, Rule, std::less<>> rules;
    std::map<std::string, int, std::less<>> calls;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

void FailCall(std::string_view name, int skip, int count) {
    TheRegistry().rules[std::string(name)] = Rule{skip, count};
}

void ClearAll() {
    TheRegistry().rules.clear();
    TheRegistry().calls.clear();
}

bool ShouldFail(std::string_view name) {
    Registry& r = TheRegistry();
    auto counted = r.calls.find(name);
    if (counted == r.calls.end()) counted = r.calls.emplace(std::string(name), 0).first;
    ++counted->second;
    auto it = r.rules.find(name);
    if (it == r.rules.end()) return false;
    Rule& rule = it->second;
    if (rule.skip > 0) {
        --rule.skip;
        return false;
    }
    if (rule.count == 0) return false;
    if (rule.count > 0) --rule.count;
    return true;
}

int CallCount(std::string_view name) {
    auto it = TheRegistry().calls.find(name);
    return it == TheRegistry().calls.end() ? 0 : it->second;
}

}  // namespace faults
