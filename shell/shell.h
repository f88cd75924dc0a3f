// The game shell: start-up, the flow from screen to screen, the frame of play, the input snapshot
// and the control map, sound and music, and the asset files. The only code that knows devices.
#pragma once

#include <allegro.h>

#include <atomic>
#include <initializer_list>
#include <string>
#include <vector>

constexpr int scene_width = 800, scene_height = 600;

// ---- time ----------------------------------------------------------------------------------------

// Milliseconds since the count was last set: every wait and animation sets it to 0 and reads it.
// Once started it reads the system's monotonic clock; before (the unit tests) it moves only when it
// is set or counted on by hand, one millisecond at a time.
class tick_counter {
public:
  operator int() const { return static_cast<int>(now() - origin); }
  tick_counter &operator=(int ticks) {
    origin = now() - ticks;
    return *this;
  }
  void operator++(int) { origin--; }
  int load() const { return *this; }
  void start(); // from now on the system's clock drives the count, from 0

private:
  long long now() const;
  std::atomic<long long> origin{0};
  std::atomic<bool> running{false};
};
extern tick_counter tick_count;
// Waits until tick_count has reached `ticks`.
void wait_for_ticks(int ticks);
// Sets tick_count to 0 and waits until `ticks` have passed, or (with `button_ends`) any mouse button
// is held, or the player asks to quit.
void pause_for(int ticks, bool button_ends = false);
// Rests `ms` milliseconds, the window's events answered meanwhile; without a window, not at all.
void rest_for(int ms);
// Rests until the window has an event for the game (the player did something) or `ms` pass.
void rest_until_event(int ms);
// Rests `ms` between two passes of a screen that changes only when the player does something:
// when the pass drew nothing on the screen and the input snapshot is as it was at the pass
// before, the next pass would do the same, so it rests until the player does something.
void rest_between_passes(int ms);

// ---- shared bitmaps and fonts (24-bit) -------------------------------------------------------------

extern BITMAP *back_buffer;    // the composition every screen is drawn in; the probes read it
extern BITMAP *board_snapshot; // the composed scene; the side-button area is restored from it
extern BITMAP *panel_buffer;   // scratch for the info panel and the saved-games screen
extern BITMAP *photo_buffer;   // the current background photograph or page
extern BITMAP *tile_scratch;   // tile_size x tile_size: the next tile being composed
extern BITMAP *clean_scene;    // the frame overlay, with the empty board in its board square
extern BITMAP *photo_thumb;    // 280x210: the closing gallery
extern BITMAP *sprite_sheet;   // grafika/ele.png

extern FONT *font_f16, *font_arial16, *font_arialbd14, *font_f20;

// ---- flags of play (0 or 1) ----------------------------------------------------------------------

extern int board_started;       // a tile is on this board, or it was resumed from a save
extern int active_tile_present; // the active slot holds a tile
extern int tile_taken;          // the next tile was taken since the board was prepared: saving may begin
extern int banner_removed;      // the start banner is off the board picture
extern int rotation_locked;     // the active tile may not be turned
extern int skip_slide_in;       // the next board preparation omits the split slide

// ---- start and end -------------------------------------------------------------------------------

// How the window opens: at a whole scale (0: the largest that fits the display) and whether fullscreen.
struct window_options {
  int scale = 0;
  bool fullscreen = false;
  int width = 0, height = 0; // without a scale: the window's own size (0: none)
};
// What the command line asks: to play with these options, to be told the options, or nothing
// sensible (then `complaint` says why). QUADRILLE_SCALE (`scale_setting`, may be null) gives the
// scale when no option does.
enum options_verdict { options_play, options_help, options_refused };
options_verdict read_options(int argc, const char *const *argv, const char *scale_setting, window_options &options,
                             std::string &complaint);
extern const char *const usage_text; // the usage line and the options, one per line

