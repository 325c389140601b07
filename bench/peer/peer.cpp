// The fill and room workloads of the rasteriser drawn also with OpenGL ES on Mesa's llvmpipe
// (EGL without a window, into an RGB565 render buffer with a 16-bit depth buffer): the same
// vertices, texture, depth test and blend. Prints, per workload, our time, llvmpipe's and their
// ratio, with one drawing thread and with eight (or --threads=N), from one run.
//
// llvmpipe takes its thread count from LP_NUM_THREADS when it starts, so its workloads run in a
// child process of this program (started again with --llvmpipe) per thread count.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../threads_flag.h"
#include "raster/raster.h"

extern char** environ;

namespace {

constexpr int kTextureSide = 256;
constexpr int kRoomTextureSide = 64;

struct Workload {
    const char* name;
    int width, height;
    raster::Filter filter;
    raster::Blend blend;
    bool room;  // the room: 3,000 triangles, cleared and z-written every frame
};

const Workload kWorkloads[] = {
    {"nearest_opaque_640x480", 640, 480, raster::Filter::kNearest, raster::Blend::kOpaque, false},
    {"nearest_add_640x480", 640, 480, raster::Filter::kNearest, raster::Blend::kAdd, false},
    {"bilinear_opaque_640x480", 640, 480, raster::Filter::kBilinear, raster::Blend::kOpaque, false},
    {"bilinear_add_640x480", 640, 480, raster::Filter::kBilinear, raster::Blend::kAdd, false},
    {"bilinear_alpha_640x480", 640, 480, raster::Filter::kBilinear, raster::Blend::kAlpha, false},
    {"nearest_opaque_800x600", 800, 600, raster::Filter::kNearest, raster::Blend::kOpaque, false},
    {"bilinear_add_800x600", 800, 600, raster::Filter::kBilinear, raster::Blend::kAdd, false},
    {"room_3000_640x480", 640, 480, raster::Filter::kBilinear, raster::Blend::kOpaque, true},
};

std::vector<uint16_t> FillTexels() {
    std::vector<uint16_t> texels(kTextureSide * kTextureSide);
    for (int i = 0; i < kTextureSide * kTextureSide; ++i)
        texels[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
    return texels;
}

// The room's floor texture: 8 x 8 checks of two colours.
std::vector<uint16_t> RoomTexels() {
    std::vector<uint16_t> texels(kRoomTextureSide * kRoomTextureSide);
    for (int y = 0; y < kRoomTextureSide; ++y) {
        for (int x = 0; x < kRoomTextureSide; ++x) {
            const int v = ((x / 8 + y / 8) % 2) ? 200 : 60;
            texels[y * kRoomTextureSide + x] = raster::PackRgb565(255 - v, v / 2, v);
        }
    }
    return texels;
}

raster::Vertex ClipVertex(float x, float y, float z, float w, float u, float v) {
    raster::Vertex out;
    out.x = x;
    out.y = y;
    out.z = z;
    out.w = w;
    out.u = u;
    out.v = v;
    return out;
}

// The full-screen quad of the fill benchmark as two triangles, receding in depth, the texture
// repeated four times across.
std::vector<raster::Vertex> FillQuad() {
    auto vertex = [](float x, float y, float w, float u, float v) {
        return ClipVertex(x * w, y * w, 0.5f * w, w, u, v);
    };
    const raster::Vertex a = vertex(-1, 1, 2, 0, 0), b = vertex(1, 1, 2, 4, 0),
                         c = vertex(-1, -1, 1, 0, 4), d = vertex(1, -1, 1, 4, 4);
    return {a, b, c, b, d, c};
}

// A floor of 30 x 50 textured quads seen from a camera 4 units above it, looking down and ahead.
std::vector<raster::Vertex> Room(float aspect) {
    const float field = 0.825f, front = 1.0f, back = 100.0f;
    const float length = std::sqrt(0.25f + 1.0f);
    const float fy = -0.5f / length, fz = 1.0f / length;  // view direction (0, fy, fz)
    const float uy = fz, uz = -fy;                        // up, perpendicular to it
    auto corner = [&](int x, int z) {
        const float px = static_cast<float>(x) - 15, py = -4, pz = static_cast<float>(z) + 2;
        const float cx = px, cy = py * uy + pz * uz, cz = py * fy + pz * fz;
        return ClipVertex(cx / field, cy / (field * aspect), (cz - front) * back / (back - front),
                          cz, static_cast<float>(x), static_cast<float>(z));
    };
    std::vector<raster::Vertex> out;
    for (int z = 0; z < 50; ++z) {
        for (int x = 0; x < 30; ++x) {
            const raster::Vertex a = corner(x, z), b = corner(x + 1, z), c = corner(x, z + 1),
                                 d = corner(x + 1, z + 1);
            out.insert(out.end(), {a, c, b, b, c, d});
        }
    }
    return out;
}

// Milliseconds per frame of `frame`: the best of five batches of at least 0.2 s each.
double TimeFrames(const std::function<void()>& frame) {
    using Clock = std::chrono::steady_clock;
    for (int i = 0; i < 3; ++i)
        frame();
    double best = 1e30;
    for (int batch = 0; batch < 5; ++batch) {
        int frames = 0;
        const Clock::time_point start = Clock::now();
        double elapsed = 0;
        do {
            frame();
            ++frames;
            elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        } while (elapsed < 200.0);
        best = std::min(best, elapsed / frames);
    }
    return best;
}

double OursMs(const Workload& w, int threads) {
    raster::SetThreadCount(threads);
    std::vector<uint16_t> color(static_cast<size_t>(w.width) * w.height, 0x1234);
    std::vector<uint16_t> depth(color.size(), 0xFFFF);
    std::vector<uint16_t> texels = w.room ? RoomTexels() : FillTexels();
    const int side = w.room ? kRoomTextureSide : kTextureSide;
    raster::Texture texture{texels.data(), side, side, side * 2};
    raster::Target target;
    target.color = color.data();
    target.colorPitch = w.width * 2;
    target.depth = depth.data();
    target.depthPitch = w.width * 2;
    target.width = w.width;
    target.height = w.height;
    raster::State state;
    state.texture = &texture;
    state.filter = w.filter;
    state.blend = w.blend;
    state.zWrite = w.room;
    const std::vector<raster::Vertex> vertices =
        w.room ? Room(static_cast<float>(w.height) / w.width) : FillQuad();
    const raster::Viewport viewport{0, 0, static_cast<float>(w.width),
                                    static_cast<float>(w.height)};
    return TimeFrames([&] {
        if (w.room) {
            std::fill(color.begin(), color.end(), 0);
            std::fill(depth.begin(), depth.end(), 0xFFFF);
        }
        raster::DrawTriangles(target, viewport, state, vertices.data(), vertices.size());
    });
}

// --- llvmpipe ---------------------------------------------------------------------------------

const char* kVertexShader = R"(
attribute vec4 position;
attribute vec2 coord;
varying vec2 uv;
void main() {
    // Our clip space keeps z in 0..w; OpenGL's in -w..w.
    gl_Position = vec4(position.xy, position.z * 2.0 - position.w, position.w);
    uv = coord;
}
)";

const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D texture;
varying vec2 uv;
void main() { gl_FragColor = texture2D(texture, uv); }
)";

