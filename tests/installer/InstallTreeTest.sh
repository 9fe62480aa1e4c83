#!/usr/bin/env bash
# The built tree installed as a user installs it: scripts/install.sh into its
# default prefix under a temporary home folder, the installation tool run again and
# then on a changed file, and the installed program started offscreen on a
# sample project, where it must take its libraries, office plug-in, language
# pack and standards database from the installation and nothing from the build.
#   InstallTreeTest.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
src=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/gravolux-install-XXXXXX")
export HOME=$work/home
prefix=$HOME/.local/opt/gravolux
export XDG_DATA_HOME=$HOME/.local/share XDG_CONFIG_HOME=$HOME/.config XDG_CONFIG_DIRS=$work/xdg
mkdir -p "$HOME" "$work/xdg"

checks=0
failures=0
program_pid=
check() { # check "what" command...
    local what=$1
    shift
    checks=$((checks + 1))
    if "$@"; then
        echo "ok: $what"
    else
        failures=$((failures + 1))
        echo "FAILED: $what"
    fi
}
finish() {
    if [ -n "$program_pid" ] && kill -0 "$program_pid" 2>/dev/null; then
        kill "$program_pid"
        wait "$program_pid" 2>/dev/null
    fi
    echo "$((checks - failures)) passed, $failures failed"
    if [ $failures -eq 0 ]; then
        rm -rf "$work"
        exit 0
    fi
    echo "the installation and the outputs are kept in $work"
    exit 1
}
has() { grep -qF -- "$2" "$1"; }
lacks() { ! grep -qF -- "$2" "$1"; }

