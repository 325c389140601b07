#include "support/game_globals.h"

#include <cxxabi.h>
#include <link.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

namespace testenv {

namespace {

// The program's writable segments as they were before its initialisers ran. Plain storage that
// needs no constructor of its own, since it is filled before any constructor runs.
struct Segment {
    uintptr_t start;
    size_t size;
    unsigned char* bytes;
};
constexpr int kMaxSegments = 8;
Segment g_segments[kMaxSegments] = {};
int g_segmentCount = 0;
uintptr_t g_loadBias = 0;

// Byte by byte and unchecked: the segments hold the sanitizer's red zones between globals, which
// a checked copy would report.
__attribute__((no_sanitize_address)) void CopyBytes(unsigned char* to, const unsigned char* from,
                                                    size_t size) {
    for (size_t i = 0; i < size; ++i)
        to[i] = from[i];
}

__attribute__((no_sanitize_address)) bool SameBytes(const unsigned char* a, const unsigned char* b,
                                                    size_t size) {
    for (size_t i = 0; i < size; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

int KeepMainProgramSegments(dl_phdr_info* info, size_t, void*) {
    // The first object is the program itself.
    g_loadBias = info->dlpi_addr;
    for (int i = 0; i < info->dlpi_phnum && g_segmentCount < kMaxSegments; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD || (header.p_flags & PF_W) == 0) continue;
        Segment& segment = g_segments[g_segmentCount++];
        segment.start = info->dlpi_addr + header.p_vaddr;
        segment.size = header.p_memsz;
        segment.bytes = static_cast<unsigned char*>(std::malloc(segment.size));
        if (segment.bytes) {
            CopyBytes(segment.bytes, reinterpret_cast<const unsigned char*>(segment.start),
                      segment.size);
        }
    }
    return 1;
}

// Before every constructor of the program's own, with the loader's relocations applied.
__attribute__((constructor(101))) void KeepProgramStart() {
    dl_iterate_phdr(KeepMainProgramSegments, nullptr);
}

unsigned char* StartBytes(uintptr_t address, size_t size) {
    for (int i = 0; i < g_segmentCount; ++i) {
        const Segment& segment = g_segments[i];
        if (segment.bytes && address >= segment.start &&
            address + size <= segment.start + segment.size)
            return segment.bytes + (address - segment.start);
    }
    return nullptr;
}

bool IsData(char type) {
    return type == 'b' || type == 'B' || type == 'd' || type == 'D';
}

// A global of one object file only (static, or in an anonymous namespace): its name may stand
// in other files too.
bool IsLocal(char type) {
    return type == 'b' || type == 'd';
}

// A constructor's or a guard variable's symbol: the global it belongs to is set by code.
bool IsDynamicInitialisation(const std::string& name) {
    return name.rfind("_GLOBAL__sub_I_", 0) == 0 || name.rfind("_ZGV", 0) == 0;
}

struct Symbol {
    uint64_t address;
    uint64_t size;
    char type;
    std::string name;
    std::string file;  // the source file whose object holds it, for local symbols
};

// The symbols nm lists for `arguments`, each passed to `take`; false when nm cannot be run or
// lists nothing. nm names the source file of the local symbols that follow it (type 'a', with
// -a -p) and the archive member of the symbols that follow it ("name.cpp.o:").
template <typename Take>
bool ReadSymbols(const std::string& arguments, Take take) {
    const std::string command = "nm --defined-only -S " + arguments + " 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return false;
    char line[4096];
    int symbols = 0;
    std::string file;
    while (std::fgets(line, sizeof line, pipe)) {
        std::istringstream stream(line);
        std::vector<std::string> fields;
        for (std::string field; stream >> field;)
            fields.push_back(field);
        if (fields.size() == 1 && fields[0].size() > 3 &&
            fields[0].compare(fields[0].size() - 3, 3, ".o:") == 0) {
            file = fields[0].substr(0, fields[0].size() - 3);  // an archive member
            continue;
        }
        if (fields.size() == 3 && fields[1] == "a") {
            file = fields[2];  // a source file of the program
            continue;
        }
        if (fields.size() != 4 || fields[2].size() != 1) continue;
        ++symbols;
        take(Symbol{std::strtoull(fields[0].c_str(), nullptr, 16),
                    std::strtoull(fields[1].c_str(), nullptr, 16), fields[2][0], fields[3], file});
    }
    return pclose(pipe) == 0 && symbols > 0;
}

std::string Demangled(const std::string& name) {
    int status = 0;
    char* text = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
    if (status != 0 || !text) return name;
    std::string result = text;
    std::free(text);
    return result;
}

// This program's file: nm reads its symbols from there.
std::string ProgramPath() {
    char path[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

struct Global {
    unsigned char* address;
    unsigned char* start;  // its program-start bytes
    size_t size;
    std::string name;
};

struct GameGlobals {
    std::vector<Global> globals;
    std::string failure;  // why they could not be found, or what stands in the way of a restore
};

// The game's globals in this program, read once: the data symbols of the game's libraries, the
// local ones only where they come from a source file of the game.
const GameGlobals& FindGameGlobals() {
    static const GameGlobals found = [] {
        GameGlobals result;
        std::set<std::string> globals;
        std::set<std::pair<std::string, std::string>> locals;  // source file, name
        std::string constructed;
        if (!ReadSymbols(TOLLAN_GAME_LIBRARIES, [&](const Symbol& symbol) {
                if (IsDynamicInitialisation(symbol.name))
                    constructed += " " + Demangled(symbol.name);
                if (!IsData(symbol.type)) return;
                if (IsLocal(symbol.type))
                    locals.insert({symbol.file, symbol.name});
                else
                    globals.insert(symbol.name);
            })) {
            result.failure = "nm could not list the symbols of " TOLLAN_GAME_LIBRARIES;
            return result;
        }
        if (!constructed.empty()) {
            result.failure =
                "globals of the game are set by code, not by their bytes:" + constructed;
            return result;
        }
        const std::string program = ProgramPath();
        bool outside = false;
        const bool listed = ReadSymbols("-a -p '" + program + "'", [&](const Symbol& symbol) {
            if (!IsData(symbol.type) || symbol.size == 0) return;
            const bool game = IsLocal(symbol.type) ? locals.count({symbol.file, symbol.name}) > 0
                                                   : globals.count(symbol.name) > 0;
            if (!game) return;
            auto* at = reinterpret_cast<unsigned char*>(g_loadBias + symbol.address);
            unsigned char* start = StartBytes(g_loadBias + symbol.address, symbol.size);
            if (!start) outside = true;
            result.globals.push_back({at, start, symbol.size, Demangled(symbol.name)});
        });
        if (!listed || result.globals.empty())
            result.failure = "nm found no globals of the game in " + program;
        else if (outside)
            result.failure = "a global of the game lies outside the program's writable segments";
        return result;
    }();
    return found;
}

}  // namespace

std::string RestoreGameGlobals() {
    const GameGlobals& found = FindGameGlobals();
    if (!found.failure.empty()) return found.failure;
    // Only what changed: the constant tables among them lie in memory made read-only after the
    // loader's relocations.
    for (const Global& global : found.globals)
        if (!SameBytes(global.address, global.start, global.size))
            CopyBytes(global.address, global.start, global.size);
    return {};
}

std::optional<std::vector<std::string>> GameGlobalsChangedSinceStart() {
    const GameGlobals& found = FindGameGlobals();
    if (!found.failure.empty()) return std::nullopt;
    std::vector<std::string> changed;
    for (const Global& global : found.globals)
        if (!SameBytes(global.address, global.start, global.size)) changed.push_back(global.name);
    return changed;
}

}  // namespace testenv
