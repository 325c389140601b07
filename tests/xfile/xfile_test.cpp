#include "xfile/xfile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

xfile::File SampleModel() {
    xfile::File file;
    xfile::Frame root;
    root.name = "Frame1_body";
    root.transform.m[12] = 1.5f;
    xfile::Mesh mesh;
    mesh.name = "Mesh1_body";
    mesh.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    mesh.faces = {{0, 1, 2, 3}, {0, 2, 1}};
    mesh.normals = {{0, 0, -1}, {0, 0, 1}};
    mesh.normalFaces = {{0, 0, 0, 0}, {1, 1, 1}};
    mesh.textureCoords = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    mesh.vertexColors = {{2, {1, 0, 0, 1}}};
    xfile::Material plain;
    plain.faceColor = {1, 1, 1, 0.5f};
    plain.power = 5;
    plain.emissive = {1, 1, 1};
    xfile::Material textured = plain;
    textured.name = "Skin";
    textured.textureFile = "obj/tex/skin.bmp";
    mesh.materials = {plain, textured};
    mesh.faceMaterials = {1, 0};
    root.meshes.push_back(mesh);
    xfile::Frame child;
    child.name = "Frame2_arm";
    root.children.push_back(child);
    file.frames.push_back(root);

    xfile::AnimationSet set;
    set.name = "Walk";
    xfile::Animation animation;
    animation.frameName = "Frame2_arm";
    xfile::AnimationKey rotation;
    rotation.type = xfile::KeyType::kRotation;
    rotation.keys = {{1, {1, 0, 0, 0}}, {10, {0.7071f, 0, 0.7071f, 0}}};
    xfile::AnimationKey position;
    position.type = xfile::KeyType::kPosition;
    position.keys = {{1, {0, 0, 0}}, {10, {0, 2, -0.25f}}};
    animation.keys = {rotation, position};
    animation.hasOptions = true;
    animation.openClosed = 0;
    set.animations.push_back(animation);
    file.animationSets.push_back(set);
    return file;
}

TEST(XFileWriter, WritesTheFixedTextLayout) {
    xfile::File file;
    xfile::Mesh mesh;
    mesh.name = "Tri";
    mesh.vertices = {{0, 0, 0}, {0, 1, 0}, {-0.0f, 0, 1}};
    mesh.faces = {{0, 1, 2}};
    file.meshes.push_back(mesh);
    EXPECT_EQ(xfile::Write(file),
              "xof 0302txt 0032\n"
              "Mesh Tri {\n"
              " 3;\n"
              " 0.000000;0.000000;0.000000;,\n"
              " 0.000000;1.000000;0.000000;,\n"
              " 0.000000;0.000000;1.000000;;\n"
              " 1;\n"
              " 3;0,1,2;;\n"
              "}\n");
}

TEST(XFileWriter, SameModelSameBytesAndReadsBack) {
    const std::string text = xfile::Write(SampleModel());
    EXPECT_EQ(text, xfile::Write(SampleModel()));

    xfile::File back;
    std::string error;
    ASSERT_EQ(xfile::Read(text, back, &error), xfile::ReadResult::kOk) << error;
    EXPECT_EQ(xfile::Write(back), text);
    ASSERT_EQ(back.frames.size(), 1u);
    const xfile::Mesh& mesh = back.frames[0].meshes.at(0);
    EXPECT_EQ(mesh.faces[0], (std::vector<uint32_t>{0, 1, 2, 3}));
    EXPECT_EQ(mesh.materials[1].textureFile, "obj/tex/skin.bmp");
    EXPECT_FLOAT_EQ(mesh.materials[0].faceColor.a, 0.5f);
    EXPECT_EQ(back.frames[0].children.at(0).name, "Frame2_arm");
    EXPECT_FLOAT_EQ(back.frames[0].transform.m[12], 1.5f);
    const xfile::Animation& animation = back.animationSets.at(0).animations.at(0);
    EXPECT_EQ(animation.frameName, "Frame2_arm");
    EXPECT_EQ(animation.keys.at(1).keys.at(1).time, 10u);
    EXPECT_FLOAT_EQ(animation.keys.at(1).keys.at(1).values.at(2), -0.25f);
    EXPECT_EQ(animation.openClosed, 0u);
}

}  // namespace
