// The save files: records written and read back, hostile files, the imports of the older save
// files and saves that fail half-way.
#include "scenes/save_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "actors/actor.h"
#include "encoding/cp932.h"
#include "host/faults.h"
#include "run/run_state.h"
#include "support/child_process.h"
#include "support/game_driver.h"
#include "support/test_env.h"
#include "win32/files.h"

namespace {

using Words = std::vector<int32_t>;

Words WordsOf(const CharacterRecord& record) {
    Words words(kRecordDwords);
    std::memcpy(words.data(), &record, kRecordBytes);
    return words;
}

CharacterRecord RecordOf(const Words& words) {
    CharacterRecord record{};
    std::memcpy(&record, words.data(), std::min(words.size() * 4, kRecordBytes));
    return record;
}

std::string BytesOf(const Words& words) {
    std::string bytes;
    for (int32_t word : words) {
        for (int b = 0; b < 4; ++b)
            bytes += static_cast<char>(static_cast<uint32_t>(word) >> (8 * b) & 0xFF);
    }
    return bytes;
}

// The default record of `index` as a read leaves it: reset, then cleared of what the character
// cannot keep (only character 0 keeps magic 0).
Words DefaultWords(int index) {
    Words words(kRecordDwords, 0);
    words[0] = 6;
    words[22] = index == 0 ? 1 : 0;
    words[33] = 1;
    words[42] = 1;
    if (index == 0) words[1] = words[2] = 1;
    return words;
}

uint32_t FlagConstant(int record, int dword) {
    for (const StoredFlag& flag : g_storedFlags) {
        if (flag.record == record && flag.dword == dword) return flag.constant;
    }
    ADD_FAILURE() << "no stored flag at record " << record << " dword " << dword;
    return 0;
}

class SaveFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = &testenv::ResetPlatform();
        std::filesystem::create_directory(folder_.Path() / "dat");
        std::memset(g_characterRecords, 0, sizeof g_characterRecords);
        g_liveRecord = {};
        g_playerCharacter = 0;
        for (int& hp : g_savedHp)
            hp = 100;
    }
    void TearDown() override {
        faults::ClearAll();
        EXPECT_EQ(win32::OpenFileCount(), 0) << "every file opened is closed";
        std::memset(g_characterRecords, 0, sizeof g_characterRecords);
        g_liveRecord = {};
        g_playerCharacter = 0;
    }

    void WriteRecordFile(int index, const std::string& bytes) {
        folder_.Write(g_saveFilePaths[index], bytes);
    }
    void WriteValidFiles() {
        for (int n = 0; n < kRecordCount; ++n)
            WriteRecordFile(n, BytesOf(DefaultWords(n)));
    }
    std::string FileBytes(const std::string& relative) { return folder_.Read(relative); }
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : host_->Boxes())
            texts.push_back(box.text);
        return texts;
    }
    // The files of dat/ other than the four records and what a test wrote itself.
    std::vector<std::string> StrayFiles() const {
        std::vector<std::string> stray;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.Path() / "dat")) {
            std::string name = entry.path().filename().string();
            if (name.rfind("itm", 0) != 0 || name.find(".tmp") != std::string::npos) {
                stray.push_back(name);
            }
        }
        return stray;
    }

    host::TestHost* host_ = nullptr;
    testenv::ScratchDir folder_;
};

TEST_F(SaveFilesTest, WithoutSaveFilesEveryRecordIsResetAndTheFilesAreCreatedEmpty) {
    ReadSaveFiles();
    for (int n = 0; n < kRecordCount; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(WordsOf(g_characterRecords[n]), DefaultWords(n));
        EXPECT_TRUE(std::filesystem::exists(folder_.Path() / g_saveFilePaths[n]));
        EXPECT_EQ(FileBytes(g_saveFilePaths[n]), "");
    }
    EXPECT_EQ(WordsOf(g_liveRecord), DefaultWords(0)) << "character 0's record is live";
    EXPECT_EQ(g_characterRecords[2].swordOwned[0], 0) << "character 2 is locked";
    EXPECT_EQ(g_characterRecords[3].swordOwned[0], 0) << "character 3 is locked";
    EXPECT_TRUE(host_->Boxes().empty());
}

