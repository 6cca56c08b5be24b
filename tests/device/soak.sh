#!/bin/sh
# Downloads over a faulty line: each one must end either with message 61 and
# the controller holding exactly the work, or with message 34. A success
# message over wrong memory fails the run.
#
#   tests/device/soak.sh PX3 [COUNT] [FAULT-RATE] [SPEED] [WORK]
#
# PX3 is the built px3 tool; COUNT downloads (default 50) at FAULT-RATE
# (default 0.005) in SPEED fast or normal (default fast). Without WORK a busy
# work is made with px3 import. Each download gets its own `px3 emulate
# --fault-rate R --seed N --memory ...`, whose memory is compared, after it
# stops, with what `px3 compile` makes of the work (parameter words 0..4 are
# the controller's calibration and not compared).
set -u
PX3=${1:?usage: soak.sh PX3 [COUNT] [FAULT-RATE] [SPEED] [WORK]}
COUNT=${2:-50}
RATE=${3:-0.005}
SPEED=${4:-fast}
WORK=${5:-}

DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT

if [ -z "$WORK" ]; then
    WORK=$DIR/work.ldr
    "$PX3" new -o "$WORK" || exit 2
fi
"$PX3" compile "$WORK" -o "$DIR/expected" || exit 2

SUCCESS_MSG="Download is successful."
FAILURE_MSG="Device does not respond or COM port error."
identical=0 failed=0 wrong=0 other=0
i=1
while [ "$i" -le "$COUNT" ]; do
    mem=$DIR/mem$i
    : >"$DIR/emu.out"
    "$PX3" emulate --fault-rate "$RATE" --seed "$i" --memory "$mem" >"$DIR/emu.out" 2>/dev/null &
    emu=$!
    port=
    tries=0
    while [ -z "$port" ] && [ "$tries" -lt 100 ]; do
        port=$(sed -n 's/^port: //p' "$DIR/emu.out")
        [ -n "$port" ] || sleep 0.05
        tries=$((tries + 1))
    done
    "$PX3" download "$WORK" --port "$port" --speed "$SPEED" --yes >"$DIR/out" 2>/dev/null
    kill -TERM "$emu"
    wait "$emu"
    if grep -q "$SUCCESS_MSG" "$DIR/out"; then
        if cmp -s "$mem.program.bin" "$DIR/expected.program.bin" \
            && cmp -s -i 10 "$mem.parameter.bin" "$DIR/expected.parameter.bin"; then
            identical=$((identical + 1))
            echo "download $i: message 61, memory identical"
        else
            wrong=$((wrong + 1))
            echo "download $i: MESSAGE 61 OVER WRONG MEMORY"
        fi
    elif grep -q "$FAILURE_MSG" "$DIR/out"; then
        failed=$((failed + 1))
        echo "download $i: message 34"
    else
        other=$((other + 1))
        echo "download $i: unexpected result: $(cat "$DIR/out")"
    fi
    i=$((i + 1))
done

echo "downloads: $COUNT at fault rate $RATE ($SPEED)"
echo "verified identical: $identical"
echo "message 34: $failed"
echo "success over wrong memory: $wrong"
echo "other: $other"
[ "$wrong" -eq 0 ] && [ "$other" -eq 0 ]
