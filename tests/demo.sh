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
run zunV2 version --help
run zunV2 nothing
echo "# managed mode: the uninstall notice is missing from the tree but runs by name"
ZUN_MODE=managed run zunV2 help
ZUN_MODE=managed run zunV2 senduninstallnotification
run zun