TEST_F(SaveFilesTest, AllFourRecordsComeBackAsTheyWereWritten) {
    // Content each character may keep, every unlock flag among it set.
    Words expected[kRecordCount];
    for (int n = 0; n < kRecordCount; ++n)
        expected[n] = DefaultWords(n);
    for (int d = 1; d <= 21; ++d)
        expected[0][static_cast<size_t>(d)] = 1;
    for (int d = 22; d <= 27; ++d)
        expected[0][static_cast<size_t>(d)] = 1;
    for (int d = 23; d <= 32; ++d)
        expected[1][static_cast<size_t>(d)] = 1;
    expected[2][1] = expected[3][1] = 1;
    expected[0][33] = 2;
    expected[0][34] = 7;
    expected[0][35] = 8;
    expected[0][41] = 17;
    expected[0][42] = 21;
    expected[0][43] = 5;
    expected[0][45] = 2;
    expected[1][43] = 10;
    expected[1][44] = 3;
    expected[3][45] = 1;
    for (Words& words : expected)
        words[46] = 12345;

    for (int n = 0; n < kRecordCount; ++n)
        g_characterRecords[n] = RecordOf(expected[n]);
    g_playerCharacter = 1;
    g_liveRecord = RecordOf(expected[1]);
    WriteSaveFiles();
    EXPECT_TRUE(host_->Boxes().empty());
    EXPECT_TRUE(StrayFiles().empty()) << "no temporary file is left in dat/";

    for (int n = 0; n < kRecordCount; ++n) {
        const std::string bytes = FileBytes(g_saveFilePaths[n]);
        ASSERT_EQ(bytes.size(), kRecordBytes) << "file " << n;
        EXPECT_EQ(WordsOf(g_characterRecords[n]), expected[n]) << "memory keeps plain flags";
    }
    // A flag is stored as its constant, any other dword as it is.
    const std::string record0 = FileBytes(g_saveFilePaths[0]);
    uint32_t stored8 = 0, stored7 = 0;
    std::memcpy(&stored8, record0.data() + 8 * 4, 4);
    std::memcpy(&stored7, record0.data() + 7 * 4, 4);
    EXPECT_EQ(stored8, FlagConstant(0, 8));
    EXPECT_EQ(stored7, 1u);

    std::memset(g_characterRecords, 0, sizeof g_characterRecords);
    g_liveRecord = {};
    g_playerCharacter = 0;
    ReadSaveFiles();
    for (int n = 0; n < kRecordCount; ++n)
        EXPECT_EQ(WordsOf(g_characterRecords[n]), expected[n]) << "record " << n;
    EXPECT_EQ(WordsOf(g_liveRecord), expected[0]);
    EXPECT_TRUE(host_->Boxes().empty());
}

