#!/usr/bin/env bash
# Sign-in end to end: the headless client core, in real time, against a real holdem-server on
# loopback with its own database, run by holdem-test-server (which starts and stops it as the C++
# tests do). Usage: login_e2e.sh LAUNCHER CLIENT SEED CASE
set -uo pipefail
launcher=$1 client=$2 seed=$3 case=$4

# loopback_only runs in a network namespace of its own that has nothing but loopback, the server
# inside it too. As root a plain network namespace; otherwise a user namespace maps us to root.
if [ "$case" = loopback_only ] && [ -z "${HOLDEM_E2E_IN_NETNS:-}" ]; then
  for flags in -n -rn; do
    if unshare $flags true 2> /dev/null; then
      exec unshare $flags env HOLDEM_E2E_IN_NETNS=1 bash "$0" "$@"
    fi
  done
  echo "skipped ($case): this machine does not permit a network namespace (unshare -n or -rn)"
  exit 77
fi

work=$(mktemp -d)
launcher_pid=""

# Closing the operator pipe makes the launcher stop the server; the launcher kills a server that
# does not stop in time, so this wait ends.
cleanup() {
  exec {admin}>&- 2> /dev/null
  [ -n "$launcher_pid" ] && wait "$launcher_pid" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED ($case): $*"
  echo "--- server log"; tail -n 30 "$work/server.log" 2> /dev/null
  exit 1
}

start_server() {
  mkfifo "$work/admin"
  "$launcher" "$work" "$seed" "$@" < "$work/admin" > "$work/server.out" &
  launcher_pid=$!
  exec {admin}> "$work/admin"
  # A sanitized server on a loaded machine can take several seconds to listen.
  for _ in $(seq 1 300); do
    read -r _ realtime _ web < <(grep '^realtime ' "$work/server.out") 2> /dev/null && [ -n "${web:-}" ] && return
    sleep 0.1
  done
  fail "server did not start"
}

# Closing the operator pipe stops the server; the launcher's own bound makes this wait end.
stop_server() {
  exec {admin}>&-
  wait "$launcher_pid" 2> /dev/null
  launcher_pid=""
  rm -f "$work/admin"
}

# An operator command, waited for until the server has answered it.
operate() {
  local before
  before=$(grep -c '^ok \|^error ' "$work/server.out")
  echo "$1" >&"$admin"
  for _ in $(seq 1 50); do
    [ "$(grep -c '^ok \|^error ' "$work/server.out")" -gt "$before" ] && return
    sleep 0.1
  done
  fail "no answer to operator command: $1"
}

# Runs the headless client; its output lands in $work/NAME.out, its exit code is returned.
run_client() {
  local name=$1
  shift
  "$client" --headless --demo-seed="$seed" --config-dir="$work/config-$name" \
    --web-api="http://127.0.0.1:$web/RevevuVav/" \
    --realtime="ws://127.0.0.1:$realtime/socket.io/?EIO=4&transport=websocket" "$@" > "$work/$name.out" 2>&1
}

expect_line() {
  grep -qF -- "$2" "$work/$1.out" || { echo "--- client $1"; tail -n 40 "$work/$1.out"; fail "expected: $2"; }
}

wrong_seed() {
  sed 's/"demo-one-table"/"not-the-password"/' "$seed" > "$work/wrong.json"
  echo "$work/wrong.json"
}

case $case in
signs_in)
  start_server
  run_client a --login=demo1@holdem.local || { code=$?; tail -n 40 "$work/a.out"; fail "exit code $code"; }
  expect_line a "in the lobby as DemoOne, account "
  grep -q "demo1@holdem.local" "$work/a.out" && fail "the client printed the e-mail it signs in with"
  # Each step once, on standard output; standard error keeps only problems.
  grep -q '^\[info\]' "$work/a.out" && fail "developer log lines on the console"
  [ "$(grep -c 'scene: V_LogIn' "$work/a.out")" = 1 ] || fail "the login scene was told more than once"
  ;;
server_down)
  # Nothing listens on the ports the client is given: it says on standard output which server it
  # is waiting for.
  start_server
  stop_server
  run_client a --login=demo1@holdem.local &
  client_pid=$!
  for _ in $(seq 1 150); do grep -q "waiting: " "$work/a.out" 2> /dev/null && break; sleep 0.1; done
  kill "$client_pid" 2> /dev/null
  wait "$client_pid" 2> /dev/null
  expect_line a "waiting: the web API at http://127.0.0.1:$web/RevevuVav/ does not answer the server-state request"
  ;;
