// Regenerates the plant textures that ship in this folder:
//   make_textures OUTPUT_DIR
// writes OUTPUT_DIR/grass_tuft.png and OUTPUT_DIR/flowering_plant.png.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TextureArt.h"

namespace {

// Throws std::runtime_error naming the file when it cannot be written whole.
void WritePng(const std::filesystem::path& path, const framework::TBitmap& image) {
  // Encoding comes before the file is opened, so an exception here leaves an existing PNG
  // untouched.
  const std::vector<std::uint8_t> png = image.ToPng();
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // Closing flushes the buffered bytes, so the check below also catches a failure in that last
  // write, as well as a failed open.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_textures OUTPUT_DIR\n");
    return 1;
  }
  const std::filesystem::path outputDir = argv[1];
  std::error_code ec;
  // The error_code overload returns false instead of throwing, which matters because this call is
  // outside the try block. The directory must already exist.
  if (!std::filesystem::is_directory(outputDir, ec)) {
    std::fprintf(stderr, "make_textures: %s is not a directory\n", outputDir.string().c_str());
    return 1;
  }

  struct Output {
    const char* name;
    framework::TBitmap (*paint)();
  };
  const Output outputs[] = {
      {"grass_tuft.png", &sylvaro::assets::PaintGrassTuft},
      {"flowering_plant.png", &sylvaro::assets::PaintFloweringPlant},
  };
  try {
    // Each image is painted and written before the next, so if the second fails, the first new PNG
    // stays on disk.
    for (const Output& output : outputs) WritePng(outputDir / output.name, output.paint());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_textures: %s\n", error.what());
    return 1;
  }
  return 0;
}
