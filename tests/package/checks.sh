# What the package checks share, sourced by each: the package named by the first argument, and
# failures counted by `fail` and reported by `finish` without stopping at the first.
deb=${1:-}
[[ -f $deb ]] || { echo "no package at '$deb': build it with scripts/package.sh"; exit 1; }
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# finish MESSAGE: says MESSAGE when every check passed; the status says whether they all did.
finish() {
  [[ $failures -eq 0 ]] && echo "$1"
  exit $((failures > 0))
}
