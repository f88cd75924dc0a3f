// The game as the package installs it: the launcher of the unpacked package, started with a fresh
// HOME and no XDG_DATA_HOME, opens the game in the player's folder it has made and linked; a board
// saved there lands in that folder and nowhere else.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "tests/e2e/board_reading.h"
#include "tests/e2e/harness.h"

#ifndef QUADRILLE_PACKAGE_FILE
#error "QUADRILLE_PACKAGE_FILE must name the built package"
#endif

namespace {

constexpr int polish = 1, easy = 1;
constexpr int middle_field = 85;

// Every path below `top` with its kind, size and modification time, one per line. (The tests'
// shell commands all run through run_on_display; the display does not matter to this one.)
std::string tree_listing(const std::string &top) {
  return run_on_display("cd '" + top + "' && find . -printf '%p %y %s %T@\\n' | sort");
}

// The names in a folder, without . and ..
std::set<std::string> names_in(const std::string &folder) {
  std::set<std::string> names;
  if (DIR *dir = opendir(folder.c_str())) {
    while (dirent *entry = readdir(dir))
      if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..") names.insert(entry->d_name);
    closedir(dir);
  }
  return names;
}

bool is_link(const std::string &path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

std::string link_target(const std::string &path) {
  char target[4096];
  const ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
  return n < 0 ? "" : std::string(target, n);
}

// Every installed picture and font has its link in the player's grafika/, and muz links to the
// installed sounds.
void expect_linked(const std::string &folder, const std::string &data) {
  const std::set<std::string> installed = names_in(data + "/grafika");
  ASSERT_FALSE(installed.empty()) << "nothing installed in " << data << "/grafika";
  EXPECT_EQ(names_in(folder + "/grafika"), installed);
  for (const std::string &name : installed) {
    EXPECT_TRUE(is_link(folder + "/grafika/" + name)) << name << " is no link";
    EXPECT_EQ(link_target(folder + "/grafika/" + name), data + "/grafika/" + name);
  }
  EXPECT_EQ(link_target(folder + "/muz"), data + "/muz");
}

TEST(installed_game, starts_in_the_players_folder_and_saves_there_only) {
  game_run game(game_run::empty_scratch);
  const std::string unpacked = game.root + "/unpacked", home = game.root + "/home";
  int status = 0;
  run_on_display("dpkg-deb -x '" QUADRILLE_PACKAGE_FILE "' '" + unpacked + "'", &status);
  ASSERT_EQ(status, 0) << "cannot unpack " << QUADRILLE_PACKAGE_FILE;
  ASSERT_EQ(mkdir(home.c_str(), 0700), 0);
  const std::string installed_tree = tree_listing(unpacked);
  char *real = realpath((unpacked + "/usr/share/games/quadrille").c_str(), nullptr);
  ASSERT_NE(real, nullptr);
  const std::string data = real;
  free(real);

  // Started from the scratch root, as a menu would start it from anywhere.
  game.folder = home + "/.local/share/quadrille";
  game.start_program(unpacked + "/usr/games/quadrille", game.root, {"HOME=" + home, "XDG_DATA_HOME"});
  ASSERT_TRUE(game.find_window()) << game.log();
  BITMAP *pieces = game.sheet();
  ASSERT_NE(pieces, nullptr) << "no sprite sheet through the player's folder";
  picture shot = shot_when(game, [&](BITMAP *s) {
    return shows_piece(s, pieces, 0, 50, 54, 36, 340, 200) && shows_piece(s, pieces, 54, 50, 54, 36, 406, 200);
  });
  ASSERT_TRUE(shows_piece(shot.get(), pieces, 0, 50, 54, 36, 340, 200)) << "no language choice: " << game.log();
  ASSERT_NO_FATAL_FAILURE(expect_linked(game.folder, data));

  // One tile on the board, then the save button.
  ASSERT_EQ(game.enter_level(polish, easy), "") << game.log();
  shot = shot_when(game, board_ready);
  ASSERT_TRUE(board_ready(shot.get())) << "the easy board never showed";
  const quadrants placed = take_tile(game);
  const int x = corner_x(middle_field), y = corner_y(middle_field);
  game.click(x + 19, y + 19);
  shot = shot_when(game, [&](BITMAP *s) { return read_tile(s, x, y) == placed; });
  ASSERT_EQ(read_tile(shot.get(), x, y), placed) << "the tile did not go onto the middle field";
  ASSERT_NO_FATAL_FAILURE(save_and_leave(game, polish));
  game.press_key("Escape");
  EXPECT_EQ(game.wait_exit(10), 0) << game.log();

  // The save is the player's: real files in the player's folder, beside the refreshed links.
  for (const char *name : {"d1.txt", "grafika/g1.bmp", "d.txt"}) {
    EXPECT_TRUE(exists(game, name)) << name << " was not written";
    EXPECT_FALSE(is_link(game.folder + "/" + name)) << name << " is a link";
  }
  EXPECT_EQ(names_in(game.folder), (std::set<std::string>{"d.txt", "d1.txt", "grafika", "muz"}));
  // Nowhere else: the installation is as unpacked, the starting folder and HOME hold nothing new.
  EXPECT_EQ(tree_listing(unpacked), installed_tree) << "the game wrote into its installation";
  EXPECT_EQ(names_in(game.root), (std::set<std::string>{"game.log", "home", "unpacked"}));
  EXPECT_EQ(names_in(home), std::set<std::string>{".local"});
  EXPECT_EQ(names_in(home + "/.local"), std::set<std::string>{"share"});
  EXPECT_EQ(names_in(home + "/.local/share"), std::set<std::string>{"quadrille"});
}

}  // namespace
