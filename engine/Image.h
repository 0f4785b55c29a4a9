#pragma once
// Image: a CPU picture of 8-bit RGBA pixels, rows from the top, not premultiplied.
//
//   engine::Image image;
//   if (engine::Image::loadPng("/abs/path/page.png", image)) { ... image.pixelAt(x, y) ... }
//   engine::Image::decodePng(bytes, image);       // from memory
//   image.savePng("/tmp/shot.png");
//
// Pictures of texture packs, glyph runs of labels and headless screenshots are all Images; a
// renderer backend uploads them as it needs.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct Rgba {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;
    constexpr bool operator==(const Rgba& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
};

class Image {
  public:
    // The largest side a picture may have; larger files are refused.
    static constexpr int MAX_SIDE = 4096;

    Image() = default;
    Image(int width, int height, Rgba fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    // width * height * 4 bytes, row 0 first.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t>& pixels() { return pixels_; }

    // A pixel; (0, 0) is the top-left. Out-of-range reads give transparent black.
    Rgba pixelAt(int x, int y) const;
    void setPixel(int x, int y, Rgba color);
    void fill(Rgba color);

    // False (and a log line naming the file) when the file is missing or not a readable PNG.
    static bool loadPng(const std::filesystem::path& path, Image& out);
    static bool decodePng(const std::string& bytes, Image& out);
    bool savePng(const std::filesystem::path& path) const;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
