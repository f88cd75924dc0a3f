/*
 * Draws the caption art onto Allegro bitmaps. Text is first rendered into a private coverage map,
 * then painted in two passes: an opaque halo, then ink blended by coverage, so every pixel the
 * text touches ends up opaque. Plates and rounded fills test each pixel centre against
 * rounded_distance, a signed distance to a rounded rectangle, and paint_plate turns the inward
 * depth into colour bands. seal_pockets floods out from seed pixels through 4-connected neighbours
 * and repaints whatever it did not reach. A canvas from piece_canvas must go to place_piece, which
 * copies it masked into the sheet and then destroys it.
 */
#include "forge/lettering/captions_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The anti-aliased coverage of one line of text, with room round it for a halo.
struct coverage_map {
  int w = 0, h = 0;
  int origin_x = 0, origin_y = 0;  // where the line box's top-left corner lies in the map
  // Row-major, w * h bytes of 0..255 coverage; at() reads 0 outside the map, so neighbour tests at
  // the border see empty cells.
  std::vector<uint8_t> alpha;
  int at(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? 0 : alpha[y * w + x]; }
};

constexpr int map_margin = 4;

// Renders a line of text into a coverage map: each glyph's coverage, the larger where they meet.
coverage_map render_coverage(const lettering &style, const std::string &text) {
  coverage_map map;
  const int ascent = text_ascent(style.face, style.size);
  // Adds style.size beyond the margins for overhangs: a 100-pixel text at size 16 gives a map 100
  // + 8 + 16 = 124 wide.
  map.w = lettering_width(style, text) + 2 * map_margin + style.size;  // italics and overhangs
  map.h = ascent + text_descent(style.face, style.size) + 2 * map_margin;
  map.origin_x = map_margin;
  map.origin_y = map_margin;
  map.alpha.assign(static_cast<size_t>(map.w) * map.h, 0);
  int pen = map.origin_x;
  const int baseline = map.origin_y + ascent;
  for (uint32_t cp : decode_utf8(text)) {
    const glyph_image g = render_glyph(style.face, style.size, cp, false);
    for (int gy = 0; gy < g.height; gy++)
      for (int gx = 0; gx < g.width; gx++) {
        const int mx = pen + g.left + gx, my = baseline - g.top + gy;
        if (mx < 0 || my < 0 || mx >= map.w || my >= map.h) continue;
        uint8_t &cell = map.alpha[my * map.w + mx];
        // Taking the maximum rather than the sum keeps overlapping glyph edges within 0..255
        // instead of wrapping the byte.
        cell = std::max<uint8_t>(cell, g.coverage[gy * g.width + gx]);
      }
    pen += g.advance;
  }
  return map;
}

// Coverage at or above this counts as the letter's body when the halo ring is grown round it.
constexpr int core_alpha = 48;

// True where the halo covers the map cell: the letter itself, the ring round its body, and
// with a shadow the same shifted one pixel to the lower right.
bool in_halo(const coverage_map &map, int x, int y, halo_kind halo) {
  // A cell is in the ring if it has any coverage itself, or if it or any of its 8 neighbours
  // reaches core_alpha; faint fringe pixels below 48 do not grow the halo further out.
  auto ring = [&](int cx, int cy) {
    if (map.at(cx, cy) > 0) return true;
    for (int dy = -1; dy <= 1; dy++)
      for (int dx = -1; dx <= 1; dx++)
        if (map.at(cx + dx, cy + dy) >= core_alpha) return true;
    return false;
  };
  // Testing the cell one up and one left shifts a second copy of the ring one pixel down and to
  // the right.
  return ring(x, y) || (halo == halo_ring_and_shadow && ring(x - 1, y - 1));
}

// Signed distance from a point to the edge of a rounded rectangle (negative inside), and the
// outward direction of the nearest edge.
double rounded_distance(double px, double py, double x, double y, double w, double h, double r, double *nx,
                        double *ny) {
  const double hw = w / 2, hh = h / 2;
  const double cx = x + hw, cy = y + hh;
  // Clamping r to the half sides keeps hw - r and hh - r from going negative; an over-large radius
  // gives a fully rounded end.
  r = std::min({r, hw, hh});
  // qx and qy are how far the folded point lies past the straight part of each side. For a 10 x 10
  // box at the origin with r = 2 and point (10, 5): qx = 5 - 3 = 2, qy = 0 - 3 = -3, the side
  // branch runs, and 2 - 2 = 0 means the point is on the edge.
  const double qx = std::fabs(px - cx) - (hw - r), qy = std::fabs(py - cy) - (hh - r);
  const double sx = px < cx ? -1 : 1, sy = py < cy ? -1 : 1;
  // Both positive means a corner region: the distance is measured to the corner circle's centre.
  // len > 0 here, so the division is defined.
  if (qx > 0 && qy > 0) {
    const double len = std::hypot(qx, qy);
    *nx = sx * qx / len;
    *ny = sy * qy / len;
    return len - r;
  }
  if (qx > qy) {
    *nx = sx;
    *ny = 0;
  } else {
    *nx = 0;
    *ny = sy;
  }
  return std::max(qx, qy) - r;
}

}  // namespace

