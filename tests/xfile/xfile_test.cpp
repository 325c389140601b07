/*
 * Checks the reading and writing of text .x models from three sides. A model built in memory is
 * written, read back and written again, and both texts must be the same bytes. A fixture file
 * written by hand then shows that the reader takes in features the writer may not produce, such as
 * a mesh given by reference. Last, a table of broken inputs ties each kind of damage to its result
 * code and requires that nothing of the model remains. The tests share no state; each one starts
 * from its own File.
 */
#include "xfile/xfile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// The size is reserved at once because the limit tests repeat a part more than kMaxObjects times.
// Zero times gives an empty string.
std::string Repeat(const std::string& part, size_t times) {
    std::string text;
    text.reserve(part.size() * times);
    for (size_t i = 0; i < times; ++i)
        text += part;
    return text;
}

// Builds the model for the round trip from the inside out. push_back copies its argument, so each
// mesh, frame and animation must be complete before it is added to its parent; a later change to
// the local would not reach the file.
xfile::File SampleModel() {
    xfile::File file;
    xfile::Frame root;
    root.name = "Frame1_body";
    root.transform.m[12] = 1.5f;
    xfile::Mesh mesh;
    mesh.name = "Mesh1_body";
    mesh.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    // A quad and a triangle together show that the corner count is kept for each face. normalFaces
    // must follow the same shape, with four entries and then three.
    mesh.faces = {{0, 1, 2, 3}, {0, 2, 1}};
    mesh.normals = {{0, 0, -1}, {0, 0, 1}};
    mesh.normalFaces = {{0, 0, 0, 0}, {1, 1, 1}};
    mesh.textureCoords = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    mesh.vertexColors = {{2, {1, 0, 0, 1}}};
    xfile::Material plain;
    plain.faceColor = {1, 1, 1, 0.5f};
    plain.power = 5;
    plain.emissive = {1, 1, 1};
    // Copying the plain material leaves only the name and texture different, so the model holds
    // one material without either and one with both.
    xfile::Material textured = plain;
    textured.name = "Skin";
    textured.textureFile = "obj/tex/skin.bmp";
    mesh.materials = {plain, textured};
    // The order is swapped on purpose of the check: face 0 takes material 1 and face 1 takes
    // material 0, which a list of default zeros or plain face numbers would not match.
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
    // Rotation keys hold four values with w first, so the second one is a quarter turn about y.
    // Position keys hold three values.
    rotation.keys = {{1, {1, 0, 0, 0}}, {10, {0.7071f, 0, 0.7071f, 0}}};
    xfile::AnimationKey position;
    position.type = xfile::KeyType::kPosition;
    position.keys = {{1, {0, 0, 0}}, {10, {0, 2, -0.25f}}};
    animation.keys = {rotation, position};
    // The options are present although their value is 0, so the flag is needed to tell them from
    // an animation without options.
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
    // The negative zero must come out as 0.000000 without a sign, otherwise two equal models could
    // give different text.
    mesh.vertices = {{0, 0, 0}, {0, 1, 0}, {-0.0f, 0, 1}};
    mesh.faces = {{0, 1, 2}};
    file.meshes.push_back(mesh);
    // The separators are part of the layout: an element inside a list ends in a comma, while the
    // last one ends in a second semicolon.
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
    // The second call builds a new model, so equal text means that the output depends on the
    // contents and not on addresses or leftover state.
    EXPECT_EQ(text, xfile::Write(SampleModel()));

    xfile::File back;
    std::string error;
    ASSERT_EQ(xfile::Read(text, back, &error), xfile::ReadResult::kOk) << error;
    EXPECT_EQ(xfile::Write(back), text);
    // Equal text alone would miss a field that the writer leaves out, since it would be absent
    // both times. The values are therefore also compared with those set in SampleModel.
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

namespace {

// Binary mode passes line endings to the reader unchanged. A file that cannot be opened gives an
// empty string, which the reader then rejects as a bad header.
std::string ReadFixture(const std::string& name) {
    std::ifstream stream(std::string(TOLLAN_FIXTURES_DIR) + "/xfile/" + name, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

TEST(XFileReader, ReadsEveryFeatureOfAHandWrittenFile) {
    xfile::File file;
    std::string error;
    ASSERT_EQ(xfile::Read(ReadFixture("features.x"), file, &error), xfile::ReadResult::kOk)
        << error;
    // The sizes are asserted before elements are taken with [], so a short list ends the test
    // instead of reading past its end.
    ASSERT_EQ(file.meshes.size(), 1u);
    const xfile::Mesh& quad = file.meshes[0];
    EXPECT_EQ(quad.name, "Quad");
    ASSERT_EQ(quad.faces.size(), 2u);
    EXPECT_EQ(quad.faces[1], (std::vector<uint32_t>{0, 2, 1}));
    EXPECT_EQ(quad.normalFaces.size(), 2u);
    EXPECT_FLOAT_EQ(quad.textureCoords[3].v, 1.0f);
    ASSERT_EQ(quad.vertexColors.size(), 1u);
    EXPECT_EQ(quad.vertexColors[0].vertex, 3u);
    // One face index given for two faces: the last one holds for the rest.
    EXPECT_EQ(quad.faceMaterials, (std::vector<uint32_t>{1, 1}));
    ASSERT_EQ(quad.materials.size(), 2u);
    EXPECT_EQ(quad.materials[0].name, "Red");
    EXPECT_FLOAT_EQ(quad.materials[0].emissive.r, 1.0f);
    EXPECT_FLOAT_EQ(quad.materials[1].faceColor.a, 0.5f);
    EXPECT_EQ(quad.materials[1].textureFile, "tex/skin.bmp");

    ASSERT_EQ(file.frames.size(), 1u);
    const xfile::Frame& root = file.frames[0];
    EXPECT_EQ(root.name, "Frame1_root");
    EXPECT_FLOAT_EQ(root.transform.m[13], 3.0f);
    ASSERT_EQ(root.meshes.size(), 1u);  // the reference, resolved
    EXPECT_EQ(root.meshes[0].name, "Quad");
    EXPECT_EQ(root.children.at(0).name, "Frame2_arm");

    const xfile::Animation& arm = file.animationSets.at(0).animations.at(0);
    EXPECT_EQ(arm.frameName, "Frame2_arm");
    ASSERT_EQ(arm.keys.size(), 4u);
    EXPECT_EQ(arm.keys[0].type, xfile::KeyType::kRotation);
    EXPECT_EQ(arm.keys[3].type, xfile::KeyType::kMatrix);  // type 3 reads as a matrix
    EXPECT_EQ(arm.keys[2].keys[1].time, 11u);
    EXPECT_TRUE(arm.hasOptions);
    EXPECT_EQ(arm.openClosed, 0u);
}

TEST(XFileReader, MalformedFilesFailWithTheirReason) {
    // A valid header opens the cases after the first two, so that their failure comes from the
    // body alone.
    const std::string h = "xof 0302txt 0032\n";
    // The 70 frames are never closed, yet the expected result is kTooLarge and not kSyntax. The
    // depth limit must therefore stop the reader before it meets the end of the text.
    std::string deep = h;
    for (int i = 0; i < 70; ++i)
        deep += "Frame {";
    struct Case {
        const char* what;
        std::string text;
        xfile::ReadResult result;
    };
    // Counts are checked in two ways: 4000000 passes the limit but the text runs out, giving
    // kSyntax, while 99999999 is refused as kTooLarge. References count as if their mesh were
    // written out. The empty mesh repeated kMaxObjects times passes the object limit without
    // adding elements, and the mesh of 1000 vertices is repeated kMaxElements / 1000 + 1 times,
    // which takes the copied vertices past kMaxElements.
    const Case cases[] = {
        {"empty", "", xfile::ReadResult::kBadHeader},
        {"binary", "xof 0302bin 0032 ....", xfile::ReadResult::kBadHeader},
        {"truncated vertices", h + "Mesh m { 3; 0;0;0;, 1;", xfile::ReadResult::kSyntax},
        {"no closing brace", h + "Mesh m { 3; 0;0;0;, 0;1;0;, 1;0;0;; 1; 3;0,1,2;;",
         xfile::ReadResult::kSyntax},
        {"vertex index", h + "Mesh m { 3; 0;0;0;, 0;1;0;, 1;0;0;; 1; 3;0,1,3;; }",
         xfile::ReadResult::kBadIndex},
        {"two-vertex face", h + "Mesh m { 3; 0;0;0;, 0;1;0;, 1;0;0;; 1; 2;0,1;; }",
         xfile::ReadResult::kBadIndex},
        {"bad number", h + "Mesh m { 3; 0;0;0x;, 0;1;0;, 1;0;0;; 1; 3;0,1,2;; }",
         xfile::ReadResult::kSyntax},
        {"negative count", h + "Mesh m { -3; }", xfile::ReadResult::kSyntax},
        {"count beyond the file", h + "Mesh m { 4000000; 0;0;0;; }", xfile::ReadResult::kSyntax},
        {"count beyond the limit", h + "Mesh m { 99999999; }", xfile::ReadResult::kTooLarge},
        {"unknown mesh", h + "Frame f { { Nothing } }", xfile::ReadResult::kBadReference},
        {"unknown material",
         h + "Mesh m { 3; 0;0;0;, 0;1;0;, 1;0;0;; 1; 3;0,1,2;; MeshMaterialList { 1; 1; 0;; "
             "{ Nothing } } }",
         xfile::ReadResult::kBadReference},
        {"material index",
         h + "Mesh m { 3; 0;0;0;, 0;1;0;, 1;0;0;; 1; 3;0,1,2;; MeshMaterialList { 1; 1; 1;; "
             "Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } }",
         xfile::ReadResult::kBadIndex},
        {"normal faces",
         h + "Mesh m { 3; 0;0;0;, 0;1;0;, 1;0;0;; 1; 3;0,1,2;; MeshNormals { 1; 0;0;1;; 0;; } }",
         xfile::ReadResult::kBadIndex},
        {"texture coordinates",
         h + "Mesh m { 3; 0;0;0;, 0;1;0;, 1;0;0;; 1; 3;0,1,2;; MeshTextureCoords { 1; 0;0;; } }",
         xfile::ReadResult::kBadIndex},
        {"key type", h + "AnimationSet { Animation { AnimationKey { 7; 0; } } }",
         xfile::ReadResult::kBadIndex},
        {"key values", h + "AnimationSet { Animation { AnimationKey { 2; 1; 0;2;1,2;;; } } }",
         xfile::ReadResult::kBadIndex},
        {"unterminated string",
         h + "Material m { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"a.bmp; } }",
         xfile::ReadResult::kSyntax},
        {"unclosed unknown object", h + "Header { 1; 0; 1; ", xfile::ReadResult::kSyntax},
        {"nesting", deep, xfile::ReadResult::kTooLarge},
        {"objects beyond the file's limit", h + Repeat("Frame { }", xfile::kMaxObjects + 1),
         xfile::ReadResult::kTooLarge},
        {"mesh references beyond the file's limit",
         h + "Mesh m { 0;; 0;; } Frame f { " + Repeat("{ m }", xfile::kMaxObjects) + " }",
         xfile::ReadResult::kTooLarge},
        {"copied data beyond the file's limit",
         h + "Mesh m { 1000; " + Repeat("0;0;0;,", 999) + "0;0;0;; 0;; } Frame f { " +
             Repeat("{ m }", xfile::kMaxElements / 1000 + 1) + " }",
         xfile::ReadResult::kTooLarge},
    };
    for (const Case& c : cases) {
        xfile::File file;
        // The file starts with one mesh, so a reader that fails without clearing its output is
        // caught by the last check of the loop.
        file.meshes.resize(1);
        std::string error;
        EXPECT_EQ(xfile::Read(c.text, file, &error), c.result) << c.what << ": " << error;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_TRUE(file.meshes.empty() && file.frames.empty()) << c.what;
    }
}

TEST(XFileReader, MissingFileFails) {
    xfile::File file;
    std::string error;
    // Only failure is required here, not a certain code, but the message must name the path so
    // that the user can tell which file is missing.
    EXPECT_NE(xfile::ReadFile("/nonexistent/model.x", file, &error), xfile::ReadResult::kOk);
    EXPECT_NE(error.find("/nonexistent/model.x"), std::string::npos);
}

}  // namespace
