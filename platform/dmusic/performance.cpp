// The DirectMusic objects: segments holding parsed MIDI files, the performance that sequences
// them into the synthesizer on the mixer's thread, the composer's transitions and the loader.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dmusic/dmusic.h"
#include "dmusic/midi_file.h"
#include "dmusic/synth.h"
#include "dsound/mixer.h"
#include "encoding/cp932.h"
#include "host/faults.h"
#include "host/host.h"
#include "host/log.h"
#include "win32/com.h"
#include "win32/files.h"
#include "win32/regular_file.h"

namespace dmusic {
namespace {

constexpr double kRate = host::kAudioRate;
constexpr size_t kMaxFileBytes = 16 * 1024 * 1024;
constexpr size_t kMaxTimeline = 4096;

// A parsed file with the time of every event in mixer frames from the piece's start.
class Piece {
public:
    explicit Piece(MidiSequence sequence) : seq_(std::move(sequence)) {
        double frame = 0.0;
        for (size_t i = 0; i < seq_.tempos.size(); ++i) {
            if (i > 0) {
                frame += FramesPerTick(i - 1) * (seq_.tempos[i].tick - seq_.tempos[i - 1].tick);
            }
            tempoFrames_.push_back(frame);
        }
        eventFrames_.reserve(seq_.events.size());
        for (const MidiEvent& e : seq_.events)
            eventFrames_.push_back(FrameOf(e.tick));
        length_ = FrameOf(seq_.lengthTicks);
    }

    const std::vector<MidiEvent>& Events() const { return seq_.events; }
    uint64_t EventFrame(size_t i) const { return eventFrames_[i]; }
    uint64_t Length() const { return length_; }

    uint64_t FrameOf(uint32_t tick) const {
        const size_t i = TempoAtTick(tick);
        return static_cast<uint64_t>(
            std::llround(tempoFrames_[i] + FramesPerTick(i) * (tick - seq_.tempos[i].tick)));
    }

    uint32_t TickOf(uint64_t frame) const {
        const auto after = std::upper_bound(tempoFrames_.begin() + 1, tempoFrames_.end(),
                                            static_cast<double>(frame));
        const size_t i = static_cast<size_t>(after - tempoFrames_.begin()) - 1;
        double ticks = (static_cast<double>(frame) - tempoFrames_[i]) / FramesPerTick(i);
        double tick = seq_.tempos[i].tick + std::max(0.0, ticks);
        return tick >= 4294967295.0 ? UINT32_MAX : static_cast<uint32_t>(tick);
    }

    // The first measure boundary at or after `tick`, from the time signature in force (measures
    // restart at each change of signature).
    uint32_t NextMeasure(uint32_t tick) const {
        const auto& sigs = seq_.signatures;
        size_t j = 0;
        while (j + 1 < sigs.size() && sigs[j + 1].tick <= tick)
            ++j;
        const uint64_t measure = std::max<uint64_t>(
            1, uint64_t{sigs[j].numerator} * seq_.ticksPerQuarter * 4 >> sigs[j].denominatorPower);
        const uint64_t into = tick - sigs[j].tick;
        uint64_t boundary = sigs[j].tick + (into + measure - 1) / measure * measure;
        if (j + 1 < sigs.size()) boundary = std::min<uint64_t>(boundary, sigs[j + 1].tick);
        return static_cast<uint32_t>(std::min<uint64_t>(boundary, UINT32_MAX));
    }

    uint32_t TickOfMusicTime(MUSIC_TIME time) const {
        return static_cast<uint32_t>(
            std::min<uint64_t>(uint64_t(time) * seq_.ticksPerQuarter / DMUS_PPQ, UINT32_MAX));
    }

    size_t FirstEventAt(uint64_t frame) const {
        return static_cast<size_t>(
            std::lower_bound(eventFrames_.begin(), eventFrames_.end(), frame) -
            eventFrames_.begin());
    }

private:
    size_t TempoAtTick(uint32_t tick) const {
        const auto after =
            std::upper_bound(seq_.tempos.begin() + 1, seq_.tempos.end(), tick,
                             [](uint32_t t, const TempoChange& change) { return t < change.tick; });
        return static_cast<size_t>(after - seq_.tempos.begin()) - 1;
    }
    double FramesPerTick(size_t tempo) const {
        return seq_.tempos[tempo].microsPerQuarter * kRate / (1e6 * seq_.ticksPerQuarter);
    }

    MidiSequence seq_;
    std::vector<double> tempoFrames_;
    std::vector<uint64_t> eventFrames_;
    uint64_t length_ = 0;
};

class Segment final : public win32::ComObject<IDirectMusicSegment2> {
public:
    explicit Segment(std::shared_ptr<const Piece> piece) : piece_(std::move(piece)) {}

