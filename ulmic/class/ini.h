#pragma once
// An INI file read whole through the profile functions; lookups afterwards are exact and
// case-sensitive.
#include <map>
#include <string>
#include <vector>

class CINI {
public:
    CINI(const std::string& path, int sectionListSize, int keyListSize, int valueSize);
    virtual ~CINI();

    // False when the file cannot be read completely (missing or empty, a section without keys,
    // a list or value that fills its buffer); throws my_error on a repeated section or key.
    bool Load();
    bool HasKey(const std::string& section, const std::string& key) const;
    // Leaves value unchanged when the key is not there.
    bool ReadString(const std::string& section, const std::string& key, std::string& value) const;

    // Appends the names of a profile list of `length` bytes; false for an empty or cut list.
    // Never reads past `bufferSize` bytes.
    static bool SplitMultiString(const char* buffer, int length, int bufferSize,
                                 std::vector<std::string>& names);

private:
    std::string path;
    std::map<std::string, std::map<std::string, std::string>> sections;
    int sectionListSize;
    int keyListSize;
    int valueSize;
};
