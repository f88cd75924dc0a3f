#!/usr/bin/env bash
# The package holds exactly the files of an installed game below /usr, owned by root and
# writable by nobody else, and its control fields are those of a game with computed dependencies
# and one version everywhere.
# usage: contents_test.sh PACKAGE.deb
set -euo pipefail
source "$(dirname "$0")/checks.sh"

# ---- the files -------------------------------------------------------------------------------------
app=io.github.quadrille.quadrille
expected_paths() {
  local folder
  printf '%s\n' ./usr/ ./usr/games/ ./usr/games/quadrille \
    ./usr/lib/ ./usr/lib/games/ ./usr/lib/games/quadrille/ ./usr/lib/games/quadrille/quadrille \
    ./usr/share/ ./usr/share/applications/ "./usr/share/applications/$app.desktop" \
    ./usr/share/doc/ ./usr/share/doc/quadrille/ ./usr/share/doc/quadrille/changelog.Debian.gz \
    ./usr/share/doc/quadrille/copyright \
    ./usr/share/games/ ./usr/share/games/quadrille/ ./usr/share/games/quadrille/grafika/ \
    ./usr/share/games/quadrille/muz/ \
    ./usr/share/icons/ ./usr/share/icons/hicolor/ \
    ./usr/share/man/ ./usr/share/man/man6/ ./usr/share/man/man6/quadrille.6.gz \
    ./usr/share/metainfo/ "./usr/share/metainfo/$app.metainfo.xml"
  for name in ele.png ele_znaki.png pl2.png r0.jpg r1.jpg r2.jpg r3.jpg r4.jpg F16.pcx arial_16.pcx arialbd_14.pcx F20.pcx \
    ikona.png; do
    echo "./usr/share/games/quadrille/grafika/$name"
  done
  for name in s1.wav s2.wav s3.wav s4.wav s5.wav s6.wav s7.wav muzyczka.ogg; do
    echo "./usr/share/games/quadrille/muz/$name"
  done
  for size in 16 32 48 64 128 256; do
    folder=./usr/share/icons/hicolor/${size}x$size
    printf '%s\n' "$folder/" "$folder/apps/" "$folder/apps/$app.png"
  done
}

# Folders 0755, the program and the launcher 0755, everything else 0644.
mode_of() {
  case $1 in
  */ | ./usr/games/quadrille | ./usr/lib/games/quadrille/quadrille) echo rwxr-xr-x ;;
  *) echo rw-r--r-- ;;
  esac
}

listing=$(dpkg-deb -c "$deb")
expected=$(expected_paths | while read -r path; do
  kind=-
  [[ $path == */ ]] && kind=d
  echo "$kind$(mode_of "$path") root/root $path"
done | sort -k3)
actual=$(awk '{ print $1, $2, $6 }' <<<"$listing" | sort -k3)
if [[ $actual != "$expected" ]]; then
  fail "the package's files differ from the expected list (< expected, > in the package):"
  diff <(echo "$expected") <(echo "$actual") | grep '^[<>]' || true
fi
grep -q '/usr/local' <<<"$listing" && fail "something lies below /usr/local"
awk '$1 ~ /^.....w|^........w/ { print }' <<<"$listing" | grep . && fail "writable by group or others (above)"

# ---- the control fields ------------------------------------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == quadrille ]] || fail "Package is '$(field Package)'"
[[ $(field Section) == games ]] || fail "Section is '$(field Section)', not games"
[[ $(field Priority) == optional ]] || fail "Priority is '$(field Priority)', not optional"
name_and_address='^[^<]+ <[^@<>]+@[^@<>]+>$'
[[ $(field Maintainer) =~ $name_and_address ]] || fail "Maintainer '$(field Maintainer)' is not 'Name <address>'"
description=$(field Description)
[[ $(wc -l <<<"$description") -ge 3 ]] || fail "no long description: $description"
# Computed from the program's libraries, so they name the libraries the game links.
depends=$(field Depends)
for library in liballegro4.4 libloadpng4.4 libjpgalleg4.4 libsdl2-mixer-2.0-0 libc6; do
  [[ $depends =~ (^|, )$library\  ]] || fail "Depends lacks $library: $depends"
done

# One version: the package's, the Debian changelog's and (without the revision) the AppStream release's.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$deb" "$scratch"
version=$(field Version)
changelog_version=$(zcat "$scratch/usr/share/doc/quadrille/changelog.Debian.gz" | sed -n '1s/^quadrille (\([^)]*\)).*/\1/p')
[[ $changelog_version == "$version" ]] || fail "the changelog says $changelog_version, the package $version"
grep -q "<release version=\"${version%-*}\"" "$scratch/usr/share/metainfo/$app.metainfo.xml" ||
  fail "the AppStream data has no release ${version%-*}"

# The program is stripped and its library paths are the system's.
file "$scratch/usr/lib/games/quadrille/quadrille" | grep -q ', stripped' || fail "the program is not stripped"
readelf -d "$scratch/usr/lib/games/quadrille/quadrille" | grep -qE 'RPATH|RUNPATH' && fail "the program carries a library path"

# ---- the icons: each a square PNG with alpha of its folder's size; the window's is the 64 one ------------
for size in 16 32 48 64 128 256; do
  icon=$scratch/usr/share/icons/hicolor/${size}x$size/apps/$app.png
  file "$icon" | grep -q "PNG image data, $size x $size, 8-bit/color RGBA" || fail "icon $size: $(file -b "$icon")"
done
cmp -s "$scratch/usr/share/games/quadrille/grafika/ikona.png" "$scratch/usr/share/icons/hicolor/64x64/apps/$app.png" ||
  fail "the window icon grafika/ikona.png is not the 64x64 desktop icon"

finish "package contents as expected: $(wc -l <<<"$listing") entries, $version"