    HRESULT SetRepeats(DWORD repeats) override {
        repeats_ = repeats;
        return S_OK;
    }
    HRESULT SetParam(REFGUID type, DWORD, DWORD, MUSIC_TIME, void*) override {
        // A MIDI file needs no more: the synthesizer's soundfont holds every instrument.
        if (type == GUID_StandardMIDIFile || type == GUID_Download) return S_OK;
        return DMUS_E_NOT_FOUND;
    }
    HRESULT SetLoopPoints(MUSIC_TIME start, MUSIC_TIME end) override {
        if (start < 0 || end < 0 || (end != 0 && start >= end)) return DMUS_E_OUT_OF_RANGE;
        loopStart_ = start;
        loopEnd_ = end;
        return S_OK;
    }

    const std::shared_ptr<const Piece>& GetPiece() const { return piece_; }
    DWORD Repeats() const { return repeats_; }
    MUSIC_TIME LoopStart() const { return loopStart_; }
    MUSIC_TIME LoopEnd() const { return loopEnd_; }

private:
    std::shared_ptr<const Piece> piece_;
    DWORD repeats_ = 0;
    MUSIC_TIME loopStart_ = 0;
    MUSIC_TIME loopEnd_ = 0;
};

// One piece as it plays: a pass is one run from its start (or the loop start) to the loop end
// (or the piece's end).
struct Playback {
    std::shared_ptr<const Piece> piece;
    IDirectMusicSegment* segment = nullptr;  // identity only
    uint32_t repeatsLeft = 0;
    uint64_t loopStart = 0;  // piece frames
    uint64_t loopEnd = 0;
    size_t loopStartEvent = 0;
    uint64_t passStart = 0;   // mixer frame where the pass began
    uint64_t passOffset = 0;  // piece frame where the pass began
    size_t next = 0;

