/*
 * Decides whether a path is an image from its leading bytes or, failing that, its extension, and
 * prints the size and format the shared image loader reports.
 */
#include "ImageInfo.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Image.h"

namespace xinfo {

bool looks_like_image(const std::string& path) {
    unsigned char head[4] = {};
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        const std::size_t n = std::fread(head, 1, sizeof head, f);
        std::fclose(f);
        if (n >= 2 && head[0] == 'B' && head[1] == 'M') return true;
        if (n >= 3 && head[0] == 0xff && head[1] == 0xd8 && head[2] == 0xff) return true;
        // A DDS signature needs all four bytes read; a file that cannot be opened falls through to
        // the extension check.
        if (n == 4 && std::memcmp(head, "DDS ", 4) == 0) return true;
    }
    // A damaged image is still named as one.
    const auto dot = path.find_last_of('.');
    if (dot == std::string::npos) return false;
    std::string ending = path.substr(dot + 1);
    // Lowercased so that an ending such as "JPG" matches "jpg".
    std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ending == "bmp" || ending == "jpg" || ending == "jpeg" || ending == "dds";
}

int show_image(const std::string& path) {
    auto image = blix::assets::load_image(path);
    if (!image) {
        std::fprintf(stderr, "%s\n", image.error().c_str());
        return 1;
    }
    std::printf("size %d %d\nformat %s\n", image->width, image->height, image->format);
    return 0;
}

} // namespace xinfo
