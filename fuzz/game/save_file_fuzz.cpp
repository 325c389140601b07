// The save-file reader: the input is laid out as the four record files (188 bytes each, the last
// taking the rest) and as every older save file, then read as a new game after a game of 12,000
// total clear points would read them. Every field that indexes a table must come out in its range.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/scratch.h"
#include "host/test/test_host.h"
#include "run/run_state.h"
#include "scenes/save_files.h"

namespace {

constexpr const char* kOlderFiles[] = {"dat/itm01.dat", "dat/itm02.dat",   "dat/itm03.dat",
                                       "dat/itm04.dat", "dat/itm05_0.dat", "dat/itm05_1.dat"};

void RemoveFiles() {
    for (const char* path : g_saveFilePaths)
        std::remove(path);
    for (const char* path : kOlderFiles)
        std::remove(path);
}

bool InRange(int32_t value, int32_t low, int32_t high) {
    return value >= low && value <= high;
}

void CheckRecord(const CharacterRecord& record) {
    bool ok = (record.marker & 0xFF) == 6 && InRange(record.leftSword, 0, 21) &&
              InRange(record.rightSword, 0, 21) && InRange(record.magicIndex, 0, 10) &&
              InRange(record.pendingItem, 0, 13) && InRange(record.comboSlot, 0, 2) &&
              InRange(record.totalClearPoints, 0, 50000);
    for (int32_t item : record.items)
        ok = ok && InRange(item, 0, 8) && (item < 4 || item > 6);
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnterScratchFolder("save", {"dat"}, RemoveFiles);
    for (int n = 0; n < kRecordCount; ++n) {
        const size_t begin = std::min(size, n * kRecordBytes);
        const size_t end = n == kRecordCount - 1 ? size : std::min(size, (n + 1) * kRecordBytes);
        fuzz::WriteInput(g_saveFilePaths[n], data + begin, end - begin);
    }
    for (const char* path : kOlderFiles)
        fuzz::WriteInput(path, data, size);

    host::InstallTestHost();
    for (CharacterRecord& record : g_characterRecords)
        record = {};
    g_liveRecord = {};
    g_liveRecord.totalClearPoints = 12000;
    ReadSaveFiles();
    for (const CharacterRecord& record : g_characterRecords)
        CheckRecord(record);
    CheckRecord(g_liveRecord);
    return 0;
}
