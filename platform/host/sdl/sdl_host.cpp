#include "host/sdl/sdl_host.h"

#include <SDL.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>

#include "host/sdl/alsa_errors.h"
#include "host/sdl/display_lost.h"
#include "host/sdl/end_signals.h"
#include "host/sdl/present_renderer.h"
#include "host/sdl/sdl_keys.h"
#include "host/silent_output.h"

namespace host {
namespace {

// The abstract socket address that marks a running instance of `name` for this user on this
// display: like a window, an instance is seen only from the desktop it runs on.
sockaddr_un InstanceAddress(const std::string& name, socklen_t& length) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const char* display = std::getenv("WAYLAND_DISPLAY");
    if (!display || !*display) display = std::getenv("DISPLAY");
    std::string id = "tollan-instance-" + std::to_string(::getuid()) + "-" +
                     (display ? display : "") + "-" + name;
    if (id.size() > sizeof(address.sun_path) - 2) id.resize(sizeof(address.sun_path) - 2);
    std::memcpy(address.sun_path + 1, id.data(), id.size());
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + id.size());
    return address;
}

class SdlHost : public Host {
public:
    // SDL's video, timer and events are started.
    SdlHost() { start_ = SDL_GetTicks64(); }

    ~SdlHost() override {
        StopAudio();
        CloseWindow();
        if (joystick_) SDL_JoystickClose(joystick_);
        for (auto& [name, fd] : instanceLocks_)
            ::close(fd);
        SDL_Quit();
    }

    uint32_t Milliseconds() override { return static_cast<uint32_t>(SDL_GetTicks64() - start_); }
    void Sleep(uint32_t ms) override { SDL_Delay(ms); }
    int64_t CalendarSeconds() override { return static_cast<int64_t>(std::time(nullptr)); }

    bool OpenWindow(const std::string& titleUtf8, int width, int height) override {
        if (window_) return true;
        const char* windowed = SDL_getenv("TOLLAN_WINDOWED");
        fullScreen_ = !windowed || !*windowed;
        // A full-screen window is opened over the whole display at once: without a window
        // manager nothing else would give it the display's size.
        int x = SDL_WINDOWPOS_CENTERED;
        int y = SDL_WINDOWPOS_CENTERED;
        SDL_Rect display{};
        Uint32 flags = SDL_WINDOW_HIDDEN;
        if (fullScreen_ && SDL_GetDisplayBounds(0, &display) == 0) {
            x = display.x;
            y = display.y;
            width = display.w;
            height = display.h;
        }
        flags |= fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_RESIZABLE;
        window_ = SDL_CreateWindow(titleUtf8.c_str(), x, y, width, height, flags);
        if (!window_) {
            std::fprintf(stderr, "SDL could not open the window: %s\n", SDL_GetError());
            return false;
        }
        renderer_ = CreatePresentRenderer(window_);
        if (!renderer_) {
            std::fprintf(stderr, "SDL could not create a renderer: %s\n", SDL_GetError());
            SDL_DestroyWindow(window_);
            window_ = nullptr;
            return false;
        }
        softwareRenderer_ = IsSoftwareRenderer(renderer_);
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        return true;
    }

    // A window shown before its first picture would stand black, at the size of no picture yet:
    // it appears with the first picture.
    void SetWindowVisible(bool visible) override {
        if (!window_) return;
        visible_ = visible;
        if (visible && textureWidth_ == 0) return;
        if (visible) {
            SDL_ShowWindow(window_);
        } else {
            SDL_HideWindow(window_);
        }
    }

    void CloseWindow() override {
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        texture_ = nullptr;
        renderer_ = nullptr;
        window_ = nullptr;
        textureWidth_ = textureHeight_ = 0;
        visible_ = false;
    }

