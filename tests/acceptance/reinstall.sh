# Reinstallations and upgrades over a real first installation: the
# registered folder proposed, the second-copy and older-version questions, a
# replaced file whole or untouched, files in use replaced at the restart,
# and the removal of an installation whose replacement still waits.
. "$(dirname "$0")/lib.sh"

VERSION=$(sed -n 's/^project(Morvane VERSION \([0-9.]*\).*/\1/p' "$MORVANE_SOURCE/CMakeLists.txt")
TITLE='Installation de Morvane'
DONE='Installation terminée normalement. Un dossier "Morvane" a été créé dans votre menu "Démarrer\programmes"...'
FAILED="L'installation n'a pas été exécutée correctement dans sa totalité ! Il est préférable de réinstaller après correction !"
SESSION='HKLM\System\CurrentControlSet\Control\Session Manager'
HOME_DIR='C:\Apps\Morvane'
HOME_UNIX=$(unix_path "$HOME_DIR")
OTHER='C:\Autre\Morvane'
OTHER_UNIX=$(unix_path "$OTHER")

# A distribution of the product with a large file, and its removal.
product_dist() {
    new_dist
    inf <<'EOF'
[Install]
Application=Morvane
Titre=Installation de Morvane
[Fichiers]
Lisez-moi=LISEZMOI.TXT
Gros=GROS.DAT
Désinstallation=%PURGEL.EXE
Liste=PURGEL.LST
EOF
    data_file LISEZMOI.TXT 3000
    data_file GROS.DAT $((4 * 1024 * 1024))
    cp "$MORVANE_BUILD/Purgel.exe" "$DIST_UNIX/PURGEL.EXE"
    printf '[Fichiers]\nLisez-moi=LISEZMOI.TXT\nGros=GROS.DAT\nListe=PURGEL.LST\n' | inf PURGEL.LST
    mkdir -p "$DIST_UNIX/v1"
    cp -p "$DIST_UNIX/LISEZMOI.TXT" "$DIST_UNIX/GROS.DAT" "$DIST_UNIX/v1/"
}

# first_install VERSION: a fresh installation into $HOME_DIR, nothing else
# registered; then every product file of the distribution is made newer, so
# that what a reinstallation changes shows.
first_install() {
    cp -p "$DIST_UNIX/v1/LISEZMOI.TXT" "$DIST_UNIX/v1/GROS.DAT" "$DIST_UNIX/"
    rm -rf "$HOME_UNIX" "$OTHER_UNIX"
    wine reg delete "$SESSION" /v PendingFileRenameOperations /f >/dev/null 2>&1
    typed_run "$1" "$HOME_DIR"
    check "first installation" test "$ROBOT_STATUS" = 0 -a -f "$HOME_UNIX/PURGEL.LST"
    mkdir -p "$DIST_UNIX/old"
    cp -p "$HOME_UNIX/LISEZMOI.TXT" "$HOME_UNIX/GROS.DAT" "$DIST_UNIX/old/"
    echo "nouvelle version" >>"$DIST_UNIX/LISEZMOI.TXT"
    printf 'nouvelle version' | dd of="$DIST_UNIX/GROS.DAT" bs=1 seek=100000 conv=notrunc 2>/dev/null
    KO=$(( ($(stat -c %s "$DIST_UNIX/LISEZMOI.TXT") + $(stat -c %s "$DIST_UNIX/GROS.DAT") +
            $(stat -c %s "$DIST_UNIX/PURGEL.EXE") + $(stat -c %s "$DIST_UNIX/PURGEL.LST") +
            1023) / 1024 ))
}

# The installer's (or the uninstaller's) exit code, the transcript's last line.
exit_is() {
    check "exit code $1" test "$(tail -n 1 <<<"$TRANSCRIPT")" = "exit $1"
}

