// Stand-ins for the screens still to be built, so that the flow runs end to end: a full board
// leads on to the next stage or level.
// Each routine moves out of here, into its own subsystem, when it is built for real.
#include <cstdio>

#include "puzzle/puzzle.h"
#include "saves/saves.h"
#include "screens/screens.h"
#include "shell/shell.h"

std::string level_done_text[4];

void complete_stage() {
  std::remove(save_image_path.c_str()); // the finished stage is not resumed again
  if (stage < 3) {
    stage++;
    skip_slide_in = 1;
    return;
  }
  level++;
  stage = 1;
  skip_slide_in = 0;
  build_stage_scene();
  if (level == 4) closing_gallery();
}

void closing_gallery() { stage = 0; }
