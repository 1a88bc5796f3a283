# Helpers for the acceptance scenarios: the real installer, copied with its
# script into a fresh distribution folder inside the Wine prefix, played by
# tools/robot.exe (see the comment at the top of tools/robot.cpp for the plan
# and transcript formats).
#
# A scenario file sources this file, then for each scenario:
#   scenario "what is shown"        starts a scenario (a title for reports)
#   new_dist [EXE]                  fresh folder $DIST (Windows) = $DIST_UNIX,
#                                   Install.exe copied as EXE (default PROG.EXE)
#   inf [-lf] [NAME] <<EOF          the script, UTF-8 in, CP1252 out, CR LF
#                                   line ends (LF with -lf); NAME defaults to
#                                   the exe's name with ".INF"
#   text_file NAME <<EOF            any file, UTF-8 in, CP1252 out, as given
#   data_file NAME BYTES            a file of BYTES deterministic bytes
#   run VERSION [ROBOT OPTIONS] <<EOF
#                                   the plan (UTF-8), run with Wine version
#                                   win31|win95|nt40|win10; the product's registry
#                                   keys are deleted first (kept when KEEP_KEYS
#                                   is set: a reinstallation); sets $TRANSCRIPT
#                                   (UTF-8) and $ROBOT_STATUS; the plan may
#                                   hold the placeholders below
#   typed_run VERSION TEXT [ROBOT OPTIONS]
#                                   run whose plan types TEXT in the DIRECTORY
#                                   dialog and presses OK in the closing box
#   quiet_run VERSION ARGUMENTS [ROBOT OPTIONS]
#                                   run of "$DIST\$EXE" ARGUMENTS (such as
#                                   /S /D=...) with no plan, in which no window
#                                   may become visible (robot -windows none)
#   run_purgel VERSION COMMAND_LINE [ROBOT OPTIONS] <<EOF
#                                   the plan for the uninstaller, started as
#                                   @WINDIR@\Purgel.exe with exactly that
#                                   command line; no key is deleted first;
#                                   sets $TRANSCRIPT and $ROBOT_STATUS
#   expect [-fails] <<EOF           the transcript must read exactly so, and
#                                   the robot must have succeeded (or failed)
#   expect_done TITLE APPLICATION EDIT KO
#                                   the transcript of a run that ended well:
#                                   the main window, the DIRECTORY dialog as
#                                   shown (EDIT proposed, KO needed) and the
#                                   closing box of the last run's version
#   expect_left_at_dir TITLE APPLICATION EDIT KO
#                                   the same for a run that ended in the
#                                   DIRECTORY dialog: no closing box, exit 2
#   expect_unregistered             none of the product's three registry
#                                   values is there
#   expect_reg <<EOF                registry values, one per line:
#                                   KEY | VALUE | absent
#                                   KEY | VALUE | sz TEXT    (REG_SZ, TEXT in
#                                   CP1252 plus the terminating NUL that the
#                                   registry adds when the writer left it out)
#                                   KEY | VALUE | raw TYPE COUNT HEX
#                                   VALUE "@" is the key's default value
#   expect_same_file A B            Unix paths: byte-identical files
#   expect_times A B [WHICH...]     Windows paths: equal file times (WHICH
#                                   among creation access write; default all)
#   expect_tree UNIX_DIR [PATH...]  the folder holds exactly these files and
#                                   folders; without any, it is gone
#   read_log FILE                   $LOG: the lines of a log (Unix path) as
#                                   UTF-8, without their dates
#   expect_log_lines LINE...        each LINE (placeholders filled) is one
#                                   whole line of $LOG
#   hold [-delete | -alone] WINPATH tools/holdopen.exe keeps the file open
#                                   (its deletion shared with -delete,
#                                   nothing with -alone) until
#   release                         ends it
#   check "what" COMMAND...         a check of the scenario's own
#   finish                          the status of the whole file (last line)
# Also: $PROGRAMS, the current user's Start-menu programs folder (Windows
# path), and unix_path WINPATH, the prefix's Unix path of a C: path.
# Placeholders in expected texts: @DIST@ (the folder's Windows path),
# @WINDIR@, @PF@ (the program-files directory), @CWD@ (the installer's
# current directory when -cwd was given, else @DIST@).
# Nothing here measures time.

