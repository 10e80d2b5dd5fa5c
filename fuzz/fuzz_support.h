#pragma once
// What the fuzz targets share: a private working folder, on a memory file
// system where there is one (a save's fsync then costs nothing), removed at
// the end of the run, and a check
// that stops the run with a report when an expectation fails.

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace varnelle::fuzz {

// The folder itself, removed with everything in it when the run ends.
struct WorkFolder {
  std::string path;
  WorkFolder() {
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                           ? "/dev/shm"
                                           : std::filesystem::temp_directory_path();
    path = (base / "varnelle-fuzz-XXXXXX").string();
    if (::mkdtemp(path.data()) == nullptr) ::abort();
  }
  ~WorkFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

inline const std::string& WorkDir() {
  static const WorkFolder folder;
  return folder.path;
}

inline void WriteFile(const std::string& path, std::string_view content) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(content.data(), content.size());
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

[[noreturn]] inline void Fail(const char* what, std::string_view detail = {}) {
  fprintf(stderr, "expectation failed: %s\n%.*s\n", what, static_cast<int>(detail.size()),
          detail.data());
  ::abort();
}

}  // namespace varnelle::fuzz

#define FUZZ_EXPECT(condition, detail)                            \
  do {                                                            \
    if (!(condition)) ::varnelle::fuzz::Fail(#condition, detail); \
  } while (false)
