// halma_packer: packs rasterised pictures into one page and writes its description.
//
//   halma_packer plist <list> <out.plist> <out.png>   texture pack frame description
//   halma_packer atlas <list> <out.atlas> <out.png>   skeleton atlas page
//
// <list> holds one picture per line: "<name><TAB><png file>". Pictures are stored untrimmed
// and unrotated, so every frame's source size is its picture size.
#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "content/packer/Packer.h"

namespace {

// One line of the list and its decoded pixels: four bytes a pixel, rows packed without padding.
// The size and the pixels stay empty until readPicture fills them.
struct Picture {
    std::string name;
    std::string file;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

// Decodes in libpng's two steps: the first reads the header, which gives the size, and the second
// fills a buffer sized from it. A failure prints libpng's message and returns false.
bool readPicture(Picture& picture) {
    png_image image;
    // libpng's simplified interface needs the struct zeroed and its version set before the first
    // call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, picture.file.c_str())) {
        std::cerr << picture.file << ": " << image.message << "\n";
        return false;
    }
    // Set between the two steps, this makes libpng convert grey, palette or 16-bit pictures to
    // 8-bit RGBA. PNG_IMAGE_SIZE depends on the format, so it has to come before the resize.
    image.format = PNG_FORMAT_RGBA;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, which the row copy in main counts on. No
    // background colour is needed because the alpha channel is kept.
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) {
        std::cerr << picture.file << ": " << image.message << "\n";
        return false;
    }
    return true;
}

// The buffer must hold width * height * 4 bytes in packed rows, as the stride of 0 passed below
// tells libpng.
bool writePage(const std::string& file, int width, int height,
               const std::vector<unsigned char>& rgba) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, file.c_str(), 0, rgba.data(), 0, nullptr)) {
        std::cerr << file << ": " << image.message << "\n";
        return false;
    }
    return true;
}

// Drops the folders, so the description names the page by file name alone: "out/page.png" gives
// "page.png", and a path without a slash comes back whole.
std::string baseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Works character by character on the input, so the ampersand of a replacement is not escaped a
// second time. Quotes pass unchanged, which is fine in element text but would not be in an
// attribute.
std::string xmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// Expects items already placed by packItems. A 30 by 20 picture at x 32, y 0 gets the frame
// {{32,0},{30,20}}; the padding is not part of it.
void writePlist(std::ostream& out, const std::vector<content::PackItem>& items,
                const std::string& pageFile, content::PageSize page) {
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        << "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
    for (const auto& item : items) {
        out << "    <key>" << xmlEscape(item.name) << "</key>\n    <dict>\n"
            << "      <key>frame</key><string>{{" << item.x << "," << item.y << "},{" << item.width
            << "," << item.height << "}}</string>\n"
            << "      <key>offset</key><string>{0,0}</string>\n"
            << "      <key>rotated</key><false/>\n"
            << "      <key>sourceColorRect</key><string>{{0,0},{" << item.width << ","
            << item.height << "}}</string>\n"
            << "      <key>sourceSize</key><string>{" << item.width << "," << item.height
            << "}</string>\n    </dict>\n";
    }
    out << "  </dict>\n  <key>metadata</key>\n  <dict>\n"
        << "    <key>format</key><integer>2</integer>\n"
        << "    <key>textureFileName</key><string>" << xmlEscape(pageFile) << "</string>\n"
        << "    <key>size</key><string>{" << page.width << "," << page.height << "}</string>\n"
        << "  </dict>\n</dict>\n</plist>\n";
}

// Names are written raw, one to a line, so they must hold no line break; main reads them with
// getline, which ensures that.
void writeAtlas(std::ostream& out, const std::vector<content::PackItem>& items,
                const std::string& pageFile, content::PageSize page) {
    out << "\n"
        << pageFile << "\nsize: " << page.width << "," << page.height
        << "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (const auto& item : items) {
        out << item.name << "\n  rotate: false\n  xy: " << item.x << ", " << item.y
            << "\n  size: " << item.width << ", " << item.height << "\n  orig: " << item.width
            << ", " << item.height << "\n  offset: 0, 0\n  index: -1\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The count is tested first, so argv[1] is not read when it is absent. Wrong usage exits with
    // 2, a failure in the work with 1.
    if (argc != 5 || (std::strcmp(argv[1], "plist") != 0 && std::strcmp(argv[1], "atlas") != 0)) {
        std::cerr << "usage: halma_packer plist|atlas <list> <out description> <out.png>\n";
        return 2;
    }
    const bool plist = std::strcmp(argv[1], "plist") == 0;
    std::ifstream list(argv[2]);
    if (!list) {
        std::cerr << argv[2] << ": cannot read the picture list\n";
        return 1;
    }
    std::vector<Picture> pictures;
    std::string line;
    while (std::getline(list, line)) {
        if (line.empty()) continue;
        // The first tab splits the line, so a name cannot contain one, while later tabs belong to
        // the file path.
        size_t tab = line.find('\t');
        if (tab == std::string::npos) {
            std::cerr << argv[2] << ": line without a tab: " << line << "\n";
            return 1;
        }
        Picture picture;
        picture.name = line.substr(0, tab);
        picture.file = line.substr(tab + 1);
        // Both descriptions identify a frame by its name, so a repeated one would be ambiguous.
        // The test comes before the file is decoded.
        for (const auto& other : pictures) {
            if (other.name == picture.name) {
                std::cerr << argv[2] << ": picture named twice: " << picture.name << "\n";
                return 1;
            }
        }
        if (!readPicture(picture)) return 1;
        pictures.push_back(std::move(picture));
    }

    // Built in the order of the pictures, which packItems keeps, so items[i] is the place of
    // pictures[i] in the copy below.
    std::vector<content::PackItem> items;
    for (const auto& picture : pictures)
        items.push_back({picture.name, picture.width, picture.height});
    content::PageSize page = content::packItems(items);
    if (page.width == 0) {
        std::cerr << argv[2] << ": pictures do not fit on one " << content::MAX_PAGE_SIDE
                  << " page\n";
        return 1;
    }

    // Zero bytes are transparent black, so the padding and the unused parts of the page need no
    // further work.
    std::vector<unsigned char> rgba(static_cast<size_t>(page.width) * page.height * 4, 0);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const Picture& picture = pictures[i];
        for (int row = 0; row < picture.height; ++row) {
            // Page and picture rows differ in length, so each row is copied on its own. On a
            // 64-wide page, row 1 of a 30-wide picture at x 32, y 0 goes from byte 120 of the
            // picture to byte (64 + 32) * 4 = 384 of the page, 120 bytes long.
            std::memcpy(
                &rgba[(static_cast<size_t>(items[i].y + row) * page.width + items[i].x) * 4],
                &picture.rgba[static_cast<size_t>(row) * picture.width * 4],
                static_cast<size_t>(picture.width) * 4);
        }
    }
    // The page goes out before the description, so a page that cannot be written leaves no new
    // description naming it.
    if (!writePage(argv[4], page.width, page.height, rgba)) return 1;

    std::ostringstream text;
    if (plist)
        writePlist(text, items, baseName(argv[4]), page);
    else
        writeAtlas(text, items, baseName(argv[4]), page);
    std::ofstream out(argv[3]);
    out << text.str();
    if (!out) {
        std::cerr << argv[3] << ": cannot write\n";
        return 1;
    }
    return 0;
}
