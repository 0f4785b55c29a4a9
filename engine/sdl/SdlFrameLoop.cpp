#include "engine/sdl/SdlFrameLoop.h"

#include <SDL.h>

#include <algorithm>

#include "engine/Director.h"
#include "engine/RateReport.h"
#include "engine/sdl/SdlDisplay.h"
#include "engine/sdl/SdlInput.h"

namespace engine {

SdlFrameLoop::SdlFrameLoop(SdlDisplay& display, SdlInput* input, Director& director)
    : display_(display), input_(input), director_(director) {}

bool SdlFrameLoop::run(const FrameCallback& beforeFrame) {
    return display_.headless() || !input_ ? runHeadless(beforeFrame) : runWindowed(beforeFrame);
}

bool SdlFrameLoop::runHeadless(const FrameCallback& beforeFrame) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 start = SDL_GetPerformanceCounter();
    double gameTime = 0.0;
    while (!director_.isEnded()) {
        const double dt = director_.getAnimationInterval();
        if (beforeFrame && !beforeFrame(dt)) break;
        director_.mainLoop(dt);
        ++frames_;
        gameTime += dt;
        if (pace_ > 0.0) {
            // Measured from the start, so that slow frames are made up and time does not drift.
            const double ahead =
                gameTime / pace_ - (SDL_GetPerformanceCounter() - start) / frequency;
            if (ahead > 0.001) SDL_Delay(static_cast<Uint32>(ahead * 1000.0));
        }
    }
    return false;
}

bool SdlFrameLoop::runWindowed(const FrameCallback& beforeFrame) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    RateReport report(reportEvery_);
    while (!director_.isEnded()) {
        SDL_Event event;
        if (!director_.isAnimating() && SDL_WaitEventTimeout(&event, 100)) {
            // Stopped: nothing is drawn, so sleep until something happens.
            display_.noticeEvent(event);
            if (!input_->handle(event)) return true;
        }
        while (SDL_PollEvent(&event)) {
            display_.noticeEvent(event);
            if (!input_->handle(event)) return true;
        }

        const Uint64 now = SDL_GetPerformanceCounter();
        const double dt = std::clamp((now - last) / frequency, 0.0, MAX_STEP);
        last = now;
        if (beforeFrame && !beforeFrame(dt)) break;
        const bool drawing = director_.isAnimating();
        display_.prepareFrame();
        director_.mainLoop(dt);
        ++frames_;
        if (!drawing) continue;
        display_.present();
        report.frameShown();

        // Vsync holds presenting until the display's refresh; a frame that came back in less
        // than half the interval was not held (no vsync, or one that does not wait), so the
        // loop sleeps out the rest instead of drawing the same picture again at once.
        const double spent = (SDL_GetPerformanceCounter() - now) / frequency;
        const double interval = director_.getAnimationInterval();
        if (!display_.vsync() || spent < interval / 2) {
            const double rest = interval - spent;
            if (rest > 0.001) SDL_Delay(static_cast<Uint32>(rest * 1000.0));
        }
    }
    return false;
}

}  // namespace engine
