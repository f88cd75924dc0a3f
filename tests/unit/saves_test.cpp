// Saving and resuming: the slot of each level and language, the exact bytes of a save, the save
// button's conditions, the reading rule on good and damaged texts, and the resume of a board from
// its two files, or the fresh board when either is missing or damaged.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "saves/saves.h"
#include "tests/unit/game_fixture.h"
#include "tests/unit/save_folder.h"

namespace {

class saves : public ::testing::Test {
protected:
  void TearDown() override {
    put_mouse(0, 0, 0);
    poll_input();
    language = 1;
  }
  save_folder folder;
};

std::vector<std::string> split(const std::string &text, char at) {
  std::vector<std::string> pieces(1);
  for (char c : text)
    if (c == at) pieces.emplace_back();
    else pieces.back() += c;
  return pieces;
}

std::vector<std::string> tokens_of(const std::string &text) {
  std::istringstream in(text);
  std::vector<std::string> tokens;
  for (std::string t; in >> t;) tokens.push_back(t);
  return tokens;
}

std::string repeat(const std::string &piece, int times) {
  std::string all;
  for (int i = 0; i < times; i++) all += piece;
  return all;
}

int read_text(const std::string &text) {
  std::FILE *in = fmemopen(const_cast<char *>(text.data()), text.size(), "r");
  const int stored = read_save_values(in);
  std::fclose(in);
  return stored;
}

// A board with something in every part of a save: a tile on the middle field, a next tile, and a
// tile in the eighth reserve row, which the normal level does not even use.
constexpr int tile_field = 85; // row 7, column 7: free on every level, clear of the start banner
void make_game(int of_level, int of_language) {
  prepare_test_board(of_level, 2, of_language);
  const int tile[5] = {0, 1, 6, 11, 12};
  for (int q = 1; q <= 4; q++) board_tiles[tile_field][q] = tile[q];
  draw_tile_at(tile_field, tile);
  const int next[5] = {0, 2, 7, 8, 13};
  const int parked[5] = {0, 3, 7, 11, 15};
  for (int q = 1; q <= 4; q++) {
    next_tile[q] = next[q], reserve_tiles[8][q] = parked[q];
    for (int n = 1; n <= 7; n++) reserve_tiles[n][q] = 0; // never parked in since the start
  }
  remaining = 57;
  board_started = tile_taken = 1;
}

// Tiles off the board's diagonal, where a row read as a column shows: the top right corner (row 1,
// column 13) and the first field of row 2.
constexpr int corner_field = board_side, second_row_field = board_side + 1;
void put_off_diagonal_tiles() {
  const int corner[5] = {0, 0, 5, 10, 15}, second[5] = {0, 3, 4, 9, 14};
  for (int q = 1; q <= 4; q++) board_tiles[corner_field][q] = corner[q], board_tiles[second_row_field][q] = second[q];
  draw_tile_at(corner_field, corner);
  draw_tile_at(second_row_field, second);
}

TEST_F(saves, each_level_and_language_has_a_slot_of_its_own) {
  struct row {
    int language, level;
    const char *text, *image;
  };
  for (const row &r : {row{1, 1, "d1.txt", "grafika/g1.bmp"}, row{1, 2, "d2.txt", "grafika/g2.bmp"},
                       row{1, 3, "d3.txt", "grafika/g3.bmp"}, row{2, 1, "d4.txt", "grafika/g4.bmp"},
                       row{2, 2, "d5.txt", "grafika/g5.bmp"}, row{2, 3, "d6.txt", "grafika/g6.bmp"}}) {
    language = r.language;
    level = r.level;
    set_save_paths();
    EXPECT_EQ(save_text_path, r.text);
    EXPECT_EQ(save_image_path, r.image);
  }
}

TEST_F(saves, a_save_is_written_byte_for_byte) {
  make_game(2, 1);
  stage = 3;
  put_off_diagonal_tiles();
  save_game();
  const std::string text = file_bytes("d2.txt");
  const std::vector<std::string> lines = split(text, '\n');
  ASSERT_EQ(lines.size(), 17u) << "16 line breaks";
  EXPECT_EQ(lines[0], "") << "the file begins with a line break";
  EXPECT_EQ(lines[1], repeat("-1 ", 48) + "0 5 10 15 ") << "the top row, inactive and empty fields alike, then field 13";
  EXPECT_EQ(lines[2], "3 4 9 14 " + repeat("-1 ", 48)) << "field 14 begins the second row";
  EXPECT_EQ(split(lines[7], ' ').size(), 53u);
  EXPECT_EQ(lines[7].substr(0, 6 * 12), repeat("-1 ", 24)) << "fields 79 to 84";
  EXPECT_EQ(lines[7].substr(6 * 12, 10), "1 6 11 12 ") << "field 85";
  for (int line = 3; line <= 13; line++)
    if (line != 7) {
      EXPECT_EQ(lines[line], repeat("-1 ", 52)) << line;
    }
  EXPECT_EQ(lines[14], "2 3 57 ") << "level, stage, remaining";
  EXPECT_EQ(lines[15], "2 7 8 13 ");
  ASSERT_EQ(tokens_of(lines[16]).size(), 32u);
  EXPECT_EQ(lines[16].substr(lines[16].size() - 10), "3 7 11 15 ") << "no line break after the last value";
  EXPECT_EQ(tokens_of(text).size(), size_t(save_value_count));

  EXPECT_EQ(file_bytes("d.txt"), "zapisano cosik");
  const std::string picture = file_bytes("grafika/g2.bmp");
  ASSERT_EQ(picture.size(), 54u + 800 * 600 * 3);
  EXPECT_EQ(picture[28], 24) << "24 bits per pixel";
  EXPECT_EQ(picture[30], 0) << "uncompressed";
  BITMAP *loaded = load_bmp("grafika/g2.bmp", nullptr);
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(same_pixels(loaded, back_buffer, 0, 0, scene_width, scene_height));
  destroy_bitmap(loaded);
}

TEST_F(saves, saving_again_leaves_only_the_second_save_and_no_other_file) {
  make_game(3, 2);
  save_game();
  board_tiles[100][1] = 9;
  rectfill(back_buffer, 0, 0, 20, 20, rgb(1, 2, 3));
  save_game();
  EXPECT_EQ(file_bytes("d6.txt"), save_text());
  BITMAP *loaded = load_bmp("grafika/g6.bmp", nullptr);
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(same_pixels(loaded, back_buffer, 0, 0, scene_width, scene_height));
  destroy_bitmap(loaded);
  std::vector<std::string> files;
  for (const auto &entry : std::filesystem::recursive_directory_iterator("."))
    if (entry.is_regular_file()) files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"./d.txt", "./d6.txt", "./grafika/g6.bmp"}));
}

