// A board one move from full, for the tests of a finished stage: laid out the way the game lays
// out a board, with every free field but one holding a tile that matches all its neighbours.
#pragma once

#include <string>

// Prepares the board of level, stage and language (without the slide) and fills every free field
// but the last one; a tile that fits the gap waits in reserve slot 1. The model agrees with the
// picture in back_buffer: remaining 1, board_started and tile_taken set, the start banner off.
// Returns the gap's field number.
int fill_all_but_one(int of_level, int of_stage, int of_language);

// Makes that board in the run folder `folder` with the folder's own pictures and saves it there, as
// the game would have saved it; the shared bitmaps are loaded for it and freed again (a memory
// bitmap stands in for the screen). Returns the gap's field number, 0 if the folder's pictures
// cannot be read.
int save_nearly_full_board(const std::string &folder, int of_level, int of_stage, int of_language);
