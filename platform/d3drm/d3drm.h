#pragma once
// Direct3D Retained Mode: the scene graph of frames and visuals, mesh builders loaded from text
// .x files, faces, textures, materials, animation sets, user visuals, the device built on the
// game's Direct3D device and the viewport that renders a frame tree through a camera frame.
//
// Fixed rules of this implementation (the game's data and logic rely on them):
// - Left-handed, y up; the camera looks along its own +z with +y up and x to screen right.
//   A positive angle about an axis turns the frame like D3D's left-handed rotation: about +y,
//   +z goes toward +x.
// - A frame holds a local affine matrix (child to parent). SetPosition, GetPosition,
//   SetOrientation, GetOrientation and LookAt work in the reference frame's coordinates, its
//   rotation and scale included; a null reference means the scene (the root of the frame's tree).
// - AddChild keeps the child's local matrix (the child moves with its new parent).
// - SetRotation stores a turn per Move; Move applies it to every frame of the tree, about the
//   frame's own axis through its own origin. Move does not advance animation sets.
// - AddScale / AddRotation: REPLACE sets the whole local matrix to the scale or rotation (the
//   frame goes back to its parent's origin); BEFORE applies it in the frame's own space first;
//   AFTER applies it after the current matrix, in the parent's space.
// - SetOrientation sets the frame's axes from unit vectors, so it removes any scale of its own.
//   A zero direction leaves the frame unchanged and fails with D3DRMERR_BADVALUE.
// - GetNamedObject finds the live frame or mesh builder of that name created first.
// - Field of view: SetField(f) makes f the tangent of half the horizontal view angle (the
//   viewport's width spans -f .. f at distance 1); the vertical extent follows the aspect ratio.
//   The default field is 0.5.
// - Front clipping distance: by default 0.5 (the radar and ring menu stand about 1.1 before the
//   camera); SetFront keeps a positive value as asked and takes 0.05 for 0 or less (the game
//   asks for 0), the nearest at which the z-buffer resolves a room's far side; it refuses NaN
//   and values at or beyond the back distance (D3DRMERR_BADVALUE). The back distance defaults
//   to 100.
// - Rendering, Viewport::Render: a depth-first walk of the frame tree, children and visuals in
//   insertion order. Opaque mesh faces and user visuals are drawn in walk order; faces whose
//   colour alpha is below 255 are drawn after all of them, back to front, blended, z-tested
//   without z writes. Mesh faces are front-facing when their vertices run clockwise on screen;
//   back faces are culled. A face's colour is its material's emissive colour (its face colour
//   when it has no material) times its texture; the alpha is the face colour's.
// - User visuals get D3DRMUSERVISUAL_CANSEE, then, when that returns nonzero,
//   D3DRMUSERVISUAL_RENDER with the Direct3D device's vertex transform set to the frame's world
//   matrix x camera view x projection.
// - Model files are named without extension by the game: Load opens "<name>.x" (after the name
//   as given when such a file exists). Texture files are BMPs (see xfile/xfile.h); a texture
//   that cannot be read leaves its faces untextured (the load still succeeds, with a message on
//   stderr), so that one bad picture does not take a whole map layer away.
#include "d3d/d3d.h"
#include "win32/win32_types.h"

using D3DRMRENDERQUALITY = DWORD;
constexpr DWORD D3DRMSHADE_FLAT = 0x0;
constexpr DWORD D3DRMSHADE_GOURAUD = 0x1;
constexpr DWORD D3DRMLIGHT_OFF = 0x0;
constexpr DWORD D3DRMLIGHT_ON = 0x8;
constexpr DWORD D3DRMFILL_SOLID = 0x80;
constexpr D3DRMRENDERQUALITY D3DRMRENDER_FLAT = D3DRMSHADE_FLAT | D3DRMLIGHT_ON | D3DRMFILL_SOLID;
constexpr D3DRMRENDERQUALITY D3DRMRENDER_GOURAUD =
    D3DRMSHADE_GOURAUD | D3DRMLIGHT_ON | D3DRMFILL_SOLID;

enum D3DRMTEXTUREQUALITY : DWORD { D3DRMTEXTURE_NEAREST = 0, D3DRMTEXTURE_LINEAR = 1 };