TEST_F(SaveFilesTest, HostileFilesGiveValidRecords) {
    struct Case {
        const char* name;
        int record;
        std::function<std::string()> file;
        std::function<void(Words&)> expect;  // applied to the record's default words
    };
    auto edited = [](int record, std::function<void(Words&)> edit) {
        return [record, edit] {
            Words words = DefaultWords(record);
            edit(words);
            return BytesOf(words);
        };
    };
    auto same = [](Words&) {};
    const Case cases[] = {
        {"empty file", 0, [] { return std::string(); }, same},
        {"short file keeps the rest", 0,
         [] {
             return BytesOf({6, 0, 0, 1, 1});
         },
         [](Words& w) {
             w = Words(kRecordDwords, 0);
             w[0] = 6;
             w[3] = w[4] = 1;
         }},
        {"half a dword", 1, [] { return std::string("\x06\x00", 2); },
         [](Words& w) {
             w = Words(kRecordDwords, 0);
             w[0] = 6;
         }},
        {"long file", 1, [] { return BytesOf(DefaultWords(1)) + std::string(64, '\x7F'); }, same},
        {"wrong marker", 0, edited(0, [](Words& w) { w[0] = 7, w[5] = 1; }), same},
        {"marker in the lowest byte only", 0,
         edited(0, [](Words& w) { w[0] = 0x12345606, w[5] = 1; }),
         [](Words& w) { w[0] = 0x12345606, w[5] = 1; }},
        {"left sword past the table", 0, edited(0, [](Words& w) { w[41] = 22; }), same},
        {"left sword negative", 0, edited(0, [](Words& w) { w[41] = -1; }), same},
        {"right sword past the table", 0, edited(0, [](Words& w) { w[42] = 1000; }), same},
        {"last sword kept", 0, edited(0, [](Words& w) { w[41] = 21, w[42] = 0; }),
         [](Words& w) { w[41] = 21, w[42] = 0; }},
        {"combo slot 3", 0, edited(0, [](Words& w) { w[45] = 3; }), same},
        {"combo slot negative", 0, edited(0, [](Words& w) { w[45] = -2; }), same},
        {"magic index 11", 0, edited(0, [](Words& w) { w[43] = 11; }), same},
        {"magic index 10 kept", 1, edited(1, [](Words& w) { w[43] = 10; }),
         [](Words& w) { w[43] = 10; }},
        {"pending item past the items", 0, edited(0, [](Words& w) { w[44] = 14; }), same},
        {"negative item removed", 0, edited(0, [](Words& w) { w[34] = -3; }), same},
        {"converted and unkept items removed", 0,
         edited(0,
                [](Words& w) {
                    const int codes[] = {4, 5, 6, 9, 10, 11, 12, 13};
                    for (int i = 0; i < 8; ++i)
                        w[static_cast<size_t>(33 + i)] = codes[i];
                }),
         [](Words& w) { w[33] = 0; }},
        {"kept items stay", 0,
         edited(0, [](Words& w) { w[33] = 1, w[34] = 2, w[35] = 3, w[36] = 7, w[37] = 8; }),
         [](Words& w) { w[33] = 1, w[34] = 2, w[35] = 3, w[36] = 7, w[37] = 8; }},
        {"total below 0", 0, edited(0, [](Words& w) { w[46] = -1; }), same},
        {"total above 50,000", 0, edited(0, [](Words& w) { w[46] = 50001; }),
         [](Words& w) { w[46] = 50000; }},
        {"flag stored as 1", 2, edited(2, [](Words& w) { w[1] = 1; }), same},
        {"flag with its constant", 2,
         edited(2, [](Words& w) { w[1] = static_cast<int32_t>(FlagConstant(2, 1)); }),
         [](Words& w) { w[1] = 1; }},
        {"flag with another flag's constant", 3,
         edited(3, [](Words& w) { w[1] = static_cast<int32_t>(FlagConstant(2, 1)); }), same},
        {"flag with its constant plus one", 0,
         edited(0, [](Words& w) { w[13] = static_cast<int32_t>(FlagConstant(0, 13) + 1); }), same},
        {"character 1 keeps no sword", 1,
         edited(1,
                [](Words& w) {
                    for (int d = 1; d <= 22; ++d)
                        w[static_cast<size_t>(d)] = 1;
                }),
         same},
        {"character 0 keeps no magic past 5", 0,
         edited(0,
                [](Words& w) {
                    for (int d = 22; d <= 32; ++d)
                        w[static_cast<size_t>(d)] = 1;
                }),
         [](Words& w) {
             for (int d = 22; d <= 27; ++d)
                 w[static_cast<size_t>(d)] = 1;
         }},
        {"character 3 keeps only its flag", 3,
         edited(3,
                [](Words& w) {
                    for (int d = 2; d <= 32; ++d)
                        w[static_cast<size_t>(d)] = 1;
                }),
         same},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(g_characterRecords, 0, sizeof g_characterRecords);
        WriteValidFiles();
        WriteRecordFile(c.record, c.file());
        ReadSaveFiles();
        Words expected = DefaultWords(c.record);
        c.expect(expected);
        EXPECT_EQ(WordsOf(g_characterRecords[c.record]), expected);
        EXPECT_TRUE(host_->Boxes().empty());
    }
}

