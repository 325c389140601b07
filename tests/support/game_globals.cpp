#include "support/game_globals.h"

#include <cxxabi.h>
#include <link.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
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

// Data of the program's own: writable or constant, of one file or shared ('u': unique inline
// variables, 'V': weak ones).
bool IsData(char type) {
    return type == 'b' || type == 'B' || type == 'd' || type == 'D' || type == 'u' || type == 'V';
}

// A unique or weak object: a constant among them lies outside the writable segments.
bool IsShared(char type) {
    return type == 'u' || type == 'V';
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
    int group;         // which listing of a member or source file it stands under
};

// What nm printed on one line: an archive member or a source file (whose symbols follow), a
// symbol, or nothing of use.
struct NmLine {
    enum Kind { kOther, kMember, kSourceFile, kSymbol } kind = kOther;
    std::string file;
    Symbol symbol;
};

NmLine ParseNmLine(const std::string& line) {
    std::istringstream stream(line);
    std::vector<std::string> fields;
    for (std::string field; stream >> field;)
        fields.push_back(field);
    NmLine parsed;
    if (fields.size() == 1 && fields[0].size() > 3 &&
        fields[0].compare(fields[0].size() - 3, 3, ".o:") == 0) {
        parsed.kind = NmLine::kMember;  // "name.cpp.o:" in an archive
        parsed.file = fields[0].substr(0, fields[0].size() - 3);
    } else if ((fields.size() == 2 || fields.size() == 3) && fields[1] == "a") {
        parsed.kind = NmLine::kSourceFile;  // the linker's own symbols follow a nameless one
        if (fields.size() == 3) parsed.file = fields[2];
    } else if (fields.size() == 4 && fields[2].size() == 1) {
        parsed.kind = NmLine::kSymbol;
        parsed.symbol = {std::strtoull(fields[0].c_str(), nullptr, 16),
                         std::strtoull(fields[1].c_str(), nullptr, 16),
                         fields[2][0],
                         fields[3],
                         {},
                         0};
    }
    return parsed;
}

// Runs nm on `arguments` and passes each defined symbol it lists to `take`, with the archive
// member or source file it stands under (-a -p names the program's source files before their
// local symbols). Empty on success, else why not: nm missing, failing, or listing nothing.
template <typename Take>
std::string ReadSymbols(const std::string& arguments, Take take) {
    const std::string command = "nm --defined-only -S " + arguments + " 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "nm could not be started";
    char* line = nullptr;
    size_t capacity = 0;
    int symbols = 0;
    std::string file;
    int group = 0;
    std::string messages;
    while (getline(&line, &capacity, pipe) > 0) {
        const std::string text = line;
        if (text.rfind("nm:", 0) == 0 || text.rfind("sh:", 0) == 0) {
            messages += text;
            continue;
        }
        NmLine parsed = ParseNmLine(text);
        if (parsed.kind == NmLine::kMember || parsed.kind == NmLine::kSourceFile) {
            file = parsed.file;
            ++group;
        } else if (parsed.kind == NmLine::kSymbol) {
            ++symbols;
            parsed.symbol.file = file;
            parsed.symbol.group = group;
            take(parsed.symbol);
        }
    }
    std::free(line);
    const int status = pclose(pipe);
    if (status == -1 || !WIFEXITED(status)) return "nm " + arguments + " did not finish";
    if (WEXITSTATUS(status) == 127)
        return "nm is not installed (binutils): the game's globals are read from the symbol table";
    if (WEXITSTATUS(status) != 0)
        return "nm " + arguments + " failed (exit " + std::to_string(WEXITSTATUS(status)) +
               "): " + messages;
    if (symbols == 0) return "nm " + arguments + " listed no symbols: " + messages;
    return {};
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

// The data symbols of the game's libraries: the shared ones by name, the local ones by source
// file and name.
struct LibrarySymbols {
    std::set<std::string> globals;
    std::map<std::string, std::set<std::string>> locals;  // source file: names
    std::set<std::string> files;
    std::string constructed;  // the globals set by code
    std::string twice;        // the source files two members of the libraries are named for
};

// The lists are built with append: GCC 12 at -O3 takes `" " + name` for an overlapping copy.
LibrarySymbols ReadLibrarySymbols(std::string& failure) {
    LibrarySymbols library;
    int member = 0;
    failure = ReadSymbols(TOLLAN_GAME_LIBRARIES, [&](const Symbol& symbol) {
        if (symbol.group != member) {
            member = symbol.group;
            if (!library.files.insert(symbol.file).second)
                library.twice.append(" ").append(symbol.file);
        }
        if (IsDynamicInitialisation(symbol.name))
            library.constructed.append(" ").append(Demangled(symbol.name));
        if (!IsData(symbol.type) || symbol.size == 0) return;
        if (IsLocal(symbol.type))
            library.locals[symbol.file].insert(symbol.name);
        else
            library.globals.insert(symbol.name);
    });
    return library;
}

// The game's globals in this program, read once: the data symbols of the game's libraries, the
// local ones only where they come from a source file of the game. Every local of a game file
// the program holds must be found, or the reset would miss it without a word.
const GameGlobals& FindGameGlobals() {
    static const GameGlobals found = [] {
        GameGlobals result;
        LibrarySymbols library = ReadLibrarySymbols(result.failure);
        if (!result.failure.empty()) return result;
        if (!library.twice.empty()) {
            result.failure =
                "two sources of the game share a name, so their locals cannot be "
                "told apart:" +
                library.twice;
            return result;
        }
        if (!library.constructed.empty()) {
            result.failure =
                "globals of the game are set by code, not by their bytes:" + library.constructed;
            return result;
        }
        const std::string program = ProgramPath();
        std::map<std::string, std::set<int>> fileGroups;  // the game's files the program holds
        std::map<std::string, std::set<std::string>> localsFound;
        bool outside = false;
        result.failure = ReadSymbols("-a -p '" + program + "'", [&](const Symbol& symbol) {
            const auto locals = library.locals.find(symbol.file);
            if (locals != library.locals.end()) fileGroups[symbol.file].insert(symbol.group);
            if (!IsData(symbol.type) || symbol.size == 0) return;
            const bool game = IsLocal(symbol.type) ? locals != library.locals.end() &&
                                                         locals->second.count(symbol.name)
                                                   : library.globals.count(symbol.name) > 0;
            if (!game) return;
            if (IsLocal(symbol.type)) localsFound[symbol.file].insert(symbol.name);
            auto* at = reinterpret_cast<unsigned char*>(g_loadBias + symbol.address);
            unsigned char* start = StartBytes(g_loadBias + symbol.address, symbol.size);
            if (!start && IsShared(symbol.type)) return;  // a constant: it cannot change
            if (!start) outside = true;
            result.globals.push_back({at, start, symbol.size, Demangled(symbol.name)});
        });
        if (!result.failure.empty()) return result;
        std::string missing;
        for (const auto& [file, groups] : fileGroups) {
            if (groups.size() > 1) {
                missing.append(" ").append(file).append(
                    " (more than one source file of that name)");
                continue;
            }
            for (const std::string& name : library.locals[file])
                if (localsFound[file].count(name) == 0)
                    missing.append(" ").append(file).append(":").append(Demangled(name));
        }
        if (result.globals.empty())
            result.failure = "nm found no globals of the game in " + program;
        else if (!missing.empty())
            result.failure = "locals of the game not found in " + program + ":" + missing;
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