    void Present(const uint16_t* pixels, int width, int height, int pitchBytes) override {
        if (!renderer_) return;
        if (!texture_ || width != textureWidth_ || height != textureHeight_) {
            if (!CreateTexture(width, height)) return;
        }
        if (converted_) {
            void* texels = nullptr;
            int texelPitch = 0;
            if (SDL_LockTexture(texture_, nullptr, &texels, &texelPitch) != 0) return;
            SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGB565, pixels, pitchBytes,
                              textureFormat_, texels, texelPitch);
            SDL_UnlockTexture(texture_);
        } else {
            SDL_UpdateTexture(texture_, nullptr, pixels, pitchBytes);
        }
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

    void SetCursorVisible(bool visible) override {
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    }

    bool PollEvent(Event& event) override {
        if (TakeEndRequest() != 0) {
            event = Event{EventType::kCloseRequested, 0, false};
            return true;
        }
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    event = Event{EventType::kCloseRequested, 0, false};
                    return true;
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    uint8_t vk = VirtualKeyFromSdl(e.key.keysym.sym);
                    if (vk == 0) break;
                    event.type = e.type == SDL_KEYDOWN ? EventType::kKeyDown : EventType::kKeyUp;
                    event.virtualKey = vk;
                    event.repeat = e.key.repeat != 0;
                    return true;
                }
                default:
                    break;
            }
        }
        return false;
    }

    bool ClaimInstance(const std::string& name) override {
        if (instanceLocks_.count(name)) return true;
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        socklen_t length = 0;
        sockaddr_un address = InstanceAddress(name, length);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
            ::close(fd);
            return false;
        }
        instanceLocks_[name] = fd;  // released by the kernel when the process ends
        return true;
    }

    bool InstanceExists(const std::string& name) override {
        if (instanceLocks_.count(name)) return true;
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        socklen_t length = 0;
        sockaddr_un address = InstanceAddress(name, length);
        bool taken = ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0;
        ::close(fd);
        return taken;
    }

    bool OpenJoystick() override {
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0 || SDL_NumJoysticks() < 1) return false;
        joystick_ = SDL_JoystickOpen(0);
        return joystick_ != nullptr;
    }

    bool ReadJoystick(JoystickState& state) override {
        if (!joystick_) return false;
        SDL_JoystickUpdate();
        auto axis = [&](int index) {
            return static_cast<uint32_t>(SDL_JoystickGetAxis(joystick_, index) + 32768);
        };
        state.x = axis(0);
        state.y = axis(1);
        state.buttons = 0;
        int buttons = SDL_JoystickNumButtons(joystick_);
        for (int i = 0; i < buttons && i < 32; ++i) {
            if (SDL_JoystickGetButton(joystick_, i)) state.buttons |= 1u << i;
        }
        return true;
    }

    MessageBoxAnswer ShowMessageBox(const MessageBoxRequest& request) override {
        Uint32 flags = request.icon == MessageBoxIcon::kError     ? SDL_MESSAGEBOX_ERROR
                       : request.icon == MessageBoxIcon::kWarning ? SDL_MESSAGEBOX_WARNING
                                                                  : SDL_MESSAGEBOX_INFORMATION;
        SDL_MessageBoxButtonData okButton{
            SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0,
            "OK"};
        SDL_MessageBoxButtonData yesNo[2] = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
                                             {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 2, "No"}};
        SDL_MessageBoxData data{};
        data.flags = flags;
        data.window = nullptr;
        data.title = request.caption.c_str();
        data.message = request.text.c_str();
        if (request.buttons == MessageBoxButtons::kYesNo) {
            data.numbuttons = 2;
            data.buttons = yesNo;
        } else {
            data.numbuttons = 1;
            data.buttons = &okButton;
        }
        BoxShown shown;
        int pressed = 0;
        if (SDL_ShowMessageBox(&data, &pressed) != 0) pressed = -1;
        if (request.buttons == MessageBoxButtons::kYesNo) {
            return pressed == 1 ? MessageBoxAnswer::kYes : MessageBoxAnswer::kNo;
        }
        return MessageBoxAnswer::kOk;
    }

    // Without an audio device the game plays into a silent output, which takes the samples at a
    // device's pace: every sound and piece of music starts, plays and ends on time.
    bool StartAudio(AudioRenderFn render) override {
        StopAudio();
        render_ = std::move(render);
        MuteAlsaErrors();
        audio_ = OpenAudioDevice();
        if (audio_ != 0) {
            SDL_PauseAudioDevice(audio_, 0);
            return true;
        }
        if (!toldSilent_) {
            std::fprintf(stderr,
                         "tollan: no audio output could be opened (%s); playing without sound\n",
                         SDL_GetError());
        }
        toldSilent_ = true;
        silent_ = std::make_unique<SilentOutput>(render_);
        return true;
    }

    void StopAudio() override {
        if (audio_ != 0) SDL_CloseAudioDevice(audio_);
        audio_ = 0;
        silent_.reset();
        render_ = nullptr;
    }

    void LockAudio() override {
        if (audio_ != 0) SDL_LockAudioDevice(audio_);
        if (silent_) silent_->Lock();
    }
    void UnlockAudio() override {
        if (audio_ != 0) SDL_UnlockAudioDevice(audio_);
        if (silent_) silent_->Unlock();
    }

