// Names of the asset files and the check that they are all there before anything is drawn.
#include <cstdio>

#include "shell/shell.h"

// Built once, on the first call, and returned by reference; the names are relative to the working
// directory, which is where fopen looks for them.
const std::vector<std::string> &asset_files() {
  static const std::vector<std::string> files = {
      "grafika/ele.png",    "grafika/pl2.png",      "grafika/r0.jpg",         "grafika/r1.jpg",
      "grafika/r2.jpg",     "grafika/r3.jpg",       "grafika/r4.jpg",         "grafika/F16.pcx",
      "grafika/arial_16.pcx", "grafika/arialbd_14.pcx", "grafika/F20.pcx",    "muz/s1.wav",
      "muz/s2.wav",         "muz/s3.wav",           "muz/s4.wav",             "muz/s5.wav",
      "muz/s6.wav",         "muz/s7.wav",           "muz/muzyczka.ogg",   "grafika/ele_znaki.png",
  };
  return files;
}

std::vector<std::string> missing_assets() {
  std::vector<std::string> missing;
  for (const std::string &name : asset_files()) {
    std::FILE *f = std::fopen(name.c_str(), "rb");
    // A file that opens but yields no first byte counts as missing too, so an empty file is
    // reported alongside an absent one.
    if (!f || std::fgetc(f) == EOF) missing.push_back(name);
    if (f) std::fclose(f);
  }
  return missing;
}

// The header and the hint are printed even when files is empty.
void report_missing_assets(const std::vector<std::string> &files) {
  std::fprintf(stderr, "quadrille: these game files are missing or unreadable:\n");
  for (const std::string &name : files) std::fprintf(stderr, "  %s\n", name.c_str());
  std::fprintf(stderr,
               "The build forges them into build/run/. Run scripts/play.sh from the source folder,\n"
               "or start the game from its run folder (cd build/run && ./quadrille).\n");
}

// On a failed load *bitmap is left untouched and false returned; the old bitmap is destroyed only
// after the new one has loaded.
bool load_picture_into(BITMAP **bitmap, const std::string &path) {
  BITMAP *loaded = load_bitmap(path.c_str(), nullptr);
  if (!loaded) return false;
  if (*bitmap) destroy_bitmap(*bitmap);
  *bitmap = loaded;
  return true;
}
