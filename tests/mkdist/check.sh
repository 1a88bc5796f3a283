# mkdist check: a broken distribution per group of findings, each with its
# whole output (findings, line numbers, summary, exit status); the sample
# distribution; what is not a distribution.
. "$(dirname "$0")/lib.sh"

long() { printf "%${1}s" | tr ' ' "$2"; }

# [Install]: keys matched by their first characters, given twice, unknown;
# the application's name, cut values, the bitmap. Two installers in one
# folder, and a script given alone.
file install/A.EXE 0
file install/B.EXE 0
file install/LISEZMOI.TXT
file install/BAD.BMP 100
script install/A.INF <<'EOF'
; Réglages
[Install]
Application=Mon (app)
TitreX=Essai
Titre=Essai
titre=x
 Bitmap=FOND.BMP
Couleur=bleu
Répertoire=C:\A\..\B
Groupe
Bitmap=ABSENT.BMP
[Fichiers]
Lisez-moi=LISEZMOI.TXT
EOF
script install/B.INF <<EOF
[Install]
Application=..\\Autre
Titre=$(long 120 x)fin du titre
Groupe=A,B.GRP
Bitmap=BAD.BMP
[Fichiers]
EOF
script install/c.inf <<EOF
[Install]
Application=
Bitmap=$(long 125 B).BMP
[Fichiers]
EOF
expect 1 check install <<'EOF'
install/A.INF:0: warning: no [Groupe] section: no link is made, yet on Windows 95/NT the closing message says that a Start-menu folder was made
install/A.INF:0: warning: no "%PURGEL.EXE" and "PURGEL.LST" lines: the product cannot be removed
install/A.INF:3: warning: Application holds "(": it breaks the Program Manager's CreateGroup command (Win32s)
install/A.INF:4: warning: "TitreX" counts as Titre: only its first 5 characters are compared
install/A.INF:5: warning: Titre is given again: this line wins over line 4
install/A.INF:6: warning: unknown [Install] key "titre": the installer ignores it (letter case differs from Titre)
install/A.INF:7: warning: unknown [Install] key " Bitmap": the installer ignores it (a blank stands before Bitmap)
install/A.INF:8: warning: unknown [Install] key "Couleur": the installer ignores it
install/A.INF:9: warning: Répertoire "C:\A\..\B" has the part "..", which no destination may have: on Win32s the installer refuses the folder it proposes, and the user must type another
install/A.INF:10: warning: no "=": this line empties Groupe
install/A.INF:11: error: bitmap "ABSENT.BMP" does not exist: "Ne peut ouvrir" at start-up, and a plain background
install/A.INF: 1 error, 10 warnings; 1 Ko to install
install/B.INF:0: warning: no [Groupe] section: no link is made, yet on Windows 95/NT the closing message says that a Start-menu folder was made
install/B.INF:0: warning: no "%PURGEL.EXE" and "PURGEL.LST" lines: the product cannot be removed
install/B.INF:2: error: Application "..\Autre" has a ".." part: the proposed folder, the Start-menu folder or its links would land elsewhere than meant
install/B.INF:3: warning: value of Titre is 132 characters long: the installer keeps the first 127, up to "...xxxxxxxxxxxxxfin du ": only the caption is cut
install/B.INF:4: warning: Groupe holds ",": it breaks the Program Manager's CreateGroup command (Win32s)
install/B.INF:5: error: bitmap "BAD.BMP" is refused by the installer's header checks (an uncompressed .BMP whose headers match the file is needed): a box at start-up, and a plain background
install/B.INF: 2 errors, 4 warnings; 0 Ko to install
EOF
expect 1 check install/c.inf <<EOF
install/c.inf:0: warning: no [Groupe] section: no link is made, yet on Windows 95/NT the closing message says that a Start-menu folder was made
install/c.inf:0: warning: no Titre: the windows and dialogs have an empty caption
install/c.inf:0: warning: no "%PURGEL.EXE" and "PURGEL.LST" lines: the product cannot be removed
install/c.inf:2: error: Application is empty: the files would go straight into Program Files, the links into the Start menu itself, and Program Files would be registered as the folder to remove
install/c.inf:3: error: value of Bitmap is 129 characters long: the installer keeps the first 127, up to "...BBBBBBBBBBBBBBBBBB.B"
install/c.inf:3: error: bitmap path "A:\\$(long 125 B).B" is 130 characters long: the installer opens none over 127, shows a box at start-up and a plain background
install/c.inf: 3 errors, 3 warnings; 0 Ko to install
EOF