constexpr DWORD D3DRMRENDERMODE_BLENDEDTRANSPARENCY = 1;
constexpr DWORD D3DRMRENDERMODE_SORTEDTRANSPARENCY = 2;

enum D3DRMCOMBINETYPE : DWORD {
    D3DRMCOMBINE_REPLACE = 0,
    D3DRMCOMBINE_BEFORE = 1,
    D3DRMCOMBINE_AFTER = 2
};

// LookAt constraints: the axis about which the frame does not turn. All keep the frame unrolled.
enum D3DRMFRAMECONSTRAINT : DWORD {
    D3DRMCONSTRAIN_Z = 0,
    D3DRMCONSTRAIN_Y = 1,
    D3DRMCONSTRAIN_X = 2
};

enum D3DRMUSERVISUALREASON : DWORD { D3DRMUSERVISUAL_CANSEE = 0, D3DRMUSERVISUAL_RENDER = 1 };

using D3DRMLOADOPTIONS = DWORD;
constexpr D3DRMLOADOPTIONS D3DRMLOAD_FROMFILE = 0x00;

constexpr HRESULT D3DRM_OK = S_OK;
constexpr HRESULT D3DRMERR_BADOBJECT = static_cast<HRESULT>(0x88760305u);
constexpr HRESULT D3DRMERR_BADTYPE = static_cast<HRESULT>(0x88760306u);
constexpr HRESULT D3DRMERR_BADALLOC = static_cast<HRESULT>(0x88760307u);
constexpr HRESULT D3DRMERR_FACEUSED = static_cast<HRESULT>(0x88760308u);
constexpr HRESULT D3DRMERR_NOTFOUND = static_cast<HRESULT>(0x88760309u);
constexpr HRESULT D3DRMERR_BADFILE = static_cast<HRESULT>(0x8876030Cu);
constexpr HRESULT D3DRMERR_BADVALUE = static_cast<HRESULT>(0x88760312u);
constexpr HRESULT D3DRMERR_FILENOTFOUND = static_cast<HRESULT>(0x88760317u);

constexpr D3DCOLOR RGBA_MAKE(DWORD r, DWORD g, DWORD b, DWORD a) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

inline constexpr IID IID_IDirect3DRM = {
    0x7011D300, 0x0100, 0x0001, {0x70, 0x6C, 0x6C, 0x61, 0x6E, 0x52, 0x4D, 0x01}};
inline constexpr IID IID_IDirect3DRM2 = {
    0x7011D300, 0x0100, 0x0002, {0x70, 0x6C, 0x6C, 0x61, 0x6E, 0x52, 0x4D, 0x02}};
inline constexpr IID IID_IDirect3DRMObject = {
    0x7011D300, 0x0101, 0x0001, {0x70, 0x6C, 0x6C, 0x61, 0x6E, 0x52, 0x4D, 0x10}};
inline constexpr IID IID_IDirect3DRMVisual = {
    0x7011D300, 0x0102, 0x0001, {0x70, 0x6C, 0x6C, 0x61, 0x6E, 0x52, 0x4D, 0x11}};
inline constexpr IID IID_IDirect3DRMFrame = {
    0x7011D300, 0x0103, 0x0001, {0x70, 0x6C, 0x6C, 0x61, 0x6E, 0x52, 0x4D, 0x12}};
inline constexpr IID IID_IDirect3DRMFrame2 = {
    0x7011D300, 0x0103, 0x0002, {0x70, 0x6C, 0x6C, 0x61, 0x6E, 0x52, 0x4D, 0x13}};
inline constexpr IID IID_IDirect3DRMMeshBuilder = {
    0x7011D300, 0x0104, 0x0001, {0x70, 0x6C, 0x6C, 0x61, 0x6E, 0x52, 0x4D, 0x14}};
inline constexpr IID IID_IDirect3DRMMeshBuilder2 = {
    0x7011D300, 0x0104, 0x0002, {0x70, 0x6C, 0x6C, 0x61, 0x6E, 0x52, 0x4D, 0x15}};

