// The breadth-first walker and the update file list over real folders.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "class/update_file_list.h"
#include "support/test_env.h"
#include "win32/find_files.h"

namespace {

// Records every reported entry in order.
class RecordingWalker : public CDirWalker {
public:
    RecordingWalker(const std::string& root, const std::string& filter, bool folders,
                    unsigned depth, bool accept = true)
        : CDirWalker(root, filter, folders, depth), accept_(accept) {}
    bool OnFound(const std::string& fullPath, FileAttrFlags flags) override {
        found.push_back(fullPath.substr(Root().size()));
        flagsOf[found.back()] = flags;
        return accept_;
    }
    void OnFinish() override { finished = true; }
    const std::string& Root() const { return root; }

    std::vector<std::string> found;
    std::map<std::string, FileAttrFlags> flagsOf;
    bool finished = false;

private:
    bool accept_;
};

class WalkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetPlatform();
        dir.Write("tree/b.txt", "b");
        dir.Write("tree/A.TXT", "a");
        dir.Write("tree/noext", "n");
        dir.Write("tree/sub/deep/z.dat", "z");
        dir.Write("tree/sub/c.txt", "c");
        dir.Write("tree/.txt", "dot");
        std::filesystem::create_directories(dir.Path() / "tree/empty");
        root = (dir.Path() / "tree").string();
    }
    testenv::ScratchDir dir;
    std::string root;
};

TEST_F(WalkerTest, FolderModeReportsTheRootThenFoldersLevelByLevel) {
    RecordingWalker walker(root, "", true, kUnlimitedDepth);
    walker.Run();
    EXPECT_EQ(walker.found, (std::vector<std::string>{"", "empty", "sub", "sub/deep"}));
    EXPECT_EQ(walker.flagsOf[""], kFileAttrFolder);
    EXPECT_TRUE(walker.finished);
    EXPECT_EQ(walker.AcceptedCount(), 4);
    EXPECT_EQ(walker.RejectedCount(), 0);
    EXPECT_EQ(win32::OpenSearchCount(), 0);
}

TEST_F(WalkerTest, FileModeReportsEveryFileAndCountsFoldersAsRejected) {
    RecordingWalker walker(root + "/", ".*", false, kUnlimitedDepth, false);
    walker.Run();
    EXPECT_EQ(walker.found, (std::vector<std::string>{".txt", "A.TXT", "b.txt", "noext",
                                                      "sub/c.txt", "sub/deep/z.dat"}));
    EXPECT_EQ(walker.flagsOf[".txt"], kFileAttrFile | kFileAttrHidden);
    EXPECT_EQ(walker.AcceptedCount(), 0);
    EXPECT_EQ(walker.RejectedCount(), 6 + 3);  // six files refused by OnFound, three folders
}

TEST_F(WalkerTest, FiltersCompareTheEndOfThePathWithoutCase) {
    struct Case {
        std::string filter;
        std::vector<std::string> found;
    };
    for (const Case& c :
         {Case{".txt", {".txt", "A.TXT", "b.txt", "sub/c.txt"}}, Case{"", {"noext"}}}) {
        RecordingWalker walker(root, c.filter, false, kUnlimitedDepth);
        walker.Run();
        EXPECT_EQ(walker.found, c.found) << "filter '" << c.filter << "'";
    }
    // With the empty filter, a dot anywhere in the root's path hides every file.
    dir.Write("dotted.dir/plain", "p");
    RecordingWalker dotted((dir.Path() / "dotted.dir").string(), "", false, kUnlimitedDepth);
    dotted.Run();
    EXPECT_TRUE(dotted.found.empty());
}

TEST_F(WalkerTest, DepthZeroReportsButDoesNotEnterFolders) {
    RecordingWalker walker(root, "", true, 0);
    walker.Run();
    EXPECT_EQ(walker.found, (std::vector<std::string>{"", "empty", "sub"}));
}

TEST_F(WalkerTest, MissingRootOrFileRootGivesAnEmptyWalk) {
    for (const std::string& path : {root + "/none", root + "/b.txt"}) {
        RecordingWalker walker(path, "", true, kUnlimitedDepth);
        walker.Run();
        EXPECT_TRUE(walker.found.empty()) << path;
        EXPECT_TRUE(walker.finished);
    }
}

TEST_F(WalkerTest, SymbolicLinksAreNeitherReportedNorEntered) {
    dir.Write("outside/secret", "s");
    std::filesystem::create_directory_symlink(dir.Path() / "outside", dir.Path() / "tree/linkdir");
    std::filesystem::create_symlink(dir.Path() / "outside/secret", dir.Path() / "tree/link.txt");
    for (bool folders : {true, false}) {
        CUpdateFileList list(root, folders ? "" : ".*", folders);
        list.Run();
        for (const auto& [key, flags] : list.GetList()) {
            EXPECT_EQ(key.find("link"), std::string::npos) << key;
        }
    }
    // A root that is itself a link is walked: it is the folder the user named.
    CUpdateFileList viaLink((dir.Path() / "tree/linkdir").string(), ".*", false);
    viaLink.Run();
    EXPECT_EQ(viaLink.GetList().count("secret"), 1u);
}

TEST_F(WalkerTest, UpdateFileListKeysAreRelativeAndByteOrdered) {
    CUpdateFileList folders(root, "", true);
    folders.Run();
    std::vector<std::string> keys;
    for (const auto& [key, flags] : folders.GetList())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"./", "empty", "sub", "sub/deep"}));

    CUpdateFileList files(root, ".*", false);
    files.Run();
    keys.clear();
    for (const auto& [key, flags] : files.GetList())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{".txt", "A.TXT", "b.txt", "noext", "sub/c.txt",
                                              "sub/deep/z.dat"}));
}

TEST_F(WalkerTest, ReadOnlyEntriesCarryTheirBit) {
    std::filesystem::permissions(dir.Path() / "tree/b.txt", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    EXPECT_EQ(CDirWalker::GetAttributes(root + "/b.txt"), kFileAttrFile | kFileAttrReadOnly);
    EXPECT_EQ(CDirWalker::GetAttributes(root + "/sub/"), kFileAttrFolder);
    EXPECT_EQ(CDirWalker::GetAttributes(root + "/none"), 0);
}

TEST_F(WalkerTest, FindFilesMatchesNamesWithoutDotsAndClosesSearches) {
    WIN32_FIND_DATAA data;
    std::vector<std::string> names;
    HANDLE find = FindFirstFileA((root + "/*.*").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    do {
        names.emplace_back(data.cFileName);
    } while (FindNextFileA(find, &data));
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(find));
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", ".txt", "A.TXT", "b.txt", "empty",
                                               "noext", "sub"}));
    EXPECT_EQ(FindFirstFileA((root + "/none/*.*").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(win32::OpenSearchCount(), 0);
}

}  // namespace
