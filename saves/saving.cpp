// Saving and resuming: a save slot is a text file with the numbers of the board and a picture of
// the play screen, whose pixels the rules of play read on. Both are replaced together: each is
// written whole under a pending name first, and the pending text is the sign that the pair is
// complete, so a save cut short at any moment leaves the old game or the new one.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>

#include "puzzle/puzzle.h"
#include "saves/saves.h"
#include "shell/shell.h"

std::string save_text_path, save_image_path;

namespace {

// ---- files written whole -----------------------------------------------------------------------

// Makes the entries of the folder of `path` (a file made, renamed or removed there) last through
// a power cut. A file system that cannot sync a folder (EINVAL) has nothing to make last.
bool sync_folder_of(const std::string &path) {
  const auto slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = fsync(fd) == 0 || errno == EINVAL;
  close(fd);
  return synced;
}

// Flushes the contents of the file at `path` to disk, before a rename makes them count.
bool sync_file(const std::string &path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = fsync(fd) == 0;
  close(fd);
  return synced;
}

// Writes `bytes` to `path` + ".part", flushes it to disk and renames it over `path`; on any
// failure `path` is left as it was.
bool write_file_whole(const std::string &path, const std::string &bytes) {
  const std::string part = path + ".part";
  const int fd = open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool written = true;
  for (size_t done = 0; written && done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) written = false;
    else done += n;
  }
  written = written && fsync(fd) == 0;
  written = close(fd) == 0 && written;
  if (!written || std::rename(part.c_str(), path.c_str()) != 0) {
    std::remove(part.c_str());
    return false;
  }
  sync_folder_of(path);
  return true;
}

bool file_opens(const std::string &path) {
  std::FILE *file = std::fopen(path.c_str(), "rb");
  if (file) std::fclose(file);
  return file != nullptr;
}

// Whether a name is taken in its folder, readable or not.
bool file_present(const std::string &path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0;
}

// ---- the picture -------------------------------------------------------------------------------

constexpr long bmp_header_size = 54, bmp_row_bytes = 3 * scene_width; // 2400: no padding needed

unsigned little_endian(const unsigned char *at, int bytes) {
  unsigned value = 0;
  for (int i = bytes - 1; i >= 0; i--) value = value << 8 | at[i];
  return value;
}

// The picture is a whole uncompressed 24-bit BMP of the scene's size, as saving writes it: the
// only kind the rules of play can go on with. Anything else, cut short or not, is refused before
// the library's loader sees it.
bool save_picture_whole(const std::string &path) {
  std::FILE *file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  unsigned char header[bmp_header_size];
  const bool read = std::fread(header, 1, sizeof header, file) == sizeof header;
  const long size = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
  std::fclose(file);
  if (!read || header[0] != 'B' || header[1] != 'M') return false;
  const unsigned pixels_at = little_endian(header + 10, 4);
  return little_endian(header + 14, 4) == 40 && little_endian(header + 18, 4) == scene_width &&
         little_endian(header + 22, 4) == scene_height && little_endian(header + 26, 2) == 1 &&
         little_endian(header + 28, 2) == 24 && little_endian(header + 30, 4) == 0 &&
         pixels_at >= bmp_header_size && size >= long(pixels_at) + bmp_row_bytes * scene_height;
}

// The slot's picture loaded, or null when it is not one that saving could have written.
BITMAP *load_save_picture() {
  if (!save_picture_whole(save_image_path)) return nullptr;
  BITMAP *picture = load_bmp(save_image_path.c_str(), nullptr);
  if (picture && (picture->w != scene_width || picture->h != scene_height ||
                  bitmap_color_depth(picture) != bitmap_color_depth(back_buffer))) {
    destroy_bitmap(picture);
    picture = nullptr;
  }
  return picture;
}

// ---- the slot's files --------------------------------------------------------------------------

std::string slot_text(int slot, const char *ending) { return "d" + std::to_string(slot) + ending; }
std::string slot_image(int slot, const char *ending) { return "grafika/g" + std::to_string(slot) + ending; }

// Where a new save's picture waits, whole, to be put in place: beside the slot's own picture.
std::string pending_image_path(int slot) { return slot_image(slot, ".new.bmp"); }

