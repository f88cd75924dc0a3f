#!/usr/bin/env bash
# What the desktop and the package tools read: the desktop entry and the AppStream data validate
# without a single remark, they point at the launcher, the icon and each other, and lintian finds
# no error in the package.
# usage: metadata_test.sh PACKAGE.deb
set -euo pipefail
source "$(dirname "$0")/checks.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$deb" "$scratch"
app=io.github.quadrille.quadrille
desktop=$scratch/usr/share/applications/$app.desktop
metainfo=$scratch/usr/share/metainfo/$app.metainfo.xml

# ---- validators: any error, warning or hint fails ---------------------------------------------------
if ! remarks=$(desktop-file-validate "$desktop" 2>&1) || [[ -n $remarks ]]; then
  fail "desktop-file-validate: $remarks"
fi
# Pedantic hints included: the data has none, so a new one is a change to look at.
if ! remarks=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) ||
  grep -qE '^[EWIP]:' <<<"$remarks"; then
  fail "appstreamcli validate: $remarks"
fi

# ---- what points where ------------------------------------------------------------------------------------
entry() { sed -n "s/^$1=//p" "$desktop"; }
[[ $(entry Exec) == quadrille ]] || fail "the desktop entry runs '$(entry Exec)'"
[[ -x $scratch/usr/games/quadrille ]] || fail "no launcher at usr/games/quadrille"
[[ $(entry Icon) == "$app" ]] || fail "the desktop entry's icon is '$(entry Icon)', not $app"
# The game names its window (X11 class, Wayland app id) after the entry, so the desktop ties them.
[[ $(entry StartupWMClass) == "$app" ]] || fail "the desktop entry's window class is '$(entry StartupWMClass)', not $app"
for key in 'Name\[pl\]' 'Comment\[pl\]' 'Keywords' 'Keywords\[pl\]'; do
  [[ -n $(entry "$key") ]] || fail "the desktop entry has no $key"
done
[[ $(entry Categories) == 'Game;LogicGame;' ]] || fail "categories are '$(entry Categories)'"
grep -q "<id>$app</id>" "$metainfo" || fail "the AppStream id is not $app"
grep -q "<launchable type=\"desktop-id\">$app.desktop</launchable>" "$metainfo" ||
  fail "the AppStream data does not launch $app.desktop"
for lang in '' ' xml:lang="pl"'; do
  grep -q "<summary$lang>" "$metainfo" || fail "no summary${lang:+ in Polish}"
  grep -q "<p$lang>" "$metainfo" || fail "no description${lang:+ in Polish}"
done

# ---- lintian: no errors; everything it says is shown ------------------------------------------------------
as_root=()
[[ $(id -u) -eq 0 ]] && as_root=(--allow-root)
status=0
verdict=$(lintian "${as_root[@]}" --fail-on error --display-info --display-experimental --pedantic "$deb" 2>&1) ||
  status=$?
[[ -n $verdict ]] && printf 'lintian says:\n%s\n' "$verdict"
case $status in
0) ;;
1) fail "lintian reports errors" ;;
*) fail "lintian did not run through (status $status)" ;;
esac

finish "desktop entry, AppStream data and lintian: clean"
