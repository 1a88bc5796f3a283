// The checker: the script read with the installer's own scanner and the
// installer's own rules for keys, files, links and sizes, each departure
// from what the author meant written down as a finding.
#include "check.h"
#include "codepage.h"
#include "names.h"
#include "winnames.h"
#include "scan.h"
#include "text.h"
#include "bmpcheck.h"
#include "groupline.h"
#include "pathname.h"
#include "sizes.h"
#include "buffers.h"
#include "scriptnames.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

// The longest texts the installer keeps whole.
enum : int32_t {
    TEXT_MAX = TEXT_BUFFER - 1,    // keys, values, settings
    PATH_MAX_WIN = PATH_BUFFER - 1,
    BITMAP_PATH_MAX = TEXT_BUFFER - 1,
};

// The longest usual folders, which the findings assume: the program-files
// folder of a 32-bit program on 64-bit Windows, and the Programs folder of
// current Windows for a user name of 20 characters.
static const char szProgramFiles[] = "C:\\Program Files (x86)";
static const char szPrograms[] =
    "C:\\Users\\12345678901234567890\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs";
static const char szProgmanBreakers[] = ",()[]\"";
// Files of the Windows directory that Windows itself keeps there.
static const char *const szWindowsOwn[] = {
    "WIN.INI", "SYSTEM.INI", "PROGMAN.INI", "CONTROL.INI", "WININIT.INI", "EXPLORER.EXE",
    "NOTEPAD.EXE", "REGEDIT.EXE", "WINHELP.EXE", "WINHLP32.EXE", "WRITE.EXE", "TASKMAN.EXE",
};

// One script being checked.
struct Checker {
    std::string bytes;                       // the whole file
    std::vector<char> text;                  // what the installer reads: up to a zero byte
    std::vector<int32_t> lineStarts;
    std::string medium;
    const LookUpFile *lookUp;
    ScriptReport *report;

    int32_t body[3];                         // install, files, group; -1 when missing
    std::string settings[INSTALL_KEY_COUNT]; // as the installer keeps them
    int32_t settingLine[INSTALL_KEY_COUNT];  // 0 when not given
    std::set<std::string> installed;         // upper-cased paths of the destination's files
    std::set<std::string> windowsFiles;      // the same for the "%" files
    std::vector<std::string> listed;         // every file line, for PURGEL.LST
    std::vector<std::pair<int32_t, std::string>> removable;  // line, value
    std::map<std::string, int32_t> madeFolders;  // upper-cased, resolved: the line that made it
    std::vector<std::string> installedLines; // upper-cased values that install
    int32_t purgelListLine;
    FileFacts purgelList;
};

enum { INSTALL, FILES, GROUP };

static void Add(Checker &c, int32_t line, bool error, const std::string &text)
{
    c.report->findings.push_back({line, error, text});
}

static int32_t LineOf(const Checker &c, int32_t offset)
{
    return static_cast<int32_t>(std::upper_bound(c.lineStarts.begin(), c.lineStarts.end(), offset) -
                                c.lineStarts.begin());
}

// Texts as the script has them are quoted; the installer's own names are not.
static std::string Quote(const std::string &cp1252)
{
    return "\"" + Cp1252ToUtf8(cp1252) + "\"";
}

static std::string Name(const std::string &cp1252)
{
    return Cp1252ToUtf8(cp1252);
}

// The end of a text cut to TEXT_MAX, so that the author sees where.
static std::string CutText(const std::string &what, const std::string &value)
{
    size_t tail = 20;
    return what + " is " + std::to_string(value.size()) +
           " characters long: the installer keeps the first 127, up to \"..." +
           Cp1252ToUtf8(value.substr(TEXT_MAX - tail, tail)) + "\"";
}

// A path as compared: upper-cased, and "/" written "\" (Windows takes both).
static std::string ComparablePath(const std::string &path)
{
    std::string out = path;
    std::replace(out.begin(), out.end(), '/', '\\');
    return UpperCp1252(out);
}

// A path's last part as Windows takes it: without its trailing dots and
// blanks.
static std::string Trimmed(const std::string &name)
{
    return name.substr(0, KeptLength(name.data(), static_cast<int32_t>(name.size()), true));
}

// A relative path as Windows resolves it: empty and "." parts dropped,
// ".." climbing, the last part trimmed; upper-cased for comparisons unless asked
// otherwise; false when it climbs out of its folder.
static bool Resolve(const std::string &path, std::string *resolved, bool upper = true)
{
    std::vector<std::string> kept;
    std::vector<std::string> parts = PathParts(path);
    for (size_t i = 0; i < parts.size(); i++) {
        const std::string &name = parts[i];
        std::string part = name.substr(0, KeptLength(name.data(), static_cast<int32_t>(name.size()),
                                                     i + 1 == parts.size()));
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (kept.empty())
                return false;
            kept.pop_back();
            continue;
        }
        kept.push_back(part);
    }
    resolved->clear();
    for (const std::string &part : kept)
        *resolved += (resolved->empty() ? "" : "\\") + part;
    if (upper)
        *resolved = UpperCp1252(*resolved);
    return true;
}

static bool IsComment(const std::string &line)
{
    return !line.empty() && line[0] == ';';
}

