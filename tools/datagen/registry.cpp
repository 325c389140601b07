#include "registry.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <ostream>
#include <stdexcept>

namespace datagen {
namespace {

std::vector<Writer>& Registered() {
    static std::vector<Writer> writers;
    return writers;
}

std::filesystem::path Join(const std::filesystem::path& root, std::string_view relative) {
    return root / std::filesystem::path(std::string(relative));
}

bool ReadWhole(const std::filesystem::path& path, Bytes& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::error_code error;
    auto size = std::filesystem::file_size(path, error);
    if (error) return false;
    bytes.resize(size);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    return static_cast<uint64_t>(in.gcount()) == size;
}

}  // namespace

namespace {

std::vector<Writer> Chosen(const WriterNames& only) {
    std::vector<Writer> chosen;
    for (const Writer& writer : Writers())
        if (only.empty() || std::find(only.begin(), only.end(), writer.name) != only.end())
            chosen.push_back(writer);
    return chosen;
}

}  // namespace

void Tree::Folder(std::string_view relative) const {
    std::filesystem::create_directories(Join(root_, relative));
}

void Tree::File(std::string_view relative, const Bytes& bytes) const {
    std::filesystem::path path = Join(root_, relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void Tree::File(std::string_view relative, std::string_view text) const {
    File(relative, Bytes(text.begin(), text.end()));
}

bool RegisterWriter(const Writer& writer) {
    Registered().push_back(writer);
    return true;
}

std::vector<Writer> Writers() {
    std::vector<Writer> writers = Registered();
    std::sort(writers.begin(), writers.end(),
              [](const Writer& a, const Writer& b) { return std::strcmp(a.name, b.name) < 0; });
    return writers;
}

Expectations AllExpectations(const WriterNames& only) {
    Expectations expectations;
    for (const Writer& writer : Chosen(only))
        writer.expect(expectations);
    return expectations;
}

bool Generate(const std::filesystem::path& root, std::ostream& log, const WriterNames& only) {
    try {
        Tree tree(root);
        std::filesystem::create_directories(root);
        for (const Writer& writer : Chosen(only))
            writer.write(tree);
    } catch (const std::exception& e) {
        log << "datagen: " << e.what() << "\n";
        return false;
    }
    return true;
}

int Verify(const std::filesystem::path& root, std::ostream& log, const WriterNames& only) {
    int problems = 0;
    const Expectations expectations = AllExpectations(only);
    for (const Expected& item : expectations.Items()) {
        std::filesystem::path path = Join(root, item.path);
        std::error_code error;
        if (item.IsFolder()) {
            if (!std::filesystem::is_directory(path, error)) {
                log << item.path << ": folder missing\n";
                ++problems;
            }
            continue;
        }
        Bytes bytes;
        if (!std::filesystem::is_regular_file(path, error) || !ReadWhole(path, bytes)) {
            log << item.path << ": file missing\n";
            ++problems;
            continue;
        }
        const TreeReader read = [&root](const std::string& other, Bytes& otherBytes) {
            std::error_code otherError;
            const std::filesystem::path otherPath = Join(root, other);
            return std::filesystem::is_regular_file(otherPath, otherError) &&
                   ReadWhole(otherPath, otherBytes);
        };
        std::string problem = item.check ? item.check(bytes) : item.treeCheck(bytes, read);
        if (!problem.empty()) {
            log << item.path << ": " << problem << "\n";
            ++problems;
        }
    }
    return problems;
}

}  // namespace datagen
