// [Install]: its keys as the installer matches them, the settings' values,
// the proposed folder and Start-menu folder's lengths, the bitmap.
#include "checker.h"
#include "codepage.h"
#include "names.h"
#include "winnames.h"
#include "text.h"
#include "bmpcheck.h"
#include "pathname.h"

static const char szProgmanBreakers[] = ",()[]\"";

// Walks the [Install] body once and records each recognised key's value in c.settings and its line
// in c.settingLine, which CheckSettings reads afterwards, so CheckSections must already have set
// c.body[INSTALL]. Every callback returns true, so no line stops the walk.
void CheckInstallLines(Checker &c)
{
    const ScriptNames &n = Names();
    // C-string views of the key names in Names() order, so an index returned by MatchInstallKey is
    // also the index into n.keys, c.settings, c.settingLine and cutEffect.
    const char *names[INSTALL_KEY_COUNT];
    for (int k = 0; k < INSTALL_KEY_COUNT; k++)
        names[k] = n.keys[k].c_str();
    ForEachLine(c, c.body[INSTALL], [&](int32_t pos, int32_t keyLength, char *value,
                                        int32_t valueLength) {
        const char *line = c.text.data() + pos;
        int32_t at = LineOf(c, pos);
        // A line with neither a key nor "=" says nothing and is skipped without a finding.
        if (keyLength == 0 && !value)
            return true;
        std::string key(line, keyLength);
        // The match runs on the raw line rather than on key; a negative result means no key name
        // fits.
        int32_t k = MatchInstallKey(line, names);
        if (k < 0) {
            // This is reached only for keys that MatchInstallKey rejected. For each name it tries
            // a case-insensitive prefix match on the whole key, and otherwise an exact match after
            // leading blanks. The last name that fits sets the hint, so at most one hint is shown.
            // Example: with a name "Abc", the key "  Abc" fails the first test, then has first = 2
            // and matches from there, which gives the blank hint.
            std::string hint;
            size_t first = key.find_first_not_of(" \t");
            for (const std::string &name : n.keys) {
                if (UpperCp1252(key).compare(0, name.size(), UpperCp1252(name)) == 0)
                    hint = " (letter case differs from " + Name(name) + ")";
                else if (first != std::string::npos && first > 0 &&
                         key.compare(first, name.size(), name) == 0)
                    hint = " (a blank stands before " + Name(name) + ")";
            }
            Add(c, at, false, "unknown [" + Cp1252ToUtf8(n.install) + "] key " + Quote(key) +
                                  ": the installer ignores it" + hint);
            return true;
        }
        const std::string &name = n.keys[k];
        // The key may differ in length from the name it matched. Example: a 7-character key
        // matched to a 5-character name gives "only its first 5 characters are compared".
        if (key.size() != name.size())
            Add(c, at, false, Quote(key) + " counts as " + Name(name) + ": only its first " +
                                  std::to_string(name.size()) + " characters are compared");
        // A null value means the line has no "=". The setting is then stored as an empty string
        // below, replacing any earlier value.
        if (!value)
            Add(c, at, false, "no \"=\": this line empties " + Name(name));
        // Built from pointer and length, so the value need not be zero-terminated and every byte
        // up to valueLength is kept.
        std::string text = value ? std::string(value, valueLength) : "";
        // A cut name or bitmap path is another folder or file; a cut title
        // only a shorter caption, and the rest is read on Win32s only.
        static const char *const cutEffect[INSTALL_KEY_COUNT] = {
            "", "", ": only the caption is cut", ": the folder proposed on Win32s is cut",
            ": the Program Manager group file is cut (Win32s)"};
        // Over TEXT_MAX, only the application name and the bitmap path count as errors; the other
        // keys are warnings. In every case the stored value is cut to TEXT_MAX below.
        if (valueLength > TEXT_MAX)
            Add(c, at, k == KEY_APPLICATION || k == KEY_BITMAP,
                CutText("value of " + Name(name), text) + cutEffect[k]);
        // A settingLine of 0 stands for "not given yet", and CheckSettings relies on the same
        // meaning.
        if (c.settingLine[k] != 0)
            Add(c, at, false, Name(name) + " is given again: this line wins over line " +
                                  std::to_string(c.settingLine[k]));
        // The last occurrence wins, because a later line overwrites both the value and its line.
        c.settings[k] = text.substr(0, TEXT_MAX);
        c.settingLine[k] = at;
        return true;
    });
}

// Three gates run in order: the path's length on the medium, the file's presence via c.lookUp, and
// the BMP headers. Each failure adds one error and ends the check.
static void CheckBitmap(Checker &c)
{
    const std::string &file = c.settings[KEY_BITMAP];
    int32_t line = c.settingLine[KEY_BITMAP];
    if (!FitsMedium(c, line, "bitmap path", file, BITMAP_PATH_MAX + 1,
                    "the installer opens none over 127, shows a box at start-up and a plain "
                    "background"))
        return;
    FileFacts facts = (*c.lookUp)(file);
    // An empty result means the file was found. Otherwise the result is the phrase for what is
    // wrong, and it is put into the message.
    std::string missing = NotThere(file, facts);
    if (!missing.empty()) {
        Add(c, line, true, "bitmap " + missing + ": \"Ne peut ouvrir\" at start-up, and a "
                                                 "plain background");
        return;
    }
    std::string data;
    BmpLayout layout = {};
    // The checks short-circuit. The headers are examined only after the whole file was read, holds
    // at least BMP_FILE_HEADER bytes and fits INT32_MAX; that last bound keeps the
    // static_cast<int32_t> of its size in range. The info header is read right after the file
    // header, and layout is passed to both checks.
    bool taken = ReadWholeFile(facts.hostPath, &data) && data.size() >= BMP_FILE_HEADER &&
                 data.size() <= INT32_MAX &&
                 CheckFileHeader(reinterpret_cast<const uint8_t *>(data.data()),
                                 static_cast<int32_t>(data.size()), &layout) &&
                 CheckInfoHeader(reinterpret_cast<const uint8_t *>(data.data()) + BMP_FILE_HEADER,
                                 &layout);
    if (!taken)
        Add(c, line, true, "bitmap " + Quote(file) +
                               " is refused by the installer's header checks (an uncompressed "
                               ".BMP whose headers match the file is needed): a box at "
                               "start-up, and a plain background");
}

