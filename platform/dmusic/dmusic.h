#pragma once
// DirectMusic: the performance, segments loaded from Standard MIDI files, the composer's
// transitions and the loader. The music is synthesised with FluidSynth into the mixer of the
// game's DirectSound object.
#include <cstdint>
#include <vector>

#include "dsound/dsound.h"
#include "win32/win32_types.h"

using MUSIC_TIME = LONG;         // 768 ticks per quarter note
using REFERENCE_TIME = int64_t;  // 100 ns units
using REFGUID = const GUID&;

constexpr MUSIC_TIME DMUS_PPQ = 768;

constexpr HRESULT MakeDirectMusicError(uint32_t code) {
    return static_cast<HRESULT>(0x88780000u | code);
}
constexpr HRESULT DMUS_E_NOT_INIT = MakeDirectMusicError(0x1200);
constexpr HRESULT DMUS_E_ALREADY_INITED = MakeDirectMusicError(0x1201);
constexpr HRESULT DMUS_E_NOT_FOUND = MakeDirectMusicError(0x1202);
constexpr HRESULT DMUS_E_INVALIDFILE = MakeDirectMusicError(0x1203);
constexpr HRESULT DMUS_E_LOADER_BADPATH = MakeDirectMusicError(0x1204);
constexpr HRESULT DMUS_E_NO_MASTER_CLOCK = MakeDirectMusicError(0x1205);
constexpr HRESULT DMUS_E_OUT_OF_RANGE = MakeDirectMusicError(0x1206);

// Classes and interfaces (identifiers of this layer).
inline constexpr CLSID CLSID_DirectMusicPerformance = {
    0x746f6c01, 0x0001, 0x0000, {0x64, 0x6d, 0x75, 0x73, 0x69, 0x63, 0x00, 0x01}};
inline constexpr CLSID CLSID_DirectMusicComposer = {
    0x746f6c01, 0x0002, 0x0000, {0x64, 0x6d, 0x75, 0x73, 0x69, 0x63, 0x00, 0x02}};
inline constexpr CLSID CLSID_DirectMusicLoader = {
    0x746f6c01, 0x0003, 0x0000, {0x64, 0x6d, 0x75, 0x73, 0x69, 0x63, 0x00, 0x03}};
inline constexpr CLSID CLSID_DirectMusicSegment = {
    0x746f6c01, 0x0004, 0x0000, {0x64, 0x6d, 0x75, 0x73, 0x69, 0x63, 0x00, 0x04}};
inline constexpr IID IID_IDirectMusicPerformance = {
    0x746f6c02, 0x0001, 0x0000, {0x64, 0x6d, 0x75, 0x73, 0x69, 0x63, 0x00, 0x01}};
inline constexpr IID IID_IDirectMusicPerformance2 = {
    0x746f6c02, 0x0002, 0x0000, {0x64, 0x6d, 0x75, 0x73, 0x69, 0x63, 0x00, 0x02}};
inline constexpr IID IID_IDirectMusicComposer = {
    0x746f6c02, 0x0003, 0x0000, {0x64, 0x6d, 0x75, 0x73, 0x69, 0x63, 0x00, 0x03}};
inline constexpr IID IID_IDirectMusicLoader = {
    0x746f6c02, 0x0004, 0x0000, {0x64, 0x6d, 0x75, 0x73, 0x69, 0x63, 0x00, 0x04}};
inline constexpr IID IID_IDirectMusicSegment = {
    0x746f6c02, 0x0005, 0x0000, {0x64, 0x6d, 0x75, 0x73, 0x69, 0x63, 0x00, 0x05}};
inline constexpr IID IID_IDirectMusicSegment2 = {
    0x746f6c02, 0x0006, 0x0000, {0x64, 0x6d, 0x75, 0x73, 0x69, 0x63, 0x00, 0x06}};
// Segment parameters.
inline constexpr GUID GUID_StandardMIDIFile = {
    0x746f6c03, 0x0001, 0x0000, {0x64, 0x6d, 0x75, 0x73, 0x69, 0x63, 0x00, 0x01}};
inline constexpr GUID GUID_Download = {
    0x746f6c03, 0x0002, 0x0000, {0x64, 0x6d, 0x75, 0x73, 0x69, 0x63, 0x00, 0x02}};

// Which fields of an object description are valid.
constexpr DWORD DMUS_OBJ_OBJECT = 0x00000001;
constexpr DWORD DMUS_OBJ_CLASS = 0x00000002;
constexpr DWORD DMUS_OBJ_NAME = 0x00000004;
constexpr DWORD DMUS_OBJ_CATEGORY = 0x00000008;
constexpr DWORD DMUS_OBJ_FILENAME = 0x00000010;
constexpr DWORD DMUS_OBJ_FULLPATH = 0x00000020;

