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
install/A.INF:0: warning: no "%PURGEL.EXE" and "PURGEL.LST" lines: the product cannot be removed
install/A.INF:3: warning: Application holds "(": it breaks the Program Manager's CreateGroup command (Win32s)
install/A.INF:4: warning: "TitreX" counts as Titre: only its first 5 characters are compared
install/A.INF:5: warning: Titre is given again: this line wins over line 4
install/A.INF:6: warning: unknown [Install] key "titre": the installer ignores it (letter case differs from Titre)
install/A.INF:7: warning: unknown [Install] key " Bitmap": the installer ignores it (a blank stands before Bitmap)
install/A.INF:8: warning: unknown [Install] key "Couleur": the installer ignores it
install/A.INF:9: warning: Répertoire "C:\A\..\B" has a ".." part: the folder proposed on Win32s is not where it seems
install/A.INF:10: warning: no "=": this line empties Groupe
install/A.INF:11: error: bitmap "ABSENT.BMP" does not exist
install/A.INF: 1 error, 9 warnings; 1 Ko to install
install/B.INF:0: warning: no "%PURGEL.EXE" and "PURGEL.LST" lines: the product cannot be removed
install/B.INF:2: error: Application "..\Autre" has a ".." part: the proposed folder, the Start-menu folder or its links would land elsewhere than meant
install/B.INF:3: error: value of Titre is 132 characters long: the installer keeps the first 127, up to "...xxxxxxxxxxxxxfin du "
install/B.INF:4: warning: Groupe holds ",": it breaks the Program Manager's CreateGroup command (Win32s)
install/B.INF:5: error: bitmap "BAD.BMP" is refused by the installer's header checks (an uncompressed .BMP whose headers match the file is needed)
install/B.INF: 3 errors, 2 warnings; 0 Ko to install
EOF
expect 1 check install/c.inf <<EOF
install/c.inf:0: warning: no Titre: the windows and dialogs have an empty caption
install/c.inf:0: warning: no "%PURGEL.EXE" and "PURGEL.LST" lines: the product cannot be removed
install/c.inf:2: error: Application is empty: the files would go straight into Program Files, the links into the Start menu itself, and Program Files would be registered as the folder to remove
install/c.inf:3: error: value of Bitmap is 129 characters long: the installer keeps the first 127, up to "...BBBBBBBBBBBBBBBBBB.B"
install/c.inf:3: error: bitmap path "A:\\$(long 125 B).B" is 130 characters long: the installer opens none over 127
install/c.inf: 3 errors, 2 warnings; 0 Ko to install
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
EOF
expect 1 check files <<EOF
files/SETUP.INF:0: warning: no "%PURGEL.EXE" line: the product cannot be removed
files/SETUP.INF:6: error: "aide\\guide.txt" does not exist: only the letter case differs from "AIDE\\GUIDE.TXT"
files/SETUP.INF:7: error: "ABSENT.TXT" does not exist
files/SETUP.INF:8: error: "AIDE" is a folder, not a file
files/SETUP.INF:9: error: no file named: the line names the installer's folder itself
files/SETUP.INF:10: error: "..\\HORS.TXT" has a ".." part: it would be written outside the folder it is installed to
files/SETUP.INF:11: error: "\\RACINE.TXT" has a leading "\\": it would be written outside the folder it is installed to
files/SETUP.INF:12: error: "C:\\LECTEUR.TXT" has a drive: it would be written outside the folder it is installed to
files/SETUP.INF:13: error: "AIDE\\con.txt": Windows refuses the name "con.txt" (the device name CON)
files/SETUP.INF:14: error: "A?.TXT": Windows refuses the name "A?.TXT" (the character "?")
files/SETUP.INF:15: error: "FIN.": Windows refuses the name "FIN." (a trailing dot)
files/SETUP.INF:16: warning: no "=": the installer ignores this line
files/SETUP.INF:17: warning: lone "=": the installer ignores this line
files/SETUP.INF:18: warning: installs to the same path as line 5
files/SETUP.INF:19: warning: "%MORV.DLL" is not installed on Win32s, which passes over files for the Windows directory
files/SETUP.INF:20: warning: "%SYSTEM\\MORV.DLL" is not installed on Win32s, which passes over files for the Windows directory
files/SETUP.INF:20: warning: "%SYSTEM\\MORV.DLL" goes into a folder of the Windows directory, which the installer does not make
files/SETUP.INF:20: error: "SYSTEM\\MORV.DLL" does not exist
files/SETUP.INF:21: warning: PURGEL.EXE without "%": the uninstaller is looked for in the Windows directory
files/SETUP.INF:22: warning: PURGEL.LST does not list the same files as [Fichiers]: removal would leave files behind or look for others
files/SETUP.INF:23: warning: path is 241 characters long: the copy dialog shows the first 127
files/SETUP.INF:23: warning: destination "C:\\Program Files\\Morvane\\LONG\\$(long 236 L)" is 266 characters long: over 259 under the proposed folder, the file cannot be written
files/SETUP.INF:24: warning: path is 257 characters long: the copy dialog shows the first 127
files/SETUP.INF:24: error: source path "A:\\$(long 257 T)" is 260 characters long: over 259, the installer reports the file as missing
files/SETUP.INF:25: warning: description is 130 characters long: the copy dialog shows the first 127
files/SETUP.INF:25: warning: installs to the same path as line 5
files/SETUP.INF: 12 errors, 14 warnings; 7 Ko to install (6 Ko on Win32s)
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
links/SETUP.INF:12: warning: link target "\\OUTILS\\X.EXE" is not installed by any [Fichiers] line
links/SETUP.INF:13: error: link has no target
links/SETUP.INF:14: warning: link target "ABSENT.EXE" is not installed by any [Fichiers] line
links/SETUP.INF:15: error: link name "..\\Dehors.lnk" has a ".." part: the link would land elsewhere than meant
links/SETUP.INF:16: warning: link name "Notes" does not end in ".lnk": the file is saved under that name and not seen as a link
links/SETUP.INF:17: warning: value holds "(": it breaks the Program Manager's AddItem command (Win32s)
links/SETUP.INF:18: warning: the Program Manager item would be cut after 127 characters (with Répertoire "C:\\MORVANE", Win32s)
links/SETUP.INF:19: error: link name is 130 characters long: the installer keeps the first 127, up to "...KKKKKKKKKKKKKKKKKKK."
links/SETUP.INF:19: error: link name "$(long 126 K)." has a trailing dot: the link would land elsewhere than meant
links/SETUP.INF:20: error: value is 130 characters long: the installer keeps the first 127, up to "...vvvvvvvvvvvvvvvvvvvv"
links/SETUP.INF:20: warning: the Program Manager item would be cut after 127 characters (with Répertoire "C:\\MORVANE", Win32s)
links/SETUP.INF:21: warning: the Program Manager item has more than 4 fields: it takes the rest as further AddItem arguments (Win32s)
links/SETUP.INF:23: warning: never read: the [Groupe] list ends at the empty or comment line on line 22
links/SETUP.INF: 9 errors, 9 warnings; 1 Ko to install
EOF