# The installed folder as the first installation left it.
expect_untouched() {
    expect_same_file "$DIST_UNIX/old/LISEZMOI.TXT" "$HOME_UNIX/LISEZMOI.TXT"
    expect_same_file "$DIST_UNIX/old/GROS.DAT" "$HOME_UNIX/GROS.DAT"
    expect_tree "$HOME_UNIX" GROS.DAT LISEZMOI.TXT PURGEL.LST
}

expect_upgraded() {
    expect_times "$DIST\\LISEZMOI.TXT" "$HOME_DIR\\LISEZMOI.TXT" write
    expect_same_file "$DIST_UNIX/LISEZMOI.TXT" "$HOME_UNIX/LISEZMOI.TXT"
    expect_same_file "$DIST_UNIX/GROS.DAT" "$HOME_UNIX/GROS.DAT"
    expect_tree "$HOME_UNIX" GROS.DAT LISEZMOI.TXT PURGEL.LST
}

expect_tree() {
    local dir=$1 got want
    shift
    got=$(cd "$dir" 2>/dev/null && find . -mindepth 1 | sed 's#^\./##' | LC_ALL=C sort)
    want=$(printf '%s\n' "$@" | LC_ALL=C sort)
    [ "$got" = "$want" ] || fail "$dir holds [$(echo $got)], expected [$(echo $want)]"
}

# LOG: the lines of the log at $DIST\R.LOG, without their dates; each
# argument of expect_log must be one of them.
read_log() {
    LOG=$(from_ansi <"$DIST_UNIX/R.LOG" | tr -d '\r' |
        sed -E 's/^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} //')
}

expect_log() {
    local line
    for line in "$@"; do
        grep -qxF -- "$line" <<<"$LOG" || fail "log has no line: $line
$LOG"
    done
}

reinstall_quiet() {
    rm -f "$DIST_UNIX/R.LOG"
    KEEP_KEYS=1 quiet_run "$1" "/S /LOG=$DIST\\R.LOG$2"
    read_log
}

hold() {
    rm -f "$DIST_UNIX/hold"
    mkfifo "$DIST_UNIX/hold"
    wine "$MORVANE_BUILD/holdopen.exe" "$1" <"$DIST_UNIX/hold" >"$DIST_UNIX/hold.log" 2>&1 &
    HOLDER=$!
    exec 7>"$DIST_UNIX/hold"
    until grep -q held "$DIST_UNIX/hold.log" || ! kill -0 "$HOLDER" 2>/dev/null; do
        sleep 0.1
    done
}

release() {
    exec 7>&-
    wait "$HOLDER"
}

second_copy() {
    echo "box \"Install\" question YesNo: Morvane est déjà installé dans \"$HOME_DIR\". Une seconde copie dans \"$OTHER\" rendrait impossible la suppression de \"$HOME_DIR\". Installer quand même ?"
}

older() {
    echo "La version 99.0 de Morvane est installée. La remplacer par la version $VERSION, plus ancienne ?"
}

product_dist
for version in nt40 win10; do
    scenario "$version: the registered folder is proposed, in the dialog and under /S"
    first_install $version
    KEEP_KEYS=1 run $version <<<$'dir keep\nbox OK'
    expect_done "$TITLE" Morvane "$HOME_DIR" "$KO"
    expect_upgraded
    first_install $version
    reinstall_quiet $version ""
    exit_is 0
    expect_log "Déjà installé : dossier \"$HOME_DIR\", version $VERSION" \
        "Destination : $HOME_DIR" \
        "Remplacé : $HOME_DIR\\GROS.DAT ($((4 * 1024 * 1024)) octets)" \
        "Fin, code de sortie 0"
    expect_upgraded
done

scenario "win95: an entry with only its UninstallString names the folder"
first_install win95
wine reg delete "$UNINSTALL" /v InstallLocation /f >/dev/null 2>&1
KEEP_KEYS=1 run win95 <<<$'dir keep\nbox OK'
expect_done "$TITLE" Morvane "$HOME_DIR" "$KO"
expect_upgraded

