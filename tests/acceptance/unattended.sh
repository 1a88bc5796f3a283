# Installation and removal with nobody there: /S, /D=, /LOG=, the exit
# codes, the log, the free-space check, destinations too long to take,
# Purgel.exe /S and the complete Uninstall entry.
. "$(dirname "$0")/lib.sh"

STANDIN="$MORVANE_BUILD/progman.exe"
# The temporary folder of Wine's user: the profile's Temp.
TEMP_UNIX=$(unix_path "$(cut -d'\' -f1-3 <<<"$PROGRAMS")\Temp")
[ -d "$TEMP_UNIX" ] || { echo "no temporary folder at $TEMP_UNIX"; exit 1; }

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
# EstimatedSize: the bytes copied, in KB rounded up, as a little-endian DWORD.
# Every file is copied: the dialog's total.
ko=$PRODUCT_KO
ko=$(printf '%02X%02X%02X%02X' $((ko & 255)) $((ko >> 8 & 255)) $((ko >> 16 & 255)) $((ko >> 24)))
expect_reg <<EOF2
$APP_PATHS | @ | sz $DEST\\Morvane.exe
$UNINSTALL | DisplayName | sz Morvane
$UNINSTALL | UninstallString | sz $WINDIR\\Purgel.exe /$DEST
$UNINSTALL | DisplayVersion | sz 1.0.0
$UNINSTALL | InstallLocation | sz $DEST
$UNINSTALL | DisplayIcon | sz $WINDIR\\Purgel.exe,0
$UNINSTALL | EstimatedSize | raw REG_DWORD 4 $ko
$UNINSTALL | QuietUninstallString | sz $WINDIR\\Purgel.exe /S /$DEST
$UNINSTALL | NoModify | raw REG_DWORD 4 01000000
$UNINSTALL | NoRepair | raw REG_DWORD 4 01000000
$UNINSTALL | InstallDate | sz $today
EOF2
read_log "$TEMP_UNIX/PROG.LOG"
expect_log_lines \
    'Installation : @DIST@\PROG.EXE ; script @DIST@\PROG.INF ; système Windows 95 4.0 ; version 1.0.0 ; ligne de commande : "/S"' \
    "Destination : $DEST" \
    "Copié : $DEST\AIDE\GUIDE.TXT (20000 octets)" \
    "Copié : $WINDIR\MORVANE.DLL (500 octets)" \
    "Raccourci créé : $PROGRAMS\Morvane\Lisez-moi.lnk" \
    "Registre : Software\Microsoft\Windows\CurrentVersion\Uninstall\Morvane, QuietUninstallString = $WINDIR\Purgel.exe /S /$DEST" \
    'Message "Installation de Morvane" : Installation terminée normalement. Un dossier "Morvane" a été créé dans votre menu "Démarrer\programmes"... (réponse : OK)' \
    'Fin, code de sortie 0'

scenario "Purgel.exe /S by the registered quiet command: removed, nothing shown, Purgel.LOG; a refusal: exit 3"
rm -f "$TEMP_UNIX/Purgel.LOG"
run_purgel win95 "$WINDIR\Purgel.exe /S /$DEST" -windows none </dev/null
expect <<'EOF2'
exit 0
EOF2
check "the product's folder is gone" test ! -e "$DEST_UNIX"
check "the link is gone" test ! -e "$(unix_path "$PROGRAMS")/Morvane/Lisez-moi.lnk"
expect_unregistered
run_purgel win95 "$WINDIR\Purgel.exe /s /$WINDIR" -windows none </dev/null
expect <<'EOF2'
exit 3
EOF2
read_log "$TEMP_UNIX/Purgel.LOG"
expect_log_lines \
    "Message \"Désinstallation de Morvane\" : Voulez-vous supprimer Morvane du dossier « $DEST » ?  Seuls les fichiers copiés par l'installation seront supprimés, avec les raccourcis et l'inscription de Morvane. Les fichiers que vous avez ajoutés seront conservés. (réponse : Oui)" \
    "Message \"Désinstallation de Morvane\" : Morvane a été supprimé : ses fichiers, le dossier « $DEST », ses raccourcis et son inscription ont été retirés. (réponse : OK)" \
    'Fin, code de sortie 0' \
    "Message \"Désinstallation de Morvane\" : Morvane ne peut pas être supprimé de « $WINDIR » : c'est un dossier de Windows ou de votre profil, ou bien il en contient un.  Rien n'a été modifié. (réponse : OK)" \
    'Fin, code de sortie 3'