# [Fichiers]: files that are not there or not where they seem, names that
# Windows refuses, paths too long, lines ignored, doubles, "%" files, the
# uninstaller's lines.
file files/SETUP.EXE 0
file files/LISEZMOI.TXT
file files/AIDE/GUIDE.TXT
file files/MORV.DLL
file files/PURGEL.EXE
file files/PURGEL.LST
file files/RACINE.TXT
file files/FIN
file "files/LONG/$(long 236 L)"
script files/SETUP.INF <<EOF
[Install]
Application=Morvane
Titre=Fichiers
[Fichiers]
Lisez-moi=LISEZMOI.TXT
Guide=aide\\guide.txt
Absent=ABSENT.TXT
Dossier=AIDE
Vide=
Hors=..\\HORS.TXT
Racine=\\RACINE.TXT
Lecteur=C:\\LECTEUR.TXT
Console=AIDE\\con.txt
Question=A?.TXT
Point=FIN.
texte sans signe égal
=
Double=LISEZMOI.TXT
Bibliothèque=%MORV.DLL
Système=%SYSTEM\\MORV.DLL
Désinstallation=PURGEL.EXE
Liste=PURGEL.LST
Longue=LONG\\$(long 236 L)
Trop longue=$(long 257 T)
$(long 130 D)=LISEZMOI.TXT
Vraie désinstallation=%PURGEL.EXE
Pupitre=CONIN\$
EOF
expect 1 check files <<EOF
files/SETUP.INF:0: warning: no [Groupe] section: no link is made, yet on Windows 95/NT the closing message says that a Start-menu folder was made
files/SETUP.INF:6: warning: "aide\\guide.txt" is found only because Windows ignores letter case (it is "AIDE\\GUIDE.TXT"): on a case-sensitive medium it is missing
files/SETUP.INF:7: error: "ABSENT.TXT" does not exist: "Ne peut ouvrir", and it is not installed
files/SETUP.INF:8: error: "AIDE" is a folder, not a file: "Ne peut ouvrir", and it is not installed
files/SETUP.INF:9: error: no file named: the line names the installer's folder itself
files/SETUP.INF:10: error: "..\\HORS.TXT" has a ".." part: it would be written outside the folder it is installed to
files/SETUP.INF:12: error: "C:\\LECTEUR.TXT" has a drive: it would be written outside the folder it is installed to
files/SETUP.INF:13: error: "AIDE\\con.txt": Windows refuses the name "con.txt" (the device name CON), and the file is not installed
files/SETUP.INF:14: error: "A?.TXT": Windows refuses the name "A?.TXT" (the character "?"), and the file is not installed
files/SETUP.INF:15: warning: "FIN.": Windows drops the trailing dot or blank of "FIN." and installs it as "FIN"
files/SETUP.INF:16: error: no "=": the installer ignores this line, and installs nothing for it
files/SETUP.INF:17: warning: lone "=": the installer ignores this line
files/SETUP.INF:18: warning: installs to the same path as line 5: this copy replaces that one
files/SETUP.INF:19: warning: "%MORV.DLL" is not installed on Win32s, which passes over files for the Windows directory
files/SETUP.INF:20: warning: "%SYSTEM\\MORV.DLL" is not installed on Win32s, which passes over files for the Windows directory
files/SETUP.INF:20: error: "SYSTEM\\MORV.DLL" does not exist: "Ne peut ouvrir", and it is not installed
files/SETUP.INF:21: warning: PURGEL.EXE without "%": the uninstaller is looked for in the Windows directory
files/SETUP.INF:22: error: PURGEL.LST does not list "LISEZMOI.TXT", which [Fichiers] installs: it stays after removal
files/SETUP.INF:23: warning: path is 241 characters long: the copy dialog shows the first 127
files/SETUP.INF:23: error: destination "C:\\Program Files (x86)\\Morvane\\LONG\\$(long 236 L)" is 272 characters long under the folder proposed to a 32-bit program on 64-bit Windows: over 259, "Ne peut ouvrir", and the file is not installed
files/SETUP.INF:24: warning: path is 257 characters long: the copy dialog shows the first 127
files/SETUP.INF:24: error: source path "A:\\$(long 257 T)" is 260 characters long: over 259, the installer reports the file as missing
files/SETUP.INF:25: warning: description is 130 characters long: the copy dialog shows the first 127
files/SETUP.INF:25: warning: installs to the same path as line 5: this copy replaces that one
files/SETUP.INF:27: error: "CONIN\$": Windows refuses the name "CONIN\$" (the device name CONIN\$), and the file is not installed
files/SETUP.INF: 13 errors, 12 warnings; 11 Ko to install (9 Ko on Win32s)
EOF