scenario "nt40: a second copy: \"Non\" keeps the dialog, \"Oui\" installs; /S with another /D= writes nothing"
first_install nt40
KEEP_KEYS=1 run nt40 <<EOF
dir type $OTHER
box No
dir cancel
EOF
expect <<EOF
$(opening_lines "$TITLE" Morvane "$HOME_DIR" "$KO")
$(second_copy)
dir "$TITLE" prompt="Installer Morvane dans le répertoire:" edit="$OTHER" size="Cette installation requiert $KO Ko."
exit 2
EOF
check "no second folder after Non" test ! -e "$OTHER_UNIX"
reinstall_quiet nt40 " /D=$OTHER"
exit_is 3
expect_log "Message \"Install\" : $(second_copy | sed 's/^[^:]*: //') (réponse : Non)" \
    "Fin, code de sortie 3"
check "no second folder under /S" test ! -e "$OTHER_UNIX"
expect_untouched
KEEP_KEYS=1 run nt40 <<EOF
dir type $OTHER
box Yes
box OK
EOF
expect <<EOF
$(opening_lines "$TITLE" Morvane "$HOME_DIR" "$KO")
$(second_copy)
box "$TITLE" info OK: $DONE
exit 0
EOF
expect_same_file "$DIST_UNIX/GROS.DAT" "$OTHER_UNIX/GROS.DAT"
expect_untouched
expect_reg <<EOF
$UNINSTALL | InstallLocation | sz $OTHER
EOF

scenario "win10: an older version: \"Non\" and /S write nothing (exit 5), \"Oui\" installs"
first_install win10
wine reg add "$UNINSTALL" /v DisplayVersion /d 99.0 /f >/dev/null 2>&1
KEEP_KEYS=1 run win10 <<<'box No'
expect <<EOF
main "$TITLE"
box "Install" question YesNo: $(older)
exit 5
EOF
reinstall_quiet win10 ""
exit_is 5
expect_log "Déjà installé : dossier \"$HOME_DIR\", version 99.0" \
    "Message \"Install\" : $(older) (réponse : Non)" "Fin, code de sortie 5"
expect_untouched
expect_reg <<EOF
$UNINSTALL | DisplayVersion | sz 99.0
EOF
KEEP_KEYS=1 run win10 <<<$'box Yes\ndir keep\nbox OK'
expect <<EOF
main "$TITLE"
box "Install" question YesNo: $(older)
$(opening_lines "$TITLE" Morvane "$HOME_DIR" "$KO" | tail -n 1)
box "$TITLE" info OK: $DONE
exit 0
EOF
expect_upgraded
expect_reg <<EOF
$UNINSTALL | DisplayVersion | sz $VERSION
EOF

for version in nt40 win10; do
    scenario "$version: Annuler in the middle of a file that replaces an older one leaves the old one whole"
    first_install $version
    KEEP_KEYS=1 run $version <<'EOF'
dir keep
copy cancel GROS 30
box OK
EOF
    exit_is 2
    expect_same_file "$DIST_UNIX/old/GROS.DAT" "$HOME_UNIX/GROS.DAT"
    expect_tree "$HOME_UNIX" GROS.DAT LISEZMOI.TXT PURGEL.LST
done

scenario "nt40: a write failure in a replacing file (a full disk): the old file whole, exit 1"
first_install nt40
# As in copy_failures.sh: the wineserver must not run under the limit.
timeout 20 wineserver -w || true
wineserver -p10
(
    trap '' XFSZ
    ulimit -f 1000
    reinstall_quiet nt40 ""
    printf '%s\n' "$TRANSCRIPT" >"$DIST_UNIX/transcript.utf8"
)
TRANSCRIPT=$(cat "$DIST_UNIX/transcript.utf8")
exit_is 1
read_log
expect_log "Message \"Install\" : Ne peut écrire \"$HOME_DIR\\GROS.DAT\" ! (réponse : OK)"
expect_same_file "$DIST_UNIX/old/GROS.DAT" "$HOME_UNIX/GROS.DAT"
expect_same_file "$DIST_UNIX/LISEZMOI.TXT" "$HOME_UNIX/LISEZMOI.TXT"
expect_tree "$HOME_UNIX" GROS.DAT LISEZMOI.TXT PURGEL.LST