scenario "nt40 /LOG= before /s and /D= with spaces: the log there, appended to by a second run; large blocks copy exactly"
product_dist
# Files of several unattended blocks: one with a short last block, one of
# whole blocks (the last read finds nothing).
sed -i 's/^\[Fichiers\]\r$/[Fichiers]\r\nGros=GROS.DAT\r\nBlocs=BLOCS.DAT\r/' "$DIST_UNIX/PROG.INF"
data_file GROS.DAT $((2 * 1048576 + 123))
data_file BLOCS.DAT 1048576
DEST="$SUITE_WIN\Mon dossier   avec espaces"
rm -rf "$(unix_path "$DEST")"
for pass in 1 2; do
    quiet_run nt40 "/LOG=\"$DIST\\mon journal.log\" /s /D=$DEST"
    expect <<<'exit 0'
done
expect_installed "$DEST"
for f in GROS.DAT BLOCS.DAT; do
    expect_times "$DIST\\$f" "$DEST\\$f" write
    expect_same_file "$DIST_UNIX/$f" "$(unix_path "$DEST")/$f"
done
read_log "$DIST_UNIX/mon journal.log"
check "two runs in the log" test "$(grep -c '^Fin, code de sortie 0$' <<<"$LOG")" = 2
expect_log_lines "Destination : $DEST" "Copié : $DEST\\GROS.DAT (2097275 octets)" \
    "Registre : Software\Microsoft\Windows\CurrentVersion\Uninstall\Morvane, InstallLocation = $DEST"

scenario "win10 /S with failures: a missing file, a source another program holds, a destination that cannot be opened (OK taken); exit 1"
product_dist
rm "$DIST_UNIX/AIDE/GUIDE.TXT"
DEST="$SUITE_WIN\echecs"
DEST_UNIX=$(unix_path "$DEST")
rm -rf "$DEST_UNIX"
mkdir -p "$DEST_UNIX/LISEZMOI.TXT"
hold -alone "$DIST\MORVANE.DLL"
quiet_run win10 "/S /D=$DEST"
release
expect <<<'exit 1'
read_log "$TEMP_UNIX/PROG.LOG"
expect_log_lines \
    'Message "Install" : Ne peut ouvrir "@DIST@\AIDE\GUIDE.TXT" ! (réponse : OK)' \
    'Message "Install" : Ne peut ouvrir "@DIST@\MORVANE.DLL" ! (réponse : OK)' \
    "Message \"Install\" : Ne peut ouvrir \"$DEST\\LISEZMOI.TXT\" ! (réponse : OK)" \
    "Copié : $DEST\PURGEL.LST ($(stat -c %s "$DIST_UNIX/PURGEL.LST") octets)" \
    'Fin, code de sortie 1'
check "the held source is reported once, and not copied" \
    test "$(grep -c '^Message .*MORVANE.DLL' <<<"$LOG")" = 1 -a ! -e "$(unix_path "$WINDIR")/MORVANE.DLL"

scenario "win31 /S: the Program Manager conversation, and no Program Manager"
STANDIN_PID=""
for standin in yes no; do
    new_dist
    inf <<'EOF2'
[Install]
Application=Morvane
Titre=Installation de Morvane
Répertoire=C:\Produit
Groupe=MORVANE.GRP
[Fichiers]
[Groupe]
Morvane=%\MORVANE.EXE,Morvane
EOF2
    if [ $standin = yes ]; then
        wine "$STANDIN" "$DIST\progman.log" --idle 40 >"$DIST_UNIX/progman.out" 2>&1 </dev/null &
        STANDIN_PID=$!
        for _ in $(seq 1 300); do
            [ -f "$DIST_UNIX/progman.log" ] && break
            sleep 0.1
        done
    fi
    quiet_run win31 "/S /LOG=$DIST\INSTALL.LOG"
    read_log "$DIST_UNIX/INSTALL.LOG"
    if [ $standin = yes ]; then
        expect <<<'exit 0'
        wait "$STANDIN_PID" || fail "the stand-in was not told to end"
        check "the stand-in got the item" grep -qF '[AddItem(C:\Produit\MORVANE.EXE,Morvane)]' "$DIST_UNIX/progman.log"
        expect_log_lines \
            'Gestionnaire de Programmes : [CreateGroup(Morvane,MORVANE.GRP)] exécuté' \
            'Gestionnaire de Programmes : [AddItem(C:\Produit\MORVANE.EXE,Morvane)] exécuté'
    else
        expect <<<'exit 1'
        expect_log_lines \
            'Message "Installation de Morvane" : Impossible de communiquer avec le Gestionnaire de Programmes ! (réponse : OK)'
    fi
