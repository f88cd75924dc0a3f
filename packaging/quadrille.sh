#!/bin/sh
# quadrille: starts the installed game in the player's own folder.
#
# The program reads its pictures, fonts and sounds, and writes its saves, relative to its working
# folder. So every player gets a folder of their own, ${XDG_DATA_HOME:-$HOME/.local/share}/quadrille,
# whose grafika/ holds a link to each installed picture and font (the saved boards' pictures are
# written beside them as real files) and whose muz links to the installed sounds. The links are
# made afresh at every start, so that an upgrade that adds, changes or drops a file is followed;
# saves, and anything else that is not a link, are never touched.
#
# The arguments (--scale N, --fullscreen, --help) are the program's: they go to it as given, and it
# answers them, bad ones included. This script's own failures end it with status 1.
set -u

fail() {
  printf 'quadrille: %s\n' "$*" >&2
  exit 1
}

# ---- the installation, found from where this script lies (PREFIX/games/quadrille) -----------------
self=$(readlink -f -- "$0") || fail "cannot find where the game is installed"
prefix=${self%/*/*}
program=$prefix/lib/games/quadrille/quadrille
data=$prefix/share/games/quadrille
[ -x "$program" ] || fail "the game's program $program is missing; reinstall the game"
[ -d "$data/grafika" ] && [ -d "$data/muz" ] || fail "the game's files in $data are missing; reinstall the game"

# ---- the player's folder ---------------------------------------------------------------------------
# An unset, empty or relative XDG_DATA_HOME is not to be used: the default stands in for it.
data_home=${XDG_DATA_HOME:-}
case $data_home in
/*) ;;
*)
  [ -n "${HOME:-}" ] || fail "cannot make the folder for saved games: HOME is not set"
  [ -d "$HOME" ] || fail "cannot make the folder for saved games: the home folder $HOME does not exist"
  data_home=$HOME/.local/share
  ;;
esac
folder=$data_home/quadrille

# Saved games are nobody else's business: folders made here are the player's alone.
if ! made=$( (umask 077 && mkdir -p -- "$folder/grafika") 2>&1); then
  fail "cannot make $folder/grafika${made:+ (${made##*: })}"
fi

# Makes NAME a link to TARGET. A link to anything else is replaced; a real file or folder of that
# name is the player's and stays as it is.
link_to() {
  target=$1 name=$2
  if [ -L "$name" ]; then
    [ "$(readlink -- "$name")" = "$target" ] && return 0
    rm -f -- "$name" || fail "cannot replace the link $name"
  elif [ -e "$name" ]; then
    return 0
  fi
  made=$(ln -s -- "$target" "$name" 2>&1) || fail "cannot make the link $name${made:+ (${made##*: })}"
}

for installed in "$data"/grafika/*; do
  [ -f "$installed" ] && link_to "$installed" "$folder/grafika/${installed##*/}"
done
# A link whose picture or font is no longer installed goes, dangling or not.
for entry in "$folder"/grafika/*; do
  if [ -L "$entry" ] && [ ! -f "$data/grafika/${entry##*/}" ]; then
    rm -f -- "$entry" || fail "cannot remove the stale link $entry"
  fi
done
link_to "$data/muz" "$folder/muz"

cd -- "$folder" || fail "cannot enter $folder"
exec "$program" "$@"
