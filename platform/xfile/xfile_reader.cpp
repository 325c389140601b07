// The text reader. The file is cut into tokens (names, numbers, strings, braces); separators
// (',' and ';') only end a token, since every data object's layout is known. Every count is
// checked against the reader's limits and against what follows, so truncated and hostile files
// fail with a result code instead of reading past the text or allocating without bound.
#include <charconv>
#include <map>
#include <sstream>
#include <string>

#include "win32/regular_file.h"
#include "xfile/xfile.h"

namespace xfile {
namespace {

enum class TokenKind { kEnd, kName, kNumber, kString, kOpen, kClose, kOther };

struct Token {
    TokenKind kind = TokenKind::kEnd;
    std::string_view text;
    int line = 1;
};

bool IsNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsNameChar(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

class Lexer {
public:
    explicit Lexer(std::string_view text) : text_(text) {}

    Token Next() {
        SkipSpace();
        Token token;
        token.line = line_;
        if (pos_ >= text_.size()) return token;
        const size_t start = pos_;
        const char c = text_[pos_];
        if (c == '{' || c == '}') {
            ++pos_;
            token.kind = c == '{' ? TokenKind::kOpen : TokenKind::kClose;
        } else if (c == '"') {
            ++pos_;
            while (pos_ < text_.size() && text_[pos_] != '"' && text_[pos_] != '\n')
                ++pos_;
            if (pos_ >= text_.size() || text_[pos_] != '"') {
                token.kind = TokenKind::kOther;  // unterminated string
                token.text = text_.substr(start, pos_ - start);
                return token;
            }
            token.kind = TokenKind::kString;
            token.text = text_.substr(start + 1, pos_ - start - 1);
            ++pos_;
            return token;
        } else if (IsDigit(c) || c == '-' || c == '+' || c == '.') {
            ++pos_;
            while (pos_ < text_.size() && (IsDigit(text_[pos_]) || text_[pos_] == '.' ||
                                           text_[pos_] == 'e' || text_[pos_] == 'E' ||
                                           ((text_[pos_] == '-' || text_[pos_] == '+') &&
                                            (text_[pos_ - 1] == 'e' || text_[pos_ - 1] == 'E'))))
                ++pos_;
            token.kind = TokenKind::kNumber;
        } else if (IsNameStart(c)) {
            while (pos_ < text_.size() && IsNameChar(text_[pos_]))
                ++pos_;
            token.kind = TokenKind::kName;
        } else {
            ++pos_;
            token.kind = TokenKind::kOther;
        }
        token.text = text_.substr(start, pos_ - start);
        return token;
    }

    size_t Remaining() const { return text_.size() - pos_; }

private:
    void SkipSpace() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '\n') {
                ++line_;
                ++pos_;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == ',' || c == ';') {
                ++pos_;
            } else if (c == '#' ||
                       (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/')) {
                while (pos_ < text_.size() && text_[pos_] != '\n')
                    ++pos_;
            } else {
                return;
            }
        }
    }

    std::string_view text_;
    size_t pos_ = 0;
    int line_ = 1;
};

struct Failure {
    ReadResult result;
    std::string message;
};

class Parser {
public:
    explicit Parser(std::string_view body) : lexer_(body) { Advance(); }

    void ParseFile(File& file) {
        while (current_.kind != TokenKind::kEnd) {
            const Token type = ExpectName("an object type");
            if (type.text == "template") {
                SkipTemplate();
            } else if (type.text == "Frame") {
                file.frames.push_back(ParseFrame(0));
            } else if (type.text == "Mesh") {
                file.meshes.push_back(ParseMesh(0));
                meshes_.emplace(file.meshes.back().name, file.meshes.size() - 1);
                topMeshes_ = &file.meshes;
            } else if (type.text == "Material") {
                Material material = ParseMaterial(0);
                materials_.emplace(material.name, material);
            } else if (type.text == "AnimationSet") {
                file.animationSets.push_back(ParseAnimationSet(0));
            } else {
                SkipObject(0);
            }
        }
    }

private:
    [[noreturn]] void Fail(ReadResult result, const std::string& what) const {
        throw Failure{result, "line " + std::to_string(current_.line) + ": " + what};
    }

