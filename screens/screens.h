// The screens: everything shown outside the frames of play, and the transitions between pictures.
#pragma once

#include <string>

// Each screen returns early when the player asks to quit; the caller then ends the program.

// Asks for the language of the game; sets language to 1 (Polish) or 2 (English).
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
// A full board: advances stage, or level after the third stage (building its scene), or ends the
// hard level with the closing gallery.
void complete_stage();
// The closing gallery of the level photographs, after the hard level.
void closing_gallery();

// The captions of the level-complete screen, by level 1..3.
extern std::string level_done_text[4];

// Shows photo_buffer: rows close in from the top and bottom edges, a pair per millisecond.
void centre_wipe();
// Shows back_buffer: the screen's picture splits down the middle and its halves slide apart, one
// pixel a step, while a looped sound runs until the step where it is stopped.
void split_slide();
constexpr int split_slide_last_step = 401, split_slide_sound_ends = 391;
// Steps first..last of the slide, without the sound.
void split_slide_steps(int first, int last);
