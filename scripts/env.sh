# Sourced by the scripts that run Wine: the environment of every Wine run.
# Expects MORVANE_WINEPREFIX (the build tree's prefix).
export WINEPREFIX="$MORVANE_WINEPREFIX"
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
