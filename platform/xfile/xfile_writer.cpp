// The text writer: one layout, fixed number format, so the same model gives the same bytes.
#include <cstdio>
#include <string>

#include "xfile/xfile.h"

namespace xfile {
namespace {

class Writer {
public:
    std::string Take() { return std::move(out_); }

    void Line(int depth, const std::string& text) {
        out_.append(static_cast<size_t>(depth), ' ');
        out_ += text;
        out_ += '\n';
    }

    static std::string Number(float value) {
        if (value == 0.0f) value = 0.0f;  // no "-0.000000"
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.6f", static_cast<double>(value));
        return buffer;
    }

    static std::string Open(const char* type, const std::string& name) {
        return name.empty() ? std::string(type) + " {" : std::string(type) + " " + name + " {";
    }

    static std::string Floats(const float* values, size_t count, const char* separator) {
        std::string text;
        for (size_t i = 0; i < count; ++i) {
            if (i > 0) text += separator;
            text += Number(values[i]);
        }
        return text;
    }

    static std::string Indices(const std::vector<uint32_t>& face) {
        std::string text = std::to_string(face.size()) + ";";
        for (size_t i = 0; i < face.size(); ++i) {
            if (i > 0) text += ",";
            text += std::to_string(face[i]);
        }
        return text + ";";
    }

    // Array elements end with "," except the last, which ends with ";".
    static const char* Tail(size_t i, size_t count) { return i + 1 < count ? "," : ";"; }

    void Material(int d, const xfile::Material& m) {
        Line(d, Open("Material", m.name));
        const float face[4] = {m.faceColor.r, m.faceColor.g, m.faceColor.b, m.faceColor.a};
        const float specular[3] = {m.specular.r, m.specular.g, m.specular.b};
        const float emissive[3] = {m.emissive.r, m.emissive.g, m.emissive.b};
        Line(d + 1, Floats(face, 4, ";") + ";;");
        Line(d + 1, Number(m.power) + ";");
        Line(d + 1, Floats(specular, 3, ";") + ";;");
        Line(d + 1, Floats(emissive, 3, ";") + ";;");
        if (!m.textureFile.empty()) {
            Line(d + 1, "TextureFilename {");
            Line(d + 2, "\"" + m.textureFile + "\";");
            Line(d + 1, "}");
        }
        Line(d, "}");
    }

    void Vectors(int d, const std::vector<Vector3>& vectors) {
        Line(d, std::to_string(vectors.size()) + ";");
        for (size_t i = 0; i < vectors.size(); ++i) {
            const float v[3] = {vectors[i].x, vectors[i].y, vectors[i].z};
            Line(d, Floats(v, 3, ";") + ";" + Tail(i, vectors.size()));
        }
    }

    void Faces(int d, const std::vector<std::vector<uint32_t>>& faces) {
        Line(d, std::to_string(faces.size()) + ";");
        for (size_t i = 0; i < faces.size(); ++i)
            Line(d, Indices(faces[i]) + Tail(i, faces.size()));
    }

