// The characters and enemies: named frames and meshes, one animation set with keys at both ends
// of every range the game plays, strikes that move their hit source through the hit window, and
// sizes that fit the collision radii.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>

#include "models/actors.h"
#include "models/model_checks.h"
#include "xfile/xfile.h"

namespace {

using namespace models;
using xfile::Vector3;

// Builds the model, writes it out and parses the text again, so the tests judge what a reader of
// the file gets and not the structure in memory. A failed read is recorded without stopping the
// test, and whatever was parsed is still returned.
xfile::File ReadBack(const ActorSpec& spec) {
    xfile::File file;
    std::string error;
    EXPECT_EQ(xfile::Read(xfile::Write(BuildActorFile(spec)), file, &error), xfile::ReadResult::kOk)
        << spec.path << ": " << error;
    return file;
}

// Poses a model at a time the way an animation set does: positions linear, rotations spherical,
// the first key before it and the last after it; and gives world positions of frame points.
class Poser {
public:
    // Keeps pointers into the file's first animation set, so the file must outlive the Poser and
    // that set must not change meanwhile. A file without an animation set throws here.
    explicit Poser(const xfile::File& file) {
        for (const xfile::Frame& f : file.frames)
            Index(f, "");
        for (const xfile::Animation& a : file.animationSets.at(0).animations)
            animations_[a.frameName] = &a;
    }

    // Climbs from the frame to its root, applying each frame's own rotation and translation on the
    // way, so the innermost transform comes first. The loop ends at a root because Index stores an
    // empty parent name for it. An unknown frame, or one on the way up that has no animation,
    // throws.
    Vector3 PointAt(const std::string& frame, Vector3 local, float t) const {
        Vector3 p = local;
        for (std::string name = frame; !name.empty(); name = parents_.at(name))
            p = Apply(name, p, t);
        return p;
    }

    bool Has(const std::string& frame) const { return parents_.count(frame) > 0; }

private:
    // Frames are looked up by name alone, so two frames with the same name would overwrite each
    // other's parent and bend the climb in PointAt.
    void Index(const xfile::Frame& f, const std::string& parent) {
        parents_[f.name] = parent;
        for (const xfile::Frame& c : f.children)
            Index(c, f.name);
    }

    // Expects at least one key and times in rising order. Outside the keys the first or last value
    // holds. Between them each component is blended in a straight line: with keys at 80 and 90, t
    // = 85 gives u = 0.5.
    static std::vector<float> Sample(const xfile::AnimationKey& key, float t) {
        const auto& keys = key.keys;
        if (t <= static_cast<float>(keys.front().time)) return keys.front().values;
        if (t >= static_cast<float>(keys.back().time)) return keys.back().values;
        for (size_t i = 0; i + 1 < keys.size(); ++i) {
            float t0 = static_cast<float>(keys[i].time), t1 = static_cast<float>(keys[i + 1].time);
            // Picks the first segment that does not end before t. With keys at 0, 10 and 20, t =
            // 10 stays in the first segment with u = 1, which gives the middle key's values.
            if (t > t1) continue;
            float u = (t - t0) / (t1 - t0);
            std::vector<float> out(keys[i].values.size());
            for (size_t j = 0; j < out.size(); ++j)
                out[j] = keys[i].values[j] + (keys[i + 1].values[j] - keys[i].values[j]) * u;
            // A straight blend shortens a quaternion: halfway between (1, 0, 0, 0) and (0.707,
            // 0.707, 0, 0) its length is about 0.92. The formula in Apply turns a point without
            // scaling it only for unit length, so the length is restored here.
            if (key.type == xfile::KeyType::kRotation) {
                float n = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2] +
                                    out[3] * out[3]);
                for (float& v : out)
                    v /= n;
            }
            return out;
        }
        return keys.back().values;
    }

    Vector3 Apply(const std::string& frame, Vector3 p, float t) const {
        const xfile::Animation* a = animations_.at(frame);
        // The defaults are no turn and no shift, so a frame with only rotation keys or only
        // position keys still gets a valid transform. The quaternion is stored with w first.
        std::vector<float> q = {1, 0, 0, 0}, pos = {0, 0, 0};
        for (const xfile::AnimationKey& k : a->keys) {
            if (k.type == xfile::KeyType::kRotation) q = Sample(k, t);
            if (k.type == xfile::KeyType::kPosition) pos = Sample(k, t);
        }
        // v' = q v q*, then the translation.
        float w = q[0], x = q[1], y = q[2], z = q[3];
        // The short form of q v q*: t is twice the cross product of the quaternion's vector part
        // with p, and the result is p + w t + (x, y, z) cross t. For a quarter turn about x,
        // (0.707, 0.707, 0, 0), the point (0, 1, 0) gives t = (0, 0, 1.414) and ends at (0, 0, 1).
        float tx = 2 * (y * p.z - z * p.y), ty = 2 * (z * p.x - x * p.z),
              tz = 2 * (x * p.y - y * p.x);
        Vector3 r{p.x + w * tx + (y * tz - z * ty), p.y + w * ty + (z * tx - x * tz),
                  p.z + w * tz + (x * ty - y * tx)};
        return {r.x + pos[0], r.y + pos[1], r.z + pos[2]};
    }

    std::map<std::string, std::string> parents_;
    // Borrowed from the file given to the constructor, not owned.
    std::map<std::string, const xfile::Animation*> animations_;
};

