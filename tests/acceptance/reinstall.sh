# Reinstallations over a real first installation: the registered folder
# proposed, the second-copy and older-version questions, a replaced file
# whole or untouched, files in use replaced at the restart, and a removal
# before that restart.
. "$(dirname "$0")/lib.sh"

VERSION=${MORVANE_VERSION:?}
TITLE='Installation de Morvane'
DONE='box "Installation de Morvane" info OK: Installation terminée normalement. Un dossier "Morvane" a été créé dans votre menu "Démarrer\programmes"...'
SESSION='HKLM\System\CurrentControlSet\Control\Session Manager'
HOME_DIR='C:\Apps\Morvane' OTHER='C:\Autre\Morvane'
HOME_UNIX=$(unix_path "$HOME_DIR") OTHER_UNIX=$(unix_path "$OTHER")
LOGFILE="$HOME_UNIX.log"
SECOND="Morvane est déjà installé dans \"$HOME_DIR\". Une seconde copie dans \"$OTHER\" rendrait impossible la suppression de \"$HOME_DIR\". Installer quand même ?"
OLDER="La version 99.0 de Morvane est installée. La remplacer par la version $VERSION, plus ancienne ?"

new_dist
printf '[Install]\nApplication=Morvane\nTitre=%s\n[Fichiers]\n%s\n' "$TITLE" \
    $'Lisez-moi=LISEZMOI.TXT\nGros=GROS.DAT\nDésinstallation=%PURGEL.EXE\nListe=PURGEL.LST' | inf
with_removal 'Lisez-moi=LISEZMOI.TXT' 'Gros=GROS.DAT'
mkdir -p "$DIST_UNIX/old"

# first_install VERSION: a fresh installation into $HOME_DIR, kept in old/;
# then the distribution's files change, so that a reinstallation shows.
first_install() {
    data_file LISEZMOI.TXT 3000
    data_file GROS.DAT $((4 * 1024 * 1024))
    rm -rf "$HOME_UNIX" "$OTHER_UNIX"
    wine reg delete "$SESSION" /v PendingFileRenameOperations /f >/dev/null 2>&1
    typed_run "$1" "$HOME_DIR"
    check "first installation" test "$ROBOT_STATUS" = 0 -a -f "$HOME_UNIX/PURGEL.LST"
    cp -p "$HOME_UNIX/LISEZMOI.TXT" "$HOME_UNIX/GROS.DAT" "$DIST_UNIX/old/"
    echo "nouvelle version" >>"$DIST_UNIX/LISEZMOI.TXT"
    printf 'nouvelle version' | dd of="$DIST_UNIX/GROS.DAT" bs=1 seek=100000 conv=notrunc 2>/dev/null
    KO=$(( ($(cat "$DIST_UNIX"/{LISEZMOI.TXT,GROS.DAT,PURGEL.EXE,PURGEL.LST} | wc -c) + 1023) / 1024 ))
}

# The folder with the files of the first installation (old) or of the
# distribution (new), and nothing else.
expect_files() {
    local from=$DIST_UNIX/old
    [ "$1" = new ] && from=$DIST_UNIX && expect_times "$DIST\\LISEZMOI.TXT" "$HOME_DIR\\LISEZMOI.TXT" write
    expect_same_file "$from/LISEZMOI.TXT" "$HOME_UNIX/LISEZMOI.TXT"
    expect_same_file "$from/GROS.DAT" "$HOME_UNIX/GROS.DAT"
    expect_tree "$HOME_UNIX" GROS.DAT LISEZMOI.TXT PURGEL.LST
}

# again VERSION [PLAN | /S ARGUMENTS]: the reinstallation, the keys kept.
again() {
    if [ "${2:-}" = /S ]; then
        rm -f "$LOGFILE"
        KEEP_KEYS=1 quiet_run "$1" "/S /LOG=$HOME_DIR.log${3:-}"
        read_log "$LOGFILE"
    else
        KEEP_KEYS=1 run "$1" <<<"$2"
    fi
}

exit_is() { check "exit code $1" test "$(tail -n 1 <<<"$TRANSCRIPT")" = "exit $1"; }

for version in nt40 win10; do
    scenario "$version: the registered folder is proposed, in the dialog and under /S"
    first_install $version
    again $version $'dir keep\nbox OK'
    expect_done "$TITLE" Morvane "$HOME_DIR" "$KO"
    expect_files new
    first_install $version
    again $version /S
    exit_is 0
    expect_log_lines "Déjà installé : dossier \"$HOME_DIR\", version $VERSION" \
        "Remplacé : $HOME_DIR\\GROS.DAT ($((4 * 1024 * 1024)) octets)"
    expect_files new
done

scenario "win95: an entry with only its UninstallString names the folder"
first_install win95
wine reg delete "$UNINSTALL" /v InstallLocation /f >/dev/null 2>&1
again win95 $'dir keep\nbox OK'
expect_done "$TITLE" Morvane "$HOME_DIR" "$KO"

