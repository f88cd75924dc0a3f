// What the window lays over the scene and the scene never holds: the keyboard's cursor, a short
// notice, the keys at a glance. It is drawn on a layer of its own, so that no probe, saved picture
// or restored area ever sees it.
#include <algorithm>
#include <string>
#include <vector>

#include "puzzle/puzzle.h"
#include "shell/shell.h"

// Made on the first refresh at 24 bits; pixels in its mask colour are the transparent ones.
BITMAP *overlay_layer;
// The rectangles drawn on the layer by the last refresh, clipped to the scene; the next refresh
// erases exactly these.
std::vector<key_rectangle> overlay_areas;

namespace {

// Empty means no notice is shown.
std::string notice;
bool key_help_up;

struct key_line {
  // Index 0 is Polish and 1 English, picked by english().
  const char *keys[2], *meaning[2]; // Polish, English
};
const key_line key_lines[] = {
    {{"Strzałki", "Arrows"}, {"kursor: pole, flaga, pasek menu", "cursor: field, flag, menu bar"}},
    {{"Enter, spacja", "Enter, Space"}, {"klik w miejscu kursora", "click where the cursor is"}},
    {{"R, Tab", "R, Tab"}, {"weź płytkę albo ją obróć", "take the tile or turn it"}},
    {{"1 - 8", "1 - 8"}, {"pole rezerwy", "reserve slot"}},
    {{"N", "N"}, {"nowa plansza", "new board"}},
    {{"I", "I"}, {"informacja, póki trzymasz", "information, while held"}},
    {{"S", "S"}, {"zapis i powrót do menu", "save and back to the menu"}},
    {{"M", "M"}, {"dźwięk włączony / wyłączony", "sound on / off"}},
    {{"C", "C"}, {"płytki ze znakami", "tiles with marks"}},
    {{"F11", "F11"}, {"pełny ekran", "full screen"}},
    {{"Esc", "Esc"}, {"koniec gry", "end the game"}},
};
const char *const key_help_title[2] = {"Klawisze", "Keys"};
const char *const key_help_hint[2] = {"F1 lub ? pokazuje tę pomoc, dowolny klawisz ją zamyka",
                                      "F1 or ? shows this help, any key closes it"};

// Language 2 picks English; any other value picks Polish.
int english() { return language == 2 ? 1 : 0; }

// Colours are made for the layer's depth, so they stay right even if the screen's depth differs.
int ink(int r, int g, int b) { return makecol_depth(bitmap_color_depth(overlay_layer), r, g, b); }

// A rectangle's outline, `thickness` pixels wide, its outer edge `outset` pixels outside r.
void outline(const key_rectangle &r, int outset, int thickness, int colour) {
  // Draws `thickness` rectangles from `outset` inward: outset 3, thickness 2 draws them 3 and 2
  // pixels outside r.
  for (int k = outset; k > outset - thickness; k--)
    rect(overlay_layer, r.left - k, r.top - k, r.right + k, r.bottom + k, colour);
}

key_rectangle grown(const key_rectangle &r, int by) { return {r.left - by, r.top - by, r.right + by, r.bottom + by}; }

// A panel: dark, with the buttons' green round it.
void draw_panel(const key_rectangle &r) {
  rectfill(overlay_layer, r.left, r.top, r.right, r.bottom, ink(28, 32, 22));
  outline(r, 0, 2, ink(117, 134, 51));
  outline(r, 1, 1, ink(8, 8, 8));
}

// Dark ring 4 pixels out, white at 3 and 2, dark at 1, so the cursor shows on light and dark tiles
// alike; the area returned covers the outermost ring.
key_rectangle draw_cursor(const key_rectangle &r) {
  outline(r, 4, 1, ink(12, 12, 12));
  outline(r, 3, 2, ink(255, 255, 255));
  outline(r, 1, 1, ink(12, 12, 12));
  return grown(r, 4);
}

key_rectangle draw_notice() {
  // 40 pixels of padding across and 16 down, centred across the scene and 14 pixels below its top.
  const int w = text_length(font_arial16, notice.c_str()) + 40, h = text_height(font_arial16) + 16;
  const key_rectangle r = {(scene_width - w) / 2, 14, (scene_width + w) / 2, 14 + h};
  draw_panel(r);
  textout_centre_ex(overlay_layer, font_arial16, notice.c_str(), scene_width / 2, r.top + 8, ink(235, 240, 215), -1);
  return grown(r, 1);
}

key_rectangle draw_key_help() {
  const int line = text_height(font_arial16) + 7, rows = static_cast<int>(std::size(key_lines));
  // Room for the key rows plus the title, the rule and the hint.
  const int w = 560, h = line * (rows + 3) + 24;
  const key_rectangle r = {(scene_width - w) / 2, (scene_height - h) / 2, (scene_width + w) / 2, (scene_height + h) / 2};
  draw_panel(r);
  const int lang = english(), keys_x = r.left + 28, meaning_x = r.left + 200;
  int y = r.top + 14;
  // The bold font is loaded after the title screen and may be missing, so the title falls back to
  // the plain one.
  FONT *title_font = font_arialbd14 ? font_arialbd14 : font_arial16;
  textout_centre_ex(overlay_layer, title_font, key_help_title[lang], scene_width / 2, y, ink(220, 240, 120), -1);
  y += line;
  hline(overlay_layer, r.left + 24, y, r.right - 24, ink(117, 134, 51));
  y += 8;
  for (const key_line &l : key_lines) {
    textout_ex(overlay_layer, font_arial16, l.keys[lang], keys_x, y, ink(220, 240, 120), -1);
    textout_ex(overlay_layer, font_arial16, l.meaning[lang], meaning_x, y, ink(235, 240, 215), -1);
    y += line;
  }
  textout_centre_ex(overlay_layer, font_arial16, key_help_hint[lang], scene_width / 2, y + 8, ink(160, 170, 140), -1);
  return grown(r, 1);
}

} // namespace

