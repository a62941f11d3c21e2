#!/usr/bin/env bash
# The autoplay end to end: two headless clients play hands by themselves against a real
# holdem-server on loopback (test deck, bots acting at once, no loss limit), one at a 6-seat and
# one at a 9-seat table, then leave; each checks every hand and, after leaving, its money.
# Usage: autoplay_e2e.sh LAUNCHER CLIENT SEED HANDS [TIME_SCALE]
# With HANDS of 100 or more every table must also have seen a fold-win, a river showdown and an
# all-in run-out. HOLDEM_AUTOPLAY_KEEP=DIR keeps the reports and logs there.
set -uo pipefail
launcher=$1 client=$2 seed=$3 hands=$4 time_scale=${5:-4}

work=$(mktemp -d)
launcher_pid=""
cleanup() {
  exec {admin}>&- 2> /dev/null
  [ -n "$launcher_pid" ] && wait "$launcher_pid" 2> /dev/null
  if [ -n "${HOLDEM_AUTOPLAY_KEEP:-}" ]; then
    mkdir -p "$HOLDEM_AUTOPLAY_KEEP" && cp "$work"/*.out "$work"/*.jsonl "$work"/server.log "$HOLDEM_AUTOPLAY_KEEP" 2> /dev/null
    for log in "$work"/config-*/client.log; do cp "$log" "$HOLDEM_AUTOPLAY_KEEP/$(basename "$(dirname "$log")").log"; done 2> /dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*"
  echo "--- server log"; tail -n 30 "$work/server.log" 2> /dev/null
  exit 1
}

mkfifo "$work/admin"
"$launcher" "$work" "$seed" --test-mode --test-deck-seed 17 --bots 3 --bot-think 0 < "$work/admin" > "$work/server.out" &
launcher_pid=$!
exec {admin}> "$work/admin"
for _ in $(seq 1 100); do
  read -r _ realtime _ web < <(grep '^realtime ' "$work/server.out") 2> /dev/null && [ -n "${web:-}" ] && break
  sleep 0.1
done
[ -n "${web:-}" ] || fail "server did not start"

play() {
  local name=$1 login=$2 seats=$3 autoplay_seed=$4
  "$client" --headless --demo-seed="$seed" --login="$login" --config-dir="$work/config-$name" \
    --web-api="http://127.0.0.1:$web/RevevuVav/" \
    --realtime="ws://127.0.0.1:$realtime/socket.io/?EIO=4&transport=websocket" \
    --autoplay --hands "$hands" --seats "$seats" --autoplay-seed "$autoplay_seed" --time-scale "$time_scale" \
    --report "$work/$name.jsonl" > "$work/$name.out" 2>&1
}

started=$(date +%s)
play six demo1@holdem.local 6 61 &
six=$!
play nine demo2@holdem.local 9 91 &
nine=$!
wait "$six"; six_code=$?
wait "$nine"; nine_code=$?
seconds=$(( $(date +%s) - started ))

check() {
  local name=$1 code=$2
  local report="$work/$name.jsonl"
  if [ "$code" != 0 ]; then
    echo "--- client $name"; grep -v '^\[info\]' "$work/$name.out" | tail -n 20
    echo "--- last report lines"; tail -n 3 "$report" 2> /dev/null
    fail "the $name-seat autoplay ended with $code"
  fi
  python3 - "$report" "$hands" "$name" << 'PY' || fail "the $name-seat report"
import json, sys
report, hands, name = sys.argv[1], int(sys.argv[2]), sys.argv[3]
lines = [json.loads(line) for line in open(report)]
played = [line for line in lines if "hand" in line]
bad = [line for line in lines if not line.get("ok")]
if bad:
    sys.exit("not ok: %s" % json.dumps(bad[0]))
dealt = [line for line in played if line["dealt_in"]]
if len(dealt) < hands:
    sys.exit("%d hands dealt in, %d asked" % (len(dealt), hands))
money = lines[-1]
if "money_check" not in money or money["money_check"] != money["reckoning"]:
    sys.exit("no money check at the end: %s" % json.dumps(money))
endings = {}
for line in dealt:
    endings[line["ending"]] = endings.get(line["ending"], 0) + 1
if hands >= 100:
    for ending in ("FoldEnd", "GameEnd", "AllinEnd"):
        if not endings.get(ending):
            sys.exit("no %s in %d hands: %s" % (ending, len(dealt), endings))
print("%s seats: %d hands (%d seen), endings %s, %d joins, money %d" %
      (name, len(dealt), len(played), json.dumps(endings), money["joins"], money["money_check"]))
PY
}
check six "$six_code"
check nine "$nine_code"
echo "both tables in ${seconds} s"
