# What the copy does when something goes wrong: a missing source, a
# destination that cannot be opened (OK goes on, Cancel ends), a directory
# that cannot be made, a destination through a link or to a device,
# "Annuler" in the middle of a file, a full disk.
. "$(dirname "$0")/lib.sh"

FAILED_TEXT="L'installation n'a pas été exécutée correctement dans sa totalité ! Il est préférable de réinstaller après correction !"
START_MENU=$(unix_path "$PROGRAMS")

# A prefix of the source: the bytes written before the copy stopped.
is_prefix() {
    local part=$1 whole=$2 n
    n=$(stat -c %s "$part")
    [ "$n" -lt "$(stat -c %s "$whole")" ] && cmp -s -n "$n" "$part" "$whole"
}

scenario "a missing source: reported once at start-up, counted, no box during the copy"
new_dist
text_file A.TXT <<'EOF'
premier
EOF
text_file C.TXT <<'EOF'
troisième
EOF
inf <<'EOF'
[Install]
Application=Morvane
Titre=Manque
[Fichiers]
A=A.TXT
B=MANQUE.TXT
C=C.TXT
EOF
run win95 <<'EOF'
box OK
dir type @DIST@\DEST
box OK
EOF
expect <<EOF
box "Install" info OK: Ne peut ouvrir "@DIST@\\MANQUE.TXT" !
main "Manque"
dir "Manque" prompt="Installer Morvane dans le répertoire:" edit="C:\\Program Files\\Morvane" size="Cette installation requiert 1 Ko."
box "Manque" info OK: $FAILED_TEXT
exit 1
EOF
expect_same_file "$DIST_UNIX/A.TXT" "$DIST_UNIX/DEST/A.TXT"
expect_same_file "$DIST_UNIX/C.TXT" "$DIST_UNIX/DEST/C.TXT"
check "nothing made for the missing file" test ! -e "$DIST_UNIX/DEST/MANQUE.TXT"

scenario "a destination that cannot be opened: OK goes on to the next file"
# A directory stands where the file goes (a read-only file would not stop
# the installer when the tests run as root).
new_dist
for f in A B C; do
    data_file $f.TXT 100
done
inf <<'EOF'
[Install]
Application=Morvane
Titre=Bloqué
[Fichiers]
Premier=A.TXT
Deuxième=B.TXT
Troisième=C.TXT
EOF
mkdir -p "$DIST_UNIX/DEST/A.TXT"
run nt40 <<'EOF'
dir type @DIST@\DEST
box OK
box OK
EOF
expect <<EOF
main "Bloqué"
dir "Bloqué" prompt="Installer Morvane dans le répertoire:" edit="C:\\Program Files\\Morvane" size="Cette installation requiert 1 Ko."
box "Install" error OKCancel: Ne peut ouvrir "@DIST@\\DEST\\A.TXT" !
box "Bloqué" info OK: $FAILED_TEXT
exit 1
EOF
expect_same_file "$DIST_UNIX/B.TXT" "$DIST_UNIX/DEST/B.TXT"
expect_same_file "$DIST_UNIX/C.TXT" "$DIST_UNIX/DEST/C.TXT"

scenario "... and Cancel goes straight to the closing message, the COPY dialog left open"
rm -f "$DIST_UNIX/DEST/B.TXT" "$DIST_UNIX/DEST/C.TXT"
run nt40 <<'EOF'
dir type @DIST@\DEST
box Cancel
copy texts
box OK
EOF
expect <<EOF
main "Bloqué"
dir "Bloqué" prompt="Installer Morvane dans le répertoire:" edit="C:\\Program Files\\Morvane" size="Cette installation requiert 1 Ko."
box "Install" error OKCancel: Ne peut ouvrir "@DIST@\\DEST\\A.TXT" !
copy file="A.TXT : Premier" filepct="0 %" totalpct="0 %"
box "Bloqué" info OK: $FAILED_TEXT
exit 1
EOF
check "no later file copied" test ! -e "$DIST_UNIX/DEST/B.TXT" -a ! -e "$DIST_UNIX/DEST/C.TXT"
expect_unregistered

scenario "a directory that cannot be made: its box, then the file's"
new_dist
text_file 'sub/deep/F.TXT' <<'EOF'
profond
EOF
text_file G.TXT <<'EOF'
après
EOF
inf <<'EOF'
[Install]
Application=Morvane
Titre=Répertoire
[Fichiers]
Profond=sub\deep\F.TXT
Après=G.TXT
EOF
mkdir -p "$DIST_UNIX/DEST"
echo "un fichier à la place du répertoire" >"$DIST_UNIX/DEST/sub"
run win31 <<'EOF'
dir type @DIST@\DEST
box OK
box OK
box OK
EOF
expect <<EOF
main "Répertoire"
dir "Répertoire" prompt="Installer Morvane dans le répertoire:" edit="" size="Cette installation requiert 1 Ko."
box "Install" error OK: Ne peut créer "@DIST@\\DEST\\sub\\deep" !
box "Install" error OKCancel: Ne peut ouvrir "@DIST@\\DEST\\sub\\deep\\F.TXT" !
box "Répertoire" info OK: $FAILED_TEXT
exit 1
EOF
expect_same_file "$DIST_UNIX/G.TXT" "$DIST_UNIX/DEST/G.TXT"

# A reinstallation over a destination where a subdirectory was made a link
# to a folder outside and a file a second name of a file outside, with a
# device name among the files: the same box as any destination that cannot
# be opened, and nothing outside written.
for version in win10 nt40; do
    scenario "$version: a link below the destination, a hard link, a device: nothing written outside"
    new_dist
    text_file LISEZMOI.TXT <<'EOF'
