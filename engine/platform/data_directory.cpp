/*
 * Works out the directory for the game's files and can create it. Get prefers the stored override
 * and otherwise builds the path from the environment afresh, while Create reports filesystem
 * errors as false with a text.
 */
#include "engine/platform/data_directory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace rr {
namespace {

std::filesystem::path& Override() {
  static std::filesystem::path path;
  return path;
}

std::filesystem::path HomeDirectory() {
  // Set but empty counts as missing; otherwise the result would be relative to the working
  // directory.
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  // Services and some containers run without HOME; the password database still knows it.
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
    return entry->pw_dir;
  return std::filesystem::current_path();
}

}  // namespace

std::filesystem::path DataDirectory::Get() { return Override().empty() ? Default() : Override(); }

void DataDirectory::Set(std::filesystem::path directory) { Override() = std::move(directory); }

std::filesystem::path DataDirectory::Default() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    std::filesystem::path base(xdg);
    if (base.is_absolute()) return base / "rotraid";
  }
  return HomeDirectory() / ".local" / "share" / "rotraid";
}

bool DataDirectory::Create(std::string* error) { return Create(Get(), error); }

bool DataDirectory::Create(const std::filesystem::path& directory, std::string* error) {
  // With an error_code, filesystem failures come back as values instead of exceptions. The
  // caller's error string is written only on failure and may be null.
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  // create_directories reports success without creating anything when the path is a file.
  if (!ec && !std::filesystem::is_directory(directory, ec) && !ec)
    ec = std::make_error_code(std::errc::not_a_directory);
  if (ec && error) *error = "cannot create " + directory.string() + ": " + ec.message();
  return !ec;
}

}  // namespace rr