// Starts the library, opens the window and loads the shared pictures and fonts. On failure it
// says on stderr what is wrong, shuts the library down again and returns false.
bool start_up(const window_options &options);
// Creates the shared bitmaps and loads what the title screen shows: the sprite sheet, the title
// picture and its font (the screen's colour depth must be set). Returns the files that could not
// be read.
std::vector<std::string> load_title_resources();
// The files the title screen does not need: the other fonts are loaded, the photographs and the
// overlay decoded once, so that a damaged one is named before play; then the sound samples are
// readied for the device. One file or sample at a time, while the title screen waits; false once
// all are done. Those that fail go to unreadable_files.
// load_title_resources queues them all again.
void queue_later_files();
bool open_a_later_file();
void open_later_files();
extern std::vector<std::string> unreadable_files;
// Both of the above, at once: what the tests start from. Returns the files that could not be read.
std::vector<std::string> load_shared_resources();
// When unreadable_files names any, says so on stderr, releases everything, shuts the library down
// and returns false.
bool later_files_whole();
// Set for good once Esc is seen held or the window's close button is pressed.
extern std::atomic<bool> quit_asked;
// Esc is held, or was seen held before, or the window's close button was pressed.
bool quit_requested();
// Shows the mouse pointer over the window: the system's own arrow, drawn by the window system so
// that the copies of every frame never flicker over it. Hidden until then.
void show_pointer();
// Paints the screen over with grey lines, even rows first, one millisecond apart.
void exit_wipe();
// Destroys the shared bitmaps, samples and fonts.
void free_resources();
// Closes the window and shuts the library down.
void shut_down();

// ---- the window (SDL2) ---------------------------------------------------------------------------

// Opens the window and makes `screen` an 800x600 memory bitmap whose every change reaches it at
// once. Returns null, or what went wrong.
const char *open_window(const window_options &options);
// Closes the window and destroys `screen`.
void close_window();
bool window_open();
// The window's mode as the player left it: fullscreen or not, and when not fullscreen its whole
// scale, or its size where it is at none. Unchanged without a window.
void window_mode(window_options &mode);
// Answers the window's waiting events: the pointer and its buttons into the library's mouse_x,
// mouse_y and mouse_b (in scene pixels; -1 on the bars round the picture), Esc into key[KEY_ESC]
// and quit_asked, the close button into quit_asked, F11 and Alt+Enter, a new size. A quick click's
// release waits until its press has been held long enough for a frame to see it.
void answer_events();
// Sleeps until an event comes or `ms` pass, then answers the events; says whether any came.
bool await_events(int ms);
// How many drawing calls have changed the screen since the window opened.
unsigned long screen_drawings();

// ---- watched bitmaps -----------------------------------------------------------------------------

// Columns left..right-1 of a row; none when right <= left.
struct column_span {
  int left, right;
};
// Runs at the end of each drawing call that wrote rows of a watched bitmap, with the rows it wrote
// and the columns it wrote in them.
using rows_written_hook = void (*)(BITMAP *bitmap, int first_row, int last_row, column_span columns);
// From now on marks which rows and columns each drawing call of the library writes to `bitmap` (a
// memory bitmap), and runs `after_call` after each; all of it counts as written now. False when
// too many bitmaps are watched already.
bool watch_rows(BITMAP *bitmap, rows_written_hook after_call = nullptr);
// Forgets a watched bitmap once it has been destroyed.
void forget_watch(BITMAP *bitmap);
// Whether `bitmap` is watched (a new bitmap at the address of a destroyed one is not).
bool rows_watched(BITMAP *bitmap);
// The columns of a row written since the marks were last cleared (the whole row for a bitmap not
// watched), and the clearing.
column_span written_columns(BITMAP *bitmap, int row);
void clear_written_marks(BITMAP *bitmap);

// ---- input snapshot and control map --------------------------------------------------------------

extern int mouse_x_now, mouse_y_now, mouse_b_now; // the mouse at the last change of its state
extern int hover_control;                         // control id under the pointer; 0 none

constexpr int left_click = 1;  // mouse_b_now with the left button alone
constexpr int right_click = 2; // the right button alone

// Takes a new snapshot of the mouse if it has changed; then hover_control is 0 again.
void poll_input();
// Names the control under the pointer in hover_control and lights a side button under it.
void hit_test();
// Waits until every mouse button is up (the live state, not the snapshot), so that a held button
// does not repeat a move; gives up when the player asks to quit.
void wait_for_release();

