// The window, through SDL2: the design's `screen` is an 800x600 memory bitmap, and every drawing
// call that changes it reaches the window at once, scaled into it (crisp at whole scales, smooth
// at the others, 4:3 on black bars). The window's events feed the library's live mouse and Esc
// state, so that the rest of the game reads its input as it always has.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_syswm.h>
#include <allegro.h>
#include <loadpng.h>
#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "puzzle/puzzle.h"
#include "shell/shell.h"

namespace {

constexpr const char *app_id = "io.github.quadrille.quadrille";
constexpr int pixel_bytes = 3;                // the scene's 24-bit pixels: bytes R, G, B
constexpr int shortest_press_ms = 30;         // a press stays seen this long before its release
constexpr double share_of_display = 0.9;      // the opening window fits in this much of the display

SDL_Window *window;
Display *x_display; // the window's X11 connection; null on other window systems
SDL_Surface *canvas;  // 32-bit pixels the picture is drawn in: the window's own, or a stand-in
SDL_Surface *stand_in; // when the window's surface will not do, sent on through one of these:
// Where SDL's window surface would be measured in the desktop's units rather than its pixels (on
// Wayland, scaled 200%, it would be half the size and blurred), a texture as large as the window's
// pixels, drawn by a renderer that never waits for the display's refresh.
SDL_Renderer *renderer;
SDL_Texture *texture;

// Where the picture lies in the window's pixels, and which scene pixels each column and row reads.
struct picture_place {
  int x = 0, y = 0, w = scene_width, h = scene_height;
  int whole = 1; // the whole scale, or 0 when the picture is smoothed to a size between
} place;
// Smoothed: per picture column (row) the first of the two scene columns (rows) it blends, and the
// weight of the second, 0..256.
std::vector<int> blend_column, blend_column_weight, blend_row, blend_row_weight;

Uint32 last_press_at;
int windowed_w, windowed_h; // the window's size when not fullscreen
// The overlay's mask colour (magenta) as its bytes lie in a row, whichever way round they go.
constexpr unsigned char overlay_mask[pixel_bytes] = {255, 0, 255};
SDL_Surface *laid_out_on; // the window's surface when the picture was last placed on it
int laid_out_w, laid_out_h;
int laid_out_window_w = 1, laid_out_window_h = 1; // the window's size then, in its own units

void lay_out_window();

// ---- drawing into the window ---------------------------------------------------------------------

// A scene pixel in the canvas's format.
struct pixel_packing {
  int r, g, b;
  Uint32 opaque;
  Uint32 operator()(const unsigned char *scene_pixel) const {
    return (Uint32{scene_pixel[0]} << r) | (Uint32{scene_pixel[1]} << g) | (Uint32{scene_pixel[2]} << b) | opaque;
  }
};
pixel_packing packed;

// A run of scene pixels into the canvas; the usual layout (red, green, blue from the high byte
// down) goes four bytes a load, byte-swapped, so that the loop runs at memory speed. The last
// pixel of a run is read alone: its fourth byte may lie past the end of the bitmap.
void pack_run(const unsigned char *from, Uint32 *to, int count) {
  const pixel_packing pack = packed;
  int x = 0;
  if (pack.r == 16 && pack.g == 8 && pack.b == 0 && SDL_BYTEORDER == SDL_LIL_ENDIAN) {
    for (; x < count - 1; x++, from += pixel_bytes) {
      Uint32 bytes;
      std::memcpy(&bytes, from, sizeof bytes);
      to[x] = (SDL_Swap32(bytes) >> 8) | pack.opaque;
    }
  }
  for (; x < count; x++, from += pixel_bytes) to[x] = pack(from);
}

Uint32 *canvas_row(int y) {
  return reinterpret_cast<Uint32 *>(static_cast<unsigned char *>(canvas->pixels) + static_cast<size_t>(y) * canvas->pitch);
}

const unsigned char *scene_pixel(int x, int y) {
  return reinterpret_cast<const unsigned char *>(screen->line[y]) + x * pixel_bytes;
}

// The overlay's pixel at (x, y) when it covers the scene there, else null.
const unsigned char *overlay_pixel(int x, int y) {
  for (const key_rectangle &r : overlay_areas) {
    if (x < r.left || x > r.right || y < r.top || y > r.bottom) continue;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(overlay_layer->line[y]) + x * pixel_bytes;
    if (std::memcmp(p, overlay_mask, pixel_bytes) != 0) return p;
  }
  return nullptr;
}

// What the window shows at (x, y): the overlay where it lies over the scene, else the scene.
const unsigned char *shown_pixel(int x, int y) {
  if (!overlay_areas.empty())
    if (const unsigned char *p = overlay_pixel(x, y)) return p;
  return scene_pixel(x, y);
}

// A run of `count` shown pixels from (x, y): the screen's own row, or where the overlay lies over
// it, the row with the overlay laid on it in `spare`.
const unsigned char *shown_run(int x, int y, int count, std::vector<unsigned char> &spare) {
  const bool covered = std::any_of(overlay_areas.begin(), overlay_areas.end(), [&](const key_rectangle &r) {
    return y >= r.top && y <= r.bottom && x <= r.right && x + count > r.left;
  });
  if (!covered) return scene_pixel(x, y);
  spare.resize(static_cast<size_t>(count) * pixel_bytes);
  for (int k = 0; k < count; k++) std::memcpy(&spare[k * pixel_bytes], shown_pixel(x + k, y), pixel_bytes);
  return spare.data();
}

// A rectangle of the scene at a whole scale: each pixel a block of scale x scale.
SDL_Rect draw_whole(const SDL_Rect &r) {
  const int s = place.whole;
  const SDL_Rect out = {place.x + r.x * s, place.y + r.y * s, r.w * s, r.h * s};
  std::vector<Uint32> run(r.w);
  std::vector<unsigned char> spare;
  for (int y = r.y; y < r.y + r.h; y++) {
    Uint32 *first = canvas_row(out.y + (y - r.y) * s) + out.x;
    const unsigned char *shown = shown_run(r.x, y, r.w, spare);
    if (s == 1) {
      pack_run(shown, first, r.w);
      continue;
    }
    pack_run(shown, run.data(), r.w);
    Uint32 *to = first;
    for (const Uint32 pixel : run)
      for (int k = 0; k < s; k++) *to++ = pixel;
    for (int k = 1; k < s; k++) std::memcpy(canvas_row(out.y + (y - r.y) * s + k) + out.x, first, out.w * sizeof(Uint32));
  }
  return out;
}

int blend(int a, int b, int weight) { return a + (((b - a) * weight) >> 8); }

// A rectangle of the scene at a scale between whole ones: every window pixel the change can reach
// blends the four scene pixels round its centre.
SDL_Rect draw_smoothed(const SDL_Rect &r) {
  const int left = std::max(0, (r.x - 2) * place.w / scene_width);
  const int right = std::min(place.w, ((r.x + r.w + 2) * place.w + scene_width - 1) / scene_width);
  const int top = std::max(0, (r.y - 2) * place.h / scene_height);
  const int bottom = std::min(place.h, ((r.y + r.h + 2) * place.h + scene_height - 1) / scene_height);
  for (int v = top; v < bottom; v++) {
    const int y0 = blend_row[v], y1 = std::min(y0 + 1, scene_height - 1), wy = blend_row_weight[v];
    Uint32 *to = canvas_row(place.y + v) + place.x;
    for (int u = left; u < right; u++) {
      const int x0 = blend_column[u], x1 = std::min(x0 + 1, scene_width - 1), wx = blend_column_weight[u];
      const unsigned char *a = shown_pixel(x0, y0), *b = shown_pixel(x1, y0), *c = shown_pixel(x0, y1),
                          *d = shown_pixel(x1, y1);
      unsigned char mixed[pixel_bytes];
      for (int k = 0; k < pixel_bytes; k++)
        mixed[k] = static_cast<unsigned char>(blend(blend(a[k], b[k], wx), blend(c[k], d[k], wx), wy));
      to[u] = packed(mixed);
    }
  }
  return {place.x + left, place.y + top, right - left, bottom - top};
}

// Sends the given rectangles of the canvas to the screen of the desktop.
void send(SDL_Rect *rects, int count) {
  if (renderer) {
    for (int n = 0; n < count; n++)
      SDL_UpdateTexture(texture, &rects[n],
                        static_cast<unsigned char *>(canvas->pixels) + rects[n].y * canvas->pitch + rects[n].x * 4,
                        canvas->pitch);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    return;
  }
  SDL_Surface *surface = SDL_GetWindowSurface(window);
  if (!surface) return;
  if (stand_in)
    for (int n = 0; n < count; n++) SDL_BlitSurface(stand_in, &rects[n], surface, &rects[n]);
  SDL_UpdateWindowSurfaceRects(window, rects, count);
}

// A rectangle of the screen: rows first..last, and columns.
struct screen_region {
  int first, last;
  column_span columns;
};

unsigned long screen_drawing_calls;

// What was drawn on the screen and has not reached the window yet, and since when.
std::vector<screen_region> undelivered;
Uint32 undelivered_since;
constexpr size_t most_undelivered = 8;
// A burst of drawing that never comes back to the same place still reaches the window this often.
constexpr Uint32 longest_delivery_wait_ms = 8;

// Whether the window's pixels have changed size (or its surface was made anew) since the picture
// was laid out on them.
bool output_changed() {
  int w = 0, h = 0;
  if (renderer) {
    SDL_GetRendererOutputSize(renderer, &w, &h);
  } else {
    const SDL_Surface *surface = SDL_GetWindowSurface(window);
    if (surface != laid_out_on) return true;
    if (surface) w = surface->w, h = surface->h;
  }
  return w != laid_out_w || h != laid_out_h;
}

// A renderer redraws the whole window at every update, which can be slow (without a graphics
// card, tens of milliseconds): it gets the drawing at most this often, and never more than half
// of the time.
constexpr Uint32 shortest_render_interval_ms = 8;
Uint32 next_render_due;

// The drawing not delivered yet reaches the window, in one update; through a renderer, only once
// the next update is due (then true).
bool deliver_drawing() {
  if (undelivered.empty()) return false;
  if (renderer && !SDL_TICKS_PASSED(SDL_GetTicks(), next_render_due))
    return true;
  // A new size makes a new surface; the picture is placed on it whole.
  const Uint32 began = SDL_GetTicks();
  if (output_changed()) {
    lay_out_window();
  } else {
    std::vector<SDL_Rect> drawn;
    if (canvas) {
      if (SDL_MUSTLOCK(canvas)) SDL_LockSurface(canvas);
      for (const screen_region &r : undelivered) {
        const SDL_Rect scene_rect = {r.columns.left, r.first, r.columns.right - r.columns.left, r.last - r.first + 1};
        drawn.push_back(place.whole ? draw_whole(scene_rect) : draw_smoothed(scene_rect));
      }
      if (SDL_MUSTLOCK(canvas)) SDL_UnlockSurface(canvas);
    }
    undelivered.clear();
    if (!drawn.empty()) send(drawn.data(), static_cast<int>(drawn.size()));
  }
  const Uint32 ended = SDL_GetTicks();
  next_render_due = ended + std::max(shortest_render_interval_ms, ended - began);
  return false;
}

bool overlap(const screen_region &a, const screen_region &b) {
  return a.first <= b.last && b.first <= a.last && a.columns.left < b.columns.right &&
         b.columns.left < a.columns.right;
}

// Runs after each drawing call on the screen. A step of an animation draws over what the step
// before it drew: when a call comes back to a place drawn since the last delivery, a step is
// complete and what has been drawn reaches the window. So the window shows every step of a
// transition without a round trip to the display for each of its calls; the waits deliver the rest.
void note_drawing(BITMAP *, int first, int last, column_span columns) {
  screen_drawing_calls++;
  screen_region region = {first, last, columns};
  const bool step_complete =
      std::any_of(undelivered.begin(), undelivered.end(), [&](const screen_region &r) { return overlap(r, region); });
  if (step_complete || undelivered.size() == most_undelivered ||
      (!undelivered.empty() && SDL_GetTicks() - undelivered_since >= longest_delivery_wait_ms))
    deliver_drawing();
  if (undelivered.empty()) undelivered_since = SDL_GetTicks();
  if (undelivered.size() == most_undelivered) { // an update not due yet: what waits becomes one region
    for (const screen_region &r : undelivered)
      region = {std::min(region.first, r.first), std::max(region.last, r.last),
                {std::min(region.columns.left, r.columns.left), std::max(region.columns.right, r.columns.right)}};
    undelivered.clear();
  }
  undelivered.push_back(region);
}

// The scale at which the picture fills the window best, and the tables of a smoothed one.
void place_picture(int window_w, int window_h) {
  const int whole = std::min(window_w / scene_width, window_h / scene_height);
  const bool fits_whole = whole >= 1 && (whole * scene_width == window_w || whole * scene_height == window_h);
  if (fits_whole) {
    place.whole = whole;
    place.w = whole * scene_width, place.h = whole * scene_height;
  } else {
    place.whole = 0;
    // 4:3 within the window, the shorter side deciding.
    if (static_cast<long>(window_w) * scene_height <= static_cast<long>(window_h) * scene_width)
      place.w = window_w, place.h = std::max(1, window_w * scene_height / scene_width);
    else
      place.h = window_h, place.w = std::max(1, window_h * scene_width / scene_height);
  }
  place.x = (window_w - place.w) / 2, place.y = (window_h - place.h) / 2;
  const auto tables = [](int out_size, int scene_size, std::vector<int> &first, std::vector<int> &weight) {
    first.resize(out_size);
    weight.resize(out_size);
    for (int u = 0; u < out_size; u++) {
      // The centre of window pixel u in scene pixels, in 1/256ths, less half a pixel.
      const long at = ((2L * u + 1) * scene_size * 256) / (2L * out_size) - 128;
      const long clamped = std::clamp(at, 0L, (scene_size - 1) * 256L);
      first[u] = static_cast<int>(clamped >> 8);
      weight[u] = static_cast<int>(clamped & 255);
    }
  };
  tables(place.w, scene_width, blend_column, blend_column_weight);
  tables(place.h, scene_height, blend_row, blend_row_weight);
}

// After the window's size changes (and at the start): the picture placed anew on black, whole.
void lay_out_window() {
  undelivered.clear(); // the whole picture goes out below
  canvas = nullptr;
  laid_out_w = laid_out_h = 0;
  SDL_GetWindowSize(window, &laid_out_window_w, &laid_out_window_h);
  laid_out_window_w = std::max(laid_out_window_w, 1), laid_out_window_h = std::max(laid_out_window_h, 1);
  if (renderer) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return;
    if (!stand_in || stand_in->w != w || stand_in->h != h) {
      if (stand_in) SDL_FreeSurface(stand_in);
      if (texture) SDL_DestroyTexture(texture);
      stand_in = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
      texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
      if (!stand_in || !texture) return;
    }
  } else {
    SDL_Surface *surface = SDL_GetWindowSurface(window);
    if (stand_in) SDL_FreeSurface(stand_in);
    stand_in = nullptr;
    laid_out_on = surface;
    if (!surface) return;
    // A surface of another depth gets a 32-bit stand-in, converted on the way out.
    if (surface->format->BytesPerPixel != 4)
      stand_in = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_XRGB8888);
  }
  canvas = stand_in ? stand_in : laid_out_on;
  if (!canvas) return;
  laid_out_w = canvas->w, laid_out_h = canvas->h;
  place_picture(canvas->w, canvas->h);
  packed = {canvas->format->Rshift, canvas->format->Gshift, canvas->format->Bshift, canvas->format->Amask};
  SDL_FillRect(canvas, nullptr, SDL_MapRGB(canvas->format, 0, 0, 0));
  if (SDL_MUSTLOCK(canvas)) SDL_LockSurface(canvas);
  const SDL_Rect scene = {0, 0, scene_width, scene_height};
  if (place.whole) draw_whole(scene);
  else draw_smoothed(scene);
  if (SDL_MUSTLOCK(canvas)) SDL_UnlockSurface(canvas);
  SDL_Rect all = {0, 0, canvas->w, canvas->h};
  send(&all, 1);
}

