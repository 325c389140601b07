#include "d3drm/rm_mesh.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

#include "d3drm/rm_array.h"
#include "host/faults.h"
#include "host/log.h"
#include "raster/raster.h"
#include "win32/files.h"
#include "win32/host_paths.h"
#include "win32/ref_counted.h"
#include "win32/regular_file.h"

namespace rm {
namespace {

DWORD ClampChannel(float v) {
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return static_cast<DWORD>(v * 255.0f + 0.5f);
}

D3DCOLOR ColorOf(const xfile::ColorRGBA& c) {
    return RGBA_MAKE(ClampChannel(c.r), ClampChannel(c.g), ClampChannel(c.b), ClampChannel(c.a));
}

using FaceArrayImpl = ObjectArray<IDirect3DRMFaceArray, IDirect3DRMFace, FaceImpl>;

}  // namespace

// Textures ----------------------------------------------------------------------------------

TextureImpl::~TextureImpl() {
    raster::Finish();
}

std::span<const IID> TextureImpl::Interfaces() const {
    static constexpr IID kIds[] = {IID_IDirect3DRMObject, IID_IDirect3DRMVisual};
    return kIds;
}

uint16_t TextureImpl::TransparentTexel() const {
    const DWORD r = (transparent_ >> 16) & 0xFF, g = (transparent_ >> 8) & 0xFF,
                b = transparent_ & 0xFF;
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// Materials ---------------------------------------------------------------------------------

std::span<const IID> MaterialImpl::Interfaces() const {
    static constexpr IID kIds[] = {IID_IDirect3DRMObject};
    return kIds;
}

HRESULT MaterialImpl::GetEmissive(D3DVALUE* r, D3DVALUE* g, D3DVALUE* b) {
    if (r == nullptr || g == nullptr || b == nullptr) return D3DRMERR_BADVALUE;
    *r = emissive_.x;
    *g = emissive_.y;
    *b = emissive_.z;
    return D3DRM_OK;
}

// Faces -------------------------------------------------------------------------------------

std::span<const IID> FaceImpl::Interfaces() const {
    static constexpr IID kIds[] = {IID_IDirect3DRMObject};
    return kIds;
}

FaceImpl::FaceImpl(std::shared_ptr<const MeshGeometry> geometry, std::vector<uint32_t> vertices,
                   std::vector<uint32_t> normals)
    : geometry_(std::move(geometry)), vertices_(std::move(vertices)), normals_(std::move(normals)) {
    const Vec3 a = geometry_->positions[vertices_[0]];
    const Vec3 b = geometry_->positions[vertices_[1]];
    const Vec3 c = geometry_->positions[vertices_[2]];
    normal_ = Normalize(Cross(b - a, c - a));
}

FaceImpl::~FaceImpl() = default;

HRESULT FaceImpl::GetNormal(LPD3DVECTOR normal) {
    if (normal == nullptr) return D3DRMERR_BADVALUE;
    *normal = {normal_.x, normal_.y, normal_.z};
    return D3DRM_OK;
}

HRESULT FaceImpl::GetVertex(DWORD index, LPD3DVECTOR position, LPD3DVECTOR normal) {
    if (index >= vertices_.size()) return D3DRMERR_BADVALUE;
    if (position) {
        const Vec3 p = geometry_->positions[vertices_[index]];
        *position = {p.x, p.y, p.z};
    }
    if (normal) {
        const Vec3 n = normals_.empty() ? normal_ : geometry_->normals[normals_[index]];
        *normal = {n.x, n.y, n.z};
    }
    return D3DRM_OK;
}

HRESULT FaceImpl::GetTexture(LPDIRECT3DRMTEXTURE* texture) {
    if (texture == nullptr) return D3DRMERR_BADVALUE;
    *texture = texture_;
    if (texture_) texture_->AddRef();
    return D3DRM_OK;
}

HRESULT FaceImpl::SetTexture(LPDIRECT3DRMTEXTURE texture) {
    TextureImpl* impl = ImplOf<TextureImpl>(texture);
    if (texture != nullptr && impl == nullptr) return D3DRMERR_BADOBJECT;
    texture_.Reset(impl);
    return D3DRM_OK;
}

HRESULT FaceImpl::GetMaterial(LPDIRECT3DRMMATERIAL* material) {
    if (material == nullptr) return D3DRMERR_BADVALUE;
    *material = material_;
    if (material_) material_->AddRef();
    return D3DRM_OK;
}

HRESULT FaceImpl::SetMaterial(LPDIRECT3DRMMATERIAL material) {
    MaterialImpl* impl = ImplOf<MaterialImpl>(material);
    if (material != nullptr && impl == nullptr) return D3DRMERR_BADOBJECT;
    material_.Reset(impl);
    return D3DRM_OK;
}

// Mesh builders -----------------------------------------------------------------------------

std::span<const IID> MeshBuilderImpl::Interfaces() const {
    static constexpr IID kIds[] = {IID_IDirect3DRMObject, IID_IDirect3DRMVisual,
                                   IID_IDirect3DRMMeshBuilder, IID_IDirect3DRMMeshBuilder2};
    return kIds;
}

MeshBuilderImpl::~MeshBuilderImpl() {
    Clear();
}

void MeshBuilderImpl::Clear() {
    faces_.clear();
    geometry_ = std::make_shared<MeshGeometry>();
}

void MeshBuilderImpl::Build(const xfile::Mesh& mesh, const std::string& modelFolder) {
    Clear();
    geometry_->positions.reserve(mesh.vertices.size());
    for (const xfile::Vector3& v : mesh.vertices)
        geometry_->positions.push_back({v.x, v.y, v.z});
    for (const xfile::Vector3& n : mesh.normals)
        geometry_->normals.push_back({n.x, n.y, n.z});
    geometry_->textureCoords = mesh.textureCoords;

    // One material object per file material, shared by its faces; textures by file name.
    std::vector<win32::ComPtr<MaterialImpl>> materials;
    std::map<std::string, win32::ComPtr<TextureImpl>> textures;
    std::vector<TextureImpl*> materialTextures;
    for (const xfile::Material& m : mesh.materials) {
        auto material = win32::ComPtr<MaterialImpl>::Adopt(new MaterialImpl);
        material->SetEmissive(m.emissive.r, m.emissive.g, m.emissive.b);
        material->SetPower(m.power);
        materials.push_back(material);
        TextureImpl* texture = nullptr;
        if (!m.textureFile.empty()) {
            auto found = textures.find(m.textureFile);
            if (found == textures.end()) {
                std::string hostPath = win32::ToHostPath(m.textureFile.c_str());
                if (!win32::IsRegularFile(hostPath) && !modelFolder.empty()) {
                    const std::string beside = modelFolder + "/" + m.textureFile;
                    hostPath = win32::ToHostPath(beside.c_str());
                }
                std::string error;
                texture = LoadBmpTexture(hostPath, &error);
                // The faces are drawn in their colours alone: nothing else tells of it.
                if (texture == nullptr) host::LogFailure("%s: %s", hostPath.c_str(), error.c_str());
                found = textures.emplace(m.textureFile, win32::ComPtr<TextureImpl>::Adopt(texture))
                            .first;
            }
            texture = found->second;
        }
        materialTextures.push_back(texture);
    }

    const std::shared_ptr<const MeshGeometry> shared = geometry_;
    // A polygon becomes the triangles (0, k, k + 1), in file order.
    for (size_t i = 0; i < mesh.faces.size(); ++i) {
        const std::vector<uint32_t>& polygon = mesh.faces[i];
        const std::vector<uint32_t>* normalPolygon =
            i < mesh.normalFaces.size() ? &mesh.normalFaces[i] : nullptr;
        for (size_t k = 1; k + 1 < polygon.size(); ++k) {
            std::vector<uint32_t> normals;
            if (normalPolygon)
                normals = {(*normalPolygon)[0], (*normalPolygon)[k], (*normalPolygon)[k + 1]};
            auto* face =
                new FaceImpl(shared, {polygon[0], polygon[k], polygon[k + 1]}, std::move(normals));
            if (i < mesh.faceMaterials.size() && mesh.faceMaterials[i] < materials.size()) {
                const uint32_t index = mesh.faceMaterials[i];
                face->SetMaterial(materials[index]);
                face->SetColor(ColorOf(mesh.materials[index].faceColor));
                face->SetTexture(materialTextures[index]);
            }
            faces_.push_back(win32::ComPtr<FaceImpl>::Adopt(face));
        }
    }
}

HRESULT MeshBuilderImpl::Load(LPVOID filename, LPVOID, D3DRMLOADOPTIONS, D3DRMLOADTEXTURECALLBACK,
                              LPVOID) {
    if (faults::ShouldFail("IDirect3DRMMeshBuilder::Load")) return D3DRMERR_FILENOTFOUND;
    xfile::File file;
    std::string hostPath;
    const HRESULT result = ReadModel(filename, file, hostPath);
    if (FAILED(result)) return result;
    // The file's first mesh, at any depth of its frames.
    const xfile::Mesh* mesh = file.meshes.empty() ? nullptr : &file.meshes.front();
    std::vector<const xfile::Frame*> pending;
    for (auto it = file.frames.rbegin(); it != file.frames.rend(); ++it)
        pending.push_back(&*it);
    while (mesh == nullptr && !pending.empty()) {
        const xfile::Frame* frame = pending.back();
        pending.pop_back();
        if (!frame->meshes.empty()) {
            mesh = &frame->meshes.front();
            break;
        }
        for (auto it = frame->children.rbegin(); it != frame->children.rend(); ++it)
            pending.push_back(&*it);
    }
    if (mesh == nullptr) {
        host::LogFailure("%s: holds no mesh", hostPath.c_str());
        return D3DRMERR_BADFILE;
    }
    Build(*mesh, FolderOf(hostPath));
    if (Name().empty()) Rename(mesh->name);
    return D3DRM_OK;
}

HRESULT MeshBuilderImpl::SetColor(D3DCOLOR color) {
    for (FaceImpl* face : faces_)
        face->SetColor(color);
    return D3DRM_OK;
}

HRESULT MeshBuilderImpl::SetColorRGB(D3DVALUE r, D3DVALUE g, D3DVALUE b) {
    return SetColor(RGBA_MAKE(ClampChannel(r), ClampChannel(g), ClampChannel(b), 255));
}

HRESULT MeshBuilderImpl::GetFaces(LPDIRECT3DRMFACEARRAY* faces) {
    if (faces == nullptr) return D3DRMERR_BADVALUE;
    *faces = nullptr;
    if (faults::ShouldFail("IDirect3DRMMeshBuilder::GetFaces")) return D3DRMERR_BADALLOC;
    *faces = new FaceArrayImpl(faces_);
    return D3DRM_OK;
}

HRESULT MeshBuilderImpl::GetFace(DWORD index, LPDIRECT3DRMFACE* face) {
    if (face == nullptr) return D3DRMERR_BADVALUE;
    *face = nullptr;
    if (index >= faces_.size()) return D3DRMERR_BADVALUE;
    faces_[index]->AddRef();
    *face = faces_[index];
    return D3DRM_OK;
}

// Model files -------------------------------------------------------------------------------

std::string FindModelFile(const char* name) {
    if (name == nullptr || *name == '\0') return {};
    const std::string withExtension = std::string(name) + ".x";
    const std::string exact = win32::ResolveHostPath(name);
    if (win32::IsRegularFile(exact)) return exact;
    const std::string x = win32::ResolveHostPath(withExtension.c_str());
    if (win32::IsRegularFile(x)) return x;
    return {};
}

// The game goes on from a model that does not load (a character is not seen, a room is dark),
// so each failure is written as it happens.
HRESULT ReadModel(LPVOID filename, xfile::File& file, std::string& hostPath) {
    host::ClearFailureNote();
    const char* name = static_cast<const char*>(filename);
    hostPath = FindModelFile(name);
    if (hostPath.empty()) {
        host::LogFailure("%s: No such file or directory", win32::ToHostPath(name).c_str());
        return D3DRMERR_FILENOTFOUND;
    }
    std::string error;
    if (xfile::ReadFile(hostPath, file, &error) != xfile::ReadResult::kOk) {
        host::LogFailure("%s", error.c_str());
        return D3DRMERR_BADFILE;
    }
    return D3DRM_OK;
}

std::string FolderOf(const std::string& hostPath) {
    const size_t slash = hostPath.find_last_of('/');
    return slash == std::string::npos ? std::string() : hostPath.substr(0, slash);
}

}  // namespace rm
