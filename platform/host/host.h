#pragma once
// The host: everything the stand-in layer needs from the machine it runs on. The real host is
// SDL2 (host/sdl); tests install the headless host (host/test). One host is installed at start.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace host {

enum class EventType { kKeyDown, kKeyUp, kCloseRequested };

struct Event {
    EventType type = EventType::kKeyDown;
    uint8_t virtualKey = 0;  // Windows virtual-key code
    bool repeat = false;     // an auto-repeat of a key already down
};

struct JoystickState {
    uint32_t x = 32767;  // 0..65535, centre near 32767
    uint32_t y = 32767;
    uint32_t buttons = 0;  // bit n = button n down
};

enum class MessageBoxButtons { kOk, kYesNo };
enum class MessageBoxIcon { kNone, kWarning, kInformation, kError };
enum class MessageBoxAnswer { kOk, kYes, kNo };

struct MessageBoxRequest {
    std::string text;     // UTF-8
    std::string caption;  // UTF-8
    uint32_t flags = 0;   // the caller's MB_ flags, as passed
    MessageBoxButtons buttons = MessageBoxButtons::kOk;
    MessageBoxIcon icon = MessageBoxIcon::kNone;
};

// Audio is pulled: the host asks for 44.1 kHz stereo 16-bit frames, interleaved left/right.
constexpr int kAudioRate = 44100;
using AudioRenderFn = std::function<void(int16_t* interleaved, size_t frames)>;

class Host {
public:
    virtual ~Host() = default;

    // Milliseconds since an arbitrary start, wrapping at 2^32.
    virtual uint32_t Milliseconds() = 0;
    virtual void Sleep(uint32_t ms) = 0;
    // The calendar time: seconds since 1970-01-01 00:00 UTC.
    virtual int64_t CalendarSeconds() = 0;

    // The one window. Presenting shows a 16-bit RGB565 picture (pitch in bytes).
    virtual bool OpenWindow(const std::string& titleUtf8, int width, int height) = 0;
    virtual void SetWindowVisible(bool visible) = 0;
    virtual void CloseWindow() = 0;
    virtual void Present(const uint16_t* pixels, int width, int height, int pitchBytes) = 0;
    virtual void SetCursorVisible(bool visible) = 0;

    // Takes the next waiting input event without blocking.
    virtual bool PollEvent(Event& event) = 0;

    // Single running instance per user and class name.
    virtual bool ClaimInstance(const std::string& name) = 0;
    virtual bool InstanceExists(const std::string& name) = 0;

    // The first joystick, looked for once; ReadJoystick is valid only when OpenJoystick succeeded.
    virtual bool OpenJoystick() = 0;
    virtual bool ReadJoystick(JoystickState& state) = 0;

    // Blocks until the user answers.
    virtual MessageBoxAnswer ShowMessageBox(const MessageBoxRequest& request) = 0;

    // Audio output: render is called on the host's audio thread (or by the test) until StopAudio.
    virtual bool StartAudio(AudioRenderFn render) = 0;
    virtual void StopAudio() = 0;
    // Excludes the audio thread while the caller changes what render reads.
    virtual void LockAudio() = 0;
    virtual void UnlockAudio() = 0;
};

// Installs the host every stand-in call goes through, replacing (and destroying) the previous one.
void InstallHost(std::unique_ptr<Host> host);
// The installed host; ends the program with a message when none is installed.
Host& CurrentHost();
bool HasHost();

// Scoped audio lock.
class AudioLock {
public:
    AudioLock() { CurrentHost().LockAudio(); }
    ~AudioLock() { CurrentHost().UnlockAudio(); }
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;
};

}  // namespace host