// The save button always leaves for the menu with the left button alone, and saves only once the
// next tile has been taken on a started board; taking back from the reserve does not count.
TEST_F(saves, the_save_button_saves_only_after_a_take_on_a_started_board) {
  struct row {
    int taken, started, buttons;
    bool saves, leaves;
  };
  for (const row &r : {row{1, 1, left_click, true, true}, row{0, 1, left_click, false, true},
                       row{1, 0, left_click, false, true}, row{1, 1, left_click | right_click, false, false},
                       row{1, 1, right_click, false, false}}) {
    make_game(1, 1);
    std::remove("d1.txt");
    tile_taken = r.taken;
    board_started = r.started;
    put_mouse(660, 546, r.buttons);
    const frame_end end = play_frame();
    put_mouse(0, 0, 0);
    EXPECT_EQ(file_exists("d1.txt"), r.saves) << r.taken << r.started << r.buttons;
    EXPECT_EQ(end == frame_to_menu, r.leaves) << r.taken << r.started << r.buttons;
  }
}

TEST_F(saves, reading_takes_any_white_space_between_values) {
  make_game(1, 2);
  const std::string text = save_text();
  std::string crlf, tabs;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  for (char c : text) tabs += c == ' ' ? '\t' : c;
  for (const std::string &variant : {text, crlf, tabs}) {
    reset_board();
    level = stage = 1;
    EXPECT_EQ(read_text(variant), save_value_count);
    EXPECT_EQ(save_text(), text);
  }
}

