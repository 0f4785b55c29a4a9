/*
 * Pixels live in one tightly packed vector, four bytes per pixel, and libpng's simplified API
 * reads into it and writes from it directly. loadPng() reads the whole file into memory and leaves
 * the rest to decodePng(), so both apply the same size limit.
 */
#include "engine/Image.h"

#include <png.h>

#include <fstream>
#include <sstream>

#include "engine/Log.h"

namespace engine {

Image::Image(int width, int height, Rgba fill)
    : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0) {
    // Negative sides have become 0 by now. The cast widens the product before it is multiplied, so
    // it is not computed in int.
    pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4);
    this->fill(fill);
}

Rgba Image::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    // In a picture 10 wide, (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Rgba color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

void Image::fill(Rgba color) {
    for (std::size_t i = 0; i + 3 < pixels_.size(); i += 4) {
        pixels_[i] = color.r;
        pixels_[i + 1] = color.g;
        pixels_[i + 2] = color.b;
        pixels_[i + 3] = color.a;
    }
}

bool Image::decodePng(const std::string& bytes, Image& out) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        log("Image: not a PNG (%s)", png.message);
        return false;
    }
    // Checked after the header and before the pixel buffer is allocated, so a file claiming huge
    // sides costs no memory; the largest accepted picture takes 4096 * 4096 * 4 bytes, 64 MiB.
    if (png.width == 0 || png.height == 0 || png.width > MAX_SIDE || png.height > MAX_SIDE) {
        log("Image: PNG of %ux%u refused (at most %d per side)", png.width, png.height, MAX_SIDE);
        png_image_free(&png);
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    Image image(static_cast<int>(png.width), static_cast<int>(png.height));
    // A row stride of 0 tells libpng the rows are packed without padding, as pixels_ holds them.
    if (!png_image_finish_read(&png, nullptr, image.pixels_.data(), 0, nullptr)) {
        log("Image: broken PNG (%s)", png.message);
        png_image_free(&png);
        return false;
    }
    // out is touched only on success; after a failed decode the caller keeps the picture it had.
    out = std::move(image);
    return true;
}

bool Image::loadPng(const std::filesystem::path& path, Image& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log("Image: cannot open %s", path.string().c_str());
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (!decodePng(buffer.str(), out)) {
        log("Image: cannot decode %s", path.string().c_str());
        return false;
    }
    return true;
}

bool Image::savePng(const std::filesystem::path& path) const {
    if (empty()) return false;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width_);
    png.height = static_cast<png_uint_32>(height_);
    png.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&png, path.string().c_str(), 0, pixels_.data(), 0, nullptr)) {
        log("Image: cannot write %s (%s)", path.string().c_str(), png.message);
        return false;
    }
    return true;
}

}  // namespace engine
