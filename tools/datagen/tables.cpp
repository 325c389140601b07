// The tables in dat/ (options and swords) and the empty combo/ folder the game saves into.
#include <cstring>
#include <string>

#include "byte_writer.h"
#include "checks.h"
#include "registry.h"
#include "sword_table.h"

namespace datagen {
namespace {

// The options the default set plays best with; the README tells the player how to change them.
constexpr const char kOptions[] =
    "[option]\r\n"
    "difficulty=1\r\n"
    "screen=2\r\n"
    "shadowtype=1\r\n"
    "texturetype=1\r\n"
    "lightmap=1\r\n"
    "sound=1\r\n";

Bytes EncodeSwordTable() {
    Bytes out;
    for (const SwordRecord& s : kSwords) {
        out.insert(out.end(), 16, 0);
        PutF32(out, s.powerA);
        PutF32(out, s.powerB);
        PutF32(out, s.bladeLength);
        AppendLE32(out, static_cast<uint32_t>(s.element));
        AppendLE32(out, static_cast<uint32_t>(s.leftSkillMotion));
        AppendLE32(out, static_cast<uint32_t>(s.rightSkillMotion));
        PutF32(out, s.leftSkillStart);
        PutF32(out, s.rightSkillStart);
        out.insert(out.end(), 32, 0);
    }
    return out;
}

// The motion table of the first character, which the skill fields index.
constexpr uint32_t kCharacter0Motions = 37;

// The whole table; every element names one of the five trail colours, every blade reaches out
// from the hand and every skill names a motion of the first character's table.
std::string SwordTableCheck(const Bytes& b) {
    if (b.size() != kSwordCount * kSwordRecordSize)
        return std::to_string(b.size()) + " bytes instead of " +
               std::to_string(kSwordCount * kSwordRecordSize);
    for (int n = 0; n < kSwordCount; ++n) {
        size_t at = static_cast<size_t>(n * kSwordRecordSize);
        uint32_t bits = GetLE32(b, at + 0x18);
        float blade;
        std::memcpy(&blade, &bits, sizeof blade);
        uint32_t element = GetLE32(b, at + 0x1C);
        if (element > kElementHoly)
            return "sword " + std::to_string(n) + " has element " + std::to_string(element);
        if (!(blade > 0 && blade < 100))
            return "sword " + std::to_string(n) + " has no blade length";
        for (size_t field : {0x20, 0x24}) {
            uint32_t motion = GetLE32(b, at + field);
            if (motion >= kCharacter0Motions)
                return "sword " + std::to_string(n) + " starts motion " + std::to_string(motion);
        }
    }
    return "";
}

void WriteTables(const Tree& tree) {
    tree.File("dat/opt.dat", std::string_view(kOptions));
    tree.File("dat/swd.dat", EncodeSwordTable());
    tree.Folder("combo");
}

void ExpectTables(Expectations& e) {
    e.Folder("dat");
    e.Folder("combo");
    // Any screen value but 0-3 fails the start-up; the other keys read every integer.
    constexpr long kAny = 999999999;
    e.File("dat/opt.dat", IniCheck("option", {{"difficulty", 0, 2},
                                              {"screen", 0, 3},
                                              {"shadowtype", 0, kAny},
                                              {"texturetype", 0, kAny},
                                              {"lightmap", 0, kAny},
                                              {"sound", 0, kAny}}));
    e.File("dat/swd.dat", SwordTableCheck);
}

}  // namespace

DATAGEN_WRITER(tables, WriteTables, ExpectTables);

}  // namespace datagen