# What the build ships: its versioned libraries and plug-ins.
shipped=()
for file in "$build"/bin/lib*.so.[0-9]* "$build"/bin/*.plugin; do
    [ -f "$file" ] && shipped+=("$(basename "$file")")
done
check "the build ships the engine, the user interface and the office plug-in" \
    test "${#shipped[@]}" -ge 3
manifest=$build/bin/dorrinkale.manifest
for name in "${shipped[@]}"; do
    check "the manifest lists $name" grep -qE "^[0-9a-f]{64}  $name\$" "$manifest"
done

# 1. The installation: everything installed, the plug-in registered.
bash "$src/scripts/install.sh" --from "$build" >"$work/install.out" 2>"$work/install.err"
check "install.sh ends with 0" test $? -eq 0
if [ $failures -ne 0 ]; then
    tail -n 20 "$work/install.out" "$work/install.err"
    finish
fi
for name in "${shipped[@]}"; do
    check "$name is installed" has "$work/install.out" "$name: installed version"
done
check "the office plug-in is registered" has "$work/install.out" "gravolux_office.plugin: registered"
check "the installed files are the listed ones" \
    bash -c "cd '$prefix/lib/gravolux' && sha256sum --quiet -c '$prefix/bin/dorrinkale.manifest'"

desktop=$XDG_DATA_HOME/applications/gravolux.desktop
check "the menu entry is in the user's data folder" test -f "$desktop"
check "the menu entry starts the installed program" has "$desktop" "Exec=\"$prefix/bin/gravolux\" %f"
check "the menu entry is valid" desktop-file-validate "$desktop"
check "the icon is installed" test -f "$XDG_DATA_HOME/icons/hicolor/scalable/apps/gravolux.svg"
check "*.grx files are project files" has "$XDG_DATA_HOME/mime/globs2" "application/x-gravolux-project:*.grx"
check "*.wdx files are project files" has "$XDG_DATA_HOME/mime/globs2" "application/x-gravolux-project:*.wdx"
check "the desktop knows the program opens project files" \
    has "$XDG_DATA_HOME/applications/mimeinfo.cache" "application/x-gravolux-project=gravolux.desktop;"
check "project files open with the program by default" \
    test "$(xdg-mime query default application/x-gravolux-project)" = gravolux.desktop

# The report languages: the installation's settings for all users name the
# installed report template and word file (the program has no others).
allusers=$prefix/data/settings/AllUsers.ini
check "the installation's settings for all users are installed" test -f "$allusers"
check "they name the installed report template" \
    has "$allusers" "English\\Report=\"$prefix/data/templates/Report_English.rtf\""
check "they name the installed word file" has "$allusers" "English\\Words=\"$prefix/data/words/Words_English.txt\""
check "the report template they name is installed" test -f "$prefix/data/templates/Report_English.rtf"
check "the word file they name is installed" test -f "$prefix/data/words/Words_English.txt"

# 2. Again: nothing to do.
"$prefix/bin/dorrinkale" --verbose >"$work/again.out" 2>"$work/again.err"
check "the second run ends with 0" test $? -eq 0
check "the second run reports no problem" test ! -s "$work/again.err"
for name in "${shipped[@]}"; do
    check "$name is already installed" has "$work/again.out" "$name: already installed"
done
check "the second run installs nothing" lacks "$work/again.out" "installed version"

# 3. A shipped file changed after the build: refused, the installed copy kept.
changed=libgravolux_ui.so.1
cp "$prefix/bin/$changed" "$work/$changed.orig"
printf 'x' >>"$prefix/bin/$changed"
"$prefix/bin/dorrinkale" >"$work/changed.out" 2>"$work/changed.err"
check "a changed file ends the run with 1" test $? -eq 1
check "the changed file is refused with its message" has "$work/changed.err" \
    "$changed: Not shipped with this tool (its checksum is not the one listed in dorrinkale.manifest)"
check "the installed copy stays the listed one" \
    bash -c "cd '$prefix/lib/gravolux' && sha256sum --quiet -c '$prefix/bin/dorrinkale.manifest'"
cp "$work/$changed.orig" "$prefix/bin/$changed"

# 4. A prefix outside the home folder, its name holding characters the desktop
# entry must escape. The desktop does not look in its share/ folder: the script
# says what to add to XDG_DATA_DIRS.
odd="$work/system/Grav \$HOME \`x\` \"q\""
XDG_DATA_DIRS=/usr/local/share:/usr/share bash "$src/scripts/install.sh" --from "$build" "$odd" \
    >"$work/odd.out" 2>"$work/odd.err"
check "install.sh installs into a prefix outside the home folder" test $? -eq 0
# The line it prints for ~/.profile, read by a shell as a login reads it, gives
# the folder's name as it is: nothing of it expanded.
profile_line=$(sed -n 's/^    \(XDG_DATA_DIRS=.*\)$/\1/p' "$work/odd.out")
check "it says what to add to XDG_DATA_DIRS" test -n "$profile_line"
check "a shell reading that line gets the folder's name as it is" \
    test "$(env -i sh -c "$profile_line; printf '%s' \"\$XDG_DATA_DIRS\"")" = "$odd/share:/usr/local/share:/usr/share"
check "it does not say that the desktop knows the program" lacks "$work/odd.out" "the desktop knows it"
odd_entry=$odd/share/applications/gravolux.desktop
check "that menu entry is valid" desktop-file-validate "$odd_entry"
# GLib reads the menu entry as the desktop does: the program it starts, here a
# stand-in that writes down its own path, must be the one of that prefix.
printf '#!/bin/sh\nprintf "%%s\\n" "$0" >"$GRAVOLUX_LAUNCHED"\n' >"$odd/bin/gravolux"
GRAVOLUX_LAUNCHED=$work/launched gio launch "$odd_entry" >"$work/launch.out" 2>&1
for _ in $(seq 1 100); do
    [ -s "$work/launched" ] && break
    sleep 0.1
done
check "that menu entry starts the program of that prefix" test "$(cat "$work/launched" 2>/dev/null)" = "$odd/bin/gravolux"
check "a prefix with a backslash is refused before anything is installed" \
    bash -c "! bash '$src/scripts/install.sh' --from '$build' '$work/back\\slash' 2>'$work/back.err' && test ! -e '$work/back\\slash'"

# 5. The installed program. Its language pack is the installed one: without it
# the program stops at once (it has no other, the settings being its own).
cp "$src/tests/data/document/slope.txt" "$work/slope.txt"
pack=$prefix/data/lang/English.rcc
mv "$pack" "$work/English.rcc"
QT_QPA_PLATFORM=offscreen timeout 120 "$prefix/bin/gravolux" "$work/slope.txt" >/dev/null 2>&1
check "without its installed language pack the program stops" test $? -eq 1
mv "$work/English.rcc" "$pack"

# On a sample project. The program loads its office plug-in once its start-up
# is done, and lists the project among its recent files once it has opened it:
# a program that ended or stopped at a message gets to neither.
settings=$XDG_CONFIG_HOME/Tolvenhart/Gravolux.ini
QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 "$prefix/bin/gravolux" "$work/slope.txt" \
    >"$work/program.out" 2>"$work/program.err" &
program_pid=$!
plugin=$prefix/lib/gravolux/gravolux_office.plugin
for _ in $(seq 1 1200); do
    kill -0 "$program_pid" 2>/dev/null || break
    grep -qF "$plugin" "/proc/$program_pid/maps" 2>/dev/null && grep -qF "$work/slope.txt" "$settings" 2>/dev/null &&
        break
    sleep 0.1
done
cp "/proc/$program_pid/maps" "$work/program.maps" 2>/dev/null || : >"$work/program.maps"
ls -l "/proc/$program_pid/fd" >"$work/program.fds" 2>/dev/null || : >"$work/program.fds"
check "the installed program is running" kill -0 "$program_pid"
check "the program has opened the sample project" has "$settings" "File1=$work/slope.txt"
for name in "${shipped[@]}"; do
    check "the program uses the installed $name" has "$work/program.maps" "$prefix/lib/gravolux/$name"
done
check "the program has the installed standards database open" has "$work/program.fds" "$prefix/bin/standards.sqlite"
check "the program uses nothing of the build tree" lacks "$work/program.maps" "$build/"
finish