done

scenario "wrong command lines: with /S exit 3 at once, nothing shown or installed, the usage logged; /? shows it"
product_dist
DEST="$SUITE_WIN\jamais"
rm -rf "$(unix_path "$DEST")" "$TEMP_UNIX/PROG.LOG"
quiet_run win95 "/S /D $DEST"
expect <<<'exit 3'
read_log "$TEMP_UNIX/PROG.LOG"
expect_log_lines \
    'Message "Install" : Utilisation : PROG.EXE [/S] [/LOG=fichier] [/D=répertoire]  /S : sans fenêtre ni question /LOG= : journal de l'"'"'installation /D= : répertoire de destination, en dernier (réponse : OK)' \
    'Fin, code de sortie 3'
run win95 -cmdline "\"$DIST\\$EXE\" /?" <<<'box OK'
expect <<'EOF2'
box "Install" info OK: Utilisation : PROG.EXE [/S] [/LOG=fichier] [/D=répertoire]<0A><0A>/S : sans fenêtre ni question<0A>/LOG= : journal de l'installation<0A>/D= : répertoire de destination, en dernier
exit 3
EOF2
check "nothing installed" test ! -e "$(unix_path "$DEST")"
expect_unregistered

scenario "/S with a destination over 127 characters, given or proposed: exit 3, logged, nothing written"
long="$SUITE_WIN\\"$(printf 'L%.0s' $(seq 1 120))
quiet_run nt40 "/S /D=$long"
expect <<<'exit 3'
read_log "$TEMP_UNIX/PROG.LOG"
expect_log_lines "Le chemin \"$long\" est trop long ! Il doit compter 127 caractères au plus."
check "nothing written" test ! -e "$(unix_path "$long")"
new_dist
inf <<EOF2
[Install]
Application=$(printf 'A%.0s' $(seq 1 115))
[Fichiers]
EOF2
# A log that cannot be written changes nothing, the exit code included.
quiet_run nt40 '/S /LOG=C:\nulle\part\X.LOG'
expect <<<'exit 3'
expect_unregistered

scenario "default logs planted as links to a Windows file (hard at nt40, hard and symbolic at win10): not written through; Purgel /S with the folder quoted"
VICTIM="$WINEPREFIX/drive_c/windows/VICTIME.INI"
DEST="$PF\\Morvane"
forms=("/S \"/$DEST\"" "/S /\"$DEST\"")
i=0
for planted in nt40:hard win10:hard win10:symbolic; do
    version=${planted%:*}
    product_dist
    printf '[Victime]\r\nCle=1\r\n' >"$VICTIM"
    cp "$VICTIM" "$DIST_UNIX/victime.orig"
    rm -f "$TEMP_UNIX/PROG.LOG" "$TEMP_UNIX/Purgel.LOG"
    link=(ln)
    [ "${planted#*:}" = symbolic ] && link=(ln -s)
    "${link[@]}" "$VICTIM" "$TEMP_UNIX/PROG.LOG"
    "${link[@]}" "$VICTIM" "$TEMP_UNIX/Purgel.LOG"
    quiet_run "$version" /S
    expect <<<'exit 0'
    expect_installed "$DEST"
    run_purgel "$version" "$WINDIR\\Purgel.exe ${forms[$((i++ % 2))]}" -windows none </dev/null
    expect <<<'exit 0'
    check "$planted: the product's folder is gone" test ! -e "$(unix_path "$DEST")"
    expect_same_file "$DIST_UNIX/victime.orig" "$VICTIM"
done
rm -f "$VICTIM" "$TEMP_UNIX/PROG.LOG" "$TEMP_UNIX/Purgel.LOG"

