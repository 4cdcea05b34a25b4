#include "framework/core/Bitmap.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace framework {

TBitmap TBitmap::FromPng(std::span<const std::uint8_t> Png) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, Png.data(), Png.size()))
    throw std::runtime_error(std::string("cannot decode PNG image: ") + image.message);
  image.format = PNG_FORMAT_RGBA;
  TBitmap bitmap{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  bitmap.Pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bitmap.Pixels.data(), 0, nullptr)) {
    std::string message = image.message;
    png_image_free(&image);
    throw std::runtime_error("cannot decode PNG image: " + message);
  }
  return bitmap;
}

void TBitmap::SaveToPng(const std::string& Path) const {
  // Written beside the target and renamed over it, so a reader never sees half a file.
  std::string temporary = Path + ".part";
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(Width);
  image.height = static_cast<png_uint_32>(Height);
  image.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&image, temporary.c_str(), 0, Pixels.data(), 0, nullptr)) {
    std::remove(temporary.c_str());
    throw std::runtime_error("cannot write " + Path + ": " + image.message);
  }
  std::error_code error;
  std::filesystem::rename(temporary, Path, error);
  if (error) {
    std::remove(temporary.c_str());
    throw std::runtime_error("cannot write " + Path + ": " + error.message());
  }
}

}  // namespace framework
