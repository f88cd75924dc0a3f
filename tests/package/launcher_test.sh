#!/usr/bin/env bash
# The launcher of the unpacked package: the player's folder it makes and links, how it follows
# the installation at every start without touching saves, where XDG_DATA_HOME puts the folder,
# the clear refusals, and the arguments it hands on to the program untouched. Without a display
# the game itself stops at once after the launcher has done its part, saying it has no window.
# usage: launcher_test.sh PACKAGE.deb
set -euo pipefail
source "$(dirname "$0")/checks.sh"
scratch=$(mktemp -d)
trap 'chmod -R u+w "$scratch"; rm -rf "$scratch"' EXIT
chmod 755 "$scratch" # an unprivileged player must reach the unpacked package
dpkg-deb -x "$deb" "$scratch/root"
launcher=$scratch/root/usr/games/quadrille
data=$(readlink -f "$scratch/root/usr/share/games/quadrille")
mkdir "$scratch/cwd"

# Runs `env ARGS...` (settings, then the launcher and its arguments) from a folder of its own,
# with DISPLAY, WAYLAND_DISPLAY, XDG_DATA_HOME and QUADRILLE_SCALE unset and the silent sound
# driver; sets `output` and `status`. A game still running after 30 s is stopped: status 124.
launch() {
  status=0
  output=$(cd "$scratch/cwd" && SDL_AUDIODRIVER=dummy timeout -k 5 30 \
    env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME -u QUADRILLE_SCALE "$@" 2>&1) || status=$?
}
# The game ran: it says it has no window.
game_ran() { [[ $status -eq 1 && $output == *window* && $output != *"cannot make"* ]]; }

# The player's folder at $1 holds grafika/ with a link to every installed picture and font and
# nothing else but the files named in $2.., and muz links to the installed sounds.
check_folder() {
  local folder=$1
  shift
  [[ -d $folder/grafika ]] || { fail "no folder $folder/grafika"; return; }
  [[ $(stat -c %a "$folder") == 700 ]] || fail "$folder is open to others: $(stat -c %a "$folder")"
  [[ $(readlink "$folder/muz") == "$data/muz" ]] || fail "muz links to '$(readlink "$folder/muz")'"
  local expected actual name
  expected=$( (cd "$data/grafika" && ls && for name; do echo "$name"; done) | sort)
  actual=$(cd "$folder/grafika" && ls | sort)
  [[ $actual == "$expected" ]] || fail "grafika/ holds [$(echo $actual)], not [$(echo $expected)]"
  for name in $(cd "$data/grafika" && ls); do
    [[ $(readlink "$folder/grafika/$name") == "$data/grafika/$name" ]] ||
      fail "grafika/$name links to '$(readlink "$folder/grafika/$name")'"
  done
}

# ---- the first start makes the folder under ~/.local/share -------------------------------------------
home=$scratch/home
mkdir "$home"
folder=$home/.local/share/quadrille
launch HOME="$home" "$launcher"
game_ran || fail "first start: the game did not run ($status): $output"
check_folder "$folder"
[[ $(cd "$folder" && ls) == $'grafika\nmuz' ]] || fail "the new folder holds more: $(cd "$folder" && ls)"

# ---- a later start follows the installation and leaves saves alone -------------------------------------
printf 'board' >"$folder/d1.txt"
printf 'marker' >"$folder/d.txt"
printf 'picture' >"$folder/grafika/g1.bmp"
ln -s "$data/grafika/dropped.png" "$folder/grafika/dropped.png" # a file an upgrade dropped
ln -s /nowhere/old.png "$folder/grafika/old.png"                 # dangling
ln -sfn /nowhere/ele.png "$folder/grafika/ele.png"                # from another installation
rm "$folder/grafika/pl2.png"                                      # lost
rm "$folder/muz" && ln -s /nowhere/muz "$folder/muz"
launch HOME="$home" "$launcher"
game_ran || fail "second start: the game did not run ($status): $output"
check_folder "$folder" g1.bmp
for save in d1.txt:board d.txt:marker grafika/g1.bmp:picture; do
  name=${save%%:*}
  [[ -f $folder/$name && ! -L $folder/$name && $(<"$folder/$name") == "${save#*:}" ]] ||
    fail "the save $name was touched"
done

# ---- XDG_DATA_HOME: used when absolute, ignored when relative --------------------------------------------
launch HOME="$scratch/home2" XDG_DATA_HOME="$scratch/data" "$launcher" # neither exists yet
game_ran || fail "absolute XDG_DATA_HOME: the game did not run ($status): $output"
check_folder "$scratch/data/quadrille"
[[ -e $scratch/home2 ]] && fail "with XDG_DATA_HOME set, something was made in HOME"

mkdir "$scratch/home3"
launch HOME="$scratch/home3" XDG_DATA_HOME=relative/data "$launcher"
game_ran || fail "relative XDG_DATA_HOME: the game did not run ($status): $output"
check_folder "$scratch/home3/.local/share/quadrille"
[[ -e $scratch/cwd/relative ]] && fail "a relative XDG_DATA_HOME was used"

# ---- refusals: a clear message and a status, the game never started ---------------------------------------
mkdir -m 555 "$scratch/readonly"
as_player=()
[[ $(id -u) -eq 0 ]] && as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups)
# label | expected status | the message, as a pattern | how the launcher is started
while IFS='|' read -r label expected message how; do
  eval "launch $how"
  [[ $status -eq $expected ]] || fail "$label: status $status, not $expected"
  [[ $output =~ ^quadrille:\ $message ]] || fail "$label: said '$output'"
  [[ $output == *window* ]] && fail "$label: the game started"
done <<EOF
HOME unset|1|cannot make .*HOME is not set|-u HOME "\$launcher"
HOME missing|1|cannot make .*$scratch/nowhere does not exist|HOME="\$scratch/nowhere" "\$launcher"
HOME read-only|1|cannot make $scratch/readonly/.local/share/quadrille/grafika \(Permission denied\)|HOME="\$scratch/readonly" "\${as_player[@]}" "\$launcher"
EOF
[[ -e $scratch/nowhere ]] && fail "a missing HOME was made"

# ---- arguments and settings reach the program as given, and its answer is the launcher's -----------------
# An argument with a space, split in two, would read as "--scale 1" and an unknown option "2".
# label | expected status | the program's first line, as a pattern | how the launcher is started
while IFS='|' read -r label expected message how; do
  eval "launch $how"
  [[ $status -eq $expected ]] || fail "$label: status $status, not $expected: $output"
  [[ ${output%%$'\n'*} =~ ^$message$ ]] || fail "$label: said '$output'"
done <<'EOF'
help|0|usage: quadrille \[--scale N\] \[--fullscreen\] \[--help\]|HOME="$home" "$launcher" --help
unknown option|2|quadrille: unknown option --bogus|HOME="$home" "$launcher" --bogus
argument with a space|2|quadrille: --scale needs a whole number from 1 to 8|HOME="$home" "$launcher" --scale "1 2"
bad QUADRILLE_SCALE|2|quadrille: QUADRILLE_SCALE needs a whole number from 1 to 8|HOME="$home" QUADRILLE_SCALE=9 "$launcher"
EOF
# Good options start the game as usual.
launch HOME="$home" "$launcher" --scale 2 --fullscreen
game_ran || fail "--scale 2 --fullscreen: the game did not run ($status): $output"

finish "launcher: folders, links, refreshes, refusals and arguments as expected"
