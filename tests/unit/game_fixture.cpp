// Loads the game's shared resources once for all unit tests and frees them at the end, so that
// the sanitizers see every resource released.
#include "tests/unit/game_fixture.h"

namespace {

// Registered through AddGlobalTestEnvironment at static initialisation, so SetUp runs once before
// the first test of the run and TearDown once after the last, and the resources and screen are
// shared by every test.
class game_environment : public ::testing::Environment {
public:
  void SetUp() override {
    const std::vector<std::string> failed = load_shared_resources();
    // The streamed message is built only when the assertion fails, so failed.front() is read only
    // when the list holds at least one name; a failed ASSERT also ends SetUp before the screen is
    // made.
    ASSERT_TRUE(failed.empty()) << "cannot read " << failed.front();
    // The screen is a memory bitmap of the scene's size, cleared to black so the first test starts
    // from a known picture.
    screen = create_bitmap(scene_width, scene_height);
    clear_to_color(screen, makecol(0, 0, 0));
  }
  void TearDown() override {
    free_resources();
    destroy_bitmap(screen);
    // Reset after destroying so nothing keeps drawing to the freed bitmap.
    screen = nullptr;
  }
};

::testing::Environment *const environment = ::testing::AddGlobalTestEnvironment(new game_environment);

} // namespace

// The globals are set before build_stage_scene because the scene is composed from them; the board
// is then reset and prepared on that scene, with `slide` turned into its inverse in skip_slide_in.
void prepare_test_board(int of_level, int of_stage, int of_language, bool slide) {
  level = of_level;
  stage = of_stage;
  language = of_language;
  build_stage_scene();
  reset_board();
  skip_slide_in = slide ? 0 : 1;
  prepare_board();
}

bool same_pixels(BITMAP *a, BITMAP *b, int x, int y, int w, int h) { return same_picture(a, x, y, b, x, y, w, h); }

// Stops at the first differing pixel; a zero width or height compares nothing and returns true.
bool same_picture(BITMAP *a, int ax, int ay, BITMAP *b, int bx, int by, int w, int h) {
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      if (getpixel(a, ax + x, ay + y) != getpixel(b, bx + x, by + y)) return false;
  return true;
}

bitmap_ptr copy_of(BITMAP *from) {
  BITMAP *copy = create_bitmap(scene_width, scene_height);
  blit(from, copy, 0, 0, 0, 0, scene_width, scene_height);
  return bitmap_ptr(copy, destroy_bitmap);
}

void put_mouse(int x, int y, int buttons) {
  mouse_x = x;
  mouse_y = y;
  mouse_b = buttons;
}

// Ids from restart_button upward are side buttons, offset into the table: restart_button + 2 puts
// the pointer at (660, 546). poll_input keeps the held buttons in the snapshot while mouse_b is
// cleared afterwards.
void press_on(int id, int buttons) {
  static const int side_button_middle_y[3] = {478, 512, 546}; // restart, info, save
  if (id >= restart_button) put_mouse(660, side_button_middle_y[id - restart_button], buttons);
  else put_mouse(field_x[id] + tile_size / 2, field_y[id] + tile_size / 2, buttons);
  poll_input();
  hit_test();
  mouse_b = 0;
}

void draw_tile_at(int id, const int tile[5]) { compose_tile(back_buffer, tile, field_x[id], field_y[id]); }

void put_in_slot(const tile_record &tile) {
  draw_rotation_marker();
  draw_tile_at(active_slot, tile.codes);
  for (int i = 1; i <= 4; i++) active_tile[i] = tile.codes[i];
  file_by_side(active_tile, active_by_side);
  active_tile_present = 1;
}

// ticking is declared after done and given, so both are initialised before the thread starts
// reading them.
test_clock::test_clock()
    : ticking([this] {
        while (!done) {
          tick_count++;
          given++;
          std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
      }) {}

test_clock::~test_clock() {
  done = true;
  ticking.join();
}

namespace {

// One callback for the whole file, so only the most recent listener is heard.
screen_listener::heard_call listening;

void hear_screen(BITMAP *, int first_row, int last_row, column_span columns) {
  if (listening) listening(first_row, last_row, columns);
}

} // namespace

screen_listener::screen_listener(heard_call heard) {
  listening = std::move(heard);
  EXPECT_TRUE(watch_rows(screen, hear_screen)) << "too many bitmaps watched to listen to the screen";
}

// The screen is unhooked before the callback is dropped, so no write can reach an empty listening.
screen_listener::~screen_listener() {
  watch_rows(screen, nullptr);
  listening = nullptr;
}
