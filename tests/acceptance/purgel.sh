# The uninstaller, Purgel.exe, put in the Windows directory by a real
# installation and run by the command it registered: what it removes and
# what it leaves, "Non", a file in use, no list, and the folders it refuses.
. "$(dirname "$0")/lib.sh"

MENU_UNIX=$(unix_path "$PROGRAMS\\Morvane")

FILES='Lisez-moi=LISEZMOI.TXT
Guide=AIDE\GUIDE.TXT
Exemple=AIDE\EXEMPLES\UN.TXT
Désinstallation=%PURGEL.EXE
Liste des fichiers=PURGEL.LST'
INSTALLED='AIDE AIDE/EXEMPLES AIDE/EXEMPLES/UN.TXT AIDE/GUIDE.TXT LISEZMOI.TXT PURGEL.LST'
OUR_LINKS='Lisez-moi.lnk=%\LISEZMOI.TXT,Lisez-moi,,0
Guide.lnk=%\AIDE\GUIDE.TXT,Guide,,0'
CAPTION='box "Désinstallation de Morvane"'

# install VERSION DIR [GROUPE [FILE...]]: a distribution with the uninstaller
# and its list (a copy of [Fichiers]), installed into a fresh DIR; sets
# DIR_UNIX. FILEs are made on the distribution besides the usual three.
install() {
    new_dist
    cp "$MORVANE_BUILD/Purgel.exe" "$DIST_UNIX/PURGEL.EXE"
    printf '[Install]\nApplication=Morvane\nTitre=Morvane\n[Fichiers]\n%s\n[Groupe]\n%s\n' \
        "$FILES" "${3:-$OUR_LINKS}" | inf
    printf '[Fichiers]\n%s\n' "$FILES" | inf PURGEL.LST
    for file in LISEZMOI.TXT AIDE/GUIDE.TXT AIDE/EXEMPLES/UN.TXT "${@:4}"; do
        data_file "$file" 100
    done
    DIR_UNIX=$(unix_path "$2")
    rm -rf "$DIR_UNIX"
    run "$1" <<<"dir type $2"$'\nbox OK'
    check "installed into $2" test "$ROBOT_STATUS" = 0 -a -f "$DIR_UNIX/PURGEL.LST"
}

ask() {
    echo "$CAPTION question YesNo: Voulez-vous supprimer Morvane du dossier « $1 » ?<0A><0A>Seuls les fichiers copiés par l'installation seront supprimés, avec les raccourcis et l'inscription de Morvane. Les fichiers que vous avez ajoutés seront conservés."
}

removed() {
    echo "$CAPTION info OK: Morvane a été supprimé : ses fichiers, le dossier « $1 », ses raccourcis et son inscription ont été retirés."
}

scenario "nt40: the registered command; a file the user added and another installation's link stay"
rm -rf "$MENU_UNIX"
OTHER='C:\Program Files\Morvane essai 2'
install nt40 "$OTHER" 'Autre.lnk=%\LISEZMOI.TXT,Autre,,0'
OTHER_UNIX=$DIR_UNIX
DIR='C:\Program Files\Morvane essai'
install nt40 "$DIR"
chmod a-w "$DIR_UNIX/LISEZMOI.TXT"
echo "à moi" >"$DIR_UNIX/AIDE/MES NOTES.TXT"
expect_reg <<EOF
$UNINSTALL | UninstallString | sz $WINDIR\\Purgel.exe /$DIR
EOF
run_purgel nt40 "$WINDIR\\Purgel.exe /$DIR" <<<$'box Yes\nbox OK'
expect <<EOF
$(ask "$DIR")
$CAPTION info OK: Morvane a été supprimé : ses fichiers, ses raccourcis et son inscription ont été retirés.<0A><0A>Le dossier « $DIR » a été conservé, car il contient des fichiers que Morvane n'a pas installés.
exit 0
EOF
expect_tree "$DIR_UNIX" AIDE "AIDE/MES NOTES.TXT"
expect_tree "$OTHER_UNIX" $INSTALLED
expect_tree "$MENU_UNIX" Autre.lnk
expect_unregistered
check "Purgel.exe stays in the Windows directory" test -f "$WINEPREFIX/drive_c/windows/PURGEL.EXE"

scenario "win95: the folder in other letters' case, with a trailing backslash; nothing remains"
rm -rf "$MENU_UNIX"
install win95 'C:\Program Files\Morvane été'
run_purgel win95 "$WINDIR\\Purgel.exe /c:\\program files\\MORVANE ÉTÉ\\" <<<$'box Yes\nbox OK'
expect <<EOF
$(ask 'c:\program files\MORVANE ÉTÉ')
$(removed 'c:\program files\MORVANE ÉTÉ')
exit 0
EOF
expect_tree "$DIR_UNIX"
expect_tree "$MENU_UNIX"
expect_unregistered

