#!/usr/bin/env bash
# Makes every clip the client plays: spoken betting actions in a male and a female voice
# (espeak-ng) and the table effects and music (synthesised with sox). Output is committed
# under assets/sound/, so a build never runs this. Usage: tools/sound/make_sounds.sh [ROOT]
set -euo pipefail

root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
out=$root/assets/sound
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rate=22050
mkdir -p "$out/voice/male" "$out/voice/female" "$out/sfx" "$out/bgm"

# Mono Vorbis at a modest quality keeps each clip a few kilobytes.
encode() { # encode IN.wav OUT.ogg
    sox "$1" -r $rate -c 1 -C 3 "$2" norm -1
}

# --- Spoken actions -------------------------------------------------------------------------
declare -A phrase=([ALLIN]="All in!" [BET]="Bet." [CALL]="Call." [CHECK]="Check." [RAISE]="Raise!" [FOLD]="Fold.")
for action in ALLIN BET CALL CHECK RAISE FOLD; do
    espeak-ng -v en-us+m3 -s 150 -p 40 -w "$work/m.wav" "${phrase[$action]}"
    encode "$work/m.wav" "$out/voice/male/$action.ogg"
    espeak-ng -v en-us+f3 -s 160 -p 65 -w "$work/f.wav" "${phrase[$action]}"
    encode "$work/f.wav" "$out/voice/female/$action.ogg"
done

