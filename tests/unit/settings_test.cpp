// The settings file: what each line gives, what a damaged file leaves, and a write that is whole
// or nothing.
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/unit/game_fixture.h"

namespace {

// One row of the reading table: the settings text and the values that reading it is expected to
// leave in a fresh game_settings.
struct settings_case {
  const char *text;
  int scale, width, height;
  bool fullscreen, muted, marked;
};

TEST(settings, are_read_line_by_line_and_what_cannot_be_read_keeps_its_default) {
  // Scale and size clear each other, so the later line wins: "scale = 2" then "size = 900x1000"
  // leaves scale 0 with 900x1000, and the reverse order leaves scale 2 and size 0x0. Values out of
  // range, such as scale 9, size 10x10 or "YES", keep the default.
  const settings_case cases[] = {
      {"", 0, 0, 0, false, false, false},
      {"scale = 2\nfullscreen = yes\nmute = yes\nmarked-tiles = yes\n", 2, 0, 0, true, true, true},
      {"size = 1100x700\r\nmute=no\r\n", 0, 1100, 700, false, false, false},
      {"  scale=3  \n# scale = 4\n", 3, 0, 0, false, false, false},
      {"scale = 2\nsize = 900x1000\n", 0, 900, 1000, false, false, false},     // the last of the two
      {"size = 900x1000\nscale = 2\n", 2, 0, 0, false, false, false},
      {"scale = 9\nscale = 0\nscale = -1\nscale = 2x\nscale\n", 0, 0, 0, false, false, false},
      {"size = 10x10\nsize = 1100\nsize = x700\nsize = 99999x700\n", 0, 0, 0, false, false, false},
      {"mute = maybe\nmarked-tiles = 1\nfullscreen = YES\n", 0, 0, 0, false, false, false},
      {"colour = blue\n= yes\nmute\n\xff\xfegarbage\nmute = yes", 0, 0, 0, false, true, false},
  };
  // Each case starts from a default-built game_settings, so a field the text never sets is checked
  // against its default.
  for (const settings_case &c : cases) {
    game_settings s;
    read_settings_text(c.text, s);
    EXPECT_EQ(s.window.scale, c.scale) << c.text;
    EXPECT_EQ(s.window.width, c.width) << c.text;
    EXPECT_EQ(s.window.height, c.height) << c.text;
    EXPECT_EQ(s.window.fullscreen, c.fullscreen) << c.text;
    EXPECT_EQ(s.muted, c.muted) << c.text;
    EXPECT_EQ(s.marked_tiles, c.marked) << c.text;
  }
}

// The two sets touch different fields (a size with fullscreen and mute; a scale with marked
// tiles), and the comparison goes through settings_text so every field is checked at once.
TEST(settings, written_are_read_back_the_same) {
  game_settings a;
  a.window.width = 1234, a.window.height = 777, a.window.fullscreen = true;
  a.muted = true;
  game_settings b;
  b.window.scale = 3, b.marked_tiles = true;
  for (const game_settings &s : {a, b}) {
    ASSERT_TRUE(write_settings("settings.test", s));
    const game_settings back = read_settings("settings.test");
    EXPECT_EQ(settings_text(back), settings_text(s));
  }
  std::remove("settings.test");
  EXPECT_FALSE(std::ifstream("settings.test.new").good()); // no temporary file left behind
}

// The big file begins with a valid "mute = yes" and still gives the defaults, so a file past the
// size limit is refused whole rather than read in part.
TEST(settings, a_missing_unreadable_or_oversized_file_gives_the_defaults) {
  const std::string defaults = settings_text(game_settings{});
  EXPECT_EQ(settings_text(read_settings("no such settings")), defaults);
  mkdir("settings.dir", 0700); // a folder where the file should be
  EXPECT_EQ(settings_text(read_settings("settings.dir")), defaults);
  rmdir("settings.dir");
  {
    std::ofstream big("settings.big");
    big << "mute = yes\n" << std::string(70 * 1024, '#');
  }
  EXPECT_EQ(settings_text(read_settings("settings.big")), defaults);
  std::remove("settings.big");
}

// A folder at the temporary name makes the write fail; reading afterwards must still give the old
// settings, muted and unscaled.
TEST(settings, a_write_that_cannot_be_made_leaves_the_old_file_whole) {
  game_settings old;
  old.muted = true;
  ASSERT_TRUE(write_settings("settings.keep", old));
  mkdir("settings.keep.new", 0700); // the temporary file cannot be made
  game_settings changed;
  changed.window.scale = 2;
  EXPECT_FALSE(write_settings("settings.keep", changed));
  EXPECT_EQ(settings_text(read_settings("settings.keep")), settings_text(old));
  rmdir("settings.keep.new");
  std::remove("settings.keep");
}

} // namespace
