#!/bin/sh
# The phone build's analytics reach the collector end to end: the game runs headless as the phone for a few
# frames against a collector on a free loopback port, then the report must show the start-up records.
set -eu
game="$1"; collector="$2"; work="$3"
rm -rf "$work"; mkdir -p "$work"
"$collector" --db "$work/analytics.db" --port 0 >"$work/collector.log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
port=""
for _ in $(seq 100); do
  port="$(sed -n 's|.*listening on http://127.0.0.1:\([0-9]*\).*|\1|p' "$work/collector.log")"
  [ -n "$port" ] && break
  sleep 0.05
done
[ -n "$port" ] || { echo "the collector did not start"; cat "$work/collector.log"; exit 1; }
"$game" --headless --platform android --frames 120 --data-dir "$work/data" --analytics-endpoint "http://127.0.0.1:$port"
kill "$pid"; wait "$pid" 2>/dev/null || true
"$collector" --db "$work/analytics.db" --report
