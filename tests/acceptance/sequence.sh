# The install sequence from start to the closing message, with nothing to
# copy: the closing text per platform, the registration on 95/NT, and how
# the [Install] settings are read.
. "$(dirname "$0")/lib.sh"

scenario "empty [Fichiers] on Win32s: closing text 8, nothing registered"
new_dist
inf <<'EOF'
[Install]
Application=Morvane
Titre=Installation de Morvane
[Fichiers]
[Autre]
A=A.TXT
EOF
typed_run win31 'C:\Produit'
expect_done 'Installation de Morvane' 'Morvane' '' 0
expect_unregistered

for version in win95 nt40 win10; do
    scenario "empty [Fichiers] on $version: closing text 9 names the application; registry byte-exact"
    typed_run $version 'C:\Produit'
    expect_done 'Installation de Morvane' 'Morvane' 'C:\Program Files\Morvane' 0
    # The registry keeps a string's terminating NUL even when the writer
    # counted without it (as NT does), so the content is what is checked.
    expect_reg <<EOF
$APP_PATHS | @ | raw REG_SZ 23 433A5C50726F647569745C4D6F7276616E652E65786500
$UNINSTALL | DisplayName | raw REG_SZ 8 4D6F7276616E6500
$UNINSTALL | UninstallString | sz @WINDIR@\\Purgel.exe /C:\\Produit
EOF
done

scenario "the application's name is not the product's: the registry still names Morvane"
new_dist INSTALL.EXE
inf <<'EOF'
[Install]
Application=Bloc-notes évolué
Titre=Évolué
[Fichiers]
EOF
run nt40 <<'EOF'
dir keep
box OK
EOF
expect_done 'Évolué' 'Bloc-notes évolué' 'C:\Program Files\Bloc-notes évolué' 0
expect_reg <<EOF
$APP_PATHS | @ | sz @PF@\\Bloc-notes évolué\\Morvane.exe
$UNINSTALL | DisplayName | sz Morvane
$UNINSTALL | UninstallString | sz @WINDIR@\\Purgel.exe /@PF@\\Bloc-notes évolué
EOF

scenario "[Install] keys: the later line wins, a longer key counts, case and leading blanks do not"
new_dist
inf <<'EOF'
; settings first, files after
[Installation des fichiers]
Titre=Premier
Application=Ancienne
titre=minuscules
 Titre=blanc devant
TitreX=Second
Applications = Nouvelle  
Répertoire=C:\Un
RépertoireBis==C:\Deux
[Fichiers]
[Install]
Titre=Second en-tête ignoré
EOF
run win31 <<'EOF'
dir cancel
EOF
expect_left_at_dir 'Second' 'Nouvelle  ' 'C:\Deux' 0

scenario "a key without = empties its setting; values are cut at 127 bytes"
new_dist
long=$(printf 'T%.0s' $(seq 1 200))
inf <<EOF
[Fichiers]
[Install]
Application=Morvane
Application
Titre=$long
EOF
run win95 <<'EOF'
dir cancel
EOF
expect_left_at_dir "${long:0:127}" '' 'C:\Program Files\' 0

scenario "CR LF, LF and mixed line ends read the same"
for ends in crlf lf mixed; do
    new_dist
    case $ends in
    crlf) inf ;;
    lf) inf -lf ;;
    mixed) inf -lf && sed -i '1s/$/\r/; 3s/$/\r/' "$DIST_UNIX/PROG.INF" ;;
    esac <<'EOF'
[Install]
Application=Fins de ligne
Titre=Fins de ligne
Répertoire=C:\Fins
[Fichiers]
; nothing
EOF
    run win31 <<'EOF'
dir keep
box OK
EOF
    expect_done 'Fins de ligne' 'Fins de ligne' 'C:\Fins' 0
done

scenario "closing the main window during the copy ends the run at once: no closing message, nothing registered"
new_dist
data_file PETIT.DAT 100
data_file GRAND.DAT 20000000
data_file APRES.DAT 100
inf <<'EOF'
[Install]
Application=Fermeture
Titre=Fermeture
[Fichiers]
Petit=PETIT.DAT
Grand=GRAND.DAT
Après=APRES.DAT
[Groupe]
Petit.lnk=%\PETIT.DAT,Petit,%\PETIT.DAT,0
EOF
folder=$(unix_path "$PROGRAMS\\Fermeture")
rm -rf "$folder"
run nt40 <<'EOF'
dir type @DIST@\DEST
copy at GRAND 10
main close
EOF
expect <<'EOF'
main "Fermeture"
dir "Fermeture" prompt="Installer Fermeture dans le répertoire:" edit="C:\Program Files\Fermeture" size="Cette installation requiert 19532 Ko."
copy at file="GRAND.DAT : Grand"
exit 2
EOF
expect_same_file "$DIST_UNIX/PETIT.DAT" "$DIST_UNIX/DEST/PETIT.DAT"
size=$(stat -c %s "$DIST_UNIX/DEST/GRAND.DAT" 2>/dev/null || echo 0)
check "GRAND.DAT is partly written ($size bytes)" test "$size" -gt 0 -a "$size" -lt 20000000
check "no file copied after the close" test ! -e "$DIST_UNIX/DEST/APRES.DAT"
check "no Start-menu folder made after the close" test ! -e "$folder"
expect_unregistered

finish