bool Fail(const char* what) {
    std::fprintf(stderr, "llvmpipe: %s failed\n", what);
    return false;
}

class GlPeer {
public:
    bool Start() {
        auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getDisplay) return Fail("eglGetPlatformDisplayEXT");
        display_ = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, nullptr, nullptr)) {
            return Fail("eglInitialize");
        }
        if (!eglBindAPI(EGL_OPENGL_ES_API)) return Fail("eglBindAPI");
        const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                           EGL_OPENGL_ES2_BIT, EGL_NONE};
        EGLConfig config;
        EGLint configs = 0;
        if (!eglChooseConfig(display_, configAttributes, &config, 1, &configs) || configs < 1) {
            return Fail("eglChooseConfig");
        }
        const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttributes);
        if (context_ == EGL_NO_CONTEXT) return Fail("eglCreateContext");
        if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
            return Fail("eglMakeCurrent");
        }
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        if (!renderer || !std::strstr(renderer, "llvmpipe")) {
            std::fprintf(stderr, "llvmpipe: the renderer is %s\n", renderer ? renderer : "?");
            return false;
        }
        return BuildProgram();
    }

    ~GlPeer() {
        if (display_ != EGL_NO_DISPLAY) {
            eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
            eglTerminate(display_);
        }
    }

    double Ms(const Workload& w) {
        GLuint framebuffer, color, depth, texture;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB565, w.width, w.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, w.width, w.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Fail("the RGB565 frame buffer");
            return -1;
        }
        glViewport(0, 0, w.width, w.height);

        const std::vector<uint16_t> texels = w.room ? RoomTexels() : FillTexels();
        const int side = w.room ? kRoomTextureSide : kTextureSide;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, side, side, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5,
                     texels.data());
        const GLint filter = w.filter == raster::Filter::kBilinear ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);

        const std::vector<raster::Vertex> vertices =
            w.room ? Room(static_cast<float>(w.height) / w.width) : FillQuad();
        GLuint buffer;
        glGenBuffers(1, &buffer);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(vertices.size() * sizeof(vertices[0])),
                     vertices.data(), GL_STATIC_DRAW);
        glVertexAttribPointer(position_, 4, GL_FLOAT, GL_FALSE, sizeof(raster::Vertex),
                              reinterpret_cast<const void*>(offsetof(raster::Vertex, x)));
        glVertexAttribPointer(coord_, 2, GL_FLOAT, GL_FALSE, sizeof(raster::Vertex),
                              reinterpret_cast<const void*>(offsetof(raster::Vertex, u)));
        glEnableVertexAttribArray(position_);
        glEnableVertexAttribArray(coord_);

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(w.room ? GL_TRUE : GL_FALSE);
        if (w.blend == raster::Blend::kOpaque) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            if (w.blend == raster::Blend::kAdd) {
                glBlendFunc(GL_ONE, GL_ONE);
            } else {
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            }
        }
        glClearColor(0, 0, 0, 1);
        glClearDepthf(1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const double ms = TimeFrames([&] {
            if (w.room) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
            glFinish();
        });
        glDeleteBuffers(1, &buffer);
        glDeleteTextures(1, &texture);
        glDeleteRenderbuffers(1, &depth);
        glDeleteRenderbuffers(1, &color);
        glDeleteFramebuffers(1, &framebuffer);
        return glGetError() == GL_NO_ERROR ? ms : -1;
    }

