#!/usr/bin/env bash
# Sets up, builds and runs Vantrel on Debian 12.
#   ./dev.sh run            install what is missing, build, start the application
#   ./dev.sh test           install what is missing, build, run the whole test suite
#   ./dev.sh test-sanitize  the same in a build with AddressSanitizer and UBSan
#   ./dev.sh bench          build in release mode and run the performance benchmark
set -euo pipefail
cd "$(dirname "$0")"

# xcb's pkg-config file reads those of xau, xdmcp and xproto as well. The
# tests also run the program under a virtual X server (xvfb, xauth) with a
# window manager (openbox), and look at and move its windows there
# (x11-utils, xdotool).
PACKAGES=(cmake ninja-build g++ pkg-config
          qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-svg-dev qt6-qpa-plugins libqt6svg6 libqt6test6
          libicu-dev libfontconfig-dev libxcb1-dev libxau-dev libxdmcp-dev x11proto-dev
          fonts-dejavu-core xvfb xauth x11-utils openbox xdotool)

install_missing() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build() { # build-dir, extra cmake arguments...
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja "$@"
    cmake --build "$dir" --parallel "$(nproc)"
}

run_tests() { # build-dir
    ctest --test-dir "$1" --output-on-failure --parallel "$(nproc)"
}

case "${1:-}" in
run)
    install_missing
    build build
    exec ./build/vantrel
    ;;
test)
    install_missing
    build build
    run_tests build
    ;;
test-sanitize)
    install_missing
    build build-asan -DVANTREL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
    export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
    run_tests build-asan
    ;;
bench)
    install_missing
    build build-bench -DCMAKE_BUILD_TYPE=Release -DVANTREL_BUILD_TESTS=OFF -DVANTREL_BUILD_BENCH=ON
    ./build-bench/bench/vantrel_bench
    ;;
*)
    echo "usage: $0 run | test | test-sanitize | bench" >&2
    exit 2
    ;;
esac
