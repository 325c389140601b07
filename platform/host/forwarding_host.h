#pragma once
// A host that passes every call to another one it owns. The benchmarks and tests that run the
// real host derive from it and override only the calls they watch or change.
#include <memory>
#include <string>
#include <utility>

#include "host/host.h"

namespace host {

class ForwardingHost : public Host {
public:
    explicit ForwardingHost(std::unique_ptr<Host> inner) : inner_(std::move(inner)) {}

    uint32_t Milliseconds() override { return inner_->Milliseconds(); }
    void Sleep(uint32_t ms) override { inner_->Sleep(ms); }
    int64_t CalendarSeconds() override { return inner_->CalendarSeconds(); }
    bool OpenWindow(const std::string& titleUtf8, int width, int height) override {
        return inner_->OpenWindow(titleUtf8, width, height);
    }
    void SetWindowVisible(bool visible) override { inner_->SetWindowVisible(visible); }
    void CloseWindow() override { inner_->CloseWindow(); }
    void Present(const uint16_t* pixels, int width, int height, int pitchBytes) override {
        inner_->Present(pixels, width, height, pitchBytes);
    }
    void SetCursorVisible(bool visible) override { inner_->SetCursorVisible(visible); }
    bool PollEvent(Event& event) override { return inner_->PollEvent(event); }
    bool ClaimInstance(const std::string& name) override { return inner_->ClaimInstance(name); }
    bool InstanceExists(const std::string& name) override { return inner_->InstanceExists(name); }
    bool OpenJoystick() override { return inner_->OpenJoystick(); }
    bool ReadJoystick(JoystickState& state) override { return inner_->ReadJoystick(state); }
    MessageBoxAnswer ShowMessageBox(const MessageBoxRequest& request) override {
        return inner_->ShowMessageBox(request);
    }
    bool StartAudio(AudioRenderFn render) override { return inner_->StartAudio(std::move(render)); }
    void StopAudio() override { inner_->StopAudio(); }
    void LockAudio() override { inner_->LockAudio(); }
    void UnlockAudio() override { inner_->UnlockAudio(); }

private:
    std::unique_ptr<Host> inner_;
};

}  // namespace host