    uint64_t PieceFrame(uint64_t now) const { return passOffset + (now - passStart); }
    uint64_t PassEnd() const { return repeatsLeft > 0 ? loopEnd : piece->Length(); }
    uint64_t ToMixer(uint64_t pieceFrame) const { return passStart + (pieceFrame - passOffset); }
};

Playback Snapshot(Segment& segment) {
    Playback p;
    p.piece = segment.GetPiece();
    p.segment = &segment;
    const Piece& piece = *p.piece;
    p.loopEnd =
        segment.LoopEnd() == 0
            ? piece.Length()
            : std::min(piece.Length(), piece.FrameOf(piece.TickOfMusicTime(segment.LoopEnd())));
    p.loopStart = std::min(p.loopEnd, piece.FrameOf(piece.TickOfMusicTime(segment.LoopStart())));
    p.repeatsLeft = p.loopEnd > p.loopStart ? segment.Repeats() : 0;
    p.loopStartEvent = piece.FirstEventAt(p.loopStart);
    return p;
}

class Performance final : public win32::ComObject<IDirectMusicPerformance2>,
                          public dsound::MixSource {
public:
    ~Performance() override { CloseDown(); }

    HRESULT Init(IDirectMusic** music, LPDIRECTSOUND directSound, HWND) override {
        if (faults::ShouldFail("IDirectMusicPerformance::Init")) return E_FAIL;
        if (directSound_) return DMUS_E_ALREADY_INITED;
        if (music || !directSound) return E_INVALIDARG;
        if (!dsound::AttachSource(directSound, this)) return E_INVALIDARG;
        directSound_ = directSound;
        directSound_->AddRef();
        return S_OK;
    }

    HRESULT AddPort(IDirectMusicPort* port) override {
        if (faults::ShouldFail("IDirectMusicPerformance::AddPort")) return E_FAIL;
        if (!directSound_) return DMUS_E_NOT_INIT;
        if (port) return E_INVALIDARG;  // only the default synthesizer exists
        portAdded_ = true;
        // The soundfont is read now, at start-up, not when the first piece plays.
        PrepareSynth();
        return S_OK;
    }

    HRESULT PlaySegment(IDirectMusicSegment* segment, DWORD, REFERENCE_TIME,
                        IDirectMusicSegmentState** state) override {
        if (state) *state = nullptr;
        auto* ours = dynamic_cast<Segment*>(segment);
        if (!ours) return E_POINTER;
        if (!portAdded_) return DMUS_E_NOT_INIT;
        PrepareSynth();
        host::AudioLock lock;
        pending_ = Snapshot(*ours);
        pendingStart_ = now_;
        return S_OK;
    }

    HRESULT Stop(IDirectMusicSegment* segment, IDirectMusicSegmentState*, MUSIC_TIME,
                 DWORD) override {
        if (!directSound_) return S_OK;
        host::AudioLock lock;
        if (!segment || (current_ && current_->segment == segment)) {
            current_.reset();
            if (synth_) synth_->ReleaseNotes();
        }
        if (!segment || (pending_ && pending_->segment == segment)) pending_.reset();
        return S_OK;
    }

    HRESULT CloseDown() override {
        if (!directSound_) return S_OK;
        Stop(nullptr, nullptr, 0, 0);
        dsound::DetachSource(directSound_, this);
        directSound_->Release();
        directSound_ = nullptr;
        portAdded_ = false;
        synth_.reset();  // detached: the audio thread no longer reaches it
        return S_OK;
    }

    // Schedules `segment` for the next measure boundary of what plays.
    HRESULT TransitionTo(Segment& segment, bool immediate) {
        if (!portAdded_) return DMUS_E_NOT_INIT;
        PrepareSynth();
        host::AudioLock lock;
        pending_ = Snapshot(segment);
        pendingStart_ = now_;
        if (!current_ || immediate) return S_OK;
        const Piece& piece = *current_->piece;
        const uint64_t here = current_->PieceFrame(now_);
        uint64_t boundary = piece.FrameOf(piece.NextMeasure(piece.TickOf(here)));
        boundary = std::clamp(boundary, here, current_->PassEnd());
        pendingStart_ = current_->ToMixer(boundary);
        return S_OK;
    }

    bool SynthReady() const { return synth_ != nullptr; }

    std::vector<PieceStart> Timeline() {
        host::AudioLock lock;
        return timeline_;
    }

    // The audio thread, with the audio lock held.
    void MixInto(float* mix, size_t frames) override {
        size_t done = 0;
        while (done < frames) {
            if (pending_ && pendingStart_ <= now_) StartPending();
            uint64_t until = now_ + (frames - done);
            if (pending_) until = std::min(until, pendingStart_);
            if (current_) {
                DispatchDue();
                const uint64_t passEnd = current_->ToMixer(current_->PassEnd());
                if (passEnd <= now_) {
                    EndPass();
                    continue;
                }
                until = std::min(until, passEnd);
                if (current_->next < current_->piece->Events().size()) {
                    until = std::min(
                        until, current_->ToMixer(current_->piece->EventFrame(current_->next)));
                }
            }
            const size_t n = static_cast<size_t>(until - now_);
            if (synth_) synth_->MixInto(mix + 2 * done, n);
            done += n;
            now_ = until;
        }
    }

private:
    // Reads the soundfont once, on the game thread.
    void PrepareSynth() {
        if (synth_) return;
        std::unique_ptr<Synth> synth = Synth::Create();
        host::AudioLock lock;
        synth_ = std::move(synth);
    }

    void Record(IDirectMusicSegment* segment) {
        if (timeline_.size() < kMaxTimeline) timeline_.push_back({segment, now_});
    }

    void StartPending() {
        if (synth_) synth_->ResetChannels();
        current_ = std::move(pending_);
        pending_.reset();
        current_->passStart = now_;
        current_->passOffset = 0;
        current_->next = 0;
        Record(current_->segment);
    }

    void DispatchDue() {
        Playback& p = *current_;
        const auto& events = p.piece->Events();
        const uint64_t here = p.PieceFrame(now_);
        const uint64_t end = p.PassEnd();
        while (p.next < events.size() && p.piece->EventFrame(p.next) <= here &&
               p.piece->EventFrame(p.next) < end) {
            if (synth_) synth_->Send(events[p.next]);
            ++p.next;
        }
        // Events at or after the pass end wait for a later pass (or never play).
        if (p.next < events.size() && p.piece->EventFrame(p.next) >= end) p.next = events.size();
    }

    void EndPass() {
        if (synth_) synth_->ReleaseNotes();
        Playback& p = *current_;
        if (p.repeatsLeft == 0) {
            current_.reset();
            return;
        }
        --p.repeatsLeft;
        p.passStart = now_;
        p.passOffset = p.loopStart;
        p.next = p.loopStartEvent;
        Record(p.segment);
    }

    LPDIRECTSOUND directSound_ = nullptr;
    bool portAdded_ = false;
    std::unique_ptr<Synth> synth_;
    std::optional<Playback> current_;
    std::optional<Playback> pending_;
    uint64_t pendingStart_ = 0;
    uint64_t now_ = 0;
    std::vector<PieceStart> timeline_;
};

class Composer final : public win32::ComObject<IDirectMusicComposer> {
public:
    HRESULT AutoTransition(IDirectMusicPerformance* performance, IDirectMusicSegment* segment, WORD,
                           DWORD flags, IDirectMusicChordMap*, IDirectMusicSegment** transition,
                           IDirectMusicSegmentState** segmentState,
                           IDirectMusicSegmentState** transitionState) override {
        if (transition) *transition = nullptr;
        if (segmentState) *segmentState = nullptr;
        if (transitionState) *transitionState = nullptr;
        auto* perf = dynamic_cast<Performance*>(performance);
        auto* to = dynamic_cast<Segment*>(segment);
        if (!perf || !to) return E_POINTER;
        return perf->TransitionTo(*to, (flags & DMUS_COMPOSEF_IMMEDIATE) != 0);
    }
};

std::string FileNameOf(const DMUS_OBJECTDESC& desc) {
    std::string utf8;
    for (size_t i = 0; i < std::size(desc.wszFileName) && desc.wszFileName[i] != 0; ++i) {
        char32_t cp = desc.wszFileName[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < std::size(desc.wszFileName) &&
            desc.wszFileName[i + 1] >= 0xDC00 && desc.wszFileName[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (desc.wszFileName[++i] - 0xDC00);
        }
        cp932::AppendUtf8(utf8, cp);
    }
    return cp932::FromUtf8(utf8);
}

// The file's bytes; false, with what failed noted, when it cannot be read.
bool ReadWholeFile(const std::string& hostPath, std::vector<uint8_t>& bytes) {
    std::string reason;
    if (win32::ReadRegularFile(hostPath, kMaxFileBytes, bytes, &reason)) return true;
    host::NoteFailure("%s: %s", hostPath.c_str(), reason.c_str());
    return false;
}

class Loader final : public win32::ComObject<IDirectMusicLoader> {
public:
    HRESULT GetObject(LPDMUS_OBJECTDESC desc, REFIID iid, LPVOID* object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (faults::ShouldFail("IDirectMusicLoader::GetObject")) return DMUS_E_LOADER_BADPATH;
        if (!desc ||
            (desc->dwValidData & (DMUS_OBJ_CLASS | DMUS_OBJ_FILENAME)) !=
                (DMUS_OBJ_CLASS | DMUS_OBJ_FILENAME) ||
            !(desc->guidClass == CLSID_DirectMusicSegment)) {
            return E_INVALIDARG;
        }
        if (!(iid == IID_IDirectMusicSegment2 || iid == IID_IDirectMusicSegment)) {
            return E_NOINTERFACE;
        }
        const std::string hostPath = win32::ToHostPath(FileNameOf(*desc).c_str());
        std::vector<uint8_t> bytes;
        if (!ReadWholeFile(hostPath, bytes)) return DMUS_E_LOADER_BADPATH;
        MidiSequence sequence;
        std::string error;
        if (!ParseMidiFile(bytes.data(), bytes.size(), sequence, error)) {
            host::NoteFailure("%s: %s", hostPath.c_str(), error.c_str());
            return DMUS_E_INVALIDFILE;
        }
        auto* segment = new Segment(std::make_shared<const Piece>(std::move(sequence)));
        *object = static_cast<IDirectMusicSegment2*>(segment);
        return S_OK;
    }
};

template <typename Object, typename Interface>
HRESULT Make(REFIID iid, const IID& wanted, const IID& also, void** object) {
    if (!(iid == wanted || iid == also)) return E_NOINTERFACE;
    *object = static_cast<Interface*>(new Object());
    return S_OK;
}

}  // namespace

HRESULT CreateInstance(REFCLSID classId, REFIID iid, void** object) {
    if (classId == CLSID_DirectMusicPerformance) {
        return Make<Performance, IDirectMusicPerformance2>(iid, IID_IDirectMusicPerformance2,
                                                           IID_IDirectMusicPerformance, object);
    }
    if (classId == CLSID_DirectMusicComposer) {
        return Make<Composer, IDirectMusicComposer>(iid, IID_IDirectMusicComposer,
                                                    IID_IDirectMusicComposer, object);
    }
    if (classId == CLSID_DirectMusicLoader) {
        return Make<Loader, IDirectMusicLoader>(iid, IID_IDirectMusicLoader, IID_IDirectMusicLoader,
                                                object);
    }
    return REGDB_E_CLASSNOTREG;
}

bool SynthReadyOf(IDirectMusicPerformance* performance) {
    auto* perf = dynamic_cast<Performance*>(performance);
    return perf && perf->SynthReady();
}

std::vector<PieceStart> TimelineOf(IDirectMusicPerformance* performance) {
    auto* perf = dynamic_cast<Performance*>(performance);
    return perf ? perf->Timeline() : std::vector<PieceStart>{};
}

}  // namespace dmusic
