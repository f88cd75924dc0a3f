// What the contract tests share: colours read as whole RGB triples and the fixed colours of
// the rules of play.
#pragma once

#include <allegro.h>

#include <algorithm>
#include <cmath>
#include <string>

struct colour3 {
  int r, g, b;
  bool operator==(const colour3 &o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const colour3 &o) const { return !(*this == o); }
};

constexpr colour3 empty_grey = {110, 110, 110};
constexpr colour3 inactive_grey = {83, 82, 84};
constexpr colour3 mask = {255, 0, 255};

inline colour3 pixel(BITMAP *bmp, int x, int y) {
  const int c = getpixel(bmp, x, y);
  return {getr(c), getg(c), getb(c)};
}

inline std::string show(colour3 c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// Relative luminance (linear light, 0..1), the measure behind a contrast ratio.
inline double luminance(colour3 c) {
  auto linear = [](int v) {
    const double u = v / 255.0;
    return u <= 0.04045 ? u / 12.92 : std::pow((u + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// The contrast ratio of two colours, 1 (alike) .. 21 (black on white): how well one stands out
// from the other by brightness alone.
inline double contrast_ratio(colour3 a, colour3 b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
