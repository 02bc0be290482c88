#!/usr/bin/env bash
# A short session of both programs against a throwaway state folder.
set -u
bin="${1:?folder of the built programs}"
export ZUN_HOME="$(mktemp -d)"
trap 'rm -rf "$ZUN_HOME"' EXIT

run() {
    echo "\$ $*"
    "$bin/$@"
    echo "[exit status $?]"
    echo
}

run zunV2
run zunV2 version
run zun
