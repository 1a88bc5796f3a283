# mkdist pack and mkdist check of a one-file: what lands in the file (read
# back by an independent reader), the same bytes from the same input on
# Linux and Windows and on another day, refusals that leave no file, a
# damaged or hostile file refused by check, signing (on Linux).
. "$(dirname "$0")/lib.sh"

# The stub: the build's own when it has one; any program that ends at its
# last section serves otherwise, the format being the same.
STUB="$MORVANE_BUILD/Stub.exe"
[ -f "$STUB" ] || STUB="$MORVANE_BUILD/Install.exe"
cp "$STUB" stub.exe
unpack() { python3 "$MORVANE_SOURCE/tests/mkdist/unpack.py" "$@"; }

mkdir tools
cp "$MKDIST" "$MORVANE_BUILD/Install.exe" "$MORVANE_BUILD/Purgel.exe" tools/
MKDIST="$WORK/tools/$(basename "$MKDIST")"

mkdir -p src/AIDE src/Données
printf 'Lisez-moi\r\n' >src/LISEZMOI.TXT
printf 'Guide\r\n' >src/AIDE/GUIDE.TXT
cp "$MORVANE_BUILD/Purgel.exe" src/Données/Outil.dll
head -c 100000 "$MORVANE_SOURCE/README.md" >'src/Données/Été.txt'
touch -m -d '2001-02-03 04:05:06.5' src/LISEZMOI.TXT 'src/Données/Été.txt'
mkdist build src dist --application Démo --title 'Installation de Démo' \
    --installer INSTALL.EXE --link 'Lisez-moi.lnk=%\LISEZMOI.TXT,Lisez-moi,%\LISEZMOI.TXT,0' \
    >build.log 2>&1 || fail "no distribution to pack: $(cat build.log)"
# Attributes as Windows (and Wine) sees them: no write bit is read-only, a
# leading dot hidden.
chmod a-w dist/LISEZMOI.TXT
printf 'x' >dist/.cache

# Packed: every file, its bytes and time as in the folder, the installer
# first; the hash and the stream are read by a reader of its own.
mkdist pack --stub stub.exe dist one.exe >pack.log 2>&1 || fail "pack fails: $(cat pack.log)"
check "pack says what it made" grep -q '^mkdist: one.exe: 9 files, [0-9]* bytes, packed into' \
    pack.log
check "to a file, pack shows no progress" test "$(grep -c $'\r' pack.log)" = 0
unpack one.exe out >table.txt || fail "the one-file does not read back"
check "the installer comes first" test "$(head -1 table.txt | cut -d' ' -f1)" = INSTALL.EXE
check "every file comes back as it was" diff -r dist out
check "with its time" test "$(stat -c %Y out/LISEZMOI.TXT)" = "$(stat -c %Y dist/LISEZMOI.TXT)"
check "to the 100 ns" test "$(stat -c %y 'out/Données/Été.txt')" = \
    "$(stat -c %y 'dist/Données/Été.txt')"
check "a file without write bits is read-only" grep -qx 'LISEZMOI.TXT 11 0x21' table.txt
check "a name with a leading dot is hidden" grep -qx '.cache 1 0x22' table.txt
check "names on the medium are code page 1252" grep -q "^Données\\\\Été.txt " table.txt
# The stub allocates the dictionary: no larger than the data needs.
dictionary() {
    python3 -c 'import struct, sys
d = open(sys.argv[1], "rb").read()[int(sys.argv[2]):]
print(struct.unpack_from("<Q", d, 24)[0], struct.unpack_from("<I", d, 41)[0])' "$1" "$2"
}
read -r unpacked dict <<<"$(dictionary one.exe "$(stat -c %s stub.exe)")"
check "the dictionary holds the data ($dict for $unpacked)" test "$dict" -ge "$unpacked"
check "and is less than half as large again" test $((dict * 2)) -lt $((unpacked * 3))
check "the stub is the file's start" cmp -n "$(stat -c %s stub.exe)" stub.exe one.exe
# check: the payload, then the folder inside as check sees the folder.
folder=$(mkdist check dist | sed 's|^dist/|one.exe.check0/|')
total=$(find dist -type f -printf '%s\n' | awk '{ s += $1 } END { print s }')
expect 0 check one.exe <<EOF
one.exe: 9 files, $total bytes, stub $(stat -c %s stub.exe) bytes
$folder
EOF
check "check leaves nothing behind" test ! -e one.exe.check0