wrong_password)
  start_server
  seed=$(wrong_seed)
  run_client a --login=demo1@holdem.local && fail "signed in with a wrong password"
  expect_line a "notice: Your ID and password are not recognized. Please try again."
  ;;
locked_account)
  start_server
  operate "lock demo1@holdem.local"
  run_client a --login=demo1@holdem.local && fail "signed in to a locked account"
  expect_line a "panel: The account was locked because"
  ;;
identity_verification)
  start_server
  operate "require-verification demo1@holdem.local"
  run_client a --login=demo1@holdem.local && fail "signed in without identity verification"
  expect_line a "panel: 본인인증 기간이 만료되었습니다."
  ;;
server_closed)
  start_server --closed
  run_client a --login=demo1@holdem.local && fail "signed in while the game is closed"
  expect_line a "panel: Server maintenance in progress."
  ;;
closed_then_opened)
  start_server
  operate "close-game"
  run_client a --login=demo1@holdem.local && fail "signed in while the game is closed"
  expect_line a "panel: Server maintenance in progress."
  operate "open-game"
  run_client b --login=demo1@holdem.local || fail "could not sign in once the game opened"
  expect_line b "in the lobby as DemoOne"
  ;;
refused_version)
  start_server --accept-version 0.0.0-other
  run_client a --login=demo1@holdem.local && fail "signed in with a refused version"
  expect_line a "panel: Version mismatch with server."
  ;;
server_started_later)
  # The client starts while nothing listens; the server comes up ten seconds later on the ports the
  # client was given, and the client signs in without a restart.
  start_server
  stop_server
  run_client a --login=demo1@holdem.local &
  client_pid=$!
  sleep 10
  start_server --port "$realtime" --web-port "$web"
  wait "$client_pid" || { tail -n 40 "$work/a.out"; fail "did not sign in once the server was up"; }
  expect_line a "in the lobby as DemoOne"
  ;;
new_player_nickname)
  # The server names a new account "UserName_…": the player is not announced and gets the
  # character and nickname panels instead of "Please try again."; a name another account holds in
  # another case is refused, a good one goes on to the lobby with the starter character chosen.
  start_server
  run_client a --login=newbie@holdem.local && fail "entered the lobby without a nickname"
  expect_line a "new player: character panel open; back"
  expect_line a "new player: nickname panel open"
  grep -qF "Please try again." "$work/a.out" && fail "the new player was told to try again"
  grep -q "bound to account" "$work/server.log" && fail "a new player's socket was announced"
  run_client b --login=newbie@holdem.local --nickname=demoONE && fail "entered the lobby with a taken name"
  expect_line b "nickname: Name already exists."
  grep -q "bound to account" "$work/server.log" && fail "a new player's socket was announced"
  run_client c --login=newbie@holdem.local --character=8 --nickname=Newbie7 ||
    { code=$?; tail -n 40 "$work/c.out"; fail "exit code $code"; }
  expect_line c "new player: character 8 chosen"
  expect_line c "in the lobby as Newbie7, account "
  run_client d --login=newbie@holdem.local || { code=$?; tail -n 40 "$work/d.out"; fail "exit code $code"; }
  expect_line d "in the lobby as Newbie7, account "
  expect_line d ", character 8"
  grep -q "bound to account" "$work/server.log" || fail "the server log does not tell of announcements"
  ;;
duplicate_login)
  start_server
  run_client first --login=demo1@holdem.local --stay &
  first_pid=$!
  for _ in $(seq 1 100); do grep -q "in the lobby" "$work/first.out" 2> /dev/null && break; sleep 0.1; done
  expect_line first "in the lobby as DemoOne"
  run_client second --login=demo1@holdem.local || fail "second sign-in failed"
  wait "$first_pid" && fail "the first client stayed signed in"
  expect_line first "panel: The connection was terminated because a duplicate login was detected."
  ;;
loopback_only)
  ip link set lo up || fail "could not bring loopback up"
  others=$(ip -o link show | awk -F': ' '$2 != "lo" {print $2}')
  [ -z "$others" ] || fail "the namespace has more than loopback: $others"
  start_server
  run_client a --login=demo1@holdem.local || { code=$?; tail -n 40 "$work/a.out"; fail "exit code $code"; }
  expect_line a "in the lobby as DemoOne"
  ;;
*)
  fail "unknown case"
  ;;
esac
echo "passed: $case"
