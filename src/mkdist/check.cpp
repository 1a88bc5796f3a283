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
#include "sizes.h"
#include "scriptnames.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

enum : int32_t {
    TEXT_MAX = 127,                // the installer's 128-byte key and value buffers
    PATH_MAX_WIN = 259,            // its 260-byte path buffers
    BITMAP_PATH_MAX = 127,         // its 128-byte bitmap path
};

static const char szProgramFiles[] = "C:\\Program Files";
static const char szProgmanBreakers[] = ",()[]\"";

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
    std::vector<std::string> listed;         // every file line, for PURGEL.LST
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

static std::string Upper(const std::string &path)
{
    std::string out = path;
    std::replace(out.begin(), out.end(), '/', '\\');
    return UpperCp1252(out);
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

static void CheckEncoding(Checker &c)
{
    const std::string &b = c.bytes;
    size_t bom = 0;
    if (b.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        bom = 3;
        Add(c, 0, true, "starts with a UTF-8 byte-order mark: the installer reads it as part "
                        "of the first line");
    } else if (b.compare(0, 2, "\xFF\xFE") == 0 || b.compare(0, 2, "\xFE\xFF") == 0) {
        Add(c, 0, true, "starts with a UTF-16 byte-order mark: the installer reads code page "
                        "1252 only");
    }
    long first = FirstUtf8Sequence(b.substr(bom));
    bool utf8 = first >= 0;
    if (utf8) {
        size_t at = bom + static_cast<size_t>(first);
        unsigned char lead = static_cast<unsigned char>(b[at]);
        std::string sequence = b.substr(at, lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2);
        Add(c, 0, true, "is UTF-8 with non-ASCII characters (first on line " +
                            std::to_string(LineOf(c, static_cast<int32_t>(at))) + ": \"" +
                            sequence + "\" reads as " + Quote(sequence) +
                            "): save it in code page 1252");
    }
    int32_t lastCr = 0, lastUndefined = 0;
    for (size_t i = 0; i < b.size(); i++) {
        unsigned char byte = static_cast<unsigned char>(b[i]);
        int32_t line = LineOf(c, static_cast<int32_t>(i));
        if (byte == 0) {
            Add(c, line, true, "zero byte: the installer reads nothing after it");
            break;
        }
        if (byte == '\r' && (i + 1 == b.size() || b[i + 1] != '\n') && line != lastCr) {
            lastCr = line;
            Add(c, line, false, "carriage return not followed by a line feed: it stays inside "
                                "the name or text");
        }
        if (!utf8 && UndefinedInCp1252(byte) && line != lastUndefined) {
            lastUndefined = line;
            char hex[8];
            snprintf(hex, sizeof hex, "0x%02X", byte);
            Add(c, line, true, std::string("byte ") + hex + " is undefined in code page 1252");
        }
    }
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
            Add(c, LineOf(c, from - 1), false,
                "[" + Cp1252ToUtf8(name) + "] again: only the first, on line " +
                    std::to_string(LineOf(c, c.body[s] - 1)) + ", is read");
        }
    }

    bool inSection = false, strayTold = false;
    for (int32_t pos = 0; text[pos] != '\0'; pos = NextLine(text, pos)) {
        if (text[pos] == '[') {
            inSection = true;
            if (HeaderNames(text + pos, n.install.c_str()) ||
                HeaderNames(text + pos, n.files.c_str()) || HeaderNames(text + pos, n.group.c_str()))
                continue;
            std::string header(text + pos, NextLine(text, pos) - pos);
            while (!header.empty() && (header.back() == '\n' || header.back() == '\r'))
                header.pop_back();
            std::string hint;
            for (const std::string *name : sections)
                if (UpperCp1252(header).compare(1, name->size(), UpperCp1252(*name)) == 0)
                    hint = " (letter case differs from [" + Cp1252ToUtf8(*name) + "])";
            Add(c, LineOf(c, pos), false,
                "section " + Quote(header) + " is never read by the installer" + hint);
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
        if (valueLength > TEXT_MAX)
            Add(c, at, true, CutText("value of " + Name(name), text));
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
                               " characters long: the installer opens none over 127");
        return;
    }
    FileFacts facts = (*c.lookUp)(file);
    std::string missing = NotThere(file, facts);
    if (!missing.empty()) {
        Add(c, line, true, "bitmap " + missing);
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
                               ".BMP whose headers match the file is needed)");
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