# [Groupe]: lines that make no link, or one elsewhere than meant, targets
# not installed, what Win32s's Program Manager would get, the end of the list.
file links/SETUP.EXE 0
file links/LISEZMOI.TXT
script links/SETUP.INF <<EOF
[Install]
Application=Morvane
Titre=Liens
Répertoire=C:\\MORVANE
[Fichiers]
Lisez-moi=LISEZMOI.TXT
[Groupe]
Bon.lnk=%\\LISEZMOI.TXT,Lisez-moi,%\\LISEZMOI.TXT,0
Sans valeur.lnk
=%\\LISEZMOI.TXT
Court.lnk=%
Ailleurs.lnk=C:\\OUTILS\\X.EXE
Vide.lnk=%\\,Rien
Absent.lnk=%\\ABSENT.EXE
..\\Dehors.lnk=%\\LISEZMOI.TXT
Notes=%\\LISEZMOI.TXT
Parenthèse.lnk=%\\LISEZMOI.TXT,Lisez-moi (court),,0
Pourcent.lnk=%\\LISEZMOI.TXT,$(long 12 %),,0
$(long 126 K).lnk=%\\LISEZMOI.TXT
Valeur.lnk=%\\LISEZMOI.TXT,$(long 115 v)
Champs.lnk=%\\LISEZMOI.TXT,Lisez-moi,,0,1
; fin de la liste
Après.lnk=%\\LISEZMOI.TXT
EOF
expect 1 check links <<EOF
links/SETUP.INF:0: warning: no "%PURGEL.EXE" and "PURGEL.LST" lines: the product cannot be removed
links/SETUP.INF:9: error: no "=": no link is made
links/SETUP.INF:10: error: no link name: no link is made
links/SETUP.INF:11: error: value "%" is shorter than 2 characters: no link is made
links/SETUP.INF:12: error: value does not begin with "%\\": the Start menu takes "C:" for it and skips it
links/SETUP.INF:12: error: link target "\\OUTILS\\X.EXE" is not installed by any [Fichiers] line: the link points to no file
links/SETUP.INF:13: error: link has no target: it points to the destination folder
links/SETUP.INF:14: error: link target "ABSENT.EXE" is not installed by any [Fichiers] line: the link points to no file
links/SETUP.INF:15: error: link name "..\\Dehors.lnk" has a ".." part: the link would land elsewhere than meant
links/SETUP.INF:16: error: link name "Notes" does not end in ".lnk": on Windows 95/NT the file is saved under that name and is not a link
links/SETUP.INF:17: warning: value holds "(": it breaks the Program Manager's AddItem command (Win32s)
links/SETUP.INF:18: warning: the Program Manager item would be cut after 127 characters (with Répertoire "C:\\MORVANE", Win32s)
links/SETUP.INF:19: error: link name is 130 characters long: the installer keeps the first 127, up to "...KKKKKKKKKKKKKKKKKKK."
links/SETUP.INF:19: error: link name "$(long 126 K)." has a trailing dot: the link would land elsewhere than meant
links/SETUP.INF:20: error: value is 130 characters long: the installer keeps the first 127, up to "...vvvvvvvvvvvvvvvvvvvv"
links/SETUP.INF:20: warning: the Program Manager item would be cut after 127 characters (with Répertoire "C:\\MORVANE", Win32s)
links/SETUP.INF:21: warning: the Program Manager item has more than 4 fields: it takes the rest as further AddItem arguments (Win32s)
links/SETUP.INF:23: error: never read: the [Groupe] list ends at the empty or comment line on line 22, so this link and those after it are not made
links/SETUP.INF: 13 errors, 5 warnings; 1 Ko to install
EOF

