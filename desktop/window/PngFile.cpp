/*
 * Turns the game into a FrameSource and saves one frame of such a source as a PNG. The game's
 * overload reads the surface size from the status and hands over to the general one, which draws
 * into its own buffer and leaves the window's kept frame alone.
 */
#include "desktop/window/PngFile.h"

#include <vector>

#include "engine/sdl/SdlPng.h"

namespace desktop {

FrameSource gameFrames(HalmaNuvi* game) {
    // The lambda holds the bare pointer, so the game must outlive the returned source.
    return [game](uint8_t* pixels, int32_t width, int32_t height, int32_t stride, int format,
                  int keep, HalmaNuviBox* boxes, int32_t maxBoxes, int32_t* boxCount) {
        return halma_nuvi_render_into(game, pixels, width, height, stride, format, keep, boxes,
                                      maxBoxes, boxCount);
    };
}

bool saveFramePng(HalmaNuvi* game, const std::filesystem::path& path, std::string& error) {
    HalmaNuviStatus status{};
    if (halma_nuvi_status(game, &status) != HALMA_NUVI_OK) {
        error = halma_nuvi_last_error();
        return false;
    }
    return saveFramePng(gameFrames(game), status.width, status.height, path, error);
}

bool saveFramePng(const FrameSource& frames, int width, int height,
                  const std::filesystem::path& path, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "no frame to save";
        return false;
    }
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    int32_t boxCount = 0;
    // The buffer is new, so keep is 0, and no boxes are requested because the whole image is
    // saved.
    const int result = frames(rgba.data(), width, height, width * 4, HALMA_NUVI_PIXELS_RGBA, 0,
                              nullptr, 0, &boxCount);
    if (result != HALMA_NUVI_OK) {
        error = halma_nuvi_last_error();
        // A source other than the game can fail without leaving a library message.
        if (error.empty()) error = "the game drew no frame";
        return false;
    }
    return engine::savePng(rgba.data(), width, height, width * 4, path.string(), error);
}

}  // namespace desktop