// A pending text means a new save was written whole: its picture (unless already moved) and then
// the text take the slot's names, the picture's move made to last first. Without a pending text
// the slot stays as it was. False while the pending text is still there (a rename failed): the
// slot may then pair the new picture with the old text, and holds no save until a later attempt
// finishes the move.
bool finish_interrupted_save() {
  const std::string text = pending_text_path(save_slot()), image = pending_image_path(save_slot());
  if (!file_present(text)) return true;
  if (file_present(image) &&
      (std::rename(image.c_str(), save_image_path.c_str()) != 0 || !sync_folder_of(save_image_path)))
    return false;
  if (std::rename(text.c_str(), save_text_path.c_str()) != 0) return false;
  sync_folder_of(save_text_path);
  return true;
}

// Removes what a save cut short before its pending text was whole left behind: a picture, whole
// or not, and a part of the text. Only once no pending text is left, for that makes them count.
void remove_unfinished_save() {
  std::remove(pending_image_path(save_slot()).c_str());
  std::remove((pending_text_path(save_slot()) + ".part").c_str());
}

// ---- the text ----------------------------------------------------------------------------------

// Value i (1..715) of a save, in the order of the file.
int *save_value(int i) {
  if (i <= 4 * field_count) return &board_tiles[(i - 1) / 4 + 1][(i - 1) % 4 + 1];
  switch (i) {
  case 677: return &level;
  case 678: return &stage;
  case 679: return &remaining;
  }
  if (i <= 683) return &next_tile[i - 679];
  return &reserve_tiles[(i - 684) / 4 + 1][(i - 684) % 4 + 1];
}

constexpr int first_next_value = 680, first_reserve_value = 684;

// Which element (1..4) of its tile value i is, for a quadrant code.
int element_of(int i) { return i <= 4 * field_count ? (i - 1) % 4 + 1 : (i - first_next_value) % 4 + 1; }

// A tile's codes as the game keeps them: -1 four times (nothing there), or one code of each side.
// Board fields and the next tile are filed by side: element q has side q - 1. A parked tile keeps
// the elements of the tile as it was turned in the active slot: its sides follow the turning order
// from any side. The next tile and a reserve slot that the program has not filled since it started
// hold four zeros.
bool code_fits(int i, int code) {
  const int q = element_of(i);
  const int *tile = save_value(i) - q; // tile[1..q-1]: the elements just read
  if (q > 1 && (tile[1] == no_tile) != (code == no_tile)) return false;
  if (code == no_tile) return true;
  const bool parked = i >= first_reserve_value;
  if (q == 1) return parked || side_of(code) == 0;
  // A zero as element 2 is no tile's: the four zeros of a record not filled yet.
  if (i >= first_next_value && tile[1] == 0 && (q == 2 ? code : tile[2]) == 0) return code == 0;
  return side_of(code) == (parked ? side_of(tile[1]) + q - 1 : q - 1) % 4;
}

// Whether value i may hold `value`: level and stage 1..3, remaining 1..169, and quadrant codes
// that belong to their side of their tile.
bool in_range(int i, long long value) {
  if (i == 679) return value >= 1 && value <= field_count;   // remaining
  if (i == 677 || i == 678) return value >= 1 && value <= 3; // level, stage
  return value >= no_tile && value <= 15 && code_fits(i, int(value));
}

// One whole number after any white space: an optional sign and at least one digit.
bool read_number(std::FILE *text, long long &value) {
  int c;
  do c = std::getc(text);
  while (c != EOF && std::isspace(c));
  const bool negative = c == '-';
  if (c == '-' || c == '+') c = std::getc(text);
  if (c == EOF || !std::isdigit(c)) return false;
  value = 0;
  for (; c != EOF && std::isdigit(c); c = std::getc(text))
    if (value <= 1LL << 31) value = value * 10 + (c - '0'); // larger is out of every range anyway
  if (c != EOF) std::ungetc(c, text);
  if (negative) value = -value;
  return true;
}

} // namespace

int save_slot() { return language == 2 ? level + 3 : level; }

std::string slot_text_path(int slot) { return slot_text(slot, ".txt"); }

std::string pending_text_path(int slot) { return slot_text(slot, ".new.txt"); }

void set_save_paths() {
  save_text_path = slot_text_path(save_slot());
  save_image_path = slot_image(save_slot(), ".bmp");
}

