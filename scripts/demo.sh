#!/usr/bin/env bash
# Builds a distribution of the sample's files (sample/) with mkdist and
# runs it under Wine, then runs the removal that the installation
# registered. With a DISPLAY the user plays both on that display; without
# one they run on the build's private Xvfb, where the test robot accepts
# every default, answers "Oui" to the removal's question and a screenshot
# is kept of each window it meets. Prints where the installed product and
# the screenshots are, and what the removal left (nothing). Leaves nothing
# running.
# Usage: demo.sh BUILD_DIR
set -eu
. "$(dirname "$0")/session.sh" "${1:-build}" keep-display

# The distribution, made by mkdist from the sample's product files:
# INSTALL.EXE and its script, the files, PURGEL.EXE (the uninstaller) and
# its list. The product's texts are kept in UTF-8 in the sources and shipped
# in CP1252 with CR LF; the sample's own script and list (a hand-made
# distribution) are left out.
dist_unix="$WINEPREFIX/drive_c/demo"
dist='C:\demo'
source_dir="$build/demo-source"
rm -rf "$dist_unix" "$source_dir"
mkdir -p "$source_dir"
(cd sample && find . -type f ! -name INSTALL.INF ! -name PURGEL.LST ! -name FOND.BMP) |
    while read -r file; do
        mkdir -p "$source_dir/$(dirname "$file")"
        case $file in
        *.TXT | *.INI) iconv -f UTF-8 -t CP1252 <"sample/$file" | sed 's/$/\r/' >"$source_dir/$file" ;;
        *) cp "sample/$file" "$source_dir/$file" ;;
        esac
    done
# A larger file, made here rather than kept in the sources, so that the
# copy lasts long enough to be watched.
seq 1 2000000 | head -c 8388608 >"$source_dir/DONNEES.DAT"
"$build/mkdist" build "$source_dir" "$dist_unix" --installer INSTALL.EXE \
    --application Morvane --title 'Installation de Morvane' \
    --directory 'C:\MORVANE' --group MORVANE.GRP --bitmap sample/FOND.BMP \
    --link 'Lisez-moi.lnk=%\LISEZMOI.TXT,Lisez-moi de Morvane,%\LISEZMOI.TXT,0' \
    --link "Guide.lnk=%\\AIDE\\GUIDE.TXT,Guide de l'utilisateur de Morvane,%\\AIDE\\GUIDE.TXT,0"

# The same distribution as the one file to download, packed before any run
# leaves a file in the folder.
version=$("$build/mkdist" --version | sed 's/^mkdist //')
one_unix="$WINEPREFIX/drive_c/demo-one/MORVANE-$version.EXE"
one="C:\\demo-one\\MORVANE-$version.EXE"
rm -rf "$(dirname "$one_unix")"
mkdir -p "$(dirname "$one_unix")"
"$build/mkdist" pack "$dist_unix" "$one_unix"

# A fresh start: no earlier installation of the product.
programs="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
dest_unix="$WINEPREFIX/drive_c/Program Files/Morvane"
rm -rf "$dest_unix" "$programs/Morvane"
. "$(dirname "$0")/regkeys.sh"

shots_unix="$build/demo-shots"
rm -rf "$shots_unix" "$dist_unix-shots" "$dist_unix-purgel-shots"
mkdir -p "$shots_unix" "$dist_unix-shots" "$dist_unix-purgel-shots"

# A registry value as text (UTF-8), or nothing when it is absent.
reg_text() {
    local type count hex
    read -r type count hex <<<"$(wine "$build/robot.exe" reg "$1" "$2" 2>/dev/null | tr -d '\r')"
    [ "$type" = REG_SZ ] || return 0
    printf '%b' "$(sed 's/00$//; s/../\\x&/g' <<<"$hex")" | iconv -f CP1252 -t UTF-8
}

