// Retained Mode: posing a 40-frame character, rendering a 3,000-triangle textured room at
// 640 x 480, and parsing text .x files.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "d3d/d3d.h"
#include "d3drm/d3drm.h"
#include "ddraw/ddraw.h"
#include "host/test/test_host.h"
#include "raster/raster.h"
#include "raster_flags.h"
#include "scratch_folder.h"
#include "xfile/xfile.h"

namespace {

// A character of 40 frames (a spine of 8, each with 4 limbs), every frame animated with 30
// rotation and position keys.
xfile::File Character() {
    xfile::File file;
    xfile::AnimationSet set;
    set.name = "Motion";
    std::vector<xfile::Frame> spine(8);
    int count = 0;
    for (int s = 7; s >= 0; --s) {
        xfile::Frame& frame = spine[s];
        frame.name = "Frame" + std::to_string(count++) + "_spine";
        frame.transform.m[13] = 0.3f;
        for (int l = 0; l < 4; ++l) {
            xfile::Frame limb;
            limb.name = "Frame" + std::to_string(count++) + "_limb";
            limb.transform.m[12] = l - 1.5f;
            frame.children.push_back(limb);
        }
        if (s < 7) frame.children.push_back(spine[s + 1]);
    }
    file.frames.push_back(spine[0]);
    for (int i = 0; i < count; ++i) {
        xfile::Animation animation;
        animation.frameName = "Frame" + std::to_string(i) + (i % 5 == 0 ? "_spine" : "_limb");
        xfile::AnimationKey rotation{xfile::KeyType::kRotation, {}};
        xfile::AnimationKey position{xfile::KeyType::kPosition, {}};
        for (uint32_t k = 0; k < 30; ++k) {
            const float a = 0.1f * static_cast<float>(k + i);
            rotation.keys.push_back({k * 10, {std::cos(a / 2), 0, std::sin(a / 2), 0}});
            position.keys.push_back({k * 10, {0, 0.3f, 0.01f * static_cast<float>(k)}});
        }
        animation.keys = {rotation, position};
        set.animations.push_back(animation);
    }
    file.animationSets.push_back(set);
    return file;
}

// A floor of 30 x 50 textured quads: 3,000 triangles.
xfile::File Room() {
    xfile::File file;
    xfile::Mesh mesh;
    mesh.name = "Room";
    for (int z = 0; z <= 50; ++z) {
        for (int x = 0; x <= 30; ++x) {
            mesh.vertices.push_back({static_cast<float>(x) - 15, 0, static_cast<float>(z)});
            mesh.textureCoords.push_back({static_cast<float>(x), static_cast<float>(z)});
        }
    }
    for (uint32_t z = 0; z < 50; ++z) {
        for (uint32_t x = 0; x < 30; ++x) {
            const uint32_t a = z * 31 + x;
            mesh.faces.push_back({a, a + 31, a + 32, a + 1});  // clockwise seen from above
        }
    }
    xfile::Material material;
    material.emissive = {1, 1, 1};
    material.textureFile = "floor.bmp";
    mesh.materials = {material};
    mesh.faceMaterials.assign(mesh.faces.size(), 0);
    file.meshes.push_back(mesh);
    return file;
}

void WriteBmp(const char* path, int side) {
    std::string pixels;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const char v = static_cast<char>(((x / 8 + y / 8) % 2) ? 200 : 60);
            pixels += {v, static_cast<char>(v / 2), static_cast<char>(255 - v)};
        }
    }
    auto u32 = [](uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8),
                           static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
    };
    auto u16 = [](uint16_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8)};
    };
    const uint32_t size = 54 + static_cast<uint32_t>(pixels.size());
    std::string bmp = "BM" + u32(size) + u32(0) + u32(54) + u32(40) + u32(side) + u32(side) +
                      u16(1) + u16(24) + u32(0) + u32(static_cast<uint32_t>(pixels.size())) +
                      u32(2835) + u32(2835) + u32(0) + u32(0) + pixels;
    std::ofstream(path, std::ios::binary) << bmp;
}

struct Scene {
    IDirect3DRM2* rm = nullptr;
    IDirectDraw* dd = nullptr;
    IDirectDrawSurface* primary = nullptr;
    IDirectDrawSurface* back = nullptr;
    IDirectDrawSurface* zBuffer = nullptr;
    IDirect3D2* d3d = nullptr;
    IDirect3DDevice2* device = nullptr;
    IDirect3DRMDevice2* rmDevice = nullptr;
    IDirect3DRMFrame2* root = nullptr;
    IDirect3DRMFrame2* camera = nullptr;
    IDirect3DRMViewport* viewport = nullptr;