// Whether a line holds nothing but blanks and control characters (a Ctrl-Z
// that ends a file, say): nothing that anyone meant as a line.
static bool IsBlankLine(const char *text, int32_t length)
{
    for (int32_t i = 0; i < length; i++)
        if (static_cast<unsigned char>(text[i]) > ' ')
            return false;
    return true;
}

// Why a file the installer opens is not there to open; empty when it is.
static std::string NotThere(const std::string &value, const FileFacts &facts)
{
    if (facts.kind == FileFacts::FILE && facts.caseOnDisk.empty())
        return "";
    if (!facts.caseOnDisk.empty())
        return Quote(value) + " does not exist: only the letter case differs from \"" +
               facts.caseOnDisk + "\"";
    if (facts.kind == FileFacts::FOLDER)
        return Quote(value) + " is a folder, not a file";
    if (facts.kind == FileFacts::OTHER)
        return Quote(value) + " is not a regular file";
    return Quote(value) + " does not exist";
}

// Whether `first` + `second` fits a buffer of capacity bytes as the
// installer joins them; the joined length in *length.
static bool Fits(const std::string &first, const std::string &second, int32_t capacity,
                 int32_t *length)
{
    std::vector<char> buffer(capacity);
    int32_t n = CopyText(buffer.data(), capacity, first.data(), static_cast<int32_t>(first.size()));
    int32_t m = AppendText(buffer.data(), capacity, n, second.data(),
                           static_cast<int32_t>(second.size()));
    *length = static_cast<int32_t>(first.size() + second.size());
    return m == *length;
}

// The physical lines of the file: offset and bytes without the LF.
static std::vector<std::pair<size_t, std::string>> RawLines(const std::string &b)
{
    std::vector<std::pair<size_t, std::string>> lines;
    for (size_t start = 0; start < b.size();) {
        size_t end = b.find('\n', start);
        if (end == std::string::npos)
            end = b.size();
        lines.push_back({start, b.substr(start, end - start)});
        start = end + 1;
    }
    return lines;
}

static void CheckEncoding(Checker &c)
{
    const std::string &b = c.bytes;
    size_t bom = 0;
    if (b.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        bom = 3;
        if (b.size() > 3 && b[3] == '[')
            Add(c, 0, true, "starts with a UTF-8 byte-order mark: the installer takes it as part "
                            "of line 1, whose header is then not seen: that section is lost");
        else
            Add(c, 0, false, "starts with a UTF-8 byte-order mark: the installer takes it as part "
                             "of line 1, which is no header, so nothing is lost; save the script "
                             "in code page 1252");
    } else if (b.compare(0, 2, "\xFF\xFE") == 0 || b.compare(0, 2, "\xFE\xFF") == 0) {
        Add(c, 0, true, "starts with a UTF-16 byte-order mark: the installer reads code page "
                        "1252 only");
    }
    // Only what the installer reads counts: not comments, nor what follows
    // a zero byte.
    size_t end = strnlen(b.c_str(), b.size());
    bool utf8Told = false;
    int32_t lastCr = 0, lastUndefined = 0;
    for (const auto &raw : RawLines(b.substr(0, end))) {
        size_t first = raw.first == 0 ? bom : 0;
        std::string line = raw.second.substr(first);
        if (IsComment(line))
            continue;
        int32_t at = LineOf(c, static_cast<int32_t>(raw.first));
        long sequence = FirstUtf8Sequence(line);
        if (sequence >= 0 && !utf8Told) {
            utf8Told = true;
            unsigned char lead = static_cast<unsigned char>(line[sequence]);
            std::string bytes = line.substr(sequence, lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2);
            Add(c, at, false, "UTF-8: \"" + bytes + "\" reads as " + Quote(bytes) +
                                  ", and every text and name shows so; save the script in code "
                                  "page 1252");
        }
        for (size_t i = 0; i < line.size(); i++) {
            unsigned char byte = static_cast<unsigned char>(line[i]);
            bool lastRead = raw.first + first + i + 1 == end;
            if (byte == '\r' && (i + 1 < line.size() || lastRead) && at != lastCr) {
                lastCr = at;
                Add(c, at, false, "carriage return not followed by a line feed: it stays inside "
                                  "the name or text");
            }
            if (sequence < 0 && UndefinedInCp1252(byte) && at != lastUndefined) {
                lastUndefined = at;
                char hex[8];
                snprintf(hex, sizeof hex, "0x%02X", byte);
                Add(c, at, false, std::string("byte ") + hex +
                                      " is undefined in code page 1252: Windows shows it as a "
                                      "control character, and a file name holding it may not be "
                                      "found");
            }
        }
    }
    if (end == b.size())
        return;
    // A zero byte ends what the installer reads: only lines that would have
    // been read are lost.
    for (const auto &raw : RawLines(b.substr(end))) {
        std::string line;
        for (char ch : raw.second)
            if (ch != '\0')
                line.push_back(ch);
        if (!IsComment(line) && !IsBlankLine(line.c_str(), static_cast<int32_t>(line.size()))) {
            Add(c, LineOf(c, static_cast<int32_t>(end)), true,
                "zero byte: the installer reads nothing after it, so what line " +
                    std::to_string(LineOf(c, static_cast<int32_t>(end + raw.first))) +
                    " and those after it hold is lost");
            return;
        }
    }
}