set -u
: "${MORVANE_BUILD:?}" "${MORVANE_SOURCE:?}" "${MORVANE_WINEPREFIX:?}"
. "$MORVANE_SOURCE/scripts/wine-start.sh"

ROBOT="$MORVANE_BUILD/robot.exe"
INSTALLER="$MORVANE_BUILD/Install.exe"
WINDIR='C:\windows'
PF='C:\Program Files'
. "$MORVANE_SOURCE/scripts/regkeys.sh"
# What the box of a destination refused for one of its parts says after it.
BADPART_RULE='Sont refusés : un nom de périphérique (CON, NUL, COM1…), « * », « ? », « : » après le lecteur, un nom vide ou fini par un point ou une espace, « \\?\ » et « \\.\ ».'

PROGRAMS=$(wine reg query "$SHELL_FOLDERS" /v Programs 2>/dev/null | tr -d '\r' |
    sed -n 's/^ *Programs *REG_SZ *//p')
[ -n "$PROGRAMS" ] || { echo "no Programs folder in the prefix"; exit 1; }

unix_path() {
    printf '%s\n' "$1" | sed 's/^[Cc]://; s#\\#/#g; s#^#'"$WINEPREFIX"'/drive_c#'
}

SUITE=$(basename "$0" .sh)
SUITE_UNIX="$WINEPREFIX/drive_c/accept/$SUITE"
SUITE_WIN="C:\\accept\\$SUITE"
rm -rf "$SUITE_UNIX"
mkdir -p "$SUITE_UNIX"

FAILURES=0
SCENARIO=""
COUNT=0
DIST="" DIST_UNIX="" EXE="" CWD="" TRANSCRIPT="" ROBOT_STATUS=0 RUN_VERSION=""

scenario() {
    SCENARIO=$1
    echo "--- $SCENARIO"
}

fail() {
    echo "FAIL [$SCENARIO]: $*"
    FAILURES=$((FAILURES + 1))
}

# UTF-8 text in, the installer's code page out.
to_ansi() { iconv -f UTF-8 -t CP1252; }
from_ansi() { iconv -f CP1252 -t UTF-8; }

new_dist() {
    EXE=${1:-PROG.EXE}
    COUNT=$((COUNT + 1))
    local n
    n=$(printf '%02d' "$COUNT")
    DIST_UNIX="$SUITE_UNIX/$n"
    DIST="$SUITE_WIN\\$n"
    mkdir -p "$DIST_UNIX"
    cp "$INSTALLER" "$DIST_UNIX/$EXE"
}

inf() {
    local ends=crlf
    if [ "${1:-}" = -lf ]; then
        ends=lf
        shift
    fi
    local name=${1:-${EXE%.*}.INF}
    [ "$name" = ".INF" ] && name="$EXE.INF"
    if [ "$ends" = crlf ]; then
        to_ansi | sed 's/$/\r/' >"$DIST_UNIX/$name"
    else
        to_ansi >"$DIST_UNIX/$name"
    fi
}

text_file() {
    mkdir -p "$(dirname "$DIST_UNIX/$1")"
    to_ansi >"$DIST_UNIX/$1"
}

data_file() {
    mkdir -p "$(dirname "$DIST_UNIX/$1")"
    # Numbers in sequence: no two blocks alike, so a misplaced block shows.
    seq 1 "$2" | head -c "$2" >"$DIST_UNIX/$1"
}

