#!/usr/bin/env bash
# Sets up, builds and runs every test, then builds and runs them all again with
# AddressSanitizer and UndefinedBehaviorSanitizer; exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
# Each phase's wall time, printed at the end.
sureler=()
basla=$(date +%s)
asama() {
  local simdi
  simdi=$(date +%s)
  sureler+=("$(printf '%-34s %5d s' "$1" $((simdi - basla)))")
  basla=$simdi
}
./scripts/setup.sh packages
asama "set-up"
./scripts/setup.sh
asama "build"
derle=${PRAVIO_BUILD_DIR:-build}
asan=${PRAVIO_ASAN_BUILD_DIR:-build-asan}
export QTWEBENGINE_DISABLE_SANDBOX=1
# WebEngine draws under Xvfb only with software rendering.
export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:---disable-gpu}"

sonuc=0
ctest --test-dir "$derle" --output-on-failure -j"$(nproc)" "$@" || sonuc=1
asama "tests"

# Sanitizer build: its own folder, no benchmarks, the tests' own objects taken
# from the first tree. A fault aborts the program that has it, so its test
# fails; leaks are reported at exit. Built after the first pass: built beside
# it, it kept every core busy, and the editor's window tests want some idle.
cmake -S . -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPRAVIO_SANITIZE=ON -DPRAVIO_BENCH=OFF \
  -DPRAVIO_TEST_OBJECTS_FROM="$(cd "$derle" && pwd)" >/dev/null
cmake --build "$asan" -- -j"$(nproc)"
asama "sanitizer build"
bastir="$(pwd)/tests/lsan.supp"
export PRAVIO_TEST_BEKLEME_CARPAN=4
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$bastir:print_suppressions=0"
asan_secenek="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=0"
# Mesa unloads its driver before the leak check at exit, which leaves the
# driver's own leaks without a module name to suppress them by: kept loaded,
# they are named and suppressed like the other system libraries'. Only the
# programs that draw with OpenGL get it: preloaded into every child it slows
# them all and breaks some (vsftpd).
surucu=/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so
onyukle=""
gl_secenek="$asan_secenek"
if [ -f "$surucu" ]; then
  onyukle="$surucu${LD_PRELOAD:+:$LD_PRELOAD}"
  gl_secenek="$asan_secenek:verify_asan_link_order=0"
fi
gl='^(engine_|studio_xtest_)'
ASAN_OPTIONS="$asan_secenek" ctest --test-dir "$asan" --output-on-failure -j"$(nproc)" -E "$gl" "$@" || sonuc=1
ASAN_OPTIONS="$gl_secenek" LD_PRELOAD="$onyukle" \
  ctest --test-dir "$asan" --output-on-failure -j"$(nproc)" -R '^engine_' "$@" || sonuc=1
# The Chromium inside WebEngine frees some objects with a size other than the
# one it allocated them with; that check is off for the editor's window tests only.
# The editor's differential test ran its whole seed set above; here two of its
# seeds look for memory faults, which keeps the slow sanitized page in time.
# The largest-script test is about size, which the first pass shows: sanitized,
# the engine's layout of 27 MB alone outlasts a test's time limit. The lost-change
# test drops every message of the page for a while, the answers the editor waits
# for among them; at the sanitized pace one falls into that while and the editor
# waits for it until cancelled, so it runs in the first pass only.
GTEST_FILTER="${GTEST_FILTER:--BelgeFarkTest.ALostChangeIsFoundByTheDigestAndMendedFromThePage}" \
PRAVIO_FARK_TOHUM="${PRAVIO_FARK_TOHUM:-1,2}" \
  ASAN_OPTIONS="$gl_secenek:new_delete_type_mismatch=0" LD_PRELOAD="$onyukle" \
  ctest --test-dir "$asan" --output-on-failure -j"$(nproc)" -R '^studio_xtest_' -E '^studio_xtest_AnaEkranBuyukBetik$' "$@" || sonuc=1
asama "sanitizer tests"
echo "Phase times ($(nproc) cores):"
printf '  %s\n' "${sureler[@]}"
exit $sonuc
