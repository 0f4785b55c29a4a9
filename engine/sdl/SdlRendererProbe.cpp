/*
 * Times a fixed test scene on an SDL accelerated renderer and can do so in a forked child. The
 * parent opens a pipe, forks and waits; the child starts SDL video, runs the in-process probe, and
 * sends one fixed-size record back. Inside the probe, a hidden window leads to a renderer, two
 * textures, some untimed frames and then the timed ones. Failures end in a result whose
 * accelerated flag is false, so callers test that flag before using the time. The directory check
 * at the end is independent of SDL.
 */
#include "engine/sdl/SdlRendererProbe.h"

#include <SDL.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

namespace engine {

namespace {
constexpr int WARM_UP_FRAMES = 3;
constexpr int MEASURED_FRAMES = 10;
constexpr int SPRITES = 300;
constexpr int SPRITE_SIZE = 64;

// Returns a texture the caller must destroy, or nullptr. Alpha is 0 on every third texel and
// `alpha` on the others, so even the 255 background goes through blending with transparent texels
// in it.
SDL_Texture* makeTexture(SDL_Renderer* renderer, int w, int h, uint8_t alpha) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!texture) return nullptr;
    std::vector<uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        // The cast wraps at 256, giving a repeating ramp: texel 300 gets red 44.
        pixels[i] = static_cast<uint8_t>(i / 4);
        pixels[i + 1] = 90;
        pixels[i + 2] = 160;
        pixels[i + 3] = (i / 4) % 3 == 0 ? 0 : alpha;
    }
    SDL_UpdateTexture(texture, nullptr, pixels.data(), w * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

void drawFrame(SDL_Renderer* renderer, SDL_Texture* background, SDL_Texture* sprite, int w, int h,
               int frame) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, background, nullptr, nullptr);
    for (int i = 0; i < SPRITES; ++i) {
        // Positions depend only on the indices and the size, so runs are comparable. With w =
        // 1280, sprite 30 sits at 1590 % 1280 = 310 in frame 0 and at 311 in frame 1.
        const float x = static_cast<float>((i * 53 + frame) % w);
        const float y = static_cast<float>((i * 97) % h);
        const float s = static_cast<float>(SPRITE_SIZE);
        const SDL_Color c{255, 255, 255, 200};
        // The 3-pixel offsets keep the quad from being an axis-aligned rectangle: from (0, 0) the
        // corners are (0, 0), (64, 3), (61, 64) and (0, 61).
        const SDL_Vertex v[4] = {{{x, y}, c, {0, 0}},
                                 {{x + s, y + 3}, c, {1, 0}},
                                 {{x + s - 3, y + s}, c, {1, 1}},
                                 {{x, y + s - 3}, c, {0, 1}}};
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer, sprite, v, 4, indices, 6);
    }
    // Reading a pixel back waits until the frame is really drawn.
    SDL_Rect one{0, 0, 1, 1};
    uint32_t pixel = 0;
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
}
}  // namespace

RendererProbe probeAcceleratedRenderer(int width, int height) {
    RendererProbe probe;
    SDL_Window* window =
        SDL_CreateWindow("probe", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                         SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return probe;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    SDL_RendererInfo info;
    // A software OpenGL passes this test, since SDL still reports it as accelerated; the measured
    // time is what tells it apart.
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
        !(info.flags & SDL_RENDERER_SOFTWARE) && SDL_strcmp(info.name, "software") != 0) {
        probe.accelerated = true;
        probe.name = info.name;
        int w = width, h = height;
        // On a high-DPI screen the output can be larger than the window, such as 2560x1440 for
        // 1280x720, and the scene has to fill the real pixels.
        SDL_GetRendererOutputSize(renderer, &w, &h);
        SDL_Texture* background = makeTexture(renderer, w, h, 255);
        SDL_Texture* sprite = makeTexture(renderer, SPRITE_SIZE, SPRITE_SIZE, 180);
        if (background && sprite) {
            // First-use costs such as uploads and shader set-up fall into these frames, before the
            // clock is first read.
            for (int f = 0; f < WARM_UP_FRAMES; ++f)
                drawFrame(renderer, background, sprite, w, h, f);
            const std::clock_t start = std::clock();
            for (int f = 0; f < MEASURED_FRAMES; ++f)
                drawFrame(renderer, background, sprite, w, h, f);
            // For example, 50,000 ticks at 1,000,000 per second are 50 ms, or 5 ms for each of the
            // 10 frames.
            probe.cpuMsPerFrame = 1000.0 * static_cast<double>(std::clock() - start) /
                                  CLOCKS_PER_SEC / MEASURED_FRAMES;
        } else {
            // Without both textures nothing was timed, and a cost of 0 would otherwise look like a
            // very fast renderer.
            probe.accelerated = false;
        }
        if (background) SDL_DestroyTexture(background);
        if (sprite) SDL_DestroyTexture(sprite);
    }
    if (renderer) SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    return probe;
}

namespace {

// What the child writes to its parent: fixed size, one write.
struct ProbeAnswer {
    int accelerated;
    double cpuMsPerFrame;
    char name[64];
};

// Fills `data` completely or returns false. The deadline covers the whole transfer, so the
// remaining wait is worked out afresh on each pass and neither partial reads nor signals extend
// it.
bool readAll(int fd, void* data, std::size_t size, int timeoutMs) {
    auto* bytes = static_cast<char*>(data);
    std::size_t got = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (got < size) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t n = read(fd, bytes + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        // Zero means the writing end was closed before the full record arrived.
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

RendererProbe probeAcceleratedRendererApart(int width, int height, int timeoutMs) {
    RendererProbe probe;
    int fds[2];
    if (pipe(fds) != 0) return probe;
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return probe;
    }
    if (child == 0) {
        // The child: its own SDL video, one probe, the answer, and out without running the
        // parent's exit handlers.
        close(fds[0]);
        // Zeroed first, so a failed video start still sends a valid "not accelerated" record, and
        // the name stays terminated after at most 63 copied characters.
        ProbeAnswer answer{};
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            const RendererProbe found = probeAcceleratedRenderer(width, height);
            answer.accelerated = found.accelerated ? 1 : 0;
            answer.cpuMsPerFrame = found.cpuMsPerFrame;
            std::strncpy(answer.name, found.name.c_str(), sizeof answer.name - 1);
        }
        const ssize_t written = write(fds[1], &answer, sizeof answer);
        _exit(written == static_cast<ssize_t>(sizeof answer) ? 0 : 1);
    }
    // The parent must drop its own writing end, or a child that dies early would never show up as
    // end of file and the full timeout would pass.
    close(fds[1]);
    ProbeAnswer answer{};
    const bool answered = readAll(fds[0], &answer, sizeof answer, timeoutMs);
    close(fds[0]);
    // Killing comes before waitpid, which would otherwise block for as long as a stuck child runs.
    // Waiting in both cases keeps the child from staying a zombie.
    if (!answered) kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!answered) return probe;
    answer.name[sizeof answer.name - 1] = '\0';
    probe.accelerated = answer.accelerated != 0;
    probe.cpuMsPerFrame = answer.cpuMsPerFrame;
    probe.name = answer.name;
    return probe;
}

bool hasRenderNode(const char* renderNodes) {
    std::error_code error;
    // With the error code overload a missing directory gives an empty range instead of an
    // exception, so the answer is false.
    for (const auto& entry : std::filesystem::directory_iterator(renderNodes, error)) {
        // Matches a prefix: "renderD128" counts, "card0" does not.
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    }
    return false;
}

}  // namespace engine