struct IDirect3DRMObject;
struct IDirect3DRMVisual;
struct IDirect3DRMFrame;
struct IDirect3DRMFrame2;
struct IDirect3DRMFrameArray;
struct IDirect3DRMMeshBuilder;
struct IDirect3DRMMeshBuilder2;
struct IDirect3DRMFace;
struct IDirect3DRMFaceArray;
struct IDirect3DRMTexture;
struct IDirect3DRMMaterial;
struct IDirect3DRMAnimationSet;
struct IDirect3DRMUserVisual;
struct IDirect3DRMDevice;
struct IDirect3DRMDevice2;
struct IDirect3DRMViewport;
struct IDirect3DRM;
struct IDirect3DRM2;
using LPDIRECT3DRMOBJECT = IDirect3DRMObject*;
using LPDIRECT3DRMVISUAL = IDirect3DRMVisual*;
using LPDIRECT3DRMFRAME = IDirect3DRMFrame*;
using LPDIRECT3DRMFRAME2 = IDirect3DRMFrame2*;
using LPDIRECT3DRMFRAMEARRAY = IDirect3DRMFrameArray*;
using LPDIRECT3DRMMESHBUILDER = IDirect3DRMMeshBuilder*;
using LPDIRECT3DRMMESHBUILDER2 = IDirect3DRMMeshBuilder2*;
using LPDIRECT3DRMFACE = IDirect3DRMFace*;
using LPDIRECT3DRMFACEARRAY = IDirect3DRMFaceArray*;
using LPDIRECT3DRMTEXTURE = IDirect3DRMTexture*;
using LPDIRECT3DRMMATERIAL = IDirect3DRMMaterial*;
using LPDIRECT3DRMANIMATIONSET = IDirect3DRMAnimationSet*;
using LPDIRECT3DRMUSERVISUAL = IDirect3DRMUserVisual*;
using LPDIRECT3DRMDEVICE = IDirect3DRMDevice*;
using LPDIRECT3DRMDEVICE2 = IDirect3DRMDevice2*;
using LPDIRECT3DRMVIEWPORT = IDirect3DRMViewport*;
using LPDIRECT3DRM = IDirect3DRM*;
using LPDIRECT3DRM2 = IDirect3DRM2*;
using LPD3DVECTOR = D3DVECTOR*;

using D3DRMOBJECTCALLBACK = void (*)(LPDIRECT3DRMOBJECT object, LPVOID arg);
using D3DRMUSERVISUALCALLBACK = int (*)(LPDIRECT3DRMUSERVISUAL visual, LPVOID arg,
                                        D3DRMUSERVISUALREASON reason, LPDIRECT3DRMDEVICE device,
                                        LPDIRECT3DRMVIEWPORT viewport);
// Never called by the stand-in's loaders: textures are always read from their files.
using D3DRMLOADTEXTURECALLBACK = HRESULT (*)(char* name, void* arg, LPDIRECT3DRMTEXTURE* texture);

struct IDirect3DRMObject : IUnknown {
    // Called once, when the object's last reference goes.
    virtual HRESULT AddDestroyCallback(D3DRMOBJECTCALLBACK callback, LPVOID arg) = 0;
    virtual HRESULT SetName(LPCSTR name) = 0;
    // The name into `name` (at most *size bytes with its terminating NUL); *size = bytes needed.
    virtual HRESULT GetName(LPDWORD size, LPSTR name) = 0;
};

struct IDirect3DRMVisual : IDirect3DRMObject {};