scenario "nt40: a file in use is replaced at the restart: the box, exit 3010, the pending rename"
first_install nt40
hold "$HOME_DIR\\LISEZMOI.TXT"
KEEP_KEYS=1 run nt40 <<<$'dir keep\nbox OK\nbox OK'
expect <<EOF
$(opening_lines "$TITLE" Morvane "$HOME_DIR" "$KO")
box "$TITLE" info OK: $DONE
box "$TITLE" warning OK: Windows doit redémarrer pour terminer l'installation de Morvane. Ces fichiers, en cours d'utilisation, seront remplacés au redémarrage :<0A>$HOME_DIR\\LISEZMOI.TXT
exit 3010
EOF
reinstall_quiet nt40 ""
exit_is 3010
expect_log "Remplacé au redémarrage : $HOME_DIR\\LISEZMOI.TXT ($(stat -c %s "$DIST_UNIX/LISEZMOI.TXT") octets), par $HOME_DIR\\LISEZMOI.TXT.~nv" \
    "Fin, code de sortie 3010"
check "the rename waits in the registry" grep -qF \
    "\\??\\$HOME_DIR\\LISEZMOI.TXT.~nv\\0!\\??\\$HOME_DIR\\LISEZMOI.TXT" \
    <(wine reg query "$SESSION" /v PendingFileRenameOperations 2>/dev/null)
expect_same_file "$DIST_UNIX/old/LISEZMOI.TXT" "$HOME_UNIX/LISEZMOI.TXT"
expect_same_file "$DIST_UNIX/LISEZMOI.TXT" "$HOME_UNIX/LISEZMOI.TXT.~nv"
expect_same_file "$DIST_UNIX/GROS.DAT" "$HOME_UNIX/GROS.DAT"
release
wineboot -r >/dev/null 2>&1
wineserver -w
expect_upgraded

scenario "win95: a file in use is replaced at the restart through WININIT.INI"
first_install win95
rm -f "$(unix_path "$WINDIR")/wininit.ini" "$(unix_path "$WINDIR")/WININIT.INI"
hold "$HOME_DIR\\LISEZMOI.TXT"
reinstall_quiet win95 ""
exit_is 3010
# Real-mode Windows 95 reads short names: the new file's is made up.
check "WININIT.INI names the rename" grep -qix 'C:\\Apps\\Morvane\\LISEZMOI\.TXT=C:\\Apps\\Morvane\\[^\\]*~[^\\]*' \
    <(sed -n '/^\[rename\]/,/^\[/p' "$(unix_path "$WINDIR")/WININIT.INI" | tr -d '\r')
release
wineboot -r >/dev/null 2>&1
wineserver -w
expect_upgraded

scenario "nt40: removal before the restart takes the waiting file too, and the restart brings nothing back"
first_install nt40
hold "$HOME_DIR\\LISEZMOI.TXT"
reinstall_quiet nt40 ""
exit_is 3010
run_purgel nt40 "$WINDIR\\Purgel.exe /S /$HOME_DIR" -windows none </dev/null
exit_is 1
# The list stays while one of its files does, for the removal to be run again.
expect_tree "$HOME_UNIX" LISEZMOI.TXT PURGEL.LST
release
run_purgel nt40 "$WINDIR\\Purgel.exe /S /$HOME_DIR" -windows none </dev/null
exit_is 0
wineboot -r >/dev/null 2>&1
wineserver -w
check "nothing back after the restart" test ! -e "$HOME_UNIX"
expect_unregistered

finish