// Checks one [Fichiers] line that names a file; false when the installer
// will not find it, so that it adds nothing to the total.
static bool CheckFilePath(Checker &c, int32_t line, const std::string &path, bool windows,
                          FileFacts *facts)
{
    std::string shown = Quote((windows ? "%" : "") + path);
    if (path.empty()) {
        Add(c, line, true, "no file named: the line names the installer's folder itself");
        return false;
    }
    std::string leaves = LeavesFolder(path);
    if (!leaves.empty()) {
        Add(c, line, true, shown + " has " + leaves +
                               ": it would be written outside the folder it is installed to");
        return false;
    }
    for (const std::string &part : PathParts(path)) {
        std::string reason = part.empty() || part == "." ? "" : RefusedName(part);
        if (!reason.empty()) {
            Add(c, line, true, shown + ": Windows refuses the name " + Quote(part) + " (" +
                                   reason + ")");
            return false;
        }
    }
    int32_t length;
    if (!Fits(c.medium, path, PATH_MAX_WIN + 1, &length)) {
        Add(c, line, true, "source path " + Quote(c.medium + path) + " is " +
                               std::to_string(length) +
                               " characters long: over 259, the installer reports the file "
                               "as missing");
        return false;
    }
    if (!windows) {
        // The destination proposed on Windows 95/NT, cut as the dialog cuts it.
        char dest[128];
        int32_t n = CopyText(dest, sizeof dest, szProgramFiles, TextLength(szProgramFiles));
        n = AppendText(dest, sizeof dest, n, "\\", 1);
        const std::string &app = c.settings[KEY_APPLICATION];
        n = AppendText(dest, sizeof dest, n, app.data(), static_cast<int32_t>(app.size()));
        if (!Fits(std::string(dest, n) + "\\", path, PATH_MAX_WIN + 1, &length))
            Add(c, line, false, "destination " + Quote(std::string(dest, n) + "\\" + path) +
                                    " is " + std::to_string(length) +
                                    " characters long: over 259 under the proposed folder, "
                                    "the file cannot be written");
    }
    *facts = (*c.lookUp)(path);
    std::string missing = NotThere(path, *facts);
    if (!missing.empty()) {
        Add(c, line, true, missing);
        return false;
    }
    if (facts->size > INT32_MAX) {
        Add(c, line, true, shown + " is " + std::to_string(facts->size) +
                               " bytes: the installer takes no file of 2 GiB or more");
        return false;
    }
    return true;
}

static void CheckFiles(Checker &c)
{
    std::map<std::string, int32_t> destinations;
    bool hasPurgel = false;
    int64_t total = 0;
    ForEachLine(c, c.body[FILES], [&](int32_t pos, int32_t keyLength, char *value,
                                      int32_t valueLength) {
        int32_t at = LineOf(c, pos);
        if (keyLength == 0 && !value)
            return true;
        if (!LineNamesFile(keyLength, value, valueLength)) {
            Add(c, at, false, std::string(value ? "lone \"=\"" : "no \"=\"") +
                                  ": the installer ignores this line");
            return true;
        }
        std::string text(value, valueLength);
        if (keyLength > TEXT_MAX)
            Add(c, at, false, "description is " + std::to_string(keyLength) +
                                  " characters long: the copy dialog shows the first 127");
        if (valueLength > TEXT_MAX)
            Add(c, at, false, "path is " + std::to_string(valueLength) +
                                  " characters long: the copy dialog shows the first 127");
        bool windows = !text.empty() && text[0] == '%';
        std::string path = windows ? text.substr(1) : text;
        std::string upper = Upper(path);
        c.listed.push_back((windows ? "%" : "") + upper);
        if (windows && upper == SCRIPT_UNINSTALLER) {
            hasPurgel = true;
        } else if (windows) {
            Add(c, at, false, Quote(text) + " is not installed on Win32s, which passes over "
                                            "files for the Windows directory");
            if (path.find_first_of("\\/") != std::string::npos && LeavesFolder(path).empty())
                Add(c, at, false, Quote(text) + " goes into a folder of the Windows directory, "
                                                "which the installer does not make");
        } else if (upper == SCRIPT_UNINSTALLER) {
            Add(c, at, false, SCRIPT_UNINSTALLER " without \"%\": the uninstaller is looked for in the "
                              "Windows directory");
        } else if (upper == SCRIPT_REMOVAL_LIST) {
            c.purgelListLine = at;
        }
        if (!windows)
            c.installed.insert(upper);
        auto same = destinations.find((windows ? "%" : "") + upper);
        if (same != destinations.end())
            Add(c, at, false, "installs to the same path as line " + std::to_string(same->second));
        else
            destinations[(windows ? "%" : "") + upper] = at;

        FileFacts facts;
        if (CheckFilePath(c, at, path, windows, &facts)) {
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
    if (!hasPurgel || c.purgelListLine == 0)
        Add(c, 0, false, std::string("no ") +
                             (hasPurgel ? "\"" SCRIPT_REMOVAL_LIST "\" line"
                              : c.purgelListLine ? "\"%" SCRIPT_UNINSTALLER "\" line"
                                                 : "\"%" SCRIPT_UNINSTALLER "\" and \"" SCRIPT_REMOVAL_LIST "\" lines") +
                             ": the product cannot be removed");
}

// The removal list must name what [Fichiers] installs, or removal leaves
// files behind.
static void CheckRemovalList(Checker &c)
{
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
                bool windows = !text.empty() && text[0] == '%';
                names.push_back((windows ? "%" : "") + Upper(text.substr(windows ? 1 : 0)));
            }
            pos += length;
        }
    }
    std::vector<std::string> listed = c.listed;
    std::sort(listed.begin(), listed.end());
    std::sort(names.begin(), names.end());
    if (names != listed)
        Add(c, c.purgelListLine, false,
            SCRIPT_REMOVAL_LIST " does not list the same files as [" + Cp1252ToUtf8(Names().files) +
                "]: removal would leave files behind or look for others");
}

