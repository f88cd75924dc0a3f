// Watched bitmaps: which rows, and which columns of them, every drawing call of the library writes.
// The library asks a bitmap for the address of each row it is about to write (its bank switcher)
// and tells it when the call is done; both are swapped here for versions that take note. The
// calls that know their rectangle are wrapped to say which columns they write (a call that does
// not say counts as writing whole rows), and sprite drawing, which goes to the rows of a memory
// bitmap straight, to say which rows as well.
#include <allegro.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "shell/shell.h"

namespace {

using bank_switcher = uintptr_t (*)(BITMAP *, int);
using unbank_switcher = void (*)(BITMAP *);

struct watched_bitmap {
  BITMAP *bitmap = nullptr;
  GFX_VTABLE calls{}; // the bitmap's own calls, with the wrapped ones swapped in
  const GFX_VTABLE *library_calls = nullptr;
  bank_switcher library_switcher = nullptr;
  std::vector<column_span> written; // per row: the columns written since the marks were cleared
  int first_pending = -1, last_pending = -1;     // rows written in the call under way
  column_span pending_columns{0, 0};             // and their columns
  rows_written_hook after_call = nullptr;
};

constexpr int most_watched = 4;
watched_bitmap watched[most_watched];
// The columns the call under way writes, when it says; {0, 0} when it does not.
column_span call_columns{0, 0};

watched_bitmap *entry_of(BITMAP *bitmap) {
  for (watched_bitmap &w : watched)
    if (w.bitmap == bitmap) return &w;
  return nullptr;
}

// The library's own calls for a bitmap: its watch's, or for a bitmap that shares a watched one's
// calls without being watched itself (a sub-bitmap), those of any watch.
const GFX_VTABLE *library_of(BITMAP *bitmap, BITMAP *other = nullptr) {
  if (const watched_bitmap *w = entry_of(bitmap)) return w->library_calls;
  if (const watched_bitmap *w = other ? entry_of(other) : nullptr) return w->library_calls;
  for (const watched_bitmap &any : watched)
    if (any.library_calls) return any.library_calls;
  return bitmap->vtable;
}

column_span joined(column_span a, column_span b) {
  if (a.left >= a.right) return b;
  if (b.left >= b.right) return a;
  return {std::min(a.left, b.left), std::max(a.right, b.right)};
}

void note_row(watched_bitmap &w, int row) {
  if (row < 0 || row >= static_cast<int>(w.written.size())) return;
  const int width = w.bitmap->w;
  column_span columns = call_columns.left < call_columns.right ? call_columns : column_span{0, width};
  columns = {std::clamp(columns.left, 0, width), std::clamp(columns.right, 0, width)};
  if (columns.left >= columns.right) return;
  w.written[row] = joined(w.written[row], columns);
  w.pending_columns = joined(w.pending_columns, columns);
  if (w.first_pending < 0 || row < w.first_pending) w.first_pending = row;
  if (row > w.last_pending) w.last_pending = row;
}

// The end of a drawing call: the hook hears of the rows and columns it wrote.
void finish_call(watched_bitmap &w) {
  if (w.first_pending < 0) return;
  const int first = w.first_pending, last = w.last_pending;
  const column_span columns = w.pending_columns;
  w.first_pending = w.last_pending = -1;
  w.pending_columns = {0, 0};
  if (w.after_call) w.after_call(w.bitmap, first, last, columns);
}

uintptr_t switch_to_row(BITMAP *bitmap, int row) {
  watched_bitmap *w = entry_of(bitmap);
  if (!w) { // a sub-bitmap sharing the calls: its rows are not ours to count
    for (watched_bitmap &any : watched)
      if (any.library_switcher) return any.library_switcher(bitmap, row);
    return 0;
  }
  note_row(*w, row);
  return w->library_switcher(bitmap, row);
}

void end_of_rows(BITMAP *bitmap) {
  reinterpret_cast<unbank_switcher>(library_of(bitmap)->unwrite_bank)(bitmap);
  if (watched_bitmap *w = entry_of(bitmap)) finish_call(*w);
}

// Runs one of the library's calls with the columns it writes made known; nested calls say their own.
template <typename call>
void with_columns(column_span columns, call run) {
  const column_span outer = call_columns;
  call_columns = columns.left < columns.right ? columns : column_span{0, 0};
  run();
  call_columns = outer;
}

template <void (*GFX_VTABLE::*call)(BITMAP *, BITMAP *, int, int, int, int, int, int)>
void rectangle_copied(BITMAP *source, BITMAP *bitmap, int sx, int sy, int x, int y, int w, int h) {
  with_columns({x, x + w}, [&] { (library_of(bitmap, source)->*call)(source, bitmap, sx, sy, x, y, w, h); });
}

// A sprite call: the library's own, then the rows the sprite covers, which it wrote directly.
template <void (*GFX_VTABLE::*call)(BITMAP *, BITMAP *, int, int)>
void sprite_drawn(BITMAP *bitmap, BITMAP *sprite, int x, int y) {
  watched_bitmap *w = entry_of(bitmap);
  with_columns({x, x + sprite->w}, [&] {
    (library_of(bitmap)->*call)(bitmap, sprite, x, y);
    if (w)
      for (int row = std::max(y, bitmap->ct); row < std::min(y + sprite->h, bitmap->cb); row++) note_row(*w, row);
  });
  if (w) finish_call(*w);
}

void glyph_drawn(BITMAP *bitmap, const FONT_GLYPH *glyph, int x, int y, int color, int bg) {
  with_columns({x, x + glyph->w}, [&] { library_of(bitmap)->draw_glyph(bitmap, glyph, x, y, color, bg); });
}

template <void (*GFX_VTABLE::*call)(BITMAP *, int, int, int, int)>
void row_run_drawn(BITMAP *bitmap, int x1, int y, int x2, int color) {
  with_columns({std::min(x1, x2), std::max(x1, x2) + 1}, [&] { (library_of(bitmap)->*call)(bitmap, x1, y, x2, color); });
}

void column_run_drawn(BITMAP *bitmap, int x, int y1, int y2, int color) {
  with_columns({x, x + 1}, [&] { library_of(bitmap)->vline(bitmap, x, y1, y2, color); });
}

void pixel_drawn(BITMAP *bitmap, int x, int y, int color) {
  with_columns({x, x + 1}, [&] { library_of(bitmap)->putpixel(bitmap, x, y, color); });
}

void box_filled(BITMAP *bitmap, int x1, int y1, int x2, int y2, int color) {
  with_columns({std::min(x1, x2), std::max(x1, x2) + 1},
               [&] { library_of(bitmap)->rectfill(bitmap, x1, y1, x2, y2, color); });
}

void stretched(BITMAP *source, BITMAP *bitmap, int sx, int sy, int sw, int sh, int x, int y, int w, int h,
               int masked) {
  with_columns({x, x + w},
               [&] { library_of(bitmap, source)->do_stretch_blit(source, bitmap, sx, sy, sw, sh, x, y, w, h, masked); });
}

} // namespace

