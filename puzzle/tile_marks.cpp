// Marked tiles: each colour of the quadrants also carries a small shape of its own, for players who
// cannot tell the colours apart. The marked cells come from a second sheet of the same layout; the
// shapes lie clear of every probe, so the rules read the same colours with either set.
#include <vector>

#include "puzzle/puzzle.h"
#include "shell/shell.h"

bool marked_tiles;

namespace {

constexpr int quadrant_cells = 16;
constexpr int cells_width = quadrant_cells * tile_size;

BITMAP *plain_cells, *marked_cells; // the quadrant cells of either set, side by side as on the sheet
bool cells_marked;                  // the sheet's quadrant cells are the marked ones

struct cell_point {
  int x, y;
};
std::vector<cell_point> mark_points[quadrant_cells]; // where each cell's mark differs from its plain look

// Loads the marked cells once, and keeps the sheet's own; false when the marked sheet cannot be read.
bool load_marked_cells() {
  if (marked_cells) return true;
  if (!sprite_sheet) return false;
  BITMAP *sheet = load_bitmap(marked_sheet_file, nullptr);
  if (!sheet || sheet->w < cells_width || sheet->h < tile_size ||
      bitmap_color_depth(sheet) != bitmap_color_depth(sprite_sheet)) {
    if (sheet) destroy_bitmap(sheet);
    return false;
  }
  plain_cells = create_bitmap(cells_width, tile_size);
  marked_cells = create_bitmap(cells_width, tile_size);
  if (!plain_cells || !marked_cells) {
    destroy_bitmap(sheet);
    release_tile_marks();
    return false;
  }
  blit(sprite_sheet, plain_cells, 0, 0, 0, 0, cells_width, tile_size);
  blit(sheet, marked_cells, 0, 0, 0, 0, cells_width, tile_size);
  destroy_bitmap(sheet);
  for (int c = 0; c < quadrant_cells; c++) {
    mark_points[c].clear();
    for (int y = 0; y < tile_size; y++)
      for (int x = 0; x < tile_size; x++)
        if (getpixel(plain_cells, c * tile_size + x, y) != getpixel(marked_cells, c * tile_size + x, y))
          mark_points[c].push_back({x, y});
  }
  return true;
}

// The marks of a tile record's quadrants, of the set now on the sheet, on its picture at (x, y). A
// pixel is changed only where it shows that quadrant's own picture, plain or marked: whatever lies
// over the tile (a banner, a frame) stays.
void repaint_tile(BITMAP *target, const int tile[5], int x, int y) {
  for (int i = 1; i <= 4; i++) {
    const int code = tile[i];
    if (code < 0 || code >= quadrant_cells) continue;
    for (const cell_point &p : mark_points[code]) {
      const int cx = code * tile_size + p.x, shown = getpixel(target, x + p.x, y + p.y);
      if (shown != getpixel(plain_cells, cx, p.y) && shown != getpixel(marked_cells, cx, p.y)) continue;
      putpixel(target, x + p.x, y + p.y, getpixel(sprite_sheet, cx, p.y));
    }
  }
}

bool holds_tile(int id) { return read_probe(id, free_probe) != empty_color; }

} // namespace

void repaint_tile_marks() {
  if (!marked_cells) return;
  // A resumed board's tiles are in board_snapshot too: the first take restores the board from it.
  for (int k = 1; k <= field_count; k++)
    if (board_tiles[k][1] != no_tile)
      for (BITMAP *picture : {back_buffer, board_snapshot}) repaint_tile(picture, board_tiles[k], field_x[k], field_y[k]);
  if (active_tile_present) repaint_tile(back_buffer, active_tile, active_slot_x, active_slot_y);
  repaint_tile(tile_scratch, next_tile, 0, 0);
  if (holds_tile(preview_slot)) repaint_tile(back_buffer, next_tile, preview_slot_x, preview_slot_y);
  for (int n = 1; n <= reserve_slot_count(level); n++)
    if (holds_tile(reserve_slots + n - 1)) repaint_tile(back_buffer, reserve_tiles[n], field_x[reserve_slots + n - 1],
                                                         field_y[reserve_slots + n - 1]);
}

bool use_tile_marks() {
  if (marked_tiles == cells_marked) return false;
  if (marked_tiles && !load_marked_cells()) {
    marked_tiles = false;
    return false;
  }
  blit(marked_tiles ? marked_cells : plain_cells, sprite_sheet, 0, 0, 0, 0, cells_width, tile_size);
  cells_marked = marked_tiles;
  repaint_tile_marks();
  return true;
}

void release_tile_marks() {
  for (BITMAP **cells : {&plain_cells, &marked_cells}) {
    if (*cells) destroy_bitmap(*cells);
    *cells = nullptr;
  }
  cells_marked = false;
}
