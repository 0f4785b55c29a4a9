/*
 * Shows the CPU renderer's image in a window, copying only what changed where it can.
 * prepareFrame() belongs before drawing and fits the image to the window; present() comes after it
 * and compares frame counts to choose between the damaged boxes and the whole picture. showAll_
 * links the two: a resize sets it, and a successful present clears it.
 */
#include "engine/sdl/SdlWindowSurface.h"

#include <algorithm>
#include <vector>

#include "engine/Log.h"
#include "engine/sdl/SdlWindowParts.h"

namespace engine {

namespace {
Size windowPixels(SDL_Window* window) {
    // A size of 0, also left by a failed query, becomes 1, so the image is never empty.
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window, &w, &h);
    return {static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1))};
}
}  // namespace

SdlWindowSurface::SdlWindowSurface(SDL_Window* window)
    : window_(window),
      renderer_(static_cast<int>(windowPixels(window).width),
                static_cast<int>(windowPixels(window).height)) {}

void SdlWindowSurface::prepareFrame() {
    const Size size = windowPixels(window_);
    const Image& image = renderer_.image();
    if (image.width() != static_cast<int>(size.width) ||
        image.height() != static_cast<int>(size.height)) {
        renderer_.resize(static_cast<int>(size.width), static_cast<int>(size.height));
        showAll_ = true;
    }
}

bool SdlWindowSurface::present() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) {
        // Both failures share this flag, so a fault that repeats every frame is logged once.
        if (!failureLogged_) log("SdlWindowSurface: no window surface: %s", SDL_GetError());
        failureLogged_ = true;
        return false;
    }
    const Image& image = renderer_.image();
    // The window may change size between prepareFrame() and here. An 800 by 600 image on a 780 by
    // 620 surface gives 780 by 600, which lies inside both.
    const PixelBox whole{0, 0, std::min(image.width(), surface->w),
                         std::min(image.height(), surface->h)};
    std::vector<PixelBox> boxes;
    // The damage is that of the last frame only: after a frame that was not shown, all of it.
    if (renderer_.frameCount() == shownFrame_ && !showAll_) return true;  // no new frame
    // If frame 7 was shown and the count is now 9, the damage of frame 8 is lost, so everything is
    // copied.
    if (renderer_.frameCount() != shownFrame_ + 1) showAll_ = true;
    shownFrame_ = renderer_.frameCount();
    if (showAll_) {
        boxes.push_back(whole);
    } else {
        for (const PixelBox& box : renderer_.frameDamage()) {
            const PixelBox shown = box.intersect(whole);
            if (!shown.empty()) boxes.push_back(shown);
        }
    }
    if (boxes.empty()) return true;  // nothing changed: the window keeps its picture
    std::vector<SDL_Rect> rects;
    rects.reserve(boxes.size());
    for (const PixelBox& box : boxes)
        rects.push_back({box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0});
    copyRgbaToSurface(surface, image.pixels().data(), image.width() * 4, rects.data(),
                      static_cast<int>(rects.size()));
    if (SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) != 0) {
        if (!failureLogged_) log("SdlWindowSurface: cannot show the frame: %s", SDL_GetError());
        failureLogged_ = true;
        return false;
    }
    // Reached only after a successful update, so a full copy that failed is tried again on the
    // next call, even without a new frame.
    showAll_ = false;
    return true;
}

}  // namespace engine