# Replaces the placeholders of an expected text.
fill() {
    # Through the environment: awk -v would take the backslashes of
    # Windows paths for escapes.
    FILL_DIST=$DIST FILL_WINDIR=$WINDIR FILL_PF=$PF FILL_CWD=${CWD:-$DIST} awk '{
        n = split($0, parts, "@")
        out = parts[1]
        for (i = 2; i <= n; i++) {
            name = parts[i]
            if (i < n && name == "DIST") { out = out ENVIRON["FILL_DIST"] parts[++i]; continue }
            if (i < n && name == "WINDIR") { out = out ENVIRON["FILL_WINDIR"] parts[++i]; continue }
            if (i < n && name == "PF") { out = out ENVIRON["FILL_PF"] parts[++i]; continue }
            if (i < n && name == "CWD") { out = out ENVIRON["FILL_CWD"] parts[++i]; continue }
            out = out "@" name
        }
        print out
    }'
}

run() {
    local version=$1
    shift
    RUN_VERSION=$version
    CWD=""
    local args=("$@") i
    for ((i = 0; i < ${#args[@]}; i++)); do
        [ "${args[$i]}" = -cwd ] && CWD=${args[$((i + 1))]}
    done
    fill | to_ansi >"$DIST_UNIX/plan.txt"
    rm -f "$DIST_UNIX/transcript.txt"
    ROBOT_STATUS=0
    local regdel=(-regdel "$APP_PATHS" -regdel "$UNINSTALL")
    [ -n "${KEEP_KEYS:-}" ] && regdel=()
    wine "$ROBOT" -version "$version" "${regdel[@]}" "$@" \
        "$DIST\\$EXE" "$DIST\\plan.txt" "$DIST\\transcript.txt" \
        >"$DIST_UNIX/robot.log" 2>&1 </dev/null || ROBOT_STATUS=$?
    read_transcript
}

quiet_run() {
    local version=$1 arguments=$2
    shift 2
    run "$version" -windows none -cmdline "\"$DIST\\$EXE\" $arguments" "$@" </dev/null
}

run_purgel() {
    local version=$1 command_line=$2
    shift 2
    CWD=""
    fill | to_ansi >"$DIST_UNIX/plan.txt"
    rm -f "$DIST_UNIX/transcript.txt"
    ROBOT_STATUS=0
    # Wine reads the command line in the locale's character set.
    LC_ALL=C.UTF-8 wine "$ROBOT" -version "$version" -cmdline "$command_line" "$@" \
        "$WINDIR\\Purgel.exe" "$DIST\\plan.txt" "$DIST\\transcript.txt" \
        >"$DIST_UNIX/robot.log" 2>&1 </dev/null || ROBOT_STATUS=$?
    read_transcript
}

read_transcript() {
    if [ -f "$DIST_UNIX/transcript.txt" ]; then
        TRANSCRIPT=$(from_ansi <"$DIST_UNIX/transcript.txt")
    else
        TRANSCRIPT="(no transcript; robot said: $(cat "$DIST_UNIX/robot.log"))"
    fi
}

expect() {
    local expected want_status=0
    [ "${1:-}" = -fails ] && want_status=1
    expected=$(fill)
    if [ "$TRANSCRIPT" != "$expected" ]; then
        fail "transcript differs (robot status $ROBOT_STATUS):"
        diff -u <(printf '%s\n' "$expected") <(printf '%s\n' "$TRANSCRIPT") |
            sed '1s/.*/--- expected/; 2s/.*/+++ transcript/'
    elif [ "$ROBOT_STATUS" -ne "$want_status" ]; then
        fail "robot exited with $ROBOT_STATUS, expected $want_status"
    fi
}

typed_run() {
    local version=$1 text=$2
    shift 2
    # Not a pipe: run sets the scenario's variables in this shell.
    run "$version" "$@" < <(printf 'dir type %s\nbox OK\n' "$text")
}

# The first two lines of a transcript: the main window, the DIRECTORY dialog.
opening_lines() {
    printf '%s\n' "main \"$1\"" \
        "dir \"$1\" prompt=\"Installer $2 dans le répertoire:\" edit=\"$3\" size=\"Cette installation requiert $4 Ko.\""
}

expect_done() {
    local closing="Installation terminée normalement."
    [ "$RUN_VERSION" = win31 ] ||
        closing="$closing Un dossier \"$2\" a été créé dans votre menu \"Démarrer\\programmes\"..."
    expect < <(opening_lines "$@"; printf '%s\n' "box \"$1\" info OK: $closing" 'exit 0')
}

expect_left_at_dir() {
    expect < <(opening_lines "$@"; echo 'exit 2')
}

expect_unregistered() {
    expect_reg <<EOF
$APP_PATHS | @ | absent
$UNINSTALL | DisplayName | absent
$UNINSTALL | UninstallString | absent
EOF
}

hex_of() { to_ansi | od -An -v -tx1 | tr -d ' \n' | tr a-f A-F; }

expect_reg() {
    local keys=() values=() wants=() key value want
    while IFS= read -r line; do
        [ -z "$line" ] && continue
        line=$(printf '%s\n' "$line" | fill)
        key=${line%% | *}
        line=${line#* | }
        value=${line%% | *}
        want=${line#* | }
        case $want in
        absent) ;;
        "sz "*)
            local text=${want#sz } hex
            hex=$(printf '%s' "$text" | hex_of)00
            want="REG_SZ $(( ${#hex} / 2 )) $hex"
            ;;
        "raw "*) want=${want#raw } ;;
        *) fail "bad expect_reg line: $key | $value | $want"; continue ;;
        esac
        keys+=("$key")
        values+=("$value")
        wants+=("$want")
    done
    [ ${#keys[@]} -eq 0 ] && return
    local args=() i
    for ((i = 0; i < ${#keys[@]}; i++)); do
        args+=("${keys[$i]}" "${values[$i]}")
    done
    local got=()
    mapfile -t got < <(wine "$ROBOT" reg "${args[@]}" 2>/dev/null | tr -d '\r')
    for ((i = 0; i < ${#keys[@]}; i++)); do
        if [ "${got[$i]:-}" != "${wants[$i]}" ]; then
            fail "registry ${keys[$i]} [${values[$i]}]: expected '${wants[$i]}', got '${got[$i]:-}'"
        fi
    done
}

expect_same_file() {
    if ! cmp -s "$1" "$2"; then
        fail "files differ: $1 $2"
    fi
}

expect_times() {
    local a=$1 b=$2
    shift 2
    local which=("$@")
    [ ${#which[@]} -eq 0 ] && which=(creation access write)
    local out
    out=$(wine "$ROBOT" times "$a" "$b" 2>/dev/null | tr -d '\r')
    for w in "${which[@]}"; do
        if ! grep -qx "$w equal" <<<"$out"; then
            fail "times of $a and $b: $(grep "^$w" <<<"$out" || echo "$out")"
        fi
    done
}

# expect_tree UNIX_DIR [PATH...]: the folder holds exactly these files and
# folders; without any, the folder is gone.
expect_tree() {
    local dir=$1 got want
    shift
    if [ $# -eq 0 ]; then
        [ ! -e "$dir" ] || fail "$dir is still there: $(cd "$dir" && find . | tr '\n' ' ')"
        return
    fi
    got=$(cd "$dir" 2>/dev/null && find . -mindepth 1 | sed 's#^\./##' | LC_ALL=C sort)
    want=$(printf '%s\n' "$@" | LC_ALL=C sort)
    [ "$got" = "$want" ] || fail "$dir holds [$(echo $got)], expected [$(echo $want)]"
}

# hold [-delete | -alone] WINPATH: a program keeps the file open (sharing its
# deletion with -delete, nothing with -alone) until release.
hold() {
    mkfifo "$DIST_UNIX/hold"
    wine "$MORVANE_BUILD/holdopen.exe" "$@" <"$DIST_UNIX/hold" >"$DIST_UNIX/hold.log" 2>&1 &
    HOLDER=$!
    exec 7>"$DIST_UNIX/hold"
    until grep -q held "$DIST_UNIX/hold.log" || ! kill -0 "$HOLDER" 2>/dev/null; do
        sleep 0.1
    done
}

release() {
    exec 7>&-
    wait "$HOLDER"
    rm -f "$DIST_UNIX/hold"
}

# LOG: the log file's lines as UTF-8, without their dates.
read_log() {
    LOG=$(from_ansi <"$1" | tr -d '\r' | sed -E 's/^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} //')
}

# Each argument must be one whole line of LOG.
expect_log_lines() {
    local line
    for line in "$@"; do
        line=$(printf '%s' "$line" | fill)
        grep -qxF -- "$line" <<<"$LOG" || fail "log has no line: $line
$LOG"
    done
}

# with_removal VALUE...: the uninstaller beside the installer, as
# PURGEL.EXE, and its list PURGEL.LST: a [Fichiers] section of the values
# given and of the list itself.
with_removal() {
    cp "$MORVANE_BUILD/Purgel.exe" "$DIST_UNIX/PURGEL.EXE"
    printf '[Fichiers]\n' >"$DIST_UNIX/list.txt"
    printf '%s\n' "$@" 'Liste=PURGEL.LST' >>"$DIST_UNIX/list.txt"
    inf PURGEL.LST <"$DIST_UNIX/list.txt"
    rm "$DIST_UNIX/list.txt"
}

# product_dist [EXE [GUIDE_BYTES]]: a removable distribution with two files
# in two folders, a %-file and one link; PRODUCT_KO, the size the dialog
# states.
product_dist() {
    new_dist "${1:-PROG.EXE}"
    inf <<'EOF2'
[Install]
Application=Morvane
Titre=Installation de Morvane
Répertoire=C:\Morvane
[Fichiers]
Lisez-moi=LISEZMOI.TXT
Guide=AIDE\GUIDE.TXT
Bibliothèque=%MORVANE.DLL
Désinstallation=%PURGEL.EXE
Liste=PURGEL.LST
[Groupe]
Lisez-moi.lnk=%\LISEZMOI.TXT,Lisez-moi de Morvane,%\LISEZMOI.TXT,0
EOF2
    data_file LISEZMOI.TXT 3000
    data_file AIDE/GUIDE.TXT "${2:-20000}"
    data_file MORVANE.DLL 500
    # A first installation's: a file already there would be logged "Remplacé".
    rm -f "$(unix_path "$WINDIR")/MORVANE.DLL"
    with_removal 'Lisez-moi=LISEZMOI.TXT' 'Guide=AIDE\GUIDE.TXT'
    # Old, distinct times, so that carried-over times show.
    local f
    for f in LISEZMOI.TXT AIDE/GUIDE.TXT MORVANE.DLL; do
        touch -m -d '2001-02-03 04:05:06' "$DIST_UNIX/$f"
        touch -a -d '2002-03-04 05:06:07' "$DIST_UNIX/$f"
    done
    PRODUCT_KO=$(( ($(cat "$DIST_UNIX"/{LISEZMOI.TXT,AIDE/GUIDE.TXT,MORVANE.DLL,PURGEL.EXE,PURGEL.LST} |
        wc -c) + 1023) / 1024 ))
}

# small_drive SIZE: a file system of SIZE (mount's size=), as drive M: at
# $SMALL_UNIX; false when it cannot be mounted (the scenarios run as root).
# unmount_small takes it away: scenarios call it from their EXIT trap too.
SMALL_UNIX="$SUITE_UNIX/petit"
DRIVE_LINK="$WINEPREFIX/dosdevices/m:"
small_drive() {
    mkdir -p "$SMALL_UNIX"
    mount -t tmpfs -o size="$1" tmpfs "$SMALL_UNIX" && ln -sfn "$SMALL_UNIX" "$DRIVE_LINK"
}
unmount_small() {
    rm -f "$DRIVE_LINK"
    ! mountpoint -q "$SMALL_UNIX" || umount "$SMALL_UNIX"
}

check() {
    local what=$1
    shift
    if ! "$@"; then
        fail "$what"
    fi
}

finish() {
    if [ "$FAILURES" -ne 0 ]; then
        echo "$SUITE: $FAILURES failure(s)"
        exit 1
    fi
    echo "$SUITE: all passed"
    exit 0
}
