// Putting a save in place: every state a save cut short can leave on disk, and what the next start
// makes of it; the ways saving fails, each leaving the old save whole and nothing else behind; and
// an erase cut short at any point, after which no erased save comes back and no slot mixes two.
#include <grp.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "saves/saves.h"
#include "tests/unit/game_fixture.h"
#include "tests/unit/save_folder.h"

namespace {

// The files of the Polish easy slot, and what a save in progress leaves beside them.
const std::string text = "d1.txt", image = "grafika/g1.bmp", pending_text = "d1.new.txt",
                  pending_image = "grafika/g1.new.bmp", partial_text = "d1.new.txt.part";

// What a file of the folder holds, named: a save's text or picture, old or new, whole or cut
// short, the marker, or a folder or a link standing where a file should be.
using listing = std::map<std::string, std::string>;

// One game as saving writes it, and the model and picture it was written from.
struct saved_game {
  std::string text_bytes, picture_bytes;
  bitmap_ptr picture{nullptr, destroy_bitmap};
};

class saves_commit : public ::testing::Test {
protected:
  // An old game, and a new one with one more tile above the band that the pictures are compared in.
  void SetUp() override {
    prepare_test_board(1, 1, 1);
    const int tile[5] = {0, 1, 6, 11, 12}, other[5] = {0, 2, 5, 8, 15};
    for (int q = 1; q <= 4; q++) board_tiles[85][q] = tile[q], next_tile[q] = other[q];
    draw_tile_at(85, tile);
    remaining = 80;
    board_started = tile_taken = 1;
    keep_save(old_game);
    for (int q = 1; q <= 4; q++) board_tiles[20][q] = other[q];
    draw_tile_at(20, other);
    remaining = 79;
    keep_save(new_game);
    contents = {{"old text", old_game.text_bytes},
                {"new text", new_game.text_bytes},
                {"old picture", old_game.picture_bytes},
                {"new picture", new_game.picture_bytes},
                {"new text cut short", new_game.text_bytes.substr(0, 2000)},
                {"new picture cut short", new_game.picture_bytes.substr(0, 700000)},
                {"marker", "zapisano cosik"}};
  }
  void TearDown() override { // the folder must be removable again
    std::filesystem::permissions(folder.folder, std::filesystem::perms::owner_all);
    if (std::filesystem::exists(folder.folder / "grafika"))
      std::filesystem::permissions(folder.folder / "grafika", std::filesystem::perms::owner_all);
  }

  // Saves the model and picture as they are, keeps the two files' bytes and removes them.
  void keep_save(saved_game &game) {
    save_game();
    game.text_bytes = file_bytes(text);
    game.picture_bytes = file_bytes(image);
    game.picture = copy_of(back_buffer);
    for (const char *f : erase_list) std::remove(f);
  }

  // Lays out exactly the files of `files` in an otherwise empty folder (grafika/ stays).
  void lay_out(const listing &files) {
    for (const char *f : erase_list) std::filesystem::remove_all(f);
    for (const auto &[path, what] : files)
      if (what == "folder") std::filesystem::create_directory(path);
      else write_bytes(path, contents.at(what));
  }

  // Every file and folder below the folder (grafika/ itself aside), named by what it holds.
  listing files_left() {
    listing found;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(".")) {
      const std::string path = entry.path().lexically_relative(".").string();
      if (path == "grafika") continue;
      std::string what = entry.is_symlink() ? "link" : entry.is_directory() ? "folder" : "other";
      if (what == "other")
        for (const auto &[name, bytes] : contents)
          if (file_bytes(path) == bytes) what = name;
      found[path] = what;
    }
    return found;
  }

  // Starts the Polish easy level on a cleared model, as the game's next start does, and says which
  // game came back: "old", "new", "fresh" (no save), or "mixed" (a text and a picture apart).
  std::string start_level() {
    for (int q = 1; q <= 4; q++) next_tile[q] = no_tile;
    prepare_test_board(1, 1, 1);
    if (!board_started) return "fresh";
    const std::string model = save_text();
    for (saved_game *game : {&old_game, &new_game}) {
      const bool same_text = model == game->text_bytes;
      const bool same_picture = same_pixels(back_buffer, game->picture.get(), 0, 0, scene_width, 240);
      if (same_text && same_picture) return game == &old_game ? "old" : "new";
    }
    return "mixed";
  }

