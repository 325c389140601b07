#include "engine/music.h"

#include <cstring>
#include <iterator>

#include "engine/options.h"
#include "engine/sound_effects.h"
#include "win32/com.h"
#include "win32/message_box.h"
#include "win32/multibyte.h"

IDirectMusicPerformance2* g_musicPerformance = nullptr;
IDirectMusicComposer* g_musicComposer = nullptr;
IDirectMusicLoader* g_musicLoader = nullptr;
IDirectMusicSegment2* g_musicSegments[35] = {};

namespace {

constexpr DWORD kInProcess = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER;

bool FailMusic(const char* text) {
    MessageBoxA(nullptr, text, "", MB_TOPMOST);
    return false;
}

template <typename Interface>
bool CreateMusicObject(REFCLSID classId, REFIID iid, Interface*& out) {
    void* object = nullptr;
    if (FAILED(CoCreateInstance(classId, nullptr, kInProcess, iid, &object))) return false;
    out = static_cast<Interface*>(object);
    return out != nullptr;
}

template <typename Interface>
void ReleaseMusicObject(Interface*& object) {
    if (!object) return;
    object->Release();
    object = nullptr;
}

// The play functions are never called with an empty slot; a wrong id is refused all the same.
IDirectMusicSegment2* PlayableSegment(int id) {
    if (g_soundOption != 1 || !g_musicPerformance) return nullptr;
    if (id < 0 || id >= static_cast<int>(std::size(g_musicSegments))) return nullptr;
    return g_musicSegments[id];
}

}  // namespace

bool InitDirectMusic() {
    if (FAILED(CoInitialize(nullptr))) return FailMusic("CoInitialize失敗");
    if (!CreateMusicObject(CLSID_DirectMusicPerformance, IID_IDirectMusicPerformance2,
                           g_musicPerformance)) {
        return FailMusic("CreatePerformance失敗");
    }
    if (!CreateMusicObject(CLSID_DirectMusicComposer, IID_IDirectMusicComposer, g_musicComposer)) {
        return FailMusic("CreateComposer失敗");
    }
    if (FAILED(g_musicPerformance->Init(nullptr, g_directSound, nullptr))) {
        return FailMusic("Init失敗");
    }
    if (FAILED(g_musicPerformance->AddPort(nullptr))) return FailMusic("AddPort失敗");
    if (!CreateMusicObject(CLSID_DirectMusicLoader, IID_IDirectMusicLoader, g_musicLoader)) {
        return FailMusic("CreateLoader失敗");
    }
    return true;
}

bool LoadMidiSegment(IDirectMusicSegment2** segment, const char* path) {
    DMUS_OBJECTDESC desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    desc.dwValidData = DMUS_OBJ_CLASS | DMUS_OBJ_FILENAME;
    desc.guidClass = CLSID_DirectMusicSegment;
    MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, path, -1, desc.wszFileName, DMUS_MAX_FILENAME);
    void* object = nullptr;
    if (!g_musicLoader ||
        FAILED(g_musicLoader->GetObject(&desc, IID_IDirectMusicSegment2, &object))) {
        return FailMusic("GetObject失敗");
    }
    *segment = static_cast<IDirectMusicSegment2*>(object);
    (*segment)->SetParam(GUID_StandardMIDIFile, 0xFFFFFFFF, 0, 0, g_musicPerformance);
    (*segment)->SetParam(GUID_Download, 0xFFFFFFFF, 0, 0, g_musicPerformance);
    return true;
}

void PlayMusic(int id, unsigned repeats) {
    IDirectMusicSegment2* segment = PlayableSegment(id);
    if (!segment) return;
    segment->SetLoopPoints(0, 0);
    segment->SetRepeats(repeats);
    g_musicPerformance->PlaySegment(segment, 0, 0, nullptr);
}

void PlayMusicWithTransition(int id, unsigned repeats) {
    IDirectMusicSegment2* segment = PlayableSegment(id);
    if (!segment) return;
    segment->SetLoopPoints(0, 0);
    segment->SetRepeats(repeats);
    g_musicComposer->AutoTransition(g_musicPerformance, segment, DMUS_COMMANDT_END,
                                    DMUS_COMPOSEF_MEASURE, nullptr, nullptr, nullptr, nullptr);
}

void StopMusic(int id) {
    if (g_soundOption != 1 || !g_musicPerformance) return;
    if (id < 0 || id >= static_cast<int>(std::size(g_musicSegments))) return;
    g_musicPerformance->Stop(g_musicSegments[id], nullptr, 0, 0);
}

void ShutdownDirectMusic() {
    if (!g_musicPerformance) return;
    g_musicPerformance->Stop(nullptr, nullptr, 0, 0);
    g_musicPerformance->CloseDown();
    for (IDirectMusicSegment2*& segment : g_musicSegments)
        ReleaseMusicObject(segment);
    ReleaseMusicObject(g_musicLoader);
    ReleaseMusicObject(g_musicComposer);
    ReleaseMusicObject(g_musicPerformance);
    CoUninitialize();
}