scenario "nt40: \"Non\" touches nothing"
rm -rf "$MENU_UNIX"
install nt40 "$DIR"
run_purgel nt40 "$WINDIR\\Purgel.exe /$DIR" <<<'box No'
expect <<EOF
$(ask "$DIR")
exit 4
EOF
intact() {
    expect_tree "$DIR_UNIX" $INSTALLED
    expect_tree "$MENU_UNIX" Guide.lnk Lisez-moi.lnk
    expect_reg <<<"$UNINSTALL | UninstallString | sz $WINDIR\\Purgel.exe /$DIR"
}
intact

scenario "refusals: a box naming the folder and the reason, exit code 3, nothing touched"
# refused VERSION ARGUMENTS FOLDER REASON
refused() {
    run_purgel "$1" "$WINDIR\\Purgel.exe $2" <<<'box OK'
    expect <<EOF
$CAPTION error OK: Morvane ne peut pas être supprimé de « $3 » : $4<0A><0A>Rien n'a été modifié.
exit 3
EOF
}
SYSTEM="c'est un dossier de Windows ou de votre profil, ou bien il en contient un."
UNREGISTERED="ce dossier n'est pas celui où Morvane est inscrit comme installé."
refused nt40 '/C:\' 'C:\' "c'est la racine d'un disque ou d'un partage réseau."
refused nt40 '/C:\windows' 'C:\windows' "$SYSTEM"
refused win95 '/"C:\Program Files\" ' 'C:\Program Files' "$SYSTEM"
refused nt40 '/Morvane essai' 'Morvane essai' \
    "ce n'est pas le chemin complet d'un dossier (un lecteur suivi de « \\ », ou un chemin réseau)."
refused nt40 "/$DIST" "$DIST" "$UNREGISTERED"
refused win31 "/$DIR" "$DIR" "$UNREGISTERED"
refused nt40 '/C:\absent' 'C:\absent' "ce dossier n'existe pas."
run_purgel nt40 "$WINDIR\\Purgel.exe" <<<'box OK'
expect <<EOF
$CAPTION info OK: Veuillez indiquer le dossier d'installation de Morvane après une barre oblique, par exemple :<0A><0A>Purgel.exe /C:\\Program Files\\Morvane
exit 2
EOF
intact

scenario "win95: without PURGEL.LST no file goes; the shortcuts and the registration do"
rm "$DIR_UNIX/PURGEL.LST"
run_purgel win95 "$WINDIR\\Purgel.exe /$DIR" <<<$'box Yes\nbox OK'
expect <<EOF
$CAPTION question YesNo: La liste des fichiers installés (PURGEL.LST) est absente du dossier « $DIR » : aucun fichier ne sera supprimé.<0A><0A>Voulez-vous tout de même retirer les raccourcis et l'inscription de Morvane ?
$CAPTION warning OK: Les raccourcis et l'inscription de Morvane ont été retirés.<0A><0A>La liste des fichiers installés étant absente, aucun fichier n'a été supprimé : vous pouvez supprimer vous-même le dossier « $DIR ».
exit 1
EOF
expect_tree "$DIR_UNIX" AIDE AIDE/EXEMPLES AIDE/EXEMPLES/UN.TXT AIDE/GUIDE.TXT LISEZMOI.TXT
expect_tree "$MENU_UNIX"
expect_unregistered

scenario "nt40: a file in use stays, and so does the registration; a second run finishes"
rm -rf "$MENU_UNIX"
install nt40 "$DIR"
hold "$DIR\\AIDE\\GUIDE.TXT"
run_purgel nt40 "$WINDIR\\Purgel.exe /$DIR" <<<$'box Yes\nbox OK'
release
expect <<EOF
$(ask "$DIR")
$CAPTION warning OK: Le fichier « $DIR\\AIDE\\GUIDE.TXT » n'a pas pu être supprimé ; il est peut-être ouvert dans un programme.<0A><0A>Les autres fichiers et les raccourcis de Morvane ont été retirés. Son inscription est conservée : fermez ce fichier, puis relancez la désinstallation.
exit 1
EOF
expect_tree "$DIR_UNIX" AIDE AIDE/GUIDE.TXT PURGEL.LST
expect_tree "$MENU_UNIX"
expect_reg <<<"$UNINSTALL | UninstallString | sz $WINDIR\\Purgel.exe /$DIR"
run_purgel nt40 "$WINDIR\\Purgel.exe /$DIR" <<<$'box Yes\nbox OK'
expect <<EOF
$(ask "$DIR")
$(removed "$DIR")
exit 0
EOF
expect_tree "$DIR_UNIX"
expect_unregistered

