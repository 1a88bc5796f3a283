# A distribution made by mkdist build installs under Wine: the names and
# texts given in UTF-8 reach the dialogs and the installed files, the size
# that mkdist states is the one the dialog shows, and the removal list that
# it writes names exactly what was installed.
. "$(dirname "$0")/lib.sh"

scenario "nt40: a built distribution with a name and texts in UTF-8"
source="$SUITE_UNIX/source"
mkdir -p "$source/AIDE"
printf 'Lisez-moi\r\n' >"$source/LISEZMOI.TXT"
printf 'Guide\r\n' >"$source/AIDE/GUIDE.TXT"
# Large enough for the copy dialog to be seen at this file, even on a busy
# machine (a few megabytes pass in well under a tenth of a second).
seq 1 4000000 | head -c 16000000 >"$source/Données.dat"
COUNT=$((COUNT + 1))
DIST_UNIX="$SUITE_UNIX/$(printf '%02d' "$COUNT")"
DIST="$SUITE_WIN\\$(printf '%02d' "$COUNT")"
EXE=SETUP.EXE
built=$("$MORVANE_BUILD/mkdist" build "$source" "$DIST_UNIX" --application 'Démo' \
    --title 'Installation de Démo' \
    --link 'Lisez-moi.lnk=%\LISEZMOI.TXT,Lisez-moi de Démo,%\LISEZMOI.TXT,0' 2>&1)
check "mkdist builds the distribution: $built" \
    grep -q "^$DIST_UNIX/SETUP.INF: 0 errors, 0 warnings; [0-9]* Ko to install" <<<"$built"
ko=$(sed -n 's/.*; \([0-9]*\) Ko to install.*/\1/p' <<<"$built")

dest_unix="$WINEPREFIX/drive_c/Program Files/Démo"
folder_unix=$(unix_path "$PROGRAMS\\Démo")
rm -rf "$dest_unix" "$folder_unix" "$WINEPREFIX/drive_c/windows/PURGEL.EXE"
run nt40 <<'EOF'
dir keep
copy at Données 0
box OK
EOF
expect <<EOF
main "Installation de Démo"
dir "Installation de Démo" prompt="Installer Démo dans le répertoire:" edit="@PF@\\Démo" size="Cette installation requiert $ko Ko."
copy at file="Données.dat : Données"
box "Installation de Démo" info OK: Installation terminée normalement. Un dossier "Démo" a été créé dans votre menu "Démarrer\\programmes"...
exit 0
EOF
expect_same_file "$source/Données.dat" "$dest_unix/Données.dat"
expect_same_file "$MORVANE_BUILD/Purgel.exe" "$WINEPREFIX/drive_c/windows/PURGEL.EXE"
check "the Start-menu link is made" test -f "$folder_unix/Lisez-moi.lnk"

# The removal list: what it names under the destination is what is there.
listed=$(from_ansi <"$dest_unix/PURGEL.LST" | tr -d '\r' | sed -n 's/^[^;[][^=]*=//p' |
    grep -v '^%' | tr '\\' / | LC_ALL=C sort)
installed=$(cd "$dest_unix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
check "PURGEL.LST names the installed files [$(echo $listed)] = [$(echo $installed)]" \
    test "$listed" = "$installed"
rm -rf "$folder_unix"

finish
