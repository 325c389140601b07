// Frame maths: placement relative to any reference frame, orientation, per-Move rotation,
// scales, LookAt and re-parenting; and the references frames hold.
#include <cmath>
#include <functional>
#include <vector>

#include "rm_fixture.h"

namespace {

using rmtest::PositionOf;
// A quarter turn in radians; about +y it carries +z to +x and +x to -z.
constexpr float kQuarter = 1.5707963f;

// The tests build small frame trees under scene_ and check them through positions and axes. A
// point goes through its own frame's matrix first and then up through the ancestors, and a frame's
// x axis is its up crossed with its direction; the expected numbers follow from these two rules.
class FrameTest : public rmtest::RetainedModeTest {};

TEST_F(FrameTest, PlacementAndReadBackTable) {
    // Each case builds its own frames, so the cases share the scene without depending on one
    // another. The expected position is in the coordinates of the reference passed to PositionOf,
    // which is not the scene in every case.
    struct Case {
        const char* what;
        std::function<D3DVECTOR(FrameTest&)> run;
        D3DVECTOR expected;
    };
    const Case cases[] = {
        {"new frame sits at its parent's origin",
         [](FrameTest& t) {
             auto* parent = t.Frame(t.scene_);
             parent->SetPosition(t.scene_, 1, 2, 3);
             return PositionOf(t.Frame(parent), t.scene_);
         },
         {1, 2, 3}},
        {"relative to a rotated reference (+z turns toward +x)",
         [](FrameTest& t) {
             auto* ref = t.Frame(t.scene_);
             // The offset (0, 0, 1) turns to (1, 0, 0), and the reference's own position (1, 0, 0)
             // is added, giving (2, 0, 0).
             ref->AddRotation(D3DRMCOMBINE_REPLACE, 0, 1, 0, kQuarter);
             ref->SetPosition(t.scene_, 1, 0, 0);
             auto* f = t.Frame(t.scene_);
             f->SetPosition(ref, 0, 0, 1);
             return PositionOf(f, t.scene_);
         },
         {2, 0, 0}},
        {"relative to a scaled reference",
         [](FrameTest& t) {
             auto* ref = t.Frame(t.scene_);
             // REPLACE discards the translation, so the scale has to come before the position. (1,
             // 1, 1) becomes (2, 3, 4), and adding (0, 1, 0) gives (2, 4, 4).
             ref->AddScale(D3DRMCOMBINE_REPLACE, 2, 3, 4);
             ref->SetPosition(t.scene_, 0, 1, 0);
             auto* f = t.Frame(t.scene_);
             f->SetPosition(ref, 1, 1, 1);
             return PositionOf(f, t.scene_);
         },
         {2, 4, 4}},
        {"read relative to a scaled, rotated reference (round trip)",
         [](FrameTest& t) {
             // Placing f converts from the reference to the scene and then into a rotated parent;
             // reading goes back the other way. With a scale of 0.15 the inverse of the matrix is
             // not its transpose, so a shortcut for pure rotations would miss the starting values.
             auto* ref = t.Frame(t.scene_);
             ref->AddScale(D3DRMCOMBINE_REPLACE, 0.15f, 0.15f, 0.15f);
             ref->AddRotation(D3DRMCOMBINE_AFTER, 0, 1, 0, 0.7f);
             ref->SetPosition(t.scene_, 3, -1, 2);
             auto* parent = t.Frame(t.scene_);
             parent->AddRotation(D3DRMCOMBINE_REPLACE, 1, 0, 0, 0.3f);
             auto* f = t.Frame(parent);
             f->SetPosition(ref, -4, 0.5f, 7);
             return PositionOf(f, ref);
         },
         {-4, 0.5f, 7}},
        {"relative to itself: along its own axes",
         [](FrameTest& t) {
             auto* f = t.Frame(t.scene_);
             f->SetPosition(t.scene_, 1, 0, 0);
             // Facing +x makes the frame's own z axis the scene's +x, so -2 along it goes from 1
             // to -1.
             f->SetOrientation(t.scene_, 1, 0, 0, 0, 1, 0);
             f->SetPosition(f, 0, 0, -2);
             return PositionOf(f, t.scene_);
         },
         {-1, 0, 0}},
        {"seen from a turned frame: behind it is +z",
         [](FrameTest& t) {
             auto* player = t.Frame(t.scene_);
             player->SetPosition(t.scene_, 5, 0, 5);
             // With z turned to -x the camera lands at (4, 1.5, 5) in the scene; reading from the
             // player has to undo both the turn and the translation.
             player->SetOrientation(t.scene_, -1, 0, 0, 0, 1, 0);
             auto* camera = t.Frame(t.scene_);
             camera->SetPosition(player, 0, 1.5f, 1.0f);
             return PositionOf(camera, player);
         },
         {0, 1.5f, 1.0f}},
        {"SetOrientation keeps the origin and removes an earlier scale",
         [](FrameTest& t) {
             auto* f = t.Frame(t.scene_);
             f->AddScale(D3DRMCOMBINE_REPLACE, 1.2f, 0.05f, 1.2f);
             f->SetPosition(t.scene_, 0, 2, 0);
             // The axes are rebuilt at unit length while the translation stays. Had the scale
             // survived, the child would read (0, 2.05, 1.2) instead of (0, 3, 1).
             f->SetOrientation(t.scene_, 0, 0, 1, 0, 1, 0);
             auto* child = t.Frame(f);
             child->SetPosition(f, 0, 1, 1);
             return PositionOf(child, t.scene_);
         },
         {0, 3, 1}},
        {"AddScale REPLACE puts the frame back at its parent's origin",
         [](FrameTest& t) {
             auto* parent = t.Frame(t.scene_);
             parent->SetPosition(t.scene_, 0, 0, 9);
             auto* f = t.Frame(parent);
             f->SetPosition(t.scene_, 5, 5, 5);
             // The local matrix becomes the bare scale, so the position set just before is lost
             // and the frame falls back to (0, 0, 9).
             f->AddScale(D3DRMCOMBINE_REPLACE, 2, 2, 2);
             return PositionOf(f, t.scene_);
         },
         {0, 0, 9}},
        {"AddScale AFTER scales in the parent's space, translation included",
         [](FrameTest& t) {
             auto* f = t.Frame(t.scene_);
             f->SetPosition(t.scene_, 1, 0, 0);
             // AFTER multiplies the existing translation too: the frame goes from 1 to 2, and the
             // child's offset of 1 is scaled to 2, giving 4.
             f->AddScale(D3DRMCOMBINE_AFTER, 2, 1, 1);
             auto* child = t.Frame(f);
             child->SetPosition(f, 1, 0, 0);
             return PositionOf(child, t.scene_);
         },
         {4, 0, 0}},
        {"scale 0 is allowed and places everything at the origin",
         [](FrameTest& t) {
             auto* ring = t.Frame(t.scene_);
             // A zero scale has no inverse, so placing a frame relative to this parent cannot rely
             // on inverting the parent's matrix. The offset collapses to the ring's position (1,
             // 1, 1).
             ring->AddScale(D3DRMCOMBINE_REPLACE, 0, 0, 0);
             ring->SetPosition(t.scene_, 1, 1, 1);
             auto* icon = t.Frame(ring);
             icon->SetPosition(ring, -4, 0, -4);
             return PositionOf(icon, t.scene_);
         },
         {1, 1, 1}},
        {"placed and oriented while the parent's scale is 0, it shows once the parent grows",
         [](FrameTest& t) {
             auto* ring = t.Frame(t.scene_);
             ring->SetPosition(t.scene_, 1, 0, 0);
             ring->AddScale(D3DRMCOMBINE_REPLACE, 0, 0, 0);
             auto* icon = t.Frame(ring);
             icon->SetPosition(ring, -4, 0, -4);
             EXPECT_EQ(icon->SetOrientation(ring, 0, 1, 0, 0, 0, 1), D3DRM_OK);
             ring->AddScale(D3DRMCOMBINE_REPLACE, 0.15f, 0.15f, 0.15f);
             // REPLACE has just cleared the ring's translation, so it is set again. The probe is
             // at (-4, 1, -4) in the ring; times 0.15 plus (1, 0, 0) gives (0.4, 0.15, -0.6).
             ring->SetPosition(t.scene_, 1, 0, 0);
             auto* probe = t.Frame(icon);
             probe->SetPosition(icon, 0, 0, 1);  // along the icon's z: the ring's +y
             return PositionOf(probe, t.scene_);
         },
         {1 - 0.6f, 0.15f, -0.6f}},
        {"oriented relative to a scaled parent, a frame keeps the parent's scale",
         [](FrameTest& t) {
             auto* ring = t.Frame(t.scene_);
             ring->AddScale(D3DRMCOMBINE_REPLACE, 0.15f, 0.15f, 0.15f);
             auto* icon = t.Frame(ring);
             // The axes get unit length in the parent's space, so the parent's scale still
             // applies: 0.75 along the icon's z is 0.75 * 0.15 = 0.1125 along the scene's +x.
             icon->SetOrientation(ring, 1, 0, 0, 0, 1, 0);
             auto* star = t.Frame(t.scene_);
             star->SetPosition(icon, 0, 0, 0.75f);
             return PositionOf(star, t.scene_);
         },
         {0.1125f, 0, 0}},
        {"oriented relative to itself it turns from its current facing",
         [](FrameTest& t) {
             auto* holder = t.Frame(t.scene_);
             holder->SetPosition(t.scene_, 0, 0, 3);
             holder->SetOrientation(t.scene_, 1, 0, 0, 0, 1, 0);
             // After the first call the frame faces +x and its own x axis is the scene's -z.
             // Turning toward that axis faces it to -z, so the probe lands at 3 - 1 = 2.
             holder->SetOrientation(holder, 1, 0, 0, 0, 1, 0);
             auto* probe = t.Frame(holder);
             probe->SetPosition(holder, 0, 0, 1);
             return PositionOf(probe, t.scene_);
         },
         {0, 0, 2}},
        {"AddChild keeps the child's local matrix",
         [](FrameTest& t) {
             auto* a = t.Frame(t.scene_);
             a->SetPosition(t.scene_, 1, 0, 0);
             auto* b = t.Frame(t.scene_);
             b->SetPosition(t.scene_, 0, 0, 5);
             // The world position is not preserved: a's local (1, 0, 0) is now added to b's (0, 0,
             // 5).
             b->AddChild(a);
             return PositionOf(a, t.scene_);
         },
         {1, 0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const D3DVECTOR v = c.run(*this);
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(v.z, c.expected.z, 1e-4f);
    }
}

TEST_F(FrameTest, SetRotationTurnsTheSubtreeOnEveryMove) {
    auto* holder = Frame(scene_);
    holder->SetPosition(scene_, 1, 0, 0);
    auto* icon = Frame(holder);
    icon->SetPosition(holder, 0, 0, 1);
    // Registers the turn without applying it, so the icon stays at (1, 0, 1) until Move. The two
    // Moves that follow carry its offset from +z to +x and then to -z.
    ASSERT_EQ(holder->SetRotation(holder, 0, 1, 0, kQuarter), D3DRM_OK);
    EXPECT_VEC_NEAR(PositionOf(icon, scene_), 1, 0, 1);  // not a turn now
    scene_->Move(1.0f);
    EXPECT_VEC_NEAR(PositionOf(icon, scene_), 2, 0, 0);
    scene_->Move(1.0f);
    EXPECT_VEC_NEAR(PositionOf(icon, scene_), 1, 0, -1);
    EXPECT_VEC_NEAR(PositionOf(holder, scene_), 1, 0, 0);  // about its own origin
    // SetPosition and SetOrientation do not stop it; another SetRotation replaces it.
    holder->SetOrientation(scene_, 0, 0, 1, 0, 1, 0);
    scene_->Move(1.0f);
    EXPECT_VEC_NEAR(PositionOf(icon, scene_), 2, 0, 0);
    // A zero angle stops the turning, and the icon stays where the last Move left it.
    holder->SetRotation(holder, 0, 1, 0, 0);
    scene_->Move(1.0f);
    EXPECT_VEC_NEAR(PositionOf(icon, scene_), 2, 0, 0);
}

TEST_F(FrameTest, OrientationReadsBackAndRestores) {
    auto* f = Frame(scene_);
    f->SetOrientation(scene_, 3, 0, 4, 0, 1, 0);  // not normalised
    D3DVECTOR dir{}, up{};
    ASSERT_EQ(f->GetOrientation(scene_, &dir, &up), D3DRM_OK);
    EXPECT_VEC_NEAR(dir, 0.6f, 0, 0.8f);
    EXPECT_VEC_NEAR(up, 0, 1, 0);
    // The uneven scale is there to be removed: writing back the saved axes must restore unit
    // length, so the probe's position equals the direction vector.
    f->AddScale(D3DRMCOMBINE_AFTER, 1.2f, 0.05f, 1.2f);
    f->SetOrientation(scene_, dir.x, dir.y, dir.z, up.x, up.y, up.z);
    auto* probe = Frame(f);
    probe->SetPosition(f, 0, 0, 1);
    EXPECT_VEC_NEAR(PositionOf(probe, scene_), 0.6f, 0, 0.8f);
}

TEST_F(FrameTest, ZeroDirectionFailsAndLeavesNoNaN) {
    auto* f = Frame(scene_);
    f->SetPosition(scene_, 1, 2, 3);
    // A zero vector cannot be normalised; dividing by its length would put NaN in the matrix, so
    // the call is refused.
    EXPECT_EQ(f->SetOrientation(scene_, 0, 0, 0, 0, 1, 0), D3DRMERR_BADVALUE);
    f->SetOrientation(scene_, 0, 1, 0, 0, 1, 0);  // up along the direction: any perpendicular
    auto* probe = Frame(f);
    probe->SetPosition(f, 1, 1, 1);
    const D3DVECTOR v = PositionOf(probe, scene_);
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    // The probe's z offset adds 1 to the height 2, and the other two axes are horizontal and add
    // nothing. Which way those point is left open, so x and z need only be finite.
    EXPECT_NEAR(v.y, 3.0f, 1e-4f);  // its z axis points up
}

TEST_F(FrameTest, LookAtTurnsZTowardTheTargetWithoutRoll) {
    auto* camera = Frame(scene_);
    camera->SetPosition(scene_, 0, 2, 10);
    auto* anchor = Frame(scene_);
    anchor->SetPosition(scene_, 0, 2, 0);
    ASSERT_EQ(camera->LookAt(anchor, scene_, D3DRMCONSTRAIN_Z), D3DRM_OK);
    D3DVECTOR dir{}, up{};
    camera->GetOrientation(scene_, &dir, &up);
    EXPECT_VEC_NEAR(dir, 0, 0, -1);
    EXPECT_VEC_NEAR(up, 0, 1, 0);
    // From (0, 2, 10) to (10, 12, 10) is (10, 10, 0), which normalises to 0.7071068 in x and y.
    anchor->SetPosition(scene_, 10, 12, 10);
    camera->LookAt(anchor, scene_, D3DRMCONSTRAIN_Z);
    camera->GetOrientation(scene_, &dir, &up);
    EXPECT_VEC_NEAR(dir, 0.7071068f, 0.7071068f, 0);
    EXPECT_NEAR(up.z, 0, 1e-4f) << "no roll: x stays level";
    EXPECT_GT(up.y, 0);
}

// Frames keep their world matrices between reads: after any change of a frame of the chain a
// read gives exactly what a chain built afresh in the final state gives.
TEST_F(FrameTest, KeptWorldMatricesFollowEveryChangeOfTheChain) {
    struct Chain {
        IDirect3DRMFrame2 *a, *b, *c, *other;
    };
    // Kept and fresh chains come from the same calls in the same order, so their floats can be
    // compared exactly, without a tolerance.
    auto build = [](FrameTest& t) {
        Chain chain{};
        chain.a = t.Frame(t.scene_);
        chain.a->SetPosition(t.scene_, 1, 2, 3);
        chain.a->AddRotation(D3DRMCOMBINE_BEFORE, 1, 0, 0, 0.3f);
        chain.b = t.Frame(chain.a);
        chain.b->AddScale(D3DRMCOMBINE_REPLACE, 0.5f, 0.5f, 0.5f);
        chain.b->SetPosition(chain.a, 0, 1, 0);
        chain.c = t.Frame(chain.b);
        chain.c->SetPosition(chain.b, 2, 0, 1);
        chain.other = t.Frame(t.scene_);
        chain.other->SetPosition(t.scene_, -4, 0, 2);
        return chain;
    };
    struct Reading {
        D3DVECTOR inScene, inParent, direction, up;
    };
    auto read = [](FrameTest& t, const Chain& chain) {
        Reading r{};
        chain.c->GetPosition(t.scene_, &r.inScene);
        chain.c->GetPosition(chain.b, &r.inParent);
        chain.c->GetOrientation(t.scene_, &r.direction, &r.up);
        return r;
    };
    struct Case {
        const char* what;
        std::function<void(FrameTest&, const Chain&)> change;
    };
    const Case cases[] = {
        {"the grandparent moves",
         [](FrameTest& t, const Chain& c) { c.a->SetPosition(t.scene_, 3, 0, 0); }},
        {"the parent scales",
         [](FrameTest&, const Chain& c) { c.b->AddScale(D3DRMCOMBINE_REPLACE, 2, 1, 2); }},
        {"the grandparent turns on Move",
         [](FrameTest& t, const Chain& c) {
             c.a->SetRotation(c.a, 0, 1, 0, 0.5f);
             t.scene_->Move(1.0f);
         }},
        {"the parent is oriented",
         [](FrameTest& t, const Chain& c) { c.b->SetOrientation(t.scene_, 1, 0, 0, 0, 1, 0); }},
        {"the grandparent looks at another frame",
         [](FrameTest& t, const Chain& c) { c.a->LookAt(c.other, t.scene_, D3DRMCONSTRAIN_Z); }},
        {"the parent goes under another frame",
         [](FrameTest&, const Chain& c) { c.other->AddChild(c.b); }},
        {"the grandparent leaves the scene",
         [](FrameTest& t, const Chain& c) { t.scene_->DeleteChild(c.a); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Chain kept = build(*this);
        // Reading first makes the frames compute the world matrices they keep. Without this call
        // the later reading would have no earlier result to find stale.
        read(*this, kept);
        c.change(*this, kept);
        // Read before the fresh chain is changed: in the Move case that change runs over the whole
        // scene and would turn the kept chain a second time.
        const Reading after = read(*this, kept);
        const Chain fresh = build(*this);
        c.change(*this, fresh);
        const Reading expected = read(*this, fresh);
        const D3DVECTOR got[] = {after.inScene, after.inParent, after.direction, after.up};
        const D3DVECTOR want[] = {expected.inScene, expected.inParent, expected.direction,
                                  expected.up};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(got[i].x, want[i].x) << "reading " << i;
            EXPECT_EQ(got[i].y, want[i].y) << "reading " << i;
            EXPECT_EQ(got[i].z, want[i].z) << "reading " << i;
        }
    }
}

// A frame looking at the camera twice, with a change of either chain in between, and Move after
// it: every read gives exactly what chains built afresh and changed before the one look give.
// Between the two looks the frames keep what they read (world origins) and what Move may skip
// (subtrees where nothing turns).
TEST_F(FrameTest, KeptOriginsAndTurningSubtreesFollowEveryChange) {
    // Particle, effect and holder form one branch, rig and camera another, and spinner is a third
    // that turns on Move. The particle looks at the camera, so its orientation depends on the
    // first two branches, and some cases move frames from one branch to another.
    struct Chains {
        IDirect3DRMFrame2 *rig, *camera, *holder, *effect, *particle, *spinner;
    };
    auto build = [](FrameTest& t) {
        Chains c{};
        c.rig = t.Frame(t.scene_);
        c.rig->SetPosition(t.scene_, 0, 3, -6);
        c.rig->AddRotation(D3DRMCOMBINE_BEFORE, 0, 1, 0, 0.2f);
        c.camera = t.Frame(c.rig);
        c.camera->SetPosition(c.rig, 0.5f, 1, -2);
        c.holder = t.Frame(t.scene_);
        c.holder->SetPosition(t.scene_, 1, 0, 2);
        c.holder->AddScale(D3DRMCOMBINE_REPLACE, 1.5f, 1, 1.5f);
        c.effect = t.Frame(c.holder);
        c.effect->SetOrientation(t.scene_, 1, 0, 1, 0, 1, 0);
        c.effect->SetPosition(c.holder, 0, 1, 0);
        c.particle = t.Frame(c.effect);
        c.particle->SetPosition(c.effect, 0.3f, -0.2f, 0.7f);
        c.spinner = t.Frame(t.scene_);
        c.spinner->SetPosition(t.scene_, -2, 0, 1);
        // The spinner turns 0.4 on each Move, including the one before the change, so frames hung
        // under it later also depend on the number of Moves already run.
        c.spinner->SetRotation(c.spinner, 0, 1, 0, 0.4f);
        return c;
    };
    auto look = [](FrameTest& t, const Chains& c) {
        // LookAt replaces the particle's orientation and leaves its position, so repeated looks
        // and a single final one should end the same.
        c.particle->LookAt(c.camera, t.scene_, D3DRMCONSTRAIN_Z);
    };
    struct Case {
        const char* what;
        std::function<void(FrameTest&, const Chains&)> change;
    };
    const Case cases[] = {
        {"the camera moves",
         [](FrameTest& t, const Chains& c) { c.camera->SetPosition(t.scene_, 2, 2, -5); }},
        {"the camera's parent turns",
         [](FrameTest&, const Chains& c) {
             c.rig->AddRotation(D3DRMCOMBINE_AFTER, 0, 1, 0, 0.7f);
         }},
        {"the camera goes under the particle's parent",
         [](FrameTest&, const Chains& c) { c.effect->AddChild(c.camera); }},
        {"the particle moves relative to its parent",
         [](FrameTest&, const Chains& c) { c.particle->SetPosition(c.effect, -1, 0.5f, 0); }},
        {"the particle's grandparent moves",
         [](FrameTest& t, const Chains& c) { c.holder->SetPosition(t.scene_, -3, 1, 0); }},
        {"the particle goes under the camera's parent",
         [](FrameTest&, const Chains& c) { c.rig->AddChild(c.particle); }},
        {"the particle's parent goes under the turning frame",
         [](FrameTest&, const Chains& c) { c.spinner->AddChild(c.effect); }},
        {"the particle's parent turns, then is taken from the scene and put back",
         [](FrameTest& t, const Chains& c) {
             // The turn is set before the branch is taken out, so the second Move must find it
             // again once the holder is back under the scene.
             c.effect->SetRotation(c.effect, 1, 0, 0, 0.3f);
             t.scene_->DeleteChild(c.holder);
             t.scene_->AddChild(c.holder);
         }},
        {"the turning frame takes the particle's parent, then stops",
         [](FrameTest&, const Chains& c) {
             // The holder takes on the 0.4 the spinner has already turned, but with a zero angle
             // the second Move adds nothing.
             c.spinner->AddChild(c.holder);
             c.spinner->SetRotation(c.spinner, 0, 1, 0, 0);
         }},
        {"the particle's parent turns, then the particle leaves it",
         [](FrameTest& t, const Chains& c) {
             // The effect keeps turning, while the particle, now directly under the scene, must
             // stay still in the second Move.
             c.effect->SetRotation(c.effect, 0, 0, 1, 0.5f);
             t.scene_->AddChild(c.particle);
         }},
    };
    auto read = [](FrameTest& t, const Chains& c) {
        std::vector<D3DVECTOR> r(5);
        c.particle->GetPosition(t.scene_, &r[0]);
        c.particle->GetOrientation(t.scene_, &r[1], &r[2]);
        c.effect->GetPosition(t.scene_, &r[3]);
        c.camera->GetPosition(t.scene_, &r[4]);
        return r;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Chains kept = build(*this);
        // Looks come before and after both Moves, with the change in between, so origins kept at
        // one stage can be caught stale at the next.
        look(*this, kept);
        scene_->Move(1.0f);
        look(*this, kept);
        c.change(*this, kept);
        look(*this, kept);
        scene_->Move(1.0f);
        look(*this, kept);
        const std::vector<D3DVECTOR> after = read(*this, kept);
        // Takes the kept chains out so that the Moves below no longer reach them. Where a case
        // left a frame under some other parent, DeleteChild returns an error, which is ignored
        // here.
        scene_->DeleteChild(kept.rig);
        scene_->DeleteChild(kept.holder);
        scene_->DeleteChild(kept.spinner);
        scene_->DeleteChild(kept.particle);
        scene_->DeleteChild(kept.effect);

        // Two Moves surround the change here as well, so the spinner turns by the same amount; the
        // looks in between are left out.
        const Chains fresh = build(*this);
        scene_->Move(1.0f);
        c.change(*this, fresh);
        scene_->Move(1.0f);
        look(*this, fresh);
        const std::vector<D3DVECTOR> expected = read(*this, fresh);
        for (size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i].x, expected[i].x) << "reading " << i;
            EXPECT_EQ(after[i].y, expected[i].y) << "reading " << i;
            EXPECT_EQ(after[i].z, expected[i].z) << "reading " << i;
        }
        scene_->DeleteChild(fresh.rig);
        scene_->DeleteChild(fresh.holder);
        scene_->DeleteChild(fresh.spinner);
        scene_->DeleteChild(fresh.particle);
        scene_->DeleteChild(fresh.effect);
    }
}

TEST_F(FrameTest, ChildrenVisualsAndReferences) {
    auto* parent = Frame(scene_);
    IDirect3DRMFrame2* child = nullptr;
    // Created directly on rm_, so the test owns this reference and the parent holds another.
    ASSERT_EQ(rm_->CreateFrame(parent, &child), D3DRM_OK);
    auto* mesh = Mesh();
    EXPECT_EQ(child->AddVisual(mesh), D3DRM_OK);
    auto* other = Frame(scene_);
    EXPECT_EQ(other->DeleteVisual(mesh), D3DRM_OK) << "a visual not on the frame is harmless";
    EXPECT_EQ(other->DeleteChild(child), D3DRMERR_BADVALUE) << "not its child";

    // A destroy callback runs once, when the last reference goes.
    static int destroyed;
    // The counter is static so that it is still valid if an ASSERT ends the body early and the
    // callback runs later. A repeated run would see the old count, hence the reset.
    destroyed = 0;
    child->AddDestroyCallback([](LPDIRECT3DRMOBJECT, LPVOID arg) { ++*static_cast<int*>(arg); },
                              &destroyed);
    child->Release();  // the parent still holds it
    EXPECT_EQ(destroyed, 0);

    IDirect3DRMFrameArray* children = nullptr;
    ASSERT_EQ(parent->GetChildren(&children), D3DRM_OK);
    ASSERT_EQ(children->GetSize(), 1u);
    IDirect3DRMFrame* element = nullptr;
    ASSERT_EQ(children->GetElement(0, &element), D3DRM_OK);
    IDirect3DRMFrame2* element2 = nullptr;
    ASSERT_EQ(element->QueryInterface(IID_IDirect3DRMFrame2, reinterpret_cast<void**>(&element2)),
              S_OK);
    // Both pointers must name one object, yet each call added a reference, hence the two Releases.
    EXPECT_EQ(static_cast<IDirect3DRMFrame*>(element2), element);
    element2->Release();
    element->Release();
    // element still holds the pointer released above, so null afterwards shows that the failing
    // call clears its output.
    EXPECT_EQ(children->GetElement(1, &element), D3DRMERR_BADVALUE);
    EXPECT_EQ(element, nullptr);
    children->Release();

    // Taken out, it lives while held; released then, it is destroyed exactly once.
    IDirect3DRMFrame* held = nullptr;
    ASSERT_EQ(parent->GetChildren(&children), D3DRM_OK);
    children->GetElement(0, &held);
    children->Release();
    // Removal drops the parent's reference and leaves held as the last one; the orphaned frame
    // must still accept SetPosition.
    EXPECT_EQ(parent->DeleteChild(held), D3DRM_OK);
    EXPECT_EQ(destroyed, 0);
    held->SetPosition(scene_, 1, 1, 1);
    held->Release();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(parent->AddChild(parent), D3DRMERR_BADVALUE) << "no cycles";
}

TEST_F(FrameTest, CreationFailuresAreReported) {
    faults::FailCall("IDirect3DRM::CreateFrame");
    // Starts as a non-null dummy, so null afterwards proves that the failing call wrote its
    // output.
    IDirect3DRMFrame2* frame = reinterpret_cast<IDirect3DRMFrame2*>(1);
    EXPECT_TRUE(FAILED(rm_->CreateFrame(scene_, &frame)));
    EXPECT_EQ(frame, nullptr);
    faults::ClearAll();
}

}  // namespace
