// A model file read from disk by its name, as the game loads its models: into a mesh builder
// (the file's first mesh at any depth of its frames, with the textures it names read from disk)
// and into an animation set below a frame (every frame of the file, then posed), with the frames
// the game looks up by name.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "d3drm/d3drm.h"
#include "fuzz/scratch.h"

namespace {

constexpr char kModel[] = "obj/model";
constexpr char kTexture[] = "obj/tex/skin.bmp";

void RemoveFiles() {
    std::remove(kModel);
    std::remove(kTexture);
}

// A 2 x 2 picture of 24 bits, for the models that name "tex/skin.bmp" beside them.
void WriteTexture() {
    uint8_t bmp[70] = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  40,
                       0,   0,   0,  2, 0, 0, 0, 2, 0, 0, 0,  1, 0, 24, 0};
    for (size_t i = 54; i < sizeof bmp; ++i)
        bmp[i] = static_cast<uint8_t>(i * 37);
    fuzz::WriteInput(kTexture, bmp, sizeof bmp);
}

IDirect3DRM2* TheRetainedMode() {
    static IDirect3DRM2* d3drm = [] {
        IDirect3DRM* first = nullptr;
        IDirect3DRM2* second = nullptr;
        if (FAILED(Direct3DRMCreate(&first)) ||
            FAILED(first->QueryInterface(IID_IDirect3DRM2, reinterpret_cast<void**>(&second)))) {
            std::abort();
        }
        first->Release();
        return second;
    }();
    return d3drm;
}

void LoadMesh(IDirect3DRM2* d3drm) {
    IDirect3DRMMeshBuilder2* mesh = nullptr;
    if (FAILED(d3drm->CreateMeshBuilder(&mesh))) std::abort();
    if (SUCCEEDED(
            mesh->Load(const_cast<char*>(kModel), nullptr, D3DRMLOAD_FROMFILE, nullptr, nullptr))) {
        // What the collision and the overlay layers read of every face.
        const int count = mesh->GetFaceCount();
        for (int i = 0; i < count; ++i) {
            IDirect3DRMFace* face = nullptr;
            if (FAILED(mesh->GetFace(static_cast<DWORD>(i), &face))) std::abort();
            D3DVECTOR normal, position;
            face->GetNormal(&normal);
            for (int v = 0; v < face->GetVertexCount(); ++v)
                face->GetVertex(static_cast<DWORD>(v), &position, &normal);
            IDirect3DRMTexture* texture = nullptr;
            face->GetTexture(&texture);
            if (texture) texture->Release();
            face->Release();
        }
    }
    mesh->Release();
}

void LoadAnimation(IDirect3DRM2* d3drm) {
    IDirect3DRMFrame2* parent = nullptr;
    IDirect3DRMAnimationSet* set = nullptr;
    if (FAILED(d3drm->CreateFrame(nullptr, &parent)) || FAILED(d3drm->CreateAnimationSet(&set)))
        std::abort();
    if (SUCCEEDED(set->Load(const_cast<char*>(kModel), nullptr, 0, nullptr, nullptr, parent))) {
        for (float time : {-1.0f, 0.0f, 1.0f, 2.5f, 1e9f})
            set->SetTime(time);
        for (const char* name : {"Frame1_root", "Frame2_arm", "camera"}) {
            IDirect3DRMObject* object = nullptr;
            if (SUCCEEDED(d3drm->GetNamedObject(name, &object)) && object) object->Release();
        }
    }
    set->Release();
    parent->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        fuzz::EnterScratchFolder("rm-load", {"obj", "obj/tex"}, RemoveFiles);
        WriteTexture();
        return true;
    }();
    (void)ready;
    fuzz::WriteInput(kModel, data, size);
    IDirect3DRM2* d3drm = TheRetainedMode();
    LoadMesh(d3drm);
    LoadAnimation(d3drm);
    return 0;
}
