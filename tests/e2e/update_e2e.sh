#!/usr/bin/env bash
# Self-update end to end: a headless client copied into an install root as version 1.0.0, refused by
# a real holdem-server that names 1.1.0 and serves a release folder made by holdem-release. The
# "1.1.0" program is a stand-in script that records its process id and arguments: it shows the
# client replaced itself in place, without a second client build.
# Usage: update_e2e.sh LAUNCHER CLIENT RELEASE_TOOL SEED CASE
set -uo pipefail
launcher=$1 client=$2 release=$3 seed=$4 case=$5

work=$(mktemp -d)
launcher_pid=""
cleanup() {
  exec {admin}>&- 2> /dev/null
  [ -n "$launcher_pid" ] && wait "$launcher_pid" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED ($case): $*"
  echo "--- client"; tail -n 30 "$work/client.out" 2> /dev/null
  exit 1
}

start_server() {
  mkdir -p "$work/server"
  mkfifo "$work/admin"
  "$launcher" "$work/server" "$seed" --accept-version 1.1.0 --release-folder "$work/releases" \
    < "$work/admin" > "$work/server.out" &
  launcher_pid=$!
  exec {admin}> "$work/admin"
  for _ in $(seq 1 100); do
    read -r _ realtime _ web < <(grep '^realtime ' "$work/server.out") 2> /dev/null && [ -n "${web:-}" ] && return
    sleep 0.1
  done
  fail "server did not start"
}

# Every path of the root with its kind, link target and content digest.
root_listing() {
  (cd "$work/root" && find . -printf '%y %m %p %l\n' | sort && find . -type f -exec sha256sum {} + | sort)
}

# The release: a stand-in program and a data file, packed, signed and put into the release folder.
make_release() {
  local version=$1
  mkdir -p "$work/new/assets"
  printf '#!/bin/sh\necho "pid $$ args $*" > "%s/started.txt"\n' "$work" > "$work/new/holdem-client"
  chmod 755 "$work/new/holdem-client"
  echo "release $version" > "$work/new/assets/readme.txt"
  "$release" pack "$work/new" "$work/holdem-client-$version.zip" || fail "pack"
  "$release" sign "$work/release.key" "$work/holdem-client-$version.zip" "$version" linux "$work/releases" || fail "sign"
}

# An archive with an entry that would leave the target, signed as a good release would be.
make_escaping_release() {
  python3 - "$work/holdem-client-1.1.0.zip" "$1" << 'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w") as z:
    info = zipfile.ZipInfo("holdem-client"); info.external_attr = 0o100755 << 16
    z.writestr(info, "#!/bin/sh\n")
    z.writestr(sys.argv[2], "escaped")
PY
  "$release" sign "$work/release.key" "$work/holdem-client-1.1.0.zip" 1.1.0 linux "$work/releases" || fail "sign"
}

run_client() {
  mkdir -p "$work/config"
  cat > "$work/config/client.json" << JSON
{"update_host": "http://127.0.0.1:$web/RevevuVav/Release", "release_public_key": "$public_key"}
JSON
  "$work/root/current/holdem-client" --headless --accept-update --demo-seed="$seed" --login=demo1@holdem.local \
    --config-dir="$work/config" --web-api="http://127.0.0.1:$web/RevevuVav/" \
    --realtime="ws://127.0.0.1:$realtime/socket.io/?EIO=4&transport=websocket" > "$work/client.out" 2>&1 &
  client_pid=$!
  wait "$client_pid"
}

public_key=$("$release" keys "$work/release.key") || fail "keys"
mkdir -p "$work/old" "$work/releases"
cp "$client" "$work/old/holdem-client"
"$release" root "$work/root" 1.0.0 "$work/old" || fail "root"

case $case in
updates_and_rolls_back)
  make_release 1.1.0
  start_server
  run_client
  [ -f "$work/started.txt" ] || fail "the new version did not start"
  grep -qF "pid $client_pid args --headless --accept-update" "$work/started.txt" ||
    fail "not the same process and arguments: $(cat "$work/started.txt")"
  [ "$(readlink "$work/root/current")" = versions/1.1.0 ] || fail "current is $(readlink "$work/root/current")"
  [ "$(readlink "$work/root/previous")" = versions/1.0.0 ] || fail "previous is not kept"
  [ ! -e "$work/config/update-download" ] || fail "the download was left behind"
  "$work/root/versions/1.0.0/holdem-client" --rollback > "$work/rollback.out" 2>&1 || fail "--rollback: $(cat "$work/rollback.out")"
  [ "$(readlink "$work/root/current")" = versions/1.0.0 ] || fail "--rollback left current at $(readlink "$work/root/current")"
  ;;
tampered_archive | bad_signature | downgrade | parent_step | absolute_path)
  case $case in
  tampered_archive)
    make_release 1.1.0
    printf 'X' | dd of="$work/releases/holdem-client-1.1.0.zip" bs=1 seek=40 conv=notrunc 2> /dev/null
    question="Download failed." ;;
  bad_signature)
    make_release 1.1.0
    printf 'X' | dd of="$work/releases/release-linux.json.sig" bs=1 seek=3 conv=notrunc 2> /dev/null
    question="Download failed." ;;
  downgrade)
    make_release 0.9.0
    question="Download failed." ;;
  parent_step)
    make_escaping_release "../../escaped.txt"
    question="Installation failed." ;;
  absolute_path)
    make_escaping_release "$work/escaped.txt"
    question="Installation failed." ;;
  esac
  before=$(root_listing)
  start_server
  run_client
  grep -qF "update: $question Do you want to try again? no" "$work/client.out" || fail "expected: $question"
  [ ! -e "$work/started.txt" ] || fail "a refused release was started"
  [ ! -e "$work/escaped.txt" ] && [ ! -e "$work/root/escaped.txt" ] || fail "an entry left the target"
  [ "$(root_listing)" = "$before" ] || fail "the root changed"
  ;;
*)
  fail "unknown case"
  ;;
esac
echo "passed: $case"
