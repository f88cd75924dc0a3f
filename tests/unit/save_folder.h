// A working folder of its own for a test that saves: a fresh temporary folder with an empty
// grafika/ (and, on request, the frame overlay linked in from the run folder), entered for the
// test's life and removed afterwards. The shared pictures were loaded before, from the run folder.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class save_folder {
public:
  explicit save_folder(bool with_overlay = false) {
    char name[] = "/tmp/quadrille-saves-XXXXXX";
    run_folder = std::filesystem::current_path();
    folder = mkdtemp(name);
    std::filesystem::create_directory(folder / "grafika");
    if (with_overlay) std::filesystem::create_symlink(run_folder / "grafika/pl2.png", folder / "grafika/pl2.png");
    std::filesystem::current_path(folder);
  }
  ~save_folder() {
    std::filesystem::current_path(run_folder);
    std::filesystem::remove_all(folder);
  }
  save_folder(const save_folder &) = delete;
  save_folder &operator=(const save_folder &) = delete;

  std::filesystem::path folder, run_folder;
};

inline bool file_exists(const std::string &path) { return std::filesystem::exists(path); }

inline std::string file_bytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void write_bytes(const std::string &path, const std::string &bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}
