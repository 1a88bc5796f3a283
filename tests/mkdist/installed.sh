# The toolkit as authors get it: make install's layout in a scratch prefix,
# the Debian package unpacked into a scratch root, the ZIP unpacked; mkdist
# (mkdist.exe under Wine for the ZIP) run from each, away from the build
# tree, finds the programs it copies where they were put.
. "$(dirname "$0")/lib.sh"

mkdir -p src/AIDE
printf 'Lisez-moi\r\n' >src/LISEZMOI.TXT
printf 'Guide\r\n' >src/AIDE/GUIDE.TXT

# Builds src into OUT with the mkdist at PROGRAM: a clean distribution of
# the programs that the build made.
build_with() {
    local said
    said=$(MKDIST=$1 mkdist build src "$2" --application Morvane --title Morvane \
        --link 'Lisez-moi.lnk=%\LISEZMOI.TXT,Lisez-moi,,0' 2>&1) ||
        fail "$1 build exits with $?: $said"
    check "$1 builds a clean distribution" grep -q "^$2/SETUP.INF: 0 errors, 0 warnings;" <<<"$said"
    check "$2 has the built installer" cmp "$2/SETUP.EXE" "$MORVANE_BUILD/Install.exe"
    check "$2 has the built uninstaller" cmp "$2/PURGEL.EXE" "$MORVANE_BUILD/Purgel.exe"
}

files() { (cd "$1" && find . -type f | sort); }
samples=$(cd "$MORVANE_SOURCE" && find sample -type f)
# The stub ships with the programs once the build makes it.
stub=""
[ -f "$MORVANE_BUILD/Stub.exe" ] && stub=Stub.exe
layout() {
    printf '%s\n' ./bin/mkdist ./share/doc/morvane/README.md ./share/morvane/Install.exe \
        ./share/morvane/Purgel.exe ${stub:+./share/morvane/$stub}
    printf './share/doc/morvane/%s\n' $samples
}

cmake --install "$MORVANE_BUILD" --component toolkit --prefix "$WORK/prefix" >/dev/null
check "make install lays out the toolkit" test "$(files prefix)" = "$(layout | sort)"
build_with "$WORK/prefix/bin/mkdist" out-installed
mv prefix/share/morvane prefix/share/elsewhere
MKDIST=$WORK/prefix/bin/mkdist expect 2 build src out-none --application M --title M <<EOT
mkdist: Install.exe and Purgel.exe not found beside mkdist ($WORK/prefix/bin) nor in $WORK/prefix/share/morvane
EOT

"$MORVANE_SOURCE/scripts/package.sh" "$MORVANE_BUILD" >/dev/null
. "$MORVANE_BUILD/generated/packages.sh"
dpkg-deb -x "$MORVANE_BUILD/$deb" root
check "the Debian package holds the installed layout" test "$(files root/usr)" = "$(layout | sort)"
version=$(sed -n 's/^project(Morvane VERSION \([0-9.]*\).*/\1/p' "$MORVANE_SOURCE/CMakeLists.txt")
check "the Debian package has the project's version" \
    test "$(dpkg-deb -f "$MORVANE_BUILD/$deb" Version)" = "$version"
check "the Debian package declares the libraries mkdist links" \
    grep -q 'libc6.*libstdc++6' <(dpkg-deb -f "$MORVANE_BUILD/$deb" Depends)
build_with "$WORK/root/usr/bin/mkdist" out-deb

mkdir zip
(cd zip && unzip -q "$MORVANE_BUILD/$zip")
check "the ZIP holds mkdist.exe with the programs, the README and the sample" \
    test "$(files zip)" = "$(printf './%s\n' mkdist.exe Install.exe Purgel.exe $stub README.md $samples |
        sort)"
build_with "$WORK/zip/mkdist.exe" out-zip
check "the SHA-256 list names both packages" \
    test "$(cut -d' ' -f3 "$MORVANE_BUILD/$sums")" = "$(printf '%s\n' "$deb" "$zip")"
check "the SHA-256 list matches them" \
    bash -c "cd '$MORVANE_BUILD' && sha256sum --quiet -c '$sums'"

finish