// A damaged text is read up to its first bad value; that variable and every later one keep what
// the preparation left. A tile's codes belong to their sides, and -1 stands for all four or none.
TEST_F(saves, reading_stops_at_the_first_value_that_is_not_a_number_in_its_range) {
  make_game(2, 1);
  stage = 3;
  const std::vector<std::string> good = tokens_of(save_text());
  struct row {
    const char *what;
    int index; // 1..715, the first value replaced by the values of `value`
    const char *value;
    int stored;
  };
  constexpr int field_85 = 4 * (tile_field - 1) + 1, next = 680, parked_1 = 684, parked_8 = 712;
  const row rows[] = {
      {"garbage in the middle", 300, "x7", 299},
      {"a code above 15", 10, "16", 9},
      {"a code far out of every table", 600, "5000", 599},
      {"a code below -1", 1, "-2", 0},
      {"level 99", 677, "99", 676},
      {"stage 0", 678, "0", 677},
      {"remaining beyond the board", 679, "170", 678},
      {"a number beyond 32 bits that wraps to 15", 5, "4294967311", 4},
      {"a sign alone", 700, "-", 699},
      {"a plus sign", 680, "+3", 715},
      {"a number running into a letter", 681, "7z", 681},
      {"remaining 0", 679, "0", 678},
      {"a field whose top is a left code", field_85, "12 13 0 1", field_85 - 1},
      {"a field whose right is a top code", field_85 + 1, "2", field_85},
      {"a field of codes and -1", field_85, "1 6 -1 12", field_85 + 1},
      {"a field of -1 and codes", 1, "-1 5 -1 -1", 1},
      {"a next tile of -1 and codes", next, "-1", next},
      {"a next tile whose left is a bottom code", next + 3, "9", next + 2},
      {"a next tile of -1 alone", next, "-1 -1 -1 -1", save_value_count},
      {"a next tile of zeros, as the program starts", next, "0 0 0 0", save_value_count},
      {"a next tile of zeros and codes", next, "0 0 8 12", next + 1},
      {"a parked tile turned once", parked_1, "6 11 12 1", save_value_count},
      {"a parked tile turned three times", parked_8, "15 3 7 11", save_value_count},
      {"a parked tile out of turning order", parked_1, "6 12 11 1", parked_1},
      {"a parked tile of one side", parked_1, "6 6 6 6", parked_1},
      {"a parked tile of zeros and codes", parked_1, "0 0 8 12", parked_1 + 1},
      {"a parked tile of codes and -1", parked_8, "3 7 -1 -1", parked_8 + 1},
  };
  for (const row &r : rows) {
    std::vector<std::string> tokens = good;
    const std::vector<std::string> values = tokens_of(r.value);
    for (size_t v = 0; v < values.size(); v++) tokens[r.index - 1 + v] = values[v];
    std::string text = "\n";
    for (const std::string &t : tokens) text += t + " ";
    reset_board();
    level = 1, stage = 1, remaining = 5;
    const std::string prepared = save_text();
    EXPECT_EQ(read_text(text), r.stored) << r.what;
    std::vector<std::string> expected = tokens_of(prepared);
    for (int i = 0; i < r.stored; i++) expected[i] = std::to_string(std::stoll(tokens[i]));
    EXPECT_EQ(tokens_of(save_text()), expected) << r.what;
  }

  std::string all, board;
  for (const std::string &t : good) all += t + " ";
  for (int i = 0; i < 4 * field_count; i++) board += good[i] + " ";
  const struct {
    const char *what;
    std::string text;
    int stored;
  } endings[] = {
      {"only the board", board, 676},
      {"extra content after the last value", all + "99 junk", 715},
      {"the last value at the very end", all.substr(0, all.size() - 1), 715},
  };
  for (const auto &e : endings) {
    reset_board();
    EXPECT_EQ(read_text(e.text), e.stored) << e.what;
  }
}

// Everything of the saved board outside the active slot's corner, which resuming empties.
bool same_outside_active_slot(BITMAP *a, BITMAP *b) {
  for (int y = 0; y < scene_height; y++)
    for (int x = 0; x < scene_width; x++) {
      if (x >= 587 && x < 658 && y >= 248 && y < 319) continue;
      if (getpixel(a, x, y) != getpixel(b, x, y)) return false;
    }
  return true;
}

