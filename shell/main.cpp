// The program: start-up, the language and the rules once, then the menu and the boards of a level
// until the player quits; the line wipe and the release of everything at the end.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "puzzle/puzzle.h"
#include "screens/screens.h"
#include "shell/shell.h"

namespace {

enum boards_end { back_to_menu, end_program };

// The boards of a level, one after another, until the player leaves it or quits.
boards_end play_boards() {
  for (;;) {
    if (quit_requested()) return end_program;
    reset_board();
    prepare_board();
    generate_next_tile();
    if (quit_requested()) return end_program;
    frame_end end;
    use_keys(keys_board);
    do end = play_frame();
    while (end == frame_goes_on);
    use_keys(keys_off);
    switch (end) {
    case frame_quit:
      return end_program;
    case frame_to_menu:
      return back_to_menu;
    case frame_board_full:
      complete_stage(); // the next stage or level, its scene built already
      if (level > 3) return back_to_menu;
      break;
    default: // a restart: the same stage anew, without the slide
      break;
    }
  }
}

} // namespace

int main(int argc, char **argv) {
  window_options options;
  std::string complaint;
  switch (read_options(argc, argv, std::getenv("QUADRILLE_SCALE"), options, complaint)) {
  case options_help:
    std::fputs(usage_text, stdout);
    return 0;
  case options_refused:
    std::fprintf(stderr, "quadrille: %s\n%.*s", complaint.c_str(), static_cast<int>(std::strcspn(usage_text, "\n") + 1),
                 usage_text);
    return 2;
  case options_play:
    break;
  }
  const game_settings settings = read_settings(settings_file);
  // The window's options of the command line win for this run; otherwise the window is as it was left.
  if (options.scale == 0 && !options.fullscreen) options = settings.window;
  apply_settings(settings);
  if (!start_up(options)) return 1;
  note_window_at_start();
  choose_language();
  if (!later_files_whole()) return 1;
  use_keys(keys_any);
  if (!quit_requested()) rules_page();
  while (!quit_requested()) {
    main_menu();
    if (level == quit_choice) break;
    build_stage_scene();
    if (play_boards() == end_program) break;
  }
  remember_settings();
  exit_wipe();
  free_resources();
  shut_down();
  return 0;
}
END_OF_MAIN()