// ---- events --------------------------------------------------------------------------------------

// A point of the window (in its own units) as the scene pixel under it; the bars round the
// picture are nowhere (-1).
void pointer_to_scene(int window_x, int window_y, int *scene_x, int *scene_y) {
  // The picture as it was laid out: an event that came before a new size is answered meant it.
  const long px = canvas ? static_cast<long>(window_x) * canvas->w / laid_out_window_w : window_x;
  const long py = canvas ? static_cast<long>(window_y) * canvas->h / laid_out_window_h : window_y;
  const long dx = px - place.x, dy = py - place.y;
  if (dx < 0 || dy < 0 || dx >= place.w || dy >= place.h) {
    *scene_x = *scene_y = -1;
    return;
  }
  *scene_x = static_cast<int>(((2 * dx + 1) * scene_width) / (2L * place.w));
  *scene_y = static_cast<int>(((2 * dy + 1) * scene_height) / (2L * place.h));
}

int library_button(Uint8 button) {
  switch (button) {
  case SDL_BUTTON_LEFT:
    return 1;
  case SDL_BUTTON_RIGHT:
    return 2;
  case SDL_BUTTON_MIDDLE:
    return 4;
  default:
    return 0;
  }
}

bool fullscreen() { return SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP; }

void toggle_fullscreen() {
  SDL_SetWindowFullscreen(window, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  remember_settings();
}

// ---- keys ------------------------------------------------------------------------------------------

bool pointer_asked; // a screen wants the pointer: it shows whenever the keyboard's cursor does not

// What a key of the keyboard means to the game's controls.
game_key game_key_of(const SDL_Keysym &k) {
  switch (k.sym) {
  case SDLK_LEFT: case SDLK_KP_4: return key_left;
  case SDLK_RIGHT: case SDLK_KP_6: return key_right;
  case SDLK_UP: case SDLK_KP_8: return key_up;
  case SDLK_DOWN: case SDLK_KP_2: return key_down;
  case SDLK_RETURN: case SDLK_KP_ENTER: case SDLK_SPACE: return key_act;
  case SDLK_r: case SDLK_TAB: return key_turn;
  case SDLK_n: return key_restart;
  case SDLK_i: return key_info;
  case SDLK_s: return key_save;
  default:
    break;
  }
  if (k.sym >= SDLK_1 && k.sym <= SDLK_8) return static_cast<game_key>(key_digit + (k.sym - SDLK_1));
  // Modifiers alone, and the keys the window answers itself, are nobody's click.
  if ((k.sym >= SDLK_LCTRL && k.sym <= SDLK_RGUI) || k.sym == SDLK_CAPSLOCK || k.sym == SDLK_NUMLOCKCLEAR ||
      k.sym == SDLK_MODE || (k.sym >= SDLK_F1 && k.sym <= SDLK_F12))
    return key_none;
  return key_other;
}

bool asks_for_key_help(const SDL_Keysym &k) {
  return k.sym == SDLK_F1 || k.sym == SDLK_QUESTION || (k.sym == SDLK_SLASH && (k.mod & KMOD_SHIFT));
}

constexpr Uint32 notice_ms = 2000;
Uint32 notice_ends_at;
bool notice_up;

void give_notice(const char *polish, const char *english) {
  show_notice(language == 2 ? english : polish);
  notice_up = true;
  notice_ends_at = SDL_GetTicks() + notice_ms;
}

void take_notice_down() {
  if (notice_up && SDL_TICKS_PASSED(SDL_GetTicks(), notice_ends_at)) {
    notice_up = false;
    show_notice("");
  }
}

// The title says, in the game's language, when the game is muted; it is set only when that changes.
const char *title_now() {
  if (!sound_muted()) return "quadrille";
  return language == 2 ? "quadrille (muted)" : "quadrille (wyciszona)";
}
const char *title_shown;

void set_title() {
  if (title_now() == title_shown) return;
  title_shown = title_now();
  SDL_SetWindowTitle(window, title_shown);
}

void toggle_mute() {
  set_muted(!sound_muted());
  set_title();
  if (sound_muted()) give_notice("Dźwięk wyłączony (M)", "Sound off (M)");
  else give_notice("Dźwięk włączony (M)", "Sound on (M)");
  remember_settings();
}

void toggle_tile_marks() {
  marked_tiles = !marked_tiles;
  if (marked_tiles) give_notice("Płytki ze znakami (C)", "Tiles with marks (C)");
  else give_notice("Płytki bez znaków (C)", "Plain tiles (C)");
  remember_settings();
}

// The live pointer as a key moves it.
void move_pointer(bool (*act)(game_key, logical_pointer &), game_key k) {
  logical_pointer p = {mouse_x, mouse_y, mouse_b};
  const int buttons_before = mouse_b;
  if (!act(k, p)) return;
  mouse_x = p.x, mouse_y = p.y, mouse_b = p.buttons;
  if (mouse_b & ~buttons_before) last_press_at = SDL_GetTicks();
}

void answer_key(const SDL_KeyboardEvent &e) {
  const SDL_Keysym &k = e.keysym;
  if (e.type == SDL_KEYUP) {
    move_pointer(release_key, game_key_of(k));
    return;
  }
  if (k.sym == SDLK_ESCAPE) return;
  if (!e.repeat && (k.sym == SDLK_F11 || ((k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER) && (k.mod & KMOD_ALT)))) {
    toggle_fullscreen();
    return;
  }
  const game_key g = game_key_of(k);
  if (key_help_shown()) { // the next key closes the help, and only that
    if (g != key_none || asks_for_key_help(k)) show_key_help(false);
    return;
  }
  if (e.repeat && g != key_left && g != key_right && g != key_up && g != key_down) return;
  if (asks_for_key_help(k)) {
    show_key_help(true);
  } else if (k.sym == SDLK_m) {
    toggle_mute();
  } else if (k.sym == SDLK_c) {
    toggle_tile_marks();
  } else {
    move_pointer(press_key, g);
    key_rectangle cursor;
    if (keyboard_cursor(cursor)) SDL_ShowCursor(SDL_DISABLE);
  }
  refresh_overlay();
}

// The mouse moved: its own pointer is back, the keyboard's cursor goes.
void mouse_moved() {
  key_rectangle cursor;
  if (!keyboard_cursor(cursor)) return;
  hide_keyboard_cursor();
  refresh_overlay();
  if (pointer_asked) SDL_ShowCursor(SDL_ENABLE);
}

void answer(const SDL_Event &e) {
  switch (e.type) {
  case SDL_QUIT:
    quit_asked = true;
    break;
  case SDL_WINDOWEVENT:
    if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_asked = true;
    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      if (!fullscreen()) SDL_GetWindowSize(window, &windowed_w, &windowed_h);
      lay_out_window();
    }
    if (e.window.event == SDL_WINDOWEVENT_EXPOSED && canvas) {
      SDL_Rect all = {0, 0, canvas->w, canvas->h};
      send(&all, 1);
    }
    break;
  case SDL_KEYDOWN:
    if (e.key.keysym.sym == SDLK_ESCAPE) {
      key[KEY_ESC] = 1;
      quit_asked = true;
    }
    answer_key(e.key);
    break;
  case SDL_KEYUP:
    if (e.key.keysym.sym == SDLK_ESCAPE) key[KEY_ESC] = 0;
    answer_key(e.key);
    break;
  case SDL_MOUSEMOTION: {
    int x, y;
    pointer_to_scene(e.motion.x, e.motion.y, &x, &y);
    mouse_x = x, mouse_y = y;
    mouse_moved();
    break;
  }
  case SDL_MOUSEBUTTONDOWN:
  case SDL_MOUSEBUTTONUP: {
    int x, y;
    pointer_to_scene(e.button.x, e.button.y, &x, &y);
    mouse_x = x, mouse_y = y;
    mouse_moved();
    if (e.type == SDL_MOUSEBUTTONDOWN) {
      if (key_help_shown()) { // the click closes the help, and only that
        show_key_help(false);
        break;
      }
      if (x < 0) break; // a press in the bars round the picture presses nothing
      mouse_b = mouse_b | library_button(e.button.button);
      last_press_at = SDL_GetTicks();
    } else {
      mouse_b = mouse_b & ~library_button(e.button.button);
    }
    break;
  }
  default:
    break;
  }
}

