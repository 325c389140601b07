#pragma once
// A breadth-first walk of a folder tree that hands every accepted entry to OnFound.
#include <list>
#include <string>
#include <utility>

// The attribute byte of an existing path; 0 when it does not exist.
using FileAttrFlags = unsigned char;
enum : FileAttrFlags {
    kFileAttrFile = 0x01,
    kFileAttrFolder = 0x02,
    kFileAttrReadOnly = 0x04,
    kFileAttrHidden = 0x08,
    kFileAttrSystem = 0x10,
};

constexpr unsigned kUnlimitedDepth = 0xFFFFFFFFu;

class CDirWalker {
public:
    // filter: ".*" every file, empty: only paths without a ".", otherwise a suffix compared
    // without regard to case. foldersMode: report folders (the root first) and no files.
    CDirWalker(const std::string& root, const std::string& filter, bool foldersMode,
               unsigned maxDepth);
    virtual ~CDirWalker();

    virtual bool OnFound(const std::string& fullPath, FileAttrFlags flags) = 0;
    virtual void OnFinish();

    void Run();

    // A symbolic link counts as missing unless it is named with a trailing separator: the walk
    // enters no link and reports none.
    static FileAttrFlags GetAttributes(const std::string& path);
    bool MatchesFilter(const std::string& path) const;

    int AcceptedCount() const { return acceptedCount; }
    int RejectedCount() const { return rejectedCount; }
    // Names the search gave that cannot be looked up again (gone meanwhile, or not expressible
    // in the program's code page), and folders below an existing root that cannot be listed;
    // links are not counted.
    int UnreadableCount() const { return unreadableCount; }
    // Symbolic links met on the walk (neither entered nor reported).
    int LinkCount() const { return linkCount; }

protected:
    using Queue = std::list<std::pair<std::string, unsigned>>;
    void ProcessEntry(const std::string& name, const std::string& folder, unsigned depth,
                      Queue& queue);

    std::string root;
    std::string filter;
    bool foldersMode;
    int acceptedCount = 0;
    int rejectedCount = 0;
    unsigned maxDepth;
    int unreadableCount = 0;
    int linkCount = 0;

private:
    void Count(bool accepted);
};