# Links, devices, other names: the folder's files go, whatever their
# spelling; nothing outside the folder is deleted, changed or written.
OUT_UNIX="$SUITE_UNIX/dehors"
DOSDEVICES="$WINEPREFIX/dosdevices"
# Every name outside the folder with its type, mode, size, link and bytes.
outside() {
    (cd "$OUT_UNIX" && find . -printf '%p %y %m %s %l\n' | LC_ALL=C sort &&
        find . -type f -exec md5sum {} + | LC_ALL=C sort)
}

# attacked VERSION DIR [FILELINK]: a distribution whose values the installer
# writes under other spellings, installed into DIR; then a subfolder is made
# a link to a folder outside, a file (with FILELINK) a link to a file
# outside, another file a second name of a read-only file outside; the list
# gets device names and a byte-order mark, and the programs subfolder
# becomes a link.
attacked() {
    rm -rf "$MENU_UNIX" "$OUT_UNIX"
    FILES='Lisez-moi=LISEZMOI.TXT 
Paramètres=PARAM.INI.
Guide=AIDE.\GUIDE.TXT
Guide bis=AIDE\.\GUIDE2.TXT
Exemple=AIDE\\UN.TXT
Note=LIEN\NOTE.TXT
Fichier=FICHIER.TXT
Ouvert=OUVERT.TXT
Partagé=PARTAGE.TXT
Désinstallation=%PURGEL.EXE
Liste des fichiers=PURGEL.LST'
    install "$1" "$2" 'Lisez-moi.lnk=%\LISEZMOI.TXT,Lisez-moi,,0' \
        PARAM.INI AIDE/GUIDE2.TXT AIDE/UN.TXT LIEN/NOTE.TXT FICHIER.TXT OUVERT.TXT PARTAGE.TXT
    mkdir -p "$OUT_UNIX/lien"
    echo "note d'ailleurs" >"$OUT_UNIX/lien/NOTE.TXT"
    echo "cible d'ailleurs" >"$OUT_UNIX/cible.txt"
    echo "partagé" >"$OUT_UNIX/partage.txt"
    chmod a-w "$OUT_UNIX/partage.txt"
    echo "port" >"$OUT_UNIX/port.txt"
    rm -rf "$DIR_UNIX/LIEN" "$DIR_UNIX/PARTAGE.TXT"
    [ -z "${3:-}" ] || rm "$DIR_UNIX/FICHIER.TXT"
    ln -s "$OUT_UNIX/lien" "$DIR_UNIX/LIEN"
    [ -z "${3:-}" ] || ln -s "$OUT_UNIX/cible.txt" "$DIR_UNIX/FICHIER.TXT"
    ln "$OUT_UNIX/partage.txt" "$DIR_UNIX/PARTAGE.TXT"
    ln -sfn "$OUT_UNIX/port.txt" "$DOSDEVICES/com7"
    { printf '\xEF\xBB\xBF'; cat "$DIR_UNIX/PURGEL.LST"
      printf 'Port=AIDE\\COM7.DAT\r\nAux=AUX.TXT\r\nImprimante=PRN\r\n'; } >"$DIST_UNIX/list"
    mv "$DIST_UNIX/list" "$DIR_UNIX/PURGEL.LST"
    mv "$MENU_UNIX" "$OUT_UNIX/menu"
    ln -s "$OUT_UNIX/menu" "$MENU_UNIX"
    BEFORE=$(outside)
}

unchanged_outside() {
    local after
    after=$(outside)
    [ "$after" = "$BEFORE" ] ||
        fail "outside the folder: $(diff <(echo "$BEFORE") <(echo "$after") | tr '\n' ' ')"
}

remains() {
    echo "$CAPTION warning OK: Le fichier « $1 » n'a pas pu être supprimé ; il est peut-être ouvert dans un programme.<0A><0A>Les autres fichiers et les raccourcis de Morvane ont été retirés. Son inscription est conservée : fermez ce fichier, puis relancez la désinstallation."
}

