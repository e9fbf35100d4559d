#!/usr/bin/env bash
# make run builds RUX and ruxtool and nothing else before RUX starts: not the tests, the
# benchmarks or the fuzz targets (those are make test's).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
fail() { echo "FAIL: $*"; exit 1; }
plan=$(make -s -n -C "$root" run)
builds=$(grep -E '^cmake --build' <<<"$plan") || fail "make run builds nothing: $plan"
[ "$(wc -l <<<"$builds")" = 1 ] || fail "more than one build: $builds"
[[ "$builds" == *"--target rux ruxtool" ]] || fail "make run builds more than rux and ruxtool: $builds"
grep -qF './build/rux' <<<"$plan" || fail "make run does not start RUX: $plan"
# The two targets need none of the test programs.
build=${1:-$root/build}
if [ -f "$build/build.ninja" ]; then
  # Paths inside the checkout, so that a checkout's own folder name cannot match.
  needed=$(ninja -C "$build" -t inputs rux ruxtool 2>/dev/null | sed "s|^$root/||" || true)
  if grep -qE '_tests|rux_bench|fuzz' <<<"$needed"; then fail "rux or ruxtool depends on a test"; fi
fi
echo "PASS"
