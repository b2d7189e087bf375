#!/usr/bin/env bash
# Plays scenario scripts against the real executable, one after the other on one fresh save
# folder, as a player who closes the game and opens it again between them.
#
#   run-scenarios.sh BINARY [--expect-status N] [--expect-output REGEX] [--replay] SCRIPT...
#
# A script's first lines may say how the game is started: "-- dino-shooter: --consent accept".
# Every script but the last must pass; the last must end with the expected status (0 by
# default) and, when asked, print a line matching REGEX. With --replay, the last script's run
# is written to a transcript and played again, which must match.
set -euo pipefail

binary=$1
shift
expect_status=0
expect_output=
replay=false
while [[ $# -gt 0 && $1 == --* ]]; do
    case $1 in
        --expect-status) expect_status=$2; shift 2 ;;
        --expect-output) expect_output=$2; shift 2 ;;
        --replay) replay=true; shift ;;
        *) echo "run-scenarios.sh: unknown option $1" >&2; exit 2 ;;
    esac
done

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

options_of() {
    sed -n 's/^-- dino-shooter: //p' "$1" | head -n 1
}

count=$#
index=0
for script in "$@"; do
    index=$((index + 1))
    # shellcheck disable=SC2046
    set +e
    extra=()
    if [[ $index -eq $count && $replay == true ]]; then
        extra=(--transcript "$data/run.jsonl")
    fi
    output=$("$binary" --data-dir "$data/save" --seed 7 $(options_of "$script") \
        --script "$script" "${extra[@]}" 2>&1)
    status=$?
    set -e
    want=0
    [[ $index -eq $count ]] && want=$expect_status
    if [[ $status -ne $want ]]; then
        echo "$output" | tail -n 40
        echo "run-scenarios.sh: $script ended with status $status, not $want" >&2
        exit 1
    fi
    if [[ $index -eq $count && -n $expect_output ]] && ! grep -Eq -- "$expect_output" <<<"$output"; then
        echo "$output" | tail -n 40
        echo "run-scenarios.sh: $script printed no line matching: $expect_output" >&2
        exit 1
    fi
    echo "$output" | grep -E '^Scenario ' || true
done

if [[ $replay == true ]]; then
    "$binary" --replay "$data/run.jsonl" 2>/dev/null | tee "$data/replay.txt"
    grep -q '^The replay matches the run' "$data/replay.txt"
    # A transcript whose run did something else (one stored value changed) must not match.
    sed -E '0,/"event":"pref"(.*)"value":"0"/s//"event":"pref"\1"value":"9"/' \
        "$data/run.jsonl" >"$data/tampered.jsonl"
    set +e
    "$binary" --replay "$data/tampered.jsonl" >"$data/tampered.txt" 2>/dev/null
    status=$?
    set -e
    cat "$data/tampered.txt"
    [[ $status -eq 1 ]] && grep -q '^The replay differs: frame [0-9]*: the run had' "$data/tampered.txt"
fi