private:
    bool CreateTexture(int width, int height) {
        if (texture_) SDL_DestroyTexture(texture_);
        // SDL's software renderer scales smoothly only between pictures of the window's own
        // 32-bit format: the frame is converted into that format first.
        textureFormat_ = SDL_PIXELFORMAT_RGB565;
        const Uint32 windowFormat = SDL_GetWindowPixelFormat(window_);
        converted_ = softwareRenderer_ && SDL_BYTESPERPIXEL(windowFormat) == 4;
        if (converted_) textureFormat_ = windowFormat;
        texture_ = SDL_CreateTexture(renderer_, textureFormat_, SDL_TEXTUREACCESS_STREAMING, width,
                                     height);
        textureWidth_ = texture_ ? width : 0;
        textureHeight_ = texture_ ? height : 0;
        if (!texture_) return false;
        // Scaled to fit with the aspect kept.
        SDL_RenderSetLogicalSize(renderer_, width, height);
        // A window has the size of the game's picture; the player may resize it afterwards.
        if (!fullScreen_) {
            SDL_SetWindowSize(window_, width, height);
            SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
        if (visible_) SDL_ShowWindow(window_);
        return true;
    }

    SDL_AudioDeviceID OpenAudioDevice() {
        if (!audioStarted_) {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
            audioStarted_ = true;
        }
        SDL_AudioSpec want{};
        want.freq = kAudioRate;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = [](void* self, Uint8* stream, int bytes) {
            auto* host = static_cast<SdlHost*>(self);
            std::memset(stream, 0, static_cast<size_t>(bytes));
            host->render_(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / 4);
        };
        want.userdata = this;
        SDL_AudioSpec have{};
        return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    }

    Uint64 start_ = 0;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    Uint32 textureFormat_ = SDL_PIXELFORMAT_RGB565;
    bool converted_ = false;  // the frame is converted into the texture's format
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    bool fullScreen_ = true;
    bool softwareRenderer_ = false;
    bool visible_ = false;  // shown once it has a picture
    SDL_Joystick* joystick_ = nullptr;
    SDL_AudioDeviceID audio_ = 0;
    std::unique_ptr<SilentOutput> silent_;  // in the device's place when none opens
    bool audioStarted_ = false;
    bool toldSilent_ = false;
    AudioRenderFn render_;
    std::map<std::string, int> instanceLocks_;
};

}  // namespace

std::unique_ptr<Host> MakeSdlHost() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    InstallEndSignalHandlers();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "SDL could not start: %s\n", SDL_GetError());
        return nullptr;
    }
    // Without a display SDL falls back to drivers that show nothing; the game would then run
    // unseen until killed. They are used only when asked for by name.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible =
        driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if ((!asked || !*asked) && invisible) {
        SDL_Quit();
        return nullptr;
    }
    EndWhenTheDisplayIsLost();
    return std::make_unique<SdlHost>();
}

}  // namespace host
