#!/usr/bin/env bash
# Lays out the sample distribution (sample/) beside the built installer and
# runs it under Wine. With a DISPLAY the user plays it on that display;
# without one it runs on the build's private Xvfb, where the test robot
# accepts every default and a screenshot is kept of each window it meets.
# Prints where the installed product and the screenshots are. Leaves
# nothing running.
# Usage: demo.sh BUILD_DIR
set -eu
. "$(dirname "$0")/session.sh" "${1:-build}" keep-display

# The distribution: INSTALL.EXE beside INSTALL.INF and the product's files.
# Texts are kept in UTF-8 in the sources and shipped in CP1252 with CR LF.
dist_unix="$WINEPREFIX/drive_c/demo"
dist='C:\demo'
rm -rf "$dist_unix"
mkdir -p "$dist_unix"
cp "$build/Install.exe" "$dist_unix/INSTALL.EXE"
(cd sample && find . -type f) | while read -r file; do
    mkdir -p "$dist_unix/$(dirname "$file")"
    case $file in
    *.INF | *.TXT | *.INI) iconv -f UTF-8 -t CP1252 <"sample/$file" | sed 's/$/\r/' >"$dist_unix/$file" ;;
    *) cp "sample/$file" "$dist_unix/$file" ;;
    esac
done
# A larger file, made here rather than kept in the sources, so that the
# copy lasts long enough to be watched.
seq 1 2000000 | head -c 8388608 >"$dist_unix/DONNEES.DAT"

# A fresh start: no earlier installation of the product.
programs="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
dest_unix="$WINEPREFIX/drive_c/Program Files/Morvane"
rm -rf "$dest_unix" "$programs/Morvane"
app_paths='HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths\Morvane.exe'
uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Morvane'

shots_unix="$build/demo-shots"
rm -rf "$shots_unix" "$dist_unix-shots"
mkdir -p "$shots_unix" "$dist_unix-shots"

if [ "$interactive" = 1 ]; then
    echo "demo: running $dist\\INSTALL.EXE on $DISPLAY (Windows NT 4.0); play it, then close the last box"
    wine reg add 'HKCU\Software\Wine\AppDefaults\INSTALL.EXE' /v Version /d nt40 /f >/dev/null 2>&1
    wine reg delete "$app_paths" /f >/dev/null 2>&1 || true
    wine reg delete "$uninstall" /f >/dev/null 2>&1 || true
    (cd "$dist_unix" && wine INSTALL.EXE) >"$build/demo.log" 2>&1 || true
else
    echo "demo: no DISPLAY; the robot plays the installer on Xvfb $DISPLAY, accepting the defaults"
    printf '%s\n' 'dir keep' '?copy at DONNEES 40' 'box OK' >"$dist_unix/plan.txt"
    status=0
    wine "$build/robot.exe" -version nt40 -regdel "$app_paths" -regdel "$uninstall" \
        -shots "$dist-shots" "$dist\\INSTALL.EXE" "$dist\\plan.txt" "$dist\\transcript.txt" \
        >"$build/demo.log" 2>&1 </dev/null || status=$?
    echo "demo: what the installer showed:"
    iconv -f CP1252 -t UTF-8 <"$dist_unix/transcript.txt" | sed 's/^/  /'
    for bmp in "$dist_unix-shots"/*.bmp; do
        [ -e "$bmp" ] || continue
        /usr/bin/convert "$bmp" "$shots_unix/$(basename "${bmp%.bmp}").png"
    done
    [ "$status" = 0 ] || echo "demo: the run did not go as planned (robot status $status)"
fi

echo "demo: registry entries of the product:"
values=$(wine "$build/robot.exe" reg "$app_paths" @ "$uninstall" DisplayName \
    "$uninstall" UninstallString 2>/dev/null | tr -d '\r')
for name in 'App Paths\Morvane.exe (default)' 'Uninstall\Morvane DisplayName' \
    'Uninstall\Morvane UninstallString'; do
    read -r type count hex <<<"$(head -1 <<<"$values")"
    values=$(tail -n +2 <<<"$values")
    if [ "$type" = REG_SZ ]; then
        text=$(printf '%b' "$(sed 's/00$//; s/../\\x&/g' <<<"$hex")" | iconv -f CP1252 -t UTF-8)
        echo "  $name = $text"
    else
        echo "  $name: $type"
    fi
done
echo "demo: installed product: $dest_unix"
if [ -d "$dest_unix" ]; then
    (cd "$dest_unix" && find . -type f | sort | sed 's/^\./  /')
fi
if [ -d "$programs/Morvane" ]; then
    echo "demo: Start-menu folder: $programs/Morvane"
    for link in "$programs/Morvane"/*.lnk; do
        [ -e "$link" ] || continue
        target=$(wine "$build/linkinfo.exe" "$(winepath -w "$link" 2>/dev/null)" 2>/dev/null |
            tr -d '\r' | sed -n 's/^path=//p' | iconv -f CP1252 -t UTF-8)
        echo "  $(basename "$link") -> $target"
    done
fi
echo "demo: distribution: $dist_unix"
if [ "$interactive" = 0 ]; then
    echo "demo: screenshots: $shots_unix"
    ls "$shots_unix" | sed 's/^/  /'
fi
