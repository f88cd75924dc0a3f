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
// Sets save_text_path ("dN.txt") and save_image_path ("grafika/gN.bmp") for the current slot.
void set_save_paths();

// Every value a save holds: 169 fields of four codes, level, stage, remaining, the next tile and
// eight reserve slots of four codes.
constexpr int save_value_count = 715;

// The text of a save of the current model, byte for byte as it is written.
std::string save_text();
// Reads the values of a save text in their order into the model, each after any white space, with
// an optional sign. Reading stops at the first value that is not a whole number in its range
// (codes -1..15, level and stage 1..3, remaining 1..169); it and every later variable keep their
// values. Returns how many values were stored.
int read_save_values(std::FILE *text);

// Writes the board of level and language to its save slot, with the marker file. The slot is
// replaced as a whole: an interrupted save leaves the old game or the new one, never a mix.
void save_game();
// If a save of level and language exists, takes the board over from it: the model from the text,
// back_buffer from the picture, with the active slot empty.
void resume_game();

// ---- the saved-games screen ----------------------------------------------------------------------

// Whether any save text file exists; set on entry to the screen.
extern int saves_present;
// Sets saves_present from the text files of the six slots.
void find_saves();

// The files an erase deletes, in their order: the pictures, the texts and the marker.
extern const char *const erase_list[13];
// Deletes every save of both languages, the marker, and any save left half put in place.
void erase_saves();

// The menu's saved-games screen: says whether saves exist and can erase them all.
void saved_games_screen();
// The dialog composed over photo_buffer (kept there clean, and in panel_buffer) and shown.
void lay_out_saved_games();
// One frame of the dialog: hover lights, the erase click (sets erase_pending), and the menu
// button. True when the screen is to end; the erase has then been carried out.
bool saved_games_pass(bool &erase_pending);
