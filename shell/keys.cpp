// Keyboard play. A key moves the logical pointer onto a control and holds a button there, exactly
// as the mouse would: the snapshot, the hit tests and the hover lights never learn which it was.
#include <algorithm>
#include <vector>

#include "puzzle/puzzle.h"
#include "shell/shell.h"

namespace {

key_layout layout = keys_off;
std::vector<key_rectangle> targets;
int chosen = -1;                    // the target a key acts on; -1 none yet
int cursor_column, cursor_row;      // the board field a key acts on
bool cursor_wanted;                 // the player is using keys: the cursor shows
int held_buttons[key_count];        // the buttons each key holds down

constexpr int centre_field = board_side / 2;

// The side buttons, as the control map finds them.
constexpr key_rectangle side_buttons[3] = {{597, 470, 733, 486}, {597, 503, 733, 521}, {597, 536, 733, 556}};

key_rectangle field_rectangle(int column, int row) {
  const int x = board_left + tile_size * column, y = board_top + tile_size * row;
  return {x, y, x + tile_size - 1, y + tile_size - 1};
}

key_rectangle reserve_rectangle(int n) {
  const int x = reserve_x + reserve_step * ((n - 1) % 4), y = reserve_row_y(level, (n - 1) / 4);
  return {x, y, x + tile_size - 1, y + tile_size - 1};
}

void point_at(const key_rectangle &r, logical_pointer &p) {
  p.x = (r.left + r.right) / 2;
  p.y = (r.top + r.bottom) / 2;
}

// Holds `button` down for as long as the key is.
void hold(game_key k, int button, logical_pointer &p) {
  held_buttons[k] |= button;
  p.buttons |= button;
}

// Up, down, left or right: the step along the list (or the board) it makes; 0 for other keys.
int step_of(game_key k, bool across) {
  if (across) return k == key_left ? -1 : k == key_right ? 1 : 0;
  return k == key_up ? -1 : k == key_down ? 1 : 0;
}

bool press_on_board(game_key k, logical_pointer &p) {
  if (const int dx = step_of(k, true)) cursor_column = (cursor_column + dx + board_side) % board_side;
  if (const int dy = step_of(k, false)) cursor_row = (cursor_row + dy + board_side) % board_side;
  const key_rectangle field = field_rectangle(cursor_column, cursor_row);
  switch (k) {
  case key_left: case key_right: case key_up: case key_down:
    point_at(field, p);
    return true;
  case key_act:
    point_at(field, p);
    hold(k, left_click, p);
    return true;
  case key_turn:
    point_at(field, p);
    hold(k, right_click, p);
    return true;
  case key_restart: case key_info: case key_save:
    point_at(side_buttons[k - key_restart], p);
    hold(k, left_click, p);
    return true;
  default:
    if (k >= key_digit && k < key_digit + 8 && k - key_digit < reserve_slot_count(level)) {
      point_at(reserve_rectangle(k - key_digit + 1), p);
      hold(k, left_click, p);
      return true;
    }
    return false;
  }
}

bool press_in_list(game_key k, logical_pointer &p) {
  const int count = static_cast<int>(targets.size());
  if (count == 0) return false;
  const int step = step_of(k, layout == keys_flags);
  if (step != 0) {
    if (layout == keys_flags) chosen = std::clamp(chosen < 0 ? (step < 0 ? 0 : count - 1) : chosen + step, 0, count - 1);
    else if (chosen < 0) chosen = step > 0 ? 0 : count - 1;
    else chosen = (chosen + step + count) % count;
    point_at(targets[chosen], p);
    return true;
  }
  if (k == key_act) {
    if (chosen < 0) { // the first press only shows where the cursor is
      chosen = 0;
      point_at(targets[chosen], p);
      return true;
    }
    point_at(targets[chosen], p);
    hold(k, left_click, p);
    return true;
  }
  if (layout == keys_menu && k >= key_digit && k - key_digit < count) {
    chosen = k - key_digit;
    point_at(targets[chosen], p);
    hold(k, left_click, p);
    return true;
  }
  return false;
}

} // namespace

void use_keys(key_layout how, std::initializer_list<key_rectangle> controls) {
  layout = how;
  targets.assign(controls.begin(), controls.end());
  chosen = how == keys_button ? 0 : -1;
  if (how == keys_board) cursor_column = cursor_row = centre_field;
  if (cursor_wanted) refresh_overlay(); // the cursor goes where the new screen's keys act
}

bool press_key(game_key k, logical_pointer &p) {
  if (k == key_none || held_buttons[k]) return false;
  bool acted = false;
  switch (layout) {
  case keys_off:
    break;
  case keys_any:
    hold(k, left_click, p);
    acted = true;
    break;
  case keys_board:
    acted = press_on_board(k, p);
    break;
  default:
    acted = press_in_list(k, p);
    break;
  }
  if (acted && layout != keys_any) cursor_wanted = true;
  return acted;
}

bool release_key(game_key k, logical_pointer &p) {
  if (k == key_none || !held_buttons[k]) return false;
  p.buttons &= ~held_buttons[k];
  held_buttons[k] = 0;
  return true;
}

bool key_holds_button(game_key k) { return k != key_none && held_buttons[k] != 0; }

void hide_keyboard_cursor() { cursor_wanted = false; }

bool keyboard_cursor(key_rectangle &where) {
  if (!cursor_wanted) return false;
  if (layout == keys_board) {
    where = field_rectangle(cursor_column, cursor_row);
    return true;
  }
  if (layout == keys_off || layout == keys_any || chosen < 0 || chosen >= static_cast<int>(targets.size())) return false;
  where = targets[chosen];
  return true;
}