# --- Building blocks --------------------------------------------------------------------------
# tone OUT DURATION WAVE FREQ [extra sox effects...]
tone() {
    local file=$1 dur=$2 wave=$3 freq=$4
    shift 4
    sox -n -r $rate -c 1 "$file" synth "$dur" "$wave" "$freq" "$@"
}
# A short percussive chip click: two inharmonic partials with a fast decay.
click() { # click OUT FREQ
    tone "$work/c1.wav" 0.09 sine "$2" fade q 0.002 0.09 0.085
    tone "$work/c2.wav" 0.09 sine "$(($2 * 3 / 2))" fade q 0.002 0.06 0.055 vol 0.5
    sox -m "$work/c1.wav" "$work/c2.wav" "$1"
}
# Paper-like swish: filtered noise with a shaped envelope.
swish() { # swish OUT DURATION LOWPASS
    sox -n -r $rate -c 1 "$1" synth "$2" pinknoise lowpass "$3" highpass 600 fade q 0.01 "$2" "$(echo "$2 * 0.7" | bc -l)" vol 0.8
}
# Joins clips with a gap of silence (seconds) before each one after the first.
sequence() { # sequence OUT GAP IN...
    local target=$1 gap=$2
    shift 2
    local parts=()
    for clip in "$@"; do
        if ((${#parts[@]})); then
            sox -n -r $rate -c 1 "$work/gap_${#parts[@]}.wav" trim 0 "$gap"
            parts+=("$work/gap_${#parts[@]}.wav")
        fi
        parts+=("$clip")
    done
    sox "${parts[@]}" "$target"
}
# Plays a list of notes "FREQ:SECONDS" with a plucked voice; a FREQ of 0 is a rest.
melody() { # melody OUT WAVE NOTE...
    local target=$1 wave=$2
    shift 2
    local parts=() i=0
    for note in "$@"; do
        local freq=${note%%:*} dur=${note##*:}
        if [[ $freq == 0 ]]; then
            sox -n -r $rate -c 1 "$work/n$i.wav" trim 0 "$dur"
        else
            tone "$work/n$i.wav" "$dur" "$wave" "$freq" fade q 0.01 "$dur" "$(echo "$dur * 0.6" | bc -l)"
        fi
        parts+=("$work/n$i.wav")
        i=$((i + 1))
    done
    sox "${parts[@]}" "$target"
}
mix() { # mix OUT IN... (inputs of any length, padded)
    local target=$1
    shift
    sox -m "$@" "$target" norm -1
}

# --- Table effects (MainPlaying_SFX_List) ------------------------------------------------------
swish "$work/fold.wav" 0.35 3000
encode "$work/fold.wav" "$out/sfx/Fold_Card.ogg"

swish "$work/turn.wav" 0.12 6000
encode "$work/turn.wav" "$out/sfx/Card_Turn.ogg"

swish "$work/hand.wav" 0.22 4500
encode "$work/hand.wav" "$out/sfx/HandCard.ogg"

tone "$work/knock.wav" 0.12 sine 180 fade q 0.002 0.12 0.11 overdrive 10
sequence "$work/check.wav" 0.06 "$work/knock.wav" "$work/knock.wav"
encode "$work/check.wav" "$out/sfx/Hand_Check.ogg"

click "$work/k1.wav" 3100
click "$work/k2.wav" 3600
click "$work/k3.wav" 2800
encode "$work/k1.wav" "$out/sfx/Chip1.ogg"
sequence "$work/chip2.wav" 0.04 "$work/k1.wav" "$work/k2.wav"
encode "$work/chip2.wav" "$out/sfx/Chip2.ogg"
sequence "$work/chip3.wav" 0.03 "$work/k1.wav" "$work/k2.wav" "$work/k3.wav" "$work/k2.wav"
encode "$work/chip3.wav" "$out/sfx/Chip3.ogg"
encode "$work/k2.wav" "$out/sfx/BettingChips.ogg"
sequence "$work/move.wav" 0.015 "$work/k3.wav" "$work/k1.wav" "$work/k2.wav" "$work/k3.wav" "$work/k1.wav" "$work/k2.wav"
encode "$work/move.wav" "$out/sfx/ChipMove.ogg"

# The turn warning: a tick-tock second, played repeatedly and stopped by its name "Timer".
tone "$work/tick.wav" 0.07 square 1320 fade q 0.002 0.07 0.06 vol 0.35
tone "$work/tock.wav" 0.07 square 990 fade q 0.002 0.07 0.06 vol 0.35
sequence "$work/timer.wav" 0.43 "$work/tick.wav" "$work/tock.wav"
sox "$work/timer.wav" "$work/timer_pad.wav" pad 0 0.43
encode "$work/timer_pad.wav" "$out/sfx/Timer.ogg"

# A seat fills: a quick rising roll.
melody "$work/roll.wav" pluck 523:0.06 659:0.06 784:0.06 1047:0.25
encode "$work/roll.wav" "$out/sfx/DDiroll.ogg"

melody "$work/myturn.wav" sine 880:0.12 1319:0.35
encode "$work/myturn.wav" "$out/sfx/Myturn.ogg"

tone "$work/sd1.wav" 0.8 pluck 392 fade q 0.005 0.8 0.6
tone "$work/sd2.wav" 0.8 pluck 494 fade q 0.005 0.8 0.6
tone "$work/sd3.wav" 0.8 pluck 587 fade q 0.005 0.8 0.6
swish "$work/sdsw.wav" 0.25 5000
mix "$work/showdown.wav" "$work/sdsw.wav" "$work/sd1.wav" "$work/sd2.wav" "$work/sd3.wav"
encode "$work/showdown.wav" "$out/sfx/ShowDown.ogg"

tone "$work/chime.wav" 0.5 sine 1568 fade q 0.005 0.5 0.45 vol 0.6
sequence "$work/open.wav" 0.0 "$work/turn.wav" "$work/chime.wav"
encode "$work/open.wav" "$out/sfx/CardOpen.ogg"

swish "$work/flip.wav" 0.18 7000
sequence "$work/flipopen.wav" 0.02 "$work/flip.wav" "$work/k2.wav"
encode "$work/flipopen.wav" "$out/sfx/cardFlipOpen.ogg"

# --- Interface sounds --------------------------------------------------------------------------
melody "$work/login.wav" pluck 659:0.08 988:0.08 1319:0.4
encode "$work/login.wav" "$out/sfx/LoginStart.ogg"
tone "$work/push.wav" 0.06 sine 1200 fade q 0.002 0.06 0.05
encode "$work/push.wav" "$out/sfx/ButtonPush.ogg"
# Lobby: a start-type button, and a buy-in level picked.
melody "$work/startpush.wav" pluck 784:0.06 1175:0.16
encode "$work/startpush.wav" "$out/sfx/StartPush.ogg"
tone "$work/roomselect.wav" 0.08 sine 880 fade q 0.002 0.08 0.07
encode "$work/roomselect.wav" "$out/sfx/RoomSelect.ogg"

# --- Music (Match_BGM_List and the lobby) ------------------------------------------------------
# Victory: a short bright fanfare over a held chord.
melody "$work/v_lead.wav" pluck 523:0.15 659:0.15 784:0.15 1047:0.45 784:0.15 1047:0.9
tone "$work/v_c1.wav" 2.0 triangle 262 fade q 0.05 2.0 1.2 vol 0.5
tone "$work/v_c2.wav" 2.0 triangle 330 fade q 0.05 2.0 1.2 vol 0.5
tone "$work/v_c3.wav" 2.0 triangle 392 fade q 0.05 2.0 1.2 vol 0.5
mix "$work/victory.wav" "$work/v_lead.wav" "$work/v_c1.wav" "$work/v_c2.wav" "$work/v_c3.wav"
encode "$work/victory.wav" "$out/bgm/Victory.ogg"

# Start: a rising call to the table.
melody "$work/s_lead.wav" pluck 392:0.2 523:0.2 659:0.2 784:0.2 0:0.1 659:0.2 784:0.8
tone "$work/s_bass.wav" 2.1 triangle 131 fade q 0.05 2.1 1.0 vol 0.6
mix "$work/start.wav" "$work/s_lead.wav" "$work/s_bass.wav"
encode "$work/start.wav" "$out/bgm/Start.ogg"

# Lobby: a calm looping progression (C - Am - F - G), arpeggiated, twice.
bar() { # bar OUT ROOT THIRD FIFTH BASS
    melody "$1.arp.wav" pluck "$2":0.25 "$3":0.25 "$4":0.25 "$3":0.25 "$2":0.25 "$3":0.25 "$4":0.25 "$3":0.25
    tone "$1.bass.wav" 2.0 triangle "$5" fade q 0.05 2.0 0.4 vol 0.5
    sox -m "$1.arp.wav" "$1.bass.wav" "$1"
}
bar "$work/b1.wav" 523 659 784 131
bar "$work/b2.wav" 440 523 659 110
bar "$work/b3.wav" 349 440 523 87
bar "$work/b4.wav" 392 494 587 98
sox "$work/b1.wav" "$work/b2.wav" "$work/b3.wav" "$work/b4.wav" \
    "$work/b1.wav" "$work/b2.wav" "$work/b3.wav" "$work/b4.wav" "$work/lobby.wav" norm -3
encode "$work/lobby.wav" "$out/bgm/LobbyBackground.ogg"

echo "sounds written to $out"