# The text itself: UTF-8, a byte-order mark, bytes that code page 1252
# leaves undefined, a lone CR, a zero byte; sections missing, unknown,
# given twice; a line before any section.
file text/SETUP.EXE 0
file text/UTF8.EXE 0
file text/BOM.EXE 0
file text/LISEZMOI.TXT
file text/AUTRE.TXT
cat >text/UTF8.INF <<'EOF'
[Install]
Application=Morvane
Titre=Installation de Morvane
Répertoire=C:\MORVANE
[Fichiers]
Lisez-moi=LISEZMOI.TXT
EOF
{ printf '\xEF\xBB\xBF'; ansi <<'EOF'
[Install]
Application=Morvane
[Fichiers]
Lisez-moi=LISEZMOI.TXT
EOF
} >text/BOM.INF
{ ansi <<'EOF'
Clé=valeur
[Install]
Application=Morvane
[Options]
Couleur=bleu
[Fichiers]
Lisez-moi=LISEZMOI.TXT
[fichiers]
[Fichiers]
Autre=AUTRE.TXT
EOF
printf 'Titre=Un \x81 titre\r\nRien=A\rB\r\n[Groupe]\r\n\x00Vu=%%\\LISEZMOI.TXT\r\n'; } >text/SETUP.INF
expect 1 check text <<'EOF'
text/BOM.INF:0: error: starts with a UTF-8 byte-order mark: the installer takes it as part of line 1, whose header is then not seen: that section is lost
text/BOM.INF:0: error: no [Install] section: the installer stops at start-up
text/BOM.INF:0: warning: no "%PURGEL.EXE" and "PURGEL.LST" lines: the product cannot be removed
text/BOM.INF:1: warning: line before any section: never read
text/BOM.INF: 2 errors, 2 warnings; 1 Ko to install
text/SETUP.INF:0: warning: no Titre: the windows and dialogs have an empty caption
text/SETUP.INF:0: warning: no "%PURGEL.EXE" and "PURGEL.LST" lines: the product cannot be removed
text/SETUP.INF:1: warning: line before any section: never read
text/SETUP.INF:4: warning: section "[Options]" is never read by the installer
text/SETUP.INF:8: warning: section "[fichiers]" is never read by the installer (letter case differs from [Fichiers])
text/SETUP.INF:9: error: [Fichiers] again: the installer reads only the first, on line 6, whose list ends here: the 1 file it lists is never installed
text/SETUP.INF:11: warning: byte 0x81 is undefined in code page 1252: Windows shows it as a control character, and a file name holding it may not be found
text/SETUP.INF:12: warning: carriage return not followed by a line feed: it stays inside the name or text
text/SETUP.INF:14: error: zero byte: the installer reads nothing after it, so what line 14 and those after it hold is lost
text/SETUP.INF: 2 errors, 7 warnings; 1 Ko to install
text/UTF8.INF:0: warning: no [Groupe] section: no link is made, yet on Windows 95/NT the closing message says that a Start-menu folder was made
text/UTF8.INF:0: warning: no "%PURGEL.EXE" and "PURGEL.LST" lines: the product cannot be removed
text/UTF8.INF:4: warning: UTF-8: "é" reads as "Ã©", and every text and name shows so; save the script in code page 1252
text/UTF8.INF:4: warning: unknown [Install] key "RÃ©pertoire": the installer ignores it
text/UTF8.INF: 0 errors, 4 warnings; 1 Ko to install
EOF

