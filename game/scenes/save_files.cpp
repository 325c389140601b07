#include "scenes/save_files.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "actors/actor.h"
#include "actors/sword_table.h"
#include "encoding/byte_order.h"
#include "engine/replaced_files.h"
#include "field/game_objects.h"
#include "run/run_state.h"
#include "win32/win32.h"

const char* const g_saveFilePaths[kRecordCount] = {
    "dat/itm06_0.dat",
    "dat/itm06_1.dat",
    "dat/itm06_2.dat",
    "dat/itm06_3.dat",
};

const StoredFlag g_storedFlags[15] = {
    {0, 8, 0xad581e57u},  {0, 13, 0x0b12ae6eu}, {0, 14, 0xc8eff346u}, {0, 15, 0xe539a78bu},
    {0, 16, 0x853d452fu}, {0, 17, 0x1ee57012u}, {0, 18, 0x82f11ec0u}, {0, 19, 0x331241a9u},
    {0, 20, 0x64beb012u}, {0, 21, 0x58e00e8cu}, {1, 30, 0xff2f6504u}, {1, 31, 0x877994afu},
    {1, 32, 0x4a13d22eu}, {2, 1, 0x95af4c65u},  {3, 1, 0x25f45a82u},
};

const StoredFlag g_olderStoredFlags[6] = {
    {0, 8, 0x9851e4d5u},  {0, 13, 0x42d60baau}, {0, 14, 0x1b901e78u},
    {0, 15, 0x42ac030cu}, {0, 16, 0x69701591u}, {1, 25, 0x53ce530eu},
};