struct IDirect3DRMFrame : IDirect3DRMVisual {
    virtual HRESULT AddChild(LPDIRECT3DRMFRAME child) = 0;
    virtual HRESULT DeleteChild(LPDIRECT3DRMFRAME child) = 0;
    virtual HRESULT AddVisual(LPDIRECT3DRMVISUAL visual) = 0;
    virtual HRESULT DeleteVisual(LPDIRECT3DRMVISUAL visual) = 0;
    virtual HRESULT GetChildren(LPDIRECT3DRMFRAMEARRAY* children) = 0;
    virtual HRESULT GetParent(LPDIRECT3DRMFRAME* parent) = 0;
    virtual HRESULT SetPosition(LPDIRECT3DRMFRAME reference, D3DVALUE x, D3DVALUE y,
                                D3DVALUE z) = 0;
    virtual HRESULT GetPosition(LPDIRECT3DRMFRAME reference, LPD3DVECTOR position) = 0;
    virtual HRESULT SetOrientation(LPDIRECT3DRMFRAME reference, D3DVALUE dx, D3DVALUE dy,
                                   D3DVALUE dz, D3DVALUE ux, D3DVALUE uy, D3DVALUE uz) = 0;
    virtual HRESULT GetOrientation(LPDIRECT3DRMFRAME reference, LPD3DVECTOR direction,
                                   LPD3DVECTOR up) = 0;
    virtual HRESULT SetRotation(LPDIRECT3DRMFRAME reference, D3DVALUE x, D3DVALUE y, D3DVALUE z,
                                D3DVALUE theta) = 0;
    virtual HRESULT AddScale(D3DRMCOMBINETYPE combine, D3DVALUE sx, D3DVALUE sy, D3DVALUE sz) = 0;
    virtual HRESULT AddRotation(D3DRMCOMBINETYPE combine, D3DVALUE x, D3DVALUE y, D3DVALUE z,
                                D3DVALUE theta) = 0;
    virtual HRESULT LookAt(LPDIRECT3DRMFRAME target, LPDIRECT3DRMFRAME reference,
                           D3DRMFRAMECONSTRAINT constraint) = 0;
    virtual HRESULT Move(D3DVALUE delta) = 0;
    virtual HRESULT SetSceneBackground(D3DCOLOR color) = 0;
    virtual D3DCOLOR GetSceneBackground() = 0;
};

struct IDirect3DRMFrame2 : IDirect3DRMFrame {};

struct IDirect3DRMFrameArray : IUnknown {
    virtual DWORD GetSize() = 0;
    virtual HRESULT GetElement(DWORD index, LPDIRECT3DRMFRAME* frame) = 0;
};

struct IDirect3DRMTexture : IDirect3DRMVisual {
    // Decal transparency: texels of the transparent colour (black by default) are not drawn.
    virtual HRESULT SetDecalTransparency(BOOL on) = 0;
    virtual HRESULT SetDecalTransparentColor(D3DCOLOR color) = 0;
};

struct IDirect3DRMMaterial : IDirect3DRMObject {
    virtual HRESULT SetEmissive(D3DVALUE r, D3DVALUE g, D3DVALUE b) = 0;
    virtual HRESULT GetEmissive(D3DVALUE* r, D3DVALUE* g, D3DVALUE* b) = 0;
    virtual HRESULT SetPower(D3DVALUE power) = 0;
    virtual D3DVALUE GetPower() = 0;
};

struct IDirect3DRMFace : IDirect3DRMObject {
    // The unit normal of the plane through vertices 0, 1, 2 toward the side they run clockwise.
    virtual HRESULT GetNormal(LPD3DVECTOR normal) = 0;
    virtual int GetVertexCount() = 0;
    virtual HRESULT GetVertex(DWORD index, LPD3DVECTOR position, LPD3DVECTOR normal) = 0;
    virtual HRESULT GetTexture(LPDIRECT3DRMTEXTURE* texture) = 0;
    virtual HRESULT SetTexture(LPDIRECT3DRMTEXTURE texture) = 0;
    virtual HRESULT GetMaterial(LPDIRECT3DRMMATERIAL* material) = 0;
    virtual HRESULT SetMaterial(LPDIRECT3DRMMATERIAL material) = 0;
    virtual HRESULT SetColor(D3DCOLOR color) = 0;
    virtual D3DCOLOR GetColor() = 0;
};

struct IDirect3DRMFaceArray : IUnknown {
    virtual DWORD GetSize() = 0;
    virtual HRESULT GetElement(DWORD index, LPDIRECT3DRMFACE* face) = 0;
};

struct IDirect3DRMMeshBuilder : IDirect3DRMVisual {
    virtual HRESULT Load(LPVOID filename, LPVOID name, D3DRMLOADOPTIONS options,
                         D3DRMLOADTEXTURECALLBACK callback, LPVOID arg) = 0;
    virtual HRESULT SetPerspective(BOOL on) = 0;
    virtual HRESULT SetQuality(D3DRMRENDERQUALITY quality) = 0;
    // The colour of every face.
    virtual HRESULT SetColor(D3DCOLOR color) = 0;
    virtual HRESULT SetColorRGB(D3DVALUE r, D3DVALUE g, D3DVALUE b) = 0;
    virtual int GetFaceCount() = 0;
    virtual HRESULT GetFaces(LPDIRECT3DRMFACEARRAY* faces) = 0;
};

