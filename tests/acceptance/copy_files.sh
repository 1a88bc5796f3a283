# Copying the listed files: byte for byte, with the source's times, into
# subdirectories of the destination and ("%" files) into the Windows
# directory on 95/NT; lines that name no file are passed over.
. "$(dirname "$0")/lib.sh"

# Old, distinct write and access times, so that carried-over times show.
old_times() {
    local f
    for f in "$@"; do
        touch -m -d '2001-02-03 04:05:06' "$DIST_UNIX/$f"
        touch -a -d '2002-03-04 05:06:07' "$DIST_UNIX/$f"
    done
}

# SOURCE (relative to the distribution) and its copy (Unix and Windows
# paths): same bytes, same times (checked before anything reads the copy).
expect_copy() {
    local name=$1 unix=$2 win=$3
    expect_times "$DIST\\$name" "$win"
    expect_same_file "$DIST_UNIX/${name//\\//}" "$unix"
}

WINDIR_UNIX="$WINEPREFIX/drive_c/windows"
rm -f "$WINDIR_UNIX/MORVCOPY.DLL" "$WINDIR_UNIX/MORVABS.DLL"

for version in nt40 win10; do
    scenario "$version: several files, subdirectories, empty, whole blocks, many blocks, a % file"
    new_dist
    text_file LISEZMOI.TXT <<'EOF'
Lisez-moi : première ligne.
EOF
    data_file VIDE.DAT 0
    data_file BLOCS.DAT $((8192 * 3))
    data_file 'sub/deep/GRAND.DAT' $((8192 * 50 + 123))
    data_file 'sub/PETIT.DAT' 1000
    data_file MORVCOPY.DLL 5000
    old_times LISEZMOI.TXT VIDE.DAT BLOCS.DAT sub/deep/GRAND.DAT sub/PETIT.DAT MORVCOPY.DLL
    # A longer file already at one destination: replaced exactly, no old tail.
    mkdir -p "$DIST_UNIX/DEST/sub"
    seq 1 20000 >"$DIST_UNIX/DEST/sub/PETIT.DAT"
    inf <<'EOF'
[Install]
Application=Morvane
Titre=Copie
[Fichiers]
Lisez-moi=LISEZMOI.TXT

; un commentaire
Vide=VIDE.DAT
texte sans signe égal
Blocs entiers=BLOCS.DAT
Grand=sub\deep\GRAND.DAT
Petit=sub\PETIT.DAT
Bibliothèque=%MORVCOPY.DLL
EOF
    size=$(( ($(cd "$DIST_UNIX" && cat LISEZMOI.TXT VIDE.DAT BLOCS.DAT sub/deep/GRAND.DAT \
        sub/PETIT.DAT MORVCOPY.DLL | wc -c) + 1023) / 1024 ))
    typed_run $version '@DIST@\DEST'
    expect_done 'Copie' 'Morvane' 'C:\Program Files\Morvane' "$size"
    for f in LISEZMOI.TXT VIDE.DAT BLOCS.DAT 'sub\deep\GRAND.DAT' 'sub\PETIT.DAT'; do
        expect_copy "$f" "$DIST_UNIX/DEST/${f//\\//}" "$DIST\\DEST\\$f"
    done
    expect_copy MORVCOPY.DLL "$WINDIR_UNIX/MORVCOPY.DLL" "$WINDIR\\MORVCOPY.DLL"
    check "no % file under the destination" test ! -e "$DIST_UNIX/DEST/MORVCOPY.DLL"
    check "the empty file is empty" test -f "$DIST_UNIX/DEST/VIDE.DAT" -a ! -s "$DIST_UNIX/DEST/VIDE.DAT"
    rm -f "$WINDIR_UNIX/MORVCOPY.DLL"
done

scenario "win95: a % file goes to the Windows directory; win31: % lines are not even looked at"
new_dist
data_file MORVCOPY.DLL 777
data_file A.TXT 10
old_times MORVCOPY.DLL A.TXT
# The script, with the lines given (UTF-8) between the "%" file and A.TXT.
percent_script() {
    { printf '[Install]\nApplication=Morvane\nTitre=Pour cent\n[Fichiers]\n'
      printf 'Bibliothèque=%%MORVCOPY.DLL\n'
      if [ $# -gt 0 ]; then printf '%s\n' "$@"; fi
      printf 'A=A.TXT\n'; } | inf
}
percent_script 'Absente=%MORVABS.DLL'
typed_run win31 '@DIST@\DEST31'
expect_done 'Pour cent' 'Morvane' '' 1
check "win31: no % file in the Windows directory" test ! -e "$WINDIR_UNIX/MORVCOPY.DLL"
check "win31: no % file under the destination" test ! -e "$DIST_UNIX/DEST31/MORVCOPY.DLL"
expect_copy A.TXT "$DIST_UNIX/DEST31/A.TXT" "$DIST\\DEST31\\A.TXT"

rm "$DIST_UNIX/PROG.INF"
percent_script
typed_run win95 '@DIST@\DEST95'
expect_done 'Pour cent' 'Morvane' 'C:\Program Files\Morvane' 1
expect_copy MORVCOPY.DLL "$WINDIR_UNIX/MORVCOPY.DLL" "$WINDIR\\MORVCOPY.DLL"
expect_copy A.TXT "$DIST_UNIX/DEST95/A.TXT" "$DIST\\DEST95\\A.TXT"
rm -f "$WINDIR_UNIX/MORVCOPY.DLL"

finish
