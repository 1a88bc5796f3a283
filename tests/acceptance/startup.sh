# Start-up: the script beside the installer, its two required sections,
# the files it lists, and the exit code when start-up stops (3: the run never started).
. "$(dirname "$0")/lib.sh"

# A run at version $1 that stops at start-up after one box, OK pressed,
# whose text is $2: exit 3.
expect_no_start() {
    run "$1" <<'EOF'
box OK
EOF
    expect <<EOF
box "Install" info OK: $2
exit 3
EOF
}

scenario "no script: FileRead reports the .INF path, exit 3 (did not start)"
new_dist PROG.EXE
run win95 <<'EOF'
box OK
EOF
expect <<'EOF'
box "Install" error OK: Ne peut ouvrir "@DIST@\PROG.INF" !
exit 3
EOF

scenario "installer name without extension: the script is NAME.INF"
new_dist SETUP
run win95 <<'EOF'
box OK
EOF
expect <<'EOF'
box "Install" error OK: Ne peut ouvrir "@DIST@\SETUP.INF" !
exit 3
EOF
inf SETUP.INF <<'EOF'
[Install]
Titre=Sans extension
[Fichiers]
EOF
run win31 <<'EOF'
dir cancel
EOF
expect_left_at_dir 'Sans extension' '' '' 0

scenario "lower-case extension: replaced by .INF in capitals"
new_dist setup.exe
inf SETUP.INF <<'EOF'
[Install]
Titre=Minuscules
[Fichiers]
EOF
run nt40 <<'EOF'
dir cancel
EOF
expect_left_at_dir 'Minuscules' '' 'C:\Program Files\' 0

scenario "empty script: no [Install], exit 3"
new_dist
: >"$DIST_UNIX/PROG.INF"
expect_no_start win95 "La section [Install] n'existe pas !"

scenario "no [Install] (only a look-alike header), exit 3"
new_dist
inf <<'EOF'
[install]
Titre=x
 [Install]
[Fichiers]
EOF
expect_no_start win31 "La section [Install] n'existe pas !"

scenario "no [Fichiers], exit 3, nothing shown after"
new_dist
inf <<'EOF'
[Install]
Titre=Sans fichiers
[Fichier]
A=A.TXT
EOF
expect_no_start nt40 "La section [Fichiers] n'existe pas !"

scenario "missing files on Windows 95: one box each, in order, before the main window; lines naming no file pass"
new_dist
text_file B.TXT <<<"present"
inf <<'EOF'
[Install]
Application=Morvane
Titre=Fichiers manquants
[Fichiers]
; a comment, then a blank line, a line without "=" and a lone "=": none names a file

Texte sans signe égal
=
Fichier A=A.TXT
Fichier B=B.TXT
Bibliothèque=%C.DLL
Sous-répertoire=SOUS\D.TXT
EOF
run win95 <<'EOF'
box OK
box OK
box OK
dir cancel
EOF
expect <<'EOF'
box "Install" info OK: Ne peut ouvrir "@DIST@\A.TXT" !
box "Install" info OK: Ne peut ouvrir "@DIST@\C.DLL" !
box "Install" info OK: Ne peut ouvrir "@DIST@\SOUS\D.TXT" !
main "Fichiers manquants"
dir "Fichiers manquants" prompt="Installer Morvane dans le répertoire:" edit="C:\Program Files\Morvane" size="Cette installation requiert 1 Ko."
exit 2
EOF

scenario "missing files on Win32s: a %-file is neither probed nor reported; closing text 10"
run win31 <<'EOF'
box OK
box OK
dir type @DIST@\DEST
box OK
EOF
expect <<'EOF'
box "Install" info OK: Ne peut ouvrir "@DIST@\A.TXT" !
box "Install" info OK: Ne peut ouvrir "@DIST@\SOUS\D.TXT" !
main "Fichiers manquants"
dir "Fichiers manquants" prompt="Installer Morvane dans le répertoire:" edit="" size="Cette installation requiert 1 Ko."
box "Fichiers manquants" info OK: L'installation n'a pas été exécutée correctement dans sa totalité ! Il est préférable de réinstaller après correction !
exit 1
EOF

scenario "3-D controls library: released after a run, left loaded by an early exit"
system32=$(unix_path "$WINDIR\\system32")
watch="$SUITE_UNIX/ctl3d.txt"
cp "$MORVANE_BUILD/ctl3d32.dll" "$system32/ctl3d32.dll"
export CTL3D_WATCH="$SUITE_WIN\\ctl3d.txt"
# Wine has a library of that name of its own, which it prefers.
export WINEDLLOVERRIDES=ctl3d32=n
new_dist
inf <<'EOF'
[Install]
Titre=Sans fichiers
EOF
# The run's exit code ($1), and the library's calls, one per argument after.
expect_ctl3d() {
    local code=$1
    shift
    check "exit $code" grep -qx "exit $code" <<<"$TRANSCRIPT"
    check "the library's calls: $*" diff <(printf '%s\n' "$@") <(tr -d '\r' <"$watch")
    rm -f "$watch"
}
run win95 <<'EOF'
box OK
EOF
expect_ctl3d 3 Ctl3dRegister Ctl3dAutoSubclass 'process end'
inf <<'EOF'
[Install]
Titre=Trois dimensions
[Fichiers]
EOF
run win95 <<'EOF'
dir cancel
EOF
expect_ctl3d 2 Ctl3dRegister Ctl3dAutoSubclass Ctl3dUnregister freed
rm -f "$system32/ctl3d32.dll" "$watch"
unset CTL3D_WATCH WINEDLLOVERRIDES

finish