TEST_F(SaveFilesTest, AReadFailingPartWayGivesValidRecordsAndKeepsThoseRead) {
    WriteValidFiles();
    Words second = DefaultWords(1);
    second[25] = 1;
    second[43] = 99;  // out of range
    WriteRecordFile(1, BytesOf(second));
    Words third = DefaultWords(2);
    third[1] = static_cast<int32_t>(FlagConstant(2, 1));
    WriteRecordFile(2, BytesOf(third));
    // What the previous game left in memory.
    g_characterRecords[2].marker = 0x55;
    g_characterRecords[3].swordOwned[0] = 1;
    faults::FailCall("ReadFile", 2);  // records 0 and 1 are read, record 2 fails
    ReadSaveFiles();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{cp932::ToUtf8("読み込み失敗")});
    Words readSecond = DefaultWords(1);
    readSecond[25] = 1;
    EXPECT_EQ(WordsOf(g_characterRecords[0]), DefaultWords(0));
    EXPECT_EQ(WordsOf(g_characterRecords[1]), readSecond) << "validated";
    EXPECT_EQ(WordsOf(g_characterRecords[2]), DefaultWords(2)) << "reset, not read";
    EXPECT_EQ(WordsOf(g_characterRecords[3]), DefaultWords(3));
    EXPECT_EQ(WordsOf(g_liveRecord), DefaultWords(0));
}

TEST_F(SaveFilesTest, TheLiveRecordAndTheHitPointsFollowTheCharacter) {
    WriteValidFiles();
    ReadSaveFiles();
    g_savedHp[3] = 42;
    g_characterRecords[3].items[2] = 7;
    g_playerCharacter = 3;
    LoadCurrentCharRecord();
    EXPECT_EQ(g_actors[0].hp, 42);
    EXPECT_EQ(g_liveRecord.items[2], 7);
    g_actors[0].hp = 100;
}

// The older files of earlier versions, each written as dwords of its own size.
struct OlderFiles {
    Words itm01 = Words(24, 0), itm02 = Words(28, 0), itm03 = Words(33, 0), itm04 = Words(35, 0);
    Words itm05a = Words(40, 0), itm05b = Words(40, 0);
};