    void Advance() { current_ = lexer_.Next(); }

    Token ExpectName(const char* what) {
        if (current_.kind != TokenKind::kName)
            Fail(ReadResult::kSyntax, std::string("expected ") + what);
        Token token = current_;
        Advance();
        return token;
    }

    void Expect(TokenKind kind, const char* what) {
        if (current_.kind != kind) {
            Fail(ReadResult::kSyntax, current_.kind == TokenKind::kEnd
                                          ? std::string("file ends where ") + what + " belongs"
                                          : std::string("expected ") + what);
        }
        Advance();
    }

    void Enter(int depth) const {
        if (depth >= kMaxDepth) Fail(ReadResult::kTooLarge, "objects nested too deeply");
    }

    // The optional name after the type, then "{".
    std::string OpenObject(const char* type) {
        std::string name;
        if (current_.kind == TokenKind::kName) {
            name = std::string(current_.text);
            Advance();
        }
        Expect(TokenKind::kOpen, (std::string("'{' of ") + type).c_str());
        CountObject();
        return name;
    }

    // Every object of the file, a mesh reference included, since each becomes an object of the
    // loader.
    void CountObject() {
        if (++objects_ > kMaxObjects)
            Fail(ReadResult::kTooLarge, "more objects than one model file may hold");
    }

    // Every element of the file's lists (vertices, faces, normals, coordinates, keys), counting
    // each copy of a referenced mesh again.
    void CountElements(uint64_t count) {
        elements_ += count;
        if (elements_ > kMaxElements)
            Fail(ReadResult::kTooLarge, "more data than one model file may hold");
    }

    float Float() {
        if (current_.kind != TokenKind::kNumber) Fail(ReadResult::kSyntax, "expected a number");
        float value = 0;
        const char* first = current_.text.data();
        const char* last = first + current_.text.size();
        if (*first == '+') ++first;
        const auto [end, error] = std::from_chars(first, last, value);
        if (error != std::errc() || end != last) Fail(ReadResult::kSyntax, "bad number");
        Advance();
        return value;
    }

    uint32_t Integer() {
        if (current_.kind != TokenKind::kNumber) Fail(ReadResult::kSyntax, "expected an integer");
        uint64_t value = 0;
        const char* first = current_.text.data();
        const char* last = first + current_.text.size();
        const auto [end, error] = std::from_chars(first, last, value);
        if (error != std::errc() || end != last || value > 0xFFFFFFFFu)
            Fail(ReadResult::kSyntax, "bad integer");
        Advance();
        return static_cast<uint32_t>(value);
    }

    // A count of elements, each at least `minTokens` tokens of two characters.
    uint32_t Count(uint32_t minTokens = 1) {
        const uint32_t count = Integer();
        if (count > kMaxCount) Fail(ReadResult::kTooLarge, "count too large");
        if (static_cast<uint64_t>(count) * minTokens > lexer_.Remaining() + 1)
            Fail(ReadResult::kSyntax, "file ends before its data");
        CountElements(count);
        return count;
    }

    Vector3 Vector() {
        Vector3 v;
        v.x = Float();
        v.y = Float();
        v.z = Float();
        return v;
    }

    ColorRGBA Rgba() {
        ColorRGBA c;
        c.r = Float();
        c.g = Float();
        c.b = Float();
        c.a = Float();
        return c;
    }

    ColorRGB Rgb() {
        ColorRGB c;
        c.r = Float();
        c.g = Float();
        c.b = Float();
        return c;
    }

    // Skips a data object's body up to and including its "}", nested objects included.
    void SkipObject(int depth) {
        if (current_.kind == TokenKind::kName) Advance();
        Expect(TokenKind::kOpen, "'{'");
        int level = 1;
        while (level > 0) {
            if (current_.kind == TokenKind::kEnd)
                Fail(ReadResult::kSyntax, "file ends inside an object");
            if (current_.kind == TokenKind::kOpen) ++level;
            if (current_.kind == TokenKind::kClose) --level;
            Advance();
        }
    }