scenario "win10: a temporary folder that is a link to another folder still gets its log"
product_dist
mv "$TEMP_UNIX" "$TEMP_UNIX.ailleurs"
ln -s "$(basename "$TEMP_UNIX").ailleurs" "$TEMP_UNIX"
rm -f "$TEMP_UNIX.ailleurs/PROG.LOG"
quiet_run win10 /S
rm "$TEMP_UNIX"
mv "$TEMP_UNIX.ailleurs" "$TEMP_UNIX"
expect <<<'exit 0'
read_log "$TEMP_UNIX/PROG.LOG"
expect_log_lines 'Fin, code de sortie 0'
run_purgel win10 "$WINDIR\\Purgel.exe /S /$DEST" -windows none </dev/null
expect <<<'exit 0'

scenario "Purgel.exe /S with a command line it cannot take: exit 3, nothing shown, logged"
for args in "/S" "/S $DEST"; do
    rm -f "$TEMP_UNIX/Purgel.LOG"
    run_purgel nt40 "$WINDIR\\Purgel.exe $args" -windows none </dev/null
    expect <<<'exit 3'
    read_log "$TEMP_UNIX/Purgel.LOG"
    expect_log_lines 'Fin, code de sortie 3'
done

scenario "nt40 /S with a destination no folder can have: exit 3, logged with the part at fault, nothing written"
product_dist
NOWHERE="$SUITE_WIN\\X"
for d in "CON|CON" "C:\\NUL\\X|NUL" "$NOWHERE\\COM1\\Y|COM1" "$NOWHERE\\Mor*vane|Mor*vane" \
         "\\\\?\\$NOWHERE|C:\\\\?\\$NOWHERE" "$NOWHERE\\A:B|A:B"; do
    quiet_run nt40 "/S /D=${d%|*}"
    expect <<<'exit 3'
    read_log "$TEMP_UNIX/PROG.LOG"
    expect_log_lines "« ${d#*|} » ne peut pas être le nom d'un dossier ! $BADPART_RULE"
done
check "nothing written" test ! -e "$(unix_path "$NOWHERE")" -a ! -e "$(unix_path 'C:\NUL')"
expect_unregistered

scenario "too little space (a 1 MB file system as drive M:): /S exit 4, nothing written; in the dialog the question, Non then Oui"
trap unmount_small EXIT
if ! small_drive 1m; then
    fail "cannot mount a small file system (the scenario runs as root)"
else
    new_dist
    inf <<'EOF2'
[Install]
Application=Morvane
Titre=Place
[Fichiers]
Grand=GRAND.DAT
Bibliothèque=%MORVPLACE.DLL
EOF2
    data_file GRAND.DAT 2000000
    data_file MORVPLACE.DLL 100
    rm -f "$WINEPREFIX/drive_c/windows/MORVPLACE.DLL"
    free=$(( $(df --output=avail -B1 "$SMALL_UNIX" | tail -1) / 1024 ))
    quiet_run win95 '/S /D=M:\Morvane'
    expect <<<'exit 4'
    check "nothing written on M:" test ! -e "$SMALL_UNIX/Morvane"
    check "nothing written in the Windows directory" test ! -e "$WINEPREFIX/drive_c/windows/MORVPLACE.DLL"
    expect_unregistered
    read_log "$TEMP_UNIX/PROG.LOG"
    expect_log_lines "Espace : 1954 Ko requis, $free Ko libres sur le volume de \"M:\\\"" \
        'Place insuffisante dans "M:\Morvane" : rien n'"'"'a été installé' 'Fin, code de sortie 4'

    run win95 -cmdline "\"$DIST\\$EXE\" /LOG=$DIST\\PLACE.LOG" <<'EOF2'
dir type M:\Morvane
box No
dir keep
box Yes
box OK
box OK
EOF2
    question="box \"Install\" question YesNo: Place insuffisante dans \"M:\\Morvane\" ! Cette installation requiert 1954 Ko, mais seuls $free Ko sont libres. Installer quand même ?"
    expect <<EOF2
$(opening_lines Place Morvane 'C:\Program Files\Morvane' 1954)
$question
dir "Place" prompt="Installer Morvane dans le répertoire:" edit="M:\\Morvane" size="Cette installation requiert 1954 Ko."
$question
box "Install" error OK: Ne peut écrire "M:\\Morvane\\GRAND.DAT" !
box "Place" info OK: L'installation n'a pas été exécutée correctement dans sa totalité ! Il est préférable de réinstaller après correction !
exit 1
EOF2
    read_log "$DIST_UNIX/PLACE.LOG"
    expect_log_lines "Message \"Install\" : ${question#*: } (réponse : Non)" \
        "Message \"Install\" : ${question#*: } (réponse : Oui)"
fi

finish
