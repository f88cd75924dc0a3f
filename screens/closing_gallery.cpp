// The closing gallery: the level photographs as four tilted snapshots over the title picture, a
// closing caption uncovered column by column, and a button back to the menu.
#include <string>

#include "puzzle/puzzle.h"
#include "screens/screens.h"
#include "shell/shell.h"

// Entry n places photograph rn's snapshot; entry 0 stays empty because lay_out_gallery counts from
// 1.
const gallery_snapshot gallery_snapshots[5] = {
    {},
    {30, 50, -11},
    {490, 50, 11},
    {30, 340, 11},
    {490, 340, -11},
};

// The button lights inside the inner rectangle and goes dark only outside the outer one, a pixel
// wider on each side, so it does not flicker at the edge.
const hover_button gallery_button = {
    {351, 501, 448, 529}, {350, 500, 449, 530}, fill_button, show_scene, true,
};

namespace {

constexpr int gallery_button_sheet_x = 320, gallery_button_sheet_y = 242;

} // namespace

// Only back_buffer gets the snapshots; photo_buffer keeps the bare title picture, and clean_scene
// ends holding r4.
void lay_out_gallery() {
  load_picture_into(&back_buffer, "grafika/r0.jpg");
  load_picture_into(&photo_buffer, "grafika/r0.jpg");
  const int black = makecol(0, 0, 0);
  for (int n = 1; n <= 4; n++) {
    load_picture_into(&clean_scene, "grafika/r" + std::to_string(n) + ".jpg");
    stretch_blit(clean_scene, photo_thumb, 0, 0, scene_width, scene_height, 0, 0, thumb_width, thumb_height);
    rect(photo_thumb, 0, 0, thumb_width - 1, thumb_height - 1, black);
    rect(photo_thumb, 1, 1, thumb_width - 2, thumb_height - 2, black);
    const gallery_snapshot &s = gallery_snapshots[n];
    // With Allegro's 256 units per turn, an angle of 11 tilts about 15 degrees.
    rotate_sprite(back_buffer, photo_thumb, s.x, s.y, static_cast<fixed>(s.angle * 0x10000)); // 16.16
  }
}

// The caption row is chosen by language, 24 pixels apart, and drawn straight to the screen.
void reveal_closing_caption(int w) {
  masked_blit(sprite_sheet, screen, closing_caption_x, closing_caption_y + 24 * language, 130, 290, w, 24);
}

void closing_gallery() {
  lay_out_gallery();
  split_slide();
  for (int w = 0; w < closing_caption_steps; w++) {
    if (quit_requested()) return;
    reveal_closing_caption(w);
    rest_for(5);
  }
  // The revealed caption is copied back so that the button is drawn over it.
  blit(screen, back_buffer, 0, 0, 0, 0, scene_width, scene_height);
  masked_blit(sprite_sheet, back_buffer, gallery_button_sheet_x, gallery_button_sheet_y, fill_button_x,
              fill_button_y, fill_button_w, fill_button_h);
  fill_button(false);
  show_pointer();
  // A quit leaves stage as it was; only a click sets it to 0.
  if (!run_hover_button(gallery_button)) return;
  show_scene();
  rest_for(50);
  play_sound(sound_gallery_button);
  centre_wipe();
  stage = 0;
}
