#pragma once
// The pieces the rig is built from, shared by its three parts: the meshes of each joint
// (rig_meshes.cpp), the poses (rig_poses.cpp) and the timeline that keys them (rig.cpp).
#include "models/rig.h"
#include "models/shapes.h"

namespace models::rig {

// The mesh of one joint of the body, in the joint's own frame.
void AddJointMesh(MeshBuilder& mb, const Body& b, Joint j);

// Whole-body poses.
Pose Rest(const Body& b);
Pose Guard(const Body& b);
Pose Breathe(const Body& b);
Pose Stride(const Body& b, float swing, bool run, bool mirror);
Pose Stunned(const Body& b, bool sway);
Pose Flinch(const Body& b);
Pose Lying(const Body& b, bool faceDown, float tilt);
Pose Airborne(const Body& b, float height);
Pose Kneel(const Body& b);
Pose Stagger(const Body& b);
Pose RaiseArms(const Body& b);

// The three poses of every strike, and the pose of strike `index` of a style in that phase, led by
// the limb `lead` names.
enum Phase { kWindup, kStrike, kFollow };
Pose StrikePose(const Body& b, Style style, Phase phase, int index, Lead lead = kLeadOfStyle);

}  // namespace models::rig
