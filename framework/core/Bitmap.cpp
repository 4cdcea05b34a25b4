/*
 * Converts between PNG bytes and 8-bit RGBA pixels through libpng's simplified API, turning its
 * failures into exceptions that carry its message.
 */
#include "core/Bitmap.h"

#include <png.h>

#include <stdexcept>
#include <string>

namespace framework {

TBitmap TBitmap::FromPng(std::span<const std::uint8_t> Png) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, Png.data(), Png.size()))
    throw std::runtime_error(std::string("cannot decode PNG image: ") + image.message);
  // Has libpng convert whatever the file holds to RGBA; it must be set before PNG_IMAGE_SIZE,
  // which works out the buffer from it.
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

// libpng learns the extent of the pixels from Width and Height alone, so Pixels must match them.
std::vector<std::uint8_t> TBitmap::ToPng() const {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(Width);
  image.height = static_cast<png_uint_32>(Height);
  image.format = PNG_FORMAT_RGBA;
  // The first call only measures.
  png_alloc_size_t size = 0;
  std::vector<std::uint8_t> png;
  if (png_image_write_to_memory(&image, nullptr, &size, 0, Pixels.data(), 0, nullptr)) {
    png.resize(size);
    if (png_image_write_to_memory(&image, png.data(), &size, 0, Pixels.data(), 0, nullptr)) {
      // The second call puts the count of bytes written back into size.
      png.resize(size);
      return png;
    }
  }
  throw std::runtime_error(std::string("cannot encode PNG image: ") + image.message);
}

}  // namespace framework
