// The marked sprite sheet grafika/ele_znaki.png against the plain grafika/ele.png: the same
// sheet but for a shape on every quadrant cell. The rules of play must not see the shapes, and
// the shapes must tell the four tile colours apart by brightness and form alone.
#include <allegro.h>
#include <gtest/gtest.h>
#include <loadpng.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "puzzle/puzzle.h"
#include "shell/shell.h"
#include "tests/contract/contract.h"

namespace {

constexpr int tile = 39;
constexpr int quadrant_cells = 16;

BITMAP *plain_sheet() {
  static BITMAP *loaded = load_png("grafika/ele.png", nullptr);
  return loaded;
}

BITMAP *marked_sheet() {
  static BITMAP *loaded = load_png("grafika/ele_znaki.png", nullptr);
  return loaded;
}

class marked_sheet_test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(plain_sheet(), nullptr) << "grafika/ele.png does not load";
    ASSERT_NE(marked_sheet(), nullptr) << "grafika/ele_znaki.png does not load";
  }
};

std::string at(int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

TEST_F(marked_sheet_test, differs_from_the_plain_sheet_only_inside_the_triangles) {
  ASSERT_EQ(marked_sheet()->w, plain_sheet()->w);
  ASSERT_EQ(marked_sheet()->h, plain_sheet()->h);
  int outside_cells = 0, on_mask = 0, inside = 0;
  std::string first_outside;
  for (int y = 0; y < plain_sheet()->h; y++)
    for (int x = 0; x < plain_sheet()->w; x++) {
      const colour3 plain = pixel(plain_sheet(), x, y), marked = pixel(marked_sheet(), x, y);
      if (plain == marked) continue;
      if (y >= tile || x >= quadrant_cells * tile) {
        if (outside_cells++ == 0) first_outside = at(x, y);
      } else if (plain == mask || marked == mask) {
        on_mask++;  // a mark beside its triangle, or a hole in it
      } else {
        inside++;
      }
    }
  EXPECT_EQ(outside_cells, 0) << "pixels outside the quadrant cells differ, the first at " << first_outside;
  EXPECT_EQ(on_mask, 0) << "pixels of the quadrant cells gain or lose the mask colour";
  EXPECT_GT(inside, 0) << "the marked sheet carries no marks";
}

// ---- the marks, as sets of pixels ---------------------------------------------------------------

using cell_pixels = std::array<bool, tile * tile>;

// The pixels of quadrant cell `code` that the marked sheet changes: the cell's mark.
cell_pixels mark_of(int code) {
  cell_pixels mark{};
  for (int y = 0; y < tile; y++)
    for (int x = 0; x < tile; x++)
      mark[y * tile + x] = pixel(plain_sheet(), tile * code + x, y) != pixel(marked_sheet(), tile * code + x, y);
  return mark;
}

// A mark of the top side turned a quarter clockwise `turns` times about the cell's centre pixel,
// as the top triangle turns into the right, bottom and left ones.
cell_pixels turned(const cell_pixels &mark, int turns) {
  cell_pixels out = mark;
  for (int t = 0; t < turns; t++) {
    cell_pixels next{};
    for (int y = 0; y < tile; y++)
      for (int x = 0; x < tile; x++) next[x * tile + (tile - 1 - y)] = out[y * tile + x];
    out = next;
  }
  return out;
}

int count(const cell_pixels &mark) { return static_cast<int>(std::count(mark.begin(), mark.end(), true)); }

TEST_F(marked_sheet_test, each_colour_has_one_shape_turned_with_its_side) {
  for (int colour = 0; colour < 4; colour++) {
    const cell_pixels top = mark_of(colour);
    EXPECT_GT(count(top), 0) << "colour " << colour << " has no mark";
    for (int side = 1; side < 4; side++)
      EXPECT_TRUE(mark_of(4 * side + colour) == turned(top, side))
          << "colour " << colour << ": the mark of side " << side << " is not the top one turned";
  }
}

// ---- what the rules read -----------------------------------------------------------------------

// The points of a tile that are read from beyond it: a neighbour's probe lands two or three
// pixels inside the tile, and board preparation's enclosure test reads five pixels beyond the
// middle of each side of a field.
constexpr probe_offset preparation_points[4] = {{19, -5}, {tile + 5, 19}, {19, tile + 5}, {-5, 19}};

// Every point of a tile, in the tile's own coordinates, that some rule reads.
std::vector<probe_offset> read_points() {
  std::vector<probe_offset> points = {free_probe, inactive_probe};
  for (int s = 1; s <= 4; s++) {
    points.push_back(quadrant_probes[s]);
    points.push_back({(neighbour_probes[s].dx + tile) % tile, (neighbour_probes[s].dy + tile) % tile});
    points.push_back({(preparation_points[s - 1].dx + tile) % tile, (preparation_points[s - 1].dy + tile) % tile});
  }
  return points;
}

// True where pixel (x, y) of a cell lies inside its triangle away from the triangle's edges:
// neither it nor any pixel beside it is outside the triangle or on its rim (a pixel next to
// the outside, where the seams and the bevel are drawn).
bool well_inside(int code, int x, int y) {
  auto in_triangle = [code](int px, int py) {
    return px >= 0 && py >= 0 && px < tile && py < tile && pixel(plain_sheet(), tile * code + px, py) != mask;
  };
  for (int dy = -1; dy <= 1; dy++)
    for (int dx = -1; dx <= 1; dx++) {
      const int px = x + dx, py = y + dy;
      if (!in_triangle(px, py) || !in_triangle(px + 1, py) || !in_triangle(px - 1, py) || !in_triangle(px, py + 1) ||
          !in_triangle(px, py - 1))
        return false;
    }
  return true;
}

TEST_F(marked_sheet_test, marks_keep_clear_of_every_read_point_and_of_the_triangle_edges) {
  constexpr int clear = 2;  // untouched pixels at least between a mark and a point the rules read
  const std::vector<probe_offset> points = read_points();
  for (int code = 0; code < quadrant_cells; code++) {
    const cell_pixels mark = mark_of(code);
    int near_point = 0, near_edge = 0;
    std::string first;
    for (int y = 0; y < tile; y++)
      for (int x = 0; x < tile; x++) {
        if (!mark[y * tile + x]) continue;
        for (const probe_offset &p : points)
          if (std::max(std::abs(x - p.dx), std::abs(y - p.dy)) <= clear && near_point++ + near_edge == 0)
            first = at(x, y) + " near the read point " + at(p.dx, p.dy);
        if (!well_inside(code, x, y) && near_point + near_edge++ == 0) first = at(x, y) + " near the triangle's edge";
      }
    EXPECT_EQ(near_point + near_edge, 0) << "cell " << code << ": " << near_point << " mark pixels near a read point, "
                                         << near_edge << " near the edge; the first at " << first;
  }
}

// Lays the tiles of a 3 x 3 block of fields with `sheet` the way the game does, on a board of
// empty fields, and returns everything the rules read in and around the middle field: its free,
// inactive and quadrant probes, the neighbour probes and enclosure points of the middle field and
// of its four neighbours, each towards the other.
std::vector<int> read_around(BITMAP *sheet, const int middle[5]) {
  const int middle_field = 1 + board_side + 1;  // row 1, column 1: four neighbours on the board
  const int neighbours[5] = {0, middle_field - board_side, middle_field + 1, middle_field + board_side,
                             middle_field - 1};
  clear_to_color(back_buffer, empty_color);
  sprite_sheet = sheet;
  compose_tile(back_buffer, middle, field_x[middle_field], field_y[middle_field]);
  for (int s = 1; s <= 4; s++) {
    int other[5];  // a different tile round each side, so every pair of colours meets somewhere
    for (int i = 1; i <= 4; i++) other[i] = 4 * (i - 1) + (middle[i] % 4 + s) % 4;
    compose_tile(back_buffer, other, field_x[neighbours[s]], field_y[neighbours[s]]);
  }
  std::vector<int> reads = {read_probe(middle_field, free_probe), read_probe(middle_field, inactive_probe)};
  for (int s = 1; s <= 4; s++) {
    const int facing = (s + 1) % 4 + 1;  // the side of the neighbour that faces the middle field
    reads.push_back(read_probe(middle_field, quadrant_probes[s]));
    reads.push_back(read_probe(middle_field, neighbour_probes[s]));
    reads.push_back(read_probe(neighbours[s], neighbour_probes[facing]));
    reads.push_back(read_probe(middle_field, preparation_points[s - 1]));
    reads.push_back(read_probe(neighbours[s], preparation_points[facing - 1]));
  }
  return reads;
}

TEST_F(marked_sheet_test, composed_tiles_read_the_same_on_both_sheets) {
  BITMAP *const saved_back = back_buffer, *const saved_sheet = sprite_sheet;
  back_buffer = create_bitmap(800, 600);
  ASSERT_NE(back_buffer, nullptr);
  set_board_colours();
  for (int k = 1; k <= field_count; k++) {
    field_x[k] = field_corner_x(k);
    field_y[k] = field_corner_y(k);
  }
  int differing = 0;
  std::string first;
  for (int colours = 0; colours < 256; colours++) {  // every tile of four colours
    int middle[5] = {0};
    for (int i = 1; i <= 4; i++) middle[i] = 4 * (i - 1) + (colours >> (2 * (i - 1))) % 4;
    const std::vector<int> plain = read_around(plain_sheet(), middle), marked = read_around(marked_sheet(), middle);
    if (plain != marked && differing++ == 0)
      first = std::to_string(middle[1]) + "," + std::to_string(middle[2]) + "," + std::to_string(middle[3]) + "," +
              std::to_string(middle[4]);
  }
  EXPECT_EQ(differing, 0) << "tiles that read differently with the marks, the first of codes " << first;
  destroy_bitmap(back_buffer);
  back_buffer = saved_back;
  sprite_sheet = saved_sheet;
}

// ---- telling the colours apart without colour -------------------------------------------------

// A mark moved to the corner of its bounding box, so that shapes compare whatever their place.
cell_pixels to_corner(const cell_pixels &mark) {
  int left = tile, top = tile;
  for (int i = 0; i < tile * tile; i++)
    if (mark[i]) {
      left = std::min(left, i % tile);
      top = std::min(top, i / tile);
    }
  cell_pixels out{};
  for (int i = 0; i < tile * tile; i++)
    if (mark[i]) out[(i / tile - top) * tile + (i % tile - left)] = true;
  return out;
}

TEST_F(marked_sheet_test, marks_stand_out_and_differ_in_greyscale) {
  // 3:1 is the least contrast at which a graphic stays legible; each mark is all one ink.
  constexpr double least_contrast = 3.0;
  cell_pixels shapes[4];
  for (int colour = 0; colour < 4; colour++) {
    const cell_pixels mark = mark_of(colour);
    const colour3 ground = pixel(plain_sheet(), tile * colour + quadrant_probes[1].dx, quadrant_probes[1].dy);
    int low_contrast = 0, left = tile, right = -1, top = tile, bottom = -1;
    for (int i = 0; i < tile * tile; i++) {
      if (!mark[i]) continue;
      const colour3 ink = pixel(marked_sheet(), tile * colour + i % tile, i / tile);
      low_contrast += contrast_ratio(ink, ground) < least_contrast;
      left = std::min(left, i % tile), right = std::max(right, i % tile);
      top = std::min(top, i / tile), bottom = std::max(bottom, i / tile);
    }
    EXPECT_EQ(low_contrast, 0) << "colour " << colour << " " << show(ground) << ": mark pixels below "
                               << least_contrast << ":1";
    // Readable at 1x: no speck, about 7 to 9 pixels across.
    EXPECT_GE(count(mark), 12) << "colour " << colour;
    EXPECT_GE(std::max(right - left, bottom - top) + 1, 7) << "colour " << colour;
    shapes[colour] = to_corner(mark);
  }
  // Two shapes must differ by more than a stray pixel: in a fifth at least of the pixels the two
  // cover together (a ring and a dot of one size differ in the ring's hole).
  for (int a = 0; a < 4; a++)
    for (int b = a + 1; b < 4; b++) {
      int either = 0, only_one = 0;
      for (int i = 0; i < tile * tile; i++) {
        either += shapes[a][i] || shapes[b][i];
        only_one += shapes[a][i] != shapes[b][i];
      }
      EXPECT_GE(5 * only_one, either) << "the marks of colours " << a << " and " << b << " differ in " << only_one
                                      << " of " << either << " pixels";
    }
}

}  // namespace