int lettering_width(const lettering &style, const std::string &text) {
  return text_width(style.face, style.size, text);
}

int lettering_height(const lettering &style) {
  return text_ascent(style.face, style.size) + text_descent(style.face, style.size);
}

void draw_haloed_text(BITMAP *bmp, const lettering &style, int x, int y, const std::string &text, halo_kind halo,
                      rgb halo_colour) {
  const coverage_map map = render_coverage(style, text);
  // Shifts the map so that its line-box corner (origin_x, origin_y) lands on (x, y).
  const int left = x - map.origin_x, top = y - map.origin_y;
  // The halo goes down first at full opacity, so the ink pass blends its soft edges over the halo
  // and never over mask ground.
  for (int my = 0; my < map.h; my++)
    for (int mx = 0; mx < map.w; mx++)
      if (in_halo(map, mx, my, halo)) blend_pixel(bmp, left + mx, top + my, halo_colour, 1.0);
  for (int my = 0; my < map.h; my++)
    for (int mx = 0; mx < map.w; mx++)
      if (map.at(mx, my)) blend_pixel(bmp, left + mx, top + my, style.ink, map.at(mx, my) / 255.0);
}

void draw_haloed_text_centre(BITMAP *bmp, const lettering &style, int x, int y, const std::string &text, halo_kind halo,
                             rgb halo_colour) {
  draw_haloed_text(bmp, style, x - lettering_width(style, text) / 2, y, text, halo, halo_colour);
}

void draw_plate_text_centre(BITMAP *bmp, const lettering &style, int x, int y, const std::string &text,
                            double shadow_alpha, rgb shadow) {
  const int left = x - lettering_width(style, text) / 2;
  // The map is only rendered when a shadow is wanted; the shadow is offset (+1, +1) and draw_text
  // then puts the ink on top.
  if (shadow_alpha > 0) {
    const coverage_map map = render_coverage(style, text);
    for (int my = 0; my < map.h; my++)
      for (int mx = 0; mx < map.w; mx++)
        if (map.at(mx, my))
          blend_pixel(bmp, left - map.origin_x + mx + 1, y - map.origin_y + my + 1, shadow,
                      shadow_alpha * map.at(mx, my) / 255.0);
  }
  draw_text(bmp, style.face, style.size, left, y, style.ink, text);
}

void paint_plate(BITMAP *bmp, int x, int y, int w, int h, double r, const plate_look &look) {
  const double rim_end = 1.0 + look.rim;
  const double line_end = rim_end + look.inner_line;
  for (int py = y; py < y + h; py++)
    for (int px = x; px < x + w; px++) {
      double nx, ny;
      // depth is how far the pixel centre lies inside the edge; pixels with depth <= 0 are left
      // untouched, which keeps the outer edge hard.
      const double depth = -rounded_distance(px + 0.5, py + 0.5, x, y, w, h, r, &nx, &ny);
      if (depth <= 0) continue;
      // The rim is lit where its outward side faces the upper left.
      const double lit = smoothstep(-0.35, 0.35, -(nx + ny) * 0.7071);
      const rgb rim = mix(look.rim_shade, look.rim_lit, lit);
      // Each band blends over one pixel of depth. With rim = 2 and no inner line: outline at depth
      // 0.5, rim from 1.5, face from 3.5.
      rgb colour = mix(look.outline, rim, clamp01(depth - 1.0 + 0.5));
      if (look.inner_line > 0) colour = mix(colour, look.outline, clamp01(depth - rim_end + 0.5));
      colour = mix(colour, look.face, clamp01(depth - line_end + 0.5));
      // Sets the face colour exactly past the last band, so the face is one colour that an exact
      // pixel comparison can match.
      if (depth >= line_end + 0.5) colour = look.face;
      putpixel(bmp, px, py, to_colour(colour));
    }
}

void fill_rounded(BITMAP *bmp, int x, int y, int w, int h, double r, rgb colour) {
  const int c = to_colour(colour);
  for (int py = y; py < y + h; py++)
    for (int px = x; px < x + w; px++) {
      double nx, ny;
      if (rounded_distance(px + 0.5, py + 0.5, x, y, w, h, r, &nx, &ny) < 0) putpixel(bmp, px, py, c);
    }
}

