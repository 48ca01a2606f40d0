#!/usr/bin/env bash
# Delivery check of the analytics outbox against the local collector: the game (Release build, headless
# autoplay) is killed with SIGKILL at random moments over several restarts on one data folder, the collector is
# stopped for part of the run, and a last run plays to its end. Then every installation's records must be in
# the database exactly once with no number missing (ids are "<installation>-<1, 2, 3 ...>"), up to the last
# number the game's outbox handed out.
#   tools/analytics-collector/check-delivery.sh [rounds]     (default 12; needs sqlite3)
# A headless five-level run takes well under a second, so the kills fall within 0.05 to 0.65 s of each start.
set -euo pipefail
cd "$(dirname "$0")/../.."
rounds="${1:-12}"
bin="${DROWSEL:-build/release/app/drowsel}"
collector="${COLLECTOR:-build/release/tools/analytics-collector/analytics-collector}"
port="${ANALYTICS_PORT:-8799}"
work="$(mktemp -d)"
db="$work/analytics.db"
data="$work/data"
endpoint="http://127.0.0.1:$port"
cpid=""

start_collector() {
  "$collector" --db "$db" --port "$port" >>"$work/collector.log" 2>&1 &
  cpid=$!
  for _ in $(seq 50); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && return 0
    sleep 0.1
  done
  echo "check-delivery: the collector did not start" >&2
  exit 1
}
stop_collector() {
  kill "$cpid" 2>/dev/null || true
  wait "$cpid" 2>/dev/null || true
  cpid=""
}
trap 'stop_collector' EXIT

start_collector
for round in $(seq "$rounds"); do
  # The collector is away for the middle third of the rounds.
  if [ "$round" -eq $((rounds / 3 + 1)) ]; then stop_collector; echo "round $round: collector stopped"; fi
  if [ "$round" -eq $((2 * rounds / 3 + 1)) ]; then start_collector; echo "round $round: collector started"; fi
  "$bin" --headless --autoplay --levels 5 --data-dir "$data" --analytics-endpoint "$endpoint" >"$work/game-$round.log" 2>&1 &
  gpid=$!
  delay="$(awk -v seed="$RANDOM" 'BEGIN { srand(seed); printf "%.2f", 0.05 + rand() * 0.6 }')"
  sleep "$delay"
  if kill -9 "$gpid" 2>/dev/null; then
    echo "round $round: killed after ${delay}s"
  else
    echo "round $round: ended by itself before ${delay}s"
  fi
  wait "$gpid" 2>/dev/null || true
done
[ -n "$cpid" ] || start_collector
"$bin" --headless --autoplay --levels 5 --data-dir "$data" --analytics-endpoint "$endpoint" >"$work/game-final.log" 2>&1
echo "final run: completed"
stop_collector

last_seq="$(sed -E 's/.*"lastSeq":([0-9]+).*/\1/' "$data/analytics_outbox.state")"
pending="$(cat "$data"/analytics_outbox.*.jsonl 2>/dev/null | wc -l)"
read -r stored distinct lowest highest resent <<<"$(sqlite3 -separator ' ' "$db" \
  "SELECT COUNT(*), COUNT(DISTINCT id), MIN(CAST(substr(id, instr(id, '-') + 1) AS INTEGER)),
          MAX(CAST(substr(id, instr(id, '-') + 1) AS INTEGER)), COALESCE(SUM(received - 1), 0) FROM records;")"
echo "stored $stored records ($distinct distinct ids, numbers $lowest..$highest); outbox handed out up to $last_seq;" \
     "still pending $pending; resent and recognised $resent"
"$collector" --db "$db" --report
if [ "$stored" -ne "$distinct" ] || [ "$lowest" -ne 1 ] || [ "$highest" -ne "$stored" ] || [ "$highest" -ne "$last_seq" ] ||
   [ "$pending" -ne 0 ]; then
  echo "check-delivery: FAILED (records in $work)" >&2
  exit 1
fi
echo "check-delivery: no record lost, none stored twice (work folder $work)"
