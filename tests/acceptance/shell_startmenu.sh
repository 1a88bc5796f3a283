# The Start-menu folder and its links on Windows 95 and NT: each link read
# back through the shell (tools/linkinfo.cpp), an existing folder, the lines
# that end or skip the list, and a programs folder that cannot be used.
. "$(dirname "$0")/lib.sh"

LINKINFO="$MORVANE_BUILD/linkinfo.exe"

# Every scenario uses its own application name, so its folder starts absent.
set_folder() {
    FOLDER="$PROGRAMS\\$1"
    FOLDER_UNIX=$(unix_path "$FOLDER")
    rm -rf "$FOLDER_UNIX"
}

# Puts the Programs value back whatever a scenario did with it.
restore_programs() {
    wine reg add "$SHELL_FOLDERS" /v Programs /d "$PROGRAMS" /f >/dev/null 2>&1
}
trap restore_programs EXIT

# expect_link NAME LINE...: the link FOLDER\NAME reads back as these lines.
expect_link() {
    local name=$1
    shift
    local got want
    got=$(wine "$LINKINFO" "$FOLDER\\$name" 2>&1 </dev/null | tr -d '\r' | from_ansi)
    want=$(printf '%s\n' "$@")
    if [ "$got" != "$want" ]; then
        fail "link $name differs:"
        diff -u <(printf '%s\n' "$want") <(printf '%s\n' "$got") |
            sed '1s/.*/--- expected/; 2s/.*/+++ link/'
    fi
}

# expect_folder NAME...: the folder holds exactly these files.
expect_folder() {
    local got want
    got=$(cd "$FOLDER_UNIX" 2>/dev/null && ls -A | LC_ALL=C sort) ||
        { fail "no folder $FOLDER"; return; }
    want=$(printf '%s\n' "$@" | sed '/^$/d' | LC_ALL=C sort)
    [ "$got" = "$want" ] || fail "folder holds [$(echo $got)], expected [$(echo $want)]"
}

closing9() {
    printf 'box "Installation de %s" info OK: Installation terminée normalement. Un dossier "%s" a été créé dans votre menu "Démarrer\\programmes"...\n' "$1" "$1"
}

for version in win95 nt40 win10; do
    scenario "$version: one link per line until a comment, fields read back"
    new_dist
    set_folder "Morvane $version"
    inf <<EOF
[Install]
Application=Morvane $version
Titre=Installation de Morvane $version
[Fichiers]
[Groupe]
Notes.lnk=%\\NOTES.TXT,Notes du produit évolué,%\\NOTES.TXT,0
Morvane=%\\BIN\\MORVANE.EXE,Morvane,C:\\ICONES\\MORVANE.ICO,  12
Sans valeur.lnk
Court.lnk=%
Cible seule.lnk=%\\SEUL.EXE
Négatif.lnk=%\\A.EXE,A,%A.ICO,-3
; the list ends here
Après.lnk=%\\APRES.EXE,Après,,0
EOF
    typed_run $version 'C:\Produit'
    expect <<EOF
main "Installation de Morvane $version"
dir "Installation de Morvane $version" prompt="Installer Morvane $version dans le répertoire:" edit="C:\\Program Files\\Morvane $version" size="Cette installation requiert 0 Ko."
$(closing9 "Morvane $version")
exit 0
EOF
    expect_folder Notes.lnk Morvane "Cible seule.lnk" "Négatif.lnk"
    expect_link Notes.lnk 'path=C:\Produit\NOTES.TXT' 'description=Notes du produit évolué' \
        'icon=C:\Produit\\NOTES.TXT' 'index=0' 'showcmd=1'
    expect_link Morvane 'path=C:\Produit\BIN\MORVANE.EXE' 'description=Morvane' \
        'icon=C:\ICONES\MORVANE.ICO' 'index=12' 'showcmd=1'
    expect_link 'Cible seule.lnk' 'path=C:\Produit\SEUL.EXE' 'description=' 'icon=' 'index=0' \
        'showcmd=1'
    expect_link 'Négatif.lnk' 'path=C:\Produit\A.EXE' 'description=A' 'icon=C:\Produit\A.ICO' \
        'index=-3' 'showcmd=1'
done

