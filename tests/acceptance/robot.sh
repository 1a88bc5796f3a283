# The robot itself: a run that strays from the plan must be reported, not
# waited out or passed over, or every other scenario could pass by accident.
. "$(dirname "$0")/lib.sh"

scenario "a box where the plan expects the dialog is unexpected; the installer is stopped"
new_dist
inf <<'EOF'
[Install]
Titre=Robot
[Fichiers]
A=ABSENT.TXT
EOF
run win31 <<'EOF'
dir cancel
EOF
expect -fails <<'EOF'
unexpected box "Install" info OK: Ne peut ouvrir "@DIST@\ABSENT.TXT" !
EOF
# The robot kills what it stopped: no process of this folder may be left.
pattern=$(printf '%s' "$DIST\\$EXE" | sed 's/[\\.]/\\&/g')
check "installer left running after an unexpected window" bash -c "! pgrep -f '$pattern' >/dev/null"

scenario "a box after the last action is unexpected"
run win31 <<'EOF'
box OK
dir keep
EOF
expect -fails <<'EOF'
box "Install" info OK: Ne peut ouvrir "@DIST@\ABSENT.TXT" !
main "Robot"
dir "Robot" prompt="Installer  dans le répertoire:" edit="" size="Cette installation requiert 0 Ko."
unexpected box "Robot" info OK: L'installation n'a pas été exécutée correctement dans sa totalité ! Il est préférable de réinstaller après correction !
EOF

scenario "an action the run never reaches is missing, after the exit code"
run win31 <<'EOF'
box OK
dir cancel
box OK
EOF
expect -fails <<'EOF'
box "Install" info OK: Ne peut ouvrir "@DIST@\ABSENT.TXT" !
main "Robot"
dir "Robot" prompt="Installer  dans le répertoire:" edit="" size="Cette installation requiert 0 Ko."
exit 2
missing box OK
EOF

scenario "an optional action is passed over when another window comes first"
run win31 <<'EOF'
?dir keep
box OK
?copy wait
dir cancel
?box OK
EOF
expect <<'EOF'
box "Install" info OK: Ne peut ouvrir "@DIST@\ABSENT.TXT" !
main "Robot"
dir "Robot" prompt="Installer  dans le répertoire:" edit="" size="Cette installation requiert 0 Ko."
exit 2
EOF

scenario "-windows none: the first window that becomes visible fails the run; the installer is stopped"
quiet_run win31 ''
expect -fails <<'EOF'
visible box "Install" info OK: Ne peut ouvrir "@DIST@\ABSENT.TXT" !
EOF
check "installer left running after a visible window" bash -c "! pgrep -f '$pattern' >/dev/null"

scenario "a plan line the robot does not know stops the run"
run win31 <<'EOF'
box Maybe
EOF
expect -fails <<'EOF'
bad plan line: box Maybe
EOF

finish