# The text itself: UTF-8, a byte-order mark, bytes that code page 1252
# leaves undefined, a lone CR, a zero byte; sections missing, unknown,
# given twice; a line before any section.
file text/SETUP.EXE 0
file text/UTF8.EXE 0
file text/BOM.EXE 0
file text/LISEZMOI.TXT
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
text/BOM.INF:0: error: starts with a UTF-8 byte-order mark: the installer reads it as part of the first line
text/BOM.INF:0: error: no [Install] section: the installer stops at start-up
text/BOM.INF:0: warning: no "%PURGEL.EXE" and "PURGEL.LST" lines: the product cannot be removed
text/BOM.INF:1: warning: line before any section: never read
text/BOM.INF: 2 errors, 2 warnings; 1 Ko to install
text/SETUP.INF:0: warning: no Titre: the windows and dialogs have an empty caption
text/SETUP.INF:0: warning: no "%PURGEL.EXE" and "PURGEL.LST" lines: the product cannot be removed
text/SETUP.INF:1: warning: line before any section: never read
text/SETUP.INF:4: warning: section "[Options]" is never read by the installer
text/SETUP.INF:8: warning: section "[fichiers]" is never read by the installer (letter case differs from [Fichiers])
text/SETUP.INF:9: warning: [Fichiers] again: only the first, on line 6, is read
text/SETUP.INF:11: error: byte 0x81 is undefined in code page 1252
text/SETUP.INF:12: warning: carriage return not followed by a line feed: it stays inside the name or text
text/SETUP.INF:14: error: zero byte: the installer reads nothing after it
text/SETUP.INF: 2 errors, 7 warnings; 1 Ko to install
text/UTF8.INF:0: error: is UTF-8 with non-ASCII characters (first on line 4: "é" reads as "Ã©"): save it in code page 1252
text/UTF8.INF:0: warning: no "%PURGEL.EXE" and "PURGEL.LST" lines: the product cannot be removed
text/UTF8.INF:4: warning: unknown [Install] key "RÃ©pertoire": the installer ignores it
text/UTF8.INF: 1 error, 2 warnings; 1 Ko to install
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
sizes/SETUP.INF:0: warning: no "%PURGEL.EXE" and "PURGEL.LST" lines: the product cannot be removed
sizes/SETUP.INF:6: warning: "%MORV.DLL" is not installed on Win32s, which passes over files for the Windows directory
sizes/SETUP.INF:7: warning: path is 250 characters long: the copy dialog shows the first 127
sizes/SETUP.INF:7: error: source path "D:\\DISQUE1\\$(long 250 N)" is 261 characters long: over 259, the installer reports the file as missing
sizes/SETUP.INF: 1 error, 3 warnings; 5 Ko to install (2 Ko on Win32s)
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
big/SETUP.INF:0: error: the files total 2646605824 bytes: over 2 GiB, more than the installer can count
big/SETUP.INF:0: warning: no "%PURGEL.EXE" and "PURGEL.LST" lines: the product cannot be removed
big/SETUP.INF:5: error: "ENORME.DAT" is 2147483648 bytes: the installer takes no file of 2 GiB or more
big/SETUP.INF: 2 errors, 1 warning; 2097152 Ko to install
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
# The total holds PURGEL.EXE, whose size changes with the uninstaller's code.
ko=$(( ($(cat sample/{LISEZMOI.TXT,MORVANE.INI,AIDE/GUIDE.TXT,DONNEES.DAT,PURGEL.EXE,PURGEL.LST} |
    wc -c) + 1023) / 1024 ))
expect 0 check sample <<EOF
sample/INSTALL.INF: 0 errors, 0 warnings; $ko Ko to install (8193 Ko on Win32s)
EOF
if [ "$MKDIST" != "$NATIVE" ]; then
    # On a console (a pseudo-terminal, under Wine) the accents arrive as
    # text, not as UTF-8 bytes read in the console's code page.
    check "a console shows the findings as text" grep -aq 'warning: Répertoire "C:' \
        <(timeout 60 script -qec "wine '$MKDIST' check install/A.INF" /dev/null)
    # As an author on Windows names it.
    expect 0 check "$(host "$WORK/sample")" <<EOF
$(host "$WORK/sample/INSTALL.INF"): 0 errors, 0 warnings; $ko Ko to install (8193 Ko on Win32s)
EOF
fi

# Not a distribution.
mkdir empty
expect 2 check empty <<'EOF'
mkdist: empty holds no installer with its script (NAME.EXE beside NAME.INF)
EOF
expect 2 check absent <<'EOF'
mkdist: cannot read absent: No such file or directory
EOF

finish
