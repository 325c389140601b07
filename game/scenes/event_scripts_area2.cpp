// The scripts of the second area (room 33, the bosses of rooms 51, 52 and 50 and the event of
// room 58 that follows each of them) and of the last boss room 78, whose forms are beaten one
// after another.
#include "engine/resource_lists.h"
#include "scenes/event_scene.h"
#include "scenes/event_script.h"

namespace {

constexpr int kRoom58Map = 57;
constexpr int kAfterBossEvent = 19;

// The end of a script that writes its room's story stage (and visits, unless -1) and goes back to
// the field in `Cell`, with `Music` unless -1.
template <int Room, int Stage, int Visits, int Cell, int Music>
void EndAndReturnToField() {
    WriteRoomStage(Room, Stage, Visits);
    EndCutScene();
    ReturnToField(Cell, Music);
}

// The end of a boss's defeat in the second area: on to the event of room 58.
template <int Room>
void EndBossBeaten() {
    WriteRoomStage(Room, 2);
    EndCutScene();
    ChainToEvent(kRoom58Map, kAfterBossEvent);
}

// Event 12: the first entry of room 33.
constexpr ScriptPhase kRoom33Entry[] = {
    FadeIn(5, 20),  RunUp(7), Span(10, 10, 0.04f, 140, 21), Span(10, 10, 0.04f, 140, 22),
    FadeOut(2, 23),
};

constexpr auto EndRoom33Entry = EndAndReturnToField<33, 1, -1, 67, kMusicMemory2>;

// Event 13: the first entry of room 51.
constexpr ScriptPhase kRoom51Entry[] = {
    FadeIn(5),
    RunUp(10),
    FadeOut(4),
};

constexpr auto EndRoom51Entry = EndAndReturnToField<51, 1, 0, 49, -1>;

// Event 14: the boss of room 51 beaten.
constexpr ScriptPhase kRoom51Beaten[] = {
    FadeIn(5, 0, kWaveLost),
    RunUp(15, 0.2f),
    FadeOut(2),
};

constexpr auto EndRoom51Beaten = EndBossBeaten<51>;

// Event 15: the first entry of room 52.
constexpr ScriptPhase kRoom52Entry[] = {
    FadeIn(5),
    RunUp(5),
    Span(5, 5, 0.04f, 140, 49),
    Span(5, 8, 0.04f, 140, 50),
    Span(8, 17, 0.06f, 140, 51),
    Span(22, 23, 0.04f, 140, 52),
    Span(23, 24, 0.04f, 140, 53),
    Span(20, 20, 0.04f, 140, 54),
    Span(20, 20, 0.04f, 140, 55),
    Span(20, 20, 0.04f, 140, 56),
    Span(20, 21, 0.04f, 140, 57),
    Span(21, 21, 0.04f, 140, 58),
    Span(21, 21, 0.04f, 140, 59),
    FadeOut(2),
};

constexpr auto EndRoom52Entry = EndAndReturnToField<52, 1, -1, 50, kMusicBoss2>;

// Event 16: the boss of room 52 beaten.
constexpr ScriptPhase kRoom52Beaten[] = {
    FadeIn(5, 0, kWaveLost),
    RunUp(11, 0.2f),
    Span(15, 17, 0.04f, 140, 60),
    Span(17, 17, 0.04f, 140, 61),
    Span(17, 17, 0.04f, 140, 62),
    Span(17, 17, 0.04f, 140, 63),
    Span(17, 18, 0.04f, 140, 64),
    Span(18, 19, 0.04f, 140, 65),
    Span(15, 16, 0.04f, 140, 66),
    Span(16, 17, 0.04f, 140, 67),
    Span(17, 17, 0.04f, 140, 68),
    Span(24, 37, 0.04f, 140, 69),
    FadeOut(2),
};

constexpr auto EndRoom52Beaten = EndBossBeaten<52>;

// Event 17: the first entry of room 50.
constexpr ScriptPhase kRoom50Entry[] = {
    FadeIn(5),
    RunUp(5),
    Span(5, 5, 0.04f, 140, 24),
    Span(5, 8, 0.04f, 140, 25),
    Span(5, 5, 0.04f, 140, 26),
    Span(5, 5, 0.04f, 140, 27),
    Span(8, 10, 0.04f, 140, 28),
    Span(5, 5, 0.04f, 140, 29),
    Span(5, 5, 0.04f, 140, 30),
    Span(10, 17, 0.06f, 140, 31),
    Span(24, 24, 0.04f, 140, 32),
    Span(24, 24, 0.04f, 140, 33),
    Span(24, 24, 0.04f, 140, 34),
    Span(24, 24, 0.04f, 140, 35),
    Span(22, 23, 0.04f, 140, 36),
    Span(23, 24, 0.04f, 140, 37),
    Span(24, 24, 0.04f, 140, 38),
    Span(24, 24, 0.04f, 140, 39),
    FadeOut(2),
};

constexpr auto EndRoom50Entry = EndAndReturnToField<50, 1, -1, 48, kMusicBoss3>;

// Event 18: the boss of room 50 beaten.
constexpr ScriptPhase kRoom50Beaten[] = {
    FadeIn(5, 0, kWaveLost),      RunUp(11, 0.2f),
    Span(15, 16, 0.04f, 140, 40), Span(16, 17, 0.04f, 140, 41),
    Span(17, 17, 0.04f, 140, 42), Span(17, 17, 0.04f, 140, 43),
    Span(17, 17, 0.04f, 140, 44), Span(17, 18, 0.04f, 140, 45),
    Span(18, 19, 0.04f, 140, 46), Span(19, 19, 0.04f, 140, 47),
    Span(24, 37, 0.04f, 140, 48), FadeOut(2),
};

constexpr auto EndRoom50Beaten = EndBossBeaten<50>;

// Event 19: after each boss of the second area, on the map of room 58.
constexpr ScriptPhase kRoom58[] = {
    FadeIn(5),
    RunUp(5),
    Span(5, 8, 0.04f, 140, 70),
    Span(8, 10, 0.04f, 140, 71),
    Span(10, 10, 0.04f, 140, 72),
    Span(10, 10, 0.04f, 140, 73),
    FadeOut(2, 74),
};

constexpr auto EndRoom58 = EndAndReturnToField<58, 1, -1, 40, kMusicDarkworld>;

constexpr int kRoom78 = 78;
constexpr int kRoom78Cell = 112;

// Event 20: the first entry of room 78.
constexpr ScriptPhase kRoom78Entry[] = {
    FadeIn(5),
    RunUp(9),
    Span(17, 19, 0.04f, 140, 75),
    Span(27, 29, 0.04f, 140, 76),
    Span(19, 20, 0.04f, 140, 77),
    Span(20, 21, 0.04f, 140, 78),
    Span(19, 20, 0.04f, 140, 79),
    Span(20, 21, 0.04f, 140, 80),
    Span(30, 32, 0.04f, 140, 81),
    FadeOut(2),
};

constexpr auto EndRoom78Entry = EndAndReturnToField<kRoom78, 1, -1, kRoom78Cell, kMusicBoss4>;

// Event 21: the first form beaten.
constexpr ScriptPhase kFirstForm[] = {
    FadeIn(5),
    RunUp(5),
    Span(7, 8, 0.04f, 140, 82),
    Span(8, 9, 0.04f, 140, 83),
    Span(11, 34, 0.04f, 140, 0),
    Span(34, 37, 0.04f, 140, 84),
    FadeOut(2),
};

constexpr auto EndFirstForm = EndAndReturnToField<kRoom78, 2, 1, kRoom78Cell, kMusicBoss5>;

// Event 22: the second form beaten, on difficulty 1 or 2.
constexpr ScriptPhase kSecondForm[] = {
    FadeIn(5),
    RunUp(5),
    Span(5, 7, 0.04f, 140, 85, 2),
    Span(5, 7, 0.04f, 140, 86, 2),
    Span(5, 7, 0.04f, 140, 87, 2),
    Span(11, 35, 0.04f, 140, 0),
    Span(35, 35, 0.04f, 140, 88),
    Span(35, 35, 0.04f, 140, 89),
    Span(35, 37, 0.04f, 140, 90),
    FadeOut(2),
};

constexpr auto EndSecondForm = EndAndReturnToField<kRoom78, 3, 2, kRoom78Cell, kMusicBoss6>;

// Event 23: the third form beaten, on difficulty 2; the heart of the last form beats.
constexpr ScriptPhase kThirdForm[] = {
    FadeIn(5),
    RunUp(5),
    Span(5, 7, 0.04f, 80, 91, 2),
    Span(5, 7, 0.04f, 80, 92, 2),
    Span(5, 7, 0.04f, 80, 93, 2),
    Span(5, 7, 0.04f, 80, 94, 2, kWaveShout),
    Span(7, 39, 0.04f, 80, 95),
    Span(39, 40, 0.01f, 0, 0),
    Span(40, 44, 0.06f, 0, 0, 0, kWaveHeart),
    Span(86, 86, 0.04f, 10, 0),
    Span(44, 50, 0.06f, 0, 0, 0, kWaveHeart),
    Span(87, 87, 0.04f, 10, 0),
    Span(50, 56, 0.06f, 0, 0, 0, kWaveHeart),
    Span(88, 88, 0.04f, 10, 0),
    Span(56, 63, 0.04f, 0, 0),
    Span(63, 69, 0.08f, 0, 0),
    Span(70, 72, 0.04f, 140, 96, 4),
    Span(77, 78, 0.04f, 140, 97),
    Span(78, 79, 0.04f, 140, 98),
    Span(79, 80, 0.04f, 140, 99),
    Span(80, 81, 0.04f, 140, 100),
    Span(77, 77, 0.04f, 140, 101),
    Span(77, 77, 0.04f, 140, 102),
    Span(81, 84, 0.04f, 140, 103),
    FadeOut(2),
};

constexpr auto EndThirdForm = EndAndReturnToField<kRoom78, 4, 3, kRoom78Cell, kMusicBoss7>;

}  // namespace

