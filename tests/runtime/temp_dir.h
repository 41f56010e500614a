/*
 * Makes a uniquely named directory with mkdtemp, builds paths inside it, and writes and reads
 * small text files for tests.
 */
#pragma once
// A scratch directory for one test, removed with everything in it afterwards.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace rr::test {

class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the XXXXXX in place, so it needs a writable buffer; path_ stays empty if it
    // fails.
    std::string pattern = (std::filesystem::temp_directory_path() / "rotraid-test-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDir() {
    // With an error_code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& path() const { return path_; }

  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(path_ / name) << text;
    return *this / name;
  }
  static std::string Read(const std::string& file) {
    std::ifstream f(file);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }

 private:
  std::filesystem::path path_;
};

}  // namespace rr::test