// Calls use(pos, keyLength, value, valueLength) for each line of a section
// body until the installer's reader says the section has ended.
template <typename Use>
static void ForEachLine(Checker &c, int32_t body, Use use)
{
    int32_t pos = body, length, keyLength, valueLength;
    char *value;
    while ((length = ReadScriptLine(c.text.data() + pos, &keyLength, &value, &valueLength)) != 0) {
        if (!use(pos, keyLength, value, valueLength))
            return;
        pos += length;
    }
}

// What the lines of a section body would have installed had the installer
// read them: lines naming files of the medium, and lines naming links.
static std::string LostLines(Checker &c, int32_t body)
{
    int32_t files = 0, links = 0;
    ForEachLine(c, body, [&](int32_t, int32_t keyLength, char *value, int32_t valueLength) {
        if (!LineNamesFile(keyLength, value, valueLength))
            return true;
        std::string text(value, valueLength);
        if (keyLength > 0 && text.compare(0, 2, "%\\") == 0)
            links++;
        else if ((*c.lookUp)(text.substr(text[0] == '%' ? 1 : 0)).kind == FileFacts::FILE)
            files++;
        return true;
    });
    if (files + links == 0)
        return "";
    std::string lost = files ? std::to_string(files) + (files == 1 ? " file" : " files") : "";
    if (links)
        lost += (files ? " and " : "") + std::to_string(links) + (links == 1 ? " link" : " links");
    return ": the " + lost + " it lists " + (files + links == 1 ? "is" : "are") + " never " +
           (files ? "installed" : "made");
}

static void CheckSections(Checker &c)
{
    const ScriptNames &n = Names();
    const std::string *sections[3] = {&n.install, &n.files, &n.group};
    const char *text = c.text.data();
    for (int s = 0; s < 3; s++) {
        const std::string &name = *sections[s];
        int32_t position = 0;
        c.body[s] = ScanForSection(name.c_str(), text, &position) == 0 ? position : -1;
        if (c.body[s] < 0) {
            if (s != GROUP)
                Add(c, 0, true, "no [" + Cp1252ToUtf8(name) +
                                    "] section: the installer stops at start-up");
            continue;
        }
        // Every search starts at the top, so a later header is never found.
        int32_t from = c.body[s];
        while (ScanForSection(name.c_str(), text + from, &position) == 0) {
            from += position;
            std::string lost = s == INSTALL ? "" : LostLines(c, from);
            Add(c, LineOf(c, from - 1), !lost.empty(),
                "[" + Cp1252ToUtf8(name) + "] again: the installer reads only the first, on line " +
                    std::to_string(LineOf(c, c.body[s] - 1)) +
                    (lost.empty() ? "" : ", whose list ends here") + lost);
        }
    }

    // A header inside the [Fichiers] or [Groupe] list ends it: what follows
    // is lost. Elsewhere an unknown section is only never read.
    bool inSection = false, strayTold = false;
    int known = -1;
    for (int32_t pos = 0; text[pos] != '\0'; pos = NextLine(text, pos)) {
        if (text[pos] == '[') {
            inSection = true;
            int s = 0;
            while (s < 3 && !HeaderNames(text + pos, sections[s]->c_str()))
                s++;
            if (s < 3) {
                known = s;
                continue;
            }
            std::string header(text + pos, NextLine(text, pos) - pos);
            while (!header.empty() && (header.back() == '\n' || header.back() == '\r'))
                header.pop_back();
            std::string hint;
            for (const std::string *name : sections)
                if (UpperCp1252(header).compare(1, name->size(), UpperCp1252(*name)) == 0)
                    hint = " (letter case differs from [" + Cp1252ToUtf8(*name) + "])";
            std::string lost = known == FILES || known == GROUP ? LostLines(c, NextLine(text, pos))
                                                                : "";
            Add(c, LineOf(c, pos), !lost.empty(),
                "section " + Quote(header) + " is never read by the installer" + hint + lost);
        } else if (!inSection && !strayTold) {
            int32_t keyLength, valueLength;
            char *value;
            ReadScriptLine(c.text.data() + pos, &keyLength, &value, &valueLength);
            if (keyLength != 0 || value) {
                strayTold = true;
                Add(c, LineOf(c, pos), false, "line before any section: never read");
            }
        }
    }
}

