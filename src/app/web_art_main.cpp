// tovik_web_art: draws the web page's pictures from the game's own art into a folder (the
// browser bundle): the app icons at 192 and 512 pixels and the backdrop beside the game.
// Built with the browser bundle and run under node while it is built (CMakeLists.txt).
//
//   node tovik_web_art.js DIR
#include <cstdio>
#include <string>

#include "content/art/app_pictures.h"

#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wmissing-field-initializers"
#pragma clang diagnostic ignored "-Wunused-function"
#pragma clang diagnostic ignored "-Wunused-parameter"
#pragma clang diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
#pragma clang diagnostic pop

namespace {

void append(void* context, void* data, int size) {
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), size_t(size));
}

bool writePng(const eng::Texture& t, const std::string& path) {
    std::string png;
    if (!stbi_write_png_to_func(append, &png, t.width, t.height, 4, t.pixels.data(), t.width * 4)) {
        std::fprintf(stderr, "tovik_web_art: cannot encode %s\n", path.c_str());
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && std::fwrite(png.data(), 1, png.size(), f) == png.size();
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok) std::fprintf(stderr, "tovik_web_art: cannot write %s\n", path.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tovik_web_art DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    const art::RunArt run = art::makeRunArt();
    bool ok = writePng(*art::drawAppIcon(run, 192), dir + "/icon-192.png");
    ok = writePng(*art::drawAppIcon(run, 512), dir + "/icon-512.png") && ok;
    ok = writePng(*art::drawPageBackdrop(run, 1024, 512), dir + "/backdrop.png") && ok;
    return ok ? 0 : 1;
}
