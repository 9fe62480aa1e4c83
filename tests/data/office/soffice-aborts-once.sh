#!/bin/sh
# Stands in for the office's start program (soffice) in the tests. The first
# start aborts (signal 6) after leaving a half-made profile, as LibreOffice may
# on its first start on a new machine; every later start runs the office.
# STAND_IN_OFFICE: the office's own start program. STAND_IN_LOG: a line a start,
# "aborted" or "started" and the profile the start was given.
profile=
for argument in "$@"; do
    case "$argument" in
    -env:UserInstallation=file://*) profile=${argument#-env:UserInstallation=file://} ;;
    esac
done
if [ ! -s "$STAND_IN_LOG" ]; then
    echo "aborted $profile" >>"$STAND_IN_LOG"
    mkdir -p "$profile/user" && echo '<?xml version="1.0"?><oor:items' >"$profile/user/registrymodifications.xcu"
    kill -s ABRT $$
    exit 134
fi
echo "started $profile" >>"$STAND_IN_LOG"
exec "$STAND_IN_OFFICE" "$@"