# The same bytes on another day, in another zone, from files read since.
find dist -type f -exec cat {} + >/dev/null
TZ=Pacific/Kiritimati mkdist pack --stub stub.exe dist again.exe >/dev/null 2>&1
check "the same input gives the same file" cmp one.exe again.exe
if [ "$MKDIST" != "$WORK/tools/mkdist" ]; then
    "$NATIVE" pack --stub stub.exe dist native.exe >/dev/null 2>&1
    check "mkdist.exe makes what mkdist makes on Linux" cmp one.exe native.exe
fi

# build --one-file: the folder built and packed, as the two verbs make them.
mkdist build src dist2 --application Démo --title 'Installation de Démo' \
    --installer INSTALL.EXE --link 'Lisez-moi.lnk=%\LISEZMOI.TXT,Lisez-moi,%\LISEZMOI.TXT,0' \
    --one-file built.exe --stub stub.exe >built.log 2>&1 || fail "build --one-file: $(cat built.log)"
mkdist pack --stub stub.exe dist2 dist2.exe >/dev/null 2>&1
check "build --one-file makes what pack makes of the folder built" cmp dist2.exe built.exe

# On a terminal, the share of bytes compressed on one line.
if [ "$MKDIST" = "$WORK/tools/mkdist" ]; then
    command script -qec "$MKDIST pack --stub stub.exe dist tty.exe" /dev/null >tty.log
    check "a terminal sees the progress" grep -q $'\rmkdist: packing 100 %' tty.log
    check "and the file is the same" cmp one.exe tty.exe
fi

# Refusals, with no file left.
printf 'X' >dist/AUTRE.EXE
cp dist/INSTALL.INF dist/AUTRE.INF
check "two installers are refused" test "$(mkdist pack --stub stub.exe dist two.exe 2>&1 |
    tail -1)" = \
    "mkdist: error: more than one installer (NAME.EXE beside NAME.INF): the one file starts only one"
rm dist/AUTRE.EXE dist/AUTRE.INF
mv dist/LISEZMOI.TXT lisezmoi.txt
check "a folder with errors is not packed" test "$(mkdist pack --stub stub.exe dist bad.exe \
    2>&1 | tail -1)" = 'mkdist: error: dist has errors: it is not packed'
mv lisezmoi.txt dist/LISEZMOI.TXT
cp one.exe signed-stub.exe
expect 2 pack --stub signed-stub.exe dist bad.exe <<EOF
mkdist: error: the stub signed-stub.exe has data after its last section (a signature?): sign the finished file instead
EOF
check "no file is left by a refusal" test ! -e two.exe -a ! -e bad.exe

# A truncated file, one changed byte, and well-hashed hostile tables.
head -c -1 one.exe >cut.exe
expect 1 check cut.exe <<EOF
cut.exe: error: it is truncated: the payload ends past the file
EOF
cp one.exe changed.exe
printf '\x55' | dd of=changed.exe bs=1 seek=$(($(stat -c %s stub.exe) + 400)) conv=notrunc \
    2>/dev/null
expect 1 check changed.exe <<EOF
changed.exe: error: it is damaged: its bytes are not those that were packed
EOF
# Renames the first file (INSTALL.EXE, 11 letters) and hashes again.
forge() {
    python3 - "$1" "$2" "$3" <<'PY'
import hashlib, struct, sys
data = bytearray(open(sys.argv[1], 'rb').read())
start = int(sys.argv[3])
table = struct.unpack_from('<I', data, start + 16)[0]
packed = struct.unpack_from('<Q', data, start + 32)[0]
name = sys.argv[2].encode('cp1252')
assert len(name) == 11
data[start + 50:start + 61] = name
end = start + 48 + table + packed
data[end:end + 32] = hashlib.sha256(data[start:end]).digest()
sys.stdout.buffer.write(data)
PY
}
at=$(stat -c %s stub.exe)
forge one.exe '..\STALL.EX' "$at" >dots.exe
forge one.exe 'C:INSTALL.X' "$at" >drive.exe
forge one.exe 'install.inf' "$at" >twice.exe
forge one.exe 'INSTALL.INF' "$at" >/dev/null
forge one.exe 'AIDE       ' "$at" >blank.exe
forge one.exe 'AIDE\GUIDE\' "$at" >slash.exe
for f in dots drive slash blank; do
    check "$f.exe: a name that is no plain relative path is refused" \
        test "$(mkdist check $f.exe)" = \
        "$f.exe: error: a file name of the payload is not a plain relative path"