float Distance(Vector3 a, Vector3 b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

// The point is in the frame's local space, so it follows every turn of the frame and its parents
// once PointAt carries it up.
struct HitSource {
    std::string frame;
    Vector3 at;
};

// Where each playable character's attacks measure from (the game makes these points in code).
std::vector<HitSource> HitSources(const ActorSpec& spec) {
    const std::string& p = spec.body.prefix;
    if (p == "KDA")
        return {{"Frame13_KDA_sword_0", {0, 0, -1}}, {"Frame14_KDA_sword_1", {0, 0, -1}}};
    if (p == "neri")
        return {{"Frame5_neri_R_hand", {0, -0.45f, 0}},
                {"Frame6_neri_L_hand", {0, -0.45f, 0}},
                {"Frame11_neri_R_shoes", {0, 0, 0}},
                {"Frame12_neri_L_shoes", {0, 0, 0}}};
    if (p == "brask") return {{"Frame13_brask_sword_7", {0, 0, -2.0f}}};
    // Any prefix not matched above lands here, so a new character needs its own branch; otherwise
    // PointAt would look for the spear frame in its model and throw.
    return {{"Frame13_pell_spear", {0, 0, -2.2f}}};
}

TEST(Characters, NamedFramesRangesAndChecks) {
    ASSERT_EQ(PlayableCharacters().size(), 4u);
    const std::map<std::string, std::vector<std::string>> expected = {
        {"obj/chr/KDA",
         {"Frame0_KDA_pants", "Frame13_KDA_sword_0", "Frame14_KDA_sword_1", "Frame11_KDA_R_shoes",
          "Frame12_KDA_L_shoes"}},
        {"obj/chr/neri",
         {"Frame0_neri_pants", "Frame5_neri_R_hand", "Frame6_neri_L_hand", "Frame11_neri_R_shoes",
          "Frame12_neri_L_shoes"}},
        {"obj/chr/brask", {"Frame0_brask_pants", "Frame13_brask_sword_7"}},
        {"obj/chr/pell", {"Frame0_pell_pants", "Frame13_pell_spear"}},
    };
    for (const ActorSpec& spec : PlayableCharacters()) {
        xfile::File file = ReadBack(spec);
        // An empty string means no problem was found; otherwise the text names it and shows up in
        // the failure.
        EXPECT_EQ(CheckModel(spec.path, file), "") << spec.path;
        Poser poser(file);
        for (const std::string& name : expected.at(spec.path))
            EXPECT_TRUE(poser.Has(name)) << spec.path << " " << name;
        // The body frame is at chest height for the first-person camera; the head stays below
        // the point the follow camera looks at.
        Vector3 body = poser.PointAt("Frame0_" + spec.body.prefix + "_pants", {0, 0, 0}, 1);
        EXPECT_GT(body.y, 1.0f);
        EXPECT_LT(body.y, 1.5f);
        Vector3 head = poser.PointAt("Frame2_" + spec.body.prefix + "_head", {0, 0.27f, 0}, 1);
        EXPECT_LT(head.y, 2.0f) << spec.path;
    }
}

TEST(Characters, BuiltInBladesOfCharacterZeroAreNamedMeshesOnTheWeaponFrames) {
    xfile::File file = ReadBack(PlayableCharacters()[0]);
    std::map<std::string, std::string> meshOwner;
    std::function<void(const xfile::Frame&)> walk = [&](const xfile::Frame& f) {
        for (const xfile::Mesh& m : f.meshes)
            meshOwner[m.name] = f.name;
        for (const xfile::Frame& c : f.children)
            walk(c);
    };
    for (const xfile::Frame& f : file.frames)
        walk(f);
    // Looking up a missing mesh gives an empty owner name, so a lost blade fails the comparison
    // instead of throwing.
    EXPECT_EQ(meshOwner["Mesh13_KDA_sword_0"], "Frame13_KDA_sword_0");
    EXPECT_EQ(meshOwner["Mesh14_KDA_sword_1"], "Frame14_KDA_sword_1");
}

TEST(Characters, LongWeaponsReachTheirHitPoints) {
    for (int c : {2, 3}) {
        const ActorSpec& spec = PlayableCharacters()[static_cast<size_t>(c)];
        xfile::File file = ReadBack(spec);
        // Weapons extend along local -z, so the reach is the largest -z of the vertices. Vertices
        // at 0.3, -1.2 and -2.0 give 2.0; those behind the origin never count.
        float reach = 0;
        std::function<void(const xfile::Frame&)> walk = [&](const xfile::Frame& f) {
            if (f.name == spec.namedFrames[1])
                for (const xfile::Mesh& m : f.meshes)
                    for (const Vector3& v : m.vertices)
                        reach = std::max(reach, -v.z);
            for (const xfile::Frame& ch : f.children)
                walk(ch);
        };
        for (const xfile::Frame& f : file.frames)
            walk(f);
        // The expected lengths match the offsets HitSources uses for brask and pell, so the two
        // places have to change together.
        EXPECT_NEAR(reach, c == 2 ? 2.0f : 2.2f, 0.05f) << spec.path;
    }
}

TEST(Characters, EveryStrikeMovesItsHitSourceThroughTheWindow) {
    for (const ActorSpec& spec : PlayableCharacters()) {
        xfile::File file = ReadBack(spec);
        Poser poser(file);
        for (const Motion& m : spec.attacks)
            for (const Window& w : m.windows) {
                // From the start of the window to a step past its end, some hit source travels.
                float moved = 0;
                // One moving source is enough, since the largest distance over all of them is
                // kept. A strike with one hand may leave the other still.
                for (const HitSource& h : HitSources(spec)) {
                    Vector3 start = poser.PointAt(h.frame, h.at, w.from);
                    // A window shorter than one time unit is stretched to one, or a window from 84
                    // to 84 would compare the start only with itself. Distance is taken from the
                    // starting point and the farthest sample counts, so a swing that returns to
                    // where it began still passes.
                    for (float t = w.from; t <= std::max(w.to, w.from + 1.0f); t += 0.25f)
                        moved = std::max(moved, Distance(start, poser.PointAt(h.frame, h.at, t)));
                }
                EXPECT_GT(moved, 0.1f) << spec.path << " window " << w.from << "-" << w.to;
            }
    }
}

TEST(Enemies, AllKindsLoadWithTheirMotionsAndFitTheirRadii) {
    ASSERT_EQ(Enemies().size(), 24u);
    for (const ActorSpec& spec : Enemies()) {
        xfile::File file = ReadBack(spec);
        EXPECT_EQ(CheckModel(spec.path, file), "") << spec.path;
        Poser poser(file);
        // Height and reach grow with the radius; the head is above the hit frames at y 1.
        Vector3 chest = poser.PointAt("Frame1_" + spec.body.prefix + "_chest", {0, 0.42f, 0}, 1);
        EXPECT_GT(chest.y, 1.0f) << spec.path;
        // A radius of 0.8 allows a height below 3.1 here and an arm frame less than 1.0 from the
        // centre line below.
        EXPECT_LT(chest.y, 2.0f * spec.radius + 1.5f) << spec.path;
        Vector3 right = poser.PointAt("Frame3_" + spec.body.prefix + "_R_arm", {0, 0, 0}, 1);
        EXPECT_LT(std::fabs(right.x), spec.radius + 0.2f) << spec.path;
        // The AI starts the attacks at 80, 90 and 100.
        std::vector<int> keys = KeyTimes(spec.attacks);
        // The match is exact: a key at 79 does not stand in for 80. Without its own key the start
        // of an attack would be a blend of the neighbouring poses.
        for (int start : {80, 90, 100})
            EXPECT_NE(std::find(keys.begin(), keys.end(), start), keys.end())
                << spec.path << " " << start;
    }
}

TEST(Enemies, EveryKindHasItsOwnOutline) {
    // What changes the outline: build, what the body wears and what it carries.
    std::map<std::tuple<int, int, int, int, int, int, int, int, int, int, int, int, int, int>,
             std::string>
        outlines;
    for (const ActorSpec& spec : Enemies()) {
        const Body& b = spec.body;
        // Scale and bulk are rounded to steps of 0.05, so differences too small to see do not
        // count as a new outline: 0.98 and 1.02 both become 20, while 1.04 becomes 21.
        auto key = std::make_tuple(
            static_cast<int>(std::lround(b.scale * 20)), static_cast<int>(std::lround(b.bulk * 20)),
            static_cast<int>(std::lround(b.hunch / 5)), b.head, b.horns, b.helmet, b.hood, b.wings,
            b.robe, b.tail, b.shield, b.weapon0, b.weapon1, b.twoHanded);
        // On a clash emplace leaves the earlier entry in place, so the message can name both
        // models.
        auto [at, fresh] = outlines.emplace(key, spec.path);
        EXPECT_TRUE(fresh) << spec.path << " looks like " << at->second;
    }
}

TEST(Actors, NoTwoFramesOfAModelShareAName) {
    std::vector<const ActorSpec*> all;
    for (const auto* list : {&PlayableCharacters(), &Enemies()})
        for (const ActorSpec& s : *list)
            all.push_back(&s);
    for (const ActorSpec* spec : all) {
        // Counted afresh for each model: different models may share a frame name, but within one
        // model the lookups by name need it to be unique.
        std::map<std::string, int> names;
        std::function<void(const xfile::Frame&)> walk = [&](const xfile::Frame& f) {
            ++names[f.name];
            for (const xfile::Frame& c : f.children)
                walk(c);
        };
        for (const xfile::Frame& f : BuildActorFile(*spec).frames)
            walk(f);
        for (const auto& [name, count] : names)
            EXPECT_EQ(count, 1) << spec->path << " " << name;
    }
}

}  // namespace

