// Saves under damage and interruption: thousands of damaged texts and pictures resume without a
// fault and leave only values the game can draw; a save killed at any moment, in the window where
// its pending files stand too, leaves the old game or the new one, never a mix and never none.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "saves/saves.h"
#include "tests/unit/game_fixture.h"
#include "tests/unit/save_folder.h"

namespace {

class saves_under_damage : public ::testing::Test {
protected:
  void TearDown() override { language = 1; }
  save_folder folder;
};

// An easy board in Polish with a tile on it, one parked, and a tile in the active slot.
void make_game() {
  prepare_test_board(1, 1, 1);
  const int tile[5] = {0, 1, 6, 11, 12};
  for (int q = 1; q <= 4; q++) {
    board_tiles[85][q] = tile[q], reserve_tiles[1][q] = tile[q];
    for (int n = 2; n <= 8; n++) reserve_tiles[n][q] = 0; // never parked in since the start
  }
  draw_tile_at(85, tile);
  draw_tile_at(reserve_slots, tile);
  put_in_slot({{0, 4, 9, 14, 3}});
  remaining = 80;
  board_started = tile_taken = 1;
}

// Whatever a resume took over is something the game can index its tables and draw by: board codes
// on their own sides, as the moves that face one tile's side with another's expect.
void expect_playable(int trial) {
  for (int k = 1; k <= field_count; k++)
    for (int q = 1; q <= 4; q++)
      ASSERT_TRUE(board_tiles[k][q] == no_tile || (board_tiles[k][q] >= 0 && side_of(board_tiles[k][q]) == q - 1))
          << trial;
  for (int s = 1; s <= 8; s++)
    for (int q = 1; q <= 4; q++) ASSERT_TRUE(reserve_tiles[s][q] >= -1 && reserve_tiles[s][q] <= 15) << trial;
  ASSERT_TRUE(level >= 1 && level <= 3) << trial;
  ASSERT_TRUE(stage >= 1 && stage <= 3) << trial;
  ASSERT_TRUE(remaining >= 0 && remaining <= field_count) << trial;
  ASSERT_TRUE(back_buffer->w == scene_width && back_buffer->h == scene_height) << trial;
  ASSERT_EQ(bitmap_color_depth(back_buffer), 24) << trial;
  generate_next_tile(); // with the end-game fitting, which reads the board's codes
  for (int q = 1; q <= 4; q++) ASSERT_TRUE(next_tile[q] >= -1 && next_tile[q] <= 15) << trial;
}

std::string damaged(std::string bytes, std::mt19937 &random, bool picture) {
  auto pick = [&random](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
  const size_t reach = picture ? 64 : bytes.size(); // a picture's header is where damage tells
  switch (pick(5)) {
  case 0:
    bytes.resize(pick(bytes.size()));
    break;
  case 1:
    for (int i = 0, flips = 1 + int(pick(8)); i < flips; i++) bytes[pick(reach)] ^= char(1 << pick(8));
    break;
  case 2: {
    static const char *const numbers[] = {"99999999999999999999", "-2147483649", "2147483647", "5000", "-7", "+",
                                          "16", "0", "170", "\x80\xff"};
    bytes.insert(pick(reach), numbers[pick(10)]);
    break;
  }
  case 3:
    bytes[pick(reach)] = char(pick(256));
    break;
  default:
    bytes.erase(pick(bytes.size()), 1 + pick(16));
    break;
  }
  return bytes;
}

TEST_F(saves_under_damage, thousands_of_damaged_saves_resume_safely) {
  make_game();
  save_game();
  const std::string text = file_bytes("d1.txt"), picture = file_bytes("grafika/g1.bmp");
  std::mt19937 random(20261212);
  // Each trial loads the whole picture, which is most of its time: 2000 are enough to meet every
  // kind of damage many times over.
  for (int trial = 0; trial < 2000; trial++) {
    const bool hurt_picture = trial % 4 == 0, mend_picture = trial % 4 == 1;
    write_bytes("d1.txt", hurt_picture ? text : damaged(text, random, false));
    if (hurt_picture) write_bytes("grafika/g1.bmp", damaged(picture, random, true));
    if (mend_picture) write_bytes("grafika/g1.bmp", picture);
    reset_board();
    level = 1, stage = 1, language = 1;
    resume_game();
    expect_playable(trial);
    if (HasFatalFailure()) return;
  }
}

// Two games, A and B, each as its model text and its picture.
struct game_files {
  std::string text;
  bitmap_ptr picture{nullptr, destroy_bitmap};
};

TEST_F(saves_under_damage, a_save_killed_at_any_moment_leaves_the_old_game_or_the_new) {
  make_game();
  save_game();
  game_files old_game{save_text(), copy_of(back_buffer)};
  const std::string old_text_file = file_bytes("d1.txt"), old_picture_file = file_bytes("grafika/g1.bmp");
  const int placed[5] = {0, 2, 5, 8, 15};
  for (int q = 1; q <= 4; q++) board_tiles[100][q] = placed[q];
  rectfill(back_buffer, 100, 100, 140, 140, rgb(10, 200, 30)); // within the rows compared below
  game_files new_game{save_text(), copy_of(back_buffer)};

  // A saver process saves the new game over the old one; the first one is timed to the end, the
  // others are killed at a random moment of that span.
  auto start_saver = [&new_game] {
    const pid_t saver = fork();
    if (saver == 0) {
      std::FILE *text = fmemopen(const_cast<char *>(new_game.text.data()), new_game.text.size(), "r");
      read_save_values(text);
      std::fclose(text);
      blit(new_game.picture.get(), back_buffer, 0, 0, 0, 0, scene_width, scene_height);
      level = 1, language = 1;
      save_game();
      _exit(0);
    }
    return saver;
  };
  write_bytes("d1.txt", old_text_file);
  write_bytes("grafika/g1.bmp", old_picture_file);
  const auto began = std::chrono::steady_clock::now();
  waitpid(start_saver(), nullptr, 0);
  const long span = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began).count();

  std::mt19937 random(7);
  int old_seen = 0, new_seen = 0, pending_seen = 0;
  const char *const pending_files[] = {"grafika/g1.new.bmp", "d1.new.txt.part", "d1.new.txt"};
  for (int trial = 0; trial < 60; trial++) {
    write_bytes("d1.txt", old_text_file);
    write_bytes("grafika/g1.bmp", old_picture_file);
    const pid_t saver = start_saver();
    ASSERT_GT(saver, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<long>(0, span)(random)));
    kill(saver, SIGKILL);
    waitpid(saver, nullptr, 0);
    bool pending = false;
    for (const char *f : pending_files) pending = pending || file_exists(f);
    pending_seen += pending;

    reset_board();
    level = 1, stage = 1, language = 1;
    resume_game();
    ASSERT_EQ(board_started, 1) << trial << ": the save is gone";
    const bool is_new = save_text() == new_game.text;
    ASSERT_TRUE(is_new || save_text() == old_game.text) << trial;
    game_files &expected = is_new ? new_game : old_game;
    ASSERT_TRUE(same_pixels(back_buffer, expected.picture.get(), 0, 0, scene_width, 240)) << trial;
    for (const char *f : pending_files) ASSERT_FALSE(file_exists(f)) << trial << ": " << f << " left after the start";
    (is_new ? new_seen : old_seen)++;
  }
  std::printf("killed saves: %d left the old game, %d the new one; %d with pending files\n", old_seen, new_seen,
              pending_seen);
  EXPECT_GT(pending_seen, 0) << "no kill landed while the new save was being put in place";
}

} // namespace