// A release so soon after the press that the game may not have looked yet: it waits its turn.
bool release_too_soon(const SDL_Event &e) {
  const bool release = (e.type == SDL_MOUSEBUTTONUP && (mouse_b & library_button(e.button.button))) ||
                       (e.type == SDL_KEYUP && key_holds_button(game_key_of(e.key.keysym)));
  return release && SDL_GetTicks() - last_press_at < static_cast<Uint32>(shortest_press_ms);
}

// Answers the events already fetched, up to a release that must wait (then release_waiting is
// set); says how many it answered.
bool release_waiting;
int answer_fetched_events() {
  int answered = 0;
  release_waiting = false;
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
    if (release_too_soon(e)) {
      release_waiting = true;
      break;
    }
    SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    answer(e);
    answered++;
  }
  return answered;
}

// Fetching events from the display costs a few system calls; between waits it is done this often.
constexpr Uint32 fetch_interval_ms = 5;
Uint32 last_fetch_at;

int fetch_and_answer_events() {
  SDL_PumpEvents();
  last_fetch_at = SDL_GetTicks();
  return answer_fetched_events();
}

// ---- opening -------------------------------------------------------------------------------------

// The largest whole scale at which the window fits in the given share of the display's usable area.
int fitting_scale() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  const int across = static_cast<int>(usable.w * share_of_display) / scene_width;
  const int down = static_cast<int>(usable.h * share_of_display) / scene_height;
  return std::max(1, std::min(across, down));
}

