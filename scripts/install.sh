#!/usr/bin/env bash
# Builds Gravolux and installs it under a prefix, runs the installation tool
# (dorrinkale puts the shared libraries and the office plug-in shipped beside it
# into the program's library folder and registers the plug-in), and registers
# the program with the desktop so that a file manager opens project files with it.
#   scripts/install.sh [prefix]                 default: ~/.local/opt/gravolux
#   scripts/install.sh --from BUILD [prefix]    install BUILD as it is built
# A prefix under the home folder is a user's installation: the menu entry, the
# icon and the type of project files then go to the user's data folder
# (${XDG_DATA_HOME:-~/.local/share}) as well. Any other prefix is used only when
# it is named, and gets them in its own share/ folder: the script says how to
# add that folder to XDG_DATA_DIRS when the desktop does not look there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

build=""
if [ "${1:-}" = "--from" ]; then
    [ $# -ge 2 ] || { echo "install.sh: --from needs the build folder" >&2; exit 2; }
    build=$(cd "$2" && pwd)
    shift 2
fi
[ $# -le 1 ] || { echo "usage: scripts/install.sh [--from BUILD] [prefix]" >&2; exit 2; }
[ -n "${HOME:-}" ] || { echo "install.sh: HOME is not set; name the prefix" >&2; exit 2; }
prefix=${1:-$HOME/.local/opt/gravolux}
case "$prefix" in
*\\* | *$'\n'*)
    # cmake --install takes a backslash for a folder separator.
    echo "install.sh: a prefix with a backslash or a line break cannot be installed: $prefix" >&2
    exit 2
    ;;
esac
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)

if [ -z "$build" ]; then
    "$root/scripts/build.sh" --program
    build="$root/build"
fi
cmake --install "$build" --prefix "$prefix"

# The libraries and the plug-in into <prefix>/lib/gravolux.
"$prefix/bin/dorrinkale" --verbose

# The desktop: the entry, the icon and the type, where the desktop looks.
home=$(cd "$HOME" && pwd)
share="$prefix/share"
user=0
case "$prefix/" in
"$home"/*)
    user=1
    user_share=${XDG_DATA_HOME:-$home/.local/share}
    if [ "$user_share" != "$share" ]; then
        for file in applications/gravolux.desktop icons/hicolor/scalable/apps/gravolux.svg \
                    mime/packages/gravolux.xml; do
            mkdir -p "$(dirname "$user_share/$file")"
            cp "$share/$file" "$user_share/$file"
        done
        share=$user_share
    fi
    ;;
esac
for tool in update-mime-database update-desktop-database; do
    command -v "$tool" >/dev/null || {
        echo "install.sh: $tool is missing (scripts/install-deps.sh installs it)" >&2
        exit 1
    }
done
update-mime-database "$share/mime"
update-desktop-database "$share/applications"
if [ $user = 1 ] && command -v xdg-mime >/dev/null; then
    # The user's own choice of program for project files.
    xdg-mime default gravolux.desktop application/x-gravolux-project
fi
# The desktop looks for menu entries and types in the user's data folder and in
# the folders of XDG_DATA_DIRS only.
data_dirs=${XDG_DATA_DIRS:-/usr/local/share:/usr/share}
case ":$data_dirs:" in
*":$share:"* | *":$share/:"*) searched=1 ;;
*) searched=$user ;;
esac
if [ "$searched" = 1 ]; then
    echo "Gravolux is installed in $prefix; the desktop knows it through $share."
else
    echo "Gravolux is installed in $prefix. The desktop does not look in $share yet:"
    echo "add that folder to XDG_DATA_DIRS in the environment of the desktop session, for"
    echo "every user in /etc/environment, for one in ~/.profile, as the line"
    # Single quotes, so that a shell reading the line takes a "$" or "`" of the
    # folder's name as it is; a single quote of the name is written as '\''.
    quoted=$(printf '%s' "$share:$data_dirs" | sed "s/'/'\\\\''/g")
    echo "    XDG_DATA_DIRS='$quoted'"
    echo "and log in again; until then the menu entry and the type of project files are"
    echo "not known to the desktop."
fi
