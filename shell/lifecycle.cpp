// Start-up and shutdown: the library, the window, the clock, the shared bitmaps and fonts.
#include <allegro.h>
#include <jpgalleg.h>
#include <loadpng.h>
#include <malloc.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "puzzle/puzzle.h"
#include "shell/shell.h"

std::vector<std::string> unreadable_files;

BITMAP *back_buffer, *board_snapshot, *panel_buffer, *photo_buffer, *tile_scratch, *clean_scene, *photo_thumb,
    *sprite_sheet;
FONT *font_f16, *font_arial16, *font_arialbd14, *font_f20;

int board_started, active_tile_present, tile_taken, banner_removed, rotation_locked, skip_slide_in;

namespace {

void say_no_window(const char *what, const char *why) {
  std::fprintf(stderr,
               "quadrille: %s (%s).\n"
               "Is a display there? Check DISPLAY (X11) or WAYLAND_DISPLAY; without one, run it in Xvfb.\n",
               what, why);
}

// The pictures of a scene are decoded into new bitmaps each time it is built, 1.4 MB apiece. Kept
// out of the heap, each one goes back to the system when it is replaced; on the heap the allocator
// would raise its threshold and keep the freed blocks, and the game would grow by a few megabytes.
void keep_pictures_off_the_heap() {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

void give_up_for(const std::vector<std::string> &unreadable) {
  free_resources();
  shut_down();
  report_missing_assets(unreadable);
}

// The files the title screen does not need, in the order they are opened.
struct later_file {
  const char *path;
  FONT **font; // where a font goes; a picture is only decoded
};
constexpr later_file later_files[] = {
    {"grafika/F16.pcx", &font_f16}, {"grafika/arialbd_14.pcx", &font_arialbd14}, {"grafika/F20.pcx", &font_f20},
    {"grafika/r1.jpg", nullptr},    {"grafika/r2.jpg", nullptr},                 {"grafika/r3.jpg", nullptr},
    {"grafika/r4.jpg", nullptr},    {"grafika/pl2.png", nullptr},
};
constexpr int later_file_count = sizeof later_files / sizeof later_files[0];
int later_files_opened = 0;

// The shared bitmaps that start-up makes empty, in the order it makes them.
struct made_bitmap {
  const char *name;
  BITMAP **bitmap;
  int width, height;
};
constexpr made_bitmap made_bitmaps[] = {
    {"board_snapshot", &board_snapshot, scene_width, scene_height},
    {"panel_buffer", &panel_buffer, scene_width, scene_height},
    {"photo_buffer", &photo_buffer, scene_width, scene_height},
    {"tile_scratch", &tile_scratch, tile_size, tile_size},
    {"clean_scene", &clean_scene, scene_width, scene_height},
    {"photo_thumb", &photo_thumb, 280, 210},
};
const char *unmade_bitmap = nullptr; // the one the last start could not make; null when all were made

// Makes the shared bitmaps. When one cannot be made (the memory has run out) it says which on
// stderr, stops there and names it: every drawing after would write through a null bitmap.
const char *make_shared_bitmaps() {
  for (const made_bitmap &b : made_bitmaps) {
    *b.bitmap = create_bitmap(b.width, b.height);
    if (!*b.bitmap) {
      std::fprintf(stderr,
                   "quadrille: out of memory: cannot make the picture %s (%dx%d).\n"
                   "Close some other programs and start the game again.\n",
                   b.name, b.width, b.height);
      return b.name;
    }
  }
  return nullptr;
}

} // namespace

// A shared bitmap that cannot be made has been named on stderr already; the result names it alone.
std::vector<std::string> load_title_resources() {
  unmade_bitmap = make_shared_bitmaps();
  if (unmade_bitmap) return {unmade_bitmap};
  register_png_file_type();
  jpgalleg_init();
  std::vector<std::string> failed;
  auto check = [&failed](const void *loaded, const char *path) {
    if (!loaded) failed.push_back(path);
  };
  sprite_sheet = load_png("grafika/ele.png", nullptr);
  check(sprite_sheet, "grafika/ele.png");
  back_buffer = load_jpg("grafika/r0.jpg", nullptr);
  check(back_buffer, "grafika/r0.jpg");
  font_arial16 = load_font("grafika/arial_16.pcx", nullptr, nullptr);
  check(font_arial16, "grafika/arial_16.pcx");
  set_board_colours();
  queue_later_files();
  return failed;
}

void queue_later_files() {
  later_files_opened = 0;
  unreadable_files.clear();
}

bool open_a_later_file() {
  if (later_files_opened == later_file_count) return make_a_sample_chunk();
  const later_file &file = later_files[later_files_opened++];
  bool read;
  if (file.font) {
    if (*file.font) destroy_font(*file.font);
    *file.font = load_font(file.path, nullptr, nullptr);
    read = *file.font;
  } else {
    BITMAP *picture = load_bitmap(file.path, nullptr);
    read = picture;
    if (picture) destroy_bitmap(picture);
  }
  if (!read) unreadable_files.push_back(file.path);
  return true;
}

void open_later_files() {
  while (open_a_later_file()) {
  }
}

std::vector<std::string> load_shared_resources() {
  std::vector<std::string> failed = load_title_resources();
  open_later_files();
  failed.insert(failed.end(), unreadable_files.begin(), unreadable_files.end());
  return failed;
}

bool later_files_whole() {
  if (unreadable_files.empty()) return true;
  give_up_for(unreadable_files);
  return false;
}

bool start_up(const window_options &options) {
  keep_pictures_off_the_heap();
  const std::vector<std::string> missing = missing_assets();
  if (!missing.empty()) {
    report_missing_assets(missing);
    return false;
  }
  // The library draws and loads only: the window, the input and the clock are the shell's.
  if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0) {
    say_no_window("cannot start the graphics library, so no window can open", allegro_error);
    return false;
  }
  set_color_depth(24);
  if (const char *why = open_window(options)) {
    say_no_window("cannot open the game's window", why);
    allegro_exit();
    return false;
  }
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  tick_count.start();

  const std::vector<std::string> unreadable = load_title_resources();
  if (unmade_bitmap) { // said already: not a missing file
    free_resources();
    shut_down();
    return false;
  }
  if (!unreadable.empty()) {
    give_up_for(unreadable);
    return false;
  }
  return true;
}

void exit_wipe() {
  empty_color = makecol(50, 50, 50);
  for (int first = 0; first < 2; first++) {
    for (int y = first; y < scene_height; y += 2) {
      line(screen, 0, y, scene_width, y, empty_color);
      rest_for(1);
    }
  }
}

void shut_down() {
  close_window();
  allegro_exit();
}

void free_resources() {
  release_tile_marks();
  release_overlay();
  for (BITMAP **bitmap : {&sprite_sheet, &back_buffer, &board_snapshot, &panel_buffer, &photo_buffer, &clean_scene,
                          &tile_scratch, &photo_thumb}) {
    if (*bitmap) destroy_bitmap(*bitmap);
    *bitmap = nullptr;
  }
  for (int n = 1; n <= 7; n++) {
    if (sound_samples[n]) destroy_sample(sound_samples[n]);
    sound_samples[n] = nullptr;
  }
  for (FONT **font : {&font_f16, &font_arial16, &font_arialbd14, &font_f20}) {
    if (*font) destroy_font(*font);
    *font = nullptr;
  }
}
