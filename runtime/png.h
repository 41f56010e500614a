#pragma once
// PNG files for screenshots (stb_image_write underneath).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rr {

// RGBA rows from the top down; the alpha channel is written as opaque. False (and *error
// says why) when the file cannot be written.
bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error);

}  // namespace rr