namespace {

using namespace models;

// The model checks of --verify fail on damaged actor files.
TEST(ActorChecks, FailOnDamagedFiles) {
    // Each case below damages a freshly built file in one way, so the expected message cannot come
    // from an earlier change.
    const ActorSpec& kda = PlayableCharacters()[0];
    const std::string text = xfile::Write(BuildActorFile(kda));
    EXPECT_NE(CheckModelText(kda.path, text.substr(0, text.size() / 2)).find("does not parse"),
              std::string::npos);

    xfile::File renamed = BuildActorFile(kda);
    renamed.frames[0].name = "Frame0_KDA_hips";
    // The animation is renamed along with the frame, so it still points at a frame that exists and
    // the missing name is the only damage.
    for (xfile::Animation& a : renamed.animationSets[0].animations)
        if (a.frameName == "Frame0_KDA_pants") a.frameName = "Frame0_KDA_hips";
    EXPECT_NE(CheckModel(kda.path, renamed).find("Frame0_KDA_pants missing"), std::string::npos);

    xfile::File noBlade = BuildActorFile(kda);
    std::function<void(xfile::Frame&)> strip = [&](xfile::Frame& f) {
        for (xfile::Mesh& m : f.meshes)
            if (m.name == "Mesh14_KDA_sword_1") m.name = "blade";
        for (xfile::Frame& c : f.children)
            strip(c);
    };
    // Only the first root is walked, which relies on the sword frame hanging somewhere below it.
    strip(noBlade.frames[0]);
    EXPECT_NE(CheckModel(kda.path, noBlade).find("Mesh14_KDA_sword_1 missing"), std::string::npos);

    // Keys that stop short of the last motion's end.
    xfile::File shortKeys = BuildActorFile(kda);
    // Dropping the last key of every track makes all of them end early, so no track still reaches
    // the end time.
    for (xfile::Animation& a : shortKeys.animationSets[0].animations)
        for (xfile::AnimationKey& k : a.keys)
            k.keys.pop_back();
    EXPECT_NE(CheckModel(kda.path, shortKeys).find("the keys end before 273"), std::string::npos);

    // A gap in the keys over a range the game plays.
    xfile::File gap = BuildActorFile(kda);
    // Both ends of 200-205 are removed from every track, while the later keys stay. The tracks
    // still reach their end, so only the check for gaps can notice.
    for (xfile::Animation& a : gap.animationSets[0].animations)
        for (xfile::AnimationKey& k : a.keys)
            std::erase_if(k.keys,
                          [](const xfile::TimedKey& t) { return t.time >= 200 && t.time <= 205; });
    EXPECT_NE(CheckModel(kda.path, gap).find("no key in 200-205"), std::string::npos);
}

}  // namespace