TEST_F(SaveFilesTest, OlderFilesImportOwnedSwordsAndMagicOnlyWhenTheirConditionsHold) {
    auto allOnes = [](Words& w) {
        for (size_t i = 1; i < w.size(); ++i)
            w[i] = 1;
    };
    struct Case {
        const char* name;
        std::function<void(OlderFiles&)> files;
        std::function<void(Words&, Words&)> expect;  // records 0 and 1 from their defaults
    };
    const Case cases[] = {
        {"itm01 without a condition",
         [](OlderFiles& f) {
             for (int d = 0; d <= 10; ++d)
                 f.itm01[static_cast<size_t>(d)] = 1;
             f.itm01[2] = 2;  // counts only when 1
         },
         [](Words& r0, Words&) {
             for (int d : {1, 2, 4, 5, 6, 7, 22, 23, 24})
                 r0[static_cast<size_t>(d)] = 1;
         }},
        {"itm02 without a condition",
         [](OlderFiles& f) {
             for (int d = 9; d <= 13; ++d)
                 f.itm02[static_cast<size_t>(d)] = 1;
         },
         [](Words&, Words& r1) {
             for (int d : {23, 24, 25, 26, 28})
                 r1[static_cast<size_t>(d)] = 1;
         }},
        {"itm03 with first byte 3",
         [&](OlderFiles& f) {
             allOnes(f.itm03);
             f.itm03[0] = 3;
         },
         [](Words& r0, Words&) {
             for (int d = 1; d <= 12; ++d)
                 if (d != 8) {
                     r0[static_cast<size_t>(d)] = 1;
                 }
             for (int d = 22; d <= 27; ++d)
                 r0[static_cast<size_t>(d)] = 1;
         }},
        {"itm03 with another first byte", [&](OlderFiles& f) { allOnes(f.itm03); },
         [](Words&, Words&) {}},
        {"itm04 with first byte 4",
         [&](OlderFiles& f) {
             allOnes(f.itm04);
             f.itm04[0] = 0x104;
         },
         [](Words&, Words& r1) {
             for (int d = 22; d <= 29; ++d)
                 r1[static_cast<size_t>(d)] = 1;
         }},
        {"itm04 with another first byte",
         [&](OlderFiles& f) {
             allOnes(f.itm04);
             f.itm04[0] = 3;
         },
         [](Words&, Words&) {}},
        {"itm05 with both first bytes 5 and stored flags",
         [&](OlderFiles& f) {
             allOnes(f.itm05a);
             allOnes(f.itm05b);
             f.itm05a[0] = f.itm05b[0] = 5;
             for (const StoredFlag& flag : g_olderStoredFlags) {
                 Words& file = flag.record == 0 ? f.itm05a : f.itm05b;
                 file[static_cast<size_t>(flag.dword)] = static_cast<int32_t>(flag.constant);
             }
             f.itm05a[14] = 1;  // a stored flag of value 1 is not set
         },
         [](Words& r0, Words& r1) {
             for (int d = 1; d <= 16; ++d)
                 if (d != 14) {
                     r0[static_cast<size_t>(d)] = 1;
                 }
             for (int d = 22; d <= 27; ++d)
                 r0[static_cast<size_t>(d)] = 1;
             for (int d = 22; d <= 30; ++d)
                 r1[static_cast<size_t>(d)] = 1;
         }},
        {"itm05 with one first byte wrong",
         [&](OlderFiles& f) {
             allOnes(f.itm05a);
             allOnes(f.itm05b);
             f.itm05a[0] = 5;
         },
         [](Words&, Words&) {}},
        {"files longer than their size",
         [&](OlderFiles& f) {
             f.itm01.resize(60, 1);  // dwords past 96 bytes are not read
         },
         [](Words&, Words&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OlderFiles files;
        c.files(files);
        folder_.Write("dat/itm01.dat", BytesOf(files.itm01));
        folder_.Write("dat/itm02.dat", BytesOf(files.itm02));
        folder_.Write("dat/itm03.dat", BytesOf(files.itm03));
        folder_.Write("dat/itm04.dat", BytesOf(files.itm04));
        folder_.Write("dat/itm05_0.dat", BytesOf(files.itm05a));
        folder_.Write("dat/itm05_1.dat", BytesOf(files.itm05b));
        WriteValidFiles();
        g_liveRecord.totalClearPoints = 12000;  // carried over from the last game
        ReadSaveFiles();
        Words r0 = DefaultWords(0), r1 = DefaultWords(1);
        c.expect(r0, r1);
        EXPECT_EQ(WordsOf(g_characterRecords[0]), r0);
        EXPECT_EQ(WordsOf(g_characterRecords[1]), r1);
        EXPECT_TRUE(host_->Boxes().empty());
    }
}

TEST_F(SaveFilesTest, OlderFilesAreLookedForOnlyAfterAGameOfThisRunReached12000) {
    Words stored = DefaultWords(0);
    stored[46] = 30000;  // a total in the files does not count
    WriteRecordFile(0, BytesOf(stored));
    for (int n = 1; n < kRecordCount; ++n)
        WriteRecordFile(n, BytesOf(DefaultWords(n)));
    ReadSaveFiles();
    EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "dat/itm01.dat"));

    g_liveRecord.totalClearPoints = 11999;
    ReadSaveFiles();
    EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "dat/itm01.dat"));

    g_liveRecord.totalClearPoints = 12000;
    ReadSaveFiles();
    for (const char* name :
         {"itm01.dat", "itm02.dat", "itm03.dat", "itm04.dat", "itm05_0.dat", "itm05_1.dat"}) {
        EXPECT_TRUE(std::filesystem::exists(folder_.Path() / "dat" / name)) << name;
        EXPECT_EQ(FileBytes(std::string("dat/") + name), "") << "created empty";
    }
    Words expected = DefaultWords(0);
    expected[46] = 30000;
    EXPECT_EQ(WordsOf(g_characterRecords[0]), expected) << "empty files import nothing";
}