    void Mesh(int d, const xfile::Mesh& mesh) {
        Line(d, Open("Mesh", mesh.name));
        Vectors(d + 1, mesh.vertices);
        Faces(d + 1, mesh.faces);
        if (!mesh.normals.empty() || !mesh.normalFaces.empty()) {
            Line(d + 1, "MeshNormals {");
            Vectors(d + 2, mesh.normals);
            Faces(d + 2, mesh.normalFaces);
            Line(d + 1, "}");
        }
        if (!mesh.textureCoords.empty()) {
            Line(d + 1, "MeshTextureCoords {");
            Line(d + 2, std::to_string(mesh.textureCoords.size()) + ";");
            for (size_t i = 0; i < mesh.textureCoords.size(); ++i) {
                const float uv[2] = {mesh.textureCoords[i].u, mesh.textureCoords[i].v};
                Line(d + 2, Floats(uv, 2, ";") + ";" + Tail(i, mesh.textureCoords.size()));
            }
            Line(d + 1, "}");
        }
        if (!mesh.vertexColors.empty()) {
            Line(d + 1, "MeshVertexColors {");
            Line(d + 2, std::to_string(mesh.vertexColors.size()) + ";");
            for (size_t i = 0; i < mesh.vertexColors.size(); ++i) {
                const VertexColor& vc = mesh.vertexColors[i];
                const float c[4] = {vc.color.r, vc.color.g, vc.color.b, vc.color.a};
                Line(d + 2, std::to_string(vc.vertex) + ";" + Floats(c, 4, ";") + ";;" +
                                Tail(i, mesh.vertexColors.size()));
            }
            Line(d + 1, "}");
        }
        if (!mesh.materials.empty()) {
            Line(d + 1, "MeshMaterialList {");
            Line(d + 2, std::to_string(mesh.materials.size()) + ";");
            Line(d + 2, std::to_string(mesh.faceMaterials.size()) + ";");
            for (size_t i = 0; i < mesh.faceMaterials.size(); ++i)
                Line(d + 2,
                     std::to_string(mesh.faceMaterials[i]) + Tail(i, mesh.faceMaterials.size()));
            if (mesh.faceMaterials.empty()) Line(d + 2, ";");
            for (const xfile::Material& m : mesh.materials)
                Material(d + 2, m);
            Line(d + 1, "}");
        }
        Line(d, "}");
    }

    void Frame(int d, const xfile::Frame& frame) {
        Line(d, Open("Frame", frame.name));
        Line(d + 1, "FrameTransformMatrix {");
        Line(d + 2, Floats(frame.transform.m, 16, ",") + ";;");
        Line(d + 1, "}");
        for (const xfile::Mesh& mesh : frame.meshes)
            Mesh(d + 1, mesh);
        for (const xfile::Frame& child : frame.children)
            Frame(d + 1, child);
        Line(d, "}");
    }

    void Key(int d, const AnimationKey& key) {
        Line(d, "AnimationKey {");
        Line(d + 1, std::to_string(static_cast<uint32_t>(key.type)) + ";");
        Line(d + 1, std::to_string(key.keys.size()) + ";");
        for (size_t i = 0; i < key.keys.size(); ++i) {
            const TimedKey& k = key.keys[i];
            Line(d + 1, std::to_string(k.time) + ";" + std::to_string(k.values.size()) + ";" +
                            Floats(k.values.data(), k.values.size(), ",") + ";;" +
                            Tail(i, key.keys.size()));
        }
        Line(d, "}");
    }

    void Animation(int d, const xfile::Animation& animation) {
        Line(d, Open("Animation", animation.name));
        if (!animation.frameName.empty()) Line(d + 1, "{ " + animation.frameName + " }");
        for (const AnimationKey& key : animation.keys)
            Key(d + 1, key);
        if (animation.hasOptions) {
            Line(d + 1, "AnimationOptions {");
            Line(d + 2, std::to_string(animation.openClosed) + ";");
            Line(d + 2, std::to_string(animation.positionQuality) + ";");
            Line(d + 1, "}");
        }
        Line(d, "}");
    }

    void AnimationSet(int d, const xfile::AnimationSet& set) {
        Line(d, Open("AnimationSet", set.name));
        for (const xfile::Animation& animation : set.animations)
            Animation(d + 1, animation);
        Line(d, "}");
    }

private:
    std::string out_;
};

}  // namespace

std::string Write(const File& file) {
    Writer writer;
    writer.Line(0, "xof 0302txt 0032");
    for (const Mesh& mesh : file.meshes)
        writer.Mesh(0, mesh);
    for (const Frame& frame : file.frames)
        writer.Frame(0, frame);
    for (const AnimationSet& set : file.animationSets)
        writer.AnimationSet(0, set);
    return writer.Take();
}

}  // namespace xfile
