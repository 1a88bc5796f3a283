# The DIRECTORY dialog: its texts, the proposed destination, the ways out,
# and what the typed text becomes (seen in the App Paths value, which is
# the destination followed by "\Morvane.exe").
. "$(dirname "$0")/lib.sh"

empty_dist() {
    new_dist
    inf <<'EOF'
[Install]
Application=Morvane
Titre=Destination
Répertoire=C:\Script\Morvane
[Fichiers]
EOF
}

# Runs a win95 installation with the given typed text; the App Paths value
# must then be WANT + "\Morvane.exe".
typed() {
    local text=$1 want=$2
    shift 2
    typed_run win95 "$text" "$@"
    expect_done 'Destination' 'Morvane' 'C:\Program Files\Morvane' 0
    expect_reg <<EOF
$APP_PATHS | @ | sz $want\\Morvane.exe
EOF
}

scenario "Annuler, Esc and the close box end the run: no closing message, exit 2, no registry"
empty_dist
for way in cancel esc close; do
    run win95 <<EOF
dir $way
EOF
    expect_left_at_dir 'Destination' 'Morvane' 'C:\Program Files\Morvane' 0
    expect_unregistered
done

scenario "Enter accepts the proposal like Installer"
run nt40 <<'EOF'
dir enter
box OK
EOF
expect_done 'Destination' 'Morvane' 'C:\Program Files\Morvane' 0
expect_reg <<EOF
$APP_PATHS | @ | sz @PF@\\Morvane\\Morvane.exe
EOF

scenario "proposal: the programs directory on 95/NT, the script's Répertoire on Win32s"
for version in win95 nt40 win31; do
    run $version <<'EOF'
dir cancel
EOF
    edit='C:\Program Files\Morvane'
    [ $version = win31 ] && edit='C:\Script\Morvane'
    expect_left_at_dir 'Destination' 'Morvane' "$edit" 0
done

scenario "proposal on Win32s without Répertoire is empty; missing keys leave empty texts"
new_dist
inf <<'EOF'
[Install]
[Fichiers]
EOF
run win31 <<'EOF'
dir cancel
EOF
expect_left_at_dir '' '' '' 0

scenario "size text: kilobytes rounded up (0, 1, 1024, 1025 bytes; two files summed)"
# The script of these runs: DATA.BIN, and the lines given (UTF-8) after it.
size_script() {
    { printf '[Install]\nApplication=Taille\nTitre=Taille\n[Fichiers]\nDonnées=DATA.BIN\n'
      if [ $# -gt 0 ]; then printf '%s\n' "$@"; fi; } | inf
}
for bytes in 0:0 1:1 1024:1 1025:2 1048577:1025; do
    new_dist
    data_file DATA.BIN "${bytes%%:*}"
    size_script
    run win95 <<'EOF'
dir cancel
EOF
    expect_left_at_dir 'Taille' 'Taille' 'C:\Program Files\Taille' "${bytes#*:}"
done
data_file DATA2.BIN 1024
size_script 'Encore=DATA2.BIN'
run win95 <<'EOF'
dir cancel
EOF
expect_left_at_dir 'Taille' 'Taille' 'C:\Program Files\Taille' 1026

scenario "typed forms: drive, drive without backslash, drive path"
empty_dist
typed 'D:' 'D:\'
typed 'D:APP' 'D:\APP'
typed 'D:\APP' 'D:\APP'

scenario "typed forms: rooted without drive takes the current drive, upper-cased"
typed '\APP' 'C:\APP'
typed '\APP' 'C:\APP' -cwd 'c:\windows'

scenario "typed forms: relative names and the empty box are under the current directory"
typed 'APP' '@DIST@\APP'
typed 'Sous Rép\x/y' '@DIST@\Sous Rép\x/y'
typed '' '@DIST@\'
typed 'APP' 'C:\APP' -cwd 'C:\'

scenario "a destination over 127 characters is never cut: a box, the dialog stays; 127 are taken"
# 128 characters in words, so that the box wraps them within the screen.
long="$(printf 'Dossier %.0s' $(seq 1 15))Fin12"
run win95 <<EOF
dir type C:\\$long
box OK
dir type C:\\${long:0:124}
box OK
EOF
expect <<EOF
$(opening_lines 'Destination' 'Morvane' 'C:\Program Files\Morvane' 0)
box "Install" error OK: Le chemin "C:\\$long" est trop long ! Il doit compter 127 caractères au plus.
dir "Destination" prompt="Installer Morvane dans le répertoire:" edit="C:\\$long" size="Cette installation requiert 0 Ko."
box "Destination" info OK: Installation terminée normalement. Un dossier "Morvane" a été créé dans votre menu "Démarrer\programmes"...
exit 0
EOF
expect_reg <<EOF
$APP_PATHS | @ | sz C:\\${long:0:124}\\Morvane.exe
EOF

scenario "win10: a destination no folder can have gets a box naming the part; the dialog stays, the text as typed"
# Each typed text, then the part named; an empty part names the whole path.
refused=('CON|CON' 'C:\NUL\X|NUL' 'C:\X\COM1\Y|COM1' 'C:\X\Mor*vane|Mor*vane' '\\?\C:\X|C:\\?\C:\X'
         'C:\X\A:B|A:B' 'Sous Rép\..\x|..' '\\APP|C:\\APP')
plan="" want=""
for r in "${refused[@]}"; do
    plan+="dir type ${r%|*}"$'\n''box OK'$'\n'
    want+="box \"Install\" error OK: « ${r#*|} » ne peut pas être le nom d'un dossier ! $BADPART_RULE"$'\n'
    want+="dir \"Destination\" prompt=\"Installer Morvane dans le répertoire:\" edit=\"${r%|*}\" size=\"Cette installation requiert 0 Ko.\""$'\n'
done
run win10 <<<"${plan}dir cancel"
expect <<<"$(opening_lines 'Destination' 'Morvane' 'C:\Program Files\Morvane' 0)
${want}exit 2"
check "nothing written" test ! -e "$WINEPREFIX/drive_c/X" -a ! -e "$WINEPREFIX/drive_c/NUL"
expect_unregistered

scenario "/D= opens the dialog with its path, spaces and all, and /LOG= keeps a log of the dialog's run"
run nt40 -cmdline "\"$DIST\\$EXE\" /log=$DIST\\DIALOG.LOG /D=C:\\Mon   Produit " <<'EOF'
dir keep
box OK
EOF
expect_done 'Destination' 'Morvane' 'C:\Mon   Produit' 0
expect_reg <<EOF
$APP_PATHS | @ | sz C:\\Mon   Produit\\Morvane.exe
EOF
check "the log ends with the exit code" bash -c "tail -1 '$DIST_UNIX/DIALOG.LOG' | grep -q 'Fin, code de sortie 0'"

finish