static void CheckInstallLines(Checker &c)
{
    const ScriptNames &n = Names();
    const char *names[INSTALL_KEY_COUNT];
    for (int k = 0; k < INSTALL_KEY_COUNT; k++)
        names[k] = n.keys[k].c_str();
    ForEachLine(c, c.body[INSTALL], [&](int32_t pos, int32_t keyLength, char *value,
                                        int32_t valueLength) {
        const char *line = c.text.data() + pos;
        int32_t at = LineOf(c, pos);
        if (keyLength == 0 && !value)
            return true;
        std::string key(line, keyLength);
        int32_t k = MatchInstallKey(line, names);
        if (k < 0) {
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
        if (key.size() != name.size())
            Add(c, at, false, Quote(key) + " counts as " + Name(name) + ": only its first " +
                                  std::to_string(name.size()) + " characters are compared");
        if (!value)
            Add(c, at, false, "no \"=\": this line empties " + Name(name));
        std::string text = value ? std::string(value, valueLength) : "";
        // A cut name or bitmap path is another folder or file; a cut title
        // only a shorter caption, and the rest is read on Win32s only.
        static const char *const cutEffect[INSTALL_KEY_COUNT] = {
            "", "", ": only the caption is cut", ": the folder proposed on Win32s is cut",
            ": the Program Manager group file is cut (Win32s)"};
        if (valueLength > TEXT_MAX)
            Add(c, at, k == KEY_APPLICATION || k == KEY_BITMAP,
                CutText("value of " + Name(name), text) + cutEffect[k]);
        if (c.settingLine[k] != 0)
            Add(c, at, false, Name(name) + " is given again: this line wins over line " +
                                  std::to_string(c.settingLine[k]));
        c.settings[k] = text.substr(0, TEXT_MAX);
        c.settingLine[k] = at;
        return true;
    });
}

static void WarnProgman(Checker &c, int32_t line, const std::string &what,
                        const std::string &text, const char *breakers, const char *command)
{
    size_t at = text.find_first_of(breakers);
    if (at != std::string::npos)
        Add(c, line, false, what + " holds \"" + text[at] + "\": it breaks the Program Manager's " +
                                command + " command (Win32s)");
}

static void CheckBitmap(Checker &c)
{
    const std::string &file = c.settings[KEY_BITMAP];
    int32_t line = c.settingLine[KEY_BITMAP];
    int32_t length;
    if (!Fits(c.medium, file, BITMAP_PATH_MAX + 1, &length)) {
        Add(c, line, true, "bitmap path " + Quote(c.medium + file) + " is " +
                               std::to_string(length) +
                               " characters long: the installer opens none over 127, shows a "
                               "box at start-up and a plain background");
        return;
    }
    FileFacts facts = (*c.lookUp)(file);
    std::string missing = NotThere(file, facts);
    if (!missing.empty()) {
        Add(c, line, true, "bitmap " + missing + ": \"Ne peut ouvrir\" at start-up, and a "
                                                 "plain background");
        return;
    }
    std::string data;
    BmpLayout layout = {};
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

static void CheckSettings(Checker &c)
{
    const ScriptNames &n = Names();
    const std::string &app = c.settings[KEY_APPLICATION];
    int32_t appLine = c.settingLine[KEY_APPLICATION];
    std::string appName = Name(n.keys[KEY_APPLICATION]);
    if (app.empty()) {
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
    std::string folder = std::string(szPrograms) + "\\";
    std::string proposed = std::string(szProgramFiles) + "\\";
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
    if (c.settingLine[KEY_TITLE] == 0)
        Add(c, 0, false, "no " + Name(n.keys[KEY_TITLE]) +
                             ": the windows and dialogs have an empty caption");
    for (const std::string &part : PathParts(c.settings[KEY_DIRECTORY])) {
        if (part == "..") {
            Add(c, c.settingLine[KEY_DIRECTORY], false,
                Name(n.keys[KEY_DIRECTORY]) + " " + Quote(c.settings[KEY_DIRECTORY]) +
                    " has a \"..\" part: the folder proposed on Win32s is not where it seems");
            break;
        }
    }
    WarnProgman(c, c.settingLine[KEY_GROUP], Name(n.keys[KEY_GROUP]), c.settings[KEY_GROUP],
                szProgmanBreakers, "CreateGroup");
    if (!c.settings[KEY_BITMAP].empty())
        CheckBitmap(c);
}

static bool WindowsOwn(const std::string &upper)
{
    for (const char *name : szWindowsOwn)
        if (upper == name)
            return true;
    return false;
}

// Checks where a "%" file lands: the installer makes no folder in the
// Windows directory, and only SYSTEM is there on every system.
static void CheckWindowsTarget(Checker &c, int32_t line, const std::string &path)
{
    std::string shown = Quote("%" + path);
    std::vector<std::string> parts;
    for (const std::string &part : PathParts(path))
        if (!part.empty() && part != ".")
            parts.push_back(part);
    if (parts.size() > 1 && !(parts.size() == 2 && UpperCp1252(parts[0]) == "SYSTEM"))
        Add(c, line, true, shown + " goes into the folder " + Quote(parts[0]) +
                               " of the Windows directory, which the installer does not make "
                               "and Windows does not have: \"Ne peut ouvrir\", and the file is "
                               "not installed");
    else if (parts.size() == 1 && WindowsOwn(UpperCp1252(parts[0])))
        Add(c, line, true, shown + " replaces " + Name(UpperCp1252(parts[0])) +
                               ", a file of Windows itself, in the Windows directory");
}

// The first folder that a "/" in a destination path stands after and that
// is not there when the file is written: the installer makes folders only
// at "\\", this line's own and those of the lines before it. *madeBy is the
// last earlier line that made one of them.
static std::string UnmadeFolder(const Checker &c, const std::string &path, int32_t *madeBy)
{
    std::set<std::string> own;
    std::string folder;
    for (size_t i = 0; i < path.size(); i++) {
        if ((path[i] != '\\' && path[i] != '/') || !Resolve(path.substr(0, i), &folder) ||
            folder.empty())
            continue;
        if (path[i] == '\\') {
            own.insert(folder);
            continue;
        }
        auto made = c.madeFolders.find(folder);
        if (made == c.madeFolders.end() && !own.count(folder))
            return folder;
        if (made != c.madeFolders.end())
            *madeBy = std::max(*madeBy, made->second);
    }
    return "";
}

// Checks one [Fichiers] line that names a file; false when the installer
// cannot open it at start-up, so that it adds nothing to the total.
static bool CheckFilePath(Checker &c, int32_t line, const std::string &path, bool windows,
                          FileFacts *facts)
{
    std::string shown = Quote((windows ? "%" : "") + path);
    if (path.empty()) {
        Add(c, line, true, "no file named: the line names the installer's folder itself");
        return false;
    }
    // The installer puts a "\" before the value: a leading one is doubled,
    // which Windows takes as one.
    std::string inside = path.substr(std::min(path.find_first_not_of("\\/"), path.size()));
    std::string leaves = LeavesFolder(inside, true);
    if (!leaves.empty()) {
        Add(c, line, true, shown + " has " + leaves +
                               ": it would be written outside the folder it is installed to");
        return false;
    }
    std::vector<std::string> parts = PathParts(inside);
    std::string asOpened;                     // the names as Windows takes them
    for (size_t i = 0; i < parts.size(); i++) {
        const std::string &part = parts[i];
        bool last = i + 1 == parts.size();
        std::string name = part.substr(
            0, KeptLength(part.data(), static_cast<int32_t>(part.size()), last));
        std::string folder = Trimmed(part);
        std::string reason = part.empty() || part == "." || part == ".."
                                 ? ""
                                 : RefusedName(folder.empty() ? part : folder);
        if (!reason.empty()) {
            Add(c, line, true, shown + ": Windows refuses the name " + Quote(part) + " (" +
                                   reason + "), and the file is not installed");
            return false;
        }
        if (!last && folder != part && !folder.empty()) {
            Add(c, line, true, shown + ": Windows drops a trailing dot or blank only from a "
                                   "path's last part: the folder " + Quote(part) + " is neither " +
                                   Quote(folder) + " on the medium nor the " + Quote(folder) +
                                   " that the installer makes, so \"Ne peut ouvrir\", and the "
                                   "file is not installed");
            return false;
        }
        if (name != part && !name.empty())
            Add(c, line, false, shown + ": Windows drops the trailing dot or blank of " +
                                    Quote(part) + " and installs it as " + Quote(name));
        asOpened += (asOpened.empty() ? "" : "\\") + (name.empty() ? part : name);
    }
    int32_t length;
    if (!Fits(c.medium, path, PATH_MAX_WIN + 1, &length)) {
        Add(c, line, true, "source path " + Quote(c.medium + path) + " is " +
                               std::to_string(length) +
                               " characters long: over 259, the installer reports the file "
                               "as missing");
        return false;
    }
    if (!inside.empty() && (inside.back() == '\\' || inside.back() == '/')) {
        Add(c, line, true, shown + " ends in \"\\\": the installer cannot open " +
                               Quote(c.medium + path) + ", and the file is not installed");
        return false;
    }
    std::string resolved;
    Resolve(asOpened, &resolved, false);
    int32_t madeBy = 0;
    std::string unmade = windows ? "" : UnmadeFolder(c, inside, &madeBy);
    if (parts.size() > 1 && parts.back() == ".")
        Add(c, line, true, shown + " ends in \"\\.\": the installer makes a folder of the file's "
                               "name and cannot write the file into it");
    else if (parts.back() == ".." || resolved.empty()) {
        Add(c, line, true, shown + " ends in \"..\": it names a folder, and the installer "
                               "cannot write the file in its place");
        return false;
    } else if (!unmade.empty())
        Add(c, line, true, shown + " holds \"/\": the installer makes folders only at \"\\\", "
                               "so the file's folder is not made: \"Ne peut ouvrir\", and the "
                               "file is not installed");
    else if (madeBy != 0)
        Add(c, line, false, shown + " holds \"/\": the installer makes folders only at \"\\\", "
                                "but line " + std::to_string(madeBy) + " has made the file's "
                                "folder already, so it is installed (not if that line goes)");
    if (std::find(parts.begin(), parts.end(), "..") != parts.end() && !resolved.empty() &&
        parts.back() != "..")
        Add(c, line, false, shown + " has a \"..\" part that stays inside the folder: it is "
                                "installed as " + Quote(resolved));
    if (windows) {
        CheckWindowsTarget(c, line, inside);
    } else {
        // The destination proposed on Windows 95/NT, cut as the dialog cuts it.
        char dest[TEXT_BUFFER];
        int32_t n = CopyText(dest, sizeof dest, szProgramFiles, TextLength(szProgramFiles));
        n = AppendText(dest, sizeof dest, n, "\\", 1);
        const std::string &app = c.settings[KEY_APPLICATION];
        n = AppendText(dest, sizeof dest, n, app.data(), static_cast<int32_t>(app.size()));
        if (!Fits(std::string(dest, n) + "\\", path, PATH_MAX_WIN + 1, &length))
            Add(c, line, true, "destination " + Quote(std::string(dest, n) + "\\" + path) +
                                   " is " + std::to_string(length) +
                                   " characters long under the folder proposed to a 32-bit "
                                   "program on 64-bit Windows: over 259, \"Ne peut ouvrir\", and "
                                   "the file is not installed");
    }
    // Windows resolves ".." by the text alone: the folder it leaves need
    // not be on the medium.
    *facts = (*c.lookUp)(resolved);
    if (facts->kind == FileFacts::FILE && !facts->caseOnDisk.empty())
        Add(c, line, false, shown + " is found only because Windows ignores letter case (it is " +
                                Quote(facts->caseOnDisk) + "): on a case-sensitive medium it is "
                                "missing");
    else if (facts->kind != FileFacts::FILE) {
        Add(c, line, true, NotThere(path, *facts) + ": \"Ne peut ouvrir\", and it is not "
                                                    "installed");
        return false;
    }
    if (facts->size > INT32_MAX) {
        Add(c, line, true, shown + " is " + std::to_string(facts->size) +
                               " bytes: the installer takes no file of 2 GiB or more");
        return false;
    }
    if (!windows)
        for (size_t i = 0; i < inside.size(); i++)
            if (inside[i] == '\\' && Resolve(inside.substr(0, i), &resolved) && !resolved.empty())
                c.madeFolders.emplace(resolved, line);
    return true;
}

static void CheckFiles(Checker &c)
{
    std::map<std::string, int32_t> destinations;
    int32_t purgelLine = 0;
    int64_t total = 0;
    ForEachLine(c, c.body[FILES], [&](int32_t pos, int32_t keyLength, char *value,
                                      int32_t valueLength) {
        int32_t at = LineOf(c, pos);
        if (keyLength == 0 && !value)
            return true;
        if (!LineNamesFile(keyLength, value, valueLength)) {
            if (value)
                Add(c, at, false, "lone \"=\": the installer ignores this line");
            else if (!IsBlankLine(c.text.data() + pos, keyLength))
                Add(c, at, true, "no \"=\": the installer ignores this line, and installs "
                                 "nothing for it");
            return true;
        }
        std::string text(value, valueLength);
        if (keyLength > TEXT_MAX)
            Add(c, at, false, "description is " + std::to_string(keyLength) +
                                  " characters long: the copy dialog shows the first 127");
        if (valueLength > TEXT_MAX)
            Add(c, at, false, "path is " + std::to_string(valueLength) +
                                  " characters long: the copy dialog shows the first 127");
        bool windows = NamesWindowsFile(text.data(), static_cast<int32_t>(text.size()));
        std::string path = windows ? text.substr(1) : text;
        std::string upper = ComparablePath(path), resolved;
        c.listed.push_back((windows ? "%" : "") + upper);
        if (windows && UpperCp1252(path) == SCRIPT_UNINSTALLER) {
            purgelLine = at;
        } else if (windows) {
            Add(c, at, false, Quote(text) + " is not installed on Win32s, which passes over "
                                            "files for the Windows directory");
        } else if (upper == SCRIPT_UNINSTALLER) {
            Add(c, at, false, SCRIPT_UNINSTALLER " without \"%\": the uninstaller is looked for "
                                                 "in the Windows directory");
        } else if (upper == SCRIPT_REMOVAL_LIST) {
            c.purgelListLine = at;
        }
        if (Resolve(path, &resolved) && !resolved.empty()) {
            (windows ? c.windowsFiles : c.installed).insert(resolved);
            auto same = destinations.find((windows ? "%" : "") + resolved);
            if (same != destinations.end())
                Add(c, at, false, "installs to the same path as line " +
                                      std::to_string(same->second) +
                                      ": this copy replaces that one");
            else
                destinations[(windows ? "%" : "") + resolved] = at;
        }

        FileFacts facts;
        size_t found = c.report->findings.size();
        bool opened = CheckFilePath(c, at, path, windows, &facts);
        bool installs = opened && std::none_of(c.report->findings.begin() + found,
                                               c.report->findings.end(),
                                               [](const Finding &f) { return f.error; });
        if (installs && !windows) {
            c.removable.push_back({at, path});
            c.installedLines.push_back(upper);
        }
        if (opened) {
            c.report->totalSize = AddToTotal(c.report->totalSize, static_cast<int32_t>(facts.size));
            if (!windows)
                c.report->totalWin32s =
                    AddToTotal(c.report->totalWin32s, static_cast<int32_t>(facts.size));
            total += facts.size;
            if (!windows && upper == SCRIPT_REMOVAL_LIST)
                c.purgelList = facts;
        }
        return true;
    });
    if (total > INT32_MAX)
        Add(c, 0, true, "the files total " + std::to_string(total) +
                            " bytes: over 2 GiB, more than the installer can count");
    // Without both lines the product has no removal, as its author may
    // mean; with one alone the removal that is registered leaves it all.
    if (purgelLine == 0 && c.purgelListLine == 0)
        Add(c, 0, false, "no \"%" SCRIPT_UNINSTALLER "\" and \"" SCRIPT_REMOVAL_LIST
                         "\" lines: the product cannot be removed");
    else if (purgelLine == 0)
        Add(c, c.purgelListLine, true, "no \"%" SCRIPT_UNINSTALLER "\" line: the removal that the "
                                       "installation registers finds no uninstaller, and "
                                       "everything stays");
    else if (c.purgelListLine == 0)
        Add(c, purgelLine, true, "no \"" SCRIPT_REMOVAL_LIST "\" line: the uninstaller removes "
                                 "the links and the registration, but every file stays");
    if (purgelLine == 0 || c.purgelListLine == 0)
        c.removable.clear();
}

// The removal list must name what [Fichiers] installs, or removal leaves
// files behind.
static void CheckRemovalList(Checker &c)
{
    // The uninstaller resolves each path in the folder and takes it only
    // when every part is then a plain name.
    for (const auto &line : c.removable) {
        std::string resolved;
        if (!Resolve(line.second, &resolved, false) ||
            PlainComponents(resolved.data(), static_cast<int32_t>(resolved.size())) < 1)
            Add(c, line.first, true,
                Quote(line.second) + " is installed, but the uninstaller takes no path that is "
                                     "not plain names inside the folder once resolved: the file "
                                     "stays after removal");
    }
    // The uninstaller removes the folders on the resolved paths only: a
    // folder that a ".." line made on its way stays unless a removed file
    // lies in it.
    std::set<std::string> removedFolders;
    for (const auto &line : c.removable) {
        std::string resolved;
        if (Resolve(line.second, &resolved))
            for (size_t i = 0; i < resolved.size(); i++)
                if (resolved[i] == '\\')
                    removedFolders.insert(resolved.substr(0, i));
    }
    for (const auto &line : c.removable) {
        const std::string &path = line.second;
        std::vector<std::string> parts = PathParts(path);
        if (std::find(parts.begin(), parts.end(), "..") == parts.end())
            continue;
        std::string folder;
        for (size_t i = 0; i < path.size(); i++)
            if (path[i] == '\\' && Resolve(path.substr(0, i), &folder) && !folder.empty() &&
                !removedFolders.count(folder)) {
                Add(c, line.first, true,
                    Quote(path) + " makes the folder " + Quote(folder) + " on its way, which "
                                  "no removed file lies in: it stays after removal");
                break;
            }
    }
    if (c.purgelListLine == 0 || c.purgelList.kind != FileFacts::FILE)
        return;
    std::string bytes;
    if (!ReadWholeFile(c.purgelList.hostPath, &bytes)) {
        Add(c, c.purgelListLine, true, SCRIPT_REMOVAL_LIST " cannot be read");
        return;
    }
    std::vector<char> list(bytes.c_str(), bytes.c_str() + strlen(bytes.c_str()) + 1);
    std::vector<std::string> names;
    int32_t pos = 0;
    if (ScanForSection(Names().files.c_str(), list.data(), &pos) == 0) {
        int32_t length, keyLength, valueLength;
        char *value;
        while ((length = ReadScriptLine(list.data() + pos, &keyLength, &value, &valueLength))) {
            if (LineNamesFile(keyLength, value, valueLength)) {
                std::string text(value, valueLength);
                bool windows = NamesWindowsFile(text.data(), static_cast<int32_t>(text.size()));
                names.push_back((windows ? "%" : "") + ComparablePath(text.substr(windows ? 1 : 0)));
            }
            pos += length;
        }
    }
    // What the list leaves out stays after removal; what it adds is
    // deleted if a file of that name is there.
    std::set<std::string> inList(names.begin(), names.end());
    std::set<std::string> inFiles(c.listed.begin(), c.listed.end());
    for (const std::string &name : c.installedLines)
        if (!inList.count(name)) {
            Add(c, c.purgelListLine, true,
                SCRIPT_REMOVAL_LIST " does not list " + Quote(name) + ", which [" +
                    Cp1252ToUtf8(Names().files) + "] installs: it stays after removal");
            break;
        }
    for (const std::string &name : inList)
        if (name[0] != '%' && !inFiles.count(name)) {
            Add(c, c.purgelListLine, false,
                SCRIPT_REMOVAL_LIST " lists " + Quote(name) + ", which [" +
                    Cp1252ToUtf8(Names().files) +
                    "] does not install: removal deletes a file of that name if one is there");
            break;
        }
}

// Checks what a link's fields point to, as ReadLinkFields has them.
static void CheckLinkFields(Checker &c, int32_t at, const std::string &text,
                            const LinkFields &fields)
{
    const std::string files = "[" + Cp1252ToUtf8(Names().files) + "]";
    std::string target = fields.target + 1;   // past the "\" after the empty folder
    std::string resolved;
    if (target.empty())
        Add(c, at, true, "link has no target: it points to the destination folder");
    else if (!Resolve(target, &resolved))
        Add(c, at, true, "link target " + Quote(target) + " leads out of the destination: the "
                                                          "link points outside the product");
    else if (c.windowsFiles.count(resolved) && !c.installed.count(resolved))
        Add(c, at, true, "link target " + Quote(target) + " is installed into the Windows "
                                                          "directory, not the destination: the "
                                                          "link points to no file");
    else if (!c.installed.count(resolved))
        Add(c, at, true, "link target " + Quote(target) + " is not installed by any " + files +
                             " line: the link points to no file");

    // A product file named without "%\" stays a relative icon path.
    std::string icon = fields.iconPath;
    if (!icon.empty() && icon[0] != '\\' && icon.find(':') == std::string::npos &&
        Resolve(icon, &resolved) && c.installed.count(resolved))
        Add(c, at, true, "icon " + Quote(icon) + " names a product file without \"%\\\": the link "
                             "gets the relative icon path " + Quote(icon) +
                             ", which the shell does not find");

    // Fields end at each comma: a fourth that is no icon index means that
    // a comma stood inside an earlier field.
    size_t commas = std::count(text.begin(), text.end(), ',');
    if (commas > 3) {
        size_t third = 0;
        for (int i = 0; i < 3; i++)
            third = text.find(',', third) + 1;
        std::string index = text.substr(third, text.find(',', third) - third);
        bool number = index.find_first_not_of(" +-0123456789") == std::string::npos;
        if (number)
            Add(c, at, false, "the Program Manager item has more than 4 fields: it takes the "
                              "rest as further AddItem arguments (Win32s)");
        else
            Add(c, at, true, "value has " + std::to_string(commas) + " commas: the fields end "
                                 "at each, so the link gets the description " +
                                 Quote(fields.description) + " and the icon " +
                                 Quote(fields.iconPath) + " (and the Program Manager item, "
                                 "Win32s, more than 4 fields)");
    }
}

static void CheckGroup(Checker &c)
{
    int32_t endLine = 0;
    bool endedByEquals = false;
    std::string dir = c.settings[KEY_DIRECTORY];
    std::map<std::string, int32_t> names;
    ForEachLine(c, c.body[GROUP], [&](int32_t pos, int32_t keyLength, char *value,
                                      int32_t valueLength) {
        const char *line = c.text.data() + pos;
        int32_t at = LineOf(c, pos);
        if (EndsGroupList(keyLength, valueLength)) {
            if (endLine == 0) {
                endLine = at;
                endedByEquals = value != nullptr;
            }
            return true;
        }
        if (!value && IsBlankLine(line, keyLength))
            return true;
        if (endLine != 0) {
            Add(c, at, true, "never read: the [" + Cp1252ToUtf8(Names().group) +
                                 "] list ends at the " +
                                 (endedByEquals ? "lone \"=\"" : "empty or comment line") +
                                 " on line " + std::to_string(endLine) +
                                 ", so this link and those after it are not made");
            return false;
        }
        if (!value) {
            Add(c, at, true, "no \"=\": no link is made");
            return true;
        }
        std::string key(line, keyLength), text(value, valueLength);
        if (keyLength > TEXT_MAX)
            Add(c, at, true, CutText("link name", key));
        if (valueLength > TEXT_MAX)
            Add(c, at, true, CutText("value", text));
        key = key.substr(0, TEXT_MAX);
        text = text.substr(0, TEXT_MAX);
        if (key.empty()) {
            Add(c, at, true, "no link name: no link is made");
            return true;
        }
        if (text.size() < 2) {
            Add(c, at, true, "value " + Quote(text) +
                                 " is shorter than 2 characters: no link is made");
            return true;
        }
        if (text.compare(0, 2, "%/") == 0)
            Add(c, at, false, "value begins with \"%/\": the Start menu never reads its first "
                              "two characters, so the link is made as with \"%\\\"; the "
                              "Program Manager item's path holds the \"/\" (Win32s)");
        else if (text.compare(0, 2, "%\\") != 0)
            Add(c, at, true, "value does not begin with \"%\\\": the Start menu takes " +
                                 Quote(text.substr(0, 2)) + " for it and skips it");
        LinkFields fields;
        ReadLinkFields("", "", key.c_str(), text.c_str(), &fields);
        CheckLinkFields(c, at, text, fields);
        std::string reason = NotOneName(key);
        if (!reason.empty())
            Add(c, at, true, "link name " + Quote(key) + " has " + reason +
                                 ": the link would land elsewhere than meant");
        else if (key.size() < 4 || UpperCp1252(key.substr(key.size() - 4)) != ".LNK")
            Add(c, at, true, "link name " + Quote(key) + " does not end in \".lnk\": on Windows "
                                 "95/NT the file is saved under that name and is not a link");
        auto same = names.find(UpperCp1252(key));
        if (same != names.end())
            Add(c, at, true, "link name " + Quote(key) + " is that of line " +
                                 std::to_string(same->second) +
                                 ", letter case aside: this link replaces that one");
        else
            names[UpperCp1252(key)] = at;

        // On Win32s the value, every "%" made the destination, is the item.
        std::vector<char> whole(text.size() * (dir.size() + 1) + 1);
        int32_t length = MakeItemText(text.c_str(), dir.c_str(), whole.data(),
                                      static_cast<int32_t>(whole.size()));
        if (length > TEXT_MAX)
            Add(c, at, false, "the Program Manager item would be cut after 127 characters "
                              "(with " + Name(Names().keys[KEY_DIRECTORY]) + " " + Quote(dir) +
                                  ", Win32s)");
        WarnProgman(c, at, "value", whole.data(), "()[]\"", "AddItem");
        return true;
    });
}

void CheckScript(const std::string &bytes, const std::string &medium,
                 const LookUpFile &lookUp, ScriptReport *report)
{
    Checker c{};
    c.bytes = bytes;
    size_t end = strnlen(bytes.c_str(), bytes.size());
    c.text.assign(bytes.begin(), bytes.begin() + static_cast<long>(end));
    c.text.push_back('\0');
    c.lineStarts.push_back(0);
    for (size_t i = 0; i < bytes.size(); i++)
        if (bytes[i] == '\n' && i + 1 < bytes.size())
            c.lineStarts.push_back(static_cast<int32_t>(i + 1));
    c.medium = medium;
    c.lookUp = &lookUp;
    c.report = report;
    *report = ScriptReport();

    CheckEncoding(c);
    CheckSections(c);
    if (c.body[INSTALL] >= 0) {
        CheckInstallLines(c);
        CheckSettings(c);
    }
    if (c.body[FILES] >= 0) {
        CheckFiles(c);
        CheckRemovalList(c);
    }
    if (c.body[GROUP] >= 0)
        CheckGroup(c);
    std::stable_sort(report->findings.begin(), report->findings.end(),
                     [](const Finding &a, const Finding &b) { return a.line < b.line; });
}
