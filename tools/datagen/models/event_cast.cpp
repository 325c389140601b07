#include "models/event_cast.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "models/actors.h"
#include "models/keyframes.h"
#include "models/world.h"

namespace models {
namespace {

// Poses every enemy's timeline holds, as key-frame times of the motions all actors share: the
// rest pose, the stun, lying in a knockdown, kneeling as it gets up, the stagger, the arms raised
// of item use, and the ready stance every attack starts from.
constexpr float kRest = 1;
constexpr float kStunned = 6;
constexpr float kLying = 40;
constexpr float kKneel = 44;
constexpr float kStagger = 46;
constexpr float kRaise = 61.5f;
constexpr float kReady = 80;

// At an event time, the pose of the enemy's timeline it takes and how far it has sunk below the
// floor (0 standing on it, 1 out of sight). Between two beats the pose and the depth blend.
struct Beat {
    float time, pose, sink;
};
using Moves = std::vector<Beat>;

struct Part {
    int kind;
    Moves moves;
};

struct Scene {
    int event;
    int room;
    std::vector<Part> parts;
};

// A guardian met: it waits through its two lines, then raises its arms and takes its stance.
Moves Met() {
    return {{0, kRest, 0}, {5, kRest, 0}, {7.5f, kRaise, 0}, {10, kReady, 0}};
}

// A guardian beaten: it staggers, sinks to its knees and down into the floor.
Moves Beaten() {
    return {{0, kStagger, 0}, {3, kStunned, 0}, {6, kStunned, 0},
            {9, kKneel, 0},   {11, kKneel, 0},  {15, kKneel, 1}};
}

// The bosses of the second area speak longer: kneeling through their last lines, then lying down
// as they sink away.
Moves BeatenAtLength() {
    return {{0, kStagger, 0}, {5, kStunned, 0}, {11, kKneel, 0},
            {24, kKneel, 0},  {28, kLying, 0},  {37, kLying, 0.4f}};
}

// A form of the last boss gives way: it kneels while it speaks, then sinks between `from` and
// `to`.
Moves GivesWay(float from, float to) {
    return {{0, kStunned, 0}, {5, kKneel, 0}, {from, kKneel, 0}, {to, kKneel, 1}};
}

// The next form waits out of sight until `from`, rises by `to` and takes its stance at `ready`.
Moves Rises(float from, float to, float ready) {
    return {{0, kRest, 1},
            {from, kRest, 1},
            {to, kRest, 0},
            {ready - 1.5f, kRaise, 0},
            {ready, kReady, 0}};
}

const std::vector<Scene>& Scenes() {
    static const std::vector<Scene> scenes = {
        {2, 12, {{12, Met()}}},
        {3, 12, {{12, Beaten()}}},
        {4, 47, {{13, Met()}}},
        {5, 47, {{13, Beaten()}}},
        {6, 36, {{14, Met()}}},
        {7, 36, {{14, Beaten()}}},
        {8, 45, {{15, Met()}}},
        {9, 45, {{15, Beaten()}}},
        {10, 8, {{16, Met()}}},
        {11, 8, {{16, Beaten()}}},
        {13, 51, {{17, Met()}}},
        {14, 51, {{17, Beaten()}}},
        {15,
         52,
         {{18,
           {{0, kRest, 0},
            {5, kRest, 0},
            {6.5f, kRaise, 0},
            {8, kReady, 0},
            {12.5f, kRaise, 0},
            {17, kReady, 0},
            {20, kRest, 0},
            {22, kRest, 0},
            {23, kRaise, 0},
            {24, kReady, 0}}}}},
        {16, 52, {{18, BeatenAtLength()}}},
        {17,
         50,
         {{19,
           {{0, kRest, 0},
            {5, kRest, 0},
            {8, kRaise, 0},
            {10, kReady, 0},
            {17, kReady, 0},
            {22, kRest, 0},
            {23, kRaise, 0},
            {24, kReady, 0}}}}},
        {18, 50, {{19, BeatenAtLength()}}},
        {20,
         78,
         {{20,
           {{0, kRest, 0},
            {17, kRest, 0},
            {19, kRaise, 0},
            {20, kRest, 0},
            {21, kRaise, 0},
            {27, kRest, 0},
            {29, kRest, 0},
            {30, kRaise, 0},
            {32, kReady, 0}}}}},
        {21, 78, {{20, GivesWay(9, 20)}, {21, Rises(20, 32, 37)}}},
        {22, 78, {{21, GivesWay(11, 22)}, {22, Rises(22, 33, 37)}}},
        // The third change: the beaten form sinks through the long line; the last form rises in
        // three jolts, each with the boss's cry, and speaks standing.
        {23,
         78,
         {{22, GivesWay(20, 39)},
          {23,
           {{0, kKneel, 1},
            {40, kKneel, 1},
            {44, kKneel, 0.66f},
            {50, kKneel, 0.33f},
            {56, kKneel, 0},
            {63, kRest, 0},
            {69, kRaise, 0},
            {70, kReady, 0},
            {72, kReady, 0},
            {77, kRest, 0},
            {82, kRaise, 0},
            {84, kReady, 0}}}}},
        {24, 78, {{21, Beaten()}}},
        {25, 78, {{22, Beaten()}}},
        {26, 78, {{23, Beaten()}}},
    };
    return scenes;
}

// Where the fight puts each room's guardian, and where the player comes in.
struct Stage {
    int room;
    float x, z;
    float fromX, fromZ;
};

constexpr Stage kStages[] = {
    {8, 0, -4, 0, 8},  {12, 0, 4, 0, -8}, {36, -4, 0, 8, 0}, {45, 4, 0, -8, 0}, {47, 0, 4, 0, -8},
    {50, 0, 4, 0, -8}, {51, 0, 4, 0, -8}, {52, 0, 4, 0, -8}, {78, 0, 5, 0, -5},
};

const Scene* FindScene(int event) {
    for (const Scene& s : Scenes())
        if (s.event == event) return &s;
    return nullptr;
}

std::vector<EventCast> MakeCasts() {
    std::vector<EventCast> casts(30, EventCast{-1, {}, {}, {}});
    for (const Scene& s : Scenes()) {
        EventCast& c = casts[static_cast<size_t>(s.event)];
        c.room = s.room;
        for (const Part& p : s.parts)
            c.kinds.push_back(p.kind);
        for (const Stage& st : kStages)
            if (st.room == s.room) {
                c.stand = {st.x, FloorHeight(s.room, st.x, st.z), st.z};
                c.towards = {st.fromX, FloorHeight(s.room, st.fromX, st.fromZ), st.fromZ};
            }
    }
    return casts;
}

float Smooth(float f) {
    return f * f * (3 - 2 * f);
}

// The two beats round time t and the eased fraction between them.
void Between(const Moves& moves, float t, const Beat*& a, const Beat*& b, float& f) {
    a = b = &moves.front();
    f = 0;
    for (size_t i = 0; i < moves.size(); ++i) {
        if (moves[i].time <= t) a = b = &moves[i];
        if (moves[i].time > t) {
            b = &moves[i];
            f = Smooth((t - a->time) / (b->time - a->time));
            return;
        }
    }
}

// The frame that places enemy `kind` in the event; the enemy's own model hangs below it.
std::string CastFrameName(int kind) {
    return "Frame_cast_" + Enemies()[static_cast<size_t>(kind)].body.prefix;
}

float FigureHeight(int kind) {
    return 2.1f * Enemies()[static_cast<size_t>(kind)].body.scale;
}

// The animation of one joint of the enemy's model, retimed to the event: at each event time the
// joint takes the pose its own animation gives at the beats' times, blended between them.
xfile::Animation RetimedJoint(const xfile::Animation& own, int event, int last,
                              const Moves& moves) {
    return KeyedAnimation(own.frameName, last, [&](float t) {
        const Beat *a, *b;
        float f;
        Between(moves, CastTime(event, t), a, b, f);
        const Quat q = Slerp(SampleRotation(own, a->pose, {1, 0, 0, 0}),
                             SampleRotation(own, b->pose, {1, 0, 0, 0}), f);
        const Vector3 pa = SamplePosition(own, a->pose, {}), pb = SamplePosition(own, b->pose, {});
        return std::make_pair(q, pa + (pb - pa) * f);
    });
}

}  // namespace

const EventCast* CastOfEvent(int event) {
    static const std::vector<EventCast> casts = MakeCasts();
    if (event < 0 || event >= static_cast<int>(casts.size())) return nullptr;
    const EventCast& c = casts[static_cast<size_t>(event)];
    return c.kinds.empty() ? nullptr : &c;
}

float CastHeight(const EventCast& cast) {
    float h = 0;
    for (int kind : cast.kinds)
        h = std::max(h, FigureHeight(kind));
    return h;
}

float CastTime(int event, float t) {
    if (event == 23 && t > 85.5f)
        return 44.0f + 6.0f * std::clamp(std::round(t) - 86.0f, 0.0f, 2.0f);
    return t;
}

void AddEventCast(int event, int last, xfile::Frame& root, xfile::AnimationSet& set) {
    const Scene* scene = FindScene(event);
    const EventCast* cast = CastOfEvent(event);
    if (!scene || !cast) return;
    // The model's -z faces the player: its frame's +z looks away.
    const Quat facing = LookRotation(cast->stand - cast->towards);
    for (const Part& part : scene->parts) {
        xfile::File model = BuildActorFile(Enemies()[static_cast<size_t>(part.kind)]);
        const float depth = FigureHeight(part.kind) + 1.0f;
        const Moves& moves = part.moves;
        auto placeAt = [&, event](float t) {
            const Beat *a, *b;
            float f;
            Between(moves, CastTime(event, t), a, b, f);
            const float sink = a->sink + (b->sink - a->sink) * f;
            return std::make_pair(facing, cast->stand - Vector3{0, sink * depth, 0});
        };
        xfile::Frame place;
        place.name = CastFrameName(part.kind);
        auto [q, p] = placeAt(0);
        place.transform = RotationTranslation(q.data(), p);
        for (xfile::Frame& f : model.frames)
            place.children.push_back(std::move(f));
        root.children.push_back(std::move(place));
        set.animations.push_back(KeyedAnimation(CastFrameName(part.kind), last, placeAt));
        for (const xfile::Animation& own : model.animationSets.at(0).animations)
            set.animations.push_back(RetimedJoint(own, event, last, moves));
    }
}

}  // namespace models
