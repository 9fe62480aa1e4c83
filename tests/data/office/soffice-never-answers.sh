#!/bin/sh
# Stands in for an office that starts and never answers on its pipe (hung while
# it sets itself up): it runs, in its process group, until it is ended.
# STAND_IN_LOG: a line a start, "hung" and the process (and group) id.
echo "hung $$" >>"$STAND_IN_LOG"
sleep 600 &
wait