void set_window_icon() {
  // The icon's file is a courtesy: without it the window has the desktop's default icon.
  const int depth = get_color_depth();
  set_color_depth(32);
  BITMAP *icon = load_png("grafika/ikona.png", nullptr);
  set_color_depth(depth);
  if (!icon) return;
  if (bitmap_color_depth(icon) == 32) {
    SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormat(0, icon->w, icon->h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface) {
      for (int y = 0; y < icon->h; y++) {
        Uint32 *to = reinterpret_cast<Uint32 *>(static_cast<unsigned char *>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < icon->w; x++) {
          const int c = getpixel(icon, x, y);
          to[x] = (Uint32(geta32(c)) << 24) | (Uint32(getr32(c)) << 16) | (Uint32(getg32(c)) << 8) | Uint32(getb32(c));
        }
      }
      SDL_SetWindowIcon(window, surface);
      SDL_FreeSurface(surface);
    }
  }
  destroy_bitmap(icon);
}

} // namespace

const char *open_window(const window_options &options) {
  // The desktop matches the window to the game's desktop entry by these names.
  setenv("SDL_VIDEO_X11_WMCLASS", app_id, 1);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", app_id, 1);
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1"); // a puzzle waiting for its player keeps nobody awake
  SDL_SetMainReady();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return SDL_GetError();
  // Without a display SDL falls back on drivers that show nothing; only on request are they taken.
  const char *driver = SDL_GetCurrentVideoDriver(), *asked = SDL_getenv("SDL_VIDEODRIVER");
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
      !(asked && std::strcmp(asked, driver) == 0)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return "no display to show it on";
  }
  // On X11 the window's surface is X shared memory; asking whether GL would be faster loads the
  // whole GL stack for nothing. Elsewhere (Wayland) the surface is what SDL offers there.
  if (driver && std::strcmp(driver, "x11") == 0)
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

  screen = create_bitmap(scene_width, scene_height);
  if (!screen) {
    close_window();
    return "out of memory";
  }
  clear_to_color(screen, makecol(0, 0, 0));

  const int scale = options.scale > 0 ? options.scale : fitting_scale();
  windowed_w = scene_width * scale, windowed_h = scene_height * scale;
  if (options.scale == 0 && options.width > 0 && options.height > 0) {
    // A size of its own, as the player left it, within the display.
    SDL_Rect usable;
    const bool bounded = SDL_GetDisplayUsableBounds(0, &usable) == 0;
    windowed_w = bounded ? std::min(options.width, usable.w) : options.width;
    windowed_h = bounded ? std::min(options.height, usable.h) : options.height;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window = SDL_CreateWindow("quadrille", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowed_w, windowed_h, flags);
  if (!window) {
    const char *why = SDL_GetError();
    close_window();
    return why;
  }
  SDL_SetWindowMinimumSize(window, scene_width / 4, scene_height / 4);
  SDL_SysWMinfo system_window;
  SDL_VERSION(&system_window.version);
  if (SDL_GetWindowWMInfo(window, &system_window) && system_window.subsystem == SDL_SYSWM_X11)
    x_display = system_window.info.x11.display;
  set_window_icon();
  if (!x_display) {
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0"); // the transitions keep their own pace
    renderer = SDL_CreateRenderer(window, -1, 0);
  }
  SDL_ShowCursor(SDL_DISABLE); // until the first screen asks for the pointer
  set_title();
  SDL_ShowWindow(window);
  lay_out_window();
  if (!canvas) {
    close_window();
    return SDL_GetError();
  }
  watch_rows(screen, note_drawing);
  fetch_and_answer_events();
  return nullptr;
}

