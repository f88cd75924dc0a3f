#include "bench/transition_cuts.h"

#include <limits>

// The steps and their waits are those of screens/ when this was written; the figures are measured.
const transition_row transition_rows[transition_count] = {
    {"menu curtain (close_curtain)", 0, 0, false},
    {"menu bars sliding in (slide_bars_in)", 0, 0, false},
    {"split slide onto a board", 0, 0, false},
    {"split slide into the closing gallery", 0, 0, false},
    {"stage cover over slots and buttons", 0, 0, false},
    {"level caption", 0, 0, false},
    {"language band closing", 64, 2, true},
    {"rules page rising", 170, 2, false},
    {"stage banner growing", 19, 3, false},
    {"stage banner shrinking", 19, 3, false},
    {"board curtain", 251, 1, false},
    {"centre wipe to the level photo", 300, 1, true},
    {"centre wipe from the gallery", 300, 1, true},
    {"closing caption", 538, 5, true},
    {"exit wipe (Esc)", 599, 1, false},
};

namespace {

constexpr double never = std::numeric_limits<double>::infinity();
// Between two transitions the game pauses for 100 ms or more; within one, its steps and the
// bursts in which its drawing reaches the X server come closer together than this.
constexpr double shortest_pause = 0.09;
// The pauses of a second before the rules page and before the stage's banner, and the music's
// fade-in of 1.5 s before the level's caption.
constexpr double long_pause = 0.5, music_fade = 1.0;

// A rectangle of the scene: left and top included, right and bottom not.
struct box {
  int left, top, right, bottom;
};
// The whole of the drawn rectangle lies in the box.
bool inside(const damage_rect &r, const box &b) {
  return r.x >= b.left && r.y >= b.top && r.x + r.w <= b.right && r.y + r.h <= b.bottom;
}

constexpr box language_band_box = {0, 150, 800, 292}; // rows 156..286 close a pair at a time
constexpr box banner_box = {123, 203, 483, 363};      // the stage banner at its largest, round (303, 283)
constexpr box side_panel_box = {560, 0, 800, 600};    // the slots and side buttons right of the board
constexpr box level_caption_box = {250, 440, 550, 495};
constexpr box button_box = {345, 495, 455, 531}; // the level caption's button, and the gallery's
constexpr box closing_caption_box = {125, 285, 680, 320};

bool in_language_band(const damage_rect &r) { return inside(r, language_band_box); }
bool in_side_panel(const damage_rect &r) { return inside(r, side_panel_box); }
bool off_side_panel(const damage_rect &r) { return !inside(r, side_panel_box); }
bool in_level_caption(const damage_rect &r) { return inside(r, level_caption_box); }
bool in_closing_caption(const damage_rect &r) { return inside(r, closing_caption_box); }

// A stretch of a round's drawing: its rectangles [begin, end).
struct stretch {
  size_t begin = 0, end = 0;
};

// The rectangles drawn in [from, until).
stretch stretch_between(const std::vector<damage_rect> &drawn, double from, double until) {
  stretch s;
  while (s.begin < drawn.size() && drawn[s.begin].at < from) s.begin++;
  s.end = s.begin;
  while (s.end < drawn.size() && drawn[s.end].at < until) s.end++;
  return s;
}

// The stretch cut at its longest pause into what came before and after; false when it holds no
// pause of `shortest` seconds, so not the two parts expected.
bool split_at_pause(const std::vector<damage_rect> &drawn, const stretch &s, stretch &before, stretch &after,
                    double shortest = shortest_pause) {
  size_t cut = s.begin;
  double longest = 0;
  for (size_t i = s.begin + 1; i < s.end; i++)
    if (drawn[i].at - drawn[i - 1].at > longest) longest = drawn[i].at - drawn[i - 1].at, cut = i;
  before = {s.begin, cut};
  after = {cut, s.end};
  return longest >= shortest;
}

// From the first to the last rectangle of the stretch that `accept` takes.
struct span {
  double first = 0, last = 0;
  bool found = false;
};
span span_of(const std::vector<damage_rect> &drawn, const stretch &s, bool (*accept)(const damage_rect &)) {
  span found;
  for (size_t i = s.begin; i < s.end; i++) {
    if (!accept(drawn[i])) continue;
    if (!found.found) found = {drawn[i].at, drawn[i].at, true};
    found.last = drawn[i].at;
  }
  return found;
}

// Notes the span's length as a duration of transition t, if it was seen at all.
void keep(round_durations &durations, transition t, const span &s) {
  if (s.found) durations[t].push_back((s.last - s.first) * 1000);
}

// The step of a rectangle of a transition that draws a row, a pair of rows or a column a step.
int band_step(const damage_rect &r) { return r.y < 221 ? r.y - 156 : r.y == 221 ? 64 : 286 - r.y; }
int wipe_step(const damage_rect &r) { return r.y <= 300 ? r.y : 600 - r.y; }
int caption_step(const damage_rect &r) { return r.x + r.w - 130; }

// The length of the transition when all its steps, from the first to the last, take the time
// fitted (least squares) to the steps of the rectangles seen drawn in the stretch.
void keep_paced(round_durations &durations, transition t, const std::vector<damage_rect> &drawn, const stretch &s,
                bool (*accept)(const damage_rect &), int (*step_of)(const damage_rect &)) {
  if (s.begin >= s.end) return;
  double n = 0, steps = 0, times = 0, step_squares = 0, products = 0;
  for (size_t i = s.begin; i < s.end; i++) {
    if (!accept(drawn[i])) continue;
    const double k = step_of(drawn[i]), at = drawn[i].at - drawn[s.begin].at;
    n++, steps += k, times += at, step_squares += k * k, products += k * at;
  }
  const double spread = n * step_squares - steps * steps;
  if (n < 2 || spread <= 0) return;
  const double seconds_a_step = (n * products - steps * times) / spread;
  durations[t].push_back(seconds_a_step * transition_rows[t].intervals * 1000);
}

// The drawing that followed trigger t, up to the next trigger the round reached (or the pointer's
// move that readied it); nothing for a trigger the round did not reach.
stretch after_trigger(const round_record &record, trigger t) {
  if (record.at[t] <= 0) return {};
  double until = never;
  for (int next = t + 1; next < trigger_count && until == never; next++)
    if (record.at[next] > 0) until = record.readied[next] > 0 ? record.readied[next] : record.at[next];
  return stretch_between(record.drawn, record.at[t], until);
}

// The banner shrinks within its own box; the board's curtain starts at the board's edges. Then
// a pause of 100 ms, the centre wipe, the music's fade-in, and the level's caption.
void cut_stage_end(const round_record &record, round_durations &durations) {
  const std::vector<damage_rect> &drawn = record.drawn;
  stretch to_music, caption, closing, wipe;
  if (!split_at_pause(drawn, after_trigger(record, stage_button), to_music, caption, music_fade)) return;
  keep(durations, level_caption, span_of(drawn, caption, in_level_caption));
  if (!split_at_pause(drawn, to_music, closing, wipe)) return;
  keep_paced(durations, wipe_to_level, drawn, wipe, any_drawing, wipe_step);
  size_t curtain_from = closing.begin;
  while (curtain_from < closing.end && inside(drawn[curtain_from], banner_box)) curtain_from++;
  keep(durations, banner_shrink, span_of(drawn, {closing.begin, curtain_from}, any_drawing));
  keep(durations, board_curtain, span_of(drawn, {curtain_from, closing.end}, any_drawing));
}

// After the music's fade-out (the button's inside may show once more before it): the gallery
// slides in, its last steps at the window's edges; then the caption, then the gallery's button.
void cut_gallery(const round_record &record, round_durations &durations) {
  const std::vector<damage_rect> &drawn = record.drawn;
  const stretch all = after_trigger(record, level_button);
  size_t from = all.begin;
  while (from < all.end && inside(drawn[from], button_box)) from++;
  size_t slide_end = from;
  for (size_t i = from; i < all.end; i++)
    if (!inside(drawn[i], closing_caption_box) && !inside(drawn[i], button_box)) slide_end = i + 1;
  keep(durations, split_into_gallery, span_of(drawn, {from, slide_end}, any_drawing));
  keep_paced(durations, closing_caption, drawn, {slide_end, all.end}, in_closing_caption, caption_step);
}

} // namespace