TEST_F(SaveFilesTest, AFailingImportShowsItsBoxAndTheOthersGoOn) {
    WriteValidFiles();
    Words itm02(28, 0);
    itm02[9] = 1;
    folder_.Write("dat/itm02.dat", BytesOf(itm02));
    g_liveRecord.totalClearPoints = 20000;
    faults::FailCall("ReadFile", 4, 1);  // the four records, then itm01
    ReadSaveFiles();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{cp932::ToUtf8("読み込み失敗")});
    EXPECT_EQ(g_characterRecords[1].magicOwned[1], 1) << "itm02 was still imported";
}

TEST_F(SaveFilesTest, ASaveFailingHalfWayLeavesThePreviousFilesWholeAndReadable) {
    // The four files are all written and flushed before the first replaces its old file: a
    // failure while writing leaves the old set; one while renaming, the files renamed before it.
    struct Case {
        const char* call;
        int skip;
        int filesReplaced;
    };
    const Case cases[] = {
        {"CreateFileA", 0, 0},      {"WriteFile", 0, 0},   {"WriteFile", 2, 0},
        {"FlushFileBuffers", 3, 0}, {"MoveFileExA", 1, 1}, {"MoveFileExA", 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " after " + std::to_string(c.skip));
        host_ = &testenv::ResetPlatform();
        std::memset(g_characterRecords, 0, sizeof g_characterRecords);
        // The previous save: the default records with a total of 100.
        for (int n = 0; n < kRecordCount; ++n) {
            Words words = DefaultWords(n);
            words[46] = 100;
            WriteRecordFile(n, BytesOf(words));
        }
        std::string previous[kRecordCount];
        for (int n = 0; n < kRecordCount; ++n)
            previous[n] = FileBytes(g_saveFilePaths[n]);
        ReadSaveFiles();

        g_liveRecord.totalClearPoints = 4321;
        g_liveRecord.items[1] = 3;
        faults::FailCall(c.call, c.skip, 1);
        WriteSaveFiles();
        faults::ClearAll();
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{cp932::ToUtf8("書き込み失敗")});
        EXPECT_TRUE(StrayFiles().empty()) << "the temporary file is removed";
        for (int n = 0; n < kRecordCount; ++n) {
            const std::string bytes = FileBytes(g_saveFilePaths[n]);
            ASSERT_EQ(bytes.size(), kRecordBytes) << "file " << n << " is whole";
            if (n >= c.filesReplaced) {
                EXPECT_EQ(bytes, previous[n]) << "file " << n;
            }
        }

        std::memset(g_characterRecords, 0, sizeof g_characterRecords);
        g_liveRecord = {};
        ReadSaveFiles();
        for (int n = 0; n < kRecordCount; ++n) {
            EXPECT_EQ(g_characterRecords[n].totalClearPoints, n < c.filesReplaced ? 4321 : 100)
                << "file " << n;
        }
    }
}

// The previous save, the default records with a total of 100, and a new one to write.
struct SaveSets {
    std::string previous[kRecordCount];
    std::string next[kRecordCount];
};