bool RunEventScript12() {
    StepEventScript(12, kRoom33Entry, LastPhase(kRoom33Entry), LastPhase(kRoom33Entry),
                    EndRoom33Entry);
    return true;
}

bool RunEventScript13() {
    StepEventScript(13, kRoom51Entry, kNoSkip, LastPhase(kRoom51Entry), EndRoom51Entry);
    return true;
}

bool RunEventScript14() {
    StepEventScript(14, kRoom51Beaten, kNoSkip, kNoSkip, EndRoom51Beaten);
    return true;
}

bool RunEventScript15() {
    StepEventScript(15, kRoom52Entry, kNoSkip, LastPhase(kRoom52Entry), EndRoom52Entry);
    return true;
}

bool RunEventScript16() {
    StepEventScript(16, kRoom52Beaten, kNoSkip, LastPhase(kRoom52Beaten), EndRoom52Beaten);
    return true;
}

bool RunEventScript17() {
    StepEventScript(17, kRoom50Entry, kNoSkip, LastPhase(kRoom50Entry), EndRoom50Entry);
    return true;
}

bool RunEventScript18() {
    StepEventScript(18, kRoom50Beaten, kNoSkip, LastPhase(kRoom50Beaten), EndRoom50Beaten);
    return true;
}

bool RunEventScript19() {
    StepEventScript(19, kRoom58, LastPhase(kRoom58), LastPhase(kRoom58), EndRoom58);
    return true;
}

bool RunEventScript20() {
    StepEventScript(20, kRoom78Entry, LastPhase(kRoom78Entry), LastPhase(kRoom78Entry),
                    EndRoom78Entry);
    return true;
}

bool RunEventScript21() {
    StepEventScript(21, kFirstForm, LastPhase(kFirstForm), LastPhase(kFirstForm), EndFirstForm);
    return true;
}

bool RunEventScript22() {
    StepEventScript(22, kSecondForm, LastPhase(kSecondForm), LastPhase(kSecondForm), EndSecondForm);
    return true;
}

bool RunEventScript23() {
    StepEventScript(23, kThirdForm, LastPhase(kThirdForm), LastPhase(kThirdForm), EndThirdForm);
    return true;
}
