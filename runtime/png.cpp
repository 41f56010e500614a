/*
 * Packs RGBA rows into RGB, encodes them as PNG in memory and only then opens the file, so a
 * failed encoding leaves an existing file untouched.
 */
#include "runtime/png.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <stb/stb_image_write.h>

namespace rr {
namespace {

// Receives encoded bytes from stb; context is the vector they are added to.
void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error) {
  // Widening before multiplying keeps the size from overflowing int: 40000 x 30000 x 4 is 4.8
  // billion. A longer buffer is accepted and its tail ignored.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
    if (error) *error = "no image to write";
    return false;
  }
  // A screenshot of a framebuffer whose alpha is not 1 everywhere should still look opaque.
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  for (std::size_t i = 0, n = static_cast<std::size_t>(width) * height; i < n; ++i)
    std::memcpy(&rgb[i * 3], &rgba[i * 4], 3);
  std::vector<std::uint8_t> encoded;
  if (!stbi_write_png_to_func(Append, &encoded, width, height, 3, rgb.data(), width * 3)) {
    if (error) *error = "PNG encoding failed";
    return false;
  }
  std::FILE* f = std::fopen(file.c_str(), "wb");
  bool ok = f && std::fwrite(encoded.data(), 1, encoded.size(), f) == encoded.size();
  // Kept before fclose, which can change errno.
  const int savedErrno = errno;
  // fclose flushes buffered bytes, so a full disk may show only here.
  if (f && std::fclose(f) != 0) ok = false;
  if (!ok) {
    if (error) *error = "cannot write " + file.string() + ": " + std::strerror(savedErrno ? savedErrno : errno);
    return false;
  }
  return true;
}

}  // namespace rr