std::string save_text() {
  std::string text;
  auto put = [&text](int value) { text += std::to_string(value) + " "; };
  for (int k = 1; k <= field_count; k++) {
    if ((k - 1) % board_side == 0) text += "\n";
    for (int q = 1; q <= 4; q++) put(board_tiles[k][q]);
  }
  text += "\n";
  put(level);
  put(stage);
  put(remaining);
  text += "\n";
  for (int q = 1; q <= 4; q++) put(next_tile[q]);
  text += "\n";
  for (int s = 1; s <= 8; s++)
    for (int q = 1; q <= 4; q++) put(reserve_tiles[s][q]);
  return text;
}

int read_save_values(std::FILE *text) {
  for (int i = 1; i <= save_value_count; i++) {
    long long value;
    if (!read_number(text, value) || !in_range(i, value)) return i - 1;
    *save_value(i) = int(value);
  }
  return save_value_count;
}

// The new save goes in whole or not at all: a picture flushed and entered in its folder, then the
// pending text that commits the pair. An earlier save that cannot be finished is left alone.
void save_game() {
  set_save_paths();
  if (finish_interrupted_save()) {
    const std::string image = pending_image_path(save_slot());
    const bool whole = save_bitmap(image.c_str(), back_buffer, default_palette) == 0 && sync_file(image) &&
                       save_picture_whole(image) && sync_folder_of(image) &&
                       write_file_whole(pending_text_path(save_slot()), save_text());
    if (whole) finish_interrupted_save();
    else std::remove(image.c_str()); // the slot keeps its old save
  }
  write_file_whole("d.txt", "zapisano cosik");
}

void resume_game() {
  set_save_paths();
  if (!finish_interrupted_save()) return; // the slot may mix two saves: the fresh board stands
  remove_unfinished_save();
  if (!file_opens(save_image_path)) return;
  std::FILE *text = std::fopen(save_text_path.c_str(), "r");
  if (!text) return;
  BITMAP *picture = load_save_picture();
  if (!picture) { // a damaged picture: the fresh board stands
    std::fclose(text);
    return;
  }
  read_save_values(text);
  std::fclose(text);
  destroy_bitmap(back_buffer);
  back_buffer = picture;
  // The active tile is not saved: the slot is emptied as parking empties it, marker and all.
  blit(clean_scene, back_buffer, 587, 248, 587, 248, 71, 71);
  draw_slot_frame(false);
  draw_empty_active_slot();
  blit(back_buffer, board_snapshot, 0, 0, 0, 0, scene_width, scene_height);
  board_started = 1;
  inactive_count = 0;
  for (int k = 1; k <= field_count; k++)
    if (read_probe(k, inactive_probe) == inactive_color) inactive_count++;
}

// ---- erasing -----------------------------------------------------------------------------------

const char *const erase_list[erase_count] = {
    // pending texts, then pending pictures
    "d1.new.txt", "d2.new.txt", "d3.new.txt", "d4.new.txt", "d5.new.txt", "d6.new.txt",
    "grafika/g1.new.bmp", "grafika/g2.new.bmp", "grafika/g3.new.bmp",
    "grafika/g4.new.bmp", "grafika/g5.new.bmp", "grafika/g6.new.bmp",
    // the slots and the marker
    "grafika/g1.bmp", "grafika/g2.bmp", "grafika/g3.bmp", "grafika/g4.bmp", "grafika/g5.bmp", "grafika/g6.bmp",
    "d1.txt", "d2.txt", "d3.txt", "d4.txt", "d5.txt", "d6.txt", "d.txt",
    // partial files of writes cut short
    "d1.new.txt.part", "d2.new.txt.part", "d3.new.txt.part", "d4.new.txt.part", "d5.new.txt.part",
    "d6.new.txt.part", "d.txt.part"};

// Goes down the erase list; the pending saves' removal is made to last before the slots go, so that
// neither a kill nor a power cut in between lets a pending save come back over an erased slot.
void erase_saves() {
  constexpr int pending_files = 12; // the first entries of the list
  for (int i = 0; i < erase_count; i++) {
    if (i == pending_files) {
      sync_folder_of(erase_list[0]);                 // the texts' folder
      sync_folder_of(erase_list[pending_files - 1]); // grafika/
    }
    std::remove(erase_list[i]);
  }
}
