// [Fichiers] and the removal list: where each file is read from and
// written to, as Windows and the installer take its path, the sizes, and
// what the registered removal takes away.
#include "checker.h"
#include "codepage.h"
#include "names.h"
#include "winnames.h"
#include "text.h"
#include "pathname.h"
#include "sizes.h"

#include <algorithm>
#include <cstring>

// Files of the Windows directory that Windows itself keeps there.
static const char *const szWindowsOwn[] = {
    "WIN.INI", "SYSTEM.INI", "PROGMAN.INI", "CONTROL.INI", "WININIT.INI", "EXPLORER.EXE",
    "NOTEPAD.EXE", "REGEDIT.EXE", "WINHELP.EXE", "WINHLP32.EXE", "WRITE.EXE", "TASKMAN.EXE",
};

// Compares an upper-cased bare name against the table. The caller must upper-case first. A name
// that still holds a folder never matches. For example, "win.ini" upper-cased to "WIN.INI"
// matches.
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
    // Puts the "%" back so that the finding quotes the value as the line writes it.
    std::string shown = Quote("%" + path);
    // Empty and "." parts are dropped, so "SYSTEM\\.\\X.DLL" counts as the two parts SYSTEM and
    // X.DLL, just as "SYSTEM\\X.DLL" does.
    std::vector<std::string> parts;
    for (const std::string &part : PathParts(path))
        if (!part.empty() && part != ".")
            parts.push_back(part);
    // More than one part passes only when there are exactly two and the first is SYSTEM.
    // "FOO\\X.DLL" is an error that names FOO. A bare name goes on to the table of Windows' own
    // files.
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
    // Folders that this same path makes at its own earlier "\\", so a "/" after them is not
    // reported. madeFolders only gets this line's folders after CheckFilePath succeeds.
    std::set<std::string> own;
    std::string folder;
    // Each "\\" or "/" ends a prefix. Prefixes that ResolvePath refuses or resolves to nothing,
    // such as a leading separator, are skipped.
    for (size_t i = 0; i < path.size(); i++) {
        if ((path[i] != '\\' && path[i] != '/') || !ResolvePath(path.substr(0, i), &folder) ||
            folder.empty())
            continue;
        if (path[i] == '\\') {
            own.insert(folder);
            continue;
        }
        auto made = c.madeFolders.find(folder);
        if (made == c.madeFolders.end() && !own.count(folder))
            return folder;
        // Keeps the highest line, so the warning names the latest line that the file depends on.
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
    // "%" is shown again only for the message. The checks below work on the path without it.
    std::string shown = Quote((windows ? "%" : "") + path);
    // An empty value names only the installer's folder, so nothing can be opened.
    if (path.empty()) {
        Add(c, line, true, "no file named: the line names the installer's folder itself");
        return false;
    }
    // The installer puts a "\" before the value: a leading one is doubled,
    // which Windows takes as one.
    std::string inside = path.substr(std::min(path.find_first_not_of("\\/"), path.size()));
    // A path that climbs out of its folder is refused before its parts are looked at.
    std::string leaves = LeavesFolder(inside, true);
    if (!leaves.empty()) {
        Add(c, line, true, shown + " has " + leaves +
                               ": it would be written outside the folder it is installed to");
        return false;
    }
    // The last part is treated apart: KeptLength is told whether it is last, and only a last part
    // may lose a trailing dot or blank.
    std::vector<std::string> parts = PathParts(inside);
    std::string asOpened;                     // the names as Windows takes them
    for (size_t i = 0; i < parts.size(); i++) {
        const std::string &part = parts[i];
        bool last = i + 1 == parts.size();
        // name is what Windows keeps of the part. folder is the part trimmed as TrimmedName does.
        // The two are compared with the part below.
        std::string name = part.substr(
            0, KeptLength(part.data(), static_cast<int32_t>(part.size()), last));
        std::string folder = TrimmedName(part);
        // "", "." and ".." are not judged as names. Otherwise the trimmed form is judged, or the
        // part itself when trimming leaves nothing.
        std::string reason = part.empty() || part == "." || part == ".."
                                 ? ""
                                 : RefusedName(folder.empty() ? part : folder);
        if (!reason.empty()) {
            Add(c, line, true, shown + ": Windows refuses the name " + Quote(part) + " (" +
                                   reason + "), and the file is not installed");
            return false;
        }
        // A folder part with a trailing dot or blank is opened untrimmed on the medium but made
        // trimmed by the installer. Since the two differ, the file cannot be opened.
        if (!last && folder != part && !folder.empty()) {
            Add(c, line, true, shown + ": Windows drops a trailing dot or blank only from a "
                                   "path's last part: the folder " + Quote(part) + " is neither " +
                                   Quote(folder) + " on the medium nor the " + Quote(folder) +
                                   " that the installer makes, so \"Ne peut ouvrir\", and the "
                                   "file is not installed");
            return false;
        }
        // Only a warning: the file still installs, under the kept name. When nothing would be
        // kept, the part is used as it stands.
        if (name != part && !name.empty())
            Add(c, line, false, shown + ": Windows drops the trailing dot or blank of " +
                                    Quote(part) + " and installs it as " + Quote(name));
        // Joins the kept names with "\\". resolved and the medium lookup are made from this text.
        asOpened += (asOpened.empty() ? "" : "\\") + (name.empty() ? part : name);
    }
    // The source is the medium's folder followed by the path, which must fit a PATH_BUFFER-byte
    // buffer.
    if (!FitsMedium(c, line, "source path", path, PATH_MAX_WIN + 1,
                    "over 259, the installer reports the file as missing"))
        return false;
    int32_t length;
    // A trailing separator is tested only after the length, so an overlong path gets the length
    // finding first.
    if (!inside.empty() && (inside.back() == '\\' || inside.back() == '/')) {
        Add(c, line, true, shown + " ends in \"\\\": the installer cannot open " +
                               Quote(c.medium + path) + ", and the file is not installed");
        return false;
    }
    std::string resolved;
    // This resolution takes the names as Windows keeps them. It is used for the ".." tests, the
    // lookup and the message about ".." below.
    ResolvePath(asOpened, &resolved, false);
    int32_t madeBy = 0;
    // "%" files get no folder test here: CheckWindowsTarget judges their folders.
    std::string unmade = windows ? "" : UnmadeFolder(c, inside, &madeBy);
    // In this chain only the ".." case returns false. The other errors still let the file be
    // opened and counted in the totals, but CheckFiles then keeps it out of removal because an
    // error was found for the line. A "/" warning is given only when every folder it needs was
    // made earlier.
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
    // This warning needs the path to resolve to something and to end in a name, for example
    // "A\\..\\B.TXT" installed as "B.TXT".
    if (std::find(parts.begin(), parts.end(), "..") != parts.end() && !resolved.empty() &&
        parts.back() != "..")
        Add(c, line, false, shown + " has a \"..\" part that stays inside the folder: it is "
                                "installed as " + Quote(resolved));
    // "%" files are judged by their place in the Windows directory. Other files are judged by
    // their length under the proposed destination.
    if (windows) {
        CheckWindowsTarget(c, line, inside);
    } else {
        // The destination proposed on Windows 95/NT, cut as the dialog cuts it.
        char dest[TEXT_BUFFER];
        // CopyText and AppendText cut at TEXT_BUFFER, as the dialog does. Fits then adds "\\" and
        // the path, and gives the joined length for the message.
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
    // A match found only by ignoring case is a warning, and the file counts as opened. Any kind
    // other than FILE (missing, or a folder) is an error that returns false.
    if (facts->kind == FileFacts::FILE && !facts->caseOnDisk.empty())
        Add(c, line, false, shown + " is found only because Windows ignores letter case (it is " +
                                Quote(facts->caseOnDisk) + "): on a case-sensitive medium it is "
                                "missing");
    else if (facts->kind != FileFacts::FILE) {
        Add(c, line, true, NotThere(path, *facts) + ": \"Ne peut ouvrir\", and it is not "
                                                    "installed");
        return false;
    }
    // This bound lets CheckFiles cast facts.size to int32_t, since it casts only when this
    // function returned true.
    if (facts->size > INT32_MAX) {
        Add(c, line, true, shown + " is " + std::to_string(facts->size) +
                               " bytes: the installer takes no file of 2 GiB or more");
        return false;
    }
    // Folders are recorded at each "\\" only once the file has opened. emplace keeps the first
    // line that made a folder, so a later line never takes its place.
    if (!windows)
        for (size_t i = 0; i < inside.size(); i++)
            if (inside[i] == '\\' && ResolvePath(inside.substr(0, i), &resolved) && !resolved.empty())
                c.madeFolders.emplace(resolved, line);
    return true;
}

void CheckFiles(Checker &c)
{
    // Keys carry "%" for Windows-directory files, so the same name in both places is not taken as
    // a duplicate.
    std::map<std::string, int32_t> destinations;
    int32_t purgelLine = 0;
    // A 64-bit sum, kept apart from the int32_t totals that AddToTotal builds, so that a sum over
    // 2 GiB can be reported.
    int64_t total = 0;
    ForEachLine(c, c.body[FILES], [&](int32_t pos, int32_t keyLength, char *value,
                                      int32_t valueLength) {
        int32_t at = LineOf(c, pos);
        // A line with no key and no "=" is skipped without a finding.
        if (keyLength == 0 && !value)
            return true;
        // A lone "=" is only a warning. A line with text but no "=" is an error, unless it is
        // blank.
        if (!LineNamesFile(keyLength, value, valueLength)) {
            if (value)
                Add(c, at, false, "lone \"=\": the installer ignores this line");
            else if (!IsBlankLine(c.text.data() + pos, keyLength))
                Add(c, at, true, "no \"=\": the installer ignores this line, and installs "
                                 "nothing for it");
            return true;
        }
        std::string text(value, valueLength);
        // Both lengths are only warnings: the installer still uses the line, and only the dialog's
        // text is cut.
        if (keyLength > TEXT_MAX)
            Add(c, at, false, "description is " + std::to_string(keyLength) +
                                  " characters long: the copy dialog shows the first 127");
        if (valueLength > TEXT_MAX)
            Add(c, at, false, "path is " + std::to_string(valueLength) +
                                  " characters long: the copy dialog shows the first 127");
        // A Windows-directory file is marked by its leading "%", which is stripped from path.
        // upper is made from the stripped path.
        bool windows = NamesWindowsFile(text.data(), static_cast<int32_t>(text.size()));
        std::string path = windows ? text.substr(1) : text;
        std::string upper = UpperPath(path), resolved;
        // Every file line is recorded, whether it installs or not. CheckRemovalList uses this list
        // to tell which list entries [Fichiers] names.
        c.listed.push_back((windows ? "%" : "") + upper);
        // The uninstaller with "%" records purgelLine. Any other "%" file gets the Win32s warning.
        // Without "%", the uninstaller is warned about and the removal list records its line; if
        // the list appears twice, the later line wins.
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
        // Only paths that resolve to something are compared. The first line with a destination
        // keeps it, and each later one is warned against it.
        if (ResolvePath(path, &resolved) && !resolved.empty()) {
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
        // The findings past index found are taken as those CheckFilePath made for this line.
        // installs requires that none of them is an error.
        size_t found = c.report->findings.size();
        bool opened = CheckFilePath(c, at, path, windows, &facts);
        bool installs = opened && std::none_of(c.report->findings.begin() + found,
                                               c.report->findings.end(),
                                               [](const Finding &f) { return f.error; });
        // Only non-"%" files that install are removable and must appear in the removal list.
        if (installs && !windows) {
            c.removable.push_back({at, path});
            c.installedLines.push_back(upper);
        }
        // Any opened file is counted, even with errors found for it. Win32s passes over "%" files,
        // so they stay out of totalWin32s.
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
    // With either line missing, removable is emptied, so CheckRemovalList makes no finding per
    // file.
    if (purgelLine == 0 || c.purgelListLine == 0)
        c.removable.clear();
}

// The removal list must name what [Fichiers] installs, or removal leaves
// files behind.
void CheckRemovalList(Checker &c)
{
    // The uninstaller resolves each path in the folder and takes it only
    // when every part is then a plain name.
    for (const auto &line : c.removable) {
        // A line whose path does not resolve, or whose resolved path PlainComponents counts below
        // 1, is one error on that line.
        std::string resolved;
        if (!ResolvePath(line.second, &resolved, false) ||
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
    // Every folder on a removable file's resolved path. For example, "A\\B\\C.TXT" adds "A" and
    // "A\\B".
    for (const auto &line : c.removable) {
        std::string resolved;
        if (ResolvePath(line.second, &resolved))
            for (size_t i = 0; i < resolved.size(); i++)
                if (resolved[i] == '\\')
                    removedFolders.insert(resolved.substr(0, i));
    }
    // Only paths with a ".." part can make a folder that lies off their resolved path. At most one
    // error is given per line, for the first such folder.
    for (const auto &line : c.removable) {
        const std::string &path = line.second;
        std::vector<std::string> parts = PathParts(path);
        if (std::find(parts.begin(), parts.end(), "..") == parts.end())
            continue;
        std::string folder;
        // For example, "TMP\\..\\A.TXT" resolves to "A.TXT". Its prefix "TMP" is made on the way,
        // and it is reported unless another removable file lies in TMP.
        for (size_t i = 0; i < path.size(); i++)
            if (path[i] == '\\' && ResolvePath(path.substr(0, i), &folder) && !folder.empty() &&
                !removedFolders.count(folder)) {
                Add(c, line.first, true,
                    Quote(path) + " makes the folder " + Quote(folder) + " on its way, which "
                                  "no removed file lies in: it stays after removal");
                break;
            }
    }
    // purgelList is set only when the list file opened, so a missing list file gives no finding
    // here.
    if (c.purgelListLine == 0 || c.purgelList.kind != FileFacts::FILE)
        return;
    std::string bytes;
    if (!ReadWholeFile(c.purgelList.hostPath, &bytes)) {
        Add(c, c.purgelListLine, true, SCRIPT_REMOVAL_LIST " cannot be read");
        return;
    }
    // The list is cut at its first zero byte and kept with one, as the installer's text is.
    std::vector<char> list(bytes.c_str(), bytes.c_str() + strlen(bytes.c_str()) + 1);
    std::vector<std::string> names;
    int32_t pos = 0;
    // A zero result is taken as the section being found. The list is then read with the script's
    // own section name and line reader.
    if (ScanForSection(Names().files.c_str(), list.data(), &pos) == 0) {
        int32_t length, keyLength, valueLength;
        char *value;
        while ((length = ReadScriptLine(list.data() + pos, &keyLength, &value, &valueLength))) {
            if (LineNamesFile(keyLength, value, valueLength)) {
                std::string text(value, valueLength);
                bool windows = NamesWindowsFile(text.data(), static_cast<int32_t>(text.size()));
                // Entries are normalised as c.listed is: "%" prefix, then UpperPath of the rest.
                names.push_back((windows ? "%" : "") + UpperPath(text.substr(windows ? 1 : 0)));
            }
            pos += length;
        }
    }
    // What the list leaves out stays after removal; what it adds is
    // deleted if a file of that name is there.
    std::set<std::string> inList(names.begin(), names.end());
    // inFiles holds every file line, including lines that do not install. An entry for one of
    // those gets no warning.
    std::set<std::string> inFiles(c.listed.begin(), c.listed.end());
    // Only the first installed file missing from the list is reported, with the list's line.
    for (const std::string &name : c.installedLines)
        if (!inList.count(name)) {
            Add(c, c.purgelListLine, true,
                SCRIPT_REMOVAL_LIST " does not list " + Quote(name) + ", which [" +
                    Cp1252ToUtf8(Names().files) + "] installs: it stays after removal");
            break;
        }
    // "%" entries are passed over, and only the first entry that no [Fichiers] line names is
    // reported.
    for (const std::string &name : inList)
        if (name[0] != '%' && !inFiles.count(name)) {
            Add(c, c.purgelListLine, false,
                SCRIPT_REMOVAL_LIST " lists " + Quote(name) + ", which [" +
                    Cp1252ToUtf8(Names().files) +
                    "] does not install: removal deletes a file of that name if one is there");
            break;
        }
}
