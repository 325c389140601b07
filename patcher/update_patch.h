#pragma once
// The update run: confirmation, folder choice, tree comparison, folder creation and the copy.
#include <map>
#include <string>
#include <vector>

#include "class/dir_walker.h"
#include "shell/dialog.h"
#include "win32/win32.h"

// Progress dialog 102 and its controls.
constexpr WORD kProgressDialogId = 102;
constexpr int kControlCurrentFile = 1001;
constexpr int kControlDoneCount = 1004;
constexpr int kControlTotalCount = 1005;

class CUpdatePatch {
public:
    // Reads update.ini; throws a text when it cannot be read or lacks a key.
    explicit CUpdatePatch(HINSTANCE instance);
    ~CUpdatePatch();
    CUpdatePatch(const CUpdatePatch&) = delete;
    CUpdatePatch& operator=(const CUpdatePatch&) = delete;

    // False when the user declines; true after the completion box; every other end is thrown.
    bool Run();

    BOOL OnProgressDlgMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

private:
    using FileMap = std::map<std::string, FileAttrFlags>;

    bool ConfirmStart();
    void SelectTargetFolder();
    void GetSourceFolder();
    void CompareTrees(bool folders);
    void CheckFreeSpace() const;
    void CreateFolders();
    void CopyFiles();
    void ReplaceTargets();
    void RemoveStaged(FileMap::const_iterator from, FileMap::const_iterator to) const;
    void ShowCompletion();

    bool AskYesNo(const std::string& caption, std::string text);
    bool WillBeCreated(const std::string& folderKey) const;
    std::string TargetPath(const std::string& key) const;
    std::string SourcePath(const std::string& key) const;
    std::string StagingPath(const std::string& key) const;
    void CheckUnlistedTarget(const std::string& key) const;
    std::string ReadOnlyFailure(const std::string& key, bool folder) const;
    std::string CopyFailure(const std::string& key) const;
    std::string FlushFailure() const;

    std::string name;
    std::string basename;
    std::string newversion;
    std::string oldversion;
    std::string targetFolder;
    std::string sourceFolder;
    int fileCount = 0;
    HINSTANCE instance;
    HWND progressDialog = nullptr;
    FileMap targetTree;
    FileMap sourceTree;
    std::vector<std::string> foldersToCreate;
};

// The one update run, for the progress dialog's procedure.
extern CUpdatePatch* g_updatePatch;

BOOL CALLBACK ProgressDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The abort box for a reason.
void ShowAbortMessage(const std::string& reason);
