// The music loader: a Standard MIDI file read into a segment through the loader, then played as
// the game plays its pieces (a repeat, a switch at the next measure, a stop), so the timing maps
// built from hostile tempos, signatures and lengths are exercised as well as the reader.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dmusic/dmusic.h"
#include "dmusic/synth.h"
#include "fuzz/scratch.h"
#include "host/test/test_host.h"
#include "win32/com.h"

namespace {

constexpr char kFileName[] = "t.mid";

void RemoveInput() {
    std::remove(kFileName);
}

template <typename T>
T* Create(REFCLSID classId, REFIID iid) {
    void* object = nullptr;
    if (FAILED(CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, iid, &object))) {
        std::abort();
    }
    return static_cast<T*>(object);
}

IDirectMusicSegment2* Load(IDirectMusicLoader* loader) {
    DMUS_OBJECTDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwValidData = DMUS_OBJ_CLASS | DMUS_OBJ_FILENAME;
    desc.guidClass = CLSID_DirectMusicSegment;
    for (size_t i = 0; kFileName[i] != 0; ++i)
        desc.wszFileName[i] = static_cast<WCHAR>(kFileName[i]);
    void* object = nullptr;
    if (FAILED(loader->GetObject(&desc, IID_IDirectMusicSegment2, &object))) return nullptr;
    return static_cast<IDirectMusicSegment2*>(object);
}

void Play(host::TestHost& host, IDirectMusicPerformance2* performance,
          IDirectMusicComposer* composer, IDirectMusicSegment2* segment) {
    segment->SetLoopPoints(0, 0);
    segment->SetRepeats(60000);
    performance->PlaySegment(segment, 0, 0, nullptr);
    for (int block = 0; block < 4; ++block)
        host.RenderAudio(1024);
    segment->SetRepeats(1);
    composer->AutoTransition(performance, segment, DMUS_COMMANDT_END, DMUS_COMPOSEF_MEASURE,
                             nullptr, nullptr, nullptr, nullptr);
    for (int block = 0; block < 4; ++block)
        host.RenderAudio(1024);
    performance->Stop(segment, nullptr, 0, 0);
    host.RenderAudio(256);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The soundfont read from the disk once, not for every input that chooses an instrument.
    static const bool light = (dmusic::UseLightSynthesizer(), true);
    (void)light;
    fuzz::EnterScratchFolder("midi", {}, RemoveInput);
    fuzz::WriteInput(kFileName, data, size);

    host::TestHost& host = host::InstallTestHost();
    LPDIRECTSOUND directSound = nullptr;
    if (FAILED(DirectSoundCreate(nullptr, &directSound, nullptr))) std::abort();
    if (FAILED(CoInitialize(nullptr))) std::abort();
    auto* performance = Create<IDirectMusicPerformance2>(CLSID_DirectMusicPerformance,
                                                         IID_IDirectMusicPerformance2);
    auto* composer =
        Create<IDirectMusicComposer>(CLSID_DirectMusicComposer, IID_IDirectMusicComposer);
    auto* loader = Create<IDirectMusicLoader>(CLSID_DirectMusicLoader, IID_IDirectMusicLoader);
    if (FAILED(performance->Init(nullptr, directSound, nullptr)) ||
        FAILED(performance->AddPort(nullptr))) {
        std::abort();
    }
    if (IDirectMusicSegment2* segment = Load(loader)) {
        Play(host, performance, composer, segment);
        segment->Release();
    }
    performance->Stop(nullptr, nullptr, 0, 0);
    performance->CloseDown();
    loader->Release();
    composer->Release();
    performance->Release();
    directSound->Release();
    CoUninitialize();
    return 0;
}
