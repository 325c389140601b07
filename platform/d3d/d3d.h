#pragma once
// Direct3D immediate mode: the Direct3D object of a DirectDraw display, its devices (all drawing
// with the software rasteriser into the back buffer), materials, texture handles, viewports and
// DrawPrimitive of triangle strips and lists.
#include "ddraw/ddraw.h"
#include "win32/win32_types.h"

using D3DVALUE = float;
using D3DCOLOR = DWORD;  // 0xAARRGGBB
using D3DTEXTUREHANDLE = DWORD;
using D3DMATERIALHANDLE = DWORD;

constexpr HRESULT D3D_OK = S_OK;
constexpr HRESULT D3DERR_INVALIDCALL = E_INVALIDARG;
constexpr HRESULT D3DERR_NOTFOUND = static_cast<HRESULT>(0x887602A0u);
constexpr HRESULT D3DERR_GENERIC = E_FAIL;

// Interface and device identifiers of this stand-in (values of our own).
inline constexpr IID IID_IDirect3D2 = {
    0x7011D300, 0x0001, 0x0002, {0x70, 0x6C, 0x6C, 0x61, 0x6E, 0x33, 0x44, 0x02}};
inline constexpr IID IID_IDirect3DTexture2 = {
    0x7011D300, 0x0002, 0x0002, {0x70, 0x6C, 0x6C, 0x61, 0x6E, 0x33, 0x54, 0x02}};
inline constexpr IID IID_IDirect3DViewport = {
    0x7011D300, 0x0003, 0x0001, {0x70, 0x6C, 0x6C, 0x61, 0x6E, 0x33, 0x56, 0x01}};
inline constexpr IID IID_IDirect3DViewport2 = {
    0x7011D300, 0x0003, 0x0002, {0x70, 0x6C, 0x6C, 0x61, 0x6E, 0x33, 0x56, 0x02}};
inline constexpr IID IID_IDirect3DRampDevice = {
    0x7011D300, 0x0010, 0x0001, {0x70, 0x6C, 0x6C, 0x61, 0x6E, 0x52, 0x4D, 0x50}};
inline constexpr IID IID_IDirect3DMMXDevice = {
    0x7011D300, 0x0010, 0x0002, {0x70, 0x6C, 0x6C, 0x61, 0x6E, 0x4D, 0x4D, 0x58}};
inline constexpr IID IID_IDirect3DRGBDevice = {
    0x7011D300, 0x0010, 0x0003, {0x70, 0x6C, 0x6C, 0x61, 0x6E, 0x52, 0x47, 0x42}};
inline constexpr IID IID_IDirect3DHALDevice = {
    0x7011D300, 0x0010, 0x0004, {0x70, 0x6C, 0x6C, 0x61, 0x6E, 0x48, 0x41, 0x4C}};

// Colour models (a hardware description with colour model 0 is a software device).
using D3DCOLORMODEL = DWORD;
constexpr D3DCOLORMODEL D3DCOLOR_MONO = 1;
constexpr D3DCOLORMODEL D3DCOLOR_RGB = 2;

constexpr HRESULT D3DENUMRET_CANCEL = 0;
constexpr HRESULT D3DENUMRET_OK = 1;

struct D3DDEVICEDESC {
    DWORD dwSize;
    DWORD dwFlags;
    D3DCOLORMODEL dcmColorModel;
    DWORD dwDevCaps;
    DWORD dwDeviceRenderBitDepth;
    DWORD dwDeviceZBufferBitDepth;  // DDBD_16 | DDBD_24 | DDBD_32 ...
};
using LPD3DDEVICEDESC = D3DDEVICEDESC*;

using LPD3DENUMDEVICESCALLBACK = HRESULT(CALLBACK*)(GUID* guid, LPSTR description, LPSTR name,
                                                    LPD3DDEVICEDESC hardware,
                                                    LPD3DDEVICEDESC software, LPVOID context);

struct D3DCOLORVALUE {
    D3DVALUE r, g, b, a;
};

struct D3DMATERIAL {
    DWORD dwSize;
    D3DCOLORVALUE diffuse;
    D3DCOLORVALUE ambient;
    D3DCOLORVALUE specular;
    D3DCOLORVALUE emissive;
    D3DVALUE power;
    D3DTEXTUREHANDLE hTexture;
    DWORD dwRampSize;
};
using LPD3DMATERIAL = D3DMATERIAL*;
static_assert(sizeof(D3DMATERIAL) == 80);

struct D3DVERTEX {
    D3DVALUE x, y, z;
    D3DVALUE nx, ny, nz;
    D3DVALUE tu, tv;
};
static_assert(sizeof(D3DVERTEX) == 32);

