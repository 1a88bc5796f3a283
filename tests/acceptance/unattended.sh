# Installation and removal with nobody there: /S, /D=, /LOG=, the exit
# codes, the log, the free-space check, destinations too long to take,
# Purgel.exe /S and the complete Uninstall entry.
. "$(dirname "$0")/lib.sh"

STANDIN="$MORVANE_BUILD/progman.exe"
# The temporary folder of Wine's user: the profile's Temp.
TEMP_UNIX=$(unix_path "$(cut -d'\' -f1-3 <<<"$PROGRAMS")\Temp")
[ -d "$TEMP_UNIX" ] || { echo "no temporary folder at $TEMP_UNIX"; exit 1; }

# A distribution with two files in two folders, a %-file and one link.
product_dist() {
    new_dist
    inf <<'EOF2'
[Install]
Application=Morvane
Titre=Installation de Morvane
Répertoire=C:\Morvane
[Fichiers]
Lisez-moi=LISEZMOI.TXT
Guide=AIDE\GUIDE.TXT
Bibliothèque=%MORVANE.DLL
[Groupe]
Lisez-moi.lnk=%\LISEZMOI.TXT,Lisez-moi de Morvane,%\LISEZMOI.TXT,0
EOF2
    data_file LISEZMOI.TXT 3000
    data_file AIDE/GUIDE.TXT 20000
    data_file MORVANE.DLL 500
    # Old, distinct times, so that carried-over times show.
    local f
    for f in LISEZMOI.TXT AIDE/GUIDE.TXT MORVANE.DLL; do
        touch -m -d '2001-02-03 04:05:06' "$DIST_UNIX/$f"
        touch -a -d '2002-03-04 05:06:07' "$DIST_UNIX/$f"
    done
}

# LOG: the log file's lines as UTF-8, without their dates.
read_log() {
    LOG=$(from_ansi <"$1" | tr -d '\r' | sed -E 's/^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} //')
}

# Each argument must be one whole line of LOG.
expect_log_lines() {
    local line
    for line in "$@"; do
        line=$(printf '%s' "$line" | fill)
        grep -qxF -- "$line" <<<"$LOG" || fail "log has no line: $line
$LOG"
    done
}

# expect_installed DIR: the product's files, with their times (checked
# before anything reads the copies) and byte for byte.
expect_installed() {
    expect_times "$DIST\\LISEZMOI.TXT" "$1\\LISEZMOI.TXT"
    expect_times "$DIST\\AIDE\\GUIDE.TXT" "$1\\AIDE\\GUIDE.TXT"
    expect_times "$DIST\\MORVANE.DLL" "$WINDIR\\MORVANE.DLL"
    set -- "$(unix_path "$1")"
    expect_same_file "$DIST_UNIX/LISEZMOI.TXT" "$1/LISEZMOI.TXT"
    expect_same_file "$DIST_UNIX/AIDE/GUIDE.TXT" "$1/AIDE/GUIDE.TXT"
    expect_same_file "$DIST_UNIX/MORVANE.DLL" "$WINEPREFIX/drive_c/windows/MORVANE.DLL"
}

scenario "win95 /S: nothing shown, the proposed destination, files, times, link, the whole Uninstall entry, the log in TEMP"
product_dist
DEST="$PF\\Morvane"
DEST_UNIX=$(unix_path "$DEST")
rm -rf "$DEST_UNIX" "$TEMP_UNIX/PROG.LOG"
quiet_run win95 /S
expect <<'EOF2'
exit 0
EOF2
expect_installed "$DEST"
check "the link is made" test -f "$(unix_path "$PROGRAMS")/Morvane/Lisez-moi.lnk"
today=$(date +%Y%m%d)
expect_reg <<EOF2
$APP_PATHS | @ | sz $DEST\\Morvane.exe
$UNINSTALL | DisplayName | sz Morvane
$UNINSTALL | UninstallString | sz $WINDIR\\Purgel.exe /$DEST
$UNINSTALL | DisplayVersion | sz 1.0.0
$UNINSTALL | InstallLocation | sz $DEST
$UNINSTALL | DisplayIcon | sz $WINDIR\\Purgel.exe,0
$UNINSTALL | EstimatedSize | raw REG_DWORD 4 17000000
$UNINSTALL | QuietUninstallString | sz $WINDIR\\Purgel.exe /S /$DEST
$UNINSTALL | NoModify | raw REG_DWORD 4 01000000
$UNINSTALL | NoRepair | raw REG_DWORD 4 01000000
$UNINSTALL | InstallDate | sz $today
EOF2
read_log "$TEMP_UNIX/PROG.LOG"
printf '%s\n' "$LOG"

finish