  save_folder folder;
  saved_game old_game, new_game;
  std::map<std::string, std::string> contents;
};

TEST_F(saves_commit, each_state_a_save_cut_short_leaves_resumes_one_whole_game) {
  const listing old_save = {{text, "old text"}, {image, "old picture"}};
  const listing new_save = {{text, "new text"}, {image, "new picture"}};
  const struct {
    const char *what;
    listing on_disk;
    const char *shows;
    listing left;
  } rows[] = {
      {"nothing begun", old_save, "old", old_save},
      {"the new picture being written",
       {{text, "old text"}, {image, "old picture"}, {pending_image, "new picture cut short"}}, "old", old_save},
      {"the new picture whole", {{text, "old text"}, {image, "old picture"}, {pending_image, "new picture"}}, "old",
       old_save},
      {"the new text being written",
       {{text, "old text"}, {image, "old picture"}, {pending_image, "new picture"}, {partial_text, "new text cut short"}},
       "old", old_save},
      {"the new text whole: the pair is committed",
       {{text, "old text"}, {image, "old picture"}, {pending_image, "new picture"}, {pending_text, "new text"}},
       "new", new_save},
      {"the new picture in place, the text not yet",
       {{text, "old text"}, {image, "new picture"}, {pending_text, "new text"}}, "new", new_save},
      {"both in place", new_save, "new", new_save},
      {"a first save committed", {{pending_image, "new picture"}, {pending_text, "new text"}}, "new", new_save},
      {"a first save cut short", {{pending_image, "new picture"}, {partial_text, "new text cut short"}}, "fresh", {}},
      {"committed, with a folder in the text's place",
       {{text, "folder"}, {image, "old picture"}, {pending_image, "new picture"}, {pending_text, "new text"}},
       "fresh",
       {{text, "folder"}, {image, "new picture"}, {pending_text, "new text"}}},
      {"committed, with a folder in the picture's place",
       {{text, "old text"}, {image, "folder"}, {pending_image, "new picture"}, {pending_text, "new text"}},
       "fresh",
       {{text, "old text"}, {image, "folder"}, {pending_image, "new picture"}, {pending_text, "new text"}}},
  };
  for (const auto &r : rows) {
    lay_out(r.on_disk);
    EXPECT_EQ(start_level(), r.shows) << r.what;
    EXPECT_EQ(files_left(), r.left) << r.what;
  }
}

// While an earlier save cannot be put in place, a new one writes nothing of its own; once the way
// is clear, the next start finishes the earlier save.
TEST_F(saves_commit, a_save_that_cannot_be_finished_stops_the_next_and_is_finished_later) {
  const listing stuck = {{text, "old text"}, {image, "folder"}, {pending_image, "new picture"}, {pending_text, "new text"}};
  lay_out(stuck);
  board_tiles[30][1] = 2; // a third game, in the model
  save_game();
  listing expected = stuck;
  expected["d.txt"] = "marker";
  EXPECT_EQ(files_left(), expected);

  std::filesystem::remove("grafika/g1.bmp");
  EXPECT_EQ(start_level(), "new");
  EXPECT_EQ(files_left(), (listing{{text, "new text"}, {image, "new picture"}, {"d.txt", "marker"}}));
}

