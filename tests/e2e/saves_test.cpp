// In the real window: a board saved by the save button comes back when its level starts again in
// the same language, as it was left; the other language starts its own fresh board; the saved
// games dialog erases the saves once the player leaves it by "menu", and the next start is fresh.
// A game killed while it saves comes back at the next start with a whole save, old or new.
#include "tests/e2e/board_reading.h"
#include "tests/e2e/harness.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

namespace {

constexpr int polish = 1, english = 2, easy = 1;
constexpr int middle_x = 50 + 39 * 6, middle_y = 50 + 39 * 6; // field 85
constexpr int reserve_1_x = 582, reserve_1_y = 360;

constexpr int save_x = 650, save_y = 546;

constexpr area board_area{50, 50, 556, 556};
// The start banner's box and the shadow under it, both drawn over the board until the first take.
constexpr area banner_area{190, 215, 425, 289};
constexpr area reserve_area{582, 360, 582 + 3 * 43 + 38, 360 + 43 + 38};
// The counter's box without its last rows, where the rotation marker of a tile in the slot reaches.
constexpr area counter_area{580, 210, 739, 246};
// The saved-games dialog: the inside of the erase bar, and the word "menu" in its frame.
constexpr area erase_bar{191, 241, 609, 264};
constexpr int menu_word_x = 606, menu_word_y = 351;

// The middle field is partly under the banner's shadow: read its empty grey lower down.
bool middle_empty(BITMAP *shot) { return colour_is(shot, middle_x + 10, middle_y + 30, 110, 110, 110); }

// Pixels of `where` (less `besides`) that differ between two screenshots.
int differing_pixels(BITMAP *a, BITMAP *b, const area &where, const area &besides = {-1, -1, -1, -1}) {
  int count = 0;
  for (int y = where.top; y <= where.bottom; y++)
    for (int x = where.left; x <= where.right; x++)
      if (!besides.holds(x, y) && getpixel(a, x, y) != getpixel(b, x, y)) count++;
  return count;
}

// The erase bar's caption in each of its looks: offered, lit under the pointer, deleted notice.
int offer_pixels(BITMAP *shot) { return pixels_of(shot, erase_bar, 180, 180, 180); }
int lit_pixels(BITMAP *shot) { return pixels_of(shot, erase_bar, 210, 237, 161); }
int notice_pixels(BITMAP *shot) { return pixels_of(shot, erase_bar, 220, 80, 60); }
bool erase_bar_shown(BITMAP *shot) { return colour_is(shot, 195, 245, 70, 70, 60); }

// The level's board after the menu: waits for the menu in `language`, then chooses the easy bar.
void choose_easy_level(game_run &game, int language) {
  game.move_to(700, 560); // off the bars
  picture menu = shot_when(game, [&](BITMAP *s) { return menu_shown(s, game.sheet(), language); });
  ASSERT_TRUE(menu_shown(menu.get(), game.sheet(), language)) << "the menu never came back";
  game.choose_bar(easy);
}

// A fresh easy board: the banner over an untouched block, nothing parked, the full count.
void expect_fresh_board(game_run &game, const char *when) {
  picture counter_81(counter_picture(game.folder, 81), destroy_bitmap);
  picture shot = shot_when(game, board_ready);
  ASSERT_TRUE(board_ready(shot.get())) << when << ": the easy board never showed";
  EXPECT_TRUE(middle_empty(shot.get())) << when << ": a tile on the middle field";
  EXPECT_TRUE(empty_at(shot.get(), reserve_1_x, reserve_1_y)) << when << ": a tile in reserve slot 1";
  EXPECT_TRUE(counter_shows(shot.get(), counter_81.get())) << when << ": the counter does not read 81";
}

void quit(game_run &game) {
  game.press_key("Escape");
  EXPECT_EQ(game.wait_exit(10), 0) << game.log();
}

void restart(game_run &game) {
  game.start();
  ASSERT_TRUE(game.find_window()) << game.log();
}

TEST(saves, a_saved_board_resumes_in_its_language_only_until_the_saved_games_are_erased) {
  game_run game;
  const char *const polish_save[] = {"d1.txt", "grafika/g1.bmp", "d.txt"};

  // Polish: one tile placed, one parked, one in hand, then the save button.
  ASSERT_NO_FATAL_FAILURE(restart(game));
  ASSERT_EQ(game.enter_level(polish, easy), "") << game.log();
  picture counter_80(counter_picture(game.folder, 80), destroy_bitmap);
  picture ready = shot_when(game, board_ready);
  ASSERT_TRUE(board_ready(ready.get())) << "the easy board never showed";

  const quadrants placed = take_tile(game);
  game.click(middle_x + 19, middle_y + 19);
  picture shot = shot_when(game, [&](BITMAP *s) {
    return read_tile(s, middle_x, middle_y) == placed && empty_at(s, active_x, active_y);
  });
  ASSERT_EQ(read_tile(shot.get(), middle_x, middle_y), placed)
      << "the first tile did not go onto the middle field: " << describe(placed);

  const quadrants parked = take_tile(game);
  game.click(reserve_1_x + 19, reserve_1_y + 19);
  shot = shot_when(game, [&](BITMAP *s) {
    return read_tile(s, reserve_1_x, reserve_1_y) == parked && empty_at(s, active_x, active_y);
  });
  ASSERT_EQ(read_tile(shot.get(), reserve_1_x, reserve_1_y), parked)
      << "the second tile was not parked: " << describe(parked);

  take_tile(game);
  game.move_to(570, 150); // beside everything compared below
  picture before_save = shot_when(game, [&](BITMAP *s) { return counter_shows(s, counter_80.get()); });
  ASSERT_TRUE(counter_shows(before_save.get(), counter_80.get())) << "the counter does not read 80";

  ASSERT_NO_FATAL_FAILURE(save_and_leave(game, polish));
  for (const char *name : polish_save) EXPECT_TRUE(exists(game, name)) << name << " was not written";
  EXPECT_FALSE(exists(game, "d4.txt")) << "the Polish board went to the English slot";

  // The same level again: the saved board, with the banner over it and an empty active slot.
  ASSERT_NO_FATAL_FAILURE(choose_easy_level(game, polish));
  const auto resumed_as_saved = [&](BITMAP *s) {
    return banner_shown(s) && differing_pixels(s, before_save.get(), board_area, banner_area) == 0 &&
           differing_pixels(s, before_save.get(), reserve_area) == 0 && empty_at(s, active_x, active_y);
  };
  shot = shot_when(game, resumed_as_saved);
  EXPECT_TRUE(banner_shown(shot.get())) << "no start banner over the resumed board";
  EXPECT_EQ(differing_pixels(shot.get(), before_save.get(), board_area, banner_area), 0) << "board";
  EXPECT_EQ(differing_pixels(shot.get(), before_save.get(), reserve_area), 0) << "reserve";
  EXPECT_EQ(differing_pixels(shot.get(), before_save.get(), counter_area), 0) << "counter";
  EXPECT_TRUE(empty_at(shot.get(), active_x, active_y)) << "the tile in hand came back into the active slot";
  quit(game);

  // English in the same folder: its own fresh board; leaving it untouched saves nothing.
  ASSERT_NO_FATAL_FAILURE(restart(game));
  ASSERT_EQ(game.enter_level(english, easy), "") << game.log();
  ASSERT_NO_FATAL_FAILURE(expect_fresh_board(game, "English after the Polish save"));
  ASSERT_NO_FATAL_FAILURE(save_and_leave(game, english));
  EXPECT_FALSE(exists(game, "d4.txt")) << "a board without a take was saved";

  // The saved-games dialog offers the erase; the files go only when the player leaves by "menu".
  game.choose_bar(4);
  shot = shot_when(game, [](BITMAP *s) { return erase_bar_shown(s) && offer_pixels(s) > 0; });
  ASSERT_TRUE(erase_bar_shown(shot.get())) << "the saved-games dialog never showed";
  EXPECT_GT(offer_pixels(shot.get()), 0) << "no erase offer although a save exists";
  EXPECT_EQ(notice_pixels(shot.get()), 0) << "the dialog says there is nothing saved";
  EXPECT_EQ(lit_pixels(shot.get()), 0) << "the offer is lit with the pointer away from it";

  game.move_to(400, 252);
  shot = shot_when(game, [](BITMAP *s) { return lit_pixels(s) > 0; });
  EXPECT_GT(lit_pixels(shot.get()), 0) << "the offer is not lit under the pointer";
  game.click(400, 252);
  shot = shot_when(game,
                   [](BITMAP *s) { return notice_pixels(s) > 0 && offer_pixels(s) == 0 && lit_pixels(s) == 0; });
  EXPECT_GT(notice_pixels(shot.get()), 0) << "no deleted notice after the click on the bar";
  EXPECT_EQ(offer_pixels(shot.get()) + lit_pixels(shot.get()), 0) << "the offer stayed beside the notice";
  for (const char *name : polish_save) EXPECT_TRUE(exists(game, name)) << name << " went before leaving the dialog";

  game.click(menu_word_x, menu_word_y);
  game.move_to(700, 560);
  shot = shot_when(game, [&](BITMAP *s) { return menu_shown(s, game.sheet(), english); });
  ASSERT_TRUE(menu_shown(shot.get(), game.sheet(), english)) << "\"menu\" did not lead back to the menu";
  for (const char *name : polish_save) EXPECT_FALSE(exists(game, name)) << name << " was not erased";
  quit(game);

  // Polish again: nothing left to resume.
  ASSERT_NO_FATAL_FAILURE(restart(game));
  ASSERT_EQ(game.enter_level(polish, easy), "") << game.log();
  ASSERT_NO_FATAL_FAILURE(expect_fresh_board(game, "Polish after the erase"));
  quit(game);
}

// Files made or renamed into place in the game's folder and its grafika/, as the system reports
// them: the test waits on the moments of a save without polling the folder.
class folder_watch {
public:
  explicit folder_watch(const std::string &folder) : fd(inotify_init1(IN_CLOEXEC)) {
    inotify_add_watch(fd, folder.c_str(), IN_CREATE | IN_MOVED_TO);
    inotify_add_watch(fd, (folder + "/grafika").c_str(), IN_CREATE | IN_MOVED_TO);
  }
  ~folder_watch() { close(fd); }
  folder_watch(const folder_watch &) = delete;
  folder_watch &operator=(const folder_watch &) = delete;