# Sizes: the kilobytes the dialog shows (fewer on Win32s, without the "%"
# file), a source path that fits A:\ but not the medium given, a file of
# 2 GiB and a total over 2 GiB (sparse files).
file sizes/SETUP.EXE 0
file sizes/PETIT.DAT 1500
file sizes/MORV.DLL 3000
file "sizes/$(long 250 N)" 10
script sizes/SETUP.INF <<EOF
[Install]
Application=Morvane
Titre=Tailles
[Fichiers]
Petit=PETIT.DAT
Bibliothèque=%MORV.DLL
Nom long=$(long 250 N)
EOF
expect 1 check --medium 'D:\DISQUE1' sizes <<EOF
sizes/SETUP.INF:0: warning: no [Groupe] section: no link is made, yet on Windows 95/NT the closing message says that a Start-menu folder was made
sizes/SETUP.INF:0: warning: no "%PURGEL.EXE" and "PURGEL.LST" lines: the product cannot be removed
sizes/SETUP.INF:6: warning: "%MORV.DLL" is not installed on Win32s, which passes over files for the Windows directory
sizes/SETUP.INF:7: warning: path is 250 characters long: the copy dialog shows the first 127
sizes/SETUP.INF:7: error: source path "D:\\DISQUE1\\$(long 250 N)" is 261 characters long: over 259, the installer reports the file as missing
sizes/SETUP.INF: 1 error, 4 warnings; 5 Ko to install (2 Ko on Win32s)
EOF
file big/SETUP.EXE 0
truncate -s 2G big/ENORME.DAT
truncate -s 1500M big/GRAND1.DAT
truncate -s 1G big/GRAND2.DAT
script big/SETUP.INF <<'EOF'
[Install]
Application=Morvane
Titre=Tailles
[Fichiers]
Énorme=ENORME.DAT
Grand=GRAND1.DAT
Grand aussi=GRAND2.DAT
EOF
expect 1 check big <<'EOF'
big/SETUP.INF:0: warning: no [Groupe] section: no link is made, yet on Windows 95/NT the closing message says that a Start-menu folder was made
big/SETUP.INF:0: error: the files total 2646605824 bytes: over 2 GiB, more than the installer can count
big/SETUP.INF:0: warning: no "%PURGEL.EXE" and "PURGEL.LST" lines: the product cannot be removed
big/SETUP.INF:5: error: "ENORME.DAT" is 2147483648 bytes: the installer takes no file of 2 GiB or more
big/SETUP.INF: 2 errors, 2 warnings; 2097152 Ko to install
EOF
rm big/*.DAT

# The sample distribution laid out as it ships: texts in code page 1252,
# the uninstaller beside the installer.
mkdir sample
cp "$MORVANE_BUILD/Install.exe" sample/INSTALL.EXE
cp "$MORVANE_BUILD/Purgel.exe" sample/PURGEL.EXE
(cd "$MORVANE_SOURCE/sample" && find . -type f) | while read -r name; do
    mkdir -p "sample/$(dirname "$name")"
    case $name in
    *.INF | *.TXT | *.INI) ansi <"$MORVANE_SOURCE/sample/$name" >"sample/$name" ;;
    *) cp "$MORVANE_SOURCE/sample/$name" "sample/$name" ;;
    esac
done
file sample/DONNEES.DAT 8388608
# The total holds the built uninstaller, whose size changes with its code.
ko() { echo $(( ($(cat "$@" | wc -c) + 1023) / 1024 )); }
listed="sample/LISEZMOI.TXT sample/MORVANE.INI sample/AIDE/GUIDE.TXT sample/DONNEES.DAT sample/PURGEL.LST"
expect 0 check sample <<EOF
sample/INSTALL.INF: 0 errors, 0 warnings; $(ko $listed sample/PURGEL.EXE) Ko to install ($(ko $listed) Ko on Win32s)
EOF
if [ "$MKDIST" != "$NATIVE" ]; then
    # On a console (a pseudo-terminal, under Wine) the accents arrive as
    # text, not as UTF-8 bytes read in the console's code page.
    check "a console shows the findings as text" grep -aq 'warning: Répertoire "C:' \
        <(timeout 60 script -qec "wine '$MKDIST' check install/A.INF" /dev/null)
    # As an author on Windows names it.
    expect 0 check "$(host "$WORK/sample")" <<EOF
$(host "$WORK/sample/INSTALL.INF"): 0 errors, 0 warnings; $(ko $listed sample/PURGEL.EXE) Ko to install ($(ko $listed) Ko on Win32s)
EOF
fi

# Paths that look wrong and install and remove well: a "/" below a folder
# that an earlier line made, a ".." that comes back, a link written "%/";
# and their neighbours that do not: a folder part ending in a blank, a
# ".." whose folder nothing removes, a ".." that names a folder.
file inside/SETUP.EXE 0
file inside/LISEZMOI.TXT
file inside/HAUT.TXT
file inside/AIDE/GUIDE.TXT
file inside/AIDE/NOTE.TXT
file inside/PURGEL.EXE
files_inside() {
    cat <<EOF
[Fichiers]
Lisez-moi=LISEZMOI.TXT
Guide=AIDE\\GUIDE.TXT
Note=AIDE/NOTE.TXT
Haut=AIDE\\..\\HAUT.TXT
Blanc=AIDE \\GUIDE.TXT
Retour=AUTRE\\..\\HAUT.TXT
Dossier=AIDE\\..
Désinstallation=%PURGEL.EXE
Liste=PURGEL.LST
EOF
}
{ printf '[Install]\nApplication=Morvane\nTitre=Chemins\n'; files_inside
  printf '[Groupe]\nLisez-moi.lnk=%%/LISEZMOI.TXT,Lisez-moi,,0\n'; } | ansi >inside/SETUP.INF
files_inside | ansi >inside/PURGEL.LST
expect 1 check inside <<'EOF'
inside/SETUP.INF:7: warning: "AIDE/NOTE.TXT" holds "/": the installer makes folders only at "\", but line 6 has made the file's folder already, so it is installed (not if that line goes)
inside/SETUP.INF:8: warning: "AIDE\..\HAUT.TXT" has a ".." part that stays inside the folder: it is installed as "HAUT.TXT"
inside/SETUP.INF:9: error: "AIDE \GUIDE.TXT": Windows drops a trailing dot or blank only from a path's last part: the folder "AIDE " is neither "AIDE" on the medium nor the "AIDE" that the installer makes, so "Ne peut ouvrir", and the file is not installed
inside/SETUP.INF:10: warning: installs to the same path as line 8: this copy replaces that one
inside/SETUP.INF:10: warning: "AUTRE\..\HAUT.TXT" has a ".." part that stays inside the folder: it is installed as "HAUT.TXT"
inside/SETUP.INF:10: error: "AUTRE\..\HAUT.TXT" makes the folder "AUTRE" on its way, which no removed file lies in: it stays after removal
inside/SETUP.INF:11: error: "AIDE\.." ends in "..": it names a folder, and the installer cannot write the file in its place
inside/SETUP.INF:15: warning: value begins with "%/": the Start menu never reads its first two characters, so the link is made as with "%\"; the Program Manager item's path holds the "/" (Win32s)
inside/SETUP.INF: 3 errors, 5 warnings; 7 Ko to install (6 Ko on Win32s)
EOF

# What a default installation makes of "/", a trailing "\" or "\.", "%"
# files into a folder or over a file of Windows, a name too long for the
# Start-menu folder, links that replace each other or point elsewhere, and
# marks that change nothing; scripts without an installer beside them.
file alone/LISEZMOI.TXT
file alone/AIDE/GUIDE.TXT
file alone/PURGEL.EXE
file alone/PURGEL.LST
{ printf '\xEF\xBB\xBF'; ansi <<EOF
; Réglages
[Install]
Application=Morvane $(long 36 a)
Titre=Essai
[Fichiers]
Lisez-moi=LISEZMOI.TXT
Guide=AIDE/GUIDE.TXT
Fin=LISEZMOI.TXT\\
Point=AIDE\\GUIDE.TXT\\.
Pilote=%PILOTES\\X.DRV
Réglages=%WIN.INI
Désinstallation=%PURGEL.EXE
Liste=PURGEL.LST
[Groupe]
Guide.lnk=%\\AIDE\\GUIDE.TXT,Guide,AIDE\\GUIDE.TXT,0
GUIDE.LNK=%\\LISEZMOI.TXT,Lisez-moi, vite,%\\LISEZMOI.TXT,0
Pilote.lnk=%\\WIN.INI
Haut.lnk=%\\..\\LISEZMOI.TXT
EOF
printf '\0'; } >alone/SETUP.INF
printf '[Fichiers]\r\nLisez-moi=LISEZMOI.TXT\r\nAutre=AUTRE.TXT\r\n' >alone/PURGEL.LST
expect 1 check alone <<EOF
alone/SETUP.INF:0: warning: no installer beside it: a copy of Install.exe named after the script (NAME.EXE beside NAME.INF) reads it
alone/SETUP.INF:0: warning: starts with a UTF-8 byte-order mark: the installer takes it as part of line 1, which is no header, so nothing is lost; save the script in code page 1252
alone/SETUP.INF:1: warning: line before any section: never read
alone/SETUP.INF:3: error: Application is 44 characters long: the Start-menu folder's path would be 128 characters with the Programs folder of current Windows for a 20-character user name (83), over 127: the installer stops with "Ne peut créer" and makes no link
alone/SETUP.INF:7: error: "AIDE/GUIDE.TXT" holds "/": the installer makes folders only at "\\", so the file's folder is not made: "Ne peut ouvrir", and the file is not installed
alone/SETUP.INF:8: warning: installs to the same path as line 6: this copy replaces that one
alone/SETUP.INF:8: error: "LISEZMOI.TXT\\" ends in "\\": the installer cannot open "A:\\LISEZMOI.TXT\\", and the file is not installed
alone/SETUP.INF:9: warning: installs to the same path as line 7: this copy replaces that one
alone/SETUP.INF:9: error: "AIDE\\GUIDE.TXT\\." ends in "\\.": the installer makes a folder of the file's name and cannot write the file into it
alone/SETUP.INF:10: warning: "%PILOTES\\X.DRV" is not installed on Win32s, which passes over files for the Windows directory
alone/SETUP.INF:10: error: "%PILOTES\\X.DRV" goes into the folder "PILOTES" of the Windows directory, which the installer does not make and Windows does not have: "Ne peut ouvrir", and the file is not installed
alone/SETUP.INF:10: error: "PILOTES\\X.DRV" does not exist: "Ne peut ouvrir", and it is not installed
alone/SETUP.INF:11: warning: "%WIN.INI" is not installed on Win32s, which passes over files for the Windows directory
alone/SETUP.INF:11: error: "%WIN.INI" replaces WIN.INI, a file of Windows itself, in the Windows directory
alone/SETUP.INF:11: error: "WIN.INI" does not exist: "Ne peut ouvrir", and it is not installed
alone/SETUP.INF:13: error: PURGEL.LST does not list "PURGEL.LST", which [Fichiers] installs: it stays after removal
alone/SETUP.INF:13: warning: PURGEL.LST lists "AUTRE.TXT", which [Fichiers] does not install: removal deletes a file of that name if one is there
alone/SETUP.INF:15: error: icon "AIDE\\GUIDE.TXT" names a product file without "%\\": the link gets the relative icon path "AIDE\\GUIDE.TXT", which the shell does not find
alone/SETUP.INF:16: error: value has 4 commas: the fields end at each, so the link gets the description "Lisez-moi" and the icon " vite" (and the Program Manager item, Win32s, more than 4 fields)
alone/SETUP.INF:16: error: link name "GUIDE.LNK" is that of line 15, letter case aside: this link replaces that one
alone/SETUP.INF:17: error: link target "WIN.INI" is installed into the Windows directory, not the destination: the link points to no file
alone/SETUP.INF:18: error: link target "..\\LISEZMOI.TXT" leads out of the destination: the link points outside the product
alone/SETUP.INF: 14 errors, 8 warnings; 4 Ko to install (3 Ko on Win32s)
EOF
expect 0 --version <<EOF
mkdist ${MORVANE_VERSION:?}
EOF

# Not a distribution.
mkdir empty
expect 2 check empty <<'EOF'
mkdist: empty holds no script (NAME.INF)
EOF
expect 2 check absent <<'EOF'
mkdist: cannot read absent: No such file or directory
EOF

finish
