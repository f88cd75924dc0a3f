// Watched bitmaps: which rows every drawing call of the library writes. The library asks a bitmap
// for the address of each row it is about to write (its bank switcher) and tells it when the call is
// done; both are swapped here for versions that take note. Sprite drawing on memory bitmaps goes
// to the rows straight, so those calls are wrapped as well.
#include <allegro.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "shell/shell.h"

namespace {

using bank_switcher = uintptr_t (*)(BITMAP *, int);
using unbank_switcher = void (*)(BITMAP *);
using sprite_call = void (*)(BITMAP *, BITMAP *, int, int);

struct watched_bitmap {
  BITMAP *bitmap = nullptr;
  GFX_VTABLE calls{};                // the bitmap's own calls, with the wrapped ones swapped in
  const GFX_VTABLE *library_calls = nullptr;
  bank_switcher library_switcher = nullptr;
  std::vector<unsigned long long> written_at; // per row: the write stamp of its last write
  int first_pending = -1, last_pending = -1;   // rows written in the call under way
  rows_written_hook after_call = nullptr;
};

constexpr int most_watched = 4;
watched_bitmap watched[most_watched];
unsigned long long write_stamp = 0;

watched_bitmap *entry_of(BITMAP *bitmap) {
  for (watched_bitmap &w : watched)
    if (w.bitmap == bitmap) return &w;
  return nullptr;
}

void note_row(watched_bitmap &w, int row) {
  if (row < 0 || row >= static_cast<int>(w.written_at.size())) return;
  w.written_at[row] = ++write_stamp;
  if (w.first_pending < 0 || row < w.first_pending) w.first_pending = row;
  if (row > w.last_pending) w.last_pending = row;
}

// The end of a drawing call: the hook hears of the rows it wrote.
void finish_call(watched_bitmap &w) {
  if (w.first_pending < 0) return;
  const int first = w.first_pending, last = w.last_pending;
  w.first_pending = w.last_pending = -1;
  if (w.after_call) w.after_call(w.bitmap, first, last);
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
  watched_bitmap *w = entry_of(bitmap);
  if (!w) return;
  reinterpret_cast<unbank_switcher>(w->library_calls->unwrite_bank)(bitmap);
  finish_call(*w);
}

// A sprite call: the library's own, then the rows the sprite covers.
template <sprite_call GFX_VTABLE::*call>
void sprite_drawn(BITMAP *bitmap, BITMAP *sprite, int x, int y) {
  watched_bitmap *w = entry_of(bitmap);
  if (!w) return;
  (w->library_calls->*call)(bitmap, sprite, x, y);
  for (int row = std::max(y, bitmap->ct); row < std::min(y + sprite->h, bitmap->cb); row++) note_row(*w, row);
  finish_call(*w);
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
    w->calls = *bitmap->vtable;
    w->calls.unwrite_bank = reinterpret_cast<void *>(end_of_rows);
    w->calls.draw_sprite = sprite_drawn<&GFX_VTABLE::draw_sprite>;
    w->calls.draw_256_sprite = sprite_drawn<&GFX_VTABLE::draw_256_sprite>;
    w->calls.draw_sprite_v_flip = sprite_drawn<&GFX_VTABLE::draw_sprite_v_flip>;
    w->calls.draw_sprite_h_flip = sprite_drawn<&GFX_VTABLE::draw_sprite_h_flip>;
    w->calls.draw_sprite_vh_flip = sprite_drawn<&GFX_VTABLE::draw_sprite_vh_flip>;
    w->calls.draw_trans_sprite = sprite_drawn<&GFX_VTABLE::draw_trans_sprite>;
    w->calls.draw_trans_rgba_sprite = sprite_drawn<&GFX_VTABLE::draw_trans_rgba_sprite>;
    bitmap->vtable = &w->calls;
    bitmap->write_bank = reinterpret_cast<void *>(switch_to_row);
  }
  w->after_call = after_call;
  // Whatever the bitmap held before counts as written now.
  w->written_at.assign(bitmap->h, ++write_stamp);
  return true;
}

void forget_watch(BITMAP *bitmap) {
  if (watched_bitmap *w = entry_of(bitmap)) *w = watched_bitmap{};
}

bool rows_watched(BITMAP *bitmap) {
  return bitmap && entry_of(bitmap) && bitmap->write_bank == reinterpret_cast<void *>(switch_to_row);
}

unsigned long long current_write_stamp() { return write_stamp; }

bool row_written_since(BITMAP *bitmap, int row, unsigned long long stamp) {
  const watched_bitmap *w = entry_of(bitmap);
  if (!w || row < 0 || row >= static_cast<int>(w->written_at.size())) return true;
  return w->written_at[row] > stamp;
}
