# The one-file distribution (a stub followed by the packed folder), run as a
# download is: at win95, nt40 and win10, interactive and under /S, against
# the folder it was packed from; the exit codes passed through; damaged
# files refused; "Annuler" during the extraction; the temporary folder left
# clean, even when the installer is killed; extracted files that no other
# process can change; DLLs planted beside it never loaded.
. "$(dirname "$0")/lib.sh"

PROBE="$MORVANE_BUILD/fileprobe.exe"
LINKINFO="$MORVANE_BUILD/linkinfo.exe"
TEMP_UNIX=$(unix_path "$(cut -d'\' -f1-3 <<<"$PROGRAMS")\Temp")
TEMP_WIN="$(cut -d'\' -f1-3 <<<"$PROGRAMS")\\Temp"
[ -d "$TEMP_UNIX" ] || { echo "no temporary folder at $TEMP_UNIX"; exit 1; }
# What a run cut short by a failed scenario (the robot kills the program) left.
rm -rf "$TEMP_UNIX"/MV*
DEST="$PF\\Morvane"
DEST_UNIX=$(unix_path "$DEST")

# The installer the one-file extracts runs at the same version as it does.
versions() {
    local name
    for name in MORVANE.EXE INSTALL.EXE; do
        wine reg add "HKCU\\Software\\Wine\\AppDefaults\\$name" /v Version /d "$1" /f >/dev/null 2>&1
    done
}

# The product as a folder ($FOLDER_UNIX) and as one file packed from it
# ($ONE_UNIX/MORVANE.EXE); DIST and EXE then name the one-file. EXTRA
# files are added to the folder first: "big" for a long extraction.
product() {
    # A guide larger than the small drive of the free-space scenario.
    product_dist INSTALL.EXE 200000
    # Read-only in the folder, so in the payload: its extracted copy must go too.
    chmod a-w "$DIST_UNIX/LISEZMOI.TXT"
    if [ "${1:-}" = big ]; then
        # Many small files: the extraction lasts well over half a second.
        mkdir -p "$DIST_UNIX/MANY"
        for i in $(seq 1 4000); do echo "$i" >"$DIST_UNIX/MANY/F$i.TXT"; done
    fi
    FOLDER=$DIST FOLDER_UNIX=$DIST_UNIX
    KO=$PRODUCT_KO
    ONE_UNIX="$DIST_UNIX-one"
    mkdir -p "$ONE_UNIX"
    "$MORVANE_BUILD/mkdist" pack "$FOLDER_UNIX" "$ONE_UNIX/MORVANE.EXE" >"$ONE_UNIX/pack.log" 2>&1 ||
        fail "mkdist pack: $(cat "$ONE_UNIX/pack.log")"
    DIST="$DIST-one" DIST_UNIX=$ONE_UNIX EXE=MORVANE.EXE
}