bool any_drawing(const damage_rect &) { return true; }
bool off_the_level_button(const damage_rect &r) { return !inside(r, button_box); }

round_durations cut_round(const round_record &record) {
  round_durations durations;
  const std::vector<damage_rect> &drawn = record.drawn;
  stretch before, after;
  // The flag was lit before the click: the band closes, and a second later the page rises.
  if (split_at_pause(drawn, after_trigger(record, flag_click), before, after, long_pause)) {
    keep_paced(durations, language_band, drawn, before, in_language_band, band_step);
    keep(durations, rules_rise, span_of(drawn, after, any_drawing));
  }
  // The page goes, and 100 ms later the menu's title and bars come in.
  if (split_at_pause(drawn, after_trigger(record, rules_click), before, after))
    keep(durations, bars_in, span_of(drawn, after, any_drawing));
  keep(durations, split_onto_board, span_of(drawn, after_trigger(record, easy_bar), any_drawing));
  if (split_at_pause(drawn, after_trigger(record, save_button), before, after)) {
    keep(durations, menu_curtain, span_of(drawn, before, any_drawing));
    keep(durations, bars_in, span_of(drawn, after, any_drawing));
  }
  keep(durations, split_onto_board, span_of(drawn, after_trigger(record, hard_bar), any_drawing));
  // The tile placed, a second's pause, then the cover over the side panel and the banner growing.
  if (split_at_pause(drawn, after_trigger(record, last_tile), before, after, long_pause)) {
    keep(durations, stage_cover, span_of(drawn, after, in_side_panel));
    keep(durations, banner_growth, span_of(drawn, after, off_side_panel));
  }
  cut_stage_end(record, durations);
  cut_gallery(record, durations);
  if (split_at_pause(drawn, after_trigger(record, gallery_button), before, after)) {
    keep_paced(durations, wipe_from_gallery, drawn, before, any_drawing, wipe_step);
    keep(durations, bars_in, span_of(drawn, after, any_drawing));
  }
  keep(durations, exit_wipe_lines, span_of(drawn, after_trigger(record, escape_key), any_drawing));
  return durations;
}
