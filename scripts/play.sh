#!/usr/bin/env bash
# Installs what is needed, builds the release configuration, starts the local game server with its
# demo accounts and bots, and opens the client. The server stops when the client exits.
#   bash scripts/play.sh              the window (headless when there is no display)
#   bash scripts/play.sh --headless   signs in with the first demo account, prints each step
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash scripts/install-deps.sh
cmake --preset release > /dev/null
cmake --build --preset release -j "$(nproc)" --target holdem-server holdem-client holdem-odds

for port in 10715 8080; do
  if (exec 3<> "/dev/tcp/127.0.0.1/$port") 2> /dev/null; then
    echo "Port $port on 127.0.0.1 is taken: is another game (or another play) already running?" >&2
    exit 1
  fi
done

data="${XDG_DATA_HOME:-$HOME/.local/share}/holdem"
mkdir -p "$data"
seed="$root/server/seed/demo_accounts.json"
log="$data/server.log"

# The server reads operator commands from this pipe and stops when it closes, which happens when
# this script ends for any reason, so it never outlives the client.
coproc SERVER { exec "$root/build/release/bin/holdem-server" --db "$data/holdem.db" --seed "$seed" \
                  --admin-stdin > "$log" 2>&1; }
for _ in $(seq 1 100); do
  grep -q '^realtime ' "$log" 2> /dev/null && break
  kill -0 "$SERVER_PID" 2> /dev/null || { echo "The server did not start; see $log" >&2; exit 1; }
  sleep 0.1
done
echo "Game server running (log: $log). Demo accounts:"
sed -n 's/.*"email": *"\([^"]*\)", *"password": *"\([^"]*\)".*/  \1  password: \2/p' "$seed"

status=0
"$root/build/release/bin/holdem-client" --demo-seed="$seed" "$@" || status=$?
exec {SERVER[1]}>&-
wait "$SERVER_PID" 2> /dev/null || true
exit "$status"