void refresh_overlay() {
  if (!overlay_layer) {
    overlay_layer = create_bitmap_ex(24, scene_width, scene_height);
    // Without a layer nothing is drawn; the next refresh tries to make it again.
    if (!overlay_layer) return;
    clear_to_color(overlay_layer, bitmap_mask_color(overlay_layer));
  }
  // Copied because overlay_areas is rebuilt below, yet the old areas must still be reported as
  // changed.
  const std::vector<key_rectangle> before = overlay_areas;
  for (const key_rectangle &r : before)
    rectfill(overlay_layer, r.left, r.top, r.right, r.bottom, bitmap_mask_color(overlay_layer));
  overlay_areas.clear();
  key_rectangle cursor;
  if (keyboard_cursor(cursor)) overlay_areas.push_back(draw_cursor(cursor));
  // Without font_arial16 the help and the notice are not drawn, though their flags stay set.
  if (font_arial16 && key_help_up) overlay_areas.push_back(draw_key_help());
  if (font_arial16 && !notice.empty()) overlay_areas.push_back(draw_notice());
  for (key_rectangle &r : overlay_areas)
    r = {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, scene_width - 1), std::min(r.bottom, scene_height - 1)};
  // Both the erased and the newly drawn areas are reported, so the window repaints what vanished
  // as well as what appeared.
  for (const key_rectangle &r : before) overlay_changed(r);
  for (const key_rectangle &r : overlay_areas) overlay_changed(r);
}

void show_notice(const std::string &text) {
  notice = text;
  refresh_overlay();
}

void show_key_help(bool shown) {
  // An unchanged state returns without redrawing.
  if (key_help_up == shown) return;
  key_help_up = shown;
  refresh_overlay();
}

bool key_help_shown() { return key_help_up; }

void release_overlay() {
  if (overlay_layer) destroy_bitmap(overlay_layer);
  overlay_layer = nullptr;
  overlay_areas.clear();
  notice.clear();
  key_help_up = false;
}