  // Waits up to `seconds` for a file called `name` to be made or renamed into place.
  bool wait_for(const std::string &name, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      pollfd ready{fd, POLLIN, 0};
      if (left.count() <= 0 || poll(&ready, 1, int(left.count())) <= 0) return false;
      alignas(inotify_event) char events[4096];
      const ssize_t got = read(fd, events, sizeof events);
      for (ssize_t at = 0; at < got;) {
        const auto *event = reinterpret_cast<const inotify_event *>(events + at);
        if (event->len > 0 && name == event->name) return true;
        at += sizeof(inotify_event) + event->len;
      }
    }
  }

private:
  int fd;
};

// The Polish easy level, started on the saved board: the tile placed before the first save is on
// the middle field; then the next tile is taken, so that the save button saves again.
void resume_and_take(game_run &game, int run) {
  ASSERT_NO_FATAL_FAILURE(restart(game));
  ASSERT_EQ(game.enter_level(polish, easy), "") << game.log();
  picture shot = shot_when(game, [](BITMAP *s) { return is_tile(read_tile(s, middle_x, middle_y)); });
  ASSERT_TRUE(is_tile(read_tile(shot.get(), middle_x, middle_y))) << "start " << run << ": no save came back";
  for (const char *name : {"d1.new.txt", "grafika/g1.new.bmp", "d1.new.txt.part"})
    EXPECT_FALSE(exists(game, name)) << "start " << run << ": " << name << " outlived the start";
  take_tile(game);
}