    void SkipTemplate() { SkipObject(0); }

    // "{ Name }" after its "{".
    std::string Reference() {
        const Token name = ExpectName("a referenced name");
        Expect(TokenKind::kClose, "'}' of a reference");
        return std::string(name.text);
    }

    bool AtReference() const { return current_.kind == TokenKind::kOpen; }

    std::vector<std::vector<uint32_t>> Faces(uint32_t indexLimit, const char* what) {
        const uint32_t count = Count(4);
        std::vector<std::vector<uint32_t>> faces;
        faces.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t n = Count();
            if (n < 3)
                Fail(ReadResult::kBadIndex, std::string(what) + " with fewer than 3 vertices");
            std::vector<uint32_t> face(n);
            for (uint32_t& index : face) {
                index = Integer();
                if (index >= indexLimit)
                    Fail(ReadResult::kBadIndex, std::string(what) + " index out of range");
            }
            faces.push_back(std::move(face));
        }
        return faces;
    }

    // A part given twice: the later one holds.
    void ParseNormals(Mesh& mesh) {
        mesh.normals.clear();
        const uint32_t count = Count(3);
        mesh.normals.reserve(count);
        for (uint32_t i = 0; i < count; ++i)
            mesh.normals.push_back(Vector());
        mesh.normalFaces = Faces(count, "normal face");
        if (mesh.normalFaces.size() != mesh.faces.size())
            Fail(ReadResult::kBadIndex, "normal faces do not match the faces");
        for (size_t i = 0; i < mesh.faces.size(); ++i) {
            if (mesh.normalFaces[i].size() != mesh.faces[i].size())
                Fail(ReadResult::kBadIndex, "normal face size differs from its face");
        }
        Expect(TokenKind::kClose, "'}' of MeshNormals");
    }