constexpr int DMUS_MAX_NAME = 64;
constexpr int DMUS_MAX_CATEGORY = 64;
constexpr int DMUS_MAX_FILENAME = 260;

struct DMUS_VERSION {
    DWORD dwVersionMS;
    DWORD dwVersionLS;
};

struct DMUS_OBJECTDESC {
    DWORD dwSize;
    DWORD dwValidData;
    GUID guidObject;
    GUID guidClass;
    DWORD ftDate[2];
    DMUS_VERSION vVersion;
    WCHAR wszName[DMUS_MAX_NAME];
    WCHAR wszCategory[DMUS_MAX_CATEGORY];
    WCHAR wszFileName[DMUS_MAX_FILENAME];  // relative to the current directory
    int64_t llMemLength;
    LPBYTE pbMemData;
};
using LPDMUS_OBJECTDESC = DMUS_OBJECTDESC*;

// Composer commands and flags.
constexpr WORD DMUS_COMMANDT_GROOVE = 0;
constexpr WORD DMUS_COMMANDT_FILL = 1;
constexpr WORD DMUS_COMMANDT_INTRO = 2;
constexpr WORD DMUS_COMMANDT_BREAK = 3;
constexpr WORD DMUS_COMMANDT_END = 4;
constexpr DWORD DMUS_COMPOSEF_NONE = 0;
constexpr DWORD DMUS_COMPOSEF_IMMEDIATE = 0x0004;
constexpr DWORD DMUS_COMPOSEF_BEAT = 0x0010;
constexpr DWORD DMUS_COMPOSEF_MEASURE = 0x0020;

struct IDirectMusic;
struct IDirectMusicPort;
struct IDirectMusicSegmentState;
struct IDirectMusicChordMap;

struct IDirectMusicSegment : IUnknown {
    // The loop region plays `repeats` more times: 0 plays the segment once.
    virtual HRESULT SetRepeats(DWORD repeats) = 0;
    virtual HRESULT SetParam(REFGUID type, DWORD groupBits, DWORD index, MUSIC_TIME time,
                             void* param) = 0;
    // The region repeated; (0, 0) is the whole segment.
    virtual HRESULT SetLoopPoints(MUSIC_TIME start, MUSIC_TIME end) = 0;
};
struct IDirectMusicSegment2 : IDirectMusicSegment {};

struct IDirectMusicPerformance : IUnknown {
    // Plays on `directSound` (a device of this layer); `music` and `window` are not used.
    virtual HRESULT Init(IDirectMusic** music, LPDIRECTSOUND directSound, HWND window) = 0;
    // Adds the default synthesizer (`port` null).
    virtual HRESULT AddPort(IDirectMusicPort* port) = 0;
    // Starts `segment` at once as the primary segment, replacing what plays.
    virtual HRESULT PlaySegment(IDirectMusicSegment* segment, DWORD flags, REFERENCE_TIME startTime,
                                IDirectMusicSegmentState** state) = 0;
    // Stops `segment` at once, or everything when it is null.
    virtual HRESULT Stop(IDirectMusicSegment* segment, IDirectMusicSegmentState* state,
                         MUSIC_TIME time, DWORD flags) = 0;
    virtual HRESULT CloseDown() = 0;
};
struct IDirectMusicPerformance2 : IDirectMusicPerformance {};

struct IDirectMusicComposer : IUnknown {
    // Switches to `segment` at the next measure boundary of the music that plays (at once when
    // nothing plays). Standard MIDI segments have no chord map, so no transition is composed.
    virtual HRESULT AutoTransition(IDirectMusicPerformance* performance,
                                   IDirectMusicSegment* segment, WORD command, DWORD flags,
                                   IDirectMusicChordMap* chordMap, IDirectMusicSegment** transition,
                                   IDirectMusicSegmentState** segmentState,
                                   IDirectMusicSegmentState** transitionState) = 0;
};

struct IDirectMusicLoader : IUnknown {
    // Loads a segment from the Standard MIDI file the description names.
    virtual HRESULT GetObject(LPDMUS_OBJECTDESC desc, REFIID iid, LPVOID* object) = 0;
};

namespace dmusic {

// The class factory behind CoCreateInstance; REGDB_E_CLASSNOTREG for a class not of this layer.
HRESULT CreateInstance(REFCLSID classId, REFIID iid, void** object);

// The performance's rendered timeline, for tests: every start of a piece or of one of its
// repeats, in frames of the mixer since Init.
struct PieceStart {
    IDirectMusicSegment* segment;
    uint64_t frame;
};
std::vector<PieceStart> TimelineOf(IDirectMusicPerformance* performance);
// True once the performance holds its synthesizer (with the soundfont read, when there is one).
bool SynthReadyOf(IDirectMusicPerformance* performance);

}  // namespace dmusic