done
expect 1 check twice.exe <<EOF
twice.exe: error: the payload names one file twice, or a file where a folder is
EOF
forge one.exe 'AIDE\GUIDE.' "$at" >/dev/null
forge one.exe 'LISEZMOI.TX' "$at" >/dev/null

# Under Windows the command goes through cmd /c: a stand-in signer that
# appends a line to each file.
if [ "$MKDIST" != "$WORK/tools/mkdist" ]; then
    mkdist pack --stub stub.exe --sign 'echo signed>>%1' dist cmd.exe >cmd.log 2>&1 ||
        fail "a pack signed through cmd fails: $(cat cmd.log)"
    unpack cmd.exe cmd >/dev/null || fail "the file signed through cmd does not read back"
    for f in cmd/INSTALL.EXE cmd/PURGEL.EXE cmd.exe; do
        check "cmd ran on $f" test "$(tail -c 8 $f | od -An -c | tr -d ' ')" = 'signed\r\n'
    done
    check "the rest is left as it was" cmp -n "$(stat -c %s dist/INSTALL.EXE)" dist/INSTALL.EXE \
        cmd/INSTALL.EXE
fi

# Signing (Linux, with osslsigncode): the installer's copy, the uninstaller
# and the finished file, each verified; the folder itself left unsigned; a
# command that fails or changes nothing fails the pack.
if [ "$MKDIST" = "$WORK/tools/mkdist" ]; then
    openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=Morvane-Test -days 2 \
        -addext keyUsage=critical,digitalSignature \
        -addext extendedKeyUsage=critical,codeSigning \
        -keyout key.pem -out cert.pem >/dev/null 2>&1
    openssl pkcs12 -export -inkey key.pem -in cert.pem -passout pass:test -out test.pfx
    sign="osslsigncode sign -pkcs12 $WORK/test.pfx -pass test -n Morvane -in %1 -out %1.signed >/dev/null && mv %1.signed %1"
    cp -r dist unsigned
    mkdist pack --stub stub.exe --sign "$sign" dist signed.exe >sign.log 2>&1 ||
        fail "a signed pack fails: $(cat sign.log)"
    unpack signed.exe signed >/dev/null || fail "the signed file does not read back"
    for f in signed.exe signed/INSTALL.EXE signed/PURGEL.EXE; do
        check "$f verifies" osslsigncode verify -CAfile cert.pem -in "$f" >/dev/null 2>&1
    done
    check "the folder is left as it was" diff -r dist unsigned
    check "the signed file passes check" mkdist check signed.exe >/dev/null
    cp signed.exe signed-changed.exe
    printf '\x55' | dd of=signed-changed.exe bs=1 seek=$(($(stat -c %s stub.exe) + 400)) \
        conv=notrunc 2>/dev/null
    check "a byte changed after signing is refused" test "$(mkdist check signed-changed.exe)" = \
        "signed-changed.exe: error: it is damaged: its bytes are not those that were packed"
    check "a command that fails fails the pack" test "$(mkdist pack --stub stub.exe \
        --sign 'false %1' dist f.exe 2>&1 | tail -1)" = \
        "mkdist: error: the signing command failed on f.exe.sign0.exe (exit status 1)"
    check "a command that changes nothing fails the pack" test "$(mkdist pack --stub stub.exe \
        --sign 'true %1' dist t.exe 2>&1 | tail -1)" = \
        "mkdist: error: the signing command left t.exe.sign0.exe unchanged"
    check "and leaves no file" test -z "$(ls f.exe* t.exe* 2>/dev/null)"
fi
finish
