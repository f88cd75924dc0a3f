// The colour marks of the second sprite sheet, grafika/ele_znaki.png: each tile colour has a
// small shape of its own, laid on every quadrant cell of that colour, so that a player who
// cannot tell the hues apart still tells the colours apart. The rest is the plain sheet.
#include <cmath>
#include <string>

#include "forge/forge.h"
#include "forge/paint/tile_colours.h"
#include "forge/sheet/sheet.h"

namespace {

constexpr int tile = 39;
constexpr int last = tile - 1;

// A mark as the top side carries it: '#' is ink, '.' leaves the quadrant as it is. Its box
// spans columns 15..23 (centred on the middle column, 19) and rows 8..14 (centred on row 11).
// The rules read the top quadrant down the middle at rows 2 and 5 and beside it at (5,5) and
// (15,5): the box begins two clear rows below them, and each shape narrows as the triangle does
// towards the tile's centre, so one plain pixel at least lies between it and the diagonal seams.
// The bar, wide and flat, lies a row higher, where the triangle is wider.
constexpr int mark_w = 9, mark_h = 7;
constexpr int mark_x = 15, mark_y = 8;
using mark_rows = const char *[mark_h];

const mark_rows dot = {
    "...###...",
    "..#####..",
    ".#######.",
    ".#######.",
    ".#######.",
    "..#####..",
    "...###...",
};
const mark_rows ring = {
    "...###...",
    "..#####..",
    ".##...##.",
    ".##...##.",
    ".##...##.",
    "..#####..",
    "...###...",
};
const mark_rows cross = {
    "....#....",
    "....#....",
    "....#....",
    ".#######.",
    "....#....",
    "....#....",
    "....#....",
};
const mark_rows bar = {
    ".........",
    "#########",
    "#########",
    "#########",
    ".........",
    ".........",
    ".........",
};

// The mark of each tile colour. The pairs closest in brightness get the most unlike shapes:
// yellow and sky a dot and a bar, blue and vermilion a ring and a cross.
const mark_rows *const colour_marks[tile_colour_count] = {&dot, &ring, &cross, &bar};

// Relative luminance (sRGB, 0..1), the measure of how light a colour looks.
double luminance(rgb c) {
  auto linear = [](double v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// The contrast ratio of two colours (1 to 21): how far apart they stand by brightness alone.
double contrast(rgb a, rgb b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::fmax(la, lb) + 0.05) / (std::fmin(la, lb) + 0.05);
}

// The ink of a mark: a deep shade or a pale tint of the quadrant's own colour, whichever stands
// out more from it, so a mark reads by brightness alone and still belongs to its colour.
rgb mark_ink(rgb colour) {
  const rgb deep = scale(colour, 0.22), pale = mix(colour, {255, 255, 255}, 0.88);
  return contrast(deep, colour) >= contrast(pale, colour) ? deep : pale;
}

// Where pixel (x, y) of the top cell lands on the cell of `side`: a quarter turn clockwise
// about the cell's centre pixel for each side past the top.
void turn_to_side(int side, int x, int y, int *tx, int *ty) {
  for (int s = 0; s < side; s++) {
    const int turned_x = last - y;
    y = x;
    x = turned_x;
  }
  *tx = x;
  *ty = y;
}

// Lays the mark of the cell's colour on quadrant cell `code`, turned with its side. A mark
// pixel on mask would show as a stray pixel beside the tile: the forge refuses it.
void mark_quadrant_cell(BITMAP *sheet, int code) {
  const int side = code / 4, colour = code % 4;
  const mark_rows &rows = *colour_marks[colour];
  const int ink = to_colour(mark_ink(tile_colours[colour]));
  for (int row = 0; row < mark_h; row++)
    for (int column = 0; column < mark_w; column++) {
      if (rows[row][column] != '#') continue;
      int x, y;
      turn_to_side(side, mark_x + column, mark_y + row, &x, &y);
      if (getpixel(sheet, tile * code + x, y) == mask_rgb())
        forge_fail("the mark of quadrant cell " + std::to_string(code) + " leaves its triangle");
      putpixel(sheet, tile * code + x, y, ink);
    }
}

}  // namespace

// Every quadrant cell, each with the mark of its colour.
void draw_colour_marks(BITMAP *sheet) {
  for (int code = 0; code < 16; code++) mark_quadrant_cell(sheet, code);
}
