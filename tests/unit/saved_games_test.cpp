// The saved-games screen: which caption the erase bar shows, the hover lights, the erase that waits
// for "menu", and the dialog without its background panel when the overlay cannot be read.
#include <string>
#include <vector>

#include "saves/saves.h"
#include "tests/unit/game_fixture.h"
#include "tests/unit/save_folder.h"

namespace {

// The dialog's text colours, made once the colour depth is set.
int normal() { return makecol(180, 180, 180); }
int lit() { return makecol(210, 237, 161); }
int notice() { return makecol(220, 80, 60); }

class saved_games : public ::testing::Test {
protected:
  void SetUp() override {
    load_picture_into(&photo_buffer, "grafika/r0.jpg"); // the menu's photograph
    photo = copy_of(photo_buffer);
    folder = std::make_unique<save_folder>(true);
  }
  void TearDown() override {
    folder.reset();
    put_mouse(0, 0, 0);
    poll_input();
    language = 1;
  }
  // One frame of the dialog with the pointer at (x, y) and `buttons` held.
  bool pass_at(int x, int y, int buttons = 0) {
    put_mouse(x, y, buttons);
    return saved_games_pass(erase_pending);
  }
  void touch(const std::vector<std::string> &files) {
    for (const std::string &f : files) write_bytes(f, "1");
  }

  bitmap_ptr photo{nullptr, destroy_bitmap};
  std::unique_ptr<save_folder> folder;
  bool erase_pending = false;
};

// The erase bar as it should look with `text` in `colour`.
bool bar_shows(const char *text, int colour) {
  const bitmap_ptr expected = copy_of(screen);
  rectfill(expected.get(), 190, 240, 610, 265, makecol(70, 70, 60));
  rect(expected.get(), 190, 240, 610, 265, makecol(0, 0, 0));
  textprintf_centre_ex(expected.get(), font_arial16, 400, 240, colour, -1, "%s", text);
  return same_pixels(screen, expected.get(), 190, 240, 421, 26);
}

// The word "menu" in `colour` inside its frame.
bool menu_word_in(int colour) {
  int count = 0;
  for (int y = 341; y <= 361; y++)
    for (int x = 567; x <= 645; x++) count += getpixel(screen, x, y) == colour;
  return count > 0;
}

TEST_F(saved_games, the_bar_says_whether_any_save_text_exists) {
  const struct {
    std::vector<std::string> files;
    int language;
    const char *caption;
    int colour;
  } rows[] = {
      {{}, 1, "Nie ma zapisanych gier", notice()},
      {{}, 2, "There are no saved games", notice()},
      {{"d4.txt", "grafika/g4.bmp"}, 1, "Skasuj zapisane stany gry", normal()},
      {{"d1.txt"}, 2, "Erase the saved games", normal()},
      {{"grafika/g2.bmp", "d.txt"}, 1, "Nie ma zapisanych gier", notice()},
      {{"d3.new.txt"}, 1, "Skasuj zapisane stany gry", normal()}, // written whole: the next start puts it in place
      {{"d3.new.txt.part", "grafika/g3.new.bmp", "d.txt.part"}, 2, "There are no saved games", notice()},
  };
  for (const auto &r : rows) {
    for (const char *f : erase_list) std::remove(f);
    touch(r.files);
    language = r.language;
    find_saves();
    blit(photo.get(), photo_buffer, 0, 0, 0, 0, scene_width, scene_height);
    lay_out_saved_games();
    EXPECT_TRUE(bar_shows(r.caption, r.colour)) << r.caption;
    EXPECT_TRUE(menu_word_in(normal())) << r.caption;
    EXPECT_TRUE(same_pixels(screen, photo_buffer, 0, 0, scene_width, scene_height)) << "the clean dialog is kept";
  }
}

TEST_F(saved_games, the_erase_waits_for_menu_and_removes_every_save) {
  const std::vector<std::string> saves = {"d1.txt",     "grafika/g1.bmp",     "d5.txt",          "grafika/g5.bmp",
                                          "grafika/g3.bmp", "d.txt",          "d2.new.txt",      "grafika/g2.new.bmp",
                                          "d6.new.txt", "grafika/g4.new.bmp", "d4.new.txt.part", "d.txt.part"};
  touch(saves);
  language = 2;
  find_saves();
  lay_out_saved_games();
  EXPECT_FALSE(pass_at(400, 250));
  EXPECT_TRUE(bar_shows("Erase the saved games", lit()));
  EXPECT_FALSE(pass_at(191, 241, left_click)); // held over several frames: one click
  EXPECT_FALSE(pass_at(191, 241, left_click));
  EXPECT_TRUE(bar_shows("Saved games were deleted", notice()));
  EXPECT_FALSE(pass_at(400, 300)); // the empty frames react to nothing
  EXPECT_TRUE(bar_shows("Saved games were deleted", notice()));
  for (const std::string &f : saves) EXPECT_TRUE(file_exists(f)) << f << " went before leaving";

  EXPECT_FALSE(pass_at(600, 350));
  EXPECT_TRUE(menu_word_in(lit()));
  EXPECT_FALSE(pass_at(700, 450));
  EXPECT_TRUE(menu_word_in(normal()));
  EXPECT_FALSE(menu_word_in(lit()));
  EXPECT_TRUE(pass_at(645, 361, left_click));
  for (const std::string &f : saves) EXPECT_FALSE(file_exists(f)) << f;
  EXPECT_EQ(saves_present, 0);
}

TEST_F(saved_games, leaving_without_the_erase_click_keeps_the_saves) {
  touch({"d3.txt", "grafika/g3.bmp"});
  find_saves();
  lay_out_saved_games();
  EXPECT_FALSE(pass_at(400, 250, right_click));
  EXPECT_FALSE(pass_at(566, 350, left_click)); // just beside the button
  EXPECT_TRUE(pass_at(567, 341, left_click));
  EXPECT_TRUE(file_exists("d3.txt"));
  EXPECT_TRUE(file_exists("grafika/g3.bmp"));
}

TEST_F(saved_games, goes_without_its_background_panel_when_the_overlay_cannot_be_read) {
  for (bool readable : {true, false}) {
    if (!readable) std::remove("grafika/pl2.png");
    blit(photo.get(), photo_buffer, 0, 0, 0, 0, scene_width, scene_height);
    find_saves();
    lay_out_saved_games();
    EXPECT_EQ(same_pixels(screen, photo.get(), 130, 160, 30, 60), !readable);
  }
}

} // namespace
