#!/usr/bin/env bash
# Installs what building, testing and the demo need (Debian packages);
# slurm-wlm and munge are for the cluster test (tests/cluster); chromium for
# the live view's browser test.
set -euo pipefail
packages=(g++ cmake make clang-format libgtest-dev libbenchmark-dev liblemon-dev libreadline-dev libfathom-dev pkg-config libcpp-httplib-dev nlohmann-json3-dev chromium clang libclang-rt-14-dev fairymax phalanx stockfish pgn-extract slurm-wlm munge)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
else
  echo "Please install these packages (as root): apt-get install ${missing[*]}" >&2
  exit 1
fi