void draw_tile_emblem(BITMAP *bmp, double cx, double cy, double half, const rgb colours[4]) {
  constexpr int grid = 4;
  // The box is padded one pixel beyond the diamond so that partly covered edge pixels are sampled.
  const int x0 = static_cast<int>(std::floor(cx - half - 1)), x1 = static_cast<int>(std::ceil(cx + half + 1));
  const int y0 = static_cast<int>(std::floor(cy - half - 1)), y1 = static_cast<int>(std::ceil(cy + half + 1));
  for (int py = y0; py <= y1; py++)
    for (int px = x0; px <= x1; px++) {
      double r = 0, g = 0, b = 0;
      int hits = 0;
      // 4 x 4 samples per pixel: the colour is averaged over the samples that hit, and hits / 16
      // becomes the blend alpha.
      for (int sy = 0; sy < grid; sy++)
        for (int sx = 0; sx < grid; sx++) {
          const double dx = px + (sx + 0.5) / grid - cx, dy = py + (sy + 0.5) / grid - cy;
          // reach is the L1 distance, so reach <= half fills a square standing on its corner.
          const double reach = std::fabs(dx) + std::fabs(dy);
          if (reach > half) continue;
          rgb c;
          if (reach > half - 1.3) {
            c = ink_dark_rgb;
          } else if (std::fabs(dx) < 0.45 || std::fabs(dy) < 0.45) {
            c = mix(ink_dark_rgb, colours[0], 0.35);  // the seams between the triangles
          } else {
            // The quadrants are taken from the signs of dx and dy (screen y grows downward):
            // up-right 0, down-right 1, down-left 2, up-left 3.
            const int quadrant = dy < 0 ? (dx < 0 ? 3 : 0) : (dx < 0 ? 2 : 1);
            c = colours[quadrant];
          }
          r += c.r;
          g += c.g;
          b += c.b;
          hits++;
        }
      if (hits) blend_pixel(bmp, px, py, {r / hits, g / hits, b / hits}, hits / double(grid * grid));
    }
}

void seal_pockets(BITMAP *bmp, int x, int y, int w, int h, int colour, const std::vector<int> &seed_xy, int fill) {
  std::vector<uint8_t> reached(static_cast<size_t>(w) * h, 0);
  std::vector<int> stack;
  // A pixel is marked when it is pushed, so each pixel enters the stack at most once; pixels
  // outside the rectangle or of another colour are refused.
  auto push = [&](int px, int py) {
    if (px < x || py < y || px >= x + w || py >= y + h) return;
    uint8_t &seen = reached[(py - y) * w + (px - x)];
    if (seen || getpixel(bmp, px, py) != colour) return;
    seen = 1;
    stack.push_back(px);
    stack.push_back(py);
  };
  // Seeds are flat x, y pairs; a trailing odd value is ignored.
  for (size_t i = 0; i + 1 < seed_xy.size(); i += 2) push(seed_xy[i], seed_xy[i + 1]);
  while (!stack.empty()) {
    // Pops y before x because push stored x first.
    const int py = stack.back();
    stack.pop_back();
    const int px = stack.back();
    stack.pop_back();
    push(px - 1, py);
    push(px + 1, py);
    push(px, py - 1);
    push(px, py + 1);
  }
  for (int py = y; py < y + h; py++)
    for (int px = x; px < x + w; px++)
      if (!reached[(py - y) * w + (px - x)] && getpixel(bmp, px, py) == colour) putpixel(bmp, px, py, fill);
}

void seal_mask_pockets(BITMAP *bmp, int x, int y, int w, int h, rgb fill) {
  std::vector<int> seeds;
  // Every pixel on the four border lines becomes a seed; the corners appear twice, which the
  // reached marks absorb.
  for (int px = x; px < x + w; px++) seeds.insert(seeds.end(), {px, y, px, y + h - 1});
  for (int py = y; py < y + h; py++) seeds.insert(seeds.end(), {x, py, x + w - 1, py});
  seal_pockets(bmp, x, y, w, h, mask_rgb(), seeds, to_colour(fill));
}

BITMAP *piece_canvas(int w, int h) {
  BITMAP *piece = create_canvas(w, h);
  clear_to_color(piece, mask_rgb());
  return piece;
}

void place_piece(BITMAP *sheet, BITMAP *piece, int x, int y) {
  // masked_blit skips the canvas's mask pixels. The canvas is freed afterwards, so the caller must
  // not touch it again.
  masked_blit(piece, sheet, 0, 0, x, y, piece->w, piece->h);
  destroy_bitmap(piece);
}

// The order is the same as the quadrant indices in draw_tile_emblem; entry 0 also tints the seams.
const rgb emblem_colours[4] = {trim_light_rgb, {178, 116, 60}, trim_rgb, plate_light_rgb};
