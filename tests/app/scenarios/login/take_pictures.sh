#!/usr/bin/env bash
# Pictures of both login layouts in English and Korean from the scenarios beside this script: the
# new player's character and nickname panels, and a taken name. Usage: take_pictures.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=${1:?build directory}
out=${2:?output directory}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"

declare -A language=([en]=10 [ko]=23 [zh]=6)
shoot() { # shoot LANG LAYOUT SCENARIO
    local lang=$1 layout=$2 scenario=$3
    local name=${layout}_LogIn_${lang}_$(basename "$scenario" .json)
    local config=$out/config-$name horizontal=false
    [[ $layout == H ]] && horizontal=true
    rm -rf "$config" && mkdir -p "$config"
    printf '{"ClientSaveData":"{\\"GameSystemLanguage\\":%s,\\"isHorizontalMode\\":%s,\\"masterVolume\\":1}"}' \
        "${language[$lang]}" "$horizontal" >"$config/preferences.json"
    QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 "$build/bin/holdem-client" --config-dir="$config" \
        --screenshot "${layout}_LogIn" "$out/$name.png" --scenario="$scenario" >"$out/$name.log" 2>&1 ||
        echo "failed: $name (see $out/$name.log)"
}
for lang in en ko; do
    for layout in H V; do
        for scenario in "$here"/*.json; do
            shoot "$lang" "$layout" "$scenario" &
            while (($(jobs -rp | wc -l) >= 4)); do wait -n; done
        done
    done
done
wait
echo "pictures in $out"
