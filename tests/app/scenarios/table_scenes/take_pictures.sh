#!/usr/bin/env bash
# Pictures of the four table scenes as they load and as previews filled in by holdem-scene-gen
# (seats taken on the flop, the card squeeze, a spectator's table, the bet panel, an all-in run-out with
# odds, a showdown), in English and Korean, each
# drawn from a copy of the assets whose scenes are the previews. Usage: take_pictures.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=${1:?build directory}
out=${2:?output directory}
repo=$(cd "$(dirname "$0")/../../../.." && pwd)
mkdir -p "$out"

assets_for() { # assets_for LOOK: a copy of the assets with that look's scenes
    local look=$1 assets=$out/assets-$1
    rm -rf "$assets" && mkdir -p "$assets/scenes"
    for entry in "$repo"/assets/*; do
        [[ $(basename "$entry") == scenes ]] || ln -s "$entry" "$assets/"
    done
    cp "$repo"/assets/scenes/*.json "$assets/scenes/"
    if [[ $look != loaded ]]; then
        "$build/bin/holdem-scene-gen" "$assets" --preview="$look"
    fi
}

declare -A language=([en]=10 [ko]=23)
shoot() { # shoot LANG LOOK SCENE
    local lang=$1 look=$2 scene=$3 name=${3}_${2}_$1
    local config=$out/config-$name horizontal=false
    [[ $scene == H_* ]] && horizontal=true
    rm -rf "$config" && mkdir -p "$config"
    printf '{"ClientSaveData":"{\\"GameSystemLanguage\\":%s,\\"isHorizontalMode\\":%s,\\"masterVolume\\":1}"}' \
        "${language[$lang]}" "$horizontal" >"$config/preferences.json"
    QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 "$build/bin/holdem-client" --assets="$out/assets-$look" \
        --config-dir="$config" --screenshot "$scene" "$out/$name.png" >"$out/$name.log" 2>&1 ||
        echo "failed: $name (see $out/$name.log)"
}

for look in loaded hand squeeze watching betting runout showdown; do
    assets_for "$look"
done
for lang in en ko; do
    for look in loaded hand squeeze watching betting runout showdown; do
        for scene in H_Player_Match_6 H_Player_Match_9 V_Player_Match_6 V_Player_Match_9; do
            shoot "$lang" "$look" "$scene" &
            while (($(jobs -rp | wc -l) >= 4)); do wait -n; done
        done
    done
done
wait
echo "pictures in $out"
