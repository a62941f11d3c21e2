#!/usr/bin/env bash
# Pictures of both table layouts in 6 and 9 seats from the scenarios beside this script: each joins
# a room from the lobby and plays the table's events: mid-deal, the card squeeze open, a flop
# restored with bets and a running turn. Usage: take_pictures.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=${1:?build directory}
out=${2:?output directory}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"

shoot() { # shoot LAYOUT SCENARIO
    local layout=$1 scenario=$2
    local stem
    stem=$(basename "$scenario" .json)
    local name=${layout}_${stem}
    local config=$out/config-$name horizontal=false squeeze=false
    [[ $layout == H ]] && horizontal=true
    [[ $stem == squeeze_* ]] && squeeze=true
    rm -rf "$config" && mkdir -p "$config"
    printf '{"ClientSaveData":"{\\"GameSystemLanguage\\":10,\\"isHorizontalMode\\":%s,\\"masterVolume\\":1,\\"usingCardFanning\\":%s}"}' \
        "$horizontal" "$squeeze" >"$config/preferences.json"
    QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 "$build/bin/holdem-client" --config-dir="$config" \
        --screenshot "${layout}_Lobby" "$out/$name.png" --scenario="$scenario" >"$out/$name.log" 2>&1 ||
        echo "failed: $name (see $out/$name.log)"
}
for layout in H V; do
    for scenario in "$here"/*.json; do
        shoot "$layout" "$scenario" &
        while (($(jobs -rp | wc -l) >= 4)); do wait -n; done
    done
done
wait
echo "pictures in $out"