void close_window() {
  if (screen) {
    destroy_bitmap(screen);
    forget_watch(screen);
  }
  screen = nullptr;
  if (stand_in) SDL_FreeSurface(stand_in);
  stand_in = nullptr;
  canvas = nullptr;
  laid_out_on = nullptr;
  if (texture) SDL_DestroyTexture(texture);
  texture = nullptr;
  if (renderer) SDL_DestroyRenderer(renderer);
  renderer = nullptr;
  if (window) SDL_DestroyWindow(window);
  window = nullptr;
  title_shown = nullptr;
  x_display = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void show_pointer() {
  pointer_asked = true;
  key_rectangle cursor;
  if (window && !keyboard_cursor(cursor)) SDL_ShowCursor(SDL_ENABLE);
}

void overlay_changed(const key_rectangle &r) {
  if (window) note_drawing(screen, r.top, r.bottom, {r.left, r.right + 1});
}

void answer_events() {
  if (!window) return;
  if (SDL_GetTicks() - last_fetch_at >= fetch_interval_ms) fetch_and_answer_events();
  take_notice_down();
  set_title(); // the language may have changed
}

bool await_events(int ms) {
  if (!window) return false;
  take_notice_down();
  // A notice goes down on time, however long the game would rest.
  if (notice_up) ms = std::min(ms, static_cast<int>(notice_ends_at - SDL_GetTicks()) + 1);
  // The drawing goes out first, in the time of the wait; an update not due yet ends the wait early.
  const Uint32 began = SDL_GetTicks();
  if (deliver_drawing()) ms = std::min(ms, static_cast<int>(next_render_due - began));
  ms -= static_cast<int>(SDL_GetTicks() - began);
  if (answer_fetched_events() > 0) return true;
  if (release_waiting) {
    // A release waits its turn: sleep until it may come, not on the queue it sits in.
    const Uint32 due = last_press_at + shortest_press_ms - SDL_GetTicks();
    SDL_Delay(std::min<Uint32>(static_cast<Uint32>(std::max(ms, 0)), std::min<Uint32>(due, shortest_press_ms)));
    fetch_and_answer_events();
    return true;
  }
  if (x_display) {
    // On X11 the wait is one sleep on the connection: the events are fetched only when one comes
    // (or a signal does), not at every look as SDL's own wait fetches them.
    if (XEventsQueued(x_display, QueuedAlready) > 0) return fetch_and_answer_events() > 0;
    XFlush(x_display);
    pollfd connection = {ConnectionNumber(x_display), POLLIN, 0};
    const bool came = poll(&connection, 1, std::max(ms, 0)) != 0;
    last_fetch_at = SDL_GetTicks();
    return came && fetch_and_answer_events() > 0;
  }
  // Elsewhere SDL's wait fetches what comes, and sleeps on the display until something does.
  const bool came = SDL_WaitEventTimeout(nullptr, std::max(ms, 0)) == 1;
  last_fetch_at = SDL_GetTicks();
  return came && answer_fetched_events() > 0;
}

bool window_open() { return window != nullptr; }

void window_mode(window_options &mode) {
  if (!window) return;
  mode.fullscreen = fullscreen();
  if (!mode.fullscreen) SDL_GetWindowSize(window, &windowed_w, &windowed_h);
  mode.scale = mode.width = mode.height = 0;
  if (windowed_w % scene_width == 0 && windowed_w / scene_width * scene_height == windowed_h)
    mode.scale = windowed_w / scene_width;
  else
    mode.width = windowed_w, mode.height = windowed_h;
}

unsigned long screen_drawings() { return screen_drawing_calls; }