struct D3DTLVERTEX {
    D3DVALUE sx, sy, sz;  // screen pixels, depth 0..1
    D3DVALUE rhw;         // 1 / w
    D3DCOLOR color;
    D3DCOLOR specular;
    D3DVALUE tu, tv;
};
static_assert(sizeof(D3DTLVERTEX) == 32);

struct D3DVECTOR {
    D3DVALUE x, y, z;
};

constexpr DWORD D3DCLIPSTATUS_STATUS = 0x00000001;
constexpr DWORD D3DCLIPSTATUS_EXTENTS2 = 0x00000002;
struct D3DCLIPSTATUS {
    DWORD dwFlags;
    DWORD dwStatus;
    float minx, maxx;
    float miny, maxy;
    float minz, maxz;
};
using LPD3DCLIPSTATUS = D3DCLIPSTATUS*;

enum D3DPRIMITIVETYPE : DWORD { D3DPT_TRIANGLELIST = 4, D3DPT_TRIANGLESTRIP = 5 };
enum D3DVERTEXTYPE : DWORD { D3DVT_VERTEX = 1, D3DVT_TLVERTEX = 3 };
constexpr DWORD D3DDP_WAIT = 0x00000001;

enum D3DRENDERSTATETYPE : DWORD {
    D3DRENDERSTATE_TEXTUREHANDLE = 1,
    D3DRENDERSTATE_TEXTUREPERSPECTIVE = 4,
    D3DRENDERSTATE_ZENABLE = 7,
    D3DRENDERSTATE_ZWRITEENABLE = 14,
    D3DRENDERSTATE_SRCBLEND = 19,
    D3DRENDERSTATE_DESTBLEND = 20,
    D3DRENDERSTATE_CULLMODE = 22,
    D3DRENDERSTATE_ALPHABLENDENABLE = 27,
    D3DRENDERSTATE_SPECULARENABLE = 29,
};

enum D3DLIGHTSTATETYPE : DWORD { D3DLIGHTSTATE_MATERIAL = 1 };

enum D3DBLEND : DWORD {
    D3DBLEND_ZERO = 1,
    D3DBLEND_ONE = 2,
    D3DBLEND_SRCCOLOR = 3,
    D3DBLEND_INVSRCCOLOR = 4,
    D3DBLEND_SRCALPHA = 5,
    D3DBLEND_INVSRCALPHA = 6,
};

enum D3DCULL : DWORD { D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3 };

struct IDirect3DDevice2;
using LPDIRECT3DDEVICE2 = IDirect3DDevice2*;

struct IDirect3DMaterial2 : IUnknown {
    virtual HRESULT SetMaterial(LPD3DMATERIAL material) = 0;
    virtual HRESULT GetHandle(LPDIRECT3DDEVICE2 device, D3DMATERIALHANDLE* handle) = 0;
};
using LPDIRECT3DMATERIAL2 = IDirect3DMaterial2*;

struct IDirect3DTexture2 : IUnknown {
    virtual HRESULT GetHandle(LPDIRECT3DDEVICE2 device, D3DTEXTUREHANDLE* handle) = 0;
};
using LPDIRECT3DTEXTURE2 = IDirect3DTexture2*;

// Viewports come from Retained Mode (its viewport's Direct3D viewport); the game only passes them
// on to SetCurrentViewport.
struct IDirect3DViewport : IUnknown {};
struct IDirect3DViewport2 : IDirect3DViewport {};
using LPDIRECT3DVIEWPORT = IDirect3DViewport*;
using LPDIRECT3DVIEWPORT2 = IDirect3DViewport2*;

struct IDirect3DDevice2 : IUnknown {
    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;
    virtual HRESULT SetCurrentViewport(LPDIRECT3DVIEWPORT2 viewport) = 0;
    virtual HRESULT SetClipStatus(LPD3DCLIPSTATUS status) = 0;
    virtual HRESULT GetClipStatus(LPD3DCLIPSTATUS status) = 0;
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
    virtual HRESULT SetLightState(D3DLIGHTSTATETYPE state, DWORD value) = 0;
    virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, D3DVERTEXTYPE vertexType, LPVOID vertices,
                                  DWORD count, DWORD flags) = 0;
};

struct IDirect3D2 : IUnknown {
    virtual HRESULT EnumDevices(LPD3DENUMDEVICESCALLBACK callback, LPVOID context) = 0;
    virtual HRESULT CreateMaterial(LPDIRECT3DMATERIAL2* material, IUnknown* outer) = 0;
    virtual HRESULT CreateDevice(REFCLSID deviceGuid, LPDIRECTDRAWSURFACE surface,
                                 LPDIRECT3DDEVICE2* device) = 0;
};
using LPDIRECT3D2 = IDirect3D2*;

namespace d3d {
// The Direct3D object of a DirectDraw object (its QueryInterface for IID_IDirect3D2 lands here).
IUnknown* CreateDirect3D(IDirectDraw* directDraw);
}  // namespace d3d
