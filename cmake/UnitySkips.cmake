# Files compiled alone in a unity build, relative to the source folder: see
# gravolux_setup_unity. None now: every file shares a batch; a file whose
# private names clash with a neighbour's goes here until they are renamed.
set(GRAVOLUX_UNITY_SKIPS
)