    void ParseTextureCoords(Mesh& mesh) {
        mesh.textureCoords.clear();
        const uint32_t count = Count(2);
        if (count != mesh.vertices.size())
            Fail(ReadResult::kBadIndex, "texture coordinates do not match the vertices");
        mesh.textureCoords.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            Vector2 uv;
            uv.u = Float();
            uv.v = Float();
            mesh.textureCoords.push_back(uv);
        }
        Expect(TokenKind::kClose, "'}' of MeshTextureCoords");
    }

    void ParseVertexColors(Mesh& mesh) {
        mesh.vertexColors.clear();
        const uint32_t count = Count(5);
        mesh.vertexColors.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            VertexColor vc;
            vc.vertex = Integer();
            if (vc.vertex >= mesh.vertices.size())
                Fail(ReadResult::kBadIndex, "vertex colour index out of range");
            vc.color = Rgba();
            mesh.vertexColors.push_back(vc);
        }
        Expect(TokenKind::kClose, "'}' of MeshVertexColors");
    }

    // A list may give fewer face indices than faces: the last one holds for the rest.
    void ParseMaterialList(Mesh& mesh, int depth) {
        mesh.materials.clear();
        mesh.faceMaterials.clear();
        const uint32_t materialCount = Count();
        const uint32_t indexCount = Count();
        if (indexCount > mesh.faces.size())
            Fail(ReadResult::kBadIndex, "more material indices than faces");
        mesh.faceMaterials.reserve(mesh.faces.size());
        for (uint32_t i = 0; i < indexCount; ++i) {
            const uint32_t index = Integer();
            if (index >= materialCount) Fail(ReadResult::kBadIndex, "material index out of range");
            mesh.faceMaterials.push_back(index);
        }
        while (materialCount > 0 && mesh.faceMaterials.size() < mesh.faces.size())
            mesh.faceMaterials.push_back(mesh.faceMaterials.empty() ? 0
                                                                    : mesh.faceMaterials.back());
        while (current_.kind != TokenKind::kClose) {
            if (AtReference()) {
                Advance();
                const std::string name = Reference();
                const auto found = materials_.find(name);
                if (found == materials_.end())
                    Fail(ReadResult::kBadReference, "unknown material '" + name + "'");
                mesh.materials.push_back(found->second);
            } else {
                const Token type = ExpectName("a material");
                if (type.text == "Material")
                    mesh.materials.push_back(ParseMaterial(depth + 1));
                else
                    SkipObject(depth + 1);
            }
        }
        Advance();
        if (mesh.materials.size() != materialCount)
            Fail(ReadResult::kBadIndex, "material count does not match the materials");
    }

    Material ParseMaterial(int depth) {
        Enter(depth);
        Material material;
        material.name = OpenObject("Material");
        material.faceColor = Rgba();
        material.power = Float();
        material.specular = Rgb();
        material.emissive = Rgb();
        while (current_.kind != TokenKind::kClose) {
            const Token type = ExpectName("a texture file name");
            if (type.text == "TextureFilename" || type.text == "TextureFileName") {
                OpenObject("TextureFilename");
                if (current_.kind != TokenKind::kString)
                    Fail(ReadResult::kSyntax, "expected a quoted texture file name");
                material.textureFile = std::string(current_.text);
                Advance();
                Expect(TokenKind::kClose, "'}' of TextureFilename");
            } else {
                SkipObject(depth + 1);
            }
        }
        Advance();
        return material;
    }

    Mesh ParseMesh(int depth) {
        Enter(depth);
        Mesh mesh;
        mesh.name = OpenObject("Mesh");
        const uint32_t vertexCount = Count(3);
        mesh.vertices.reserve(vertexCount);
        for (uint32_t i = 0; i < vertexCount; ++i)
            mesh.vertices.push_back(Vector());
        mesh.faces = Faces(vertexCount, "face");
        while (current_.kind != TokenKind::kClose) {
            const Token type = ExpectName("a mesh part");
            if (type.text == "MeshNormals") {
                OpenObject("MeshNormals");
                ParseNormals(mesh);
            } else if (type.text == "MeshTextureCoords") {
                OpenObject("MeshTextureCoords");
                ParseTextureCoords(mesh);
            } else if (type.text == "MeshVertexColors") {
                OpenObject("MeshVertexColors");
                ParseVertexColors(mesh);
            } else if (type.text == "MeshMaterialList") {
                OpenObject("MeshMaterialList");
                ParseMaterialList(mesh, depth + 1);
            } else {
                SkipObject(depth + 1);
            }
        }
        Advance();
        return mesh;
    }

    void ParseMatrix(Matrix4& matrix) {
        OpenObject("FrameTransformMatrix");
        for (float& value : matrix.m)
            value = Float();
        Expect(TokenKind::kClose, "'}' of FrameTransformMatrix");
    }

    Frame ParseFrame(int depth) {
        Enter(depth);
        Frame frame;
        frame.name = OpenObject("Frame");
        while (current_.kind != TokenKind::kClose) {
            if (AtReference()) {
                Advance();
                const std::string name = Reference();
                const auto found = meshes_.find(name);
                if (found == meshes_.end() || topMeshes_ == nullptr)
                    Fail(ReadResult::kBadReference, "unknown mesh '" + name + "'");
                const Mesh& mesh = (*topMeshes_)[found->second];
                CountObject();
                CountElements(mesh.vertices.size() + mesh.faces.size() + 1);
                frame.meshes.push_back(mesh);
                continue;
            }
            const Token type = ExpectName("a frame part");
            if (type.text == "FrameTransformMatrix")
                ParseMatrix(frame.transform);
            else if (type.text == "Mesh")
                frame.meshes.push_back(ParseMesh(depth + 1));
            else if (type.text == "Frame")
                frame.children.push_back(ParseFrame(depth + 1));
            else
                SkipObject(depth + 1);
        }
        Advance();
        return frame;
    }

    AnimationKey ParseKey() {
        OpenObject("AnimationKey");
        AnimationKey key;
        const uint32_t type = Integer();
        size_t valueCount = 0;
        switch (type) {
            case 0:
                key.type = KeyType::kRotation;
                valueCount = 4;
                break;
            case 1:
                key.type = KeyType::kScale;
                valueCount = 3;
                break;
            case 2:
                key.type = KeyType::kPosition;
                valueCount = 3;
                break;
            case 3:
            case 4:
                key.type = KeyType::kMatrix;
                valueCount = 16;
                break;
            default:
                Fail(ReadResult::kBadIndex, "unknown animation key type");
        }
        const uint32_t count = Count(static_cast<uint32_t>(valueCount) + 2);
        key.keys.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            TimedKey timed;
            timed.time = Integer();
            if (Integer() != valueCount) Fail(ReadResult::kBadIndex, "wrong number of key values");
            timed.values.resize(valueCount);
            for (float& value : timed.values)
                value = Float();
            key.keys.push_back(std::move(timed));
        }
        Expect(TokenKind::kClose, "'}' of AnimationKey");
        return key;
    }

    Animation ParseAnimation(int depth) {
        Enter(depth);
        Animation animation;
        animation.name = OpenObject("Animation");
        while (current_.kind != TokenKind::kClose) {
            if (AtReference()) {
                Advance();
                animation.frameName = Reference();
                continue;
            }
            const Token type = ExpectName("an animation part");
            if (type.text == "AnimationKey") {
                animation.keys.push_back(ParseKey());
            } else if (type.text == "AnimationOptions") {
                OpenObject("AnimationOptions");
                animation.hasOptions = true;
                animation.openClosed = Integer();
                animation.positionQuality = Integer();
                Expect(TokenKind::kClose, "'}' of AnimationOptions");
            } else {
                SkipObject(depth + 1);
            }
        }
        Advance();
        return animation;
    }

    AnimationSet ParseAnimationSet(int depth) {
        Enter(depth);
        AnimationSet set;
        set.name = OpenObject("AnimationSet");
        while (current_.kind != TokenKind::kClose) {
            const Token type = ExpectName("an animation");
            if (type.text == "Animation")
                set.animations.push_back(ParseAnimation(depth + 1));
            else
                SkipObject(depth + 1);
        }
        Advance();
        return set;
    }

    Lexer lexer_;
    Token current_;
    std::map<std::string, size_t, std::less<>> meshes_;
    std::map<std::string, Material, std::less<>> materials_;
    const std::vector<Mesh>* topMeshes_ = nullptr;
    uint64_t objects_ = 0;
    uint64_t elements_ = 0;
};