struct IDirect3DRMMeshBuilder2 : IDirect3DRMMeshBuilder {
    virtual HRESULT GetFace(DWORD index, LPDIRECT3DRMFACE* face) = 0;
};

struct IDirect3DRMAnimationSet : IDirect3DRMObject {
    // Builds the file's frames and meshes below `parent` and its animations into this set.
    virtual HRESULT Load(LPVOID filename, LPVOID name, D3DRMLOADOPTIONS options,
                         D3DRMLOADTEXTURECALLBACK callback, LPVOID arg,
                         LPDIRECT3DRMFRAME parent) = 0;
    virtual HRESULT SetTime(D3DVALUE time) = 0;
};

struct IDirect3DRMUserVisual : IDirect3DRMVisual {};

struct IDirect3DRMDevice : IDirect3DRMObject {
    virtual HRESULT SetQuality(D3DRMRENDERQUALITY quality) = 0;
    virtual HRESULT SetTextureQuality(D3DRMTEXTUREQUALITY quality) = 0;
    virtual HRESULT SetBufferCount(DWORD count) = 0;
    virtual D3DRMRENDERQUALITY GetQuality() = 0;
    virtual D3DRMTEXTUREQUALITY GetTextureQuality() = 0;
    virtual DWORD GetWidth() = 0;
    virtual DWORD GetHeight() = 0;
    // The viewports render straight into the Direct3D device's target: nothing is left to copy.
    virtual HRESULT Update() = 0;
};

struct IDirect3DRMDevice2 : IDirect3DRMDevice {
    virtual HRESULT SetRenderMode(DWORD flags) = 0;
    virtual DWORD GetRenderMode() = 0;
};

struct IDirect3DRMViewport : IDirect3DRMObject {
    virtual HRESULT SetBack(D3DVALUE back) = 0;
    virtual HRESULT SetFront(D3DVALUE front) = 0;
    virtual HRESULT SetField(D3DVALUE field) = 0;
    virtual D3DVALUE GetBack() = 0;
    virtual D3DVALUE GetFront() = 0;
    virtual D3DVALUE GetField() = 0;
    // Fills the viewport's area with the camera scene's background colour and clears its depth.
    virtual HRESULT Clear() = 0;
    virtual HRESULT Render(LPDIRECT3DRMFRAME scene) = 0;
    virtual HRESULT ForceUpdate(DWORD x1, DWORD y1, DWORD x2, DWORD y2) = 0;
    virtual HRESULT GetDirect3DViewport(LPDIRECT3DVIEWPORT* viewport) = 0;
};

struct IDirect3DRM2 : IUnknown {
    // A frame below `parent` (none: a scene root) with an identity local matrix.
    virtual HRESULT CreateFrame(LPDIRECT3DRMFRAME parent, LPDIRECT3DRMFRAME2* frame) = 0;
    virtual HRESULT CreateMeshBuilder(LPDIRECT3DRMMESHBUILDER2* builder) = 0;
    virtual HRESULT CreateAnimationSet(LPDIRECT3DRMANIMATIONSET* set) = 0;
    virtual HRESULT CreateUserVisual(D3DRMUSERVISUALCALLBACK callback, LPVOID arg,
                                     LPDIRECT3DRMUSERVISUAL* visual) = 0;
    virtual HRESULT CreateViewport(LPDIRECT3DRMDEVICE device, LPDIRECT3DRMFRAME camera, DWORD x,
                                   DWORD y, DWORD width, DWORD height,
                                   LPDIRECT3DRMVIEWPORT* viewport) = 0;
    virtual HRESULT CreateDeviceFromD3D(LPDIRECT3D2 d3d, LPDIRECT3DDEVICE2 device,
                                        LPDIRECT3DRMDEVICE2* rmDevice) = 0;
    virtual HRESULT GetNamedObject(LPCSTR name, LPDIRECT3DRMOBJECT* object) = 0;
};

// The first Retained Mode interface; the game asks it for IID_IDirect3DRM2 and releases it.
struct IDirect3DRM : IUnknown {};

HRESULT Direct3DRMCreate(LPDIRECT3DRM* d3drm);

namespace d3drm {
// Live Retained Mode objects of every kind (tests check that everything was released).
int LiveObjectCount();
}  // namespace d3drm