private:
    bool BuildProgram() {
        GLuint program = glCreateProgram();
        for (auto [type, source] : {std::pair{GL_VERTEX_SHADER, kVertexShader},
                                    std::pair{GL_FRAGMENT_SHADER, kFragmentShader}}) {
            GLuint shader = glCreateShader(type);
            glShaderSource(shader, 1, &source, nullptr);
            glCompileShader(shader);
            GLint ok = 0;
            glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
            if (!ok) return Fail("compiling a shader");
            glAttachShader(program, shader);
            glDeleteShader(shader);
        }
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) return Fail("linking the program");
        glUseProgram(program);
        position_ = static_cast<GLuint>(glGetAttribLocation(program, "position"));
        coord_ = static_cast<GLuint>(glGetAttribLocation(program, "coord"));
        glUniform1i(glGetUniformLocation(program, "texture"), 0);
        return true;
    }

    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    GLuint position_ = 0, coord_ = 0;
};

// In the child: every workload's time on llvmpipe, one "name milliseconds" line each.
int RunLlvmpipe() {
    GlPeer peer;
    if (!peer.Start()) return 1;
    for (const Workload& w : kWorkloads)
        std::printf("%s %.4f\n", w.name, peer.Ms(w));
    return 0;
}

// This program again, with --llvmpipe and LP_NUM_THREADS=threads, its output read back.
std::map<std::string, double> LlvmpipeMs(int threads) {
    std::map<std::string, double> times;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return times;
    std::vector<std::string> environment = {"LP_NUM_THREADS=" + std::to_string(threads),
                                            "GALLIUM_DRIVER=llvmpipe", "LIBGL_ALWAYS_SOFTWARE=1"};
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "LP_NUM_THREADS=", 15) && std::strncmp(*e, "GALLIUM_DRIVER=", 15) &&
            std::strncmp(*e, "LIBGL_ALWAYS_SOFTWARE=", 22)) {
            environment.push_back(*e);
        }
    }
    std::vector<char*> envp;
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    char self[] = "/proc/self/exe", flag[] = "--llvmpipe";
    char* argv[] = {self, flag, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return times;
    }
    FILE* in = fdopen(pipeEnds[0], "r");
    char name[128];
    double ms;
    while (in && std::fscanf(in, "%127s %lf", name, &ms) == 2)
        times[name] = ms;
    if (in) std::fclose(in);
    int status = 0;
    waitpid(child, &status, 0);
    return times;
}

}  // namespace

// --threads=N: the thread count of the second column, 8 unless given (the first is always one).
int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--llvmpipe") == 0) return RunLlvmpipe();
    int threads = 8;
    if (!TakeThreadsFlag(argc, argv, 8, threads)) return 2;
    if (argc > 1) {
        std::fprintf(stderr, "usage: bench_peer [--threads=1-8]\n");
        return 2;
    }
    const int threadCounts[] = {1, threads};
    std::map<std::string, double> ours[2], theirs[2];
    for (int i = 0; i < 2; ++i) {
        for (const Workload& w : kWorkloads)
            ours[i][w.name] = OursMs(w, threadCounts[i]);
        theirs[i] = LlvmpipeMs(threadCounts[i]);
        if (theirs[i].empty()) {
            std::fprintf(stderr, "llvmpipe with %d threads did not run\n", threadCounts[i]);
            return 1;
        }
    }
    const std::string oursHeading = "ours " + std::to_string(threads);
    const std::string theirsHeading = "llvmpipe " + std::to_string(threads);
    std::printf("threads: one, then %d (ours: raster threads; llvmpipe: LP_NUM_THREADS)\n",
                threads);
    std::printf("%-26s %10s %10s %7s %10s %10s %7s\n", "workload (ms per frame)", "ours 1",
                "llvmpipe 1", "ratio", oursHeading.c_str(), theirsHeading.c_str(), "ratio");
    for (const Workload& w : kWorkloads) {
        std::printf("%-26s", w.name);
        for (int i = 0; i < 2; ++i) {
            const double a = ours[i][w.name], b = theirs[i][w.name];
            std::printf(" %10.3f %10.3f %7.2f", a, b, b > 0 ? a / b : 0.0);
        }
        std::printf("\n");
    }
    std::printf("ratio: our time over llvmpipe's; below 1 is faster\n");
    return 0;
}