TEST_F(SaveFilesTest, ASaveBeyondTheFileSizeLimitFailsAsOnAFullDiskAndKeepsTheOldFiles) {
    for (int n = 0; n < kRecordCount; ++n) {
        Words words = DefaultWords(n);
        words[46] = 100;
        WriteRecordFile(n, BytesOf(words));
    }
    const std::string previous = FileBytes(g_saveFilePaths[0]);
    ReadSaveFiles();
    g_liveRecord.totalClearPoints = 4321;
    // In a child: the limit (ulimit -f) must not reach the test's own files.
    testenv::ChildOutcome outcome = testenv::RunInChild([&](const auto& report) {
        const struct rlimit limit = {100, RLIM_INFINITY};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
        WriteSaveFiles();
        for (const std::string& text : BoxTexts())
            report(text + "\n");
        return 0;
    });
    ASSERT_FALSE(outcome.killed) << "no SIGXFSZ";
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.output, cp932::ToUtf8("書き込み失敗") + "\n");
    for (int n = 0; n < kRecordCount; ++n)
        EXPECT_EQ(FileBytes(g_saveFilePaths[n]).size(), kRecordBytes) << "file " << n;
    EXPECT_EQ(FileBytes(g_saveFilePaths[0]), previous);
    EXPECT_TRUE(StrayFiles().empty()) << "the temporary files are removed";
}

TEST_F(SaveFilesTest, ASaveKilledAtAnyFileCallLeavesEachFileOldOrNewAndNothingAfterTheNext) {
    auto layPrevious = [&] {
        for (int n = 0; n < kRecordCount; ++n) {
            Words words = DefaultWords(n);
            words[46] = 100;
            WriteRecordFile(n, BytesOf(words));
        }
    };
    auto save = [&] {
        std::memset(g_characterRecords, 0, sizeof g_characterRecords);
        g_liveRecord = {};
        ReadSaveFiles();
        g_liveRecord.totalClearPoints = 4321;
        WriteSaveFiles();
    };
    SaveSets sets;
    layPrevious();
    for (int n = 0; n < kRecordCount; ++n)
        sets.previous[n] = FileBytes(g_saveFilePaths[n]);
    save();
    for (int n = 0; n < kRecordCount; ++n)
        sets.next[n] = FileBytes(g_saveFilePaths[n]);

    testenv::KillAtEachCall(
        {"CreateFileA", "WriteFile", "FlushFileBuffers", "MoveFileExA", "DeleteFileA"}, layPrevious,
        save, [&](const std::string& site, int call) {
            // Only the renames at the end replace files: the set is mixed only when the kill
            // comes between two of them.
            const int replaced = site == "MoveFileExA" ? call : 0;
            for (int n = 0; n < kRecordCount; ++n) {
                EXPECT_EQ(FileBytes(g_saveFilePaths[n]),
                          n < replaced ? sets.next[n] : sets.previous[n])
                    << "file " << n;
            }
            // The next save, even without a start of the game before it, removes what the kill
            // left and writes the new set whole.
            save();
            EXPECT_TRUE(StrayFiles().empty());
            for (int n = 0; n < kRecordCount; ++n)
                EXPECT_EQ(FileBytes(g_saveFilePaths[n]), sets.next[n]) << "file " << n;
        });
}

TEST(UnfinishedSaves, TheGameRemovesWhatACutOffSaveLeftWhenItStarts) {
    testenv::GameDriver game({.beforeStart = [](const testenv::ScratchDir& data, host::TestHost&) {
        data.Write("dat/itm06_2.dat.tmp", "half a record");
        data.Write("combo/combo3.dat.tmp", "half a combo");
    }});
    EXPECT_FALSE(std::filesystem::exists(game.DataFolder().Path() / "dat/itm06_2.dat.tmp"));
    EXPECT_FALSE(std::filesystem::exists(game.DataFolder().Path() / "combo/combo3.dat.tmp"));
    EXPECT_EQ(game.Quit(), 0);
}

}  // namespace