bool watch_rows(BITMAP *bitmap, rows_written_hook after_call) {
  watched_bitmap *w = entry_of(bitmap);
  if (!w || bitmap->write_bank != reinterpret_cast<void *>(switch_to_row)) {
    if (!w) w = entry_of(nullptr);
    if (!w) return false;
    *w = watched_bitmap{};
    w->bitmap = bitmap;
    w->library_calls = bitmap->vtable;
    w->library_switcher = reinterpret_cast<bank_switcher>(bitmap->write_bank);
    GFX_VTABLE &calls = w->calls;
    calls = *bitmap->vtable;
    calls.unwrite_bank = reinterpret_cast<void *>(end_of_rows);
    calls.blit_from_memory = rectangle_copied<&GFX_VTABLE::blit_from_memory>;
    calls.blit_to_memory = rectangle_copied<&GFX_VTABLE::blit_to_memory>;
    calls.blit_to_self = rectangle_copied<&GFX_VTABLE::blit_to_self>;
    calls.blit_to_self_forward = rectangle_copied<&GFX_VTABLE::blit_to_self_forward>;
    calls.blit_to_self_backward = rectangle_copied<&GFX_VTABLE::blit_to_self_backward>;
    calls.blit_between_formats = rectangle_copied<&GFX_VTABLE::blit_between_formats>;
    calls.masked_blit = rectangle_copied<&GFX_VTABLE::masked_blit>;
    calls.do_stretch_blit = stretched;
    calls.draw_sprite = sprite_drawn<&GFX_VTABLE::draw_sprite>;
    calls.draw_256_sprite = sprite_drawn<&GFX_VTABLE::draw_256_sprite>;
    calls.draw_sprite_v_flip = sprite_drawn<&GFX_VTABLE::draw_sprite_v_flip>;
    calls.draw_sprite_h_flip = sprite_drawn<&GFX_VTABLE::draw_sprite_h_flip>;
    calls.draw_sprite_vh_flip = sprite_drawn<&GFX_VTABLE::draw_sprite_vh_flip>;
    calls.draw_trans_sprite = sprite_drawn<&GFX_VTABLE::draw_trans_sprite>;
    calls.draw_trans_rgba_sprite = sprite_drawn<&GFX_VTABLE::draw_trans_rgba_sprite>;
    calls.draw_glyph = glyph_drawn;
    calls.hline = row_run_drawn<&GFX_VTABLE::hline>;
    calls.hfill = row_run_drawn<&GFX_VTABLE::hfill>;
    calls.vline = column_run_drawn;
    calls.putpixel = pixel_drawn;
    calls.rectfill = box_filled;
    bitmap->vtable = &calls;
    bitmap->write_bank = reinterpret_cast<void *>(switch_to_row);
  }
  w->after_call = after_call;
  // Whatever the bitmap held before counts as written now.
  w->written.assign(bitmap->h, column_span{0, bitmap->w});
  return true;
}

void forget_watch(BITMAP *bitmap) {
  if (watched_bitmap *w = entry_of(bitmap)) *w = watched_bitmap{};
}

bool rows_watched(BITMAP *bitmap) {
  return bitmap && entry_of(bitmap) && bitmap->write_bank == reinterpret_cast<void *>(switch_to_row);
}

column_span written_columns(BITMAP *bitmap, int row) {
  const watched_bitmap *w = entry_of(bitmap);
  if (!w || row < 0 || row >= static_cast<int>(w->written.size())) return {0, bitmap->w};
  return w->written[row];
}

void clear_written_marks(BITMAP *bitmap) {
  if (watched_bitmap *w = entry_of(bitmap)) std::fill(w->written.begin(), w->written.end(), column_span{0, 0});
}