    Scene() {
        host::InstallTestHost();
        folder.Enter();
        IDirect3DRM* first = nullptr;
        Direct3DRMCreate(&first);
        first->QueryInterface(IID_IDirect3DRM2, reinterpret_cast<void**>(&rm));
        first->Release();
        DirectDrawCreate(nullptr, &dd, nullptr);
        dd->SetDisplayMode(640, 480, 16);
        DDSURFACEDESC desc{};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
        desc.dwBackBufferCount = 1;
        desc.ddsCaps.dwCaps =
            DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE;
        dd->CreateSurface(&desc, &primary, nullptr);
        DDSCAPS caps{DDSCAPS_BACKBUFFER};
        primary->GetAttachedSurface(&caps, &back);
        DDSURFACEDESC z{};
        z.dwSize = sizeof(z);
        z.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_ZBUFFERBITDEPTH;
        z.dwWidth = 640;
        z.dwHeight = 480;
        z.dwZBufferBitDepth = 16;
        z.ddsCaps.dwCaps = DDSCAPS_ZBUFFER | DDSCAPS_SYSTEMMEMORY;
        dd->CreateSurface(&z, &zBuffer, nullptr);
        back->AddAttachedSurface(zBuffer);
        dd->QueryInterface(IID_IDirect3D2, reinterpret_cast<void**>(&d3d));
        d3d->CreateDevice(IID_IDirect3DRGBDevice, back, &device);
        rm->CreateDeviceFromD3D(d3d, device, &rmDevice);
        rmDevice->SetTextureQuality(D3DRMTEXTURE_LINEAR);
        rm->CreateFrame(nullptr, &root);
        rm->CreateFrame(root, &camera);
        rm->CreateViewport(rmDevice, camera, 0, 0, 640, 480, &viewport);
        viewport->SetField(0.825f);
    }
    ~Scene() {
        for (IUnknown* object : std::initializer_list<IUnknown*>{
                 viewport, camera, root, rmDevice, device, d3d, zBuffer, back, primary, dd, rm})
            if (object) object->Release();
    }

    bench::ScratchFolder folder{"rm"};  // where the benchmark's files are written
};

void BM_SetTimeCharacter40(benchmark::State& state) {
    Scene scene;
    std::ofstream("char.x") << xfile::Write(Character());
    IDirect3DRMFrame2* actor = nullptr;
    scene.rm->CreateFrame(scene.root, &actor);
    IDirect3DRMAnimationSet* set = nullptr;
    scene.rm->CreateAnimationSet(&set);
    if (set->Load(const_cast<char*>("char"), nullptr, 0, nullptr, nullptr, actor) != D3DRM_OK)
        state.SkipWithError("the character does not load");
    float time = 0;
    for (auto _ : state) {
        set->SetTime(time);
        time = time > 290 ? 0 : time + 0.7f;
    }
    set->Release();
    actor->Release();
}
BENCHMARK(BM_SetTimeCharacter40);

void BM_RenderRoom3000(benchmark::State& state) {
    Scene scene;
    WriteBmp("floor.bmp", 64);
    std::ofstream("room.x") << xfile::Write(Room());
    IDirect3DRMMeshBuilder2* room = nullptr;
    scene.rm->CreateMeshBuilder(&room);
    if (room->Load(const_cast<char*>("room"), nullptr, 0, nullptr, nullptr) != D3DRM_OK)
        state.SkipWithError("the room does not load");
    IDirect3DRMFrame2* frame = nullptr;
    scene.rm->CreateFrame(scene.root, &frame);
    frame->AddVisual(room);
    scene.camera->SetPosition(scene.root, 0, 4, -2);
    scene.camera->SetOrientation(scene.root, 0, -0.5f, 1, 0, 1, 0);
    for (auto _ : state) {
        scene.viewport->Clear();
        scene.viewport->Render(scene.root);
        scene.rmDevice->Update();
    }
    state.counters["triangles"] = static_cast<double>(room->GetFaceCount());
    frame->Release();
    room->Release();
}
BENCHMARK(BM_RenderRoom3000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ParseText(benchmark::State& state) {
    const std::string text = xfile::Write(Room()) + xfile::Write(Character()).substr(17);
    for (auto _ : state) {
        xfile::File file;
        if (xfile::Read(text, file) != xfile::ReadResult::kOk) state.SkipWithError("parse");
        benchmark::DoNotOptimize(file);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseText)->Unit(benchmark::kMillisecond);

}  // namespace

RASTER_BENCHMARK_MAIN()
