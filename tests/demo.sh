#!/usr/bin/env bash
# A short session of both programs against a throwaway state folder.
set -u
bin="${1:?folder of the built programs}"
export ZUN_HOME="$(mktemp -d)"
# A second installation, for the configuration the first one exports.
second_home="$(mktemp -d)"
trap 'rm -rf "$ZUN_HOME" "$second_home"' EXIT
# One stored backup plan, as the service keeps it, for the plan commands below.
cp -R "$(dirname "$0")/fixtures/demo-plans/." "$ZUN_HOME/"

# Runs one command line, as in `run [NAME=value ...] program arguments...`, and echoes it first, quoted
# so that it can be pasted into a shell.
run() {
    local assignments=()
    while [[ $1 == [A-Z_]*=* ]]; do
        assignments+=("$1")
        shift
    done
    local line="\$"
    for assignment in "${assignments[@]}"; do
        line+=" ${assignment%%=*}=$(printf '%q' "${assignment#*=}")"
    done
    line+=$(printf ' %q' "$@")
    echo "$line"
    env "${assignments[@]}" "$bin/$1" "${@:2}"
    echo "[exit status $?]"
    echo
}

run zunV2
run zunV2 version
run zunV2 version --help
run zunV2 nothing
echo "# managed mode: the uninstall notice is missing from the tree but runs by name"
run ZUN_MODE=managed zunV2 help
run ZUN_MODE=managed zunV2 senduninstallnotification
run zun
run zun VERSION
echo "# a file-system account: added on a folder of the demo's state, listed and shown"
run zunV2 account add filesystem -n "Demo disk" -f "$ZUN_HOME/disk" -p demo
run zunV2 account list
run zunV2 account info -n "Demo disk"
echo "# the plan of the demo's state folder: listed, started, shown while it runs, stopped"
run zunV2 plan list -b -r
run zunV2 plan start -n "Demo documents"
run zunV2 plan details -n "Demo documents" --progress
run zunV2 plan stop -n "Demo documents"
run zunV2 plan list -b
run zunV2 plan stop -n "Demo documents"
echo "# a backup plan made from options on the demo's storage account, edited, and shown"
mkdir -p "$ZUN_HOME/projects" && echo "first draft" > "$ZUN_HOME/projects/notes.txt"
run zunV2 plan create_backup -a "Demo storage" -f nbf -s "$ZUN_HOME/projects" -n "Demo projects" \
    --schedule true --occurs-at-value 21:30 -c
run zunV2 plan edit_backup -n "Demo projects" --compression true --subject "Demo projects report" -c
run zunV2 plan details -n "Demo projects"
echo "# the diagnostic logs saved into a folder of the demo's state, and the archive they went into"
# The collector builds the archive in the temporary folder: keep that inside the state too.
mkdir -p "$ZUN_HOME/tmp"
run TMPDIR="$ZUN_HOME/tmp" zunV2 feedback save-log -p "$ZUN_HOME/diagnostics"
echo "\$ ls -l $ZUN_HOME/diagnostics"
ls -l "$ZUN_HOME/diagnostics"
echo "# a setting changed, the whole configuration exported, and imported by a second installation"
run zunV2 config set threadcount -v 8
run zunV2 config get threadcount
mkdir -p "$ZUN_HOME/export"
run zunV2 config export -p "$ZUN_HOME/export/demo"
exported="$ZUN_HOME/export/demo.zunconfiguration"
run ZUN_HOME="$second_home" zunV2 config import -p "$exported"
run ZUN_HOME="$second_home" zunV2 config get threadcount
run ZUN_HOME="$second_home" zunV2 plan list -b
echo "# zun follows a run of the plan made above: a JSON line per change, until SIGINT ends it"
run zunV2 plan start -n "Demo projects"
echo "\$ zun status -json -r 1    # SIGINT after 5 s"
timeout --preserve-status -s INT 5 "$bin/zun" status -json -r 1
echo "[exit status $?]"
echo
echo "# the restore point that run made, in the repository of the demo's storage account"
# The status of a backup plan as the plan list shows it.
plan_status() {
    "$bin/zunV2" plan list -b | awk -v name="Display name: $1" \
        'index($0, name) {found = 1} found && $1 == "Status:" {print $2; exit}'
}
for _ in $(seq 60); do
    [ "$(plan_status "Demo projects")" = Running ] || break
    sleep 1
done
run zunV2 storage list -a "Demo storage"
run zunV2 storage list -a "Demo storage" -b "Demo projects"
# The walk goes one level deeper for each item named: the generation by its id, the restore
# point by its time as the listing shows it.
generation="$("$bin/zunV2" storage list -a "Demo storage" -b "Demo projects" |
    sed -n 's/^\t\tGeneration: .* \({[0-9a-f-]*}\).*/\1/p' | head -n 1)"
run zunV2 storage list -a "Demo storage" -b "Demo projects" -g "$generation"
point="$("$bin/zunV2" storage list -a "Demo storage" -b "Demo projects" -g "$generation" |
    sed -n 's/^\t\t\tRestore point: ([A-Za-z]*) //p' | head -n 1)"
run zunV2 storage list -a "Demo storage" -b "Demo projects" -g "$generation" -r "$point"