scenario "nt40: an existing folder is reused and a link of the same name replaced"
new_dist
set_folder "Morvane existant"
mkdir -p "$FOLDER_UNIX"
echo "not a link" >"$FOLDER_UNIX/Notes.lnk"
echo "kept" >"$FOLDER_UNIX/Autre.txt"
inf <<'EOF'
[Install]
Application=Morvane existant
Titre=Installation de Morvane existant
[Fichiers]
[Groupe]
Notes.lnk=%\NOTES.TXT,Nouvelles notes,%\NOTES.TXT,1
EOF
typed_run nt40 'C:\Produit'
expect <<EOF
main "Installation de Morvane existant"
dir "Installation de Morvane existant" prompt="Installer Morvane existant dans le répertoire:" edit="C:\\Program Files\\Morvane existant" size="Cette installation requiert 0 Ko."
$(closing9 "Morvane existant")
exit 0
EOF
expect_folder Notes.lnk Autre.txt
expect_link Notes.lnk 'path=C:\Produit\NOTES.TXT' 'description=Nouvelles notes' \
    'icon=C:\Produit\\NOTES.TXT' 'index=1' 'showcmd=1'

scenario "win95: a first line that is a comment makes the folder and no link"
new_dist
set_folder "Morvane vide"
inf <<'EOF'
[Install]
Application=Morvane vide
Titre=Installation de Morvane vide
[Fichiers]
[Groupe]
; nothing yet
Notes.lnk=%\NOTES.TXT,Notes,%\NOTES.TXT,0
EOF
typed_run win95 'C:\Produit'
expect <<EOF
main "Installation de Morvane vide"
dir "Installation de Morvane vide" prompt="Installer Morvane vide dans le répertoire:" edit="C:\\Program Files\\Morvane vide" size="Cette installation requiert 0 Ko."
$(closing9 "Morvane vide")
exit 0
EOF
expect_folder

failure_inf() {
    inf <<'EOF'
[Install]
Application=Morvane
Titre=Installation de Morvane
[Fichiers]
[Groupe]
Notes.lnk=%\NOTES.TXT,Notes,%\NOTES.TXT,0
EOF
}
FAILED_TEXT="L'installation n'a pas été exécutée correctement dans sa totalité ! Il est préférable de réinstaller après correction !"

scenario "nt40: a folder that cannot be made: text 2050 under the application's name, then 10"
new_dist
set_folder Morvane
failure_inf
wine reg add "$SHELL_FOLDERS" /v Programs /d "$SUITE_WIN\\absent\\Programs" /f >/dev/null 2>&1
run nt40 <<'EOF'
dir type C:\Produit
box OK
box OK
EOF
restore_programs
expect <<EOF
main "Installation de Morvane"
dir "Installation de Morvane" prompt="Installer Morvane dans le répertoire:" edit="C:\\Program Files\\Morvane" size="Cette installation requiert 0 Ko."
box "Morvane" error OK: Ne peut créer "$SUITE_WIN\\absent\\Programs\\Morvane" !
box "Installation de Morvane" info OK: $FAILED_TEXT
exit 1
EOF
check "nothing made under the programs folder" test ! -e "$FOLDER_UNIX"
expect_reg <<EOF
$APP_PATHS | @ | sz C:\\Produit\\Morvane.exe
EOF

scenario "win95: no Programs value: the folder is named in the message, counted, then 10"
new_dist
set_folder Morvane
failure_inf
wine reg delete "$SHELL_FOLDERS" /v Programs /f >/dev/null 2>&1
run win95 <<'EOF'
dir type C:\Produit
box OK
box OK
EOF
restore_programs
expect <<EOF
main "Installation de Morvane"
dir "Installation de Morvane" prompt="Installer Morvane dans le répertoire:" edit="C:\\Program Files\\Morvane" size="Cette installation requiert 0 Ko."
box "Morvane" error OK: Ne peut créer "Morvane" !
box "Installation de Morvane" info OK: $FAILED_TEXT
exit 1
EOF
check "nothing made under the programs folder" test ! -e "$FOLDER_UNIX"

scenario "nt40: a folder path over 127 characters: text 2050 under the application's name, no folder under a cut name"
new_dist
long_app="Morvane $(printf '%*s' $((127 - ${#PROGRAMS} - 8)) '' | tr ' ' a)"
set_folder "$long_app"
rm -rf "$(unix_path "$PROGRAMS")/Morvane aaa"*
inf <<EOF
[Install]
Application=$long_app
Titre=Installation de Morvane
[Fichiers]
[Groupe]
Notes.lnk=%\\NOTES.TXT,Notes,%\\NOTES.TXT,0
EOF
run nt40 <<'EOF'
dir type C:\Produit
box OK
box OK
EOF
expect <<EOF
main "Installation de Morvane"
dir "Installation de Morvane" prompt="Installer $long_app dans le répertoire:" edit="C:\\Program Files\\$long_app" size="Cette installation requiert 0 Ko."
box "$long_app" error OK: Ne peut créer "$long_app" !
box "Installation de Morvane" info OK: $FAILED_TEXT
exit 1
EOF
check "no folder under a cut name" test -z "$(cd "$(unix_path "$PROGRAMS")" && ls -d 'Morvane aaa'* 2>/dev/null)"

finish
