# The Program Manager group on Win32s, against the stand-in DDE server
# (tools/progman.cpp): the exact commands it receives, a refusing server, a
# server that stops answering, no server at all.
. "$(dirname "$0")/lib.sh"

STANDIN="$MORVANE_BUILD/progman.exe"
STANDIN_PID=""

# Starts the stand-in with its log in the distribution folder, and waits
# until its window exists (it creates the log then). Options as progman.exe.
start_progman() {
    rm -f "$DIST_UNIX/progman.log"
    wine "$STANDIN" "$DIST\\progman.log" --idle 40 "$@" \
        >"$DIST_UNIX/progman.out" 2>&1 </dev/null &
    STANDIN_PID=$!
    local i
    for i in $(seq 1 300); do
        [ -f "$DIST_UNIX/progman.log" ] && return 0
        kill -0 "$STANDIN_PID" 2>/dev/null || break
        sleep 0.1
    done
    fail "the stand-in did not start: $(cat "$DIST_UNIX/progman.out")"
}

# Waits for the stand-in to end by itself; it must have ended through the
# conversation (exit code 0), not by running idle.
expect_progman_ended() {
    local status=0
    wait "$STANDIN_PID" || status=$?
    [ "$status" -eq 0 ] || fail "the stand-in ended with $status (3: idle, never told to end)"
}

# The stand-in's command log must read exactly so (UTF-8 in, compared as
# the installer's bytes).
expect_log() {
    local text expected got
    text=$(fill)
    expected=$(printf '%s\n' "$text" | to_ansi | od -An -c)
    got=$(od -An -c <"$DIST_UNIX/progman.log")
    if [ "$expected" != "$got" ]; then
        fail "command log differs:"
        diff -u <(printf '%s\n' "$text") <(from_ansi <"$DIST_UNIX/progman.log") |
            sed '1s/.*/--- expected/; 2s/.*/+++ log/'
    fi
}

# The installation of group_inf into C:\Produit on win31 when the group
# cannot be made: text 5 under the title, then the closing text 10.
unanswered_run() {
    run win31 <<'EOF'
dir type C:\Produit
box OK
box OK
EOF
    expect <<'EOF'
main "Installation de Morvane"
dir "Installation de Morvane" prompt="Installer Morvane dans le répertoire:" edit="" size="Cette installation requiert 0 Ko."
box "Installation de Morvane" error OK: Impossible de communiquer avec le Gestionnaire de Programmes !
box "Installation de Morvane" info OK: L'installation n'a pas été exécutée correctement dans sa totalité ! Il est préférable de réinstaller après correction !
exit 1
EOF
}

group_inf() {
    inf <<'EOF'
[Install]
Application=Morvane
Titre=Installation de Morvane
Groupe=MORVANE.GRP
[Fichiers]
[Groupe]
Morvane=%\MORVANE.EXE,Morvane
Notes=notepad.exe %\NOTES.TXT
Sans valeur
Vide=
Lisez-moi=%\LISEZ.TXT,Lisez-moi,%\MORVANE.EXE,2
; the list ends here
Après=%\APRES.EXE
EOF
}

scenario "the group and one item per line, every % replaced, up to a comment"
new_dist
group_inf
start_progman
typed_run win31 'C:\Produit'
expect_done 'Installation de Morvane' 'Morvane' '' 0
expect_progman_ended
expect_log <<'EOF'
[CreateGroup(Morvane,MORVANE.GRP)]
[AddItem(C:\Produit\MORVANE.EXE,Morvane)]
[AddItem(notepad.exe C:\Produit\NOTES.TXT)]
[AddItem(C:\Produit\LISEZ.TXT,Lisez-moi,C:\Produit\MORVANE.EXE,2)]
EOF

scenario "an empty group file and an empty [Groupe]: the group is still created"
new_dist
inf <<'EOF'
[Install]
Application=Morvane évolué
Titre=Installation
[Fichiers]
[Groupe]
[Autre]
A=%\A.EXE
EOF
start_progman
typed_run win31 'C:\Produit'
expect_done 'Installation' 'Morvane évolué' '' 0
expect_progman_ended
expect_log <<'EOF'
[CreateGroup(Morvane évolué,)]
EOF

scenario "refused commands: every item is still sent and the installation ends well"
new_dist
group_inf
start_progman --nack
typed_run win31 'C:\Produit'
expect_done 'Installation de Morvane' 'Morvane' '' 0
expect_progman_ended
expect_log <<'EOF'
[CreateGroup(Morvane,MORVANE.GRP)]
[AddItem(C:\Produit\MORVANE.EXE,Morvane)]
[AddItem(notepad.exe C:\Produit\NOTES.TXT)]
[AddItem(C:\Produit\LISEZ.TXT,Lisez-moi,C:\Produit\MORVANE.EXE,2)]
EOF

scenario "the server ends the conversation itself after the group: the step ends, no error"
new_dist
group_inf
start_progman --end-after 1
typed_run win31 'C:\Produit'
expect_done 'Installation de Morvane' 'Morvane' '' 0
expect_progman_ended
expect_log <<'EOF'
[CreateGroup(Morvane,MORVANE.GRP)]
EOF

scenario "no Program Manager: text 5 under the title, then text 10"
new_dist
group_inf
unanswered_run

scenario "a server that never acknowledges: the step is given up, text 5 then 10"
new_dist
group_inf
start_progman --no-ack
unanswered_run
# Given up, the installer still tells the server to end: it does not idle.
expect_progman_ended
expect_log <<'EOF'
[CreateGroup(Morvane,MORVANE.GRP)]
EOF

scenario "a server that never answers the end of the conversation: text 5 then 10, once"
new_dist
group_inf
start_progman --no-terminate
unanswered_run
expect_progman_ended
expect_log <<'EOF'
[CreateGroup(Morvane,MORVANE.GRP)]
[AddItem(C:\Produit\MORVANE.EXE,Morvane)]
[AddItem(notepad.exe C:\Produit\NOTES.TXT)]
[AddItem(C:\Produit\LISEZ.TXT,Lisez-moi,C:\Produit\MORVANE.EXE,2)]
EOF

finish