fresh() {
    rm -rf "$DEST_UNIX" "$(unix_path "$PROGRAMS")/Morvane" "$TEMP_UNIX"/*.LOG
    TEMP_BEFORE=$(ls -A "$TEMP_UNIX")
}

# Nothing but logs added to the temporary folder since fresh.
expect_temp_clean() {
    local now
    now=$(ls -A "$TEMP_UNIX" | grep -v '\.LOG$')
    [ "$now" = "$TEMP_BEFORE" ] || fail "left in the temporary folder: $(diff <(echo "$TEMP_BEFORE") <(echo "$now") | grep '^>')"
}

# What an installation left: files (sizes, write times, bytes), the link,
# the registry values.
snapshot() {
    (cd "$DEST_UNIX" 2>/dev/null && find . -type f -printf '%P %s %TY-%Tm-%Td %TT\n' | sort &&
        find . -type f -exec md5sum {} + | sort -k2)
    local link="$PROGRAMS\\Morvane\\Lisez-moi.lnk"
    wine "$LINKINFO" "$link" 2>&1 | tr -d '\r'
    wine "$ROBOT" reg "$APP_PATHS" @ "$UNINSTALL" DisplayName "$UNINSTALL" UninstallString \
        "$UNINSTALL" InstallLocation "$UNINSTALL" QuietUninstallString 2>&1 | tr -d '\r'
}

# The folder's own /S run at VERSION, kept as the reference in $REFERENCE.
reference() {
    fresh
    local dist=$DIST dist_unix=$DIST_UNIX exe=$EXE
    DIST=$FOLDER DIST_UNIX=$FOLDER_UNIX EXE=INSTALL.EXE
    quiet_run "$1" /S
    expect <<<'exit 0'
    REFERENCE=$(snapshot)
    DIST=$dist DIST_UNIX=$dist_unix EXE=$exe
}

expect_as_reference() {
    local got
    got=$(snapshot)
    [ "$got" = "$REFERENCE" ] || fail "installed otherwise than from the folder:
$(diff <(echo "$REFERENCE") <(echo "$got"))"
}

log_of() { from_ansi <"$TEMP_UNIX/$1" | tr -d '\r' | sed -E 's/^[0-9-]{10} [0-9:]{8} //'; }

product
for version in win95 nt40 win10; do
    scenario "$version /S: the same files, times, link and registry as the folder; the stub's lines in the installer's log; nothing left"
    reference "$version"
    fresh
    versions "$version"
    quiet_run "$version" /S
    expect <<<'exit 0'
    expect_as_reference
    expect_temp_clean
    log=$(log_of INSTALL.LOG)
    lines=$(grep -c -xF -e "Fichier unique : $DIST\\MORVANE.EXE ; ligne de commande : \"/S\"" \
        -e 'Installation terminée, code de sortie 0' <<<"$log")
    folder_line=$(grep '^Extraction dans : ' <<<"$log")
    [ "$lines" = 2 ] && grep -qx 'Contenu vérifié : 7 fichiers, [0-9]* Ko' <<<"$log" &&
        [[ $folder_line =~ ^Extraction\ dans\ :\ (.*)\\MV[0-9A-F]{16}\\$ ]] &&
        [ "${BASH_REMATCH[1]}" = "$TEMP_WIN" ] &&
        [ "$(tail -1 <<<"$log")" = 'Fin, code de sortie 0' ] || fail "log: $log"

    scenario "$version interactive: the installer's dialogs, the same result"
    fresh
    run "$version" <<<$'dir keep\nbox OK'
    expect_done 'Installation de Morvane' Morvane "$PF\\Morvane" "$KO"
    expect_as_reference
    expect_temp_clean
done

scenario "exit codes passed through: 1 (a failure), 2 (Annuler), 3 (wrong command line)"
fresh
mkdir -p "$DEST_UNIX/LISEZMOI.TXT"
quiet_run win10 /S
expect <<<'exit 1'
fresh
run win10 <<<'dir cancel'
expect_left_at_dir 'Installation de Morvane' Morvane "$PF\\Morvane" "$KO"
quiet_run win10 '/S /X'
expect <<<'exit 3'
expect_temp_clean

scenario "too little space: the installer's exit 4 passed through; the temporary folder's own check, exit 4"
# The user's TEMP and TMP, pointed at M: for a moment, then put back
# ("TYPE DATA" as reg query gives them).
environment() { wine reg query 'HKCU\Environment' /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *//p"; }
SAVED_TEMP=$(environment TEMP) SAVED_TMP=$(environment TMP)
[ -n "$SAVED_TEMP" ] && [ -n "$SAVED_TMP" ] || fail "no TEMP and TMP in HKCU\\Environment"
put_back() {
    [ -n "$2" ] && wine reg add 'HKCU\Environment' /v "$1" /t "${2%% *}" \
        /d "$(sed -E 's/^[A-Z_]+ +//' <<<"$2")" /f >/dev/null 2>&1
}
put_all_back() {
    put_back TEMP "$SAVED_TEMP"
    put_back TMP "$SAVED_TMP"
    unmount_small
}
trap put_all_back EXIT
if ! small_drive 100k; then
    fail "cannot mount a small file system (the scenario runs as root)"
else
    fresh
    quiet_run win10 '/S /D=M:\Morvane'
    expect <<<'exit 4'
    expect_temp_clean
    wine reg add 'HKCU\Environment' /v TEMP /d 'M:\' /f >/dev/null 2>&1
    wine reg add 'HKCU\Environment' /v TMP /d 'M:\' /f >/dev/null 2>&1
    quiet_run win10 /S
    expect <<<'exit 4'
    check "nothing extracted on M:" test -z "$(ls -A "$SMALL_UNIX" | grep -v '\.LOG$')"
    check "nothing installed" test ! -e "$DEST_UNIX"
    grep -q '^Place insuffisante dans "M:\\" : rien n.a été extrait$' <<<"$(from_ansi <"$SMALL_UNIX/INSTALL.LOG" | tr -d '\r' | cut -c21-)" ||
        fail "no refusal in the log: $(cat "$SMALL_UNIX/INSTALL.LOG")"
    put_all_back
fi

scenario "Win32s: refused in French, exit 3, nothing written"
fresh
run win31 <<<'box OK'
expect <<'EOF2'
box "Install" error OK: Ce fichier demande Windows 95 ou NT. Sous Windows 3.1, installez à partir de la distribution en répertoire (disquettes ou CD).
exit 3
EOF2
expect_temp_clean

scenario "a truncated file, a file with one byte changed: refused in French, exit 3, nothing written"
good="$ONE_UNIX/MORVANE.EXE"
cp "$good" "$ONE_UNIX/GOOD.BIN"
size=$(stat -c %s "$good")
head -c $((size - 1000)) "$ONE_UNIX/GOOD.BIN" >"$good"
fresh
run win10 <<<'box OK'
expect <<'EOF2'
box "Install" error OK: Le fichier "MORVANE.EXE" est incomplet ou endommagé. Téléchargez-le à nouveau.
exit 3
EOF2
cp "$ONE_UNIX/GOOD.BIN" "$good"
printf '\x55' | dd of="$good" bs=1 seek=$((size / 2)) conv=notrunc status=none
cmp -s "$good" "$ONE_UNIX/GOOD.BIN" && printf '\xAA' | dd of="$good" bs=1 seek=$((size / 2)) conv=notrunc status=none
quiet_run win10 /S
expect <<<'exit 3'
check "nothing installed" test ! -e "$DEST_UNIX"
expect_temp_clean
expect_unregistered
grep -qx 'Contenu incomplet ou endommagé ([0-9]*) : rien n.a été écrit' <<<"$(log_of MORVANE.LOG)" ||
    fail "no refusal in the log: $(log_of MORVANE.LOG)"
cp "$ONE_UNIX/GOOD.BIN" "$good"

scenario "while the installer waits in its dialog: its files cannot be written or deleted; the installer killed: its exit code, nothing left"
fresh
versions win10
wine "$DIST\\MORVANE.EXE" "/LOG=$DIST\\killed.log" >/dev/null 2>&1 &
stub=$!
folder=""
# The installer's first log line says that it runs.
for _ in $(seq 1 300); do
    folder=$(cd "$TEMP_UNIX" && ls -d MV* 2>/dev/null | grep -vxF "$TEMP_BEFORE" | head -1)
    [ -n "$folder" ] && grep -q '^[0-9-]* [0-9:]* Installation : ' "$ONE_UNIX/killed.log" 2>/dev/null &&
        break
    sleep 0.1
done
# The installer's dialog is up well within this.
sleep 2
if [ -z "$folder" ]; then
    fail "no extraction folder"
else
    for name in INSTALL.EXE LISEZMOI.TXT; do
        file="$TEMP_WIN\\$folder\\$name"
        out=$(wine "$PROBE" write "$file" | tr -d '\r'; wine "$PROBE" delete "$file" | tr -d '\r')
        grep -qx 'write refused [0-9]*' <<<"$out" && grep -qx 'delete refused [0-9]*' <<<"$out" ||
            fail "$name: $out"
    done
    # Wine keeps no access list given at creation (it reads back its default
    # one): shown for the record, checked in the unit tests.
    echo "access list of the extraction folder as read back:"
    wine "$PROBE" acl "$TEMP_WIN\\$folder" | tr -d '\r'
fi
wine taskkill /F /IM INSTALL.EXE >/dev/null 2>&1
status=0
wait "$stub" || status=$?
code=$(from_ansi <"$ONE_UNIX/killed.log" | tr -d '\r' | sed -n 's/.*Installation terminée, code de sortie //p')
check "the killed installer's exit code ($code) is the one-file's ($status)" test "$code" = "$status"
expect_temp_clean

scenario "Annuler during a long extraction: the progress window, exit 2, nothing left"
product big
fresh
run win10 <<<'copy cancel'
expect <<'EOF2'
copy cancel file=""
exit 2
EOF2
expect_temp_clean
check "nothing installed" test ! -e "$DEST_UNIX"

scenario "a DLL planted beside the one-file under the name of each DLL it loads, native preferred: never loaded"
product
fresh
versions win10
loaded=$(WINEDEBUG=+pid,+loaddll wine "$DIST\\MORVANE.EXE" /S 2>&1 >/dev/null | tr -d '\r' |
    awk -F: 'NR == 1 { pid = $1 } $1 == pid && /Loaded/' |
    sed -nE 's/.*Loaded L"[^"]*\\([^"\\]+\.dll)".*/\1/Ip' | tr A-Z a-z | sort -u | grep -v '^ntdll.dll$')
echo "DLLs the one-file loads: $(echo $loaded)"
[ -n "$loaded" ] || fail "no DLL seen loaded"
# Wine has no KnownDLLs: it loads these two into every process, from the
# program's folder first when native ones are preferred, before the
# program's first instruction; Windows loads them from its own folder.
loaded=$(grep -vx 'kernel32.dll\|kernelbase.dll' <<<"$loaded")
rm -rf "$WINEPREFIX/drive_c/planted"
overrides=""
for dll in $loaded; do
    cp "$MORVANE_BUILD/planted.dll" "$ONE_UNIX/$dll"
    overrides="$overrides${overrides:+,}${dll%.dll}"
done
fresh
WINEDLLOVERRIDES="$WINEDLLOVERRIDES;$overrides=n,b" quiet_run win10 /S
expect <<<'exit 0'
check "no planted DLL loaded: $(ls "$WINEPREFIX/drive_c/planted" 2>/dev/null)" test ! -e "$WINEPREFIX/drive_c/planted"
for dll in $loaded; do rm -f "$ONE_UNIX/$dll"; done

finish