namespace {

using RecordWords = std::array<int32_t, kRecordDwords>;

constexpr uint8_t kRecordMarker = 6;
constexpr int kImportThreshold = 12000;
constexpr char kReadFailed[] = "読み込み失敗";
constexpr char kWriteFailed[] = "書き込み失敗";

// What each character cannot keep: the dwords [first, last] cleared after a read.
struct ClearedSpan {
    int record;
    int first;
    int last;
};

constexpr ClearedSpan kClearedSpans[] = {
    {0, 28, 32},  // magic 6-10
    {1, 1, 22},   // every sword and magic 0
    {2, 2, 32},   // all but the unlock flag
    {3, 2, 32},
};

RecordWords ToWords(const CharacterRecord& record) {
    RecordWords words;
    std::memcpy(words.data(), &record, kRecordBytes);
    return words;
}

void FromWords(CharacterRecord& record, const RecordWords& words) {
    std::memcpy(&record, words.data(), kRecordBytes);
}

void EncodeWords(const RecordWords& words, uint8_t* bytes) {
    byteorder::StoreLE32Array(words.data(), bytes, kRecordDwords);
}

void DecodeWords(const uint8_t* bytes, int32_t* words, int count) {
    byteorder::LoadLE32Array(bytes, words, static_cast<size_t>(count));
}

void ShowFileBox(const char* text) {
    MessageBoxA(nullptr, text, "", MB_TOPMOST);
}

HANDLE OpenSaveFile(const char* path, DWORD access) {
    return CreateFileA(path, access, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

// Reads at most `size` bytes of `path` into `buffer`; false when the open or the read fails.
bool ReadFileInto(const char* path, void* buffer, DWORD size, DWORD& bytesRead) {
    bytesRead = 0;
    HANDLE file = OpenSaveFile(path, GENERIC_READ);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool ok = ReadFile(file, buffer, size, &bytesRead, nullptr) != 0;
    CloseHandle(file);
    return ok;
}

// A short file overwrites only the bytes it holds; the rest of the record stays as it was.
bool ReadRecordFile(int index) {
    CharacterRecord& record = g_characterRecords[index];
    uint8_t bytes[kRecordBytes];
    EncodeWords(ToWords(record), bytes);
    uint8_t fileBytes[kRecordBytes] = {};
    DWORD bytesRead = 0;
    if (!ReadFileInto(g_saveFilePaths[index], fileBytes, kRecordBytes, bytesRead)) return false;
    std::memcpy(bytes, fileBytes, std::min<size_t>(bytesRead, kRecordBytes));
    RecordWords words;
    DecodeWords(bytes, words.data(), kRecordDwords);
    FromWords(record, words);
    return true;
}

bool IsProtected(int record, int dword, uint32_t& constant) {
    for (const StoredFlag& flag : g_storedFlags) {
        if (flag.record == record && flag.dword == dword) {
            constant = flag.constant;
            return true;
        }
    }
    return false;
}

void ConvertStoredFlags() {
    for (const StoredFlag& flag : g_storedFlags) {
        RecordWords words = ToWords(g_characterRecords[flag.record]);
        int32_t& value = words[static_cast<size_t>(flag.dword)];
        value = static_cast<uint32_t>(value) == flag.constant ? 1 : 0;
        FromWords(g_characterRecords[flag.record], words);
    }
}

void ClearUnkeptDwords() {
    for (const ClearedSpan& span : kClearedSpans) {
        RecordWords words = ToWords(g_characterRecords[span.record]);
        for (int d = span.first; d <= span.last; ++d)
            words[static_cast<size_t>(d)] = 0;
        FromWords(g_characterRecords[span.record], words);
    }
}

// Items 4, 5 and 6 are turned into clear points at the end of a run; codes above 8 are not kept
// between games; negative codes are no items at all.
bool IsKeptItem(int32_t code) {
    return code >= 0 && code <= 8 && (code < 4 || code > 6);
}

int32_t InRangeOr(int32_t value, int32_t low, int32_t high, int32_t fallback) {
    return value >= low && value <= high ? value : fallback;
}

// Every field that indexes a table or a slot is held to its range, so a hostile file cannot
// steer an index outside the game's tables.
void HoldToRanges(CharacterRecord& record) {
    for (int32_t& item : record.items) {
        if (!IsKeptItem(item)) item = 0;
    }
    record.leftSword = InRangeOr(record.leftSword, 0, kSwordCount - 1, 0);
    record.rightSword = InRangeOr(record.rightSword, 0, kSwordCount - 1, 1);
    record.magicIndex = InRangeOr(record.magicIndex, 0, kMagicModelCount - 1, 0);
    record.pendingItem = InRangeOr(record.pendingItem, 0, kItemModelCount, 0);
    record.comboSlot = InRangeOr(record.comboSlot, 0, 2, 0);
    record.totalClearPoints = std::clamp(record.totalClearPoints, 0, kMaxTotalClearPoints);
}

void CleanCharRecords() {
    for (int n = 0; n < kRecordCount; ++n) {
        if ((g_characterRecords[n].marker & 0xFF) != kRecordMarker) ResetCharRecord(n);
    }
    ConvertStoredFlags();
    ClearUnkeptDwords();
    for (CharacterRecord& record : g_characterRecords)
        HoldToRanges(record);
}

// Sets record dwords [first, first + count) to 1 where the source dwords from `source` are 1.
void ImportOwned(const int32_t* source, int sourceFirst, int record, int first, int count) {
    RecordWords words = ToWords(g_characterRecords[record]);
    for (int i = 0; i < count; ++i) {
        if (source[sourceFirst + i] == 1) words[static_cast<size_t>(first + i)] = 1;
    }
    FromWords(g_characterRecords[record], words);
}

// One older save file read whole into a zeroed buffer of its own size, at most that many bytes.
template <int kBytes>
struct OlderFile {
    static_assert(kBytes % 4 == 0);
    int32_t words[kBytes / 4] = {};
    uint8_t FirstByte() const { return static_cast<uint8_t>(words[0] & 0xFF); }
};

template <int kBytes>
bool ReadOlderFile(const char* path, OlderFile<kBytes>& file) {
    uint8_t bytes[kBytes] = {};
    DWORD bytesRead = 0;
    if (!ReadFileInto(path, bytes, kBytes, bytesRead)) {
        ShowFileBox(kReadFailed);
        return false;
    }
    DecodeWords(bytes, file.words, kBytes / 4);
    return true;
}

// The bytes of one record's file, with every unlock flag in its stored form.
void EncodeRecordFile(int index, uint8_t bytes[kRecordBytes]) {
    RecordWords words = ToWords(g_characterRecords[index]);
    for (int d = 0; d < kRecordDwords; ++d) {
        uint32_t constant = 0;
        int32_t& value = words[static_cast<size_t>(d)];
        if (IsProtected(index, d, constant) && value > 0) value = static_cast<int32_t>(constant);
    }
    EncodeWords(words, bytes);
}

// The four files are written and flushed first and renamed over the old ones together at the
// end, so that a failure leaves the old set whole and a crash leaves each file old or new, the
// set mixed at most within the four renames.
bool WriteRecordFiles() {
    for (int n = 0; n < kRecordCount; ++n) {
        uint8_t bytes[kRecordBytes];
        EncodeRecordFile(n, bytes);
        if (!WriteTemporaryFile(g_saveFilePaths[n], bytes, kRecordBytes)) {
            RemoveUnfinishedSaveFiles();
            return false;
        }
    }
    for (int n = 0; n < kRecordCount; ++n) {
        if (!ReplaceWithTemporaryFile(g_saveFilePaths[n], n == kRecordCount - 1)) {
            RemoveUnfinishedSaveFiles();
            return false;
        }
    }
    return true;
}

}  // namespace

void RemoveUnfinishedSaveFiles() {
    for (const char* path : g_saveFilePaths)
        RemoveTemporaryFile(path);
}

void ResetCharRecord(int record) {
    if (record < 0 || record >= kRecordCount) return;
    CharacterRecord& r = g_characterRecords[record];
    r = {};
    r.marker = kRecordMarker;
    r.magicOwned[0] = 1;
    r.items[0] = 1;
    r.rightSword = 1;
    if (record == 0) r.swordOwned[0] = r.swordOwned[1] = 1;
}

void LoadCurrentCharRecord() {
    const int character = std::clamp(g_playerCharacter, 0, kRecordCount - 1);
    g_actors[0].hp = g_savedHp[character];
    g_liveRecord = g_characterRecords[character];
}

void ReadSaveFiles() {
    // The total of the last game of this program run, before this read replaces it.
    const int32_t carriedTotal = g_liveRecord.totalClearPoints;
    int recordsRead = 0;
    while (recordsRead < kRecordCount && ReadRecordFile(recordsRead))
        ++recordsRead;
    const bool allRead = recordsRead == kRecordCount;
    if (!allRead) {
        ShowFileBox(kReadFailed);
        // The records not read get their defaults rather than a half-converted state.
        for (int n = recordsRead; n < kRecordCount; ++n)
            ResetCharRecord(n);
    }
    CleanCharRecords();
    if (allRead && carriedTotal >= kImportThreshold) {
        ImportSaveItm01();
        ImportSaveItm02();
        ImportSaveItm03();
        ImportSaveItm04();
        ImportSaveItm05();
    }
    LoadCurrentCharRecord();
}

void WriteSaveFiles() {
    const int character = std::clamp(g_playerCharacter, 0, kRecordCount - 1);
    g_characterRecords[character] = g_liveRecord;
    for (CharacterRecord& record : g_characterRecords)
        record.totalClearPoints = g_liveRecord.totalClearPoints;
    RemoveUnfinishedSaveFiles();
    if (!WriteRecordFiles()) ShowFileBox(kWriteFailed);
}

void ImportSaveItm01() {
    OlderFile<96> file;
    if (!ReadOlderFile("dat/itm01.dat", file)) return;
    ImportOwned(file.words, 0, 0, 1, 7);
    ImportOwned(file.words, 8, 0, 22, 3);
}

void ImportSaveItm02() {
    OlderFile<112> file;
    if (!ReadOlderFile("dat/itm02.dat", file)) return;
    constexpr int kSources[] = {9, 10, 11, 12, 13};
    constexpr int kTargets[] = {23, 24, 25, 26, 28};
    for (size_t i = 0; i < std::size(kSources); ++i)
        ImportOwned(file.words, kSources[i], 1, kTargets[i], 1);
}

void ImportSaveItm03() {
    OlderFile<132> file;
    if (!ReadOlderFile("dat/itm03.dat", file) || file.FirstByte() != 3) return;
    ImportOwned(file.words, 1, 0, 1, 7);
    ImportOwned(file.words, 9, 0, 9, 4);
    ImportOwned(file.words, 13, 0, 22, 6);
}

void ImportSaveItm04() {
    OlderFile<140> file;
    if (!ReadOlderFile("dat/itm04.dat", file) || file.FirstByte() != 4) return;
    ImportOwned(file.words, 13, 1, 22, 8);
}

void ImportSaveItm05() {
    OlderFile<160> files[2];
    if (!ReadOlderFile("dat/itm05_0.dat", files[0])) return;
    if (!ReadOlderFile("dat/itm05_1.dat", files[1])) return;
    if (files[0].FirstByte() != 5 || files[1].FirstByte() != 5) return;
    for (const StoredFlag& flag : g_olderStoredFlags) {
        int32_t& value = files[flag.record].words[flag.dword];
        value = static_cast<uint32_t>(value) == flag.constant ? 1 : 0;
    }
    ImportOwned(files[0].words, 1, 0, 1, 16);
    ImportOwned(files[0].words, 17, 0, 22, 6);
    ImportOwned(files[1].words, 17, 1, 22, 9);
}
