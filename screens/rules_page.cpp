// The rules page: the rules of the game and the mouse controls in the chosen language, rising
// over the title picture from the line y 500 to the line y 100, pausing twice on the way and then
// vanishing behind the upper line. Any mouse button ends it.
#include "puzzle/puzzle.h"
#include "screens/screens.h"
#include "shell/shell.h"

namespace {

enum ink { caption_green, heading_olive, body_yellow };

int ink_colour(ink i) {
  switch (i) {
  case caption_green:
    return makecol(60, 160, 20);
  case heading_olive:
    return makecol(122, 138, 53);
  default:
    return makecol(199, 192, 85);
  }
}

// A line of the page, by language (element 0 Polish, 1 English): its top-left corner on the
// page, font, colour, and the y of its black shadow one pixel to the right (0 for none).
struct page_line {
  int x, y;
  FONT **font[2];
  ink colour[2];
  int shadow_y[2];
  const char *text[2];
};

// clang-format off
const page_line page_lines[] = {
    {80, 175, {&font_arial16, &font_arial16}, {heading_olive, heading_olive}, {176, 175},
     {"Zasady i opis gry:", "Condensed rules and game description:"}},
    {80, 200, {&font_f16, &font_f16}, {body_yellow, body_yellow}, {0, 0},
     {"Gra polega na zapełnianiu klockami wolnych pól diagramu.",
      "The game is based on inserting blocks in free field diagram."}},
    {80, 220, {&font_f16, &font_f16}, {body_yellow, body_yellow}, {0, 0},
     {"Elementy sąsiednich klocków muszą mieć taki sam kolor.",
      "Elements of the neighboring blocks must have the same color."}},
    {80, 240, {&font_f16, &font_f16}, {body_yellow, body_yellow}, {0, 0},
     {"Pierwszy klocek wstaw w dowolne puste pole, ",
      "The first block put in any empty field, "}},
    {80, 260, {&font_f16, &font_f16}, {body_yellow, body_yellow}, {0, 0},
     {"kolejny musi mieć połaczenie z wcześniej wstawionymi. ",
      "the next must have a connection to previously inserted. "}},
    {80, 280, {&font_f16, &font_f16}, {body_yellow, body_yellow}, {0, 0},
     {"Z prawej strony diagramu jest szary przycisk pola klocka",
      "The right of the diagram is the gray button"}},
    {80, 300, {&font_f16, &font_f16}, {body_yellow, body_yellow}, {0, 0},
     {"'aktywnego' i podgląd klocka następnego.",
      "'active shoe box' and preview the next block"}},
    {80, 320, {&font_f16, &font_f16}, {body_yellow, body_yellow}, {0, 0},
     {"Klocek aktywny to ten, który aktualnie można wstawić",
      "Active block is the one that currently can be inserted"}},
    {80, 340, {&font_f16, &font_f16}, {body_yellow, body_yellow}, {0, 0},
     {"do diagramu, obrócić lub przenieść do strefy rezerwy.",
      "into the diagram, rotate, or move to the reserve zone."}},
    {80, 360, {&font_f16, &font_f16}, {body_yellow, body_yellow}, {0, 0},
     {"- jeśli widoczny jest wokół niego symbol obrotu.",
      " - if rotation symbol is visible. "}},
    {80, 400, {&font_f16, &font_f16}, {body_yellow, body_yellow}, {0, 0},
     {"Z braku pomysłu, w grze wykorzystałem fotki mego miasta. ",
      "With no idea of the game I used photos of my city. "}},
    {80, 440, {&font_arial16, &font_arial16}, {heading_olive, heading_olive}, {0, 0},
     {"LPM -", "LBM -"}},
    {150, 436, {&font_f16, &font_f16}, {body_yellow, body_yellow}, {0, 0},
     {"start,wstawianie,kolejny klocek,obrót,rezerwa,przyciski",
      "start,insert,next block,rotation,reserve,buttons"}},
    {80, 460, {&font_arial16, &font_arial16}, {heading_olive, heading_olive}, {0, 0},
     {"PPM -", "RBM -"}},
    {150, 456, {&font_f16, &font_f20}, {body_yellow, heading_olive}, {0, 0},
     {"na polu diagramu: start,kolejny klocek,obrót",
      "in the diaram: start,next block,rotation"}},
    {80, 480, {&font_f20, &font_f20}, {caption_green, caption_green}, {481, 481},
     {"Start: LPM szary przycisk lub PPM w dowolnym miejscu diagramu",
      "Start: LBM gray button or RBM anywhere in the diagram"}},
    {80, 510, {&font_arial16, &font_arial16}, {heading_olive, heading_olive}, {511, 511},
     {"F1 - klawisze: gra bez myszy, wyciszenie (M), płytki ze znakami (C)",
      "F1 - keys: play without the mouse, mute (M), marked tiles (C)"}},
};
// clang-format on

// The page rises from behind the line y 500 until step 400, then moves up behind the line y 100.
constexpr int rise_line = 500, upper_line = 100, rise_steps = 400, last_step = 998;
constexpr int first_pause_step = 170, first_pause_ms = 10000;
constexpr int second_pause_step = 550, second_pause_ms = 30000;

} // namespace

void compose_rules_page() {
  clear_to_color(photo_buffer, makecol(255, 0, 255));
  masked_blit(sprite_sheet, photo_buffer, 0, 610, 80, 0, 500, 90);
  const int l = language == 2 ? 1 : 0;
  for (const page_line &line : page_lines) {
    FONT *font = *line.font[l];
    if (line.shadow_y[l])
      textprintf_ex(photo_buffer, font, line.x + 1, line.shadow_y[l], makecol(0, 0, 0), -1, "%s", line.text[l]);
    textprintf_ex(photo_buffer, font, line.x, line.y, ink_colour(line.colour[l]), -1, "%s", line.text[l]);
  }
}

void draw_rules_step(int s) {
  blit(board_snapshot, back_buffer, 0, 0, 0, 0, scene_width, scene_height);
  // The copies are clipped at the page's last row and at the bottom of back_buffer.
  if (s <= rise_steps)
    masked_blit(photo_buffer, back_buffer, 0, 0, 0, rise_line - s, scene_width, s);
  else
    masked_blit(photo_buffer, back_buffer, 0, s - rise_steps, 0, upper_line, scene_width, s);
}

void rules_page() {
  blit(back_buffer, board_snapshot, 0, 0, 0, 0, scene_width, scene_height);
  show_scene();
  pause_for(1000);
  compose_rules_page();
  for (int s = 0; s <= last_step && !quit_requested(); s++) {
    draw_rules_step(s);
    show_scene();
    if (s == first_pause_step) {
      show_pointer();
      pause_for(first_pause_ms, true);
    }
    if (s == second_pause_step) pause_for(second_pause_ms, true);
    tick_count = 0;
    wait_for_ticks(2);
    if (mouse_b) break;
  }
  if (!quit_requested()) rest_for(100);
}
