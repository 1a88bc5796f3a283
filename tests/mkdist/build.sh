# mkdist build: the script it writes (code page 1252, CR LF, stable order),
# the copies with their times, the same folder from the same input, the
# removal list; refusals before anything is written; a missing uninstaller.
. "$(dirname "$0")/lib.sh"

# mkdist with an Install.exe and a stand-in Purgel.exe beside it, as the
# build puts them.
mkdir tools
cp "$NATIVE" "$MORVANE_BUILD/Install.exe" tools/
cp "$MKDIST" tools/
printf 'stand-in uninstaller' >tools/Purgel.exe
MKDIST="$WORK/tools/$(basename "$MKDIST")"
NATIVE="$WORK/tools/mkdist"

mkdir -p src/AIDE src/Données
printf 'Lisez-moi\r\n' >src/LISEZMOI.TXT
printf 'Guide\r\n' >src/AIDE/GUIDE.TXT
file 'src/Données/Été 2001.dat' 3000
file 'src/a=b.txt' 10
touch -m -d '2001-02-03 04:05:06' src/LISEZMOI.TXT 'src/Données/Été 2001.dat'
touch -a -d '2002-03-04 05:06:07' src/LISEZMOI.TXT 'src/Données/Été 2001.dat'
cp "$MORVANE_SOURCE/sample/FOND.BMP" .

build_out() {
    expect 0 build src "$1" --application 'Démo' --title 'Installation de Démo' \
        --directory 'C:\DÉMO' --group DEMO.GRP --bitmap FOND.BMP --installer Prog.exe \
        --link 'Lisez-moi.lnk=%\LISEZMOI.TXT,Lisez-moi de Démo,%\LISEZMOI.TXT,0' <<EOF
$1/Prog.INF: 0 errors, 0 warnings; 4 Ko to install
EOF
}
build_out out
ansi >expected.inf <<'EOF'
[Install]
Application=Démo
Titre=Installation de Démo
Répertoire=C:\DÉMO
Groupe=DEMO.GRP
Bitmap=FOND.BMP

[Fichiers]
LISEZMOI=LISEZMOI.TXT
a-b=a=b.txt
GUIDE=AIDE\GUIDE.TXT
Été 2001=Données\Été 2001.dat
PURGEL=%PURGEL.EXE
PURGEL=PURGEL.LST

[Groupe]
Lisez-moi.lnk=%\LISEZMOI.TXT,Lisez-moi de Démo,%\LISEZMOI.TXT,0
EOF
check "the script reads as expected" cmp out/Prog.INF expected.inf
sed -n '/^\[Fichiers\]/,/^\r$/p' expected.inf | sed '$d' >expected.lst
check "PURGEL.LST is the [Fichiers] section" cmp out/PURGEL.LST expected.lst
check "the installer is copied" cmp out/Prog.exe "$MORVANE_BUILD/Install.exe"
check "the uninstaller is copied" cmp out/PURGEL.EXE tools/Purgel.exe
times="$(date -d '2002-03-04 05:06:07' +%s) $(date -d '2001-02-03 04:05:06' +%s)"
for name in LISEZMOI.TXT 'Données/Été 2001.dat'; do
    check "$name keeps its times" test "$(stat -c '%X %Y' "out/$name")" = "$times"
done

# The same input makes the same folder, times included (to the 100 ns that
# Windows keeps), from either build.
times() { (cd "$1" && find . -type f -exec stat -c '%n %.7Y' {} + | sort); }
build_out again
check "a second build is byte-identical" diff -r out again
check "a second build has the same times" test "$(times out)" = "$(times again)"
if [ "$MKDIST" != "$NATIVE" ]; then
    MKDIST=$NATIVE build_out native
    check "the Linux build makes the same folder" diff -r out native
    check "the Linux build gives the same times" test "$(times out)" = "$(times native)"
    # Windows paths for SOURCE, OUT and the bitmap make the same folder.
    expect 0 build "$(host "$WORK/src")" "$(host "$WORK/out-win")" --application 'Démo' \
        --title 'Installation de Démo' --directory 'C:\DÉMO' --group DEMO.GRP \
        --bitmap "$(host "$WORK/FOND.BMP")" --installer Prog.exe \
        --link 'Lisez-moi.lnk=%\LISEZMOI.TXT,Lisez-moi de Démo,%\LISEZMOI.TXT,0' <<EOF
$(host "$WORK/out-win/Prog.INF"): 0 errors, 0 warnings; 4 Ko to install
EOF
    check "Windows paths make the same folder" diff -r out out-win
fi

# Everything wrong with the input is told at once, and nothing is written.
mkdir -p bad
echo x >bad/SETUP.INF
echo x >'bad/Ωmega.txt'
expect 1 build bad out-bad --application Démo --title 'Ωmega' --installer SETUP.COM \
    --link 'Pas de lien' --bitmap absent.bmp <<'EOF'
mkdist: error: file "Ωmega.txt" holds "Ω", which code page 1252 cannot hold
mkdist: error: --title holds "Ω", which code page 1252 cannot hold
mkdist: error: --bitmap "absent.bmp" is not a file
mkdist: error: --installer "SETUP.COM" is not a name ending in .EXE
mkdist: error: file "SETUP.INF" of SOURCE has the name of a file that mkdist puts beside the installer
mkdist: error: --link "Pas de lien" is not a link line (NAME.lnk=%\TARGET,...)
EOF
check "nothing is written after a refusal" test ! -e out-bad
expect 2 build src out --application Démo --title Démo <<'EOF'
mkdist: out exists and is not an empty folder
EOF

# A distribution that the check refuses is left for inspection.
expect 1 build src out-refused --no-removal --application 'A:B' --title T <<'EOF'
out-refused/SETUP.INF:0: warning: no [Groupe] section: no link is made, yet on Windows 95/NT the closing message says that a Start-menu folder was made
out-refused/SETUP.INF:0: warning: no "%PURGEL.EXE" and "PURGEL.LST" lines: the product cannot be removed
out-refused/SETUP.INF:2: error: Application "A:B" has a drive: the proposed folder, the Start-menu folder or its links would land elsewhere than meant
out-refused/SETUP.INF: 1 error, 2 warnings; 3 Ko to install
mkdist: out-refused has errors; it is left for inspection: do not ship it
EOF

# Without an uninstaller beside mkdist or in share/morvane only --no-removal
# builds.
rm tools/Purgel.exe
expect 2 build src out-none --application Démo --title Démo <<EOF
mkdist: Purgel.exe not found beside mkdist ($(host "$WORK/tools")) nor in $(host "$WORK/share/morvane"): build it, or give --no-removal
EOF

finish
