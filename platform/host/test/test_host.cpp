/*
 * Plays the system's part for a program written against Host. A test queues input, answers and
 * timed actions, the program takes them through the Host calls, and what it shows is recorded for
 * the test to read. Sleep runs the sleep actions and then Advance, which runs the timed actions
 * now due, so scripted events happen inside the program's own waits.
 */
#include "host/test/test_host.h"

#include <cstring>

#include "host/faults.h"

namespace host {

TestHost::TestHost() = default;

void TestHost::Advance(uint32_t ms) {
    now_ += ms;
    RunDueActions();
}

void TestHost::At(uint32_t time, std::function<void(TestHost&)> action) {
    // An action whose time has already passed is not run here but at the next Advance.
    timed_.emplace(time, std::move(action));
}

void TestHost::EverySleep(std::function<bool(TestHost&)> action) {
    sleepActions_.push_back(std::move(action));
}

void TestHost::RunDueActions() {
    // Times compare on the wrapping clock: an action is due when it lies at most 2^31 behind.
    for (auto it = timed_.begin(); it != timed_.end();) {
        // The subtraction wraps: with now_ at 5 and a time of 0xFFFFFFF0 the difference is 21, so
        // the action is due.
        if (static_cast<int32_t>(now_ - it->first) >= 0) {
            // The action is taken out before it is called, and the scan starts over afterwards,
            // because it may itself call At or Advance and change the map.
            auto action = std::move(it->second);
            it = timed_.erase(it);
            action(*this);
            it = timed_.begin();
        } else {
            ++it;
        }
    }
}

uint32_t TestHost::Milliseconds() {
    // With busyWaitReads at 3, three reads return the same time and the fourth sleeps first; Sleep
    // resets the count.
    if (busyWaitReads > 0 && ++readsSinceSleep_ > busyWaitReads) Sleep(1);
    return now_;
}

void TestHost::Sleep(uint32_t ms) {
    readsSinceSleep_ = 0;
    for (size_t i = 0; i < sleepActions_.size();) {
        if (sleepActions_[i](*this)) {
            ++i;
        } else {
            // The index stays put, since the next action moves into the erased slot.
            sleepActions_.erase(sleepActions_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    Advance(ms);
}

void TestHost::PressKey(uint8_t vk) {
    events_.push_back({EventType::kKeyDown, vk, false});
}
void TestHost::RepeatKey(uint8_t vk) {
    events_.push_back({EventType::kKeyDown, vk, true});
}
void TestHost::ReleaseKey(uint8_t vk) {
    events_.push_back({EventType::kKeyUp, vk, false});
}
void TestHost::RequestClose() {
    events_.push_back({EventType::kCloseRequested, 0, false});
}

bool TestHost::OpenWindow(const std::string& titleUtf8, int width, int height) {
    windowOpen_ = true;
    windowTitle_ = titleUtf8;
    windowWidth_ = width;
    windowHeight_ = height;
    return true;
}

void TestHost::CloseWindow() {
    windowOpen_ = false;
    windowVisible_ = false;
}

void TestHost::Present(const uint16_t* pixels, int width, int height, int pitchBytes) {
    ++presentCount_;
    lastFrame_.width = width;
    lastFrame_.height = height;
    lastFrame_.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const auto* row =
            reinterpret_cast<const uint8_t*>(pixels) + static_cast<ptrdiff_t>(y) * pitchBytes;
        std::memcpy(&lastFrame_.pixels[static_cast<size_t>(y) * static_cast<size_t>(width)], row,
                    static_cast<size_t>(width) * sizeof(uint16_t));
    }
    if (keepAllFrames) frames_.push_back(lastFrame_);
}

bool TestHost::PollEvent(Event& event) {
    if (events_.empty()) return false;
    event = events_.front();
    events_.pop_front();
    return true;
}

bool TestHost::ClaimInstance(const std::string& name) {
    if (others_.count(name) != 0) return false;
    claimed_.insert(name);
    return true;
}

bool TestHost::InstanceExists(const std::string& name) {
    return others_.count(name) != 0;
}

bool TestHost::ReadJoystick(JoystickState& state) {
    if (!joystickConnected_) return false;
    state = joystick_;
    return true;
}

MessageBoxAnswer TestHost::ShowMessageBox(const MessageBoxRequest& request) {
    boxes_.push_back({request.text, request.caption, request.flags});
    // The callback runs before the queue is looked at, so it may queue the answer to this very
    // box.
    if (onMessageBox) onMessageBox(boxes_.back());
    if (!answers_.empty()) {
        MessageBoxAnswer answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    return request.buttons == MessageBoxButtons::kYesNo ? MessageBoxAnswer::kNo
                                                        : MessageBoxAnswer::kOk;
}

bool TestHost::StartAudio(AudioRenderFn render) {
    if (faults::ShouldFail("host.StartAudio")) return false;
    render_ = std::move(render);
    return true;
}

std::vector<int16_t> TestHost::RenderAudio(size_t frames) {
    // Two samples a frame, zeroed so that without a render function the result is silence: 100
    // frames give 200 zeros.
    std::vector<int16_t> out(frames * 2, 0);
    if (render_) render_(out.data(), frames);
    return out;
}

TestHost& InstallTestHost() {
    auto owned = std::make_unique<TestHost>();
    TestHost& ref = *owned;
    faults::ClearAll();
    InstallHost(std::move(owned));
    return ref;
}

}  // namespace host