constexpr std::string_view kMagic = "xof 03";
// Far above the largest model of the game (a few hundred kilobytes).
constexpr size_t kMaxFileBytes = 64 * 1024 * 1024;

}  // namespace

ReadResult Read(std::string_view text, File& out, std::string* error) {
    out = File{};
    // "xof 0302txt 0032": magic, version, format, float size.
    if (text.size() < 16 || text.substr(0, 6) != kMagic || text.substr(8, 3) != "txt") {
        if (error) *error = "not a text DirectX file of version 3";
        return ReadResult::kBadHeader;
    }
    try {
        File file;
        Parser parser(text.substr(16));
        parser.ParseFile(file);
        out = std::move(file);
        if (error) error->clear();
        return ReadResult::kOk;
    } catch (const Failure& failure) {
        if (error) *error = failure.message;
        return failure.result;
    } catch (const std::bad_alloc&) {
        if (error) *error = "out of memory";
        return ReadResult::kTooLarge;
    }
}

ReadResult ReadFile(const std::string& hostPath, File& out, std::string* error) {
    out = File{};
    std::string content;
    std::string reason;
    try {
        if (!win32::ReadRegularFile(hostPath, kMaxFileBytes, content, &reason)) {
            if (error) *error = hostPath + ": " + reason;
            return reason == "file too large" ? ReadResult::kTooLarge : ReadResult::kSyntax;
        }
    } catch (const std::bad_alloc&) {
        if (error) *error = hostPath + ": out of memory";
        return ReadResult::kTooLarge;
    }
    const ReadResult result = Read(content, out, error);
    if (result != ReadResult::kOk && error) *error = hostPath + ": " + *error;
    return result;
}

}  // namespace xfile
