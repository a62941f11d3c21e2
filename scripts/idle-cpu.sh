#!/usr/bin/env bash
# Prints how much of one core the client's window takes while it sits on a screen nobody touches.
# Runs the window under a private Xvfb display (apt-get install -y xvfb).
#   bash scripts/idle-cpu.sh                      the login screen, 30 s, the release build
#   bash scripts/idle-cpu.sh --screen lobby       signs in first (starts the local server; needs
#                                                 xdotool to type into the window)
#   bash scripts/idle-cpu.sh --seconds 10 --client build/asan/bin/holdem-client
# Other arguments go to the client. The figure is the process's user + system time over the
# measured seconds, after a warm-up that lets the screen settle.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

seconds=30
warmup=5
screen=login
client="$root/build/release/bin/holdem-client"
server="$root/build/release/bin/holdem-server"
extra=()
while (($#)); do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --warmup) warmup=$2; shift 2 ;;
    --screen) screen=$2; shift 2 ;;
    --client) client=$2; server="$(dirname "$client")/holdem-server"; shift 2 ;;
    *) extra+=("$1"); shift ;;
  esac
done
case "$screen" in login | lobby) ;; *) echo "--screen is login or lobby" >&2; exit 2 ;; esac
[[ -x "$client" ]] || { echo "No client at $client: build it (cmake --build --preset release)" >&2; exit 2; }
command -v Xvfb > /dev/null || { echo "Xvfb is missing: apt-get install -y xvfb" >&2; exit 2; }
if [[ $screen == lobby ]]; then
  command -v xdotool > /dev/null || { echo "Signing in needs xdotool: apt-get install -y xdotool" >&2; exit 2; }
  [[ -x "$server" ]] || { echo "No server at $server" >&2; exit 2; }
fi

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  wait 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display of its own: Xvfb picks a free number and writes it to the pipe.
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -terminate > "$work/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 10 display <&3 || { echo "Xvfb did not start; see $work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$display"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

if [[ $screen == lobby ]]; then
  # A throw-away server on free loopback ports, with the demo accounts.
  seed="$root/server/seed/demo_accounts.json"
  # It reads operator input from this script and stops when the script ends, however it ends.
  coproc SERVER { exec "$server" --db "$work/holdem.db" --seed "$seed" --bind 127.0.0.1 --port 0 \
                    --web-port 0 --admin-stdin > "$work/server.log" 2>&1; }
  pids+=("$SERVER_PID")
  for _ in $(seq 1 100); do grep -q '^realtime ' "$work/server.log" 2> /dev/null && break; sleep 0.1; done
  realtime=$(sed -n 's/^realtime \([0-9]*\) web \([0-9]*\).*/\1/p' "$work/server.log" | head -1)
  web=$(sed -n 's/^realtime \([0-9]*\) web \([0-9]*\).*/\2/p' "$work/server.log" | head -1)
  [[ -n $web && -n $realtime ]] || { echo "The server did not start; see $work/server.log" >&2; exit 1; }
  extra+=("--web-api=http://127.0.0.1:$web/RevevuVav/"
          "--realtime=ws://127.0.0.1:$realtime/socket.io/?EIO=4&transport=websocket")
fi

"$client" --windowed --config-dir="$work/config" "${extra[@]}" > "$work/client.log" 2>&1 &
client_pid=$!
pids+=("$client_pid")

if [[ $screen == lobby ]]; then
  email=$(sed -n 's/.*"email": *"\([^"]*\)".*/\1/p' "$seed" | head -1)
  password=$(sed -n 's/.*"password": *"\([^"]*\)".*/\1/p' "$seed" | head -1)
  sleep 3
  window=$(xdotool search --sync --pid "$client_pid" | head -1)
  # The first run is the vertical login, 540 x 960: ID field, then Tab to the password, Enter.
  xdotool mousemove --window "$window" 270 443 click 1
  xdotool type --delay 20 "$email"
  xdotool key Tab
  xdotool type --delay 20 "$password"
  xdotool mousemove --window "$window" 270 685 click 1
  for _ in $(seq 1 150); do grep -q 'scene: V_Lobby' "$work/client.log" && break; sleep 0.1; done
  grep -q 'scene: V_Lobby' "$work/client.log" || { echo "Sign-in did not reach the lobby; see the log:" >&2; cat "$work/client.log" >&2; exit 1; }
fi

sleep "$warmup"
kill -0 "$client_pid" 2> /dev/null || { echo "The client ended early:" >&2; cat "$work/client.log" >&2; exit 1; }
ticks() { awk '{ print $14 + $15 }' "/proc/$client_pid/stat"; }
before=$(ticks)
sleep "$seconds"
after=$(ticks)
hz=$(getconf CLK_TCK)
awk -v d=$((after - before)) -v hz="$hz" -v s="$seconds" -v screen="$screen" \
  'BEGIN { printf "idle %s screen: %.1f %% of a core over %d s\n", screen, 100 * d / hz / s, s }'