TEST_F(saves, a_save_comes_back_at_every_preparation_of_its_level_in_its_language) {
  make_game(1, 1);
  put_in_slot({{0, 4, 9, 14, 3}});
  save_game();
  const std::string text = save_text();
  const bitmap_ptr saved = copy_of(back_buffer);

  for (int start = 1; start <= 2; start++) { // the level chosen, then a restart
    prepare_test_board(1, 1, 1);
    EXPECT_EQ(save_text(), text) << start;
    EXPECT_TRUE(same_outside_active_slot(board_snapshot, saved.get())) << start;
    EXPECT_EQ(read_probe(active_slot, free_probe), empty_color) << "the active tile is not part of a save";
    EXPECT_TRUE(same_picture(board_snapshot, 602, 263, sprite_sheet, slot_cell_x, 0, 41, 41));
    EXPECT_EQ(board_started, 1);
    EXPECT_EQ(tile_taken, 0) << "no save until the next take";
    EXPECT_EQ(inactive_count, 88);
  }

  prepare_test_board(1, 1, 2);
  EXPECT_EQ(board_started, 0) << "the other language starts fresh";
  EXPECT_EQ(board_tiles[tile_field][1], no_tile);
}

// A game played with the game's own moves, saved, and the model cleared: the resume brings back
// every field, the counters and the reserve, a tile parked after a turn and the slots never used.
TEST_F(saves, a_played_save_comes_back_whole) {
  prepare_test_board(2, 3, 1);
  const int tile[5] = {0, 1, 6, 11, 12};
  for (int q = 1; q <= 4; q++) board_tiles[tile_field][q] = tile[q];
  draw_tile_at(tile_field, tile);
  put_off_diagonal_tiles();
  for (int n = 1; n <= 8; n++) // as the program starts: never parked in
    for (int q = 1; q <= 4; q++) reserve_tiles[n][q] = 0;
  put_in_slot({{0, 2, 7, 8, 13}});
  press_on(active_slot, left_click);
  rotate_active_tile();
  press_on(reserve_slots, left_click);
  use_reserve_slot();
  ASSERT_EQ(reserve_tiles[1][1], 6) << "the parked tile keeps its turned elements";
  const int next[5] = {0, 3, 4, 10, 15};
  for (int q = 1; q <= 4; q++) next_tile[q] = next[q], reserve_tiles[2][q] = no_tile;
  remaining = 41;
  board_started = tile_taken = 1;
  save_game();
  const std::string saved = save_text();
  const bitmap_ptr picture = copy_of(back_buffer);

  reset_board();
  for (int q = 1; q <= 4; q++) {
    next_tile[q] = no_tile;
    for (int n = 1; n <= 8; n++) reserve_tiles[n][q] = no_tile;
  }
  prepare_test_board(2, 1, 1);
  ASSERT_EQ(board_started, 1) << "not resumed";
  EXPECT_EQ(level, 2);
  EXPECT_EQ(stage, 3);
  EXPECT_EQ(remaining, 41);
  const int corner[5] = {0, 0, 5, 10, 15}, second[5] = {0, 3, 4, 9, 14};
  for (int q = 1; q <= 4; q++) {
    EXPECT_EQ(board_tiles[corner_field][q], corner[q]);
    EXPECT_EQ(board_tiles[second_row_field][q], second[q]);
    EXPECT_EQ(board_tiles[field_count - board_side + 1][q], no_tile) << "the corner's field across the diagonal";
    EXPECT_EQ(board_tiles[2][q], no_tile) << "field 14's field across the diagonal";
  }
  EXPECT_EQ(save_text(), saved) << "fields, counters, next tile and reserve";
  EXPECT_EQ(read_text(file_bytes("d2.txt")), save_value_count) << "a save of the game is read whole";
  EXPECT_TRUE(same_outside_active_slot(board_snapshot, picture.get()));
}