nouveau
EOF
    text_file 'sub/B.TXT' <<'EOF'
nouveau B
EOF
    text_file C.TXT <<'EOF'
après
EOF
    OUT_UNIX="$DIST_UNIX/dehors"
    mkdir -p "$DIST_UNIX/DEST" "$OUT_UNIX/sub" "$DIST_UNIX/AIDE"
    echo "ailleurs" >"$OUT_UNIX/sub/B.TXT"
    echo "partagé" >"$OUT_UNIX/partage.txt"
    echo "port" >"$OUT_UNIX/port.txt"
    ln -s "$OUT_UNIX/sub" "$DIST_UNIX/DEST/sub"
    ln "$OUT_UNIX/partage.txt" "$DIST_UNIX/DEST/LISEZMOI.TXT"
    ln -sfn "$OUT_UNIX/port.txt" "$WINEPREFIX/dosdevices/com7"
    BEFORE=$(cd "$OUT_UNIX" && find . -printf '%p %y %s\n' | LC_ALL=C sort && cat sub/B.TXT partage.txt port.txt)
    inf <<'EOF'
[Install]
Application=Morvane
Titre=Liens
[Fichiers]
Lisez-moi=LISEZMOI.TXT
B=sub\B.TXT
Port=AIDE\COM7.DAT
C=C.TXT
EOF
    run $version <<'EOF'
dir type @DIST@\DEST
box OK
box OK
box OK
EOF
    rm -f "$WINEPREFIX/dosdevices/com7"
    expect <<EOF
main "Liens"
dir "Liens" prompt="Installer Morvane dans le répertoire:" edit="C:\\Program Files\\Morvane" size="Cette installation requiert 1 Ko."
box "Install" error OKCancel: Ne peut ouvrir "@DIST@\\DEST\\sub\\B.TXT" !
box "Install" error OKCancel: Ne peut ouvrir "@DIST@\\DEST\\AIDE\\COM7.DAT" !
box "Liens" info OK: $FAILED_TEXT
exit 1
EOF
    AFTER=$(cd "$OUT_UNIX" && find . -printf '%p %y %s\n' | LC_ALL=C sort && cat sub/B.TXT partage.txt port.txt)
    [ "$AFTER" = "$BEFORE" ] || fail "outside the destination: $(diff <(echo "$BEFORE") <(echo "$AFTER") | tr '\n' ' ')"
    expect_same_file "$DIST_UNIX/LISEZMOI.TXT" "$DIST_UNIX/DEST/LISEZMOI.TXT"
    expect_same_file "$DIST_UNIX/C.TXT" "$DIST_UNIX/DEST/C.TXT"
    check "the link stays a link" test -L "$DIST_UNIX/DEST/sub"
done

scenario "Annuler during a large file: partial file left, nothing after it, no shortcuts, no registry"
new_dist
data_file GRAND.DAT $((16 * 1024 * 1024))
data_file APRES.TXT 10
inf <<'EOF'
[Install]
Application=Morvane Annulé
Titre=Annuler
[Fichiers]
Grand fichier=GRAND.DAT
Après=APRES.TXT
[Groupe]
Morvane=Morvane.exe
EOF
run nt40 <<'EOF'
dir type @DIST@\DEST
copy cancel GRAND 1
box OK
EOF
expect <<'EOF'
main "Annuler"
dir "Annuler" prompt="Installer Morvane Annulé dans le répertoire:" edit="C:\Program Files\Morvane Annulé" size="Cette installation requiert 16385 Ko."
copy cancel file="GRAND.DAT : Grand fichier"
box "Annuler" info OK: Installation abandonnée.
exit 2
EOF
check "the large file is partly written" is_prefix "$DIST_UNIX/DEST/GRAND.DAT" "$DIST_UNIX/GRAND.DAT"
check "no later file copied" test ! -e "$DIST_UNIX/DEST/APRES.TXT"
check "no Start-menu folder" test ! -e "$START_MENU/Morvane Annulé"
expect_unregistered

scenario "a full disk: the short write is a write failure, never a finished file"
new_dist
data_file PLEIN.DAT $((200 * 1024))
data_file APRES.TXT 10
inf <<'EOF'
[Install]
Application=Morvane
Titre=Disque plein
[Fichiers]
Plein=PLEIN.DAT
Après=APRES.TXT
EOF
# Files of the installer's process may not pass 100 KiB: the write that
# crosses the limit takes half a block, the next one fails. The wineserver
# must not run under the limit, so a new one is started beforehand (the
# running one stopped: nothing runs between scenarios), kept for the run
# that follows at once and not for longer, which a later wait would pay.
wineserver -k
wineserver -p3
(
    trap '' XFSZ
    ulimit -f 100
    run nt40 <<'EOF'
dir type @DIST@\DEST
box OK
box OK
EOF
    printf '%s\n' "$TRANSCRIPT" >"$DIST_UNIX/transcript.utf8"
    exit "$ROBOT_STATUS"
) || ROBOT_STATUS=$?
TRANSCRIPT=$(cat "$DIST_UNIX/transcript.utf8")
expect <<EOF
main "Disque plein"
dir "Disque plein" prompt="Installer Morvane dans le répertoire:" edit="C:\\Program Files\\Morvane" size="Cette installation requiert 201 Ko."
box "Install" error OK: Ne peut écrire "@DIST@\\DEST\\PLEIN.DAT" !
box "Disque plein" info OK: $FAILED_TEXT
exit 1
EOF
check "the full file holds what fitted" is_prefix "$DIST_UNIX/DEST/PLEIN.DAT" "$DIST_UNIX/PLEIN.DAT"
expect_same_file "$DIST_UNIX/APRES.TXT" "$DIST_UNIX/DEST/APRES.TXT"

finish