// Runs after CheckInstallLines and CheckSections and reads their c.settings, c.settingLine and
// c.body. The checks go in this order: the application name, the two path lengths, a missing group
// section or title, the proposed directory, the group name, and the bitmap.
void CheckSettings(Checker &c)
{
    const ScriptNames &n = Names();
    const std::string &app = c.settings[KEY_APPLICATION];
    int32_t appLine = c.settingLine[KEY_APPLICATION];
    std::string appName = Name(n.keys[KEY_APPLICATION]);
    if (app.empty()) {
        // appLine 0 tells a key never given apart from one given empty, and chooses "no X" over "X
        // is empty".
        Add(c, appLine, true, (appLine == 0 ? "no " + appName : appName + " is empty") +
                                  ": the files would go straight into Program Files, the links "
                                  "into the Start menu itself, and Program Files would be "
                                  "registered as the folder to remove");
    } else {
        std::string reason = NotOneName(app);
        if (!reason.empty())
            Add(c, appLine, true, appName + " " + Quote(app) + " has " + reason +
                                      ": the proposed folder, the Start-menu folder or its "
                                      "links would land elsewhere than meant");
        WarnProgman(c, appLine, appName, app, szProgmanBreakers, "CreateGroup");
    }
    // The proposed destination and the Start-menu folder's path must each
    // fit their 128-byte buffer, whatever the Programs folder.
    int32_t length;
    // Both prefixes get a trailing backslash. Fits joins the prefix with app, stores the joined
    // length in length, and tests it against TEXT_MAX + 1; the message calls that limit "over
    // 127".
    std::string folder = std::string(szPrograms) + "\\";
    std::string proposed = std::string(szProgramFiles) + "\\";
    // The two length checks exclude each other: when the proposed folder is already too long, the
    // Start-menu path is not tested. That test also needs a group section, since without one no
    // link is made.
    if (!app.empty() && !Fits(proposed, app, TEXT_MAX + 1, &length))
        Add(c, appLine, true, "the proposed folder " + Quote(proposed + app) + " is " +
                                  std::to_string(length) + " characters long: over 127, the "
                                  "installer refuses it (\"Le chemin ... est trop long\") and "
                                  "the user must type a shorter one");
    else if (!app.empty() && c.body[GROUP] >= 0 && !Fits(folder, app, TEXT_MAX + 1, &length))
        Add(c, appLine, true, appName + " is " + std::to_string(app.size()) +
                                  " characters long: the Start-menu folder's path would be " +
                                  std::to_string(length) + " characters with the Programs "
                                  "folder of current Windows for a 20-character user name (" +
                                  std::to_string(folder.size() - 1) +
                                  "), over 127: the installer stops with \"Ne peut créer\" "
                                  "and makes no link");
    if (c.body[GROUP] < 0)
        Add(c, 0, false, "no [" + Cp1252ToUtf8(n.group) + "] section: no link is made, yet on "
                         "Windows 95/NT the closing message says that a Start-menu folder was "
                         "made");
    // Tests the line, not the value, so a title given with an empty value passes here.
    if (c.settingLine[KEY_TITLE] == 0)
        Add(c, 0, false, "no " + Name(n.keys[KEY_TITLE]) +
                             ": the windows and dialogs have an empty caption");
    // The dialog makes a destination of the proposed text as of a typed one
    // (the drive's "\" added, the current drive or folder put first) and
    // takes it only when every part is a plain name.
    const std::string &dir = c.settings[KEY_DIRECTORY];
    // Completes the text as the dialog completes a typed path. "D:x" becomes "D:\x", "D:\x" stays
    // as it is, "\x" becomes "C:\x" and "x" becomes "C:\x". An empty dir yields "C:\", but it is
    // never tested because at is then -1.
    std::string dest = dir.size() >= 2 && dir[1] == ':'
                           ? dir.substr(0, 2) + (dir.size() > 2 && dir[2] == '\\' ? "" : "\\") +
                                 dir.substr(2)
                           : (dir[0] == '\\' ? "C:" : "C:\\") + dir;
    int32_t partLength = 0;
    // A negative result means every part is acceptable. Otherwise at is an offset into dest, not
    // dir, and partLength is 0 for an empty part. That is why the quoted part is cut from dest.
    int32_t at = dir.empty() ? -1
                             : DestinationFault(dest.c_str(), static_cast<int32_t>(dest.size()),
                                                &partLength);
    if (at >= 0)
        Add(c, c.settingLine[KEY_DIRECTORY], false,
            Name(n.keys[KEY_DIRECTORY]) + " " + Quote(dir) + " has " +
                (partLength > 0 ? "the part " + Quote(dest.substr(at, partLength))
                                : std::string("an empty part")) +
                ", which no destination may have: on Win32s the installer refuses the folder it "
                "proposes, and the user must type another");
    WarnProgman(c, c.settingLine[KEY_GROUP], Name(n.keys[KEY_GROUP]), c.settings[KEY_GROUP],
                szProgmanBreakers, "CreateGroup");
    // An empty bitmap value means no bitmap, so the existence and header errors are raised only
    // for a named file.
    if (!c.settings[KEY_BITMAP].empty())
        CheckBitmap(c);
}
