// The tables in dat/ (options and swords) and the empty combo/ folder the game saves into.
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
        PutLE32(out, static_cast<uint32_t>(s.element));
        PutLE32(out, static_cast<uint32_t>(s.leftSkillMotion));
        PutLE32(out, static_cast<uint32_t>(s.rightSkillMotion));
        PutF32(out, s.leftSkillStart);
        PutF32(out, s.rightSkillStart);
        out.insert(out.end(), 32, 0);
    }
    return out;
}

void WriteTables(const Tree& tree) {
    tree.File("dat/opt.dat", std::string_view(kOptions));
    tree.File("dat/swd.dat", EncodeSwordTable());
    tree.Folder("combo");
}

void ExpectTables(Expectations& e) {
    e.Folder("dat");
    e.Folder("combo");
    e.File("dat/opt.dat", IniCheck("option", {"difficulty", "screen", "shadowtype", "texturetype",
                                              "lightmap", "sound"}));
    e.File("dat/swd.dat", SizeCheck(kSwordCount * kSwordRecordSize));
}

}  // namespace

DATAGEN_WRITER(tables, WriteTables, ExpectTables);

}  // namespace datagen
