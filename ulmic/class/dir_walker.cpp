#include "class/dir_walker.h"

#include "class/path_split.h"
#include "win32/find_files.h"
#include "win32/string_compare.h"

CDirWalker::CDirWalker(const std::string& root, const std::string& filter, bool foldersMode,
                       unsigned maxDepth)
    : root(root), filter(filter), foldersMode(foldersMode), maxDepth(maxDepth) {
    if (!EndsWithSeparator(this->root)) this->root += kPathSeparator;
}

CDirWalker::~CDirWalker() = default;

void CDirWalker::OnFinish() {}

void CDirWalker::Count(bool accepted) {
    ++(accepted ? acceptedCount : rejectedCount);
}

void CDirWalker::Run() {
    Queue queue;
    queue.emplace_back(root, 0);
    if (foldersMode) {
        FileAttrFlags flags = GetAttributes(root);
        if (flags != 0 && (flags & kFileAttrFolder)) Count(OnFound(root, flags));
    }
    while (!queue.empty()) {
        std::string folder = queue.front().first;
        unsigned depth = queue.front().second;
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((folder + "*.*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) {
            // A folder that holds no names has nothing to report, and a root that does not exist
            // is an empty walk; any other failure (no right to list it, gone meanwhile) leaves
            // its entries out, which the caller must learn of.
            const DWORD error = GetLastError();
            if (error != ERROR_FILE_NOT_FOUND && !(depth == 0 && error == ERROR_PATH_NOT_FOUND)) {
                ++unreadableCount;
            }
            queue.pop_front();
            continue;
        }
        // The search is closed even when OnFound throws.
        struct SearchCloser {
            HANDLE search;
            ~SearchCloser() { FindClose(search); }
        } closer{search};
        do {
            ProcessEntry(found.cFileName, folder, depth, queue);
        } while (FindNextFileA(search, &found));
        queue.pop_front();
    }
    OnFinish();
}

void CDirWalker::ProcessEntry(const std::string& name, const std::string& folder, unsigned depth,
                              Queue& queue) {
    if (name == "." || name == "..") return;
    std::string full = folder + name;
    FileAttrFlags flags = GetAttributes(full);
    if (flags == 0) {
        DWORD attributes = GetFileAttributesA(full.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            ++unreadableCount;
        } else if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            ++linkCount;
        }
        return;
    }
    if (flags & kFileAttrFile) {
        if (!foldersMode && MatchesFilter(full)) Count(OnFound(full, flags));
        return;
    }
    if (foldersMode) {
        Count(OnFound(full, flags));
    } else {
        ++rejectedCount;
    }
    if (depth < maxDepth) {
        if (!EndsWithSeparator(full)) full += kPathSeparator;
        queue.emplace_back(full, depth + 1);
    }
}

FileAttrFlags CDirWalker::GetAttributes(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        return 0;
    }
    FileAttrFlags flags = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? kFileAttrFolder : kFileAttrFile;
    if (attributes & FILE_ATTRIBUTE_READONLY) flags |= kFileAttrReadOnly;
    if (attributes & FILE_ATTRIBUTE_HIDDEN) flags |= kFileAttrHidden;
    if (attributes & FILE_ATTRIBUTE_SYSTEM) flags |= kFileAttrSystem;
    return flags;
}

bool CDirWalker::MatchesFilter(const std::string& path) const {
    if (filter == ".*") return true;
    if (filter.empty()) return path.find('.') == std::string::npos;
    return filter.size() < path.size() &&
           lstrcmpiA(path.c_str() + (path.size() - filter.size()), filter.c_str()) == 0;
}
