#!/usr/bin/env bash
# Runs the game with its accessibility on, as under a screen reader, on a
# display and a session bus of its own (Xvfb, dbus-run-session, the AT-SPI
# bus), and the AT-SPI client of atspi_client_test.py against it. Every wait
# is bounded; whatever was started ends with the test.
#   atspi_client_test.sh GAME CLIENT
set -euo pipefail
game=$1
client=$2
for tool in Xvfb dbus-run-session xdotool /usr/libexec/at-spi-bus-launcher; do
  command -v "$tool" >/dev/null || { echo "missing $tool: install scripts/packages-test.txt" >&2; exit 1; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
  { echo "missing python3-pyatspi: install scripts/packages-test.txt" >&2; exit 1; }

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/config" "$home/runtime"
chmod 700 "$home/runtime"
# Level 1: the computer answers at once.
printf '[Virelle Windows]\nNiveau=1\n' > "$home/config/virelle.ini"
export XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/runtime
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS

session() {
  set -euo pipefail
  pids=()
  game_pid=
  # The game first, the display and the bus it uses after it.
  trap 'for pid in ${game_pid:-} "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done' EXIT
  Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$home/display" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$home/display" ] && break; sleep 0.1; done
  [ -s "$home/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=:$(cat "$home/display")
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  pids+=($!)
  QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$game" &
  game_pid=$!
  timeout 60 /usr/bin/python3 "$client"
}
export -f session
export game client home
timeout 90 dbus-run-session -- bash -c session
