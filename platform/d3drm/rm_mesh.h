#pragma once
// Mesh builders and what they are made of: faces, textures and materials.
#include <memory>
#include <string>
#include <vector>

#include "d3drm/rm_math.h"
#include "d3drm/rm_object.h"
#include "win32/com_ptr.h"
#include "xfile/xfile.h"

namespace rm {

class TextureImpl final : public Object<IDirect3DRMTexture> {
public:
    TextureImpl(int width, int height, std::vector<uint16_t> texels)
        : width_(width), height_(height), texels_(std::move(texels)) {}
    // Draws queued with the texels are drawn before they go.
    ~TextureImpl() override;

    HRESULT SetDecalTransparency(BOOL on) override {
        decal_ = on != FALSE;
        return D3DRM_OK;
    }
    HRESULT SetDecalTransparentColor(D3DCOLOR color) override {
        transparent_ = color;
        return D3DRM_OK;
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<uint16_t>& Texels() const { return texels_; }  // RGB565, top row first
    bool Decal() const { return decal_; }
    // The transparent colour in RGB565.
    uint16_t TransparentTexel() const;

protected:
    std::span<const IID> Interfaces() const override;

private:
    int width_;
    int height_;
    std::vector<uint16_t> texels_;
    bool decal_ = false;
    D3DCOLOR transparent_ = 0;
};

// Reads a BMP file (1, 4, 8, 24 or 32 bits per pixel, uncompressed) into a texture; null with a
// message in `error` when the file is missing or malformed.
TextureImpl* LoadBmpTexture(const std::string& hostPath, std::string* error);
TextureImpl* DecodeBmpTexture(const std::vector<uint8_t>& bytes, std::string* error);

class MaterialImpl final : public Object<IDirect3DRMMaterial> {
public:
    HRESULT SetEmissive(D3DVALUE r, D3DVALUE g, D3DVALUE b) override {
        emissive_ = {r, g, b};
        return D3DRM_OK;
    }
    HRESULT GetEmissive(D3DVALUE* r, D3DVALUE* g, D3DVALUE* b) override;
    HRESULT SetPower(D3DVALUE power) override {
        power_ = power;
        return D3DRM_OK;
    }
    D3DVALUE GetPower() override { return power_; }

    Vec3 Emissive() const { return emissive_; }

protected:
    std::span<const IID> Interfaces() const override;

private:
    Vec3 emissive_{0, 0, 0};
    float power_ = 0;
};

// Vertex data shared by a mesh and its faces (a face outlives its mesh when the game holds it).
struct MeshGeometry {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<xfile::Vector2> textureCoords;  // one per position, or empty
};

class FaceImpl final : public Object<IDirect3DRMFace> {
public:
    FaceImpl(std::shared_ptr<const MeshGeometry> geometry, std::vector<uint32_t> vertices,
             std::vector<uint32_t> normals);

    HRESULT GetNormal(LPD3DVECTOR normal) override;
    int GetVertexCount() override { return static_cast<int>(vertices_.size()); }
    HRESULT GetVertex(DWORD index, LPD3DVECTOR position, LPD3DVECTOR normal) override;
    HRESULT GetTexture(LPDIRECT3DRMTEXTURE* texture) override;
    HRESULT SetTexture(LPDIRECT3DRMTEXTURE texture) override;
    HRESULT GetMaterial(LPDIRECT3DRMMATERIAL* material) override;
    HRESULT SetMaterial(LPDIRECT3DRMMATERIAL material) override;
    HRESULT SetColor(D3DCOLOR color) override {
        color_ = color;
        return D3DRM_OK;
    }
    D3DCOLOR GetColor() override { return color_; }
    D3DCOLOR Color() const { return color_; }

    const MeshGeometry& Geometry() const { return *geometry_; }
    const std::vector<uint32_t>& Vertices() const { return vertices_; }
    Vec3 Normal() const { return normal_; }
    TextureImpl* Texture() const { return texture_; }
    MaterialImpl* Material() const { return material_; }

protected:
    std::span<const IID> Interfaces() const override;

private:
    ~FaceImpl() override;

    std::shared_ptr<const MeshGeometry> geometry_;
    std::vector<uint32_t> vertices_;
    std::vector<uint32_t> normals_;  // indices into the geometry's normals, or empty
    Vec3 normal_;
    D3DCOLOR color_ = 0xFFFFFFFFu;
    win32::ComPtr<TextureImpl> texture_;
    win32::ComPtr<MaterialImpl> material_;
};

class MeshBuilderImpl final : public Object<IDirect3DRMMeshBuilder2> {
public:
    HRESULT Load(LPVOID filename, LPVOID name, D3DRMLOADOPTIONS options,
                 D3DRMLOADTEXTURECALLBACK callback, LPVOID arg) override;
    HRESULT SetPerspective(BOOL on) override {
        perspective_ = on != FALSE;
        return D3DRM_OK;
    }
    HRESULT SetQuality(D3DRMRENDERQUALITY quality) override {
        quality_ = quality;
        return D3DRM_OK;
    }
    HRESULT SetColor(D3DCOLOR color) override;
    HRESULT SetColorRGB(D3DVALUE r, D3DVALUE g, D3DVALUE b) override;
    int GetFaceCount() override { return static_cast<int>(faces_.size()); }
    HRESULT GetFaces(LPDIRECT3DRMFACEARRAY* faces) override;
    HRESULT GetFace(DWORD index, LPDIRECT3DRMFACE* face) override;

    // Replaces the mesh's content by `mesh`; texture files are found from `modelFolder`.
    void Build(const xfile::Mesh& mesh, const std::string& modelFolder);
    const std::vector<win32::ComPtr<FaceImpl>>& Faces() const { return faces_; }
    const MeshGeometry& Geometry() const { return *geometry_; }

protected:
    std::span<const IID> Interfaces() const override;
    bool Findable() const override { return true; }

private:
    ~MeshBuilderImpl() override;
    void Clear();

    std::shared_ptr<MeshGeometry> geometry_ = std::make_shared<MeshGeometry>();
    std::vector<win32::ComPtr<FaceImpl>> faces_;
    bool perspective_ = false;
    D3DRMRENDERQUALITY quality_ = D3DRMRENDER_FLAT;
};

// The host path of a model named by the game (no extension): "<name>.x", or the name itself
// when only that exists. Empty when neither exists.
std::string FindModelFile(const char* name);

// Reads and parses the model; D3DRMERR_FILENOTFOUND or D3DRMERR_BADFILE on failure.
HRESULT ReadModel(LPVOID filename, xfile::File& file, std::string& hostPath);

// The folder part of a host path ("" for none).
std::string FolderOf(const std::string& hostPath);

}  // namespace rm
