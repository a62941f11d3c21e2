#!/usr/bin/env bash
# Installs what playing needs, builds the game, starts the local game server with its demo
# accounts and bots, and opens the client. The server stops when the client exits.
#   bash scripts/play.sh                  the window (headless when there is no display)
#   bash scripts/play.sh --headless       signs in with the first demo account, prints each step
#   --realtime-port N, --web-port N       the server's ports on 127.0.0.1 (default 10715 and 8080;
#                                         also HOLDEM_REALTIME_PORT, HOLDEM_WEB_PORT)
# Other options go to the client. Each step prints one line; the details go to a log.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

realtime_port=${HOLDEM_REALTIME_PORT:-10715}
web_port=${HOLDEM_WEB_PORT:-8080}
client_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --realtime-port) realtime_port=${2-}; shift 2 || shift ;;
    --realtime-port=*) realtime_port=${1#*=}; shift ;;
    --web-port) web_port=${2-}; shift 2 || shift ;;
    --web-port=*) web_port=${1#*=}; shift ;;
    *) client_args+=("$1"); shift ;;
  esac
done

fail() {
  echo "play: $*" >&2
  exit 1
}

for port in "$realtime_port" "$web_port"; do
  [[ "$port" =~ ^[0-9]+$ ]] && [ "$port" -ge 1 ] && [ "$port" -le 65535 ] ||
    fail "'$port' is not a port number (1-65535)"
done
[ "$realtime_port" != "$web_port" ] || fail "the realtime and web ports must differ (both are $web_port)"

# Taken ports are named before the several minutes of installing and building.
check_port() {
  local port=$1 what=$2 flag=$3 variable=$4
  if (exec 3<> "/dev/tcp/127.0.0.1/$port") 2> /dev/null; then
    fail "port $port on 127.0.0.1 (the $what port) is in use by another program;" \
         "choose another with $flag N or $variable=N"
  fi
}
check_port "$realtime_port" realtime --realtime-port HOLDEM_REALTIME_PORT
check_port "$web_port" "web API" --web-port HOLDEM_WEB_PORT

data="${XDG_DATA_HOME:-$HOME/.local/share}/holdem"
mkdir -p "$data"
setup_log="$data/play-setup.log"
: > "$setup_log"

# Runs one step with its output in the setup log; on failure names the step and shows the log's end.
step() {
  local what=$1
  shift
  echo "play: $what"
  if ! "$@" >> "$setup_log" 2>&1; then
    echo "play: $what failed; the end of $setup_log:" >&2
    tail -n 15 "$setup_log" | sed 's/^/  /' >&2
    exit 1
  fi
}

step "checking the packages the game needs" bash scripts/install-deps.sh play
step "configuring the release build" \
  cmake --preset release -DHOLDEM_BUILD_TESTS=OFF -DHOLDEM_BUILD_BENCH=OFF
step "building the game (the first build takes several minutes)" \
  cmake --build --preset release -j "$(nproc)" --target holdem-server holdem-client holdem-odds

seed="$root/server/seed/demo_accounts.json"
log="$data/server.log"

echo "play: starting the game server (log: $log)"
# The server reads operator commands from this pipe and stops when it closes, which happens when
# this script ends for any reason, so it never outlives the client.
coproc SERVER { exec "$root/build/release/bin/holdem-server" --db "$data/holdem.db" --seed "$seed" \
                  --news-seed "$root/server/seed/demo_news.json" --port "$realtime_port" --web-port "$web_port" \
                  --admin-stdin > "$log" 2>&1; }
for _ in $(seq 1 100); do
  grep -q '^realtime ' "$log" 2> /dev/null && break
  if ! kill -0 "$SERVER_PID" 2> /dev/null; then
    # A port taken between the check and the start.
    if grep -q "realtime: cannot listen" "$log"; then
      fail "the game server cannot listen on port $realtime_port; choose another with --realtime-port N"
    elif grep -q "web: cannot listen" "$log"; then
      fail "the game server cannot listen on port $web_port; choose another with --web-port N"
    fi
    fail "the game server did not start; see $log"
  fi
  sleep 0.1
done
grep -q '^realtime ' "$log" || fail "the game server did not start within 10 seconds; see $log"
echo "play: demo accounts:"
sed -n 's/.*"email": *"\([^"]*\)", *"password": *"\([^"]*\)".*/  \1  password: \2/p' "$seed"

status=0
"$root/build/release/bin/holdem-client" --demo-seed="$seed" \
  --web-api="http://127.0.0.1:$web_port/RevevuVav/" \
  --realtime="ws://127.0.0.1:$realtime_port/socket.io/?EIO=4&transport=websocket" \
  ${client_args[@]+"${client_args[@]}"} || status=$?
exec {SERVER[1]}>&-
wait "$SERVER_PID" 2> /dev/null || true
exit "$status"