scenario "win10: links, a hard link, devices, other spellings, a deletion that does not happen"
DIR='C:\Program Files\Morvane liens'
attacked win10 "$DIR" file-link
hold -delete "$DIR\\OUVERT.TXT"
run_purgel win10 "$WINDIR\\Purgel.exe /$DIR" <<<$'box Yes\nbox OK'
release
expect <<EOF
$(ask "$DIR")
$(remains "$DIR\\OUVERT.TXT")
exit 1
EOF
unchanged_outside
expect_tree "$DIR_UNIX" FICHIER.TXT LIEN PARTAGE.TXT PURGEL.LST
check "the links stay links" test -L "$DIR_UNIX/LIEN" -a -L "$DIR_UNIX/FICHIER.TXT" -a -L "$MENU_UNIX"
expect_reg <<<"$UNINSTALL | UninstallString | sz $WINDIR\\Purgel.exe /$DIR"

scenario "win10: a zero byte in the list: refused, nothing touched"
printf 'Autre=LISEZMOI.TXT\0\r\n' >>"$DIR_UNIX/PURGEL.LST"
run_purgel win10 "$WINDIR\\Purgel.exe /$DIR" <<<'box OK'
expect <<EOF
$CAPTION error OK: La liste des fichiers installés « $DIR\\PURGEL.LST » ne peut pas être lue.<0A><0A>Rien n'a été modifié.
exit 3
EOF
expect_tree "$DIR_UNIX" FICHIER.TXT LIEN PARTAGE.TXT PURGEL.LST

# NT 4 has no file links (and Wine shows one as a plain file).
scenario "nt40: the same where the system names no final path: each folder's attributes"
DIR='C:\Program Files\Morvane liens nt'
attacked nt40 "$DIR"
run_purgel nt40 "$WINDIR\\Purgel.exe /$DIR" <<<$'box Yes\nbox OK'
expect <<EOF
$(ask "$DIR")
$(remains "$DIR\\PARTAGE.TXT")
exit 1
EOF
unchanged_outside
expect_tree "$DIR_UNIX" LIEN PARTAGE.TXT PURGEL.LST
rm -f "$DOSDEVICES/com7"
rm -rf "$MENU_UNIX" "$OUT_UNIX"

scenario "win10: the folder a link to where the product was moved: its files go, the link stays"
FILES='Lisez-moi=LISEZMOI.TXT
Guide=AIDE\GUIDE.TXT
Désinstallation=%PURGEL.EXE
Liste des fichiers=PURGEL.LST'
DIR='C:\Program Files\Morvane déplacé'
install win10 "$DIR"
mkdir -p "$OUT_UNIX"
mv "$DIR_UNIX" "$OUT_UNIX/moved"
ln -s "$OUT_UNIX/moved" "$DIR_UNIX"
run_purgel win10 "$WINDIR\\Purgel.exe /$DIR" <<<$'box Yes\nbox OK'
expect <<EOF
$(ask "$DIR")
$CAPTION info OK: Morvane a été supprimé : ses fichiers, ses raccourcis et son inscription ont été retirés.<0A><0A>« $DIR » est un lien vers un autre dossier : le lien et ce dossier ont été conservés.
exit 0
EOF
check "the link stays, to an empty folder" test -L "$DIR_UNIX" -a -z "$(ls -A "$OUT_UNIX/moved")"
expect_unregistered
rm -rf "$DIR_UNIX" "$OUT_UNIX" "$MENU_UNIX"

scenario "the folder a link to a profile, or the Windows directory by another drive letter: refused"
PROFILES_UNIX="$WINEPREFIX/drive_c/users"
rm -rf "$PROFILES_UNIX/autre" "$SUITE_UNIX/profil"
mkdir "$PROFILES_UNIX/autre"
printf '[Fichiers]\r\nListe=PURGEL.LST\r\n' >"$PROFILES_UNIX/autre/PURGEL.LST"
ln -s "$PROFILES_UNIX/autre" "$SUITE_UNIX/profil"
ln -sfn ../drive_c "$DOSDEVICES/d:"
# Registered, as an attacker would have it: the refusals come first.
wine reg add "$UNINSTALL" /v UninstallString /d "$WINDIR\\Purgel.exe /$SUITE_WIN\\profil" /f \
    >/dev/null 2>&1
refused win10 "/$SUITE_WIN\\profil" "$SUITE_WIN\\profil" "$SYSTEM"
refused win95 "/$SUITE_WIN\\profil" "$SUITE_WIN\\profil" \
    "ce dossier est un lien vers un autre dossier, et ce système ne permet pas de savoir lequel."
refused win10 '/D:\windows' 'D:\windows' "$SYSTEM"
refused nt40 '/D:\windows' 'D:\windows' "$SYSTEM"
rm -f "$DOSDEVICES/d:"
check "the profile and its list stay" test -f "$PROFILES_UNIX/autre/PURGEL.LST"
rm -rf "$PROFILES_UNIX/autre" "$SUITE_UNIX/profil"

finish
