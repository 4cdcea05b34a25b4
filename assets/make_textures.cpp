// Regenerates the plant textures that ship in this folder:
//   make_textures OUTPUT_DIR
// writes OUTPUT_DIR/grass_tuft.png and OUTPUT_DIR/flowering_plant.png.

#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "TextureArt.h"

namespace {

bool WritePng(const std::filesystem::path& path, const sylvaro::assets::RgbaImage& image, std::string& error) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  const int rowStride = image.width * 4;
  if (png_image_write_to_file(&png, path.string().c_str(), 0, image.pixels.data(), rowStride, nullptr) == 0) {
    error = "cannot write " + path.string() + ": " + png.message;
    png_image_free(&png);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_textures OUTPUT_DIR\n");
    return 1;
  }
  const std::filesystem::path outputDir = argv[1];
  std::error_code ec;
  if (!std::filesystem::is_directory(outputDir, ec)) {
    std::fprintf(stderr, "make_textures: %s is not a directory\n", outputDir.string().c_str());
    return 1;
  }

  struct Output {
    const char* name;
    sylvaro::assets::RgbaImage (*paint)();
  };
  const Output outputs[] = {
      {"grass_tuft.png", &sylvaro::assets::PaintGrassTuft},
      {"flowering_plant.png", &sylvaro::assets::PaintFloweringPlant},
  };
  for (const Output& output : outputs) {
    std::string error;
    if (!WritePng(outputDir / output.name, output.paint(), error)) {
      std::fprintf(stderr, "make_textures: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