// ---- settings --------------------------------------------------------------------------------------

// What the game remembers from one run to the next, in the text file `settings` of its folder.
constexpr const char *settings_file = "settings";
struct game_settings {
  window_options window;
  bool muted = false, marked_tiles = false;
};
// The settings a text gives: one `name = value` per line; a line it cannot read, an unknown name
// or value, leaves that setting as it was.
void read_settings_text(const std::string &text, game_settings &settings);
std::string settings_text(const game_settings &settings);
// The settings of the file (the defaults for whatever is missing, unreadable or damaged).
game_settings read_settings(const char *path);
// Writes the file whole or not at all (a temporary file renamed over it); false on failure.
bool write_settings(const char *path, const game_settings &settings);
// The settings the game starts with: the sound muted or not, plain or marked tiles (before the window opens).
void apply_settings(const game_settings &settings);
// Notes the window's mode as it opened: the mode kept at the end is the player's doing, not an option's.
void note_window_at_start();
// Writes the settings of this moment (window mode, mute, marked tiles) to the game's folder.
void remember_settings();

// ---- keyboard play -------------------------------------------------------------------------------

// What a key means to the game, whatever key of the keyboard it was.
enum game_key {
  key_none,
  key_left, key_right, key_up, key_down,
  key_act,                               // Enter, Space: a left click where the cursor is
  key_turn,                              // R, Tab: the right click on the board
  key_restart, key_info, key_save,       // N, I (held), S: the side buttons
  key_digit,                             // 1..8: key_digit + 0..7
  key_other = key_digit + 8,             // any other key (it ends the rules page)
  key_count
};
// How the keys of a screen reach its controls (rectangles, inclusive, in scene pixels).
enum key_layout {
  keys_off,     // none (transitions)
  keys_any,     // any key is a click where the pointer is
  keys_flags,   // Left and Right choose, Enter clicks
  keys_menu,    // Up and Down choose, Enter clicks, digits choose and click at once
  keys_list,    // Up and Down choose, Enter clicks
  keys_button,  // one button: Enter clicks it
  keys_board,   // a cursor on the board's fields, and the slots and side buttons by their keys
};
struct key_rectangle {
  int left, top, right, bottom;
};
// The logical pointer a key moves and the buttons it holds: the library's mouse_x, mouse_y, mouse_b.
struct logical_pointer {
  int x, y, buttons;
};
// From now on keys reach these controls; the board's cursor starts on its centre field.
void use_keys(key_layout how, std::initializer_list<key_rectangle> controls = {});
// A key goes down: the pointer moves onto the control it chooses and the key holds a button there.
// False when the key means nothing here (the pointer is then as it was).
bool press_key(game_key k, logical_pointer &pointer);
// The key comes up: it lets go of its button. False when it held none.
bool release_key(game_key k, logical_pointer &pointer);
bool key_holds_button(game_key k);
// The frame round the control a key would act on; false while the player is not using keys.
bool keyboard_cursor(key_rectangle &where);
// The mouse moved: the keyboard's cursor hides until the next key.
void hide_keyboard_cursor();

// ---- the presentation overlay ---------------------------------------------------------------------

// What the window lays over the scene: drawn here, never into the scene's bitmaps. The layer is
// 24-bit, 800x600, the mask colour where the scene shows through; overlay_areas bound what it holds.
extern BITMAP *overlay_layer;
extern std::vector<key_rectangle> overlay_areas;
// Draws the layer anew: the keyboard's cursor, the key help, the notice; the window is told what changed.
void refresh_overlay();
// A notice over the top of the picture (none when empty), until the next one.
void show_notice(const std::string &text);
// The keys at a glance, over the middle of the picture, in the game's language.
void show_key_help(bool shown);
bool key_help_shown();
void release_overlay();
// The overlay changed inside r: the window shows it there (window.cpp).
void overlay_changed(const key_rectangle &r);

// ---- the frame of play ---------------------------------------------------------------------------