# The robot's screenshots, as PNG files named PREFIX<shot>.png.
keep_shots() {
    for bmp in "$1"/*.bmp; do
        [ -e "$bmp" ] || continue
        /usr/bin/convert "$bmp" "$shots_unix/$2$(basename "${bmp%.bmp}").png"
    done
}

if [ "$interactive" = 1 ]; then
    echo "demo: running $dist\\INSTALL.EXE on $DISPLAY (Windows NT 4.0); play it, then close the last box"
    wine reg add 'HKCU\Software\Wine\AppDefaults\INSTALL.EXE' /v Version /d nt40 /f >/dev/null 2>&1
    wine reg delete "$APP_PATHS" /f >/dev/null 2>&1 || true
    wine reg delete "$UNINSTALL" /f >/dev/null 2>&1 || true
    (cd "$dist_unix" && wine INSTALL.EXE) >"$build/demo.log" 2>&1 || true
else
    echo "demo: no DISPLAY; the robot plays the installer on Xvfb $DISPLAY, accepting the defaults"
    printf '%s\n' 'dir keep' '?copy at DONNEES 40' 'box OK' >"$dist_unix/plan.txt"
    status=0
    wine "$build/robot.exe" -version nt40 -regdel "$APP_PATHS" -regdel "$UNINSTALL" \
        -shots "$dist-shots" "$dist\\INSTALL.EXE" "$dist\\plan.txt" "$dist\\transcript.txt" \
        >"$build/demo.log" 2>&1 </dev/null || status=$?
    echo "demo: what the installer showed:"
    iconv -f CP1252 -t UTF-8 <"$dist_unix/transcript.txt" | sed 's/^/  /'
    keep_shots "$dist_unix-shots" ""
    [ "$status" = 0 ] || echo "demo: the run did not go as planned (robot status $status)"
fi

# What the product has on the machine: files, shortcuts, registry entries.
show_product() {
    if [ -d "$dest_unix" ]; then
        echo "  files in $dest_unix:"
        (cd "$dest_unix" && find . | sort | sed '/^\.$/d; s/^\.\//    /')
    else
        echo "  no folder $dest_unix"
    fi
    if [ -d "$programs/Morvane" ]; then
        echo "  Start-menu folder $programs/Morvane:"
        for link in "$programs/Morvane"/*.lnk; do
            [ -e "$link" ] || continue
            target=$(wine "$build/linkinfo.exe" "$(winepath -w "$link" 2>/dev/null)" 2>/dev/null |
                tr -d '\r' | sed -n 's/^path=//p' | iconv -f CP1252 -t UTF-8)
            echo "    $(basename "$link") -> $target"
        done
    else
        echo "  no Start-menu folder Morvane"
    fi
    local name text
    for name in "$APP_PATHS|@" "$UNINSTALL|DisplayName" "$UNINSTALL|UninstallString" \
                "$UNINSTALL|DisplayVersion" "$UNINSTALL|InstallLocation" "$UNINSTALL|DisplayIcon" \
                "$UNINSTALL|QuietUninstallString" "$UNINSTALL|InstallDate"; do
        text=$(reg_text "${name%|*}" "${name#*|}")
        if [ -n "$text" ]; then
            echo "  ${name%|*} [${name#*|}] = $text"
        else
            echo "  no ${name%|*} [${name#*|}]"
        fi
    done
}
echo "demo: installed product:"
show_product

# The removal, by the command the installation registered:
# "<Windows directory>\Purgel.exe /<destination>".
command=$(reg_text "$UNINSTALL" UninstallString)
if [ -z "$command" ]; then
    echo "demo: no removal command was registered"
elif [ "$interactive" = 1 ]; then
    echo "demo: running the removal, $command; answer its question, then close the last box"
    wine reg add 'HKCU\Software\Wine\AppDefaults\PURGEL.EXE' /v Version /d nt40 /f >/dev/null 2>&1
    wine "${command%% /*}" "/${command#* /}" >>"$build/demo.log" 2>&1 || true
else
    echo "demo: the robot runs the removal, $command, and answers \"Oui\""
    printf '%s\n' 'box Yes' 'box OK' >"$dist_unix/purgel-plan.txt"
    status=0
    wine "$build/robot.exe" -version nt40 -cmdline "$command" -shots "$dist-purgel-shots" \
        "${command%% /*}" "$dist\purgel-plan.txt" "$dist\purgel-transcript.txt" \
        >>"$build/demo.log" 2>&1 </dev/null || status=$?
    echo "demo: what the removal showed:"
    iconv -f CP1252 -t UTF-8 <"$dist_unix/purgel-transcript.txt" | sed 's/^/  /'
    keep_shots "$dist_unix-purgel-shots" purgel-
    [ "$status" = 0 ] || echo "demo: the removal did not go as planned (robot status $status)"
fi
echo "demo: what remains of the product after its removal:"
show_product
# The one file, run unattended: it checks itself, extracts the distribution
# into a private temporary folder, runs the installer, cleans up and returns
# the installer's exit code; then the registered quiet removal.
echo "demo: the one-file download, $one /S"
status=0
wine "$one" /S >>"$build/demo.log" 2>&1 </dev/null || status=$?
echo "demo: its exit code: $status; installed product:"
show_product
command=$(reg_text "$UNINSTALL" QuietUninstallString)
if [ -n "$command" ]; then
    echo "demo: the quiet removal, $command"
    status=0
    wine "${command%% /*}" "/${command#* /}" >>"$build/demo.log" 2>&1 </dev/null || status=$?
    echo "demo: its exit code: $status; what remains:"
    show_product
fi
echo "demo: distribution: $dist_unix; as one file: $one_unix"
if [ "$interactive" = 0 ]; then
    echo "demo: screenshots: $shots_unix"
    ls "$shots_unix" | sed 's/^/  /'
fi
