// The screens: everything shown outside the frames of play, and the transitions between pictures.
#pragma once

#include <string>

// Each screen returns early when the player asks to quit; the caller then ends the program.

// Asks for the language of the game; sets language to 1 (Polish) or 2 (English). While it waits it
// opens the files needed later, and it returns early when one of them is unreadable.
void choose_language();
// The flags drawn on the title picture in back_buffer (kept bare in photo_buffer, with the flags in
// board_snapshot) and shown; the prompts printed over them, to show with the first pass.
void lay_out_language_choice();
// One pass of the language choice: the flag under the pointer shown enlarged, and language set to
// that flag (0 for none). True when the left button alone is down on a flag: the choice is made.
bool language_pass();

// Shows the rules of the game until the player is done with them.
void rules_page();
// Composes the page of rules for language in photo_buffer, on the mask colour.
void compose_rules_page();
// Step s (0..998) of the page's scroll, drawn into back_buffer over the picture in board_snapshot.
void draw_rules_step(int s);

// The main menu; returns with level 1..3 and stage 1 for a game, or level 5 to end the program.
void main_menu();
constexpr int menu_bars = 5, saved_games_choice = 4, quit_choice = 5;
// The bars' slide-in: the position counter of bar k (1..5) and whether it has stopped.
extern int bar_position[menu_bars + 1];
extern int bar_stopped[menu_bars + 1];
// Moves the counters on by one frame; true when a bar's arrival sound is due in this frame.
bool count_slide_frame();
// Bar k has reached its place in the column.
bool bar_at_stop(int k);
// One pass of the menu's choice: the bar under the pointer lit and shown. A left click on it sets
// level and stage; returns the bar chosen, 0 for none.
int menu_pass();
// Composes the background of play for level and language in back_buffer and board_snapshot,
// with the level's photograph in photo_buffer and the frame overlay in clean_scene.
void build_stage_scene();

// ---- completion of a stage and of a level ----------------------------------------------------------

// A full board: the banner, its button and the curtain, then stage advanced; after the third stage
// the level's caption with the music, level advanced and its scene built; after the hard level the
// closing gallery. Returns early, with nothing advanced, when the player asks to quit.
void complete_stage();

// A button that lights under the pointer and waits for a click: the pointer lights it inside the
// enter rectangle and puts it out only outside the leave rectangle, a little larger (inclusive).
struct button_rectangle {
  int left, top, right, bottom;
};
struct hover_button {
  button_rectangle enter, leave;
  void (*look)(bool lit); // draws the lit or the normal look into back_buffer
  void (*present)();      // brings the button onto the screen
  bool present_first;     // presents before the pause of each pass rather than after it
};
// One pass: the snapshot taken and the look changed as the pointer moved (hover is the button's
// flag, 0 or 1). True when the left button alone is down inside the enter rectangle.
bool hover_button_pass(const hover_button &button, int &hover);
// Passes 50 ms apart until the button is clicked (true) or the player asks to quit (false).
bool run_hover_button(const hover_button &button);
// The buttons of the stage banner, the level caption and the closing gallery.
extern const hover_button stage_button, level_button, gallery_button;

// The steps of the stage part, for the screen or back_buffer as each one says.
constexpr int banner_frames = 20;
constexpr int stage_button_x = 264, stage_button_y = 321;
// The cover, straight onto the screen, over the active slot, the level's reserve slots and the side buttons.
void cover_slots_and_buttons();
// Banner frame i (0..20) into back_buffer, centred on (303, 283): 150 + 10i by 30 + 6i.
void draw_banner_frame(int i);
// The line of the stage just completed, into back_buffer on the banner.
void print_stage_text();
// Step r (50..301) of the curtain in back_buffer: rows r and 608 - r of clean_scene, each front
// led by a dark line.
void draw_curtain_step(int r);

// The level part: the captions by level 1..3, set for language; the one of level printed straight
// onto the screen; the button (and the gallery's, at the same place) filled in back_buffer.
extern std::string level_done_text[4];
void set_level_done_text();
void print_level_done_text();
constexpr int fill_button_x = 350, fill_button_y = 500, fill_button_w = 100, fill_button_h = 26;
constexpr int fill_seed_x = 362, fill_seed_y = 510;
void draw_level_button();
// The inside of the level or gallery button flood-filled in its lit or normal colour.
void fill_button(bool lit);

// ---- the closing gallery -----------------------------------------------------------------------------

// The closing gallery of the level photographs, after the hard level; sets stage to 0.
void closing_gallery();
// Snapshot n (1..4): the top-left corner of the 280x210 reduced photograph before it is turned
// about its centre, and the angle in the library's units (256 to the circle, clockwise).
struct gallery_snapshot {
  int x, y, angle;
};
extern const gallery_snapshot gallery_snapshots[5];
constexpr int thumb_width = 280, thumb_height = 210;
// The title picture in back_buffer and photo_buffer, and the four snapshots laid over back_buffer.
void lay_out_gallery();
// The caption of language, its leftmost w columns (0..539) shown straight on the screen.
constexpr int closing_caption_x = 5, closing_caption_y = 526, closing_caption_steps = 540;
void reveal_closing_caption(int w);

// Shows photo_buffer: rows close in from the top and bottom edges, a pair per millisecond.
void centre_wipe();
// Shows back_buffer: the screen's picture splits down the middle and its halves slide apart, one
// pixel a step, while a looped sound runs until the step where it is stopped. Ends at once, the
// sound stopped, when the player asks to quit.
void split_slide();
constexpr int split_slide_last_step = 401, split_slide_sound_ends = 391;
// Steps first..last of the slide, without the sound; none once the player has asked to quit.
void split_slide_steps(int first, int last);