TEST_F(saves, the_inactive_fields_are_counted_again_from_the_picture) {
  prepare_test_board(2, 1, 1);
  const int saved_count = inactive_count;
  remove_start_banner(); // as the take that allows saving does: inactive fields lay under it
  board_started = tile_taken = 1;
  save_game();
  for (int tries = 0; tries < 20; tries++) { // until a fresh layout differs in its count
    std::srand(tries + 1);
    prepare_test_board(2, 1, 2);
    if (inactive_count != saved_count) break;
  }
  ASSERT_NE(inactive_count, saved_count);
  prepare_test_board(2, 1, 1);
  EXPECT_EQ(inactive_count, saved_count);
}

TEST_F(saves, a_missing_or_damaged_file_leaves_the_fresh_board) {
  const struct {
    const char *what;
    void (*damage)();
  } rows[] = {
      {"a picture without its text", [] { std::remove("d3.txt"); }},
      {"a text without its picture", [] { std::remove("grafika/g3.bmp"); }},
      {"a picture cut short", [] {
         const std::string bytes = file_bytes("grafika/g3.bmp");
         write_bytes("grafika/g3.bmp", bytes.substr(0, bytes.size() / 2));
       }},
      {"a picture of noise", [] { write_bytes("grafika/g3.bmp", std::string(1440054, '\x5a')); }},
      {"a picture of another size", [] {
         BITMAP *small = create_bitmap(400, 300);
         clear_to_color(small, rgb(110, 110, 110));
         save_bitmap("grafika/g3.bmp", small, nullptr);
         destroy_bitmap(small);
       }},
      {"a picture in 8 bits", [] {
         BITMAP *indexed = create_bitmap_ex(8, 800, 600);
         clear_bitmap(indexed);
         save_bitmap("grafika/g3.bmp", indexed, default_palette);
         destroy_bitmap(indexed);
       }},
  };
  for (const auto &r : rows) {
    make_game(3, 1);
    save_game();
    r.damage();
    const bool picture_there = file_exists("grafika/g3.bmp");
    prepare_test_board(3, 1, 1);
    EXPECT_EQ(board_started, 0) << r.what;
    EXPECT_EQ(board_tiles[tile_field][1], no_tile) << r.what;
    EXPECT_EQ(read_probe(tile_field, free_probe), empty_color) << r.what;
    EXPECT_EQ(file_exists("grafika/g3.bmp"), picture_there) << r.what << ": the files stay as they are";
  }
}

// A save whose codes are out of every table, or on the wrong sides, plays on: reading stopped
// before them, and the moves that index by a code, or fit the next tile to the board's codes near
// the end, see only codes of their sides.
TEST_F(saves, a_board_resumed_from_codes_out_of_place_plays_on) {
  for (const char *codes : {"5000", "12 13 0 1"}) { // the tile on the board, from its top
    std::remove("grafika/g3.bmp");
    make_game(3, 1);
    save_game();
    std::vector<std::string> tokens = tokens_of(save_text());
    const std::vector<std::string> bad = tokens_of(codes);
    for (size_t v = 0; v < bad.size(); v++) tokens[4 * (tile_field - 1) + v] = bad[v];
    std::string text = "\n";
    for (const std::string &t : tokens) text += t + " ";
    write_bytes("d3.txt", text);
    prepare_test_board(3, 1, 1);
    ASSERT_EQ(board_started, 1) << codes;
    for (int k = 1; k <= field_count; k++)
      for (int q = 1; q <= 4; q++)
        ASSERT_TRUE(board_tiles[k][q] == no_tile || side_of(board_tiles[k][q]) == q - 1) << codes << " field " << k;
    remaining = 2; // the generator fits the next tile to the tile above which field 72 lies free
    generate_next_tile();
    for (int q = 1; q <= 4; q++)
      EXPECT_TRUE(next_tile[q] >= 4 * (q - 1) && next_tile[q] <= 4 * q - 1) << codes << ": " << next_tile[q];
    press_on(active_slot, left_click);
    take_next_tile();
    ASSERT_EQ(active_tile_present, 1) << codes;
    press_on(active_slot, right_click);
    rotate_active_tile();
    press_on(tile_field - board_side, left_click);
    place_active_tile();
  }
}

} // namespace
