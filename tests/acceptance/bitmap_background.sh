# The background bitmap of the main window: tiled from the client area's
# top-left corner and cut at its right and bottom edges, as the screen shows
# it while the DIRECTORY dialog waits; a missing or unreadable bitmap is
# reported once and the installation goes on; no "Bitmap" key, no file.
. "$(dirname "$0")/lib.sh"

MKBITMAP="$MORVANE_SOURCE/scripts/mkbitmap.py"

# shown_until_dir TITLE [Bitmap=FILE]: a distribution with no files and these
# settings, left at the DIRECTORY dialog on win95 with the screen kept.
shown_until_dir() {
    inf <<EOF
[Install]
${2:-}
Titre=$1
[Fichiers]
EOF
    run win95 -shots "$DIST" <<'EOF'
dir cancel
EOF
    expect_left_at_dir "$1" '' 'C:\Program Files\' 0
}

# Reads the screenshot the robot took when it met the DIRECTORY dialog and
# compares points of the main window's client area with the test pattern of
# a W x H bitmap. Mode "tiled": pixel (x, y) of the client area shows
# pattern(x mod W, y mod H); "plain": the points all show one colour.
screen_shows() {
    python3 - "$DIST_UNIX/01-dir.bmp" "$DIST_UNIX/01-dir.txt" "$@" <<'EOF'
import os, struct, sys
sys.path.insert(0, os.environ['MORVANE_SOURCE'] + '/scripts')
from mkbitmap import pattern
shot, geometry, mode = sys.argv[1:4]
data = open(shot, 'rb').read()
off, = struct.unpack_from('<I', data, 10)
width, height, _, bits = struct.unpack_from('<iiHH', data, 18)
assert bits == 24 and height > 0, 'unexpected screenshot format'
stride = (width * 3 + 3) // 4 * 4
def at(x, y):
    b, g, r = data[off + (height - 1 - y) * stride + x * 3:][:3]
    return (r, g, b)
left, top, right, bottom = map(int, open(geometry).read().split()[1:5])
cw, ch = right - left, bottom - top
xs = sorted({0, 1, 2, 36, 37, 38, 73, 74, 75, 120, cw - 75, cw - 38, cw - 37, cw - 2, cw - 1})
ys = sorted({0, 1, 22, 23, 24, 45, 46, 47, 90, ch - 47, ch - 24, ch - 23, ch - 2, ch - 1})
# Corners only: the dialog stands in the middle of the screen.
points = [(x, y) for x in xs for y in ys
          if (x < 200 or x > cw - 200) and (y < 150 or y > ch - 150)]
bad = []
if mode == 'plain':
    first = at(left, top)
    bad = [(x, y, at(left + x, top + y)) for x, y in points if at(left + x, top + y) != first]
else:
    w, h = int(sys.argv[4]), int(sys.argv[5])
    if cw % w == 0 or ch % h == 0:
        bad.append(('client %dx%d is a whole number of tiles: no cut to see' % (cw, ch),))
    for x, y in points:
        want = pattern(x % w, y % h)
        if at(left + x, top + y) != want:
            bad.append((x, y, at(left + x, top + y), want))
for b in bad[:10]:
    print('  ', *b)
sys.exit(1 if bad else 0)
EOF
}

scenario "a small bitmap is tiled from the client area's top-left corner, cut at the edges"
new_dist
python3 "$MKBITMAP" pattern "$DIST_UNIX/FOND.BMP" 37 23
shown_until_dir Fond Bitmap=FOND.BMP
check "the screen shows the 37 x 23 tiles from the client origin" screen_shows tiled 37 23

scenario "a bitmap larger than the screen is one tile, cut at the right and bottom"
new_dist
python3 "$MKBITMAP" pattern "$DIST_UNIX/GRAND.BMP" 1100 820
shown_until_dir Grand Bitmap=GRAND.BMP
check "the screen shows one 1100 x 820 tile" screen_shows tiled 1100 820

scenario "a missing bitmap: one box with the full path while the window is made, then the installation"
new_dist
inf <<'EOF'
[Install]
Bitmap=ABSENT.BMP
Titre=Sans fond
[Fichiers]
EOF
run win31 -shots "$DIST" <<'EOF'
box OK
dir type C:\Produit
box OK
EOF
expect <<'EOF'
box "Install" error OK: Ne peut ouvrir "@DIST@\ABSENT.BMP" !
main "Sans fond"
dir "Sans fond" prompt="Installer  dans le répertoire:" edit="" size="Cette installation requiert 0 Ko."
box "Sans fond" info OK: Installation terminée normalement.
exit 0
EOF
# The box came before the window was shown, so the first shot is the box's.
check "no window behind the box yet" test ! -e "$DIST_UNIX/01-box.txt"

scenario "a bitmap whose headers do not hold together: the read failure, then the installation"
new_dist
python3 "$MKBITMAP" pattern "$DIST_UNIX/FOND.BMP" 37 23
truncate -s 1000 "$DIST_UNIX/FOND.BMP"
inf <<'EOF'
[Install]
Bitmap=FOND.BMP
Titre=Fond coupé
[Fichiers]
EOF
run win31 <<'EOF'
box OK
dir type C:\Produit
box OK
EOF
expect <<'EOF'
box "Install" error OK: Ne peut lire "@DIST@\FOND.BMP" !
main "Fond coupé"
dir "Fond coupé" prompt="Installer  dans le répertoire:" edit="" size="Cette installation requiert 0 Ko."
box "Fond coupé" info OK: Installation terminée normalement.
exit 0
EOF

scenario "no Bitmap key: nothing opened, the plain class background"
new_dist
python3 "$MKBITMAP" pattern "$DIST_UNIX/FOND.BMP" 37 23
shown_until_dir Uni
check "the client area shows one plain colour" screen_shows plain

finish
