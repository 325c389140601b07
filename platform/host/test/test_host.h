#pragma once
// The headless host of the tests: a clock that only Sleep and the test move, scripted input and
// message-box answers, recorded boxes and presented frames, audio rendered on demand.
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "host/host.h"

namespace host {

struct MessageBoxRecord {
    std::string text;     // UTF-8
    std::string caption;  // UTF-8
    uint32_t flags = 0;
};

struct CapturedFrame {
    int width = 0;
    int height = 0;
    std::vector<uint16_t> pixels;  // width * height, tightly packed
};

class TestHost : public Host {
public:
    TestHost();

    // Clock.
    void SetTime(uint32_t ms) { now_ = ms; }
    uint32_t Now() const { return now_; }
    void Advance(uint32_t ms);
    // Runs `action` once the clock reaches `time` (checked whenever the clock moves).
    void At(uint32_t time, std::function<void(TestHost&)> action);
    // Runs `action` on every Sleep, before the clock moves; return false to stop being called.
    void EverySleep(std::function<bool(TestHost&)> action);
    // When nonzero, this many clock reads in a row without a Sleep make the next read a 1 ms
    // Sleep: a loop that waits for the clock without sleeping then sees time pass.
    int busyWaitReads = 0;
    // The calendar time the C runtime sees; fixed (0) unless the test sets it.
    void SetCalendarSeconds(int64_t seconds) { calendarSeconds_ = seconds; }

    // Input.
    void PressKey(uint8_t vk);   // key-down event
    void RepeatKey(uint8_t vk);  // auto-repeat key-down event
    void ReleaseKey(uint8_t vk);
    void RequestClose();
    void ConnectJoystick(bool connected) { joystickConnected_ = connected; }
    void SetJoystick(const JoystickState& state) { joystick_ = state; }

    // Message boxes: answers are taken in order; with none queued, OK boxes answer kOk and
    // Yes/No boxes answer kNo.
    void QueueAnswer(MessageBoxAnswer answer) { answers_.push_back(answer); }
    const std::vector<MessageBoxRecord>& Boxes() const { return boxes_; }
    // Called with every box as it is shown, before it is answered.
    std::function<void(const MessageBoxRecord&)> onMessageBox;

    // Another running instance under this name.
    void SimulateOtherInstance(const std::string& name) { others_.insert(name); }

    // Presented frames: the count and the last one; every one when keepAllFrames is set.
    bool keepAllFrames = false;
    int PresentCount() const { return presentCount_; }
    const CapturedFrame& LastFrame() const { return lastFrame_; }
    const std::vector<CapturedFrame>& AllFrames() const { return frames_; }

    // Window state as the game left it.
    bool WindowOpen() const { return windowOpen_; }
    bool WindowVisible() const { return windowVisible_; }
    const std::string& WindowTitle() const { return windowTitle_; }
    int WindowWidth() const { return windowWidth_; }
    int WindowHeight() const { return windowHeight_; }
    bool CursorVisible() const { return cursorVisible_; }

    // Audio: runs the installed render function for `frames` stereo frames.
    bool AudioRunning() const { return static_cast<bool>(render_); }
    std::vector<int16_t> RenderAudio(size_t frames);

    // Host interface.
    uint32_t Milliseconds() override;
    void Sleep(uint32_t ms) override;
    int64_t CalendarSeconds() override { return calendarSeconds_; }
    bool OpenWindow(const std::string& titleUtf8, int width, int height) override;
    void SetWindowVisible(bool visible) override { windowVisible_ = visible; }
    void CloseWindow() override;
    void Present(const uint16_t* pixels, int width, int height, int pitchBytes) override;
    void SetCursorVisible(bool visible) override { cursorVisible_ = visible; }
    bool PollEvent(Event& event) override;
    bool ClaimInstance(const std::string& name) override;
    bool InstanceExists(const std::string& name) override;
    bool OpenJoystick() override { return joystickConnected_; }
    bool ReadJoystick(JoystickState& state) override;
    MessageBoxAnswer ShowMessageBox(const MessageBoxRequest& request) override;
    bool StartAudio(AudioRenderFn render) override;
    void StopAudio() override { render_ = nullptr; }
    void LockAudio() override {}
    void UnlockAudio() override {}

private:
    void RunDueActions();

    uint32_t now_ = 0;
    int readsSinceSleep_ = 0;
    int64_t calendarSeconds_ = 0;
    std::multimap<uint32_t, std::function<void(TestHost&)>> timed_;
    std::vector<std::function<bool(TestHost&)>> sleepActions_;
    std::deque<Event> events_;
    bool joystickConnected_ = false;
    JoystickState joystick_;
    std::deque<MessageBoxAnswer> answers_;
    std::vector<MessageBoxRecord> boxes_;
    std::set<std::string> others_;
    std::set<std::string> claimed_;
    int presentCount_ = 0;
    CapturedFrame lastFrame_;
    std::vector<CapturedFrame> frames_;
    bool windowOpen_ = false;
    bool windowVisible_ = false;
    std::string windowTitle_;
    int windowWidth_ = 0;
    int windowHeight_ = 0;
    bool cursorVisible_ = true;
    AudioRenderFn render_;
};

// Installs a fresh TestHost and returns it (owned by the host slot).
TestHost& InstallTestHost();

}  // namespace host