// Saves the model in a child process that cannot override file permissions: as root, it first
// takes an ordinary user's identity. False when that identity cannot be taken.
bool save_as_ordinary_user() {
  const pid_t saver = fork();
  if (saver == 0) {
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    save_game();
    _exit(0);
  }
  int status = 0;
  waitpid(saver, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(saves_commit, a_save_that_fails_leaves_the_old_save_whole_and_nothing_else) {
  using std::filesystem::perms;
  constexpr perms read_only = perms::owner_read | perms::owner_exec | perms::others_read | perms::others_exec;
  const listing old_save = {{text, "old text"}, {image, "old picture"}};
  const listing old_save_marked = {{text, "old text"}, {image, "old picture"}, {"d.txt", "marker"}};
  const struct {
    const char *what;
    std::function<void()> obstruct;
    const char *shows;
    listing left;
  } rows[] = {
      {"a read-only picture folder", [] { std::filesystem::permissions("grafika", read_only); }, "old",
       old_save_marked},
      {"no picture folder", [] { std::filesystem::remove_all("grafika"); }, "fresh",
       {{text, "old text"}, {"d.txt", "marker"}}},
      {"a read-only game folder: no text can be made", [] { std::filesystem::permissions(".", read_only); }, "old",
       old_save},
      {"a full disk under the picture", [] { std::filesystem::create_symlink("/dev/full", pending_image); }, "old",
       old_save_marked},
      {"a full disk under the text", [] { std::filesystem::create_symlink("/dev/full", partial_text); }, "old",
       old_save_marked},
  };
  for (const auto &r : rows) {
    std::filesystem::create_directories("grafika");
    std::filesystem::permissions(".", perms::all);
    std::filesystem::permissions("grafika", perms::all);
    lay_out(old_save);
    // The new game in the model and on the screen.
    std::FILE *in = fmemopen(const_cast<char *>(new_game.text_bytes.data()), new_game.text_bytes.size(), "r");
    ASSERT_EQ(read_save_values(in), save_value_count);
    std::fclose(in);
    blit(new_game.picture.get(), back_buffer, 0, 0, 0, 0, scene_width, scene_height);
    r.obstruct();
    if (!save_as_ordinary_user()) GTEST_SKIP() << "no ordinary user to save as";
    std::filesystem::permissions(".", perms::all);
    if (std::filesystem::exists("grafika")) std::filesystem::permissions("grafika", perms::all);
    EXPECT_EQ(files_left(), r.left) << r.what;
    EXPECT_EQ(start_level(), r.shows) << r.what;
  }
}

// The files erase_saves removes, in the order it removes them, as the system reports the removals.
std::vector<std::string> removals_of_erase() {
  const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  const int top = inotify_add_watch(watch, ".", IN_DELETE);
  inotify_add_watch(watch, "grafika", IN_DELETE);
  erase_saves();
  std::vector<std::string> removed;
  alignas(inotify_event) char events[16384];
  for (ssize_t got; (got = read(watch, events, sizeof events)) > 0;)
    for (ssize_t at = 0; at < got;) {
      const auto *event = reinterpret_cast<const inotify_event *>(events + at);
      if (event->len > 0) removed.push_back((event->wd == top ? "" : "grafika/") + std::string(event->name));
      at += sizeof(inotify_event) + event->len;
    }
  close(watch);
  return removed;
}

// An erase cut short after any number of its removals: a slot that has lost a file resumes nothing,
// and a slot that still has both resumes one whole game.
TEST_F(saves_commit, an_erase_cut_short_anywhere_brings_no_erased_save_back) {
  for (const char *f : erase_list) write_bytes(f, "1");
  const std::vector<std::string> order = removals_of_erase();
  EXPECT_EQ(files_left(), listing{});
  ASSERT_EQ(order.size(), size_t(erase_count)) << "every file of the list, once";

  for (size_t done = 0; done <= order.size(); done++) {
    lay_out({{text, "old text"}, {image, "old picture"}, {pending_image, "new picture"}, {pending_text, "new text"}});
    for (size_t i = 0; i < done; i++) std::remove(order[i].c_str());
    const bool slot_cleared = !file_exists(text) || !file_exists(image);
    const std::string shows = start_level();
    if (slot_cleared) EXPECT_EQ(shows, "fresh") << done << " files erased";
    else EXPECT_TRUE(shows == "old" || shows == "new") << done << " files erased: " << shows;
  }
}

} // namespace