// Before every board: no tile on it and none in the active slot. The reserve and the next and
// active tile codes keep their values; their pictures are what counts.
void reset_board();
enum frame_end { frame_goes_on, frame_board_full, frame_restart, frame_to_menu, frame_quit };
// One frame of play: snapshot, moves, show, restore the side buttons, the side buttons' actions,
// a short rest. Says how the frame ended.
frame_end play_frame();
// The moves a frame runs, in their order: rotate, take, reserve, place, info panel.
extern void (*frame_moves[5])();
// Copies back_buffer whole onto the screen; or only a rectangle of a bitmap, to the same place.
// Either copies only the pixels that differ from what the screen holds, so the window is updated
// only where the picture changes.
void show_scene();
void show_area(BITMAP *from, int x, int y, int w, int h);

// ---- sound and music -----------------------------------------------------------------------------

// Samples 1..7 from muz/s1.wav .. muz/s7.wav, loaded by Allegro before main; null if unloadable.
// SDL2_mixer plays copies of them made at load, in the audio device's format; an event whose entry
// is null is silent.
extern SAMPLE *sound_samples[8];

// Every sound the game makes; the table in sound.cpp holds each event's sample and parameters.
enum sound_event {
  sound_tile_placed,
  sound_placement_refused,
  sound_tile_taken,
  sound_tile_turned,
  sound_tile_parked,
  sound_tile_taken_back,
  sound_empty_reserve_clicked,
  sound_panel_shown,
  sound_panel_closed,
  sound_board_full,
  sound_curtain_starts,
  sound_curtain_passes,
  sound_bar_arrives,
  sound_menu_choice,
  sound_saved_games_opens,
  sound_gallery_button,
  sound_split_slide,
};
// The samples play on the audio device opened before main, at full volume, from copies made in
// the device's format at each frequency the events use. Makes the next such copy; false once all
// are made (without a device, at once). Until its copy is made, an event is silent.
bool make_a_sample_chunk();
// Starts one more copy of the event's sample on a free mixer channel, at the event's volume and
// frequency, looping until stopped if the event loops; nothing if the sample could not be loaded,
// without an audio device, or while every channel sounds. While muted it only counts the event.
void play_sound(sound_event event);
// How often each event has been played since start-up, sound card or not (tests listen here).
extern int sounds_played[sound_split_slide + 1];
// A sample as it was started: its number 1..7, volume 0..255, pan 0..255 (127 the middle) and
// frequency in thousandths of the recorded speed.
struct sample_call {
  int sample, volume, pan, frequency;
  bool operator==(const sample_call &other) const {
    return sample == other.sample && volume == other.volume && pan == other.pan && frequency == other.frequency;
  }
};
// Every sample started (none while muted), in order, sound card or not; tests clear it and listen here.
extern std::vector<sample_call> sample_calls;
// Stops every playing copy of the event's sample, at whatever frequency.
void stop_sound(sound_event event);
// The level-complete music: fades in from silence to half volume over 1.5 s, going on from where
// it last stopped; fades out over 1.25 s and stops. Silent without an audio device. A player who
// asks to quit cuts either fade short; music_out then stops the music at once.
void music_in();
void music_out();
// Every start, volume and stop asked of the music since start-up ("play", "volume 0.3", "stop"),
// device or not (tests listen here).
extern std::vector<std::string> music_calls;
// The music stream is playing (not stopped, not finished), and how far into the piece it is.
bool music_playing();
double music_position();

// The player has silenced the game: no sample starts and the music goes on without a sound. Every
// wait keeps its length.
bool sound_muted();
void set_muted(bool on);

// ---- asset files ---------------------------------------------------------------------------------

// Every file the program reads, relative to its working folder (the run folder).
const std::vector<std::string> &asset_files();
// The asset files that cannot be opened for reading from the working folder.
std::vector<std::string> missing_assets();
// Prints which asset files are missing or unreadable and how to make them, to stderr.
void report_missing_assets(const std::vector<std::string> &files);
// Replaces *bitmap with the picture in `path`, releasing the old one; keeps the old picture if the
// file cannot be read (it was there and whole at start-up), and then says false.
bool load_picture_into(BITMAP **bitmap, const std::string &path);
