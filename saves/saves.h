// Saved games: one save per level and language, resumed when that level starts again.
#pragma once

#include <cstdio>
#include <string>

// ---- the save slots ----------------------------------------------------------------------------

// The files of the current save slot: the board as text and the play screen as a picture.
extern std::string save_text_path;
extern std::string save_image_path;

// The slot of level and language: 1..3 for Polish, 4..6 for English.
int save_slot();
// The text file of any slot 1..6.
std::string slot_text_path(int slot);
// The text of a new save of slot 1..6 once written whole and waiting to take the slot's name: the
// sign that the new save is complete, its picture beside it.
std::string pending_text_path(int slot);
// Sets save_text_path ("dN.txt") and save_image_path ("grafika/gN.bmp") for the current slot.
void set_save_paths();

// Every value a save holds: 169 fields of four codes, level, stage, remaining, the next tile and
// eight reserve slots of four codes.
constexpr int save_value_count = 715;

// The text of a save of the current model, byte for byte as it is written.
std::string save_text();
// Reads the values of a save text in their order into the model, each after any white space, with
// an optional sign. Reading stops at the first value that is not a whole number in its range: level
// and stage 1..3, remaining 1..169, and quadrant codes as the game keeps them, -1 for all four of
// a tile or one code of each side (a board field's or the next tile's element q in side q - 1's
// range 4(q-1)..4(q-1)+3; a parked tile's sides in turning order; the next tile or a reserve slot
// not filled since the program started, four zeros). That value and every later variable keep
// their values. Returns how many values were stored.
int read_save_values(std::FILE *text);

// Writes the board of level and language to its save slot, with the marker file. The slot is
// replaced as a whole: an interrupted save leaves the old game or the new one, never a mix. An
// earlier interrupted save that cannot be finished stops the new one: the slot stays as it was.
void save_game();
// If a save of level and language exists, takes the board over from it: the model from the text,
// back_buffer from the picture, with the active slot empty. A save interrupted while being put in
// place is finished first; while it cannot be, the slot counts as holding no save.
void resume_game();

// ---- the saved-games screen ----------------------------------------------------------------------

// Whether any save text file exists; set on entry to the screen.
extern int saves_present;
// Sets saves_present from the text files of the six slots, a pending text (a save written whole
// but not yet put in place) counting as the save it will become.
void find_saves();

// The files an erase deletes, in their order: the pending texts, then the pending pictures (a
// pending save goes before anything it could be finished over), the slots' pictures and texts,
// the marker, and last the partial files that a write cut short leaves, which never count.
constexpr int erase_count = 32;
extern const char *const erase_list[erase_count];
// Deletes every save of both languages, the marker, and any save left half written or half put in
// place, in the order of erase_list, so that an erase cut short brings no save back.
void erase_saves();

// The menu's saved-games screen: says whether saves exist and can erase them all.
void saved_games_screen();
// The dialog composed over photo_buffer (kept there clean, and in panel_buffer) and shown.
void lay_out_saved_games();
// One frame of the dialog: hover lights, the erase click (sets erase_pending), and the menu
// button. True when the screen is to end; the erase has then been carried out.
bool saved_games_pass(bool &erase_pending);
