// The application icon, icons/NxN.png, and the window's own, grafika/ikona.png: one tile of play
// standing square, cut along its diagonals into four quadrants in the tile colours, with the bevel
// of the quadrant cells on the sheet.
// Every size is drawn afresh with its own outline, rim and seam widths on whole pixels, so that
// the small ones stay crisp instead of being a blurred copy of the large one.
#include <cmath>
#include <string>

#include "forge/forge.h"
#include "forge/paint/palette.h"
#include "forge/paint/shapes.h"
#include "forge/paint/tile_colours.h"

namespace {

// How one size is drawn. Widths are in whole pixels.
struct icon_look {
  int size;
  int margin;      // clear pixels round the tile, room for the shadow
  double radius;   // corner rounding of the tile
  int outline;     // the dark outline
  int rim;         // the bevel inside it, lit on top and left, shaded on right and bottom
  double seam;     // the darker cut along each diagonal
  double shadow;   // offset of the soft shadow to the lower right (0: none)
  bool snap;       // quadrants and seams decided at the pixel centre: hard staircase diagonals
};

constexpr icon_look icon_looks[] = {
    {16, 1, 1.5, 1, 1, 1.0, 0, true},   {32, 2, 3, 1, 2, 1.0, 0, true},
    {48, 3, 4, 2, 2, 1.5, 1, false},    {64, 4, 5, 2, 3, 2.0, 1.5, false},
    {128, 7, 10, 3, 5, 3.0, 3, false},  {256, 14, 20, 5, 9, 5.0, 6, false},
};

// Light and dark quadrants alternate round the tile, so every cut runs between a strong pair;
// the two of the first stage, yellow and blue, meet at the top right.
const rgb quadrant_colours[4] = {tile_yellow_rgb, tile_blue_rgb, tile_sky_rgb, tile_vermilion_rgb};

struct rgba {
  rgb colour;
  double alpha;
};

// The tile's colour at the point (x, y) inside its box, which is `inset` pixels deep from the
// outer edge. The quadrant is the nearest side of the square; the rim follows the outer edge.
rgb tile_colour_at(const icon_look &look, double x, double y, double inset) {
  const double lo = look.margin, hi = look.size - look.margin;
  const double reach[4] = {y - lo, hi - x, hi - y, x - lo};  // top, right, bottom, left
  int side = 0;
  for (int s = 1; s < 4; s++)
    if (reach[s] < reach[side]) side = s;
  if (inset < look.outline) return ink_dark_rgb;
  const rgb colour = quadrant_colours[side];
  const bool lit = side == 0 || side == 3;
  const double into_rim = (inset - look.outline) / look.rim;  // 0 at the outline, 1 at the face
  if (into_rim < 1) {
    const rgb edge = lit ? mix(colour, {255, 255, 255}, 0.5) : scale(colour, 0.55);
    return mix(edge, colour, into_rim * into_rim);
  }
  // The cut: distance from the nearer diagonal through the centre.
  const double c = look.size / 2.0;
  const double off_diagonal = std::fmin(std::fabs((x - c) - (y - c)), std::fabs((x - c) + (y - c))) / std::sqrt(2.0);
  if (off_diagonal < look.seam / 2) return mix(colour, ink_dark_rgb, 0.45);
  // A gentle fall of light across the face, from the upper left.
  const double across = ((x - lo) + (y - lo)) / (2 * (hi - lo));
  return scale(colour, 1.06 - 0.12 * across);
}

// Depth of (x, y) below the tile's outer edge; negative outside.
double depth_in_tile(const icon_look &look, double x, double y, double dx = 0, double dy = 0) {
  double nx, ny;
  const double lo = look.margin, hi = look.size - look.margin;
  return -rounded_box_distance(x - dx, y - dy, lo, lo, hi, hi, look.radius, &nx, &ny);
}

// The soft shadow's opacity at (x, y): the tile's silhouette moved to the lower right, blurred.
double shadow_at(const icon_look &look, double x, double y) {
  if (look.shadow <= 0) return 0;
  const double depth = depth_in_tile(look, x, y, look.shadow, look.shadow);
  return 0.45 * smoothstep(-look.shadow, look.shadow * 0.5, depth);
}

// One pixel: the tile over its shadow, from 8 x 8 samples. Straight (not premultiplied) alpha.
rgba icon_pixel(const icon_look &look, int px, int py) {
  constexpr int n = 8;
  double r = 0, g = 0, b = 0, tile_cover = 0, shadow = 0;
  const double centre_x = px + 0.5, centre_y = py + 0.5;
  for (int sy = 0; sy < n; sy++)
    for (int sx = 0; sx < n; sx++) {
      const double x = px + (sx + 0.5) / n, y = py + (sy + 0.5) / n;
      const double depth = depth_in_tile(look, x, y);
      if (depth <= 0) {
        shadow += shadow_at(look, x, y);
        continue;
      }
      // Snapped sizes take the colour at the pixel centre (clamped inside the tile), so
      // every seam and quadrant pixel is either wholly in or wholly out.
      const rgb c = look.snap ? tile_colour_at(look, centre_x, centre_y, std::fmax(depth_in_tile(look, centre_x, centre_y), 0))
                              : tile_colour_at(look, x, y, depth);
      r += c.r;
      g += c.g;
      b += c.b;
      tile_cover += 1;
    }
  const double samples = n * n;
  const double tile_alpha = tile_cover / samples, shadow_alpha = shadow / samples;
  const double alpha = tile_alpha + shadow_alpha;  // the shadow only lies where the tile is not
  if (alpha <= 0) return {{0, 0, 0}, 0};
  // The shadow is black: it adds weight but no colour.
  const rgb tile = tile_cover > 0 ? rgb{r / tile_cover, g / tile_cover, b / tile_cover} : rgb{0, 0, 0};
  return {scale(tile, tile_alpha / alpha), alpha};
}

// A channel value 0..255, rounded and clamped.
int level(double v) { return static_cast<int>(std::lround(std::fmin(std::fmax(v, 0.0), 255.0))); }

// The size the game's window shows in its title bar and task switcher.
constexpr int window_icon_size = 64;

// Draws the icon at one size and writes it to icons/NxN.png; the window's size goes to
// grafika/ikona.png as well, where the game reads it from its run folder like its other pictures.
void forge_icon_size(const std::string &run_dir, const icon_look &look) {
  BITMAP *icon = create_bitmap_ex(32, look.size, look.size);
  if (!icon) forge_fail("cannot create the " + std::to_string(look.size) + " pixel icon");
  for (int y = 0; y < look.size; y++)
    for (int x = 0; x < look.size; x++) {
      const rgba p = icon_pixel(look, x, y);
      putpixel(icon, x, y, makeacol32(level(p.colour.r), level(p.colour.g), level(p.colour.b), level(255 * p.alpha)));
    }
  const std::string name = std::to_string(look.size) + "x" + std::to_string(look.size);
  save_picture(icon, run_dir + "/icons/" + name + ".png");
  if (look.size == window_icon_size) save_picture(icon, run_dir + "/grafika/ikona.png");
  destroy_bitmap(icon);
}

}  // namespace

void forge_icon(const std::string &run_dir) {
  for (const icon_look &look : icon_looks) forge_icon_size(run_dir, look);
}
