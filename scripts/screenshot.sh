#!/usr/bin/env bash
# Plays a few moves of the game on a virtual display, as a user would with the
# pointer, and writes the picture of the window to docs/screenshot.png.
# Usage: scripts/screenshot.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")/.." && pwd)

if [ -z "${VIRELLE_ON_DISPLAY:-}" ]; then
  exec env VIRELLE_ON_DISPLAY=1 xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build"
fi

# A profile of its own: level 4 and the analysis panel on.
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
printf '[Virelle Windows]\nNiveau=4\nTrace=1\n' >"$profile/virelle.ini"
export XDG_CONFIG_HOME=$profile
export XDG_RUNTIME_DIR=$profile

"$build/virelle" &
game=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --name '^Virelle Windows$' 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "the game window did not appear" >&2; kill "$game"; exit 1; }
sleep 0.5

# The board starts 22 pixels right of and 24 below the client area's corner,
# under the menu bar; squares are 45 pixels wide.
menu_height=$(( $(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\)/\1/p') - 400 ))
play() {  # column (1-8), row (1-8): the square's centre, then the computer's reply
  # Moves of a game at level 4 from D3: the computer's replies do not vary.
  xdotool mousemove --window "$window" $((22 + ($1 - 1) * 45 + 22)) $((menu_height + 24 + ($2 - 1) * 45 + 22)) click 1
  sleep 1.5
}
# The hourglass gives way to the board's own pointer once the pointer moves again.
for square in ${VIRELLE_SCREENSHOT_MOVES:-D3 E6 C4 C2}; do
  play $(( $(printf '%d' "'${square:0:1}") - 64 )) "${square:1:1}"
done
xdotool mousemove --window "$window" 470 380
sleep 0.5

mkdir -p "$here/docs"
"$build/virelle-grab" "$(printf '%d' "$window")" "$here/docs/screenshot.png"
kill "$game"
wait "$game" 2>/dev/null || true
echo "wrote docs/screenshot.png"