// The game is killed at a random moment of its save, from the making of the new picture on; the
// first, whole save gives the span. Kills that land before the new save is committed leave its
// pending files on disk: at least one must, or the kills never tested the commit.
TEST(saves, a_game_killed_while_saving_comes_back_with_a_whole_save) {
  game_run game;
  ASSERT_NO_FATAL_FAILURE(restart(game));
  ASSERT_EQ(game.enter_level(polish, easy), "") << game.log();
  const quadrants placed = take_tile(game);
  game.click(middle_x + 19, middle_y + 19);
  picture shot = shot_when(game, [&](BITMAP *s) { return read_tile(s, middle_x, middle_y) == placed; });
  ASSERT_EQ(read_tile(shot.get(), middle_x, middle_y), placed) << "the first tile did not go onto the middle field";
  take_tile(game);
  long span_us = 0;
  {
    folder_watch watch(game.folder);
    std::thread press([&game] { game.click(save_x, save_y); });
    const bool began = watch.wait_for("g1.new.bmp", 10);
    const auto start = std::chrono::steady_clock::now();
    const bool ended = began && watch.wait_for("d1.txt", 10);
    span_us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
    press.join();
    ASSERT_TRUE(began && ended) << "the save button made no save";
  }
  quit(game);

  constexpr int kills = 5;
  std::mt19937 random(3);
  int pending_left = 0;
  for (int run = 1; run <= kills; run++) {
    ASSERT_NO_FATAL_FAILURE(resume_and_take(game, run));
    folder_watch watch(game.folder);
    std::thread press([&game] { game.click(save_x, save_y); });
    const bool began = watch.wait_for("g1.new.bmp", 10);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<long>(0, span_us)(random)));
    kill(game.pid, SIGKILL);
    press.join();
    game.wait_exit(10);
    ASSERT_TRUE(began) << "run " << run << ": the save button made no save";
    bool pending = false;
    for (const char *name : {"d1.new.txt", "grafika/g1.new.bmp", "d1.new.txt.part"}) pending = pending || exists(game, name);
    pending_left += pending;
  }
  std::printf("saves killed: %d of %d left pending files (a save takes %ld us)\n", pending_left, kills, span_us);
  EXPECT_GT(pending_left, 0) << "no kill landed before the new save was committed";
  ASSERT_NO_FATAL_FAILURE(resume_and_take(game, kills + 1));
  quit(game);
}

} // namespace