static void CheckGroup(Checker &c)
{
    int32_t endLine = 0;
    bool endedByEquals = false;
    std::string dir = c.settings[KEY_DIRECTORY];
    ForEachLine(c, c.body[GROUP], [&](int32_t pos, int32_t keyLength, char *value,
                                      int32_t valueLength) {
        const char *line = c.text.data() + pos;
        int32_t at = LineOf(c, pos);
        if (keyLength == 0 && valueLength == 0) {
            if (endLine == 0) {
                endLine = at;
                endedByEquals = value != nullptr;
            }
            return true;
        }
        if (endLine != 0) {
            Add(c, at, false, "never read: the [" + Cp1252ToUtf8(Names().group) +
                                  "] list ends at the " +
                                  (endedByEquals ? "lone \"=\"" : "empty or comment line") +
                                  " on line " + std::to_string(endLine));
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
        if (text.compare(0, 2, "%\\") != 0)
            Add(c, at, true, "value does not begin with \"%\\\": the Start menu takes " +
                                 Quote(text.substr(0, 2)) + " for it and skips it");
        LinkFields fields;
        ReadLinkFields("", "", key.c_str(), text.c_str(), &fields);
        std::string target = fields.target + 1;   // past the "\" after the empty folder
        if (target.empty())
            Add(c, at, true, "link has no target");
        else if (!c.installed.count(Upper(target)))
            Add(c, at, false, "link target " + Quote(target) +
                                  " is not installed by any [" + Cp1252ToUtf8(Names().files) +
                                  "] line");
        std::string reason = NotOneName(key);
        if (!reason.empty())
            Add(c, at, true, "link name " + Quote(key) + " has " + reason +
                                 ": the link would land elsewhere than meant");
        else if (key.size() < 4 || UpperCp1252(key.substr(key.size() - 4)) != ".LNK")
            Add(c, at, false, "link name " + Quote(key) + " does not end in \".lnk\": the "
                                  "file is saved under that name and not seen as a link");

        // On Win32s the value, every "%" made the destination, is the item.
        char item[TEXT_MAX + 1];
        MakeItemText(text.c_str(), dir.c_str(), item, sizeof item);
        std::vector<char> whole(text.size() * (dir.size() + 1) + 1);
        int32_t length = MakeItemText(text.c_str(), dir.c_str(), whole.data(),
                                      static_cast<int32_t>(whole.size()));
        if (length > TEXT_MAX)
            Add(c, at, false, "the Program Manager item would be cut after 127 characters "
                              "(with " + Name(Names().keys[KEY_DIRECTORY]) + " " + Quote(dir) +
                                  ", Win32s)");
        WarnProgman(c, at, "value", whole.data(), "()[]\"", "AddItem");
        if (std::count(whole.begin(), whole.end(), ',') > 3)
            Add(c, at, false, "the Program Manager item has more than 4 fields: it takes the "
                              "rest as further AddItem arguments (Win32s)");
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