scenario "nt40: a second copy: \"Non\" keeps the dialog, /S with another /D= writes nothing (3), \"Oui\" installs"
first_install nt40
again nt40 $"dir type $OTHER"$'\nbox No\ndir cancel'
expect <<EOF
$(opening_lines "$TITLE" Morvane "$HOME_DIR" "$KO")
box "Install" question YesNo: $SECOND
$(opening_lines "$TITLE" Morvane "$OTHER" "$KO" | tail -n 1)
exit 2
EOF
again nt40 /S " /D=$OTHER"
exit_is 3
expect_log_lines "Message \"Install\" : $SECOND (réponse : Non)"
check "no second folder" test ! -e "$OTHER_UNIX"
expect_files old
again nt40 $"dir type $OTHER"$'\nbox Yes\nbox OK'
expect < <(opening_lines "$TITLE" Morvane "$HOME_DIR" "$KO"
    printf '%s\n' "box \"Install\" question YesNo: $SECOND" "$DONE" 'exit 0')
expect_same_file "$DIST_UNIX/GROS.DAT" "$OTHER_UNIX/GROS.DAT"

scenario "win10: an older version: \"Non\" and /S write nothing (exit 5), \"Oui\" installs"
first_install win10
wine reg add "$UNINSTALL" /v DisplayVersion /d 99.0 /f >/dev/null 2>&1
again win10 'box No'
expect < <(printf '%s\n' "main \"$TITLE\"" "box \"Install\" question YesNo: $OLDER" 'exit 5')
again win10 /S
exit_is 5
expect_log_lines "Message \"Install\" : $OLDER (réponse : Non)"
expect_files old
again win10 $'box Yes\ndir keep\nbox OK'
exit_is 0
expect_files new

for version in nt40 win10; do
    scenario "$version: Annuler in the middle of a file that replaces an older one leaves the old one whole"
    first_install $version
    again $version $'dir keep\ncopy cancel GROS 30\nbox OK'
    exit_is 2
    expect_same_file "$DIST_UNIX/old/GROS.DAT" "$HOME_UNIX/GROS.DAT"
    expect_tree "$HOME_UNIX" GROS.DAT LISEZMOI.TXT PURGEL.LST
done

scenario "nt40: a write failure in a replacing file (a full disk): the old file whole, exit 1"
first_install nt40
# As in copy_failures.sh: the wineserver must not run under the limit.
wineserver -k
wineserver -p3
(trap '' XFSZ; ulimit -f 1000; again nt40 /S; printf '%s\n' "$TRANSCRIPT" >"$DIST_UNIX/t.utf8")
TRANSCRIPT=$(cat "$DIST_UNIX/t.utf8")
exit_is 1
expect_same_file "$DIST_UNIX/old/GROS.DAT" "$HOME_UNIX/GROS.DAT"
expect_tree "$HOME_UNIX" GROS.DAT LISEZMOI.TXT PURGEL.LST

scenario "nt40: a file in use is replaced at the restart: the box, exit 3010, the pending rename"
first_install nt40
hold "$HOME_DIR\\LISEZMOI.TXT"
again nt40 $'dir keep\nbox OK\nbox OK'
expect < <(opening_lines "$TITLE" Morvane "$HOME_DIR" "$KO"
    printf '%s\n' "$DONE" "box \"$TITLE\" warning OK: Windows doit redémarrer pour terminer l'installation de Morvane. Ces fichiers, en cours d'utilisation, seront remplacés au redémarrage :<0A>$HOME_DIR\\LISEZMOI.TXT" 'exit 3010')
again nt40 /S
exit_is 3010
check "the rename waits in the registry" grep -qF \
    "\\??\\$HOME_DIR\\LISEZMOI.TXT.~nv\\0!\\??\\$HOME_DIR\\LISEZMOI.TXT" \
    <(wine reg query "$SESSION" /v PendingFileRenameOperations 2>/dev/null)
expect_same_file "$DIST_UNIX/old/LISEZMOI.TXT" "$HOME_UNIX/LISEZMOI.TXT"
expect_same_file "$DIST_UNIX/LISEZMOI.TXT" "$HOME_UNIX/LISEZMOI.TXT.~nv"
release
wineboot -r >/dev/null 2>&1
expect_files new

scenario "win95: a file in use is replaced at the restart through WININIT.INI"
first_install win95
WININIT=$(unix_path "$WINDIR")/WININIT.INI
rm -f "$WININIT"
hold "$HOME_DIR\\LISEZMOI.TXT"
again win95 /S
exit_is 3010
# Real-mode Windows 95 reads short names: the new file's is made up.
check "WININIT.INI names the rename" grep -qix 'C:\\Apps\\Morvane\\LISEZMOI\.TXT=C:\\Apps\\Morvane\\[^\\]*~[^\\]*' \
    <(sed -n '/^\[rename\]/,/^\[/p' "$WININIT" | tr -d '\r')
release
wineboot -r >/dev/null 2>&1
expect_files new

scenario "nt40: removal before the restart takes the waiting file too, and the restart brings nothing back"
first_install nt40
hold "$HOME_DIR\\LISEZMOI.TXT"
again nt40 /S
exit_is 3010
run_purgel nt40 "$WINDIR\\Purgel.exe /S /$HOME_DIR" -windows none </dev/null
exit_is 1
# The list stays while one of its files does, for the removal to be run again.
expect_tree "$HOME_UNIX" LISEZMOI.TXT PURGEL.LST
release
run_purgel nt40 "$WINDIR\\Purgel.exe /S /$HOME_DIR" -windows none </dev/null
exit_is 0
wineboot -r >/dev/null 2>&1
expect_tree "$HOME_UNIX"
expect_unregistered

finish
