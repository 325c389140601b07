// Placeholder until this topic is built: every weapon skill and magic of character 0 ends at once.
#include "actors/move_set_char0_skills.h"

#include "actors/action_states.h"

namespace {

bool EndSkill(Actor* player) {
    ReturnToIdle(player);
    ClearPressQueueAndCommand(player);
    return true;
}

}  // namespace

bool RunChar0Motion14RightWeaponSkill(Actor* player) {
    return EndSkill(player);
}

bool RunChar0Motion15LeftWeaponSkill(Actor* player) {
    return EndSkill(player);
}

bool RunChar0Motion16RightWeaponSkill2(Actor* player) {
    return EndSkill(player);
}

bool RunChar0Motion17LeftWeaponSkill2(Actor* player) {
    return EndSkill(player);
}

bool RunChar0Motion21RightWeaponRush(Actor* player) {
    return EndSkill(player);
}

bool RunChar0Motion22LeftWeaponSkill3(Actor* player) {
    return EndSkill(player);
}

bool RunChar0Motion23LeftWeaponSkill4(Actor* player) {
    return EndSkill(player);
}

bool RunChar0Motion24RightWeaponSkill3(Actor* player) {
    return EndSkill(player);
}

bool RunChar0Motion25MagicSkill(Actor* player) {
    return EndSkill(player);
}

bool RunChar0Motion26ChannelledMagic(Actor* player) {
    return EndSkill(player);
}

bool RunChar0Motion27LeftWeaponSkill5(Actor* player) {
    return EndSkill(player);
}

bool RunChar0Motion28LeftWeaponSkill6(Actor* player) {
    return EndSkill(player);
}

bool RunChar0Motion29LeftWeaponSkill7(Actor* player) {
    return EndSkill(player);
}

bool RunChar0Motion30RightWeaponSkill4(Actor* player) {
    return EndSkill(player);
}

bool RunChar0Motion31LeftWeaponSkill8(Actor* player) {
    return EndSkill(player);
}

bool RunChar0Motion32LeftWeaponSkill9(Actor* player) {
    return EndSkill(player);
}

bool RunChar0Motion36RushCombo(Actor* player) {
    return EndSkill(player);
}
