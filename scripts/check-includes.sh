#!/usr/bin/env bash
# Fails on an include that runs upward. The order of the folders is the order of
# the rows of the README's layout table, lowest first: a C++ file may include from
# its own folder and from the folders above it in the table, never from one below.
#   scripts/check-includes.sh [ROOT]     ROOT defaults to this checkout
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}

order=$(sed -n '/^## Layout/,/^## /p' "$root/README.md" |
            sed -nE 's/^\| `([A-Za-z0-9_]+)\/` \|.*/\1/p' | paste -sd ' ')
if [ -z "$order" ]; then
    echo "check-includes: no layout table in $root/README.md" >&2
    exit 2
fi

folders=()
for folder in $order; do
    [ -d "$root/$folder" ] && folders+=("$folder")
done

cd "$root"
grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.c' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][A-Za-z0-9_]+/' "${folders[@]}" |
    awk -v order="$order" '
        BEGIN { n = split(order, names, " "); for (i = 1; i <= n; ++i) rank[names[i]] = i }
        {
            split($0, parts, ":")
            file = parts[1]; line = parts[2]
            folder = file; sub(/\/.*/, "", folder)
            target = $0; sub(/^[^:]*:[^:]*:[[:space:]]*#[[:space:]]*include[[:space:]]*["<]/, "", target)
            sub(/\/.*/, "", target)
            if ((target in rank) && rank[target] > rank[folder]) {
                printf "%s:%s: %s/ includes %s/, a folder listed after it in the README'"'"'s layout table\n", file, line, folder, target
                ++upward
            }
        }
        END {
            if (upward) { printf "check-includes: %d include(s) run upward\n", upward > "/dev/stderr"; exit 1 }
            print "check-includes: every include runs downward (" order ")"
        }'
