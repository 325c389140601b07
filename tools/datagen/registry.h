#pragma once
// The generator's writers and the checks a data tree must pass. Every writer registers itself
// with DATAGEN_WRITER in its own source file: one function writes its files into a Tree, another
// lists, for --verify, the folders and files the game loads from it with a check for each.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace datagen {

using Bytes = std::vector<uint8_t>;

// The folder a generation writes into. Paths are relative, with "/" separators.
class Tree {
public:
    explicit Tree(std::filesystem::path root) : root_(std::move(root)) {}
    void Folder(std::string_view relative) const;
    void File(std::string_view relative, const Bytes& bytes) const;
    void File(std::string_view relative, std::string_view text) const;
    const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path root_;
};

// A rule one file must meet: returns an empty string when it does, otherwise what is wrong.
using FileCheck = std::function<std::string(const Bytes& bytes)>;
// Reads another file of the tree being checked, by its path relative to the tree; false when it
// is missing or unreadable.
using TreeReader = std::function<bool(const std::string& path, Bytes& bytes)>;
// A rule that holds a file to others of the same tree.
using TreeCheck = std::function<std::string(const Bytes& bytes, const TreeReader& read)>;

struct Expected {
    std::string path;
    FileCheck check;      // for a file judged on its own
    TreeCheck treeCheck;  // for a file judged with others; both empty for a folder
    bool IsFolder() const { return !check && !treeCheck; }
};

// The folders and files a tree must hold, in the order the writers listed them.
class Expectations {
public:
    void Folder(std::string path) { items_.push_back({std::move(path), nullptr, nullptr}); }
    void File(std::string path, FileCheck check) {
        items_.push_back({std::move(path), std::move(check), nullptr});
    }
    void FileWithOthers(std::string path, TreeCheck check) {
        items_.push_back({std::move(path), nullptr, std::move(check)});
    }
    const std::vector<Expected>& Items() const { return items_; }

private:
    std::vector<Expected> items_;
};

struct Writer {
    const char* name;
    void (*write)(const Tree& tree);
    void (*expect)(Expectations& expectations);
};

bool RegisterWriter(const Writer& writer);
// Every registered writer, ordered by name so that runs do not depend on link order.
std::vector<Writer> Writers();

// Names of writers to run or check; empty for all of them.
using WriterNames = std::vector<std::string>;

// The expectations of the chosen writers, in writer order.
Expectations AllExpectations(const WriterNames& only = {});

// Writes the data set (or the chosen writers' part) below root. Returns false, with a message on
// log, on failure.
bool Generate(const std::filesystem::path& root, std::ostream& log, const WriterNames& only = {});
// Checks a tree against the chosen writers' expectations; prints one line per problem and
// returns their number.
int Verify(const std::filesystem::path& root, std::ostream& log, const WriterNames& only = {});

}  // namespace datagen

#define DATAGEN_WRITER(id, write, expect)                        \
    [[maybe_unused]] static const bool datagen_registered_##id = \
        ::datagen::RegisterWriter(::datagen::Writer{#id, write, expect})
