#include "forge/sheet/sheet.h"

#include "forge/forge.h"
#include "forge/paint/paint.h"

// Saves the plain sheet, then lays the colour marks on the same canvas and saves the marked
// one, so that the two files differ in the marks alone.
void forge_sheet(const std::string &run_dir) {
  BITMAP *sheet = create_canvas(sheet_w, sheet_h);
  clear_to_color(sheet, mask_rgb());
  draw_sheet_cells(sheet);
  draw_sheet_captions(sheet);
  save_picture(sheet, run_dir + "/grafika/ele.png");
  draw_colour_marks(sheet);
  save_picture(sheet, run_dir + "/grafika/ele_znaki.png");
  destroy_bitmap(sheet);
}
