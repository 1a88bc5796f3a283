// The build verb: the files of SOURCE, the installer and the uninstaller
// copied into OUT with their times, the script written beside them in code
// page 1252 with CR LF, then OUT checked as any distribution.
#include "build.h"
#include "checkverb.h"
#include "codepage.h"
#include "files.h"
#include "names.h"
#include "scriptnames.h"
#include "winnames.h"
#include "buffers.h"

#include <cerrno>
#include <cstring>

// The name the uninstaller takes in OUT. The files section lists it with a leading "%", which
// AddFile refuses for the files of SOURCE.
static const char szUninstaller[] = SCRIPT_UNINSTALLER;
static const char szRemovalList[] = SCRIPT_REMOVAL_LIST;
// The programs as the build makes them.
static const char szInstallerBuilt[] = "Install.exe";
// FindTools looks for these two names in the tool folders. WriteOut copies them into OUT as
// plan.exeName and szUninstaller.
static const char szUninstallerBuilt[] = "Purgel.exe";

// One file of SOURCE.
struct SourceFile {
    // Kept in host form, so WriteOut copies straight from it.
    std::string hostPath;
    std::string value;             // relative path, code page 1252, "\" between parts
    // Made by Describe; it becomes the key of the file's line in the files section.
    std::string description;
};

// Everything the build writes, worked out before anything is written.
struct Plan {
    std::vector<SourceFile> files;
    // Indexed by InstallKey. Script writes the non-empty ones in its own fixed order, not in index
    // order.
    std::string settings[INSTALL_KEY_COUNT];    // code page 1252; empty: not written
    std::vector<std::string> links;
    // scriptName is exeName with its last four characters replaced, so "SETUP.EXE" gives
    // "SETUP.INF".
    std::string exeName, scriptName;            // host names in OUT
    // Both stay empty when there is no bitmap or the bitmap lies inside SOURCE; only an outside
    // bitmap is copied by WriteOut.
    std::string bitmapHost, bitmapName;         // a bitmap copied beside the installer
    // Counted by Fail. RunBuild checks it before OUT is touched, so a plan with errors writes
    // nothing.
    int errors = 0;
};

// Planning goes on after a failure, so a single run reports every error rather than only the
// first.
static void Fail(Plan &plan, const std::string &text)
{
    Print(stderr, "mkdist: error: %s\n", text.c_str());
    plan.errors++;
}

// On failure, bad names the text that has no code page 1252 form. The false result lets callers
// skip checks that need the converted text.
static bool Convert(Plan &plan, const std::string &what, const std::string &utf8,
                    std::string *cp1252)
{
    std::string bad;
    if (Utf8ToCp1252(utf8, cp1252, &bad))
        return true;
    Fail(plan, what + " holds \"" + bad + "\", which code page 1252 cannot hold");
    return false;
}

// Each char is cast to unsigned char so that bytes 0x80 and up, which are negative as signed char,
// are not taken for controls. Tab, CR and LF all count as controls.
static bool HasControl(const std::string &text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20)
            return true;
    return false;
}

// An option's text for the script: it must reach the installer unchanged.
static void OptionText(Plan &plan, const std::string &option, const std::string &utf8,
                       std::string *cp1252)
{
    if (!Convert(plan, option, utf8, cp1252))
        return;
    // An empty value passes both tests; Script then leaves that key out.
    if (HasControl(*cp1252))
        Fail(plan, option + " holds a control character, which would break the script's lines");
    else if (!cp1252->empty() && strchr(" \t=", (*cp1252)[0]))
        Fail(plan, option + " begins with a blank, a tab or \"=\", which the installer drops");
}

// The name shown in the copy dialog: the file's name without its extension,
// made safe for the key of a script line.
static std::string Describe(const std::string &value)
{
    // When there is no "\", rfind gives npos and npos + 1 wraps to 0, so the whole value is kept.
    // For example, "docs\Read.me.txt" gives "Read.me".
    std::string name = value.substr(value.rfind('\\') + 1);
    size_t dot = name.rfind('.');
    // dot > 0 keeps a name that starts with its only dot, such as ".profile", whole.
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    for (char &c : name)
        if (c == '=')
            c = '-';
    // A line starting with ";" is read as a comment (see IsComment), and "[" would start a section
    // header.
    if (name[0] == ';' || name[0] == '[')
        name[0] = '_';
    return name.substr(0, TEXT_BUFFER - 1);   // the copy dialog shows no more
}

static void AddFile(Plan &plan, const std::string &host, const std::string &relative)
{
    // The relative path is still UTF-8 with "/" here, and it is used only in messages.
    std::string what = "file \"" + relative + "\"";
    SourceFile file;
    file.hostPath = host;
    if (!Convert(plan, what, relative, &file.value))
        return;
    // On Windows a "\" in a name would make a folder of its part before it.
    if (relative.find('\\') != std::string::npos) {
        Fail(plan, what + " has a \"\\\" in its name");
        return;
    }
    if (HasControl(file.value)) {
        Fail(plan, what + " has a control character in its name");
        return;
    }
    // These tests run on the converted value before "/" becomes "\", so a "\" found earlier can
    // only have come from the host name.
    if (strchr("% \t=", file.value[0])) {
        Fail(plan, what + " cannot be listed: the installer reads a leading \"%\", blank, tab "
                          "or \"=\" as part of the line, not of the name");
        return;
    }
    for (char &c : file.value)
        if (c == '/')
            c = '\\';
    // The description comes from the final "\"-separated value, so Describe's rfind finds the last
    // part.
    file.description = Describe(file.value);
    plan.files.push_back(file);
}

// Files of a folder first, then its folders, each in byte order of the names.
static void Collect(Plan &plan, const std::string &host, const std::string &relative)
{
    // Subfolders are collected here and handled after the loop. That way a folder's files are all
    // listed before anything inside its subfolders.
    std::vector<std::string> names, folders;
    if (!ListFolder(host, &names)) {
        Fail(plan, "cannot read \"" + host + "\": " + strerror(errno));
        return;
    }
    for (const std::string &name : names) {
        std::string path = JoinHost(host, name);
        // Parts are joined with "/" here; AddFile turns them into "\" after its checks.
        std::string rel = relative.empty() ? name : relative + "/" + name;
        HostEntry entry;
        // The first Inspect does not follow links, so entry.link reports the entry itself. The
        // second one follows the link and overwrites entry with the target's facts.
        if (!Inspect(path, false, &entry)) {
            Fail(plan, "cannot read \"" + path + "\": " + strerror(errno));
            continue;
        }
        bool link = entry.link;
        if (link && !Inspect(path, true, &entry)) {
            Fail(plan, "\"" + path + "\" is a broken symbolic link");
            continue;
        }
        // A link to a file is accepted, and the file it points to is copied. A link to a folder is
        // reported and not walked.
        if (entry.kind == FileFacts::FOLDER && link)
            Fail(plan, "\"" + path + "\" is a symbolic link to a folder, which is not followed");
        else if (entry.kind == FileFacts::FOLDER)
            folders.push_back(name);
        else if (entry.kind == FileFacts::FILE)
            AddFile(plan, path, rel);
        else
            Fail(plan, "\"" + path + "\" is not a regular file");
    }
    // Recursion is as deep as the folder nesting, and the relative path grows by one part at each
    // level.
    for (const std::string &name : folders)
        Collect(plan, JoinHost(host, name), relative.empty() ? name : relative + "/" + name);
}

static std::string BaseName(const std::string &path)
{
    return path.substr(NameStart(path));
}

// The bitmap is a file of SOURCE (named by its path there, also installed)
// or one copied beside the installer under its own name.
static void PlanBitmap(Plan &plan, const BuildOptions &options)
{
    HostEntry entry;
    // Links are followed here, so a link to a regular file is accepted as the bitmap.
    if (!Inspect(options.bitmap, true, &entry) || entry.kind != FileFacts::FILE) {
        Fail(plan, "--bitmap \"" + options.bitmap + "\" is not a file");
        return;
    }
    std::string relative;
    // A bitmap inside SOURCE is already among the files to install, so the script names it by its
    // "\"-separated path there and nothing extra is copied.
    if (InsideFolder(options.bitmap, options.source, &relative)) {
        Convert(plan, "--bitmap", relative, &plan.settings[KEY_BITMAP]);
        for (char &c : plan.settings[KEY_BITMAP])
            if (c == '/')
                c = '\\';
        return;
    }
    // An outside bitmap is copied by WriteOut under its base name. PlanNames then checks that this
    // name does not clash with a file of SOURCE.
    plan.bitmapHost = options.bitmap;
    plan.bitmapName = BaseName(options.bitmap);
    OptionText(plan, "--bitmap", plan.bitmapName, &plan.settings[KEY_BITMAP]);
}

static void PlanNames(Plan &plan, const BuildOptions &options)
{
    std::string exe;
    if (Convert(plan, "--installer", options.installer, &exe)) {
        // The extension test uses upper case, so "setup.exe" passes just as "SETUP.EXE" does.
        std::string upper = UpperCp1252(exe);
        if (!HasExtension(upper, ".EXE") || !NotOneName(exe).empty())
            Fail(plan, "--installer \"" + options.installer + "\" is not a name ending in .EXE");
    }
    // These are set even after a failure above. A failure stops the build before they are used.
    plan.exeName = options.installer;
    plan.scriptName = options.installer.substr(0, options.installer.size() - 4) + ".INF";

    // Names that OUT holds besides the files of SOURCE.
    std::vector<std::string> own = {plan.exeName, plan.scriptName};
    if (options.removal) {
        own.push_back(szUninstaller);
        own.push_back(szRemovalList);
    }
    if (!plan.bitmapName.empty())
        own.push_back(plan.bitmapName);
    // Each file of SOURCE is compared with each name mkdist adds to OUT. The comparison ignores
    // case, because Windows does, so "Setup.exe" in SOURCE clashes with "SETUP.EXE".
    for (const SourceFile &file : plan.files)
        for (const std::string &name : own) {
            std::string converted, bad;
            // The own name is converted only so that both sides are compared in the same code
            // page.
            Utf8ToCp1252(name, &converted, &bad);
            if (UpperCp1252(file.value) == UpperCp1252(converted))
                Fail(plan, "file \"" + BaseName(file.hostPath) + "\" of SOURCE has the name of "
                           "a file that mkdist puts beside the installer");
        }
}

static void PlanLinks(Plan &plan, const BuildOptions &options)
{
    // Each link line is copied into the group section as typed, once converted. It must hold "="
    // and must not begin like a comment or a section header.
    for (const std::string &link : options.links) {
        std::string line;
        OptionText(plan, "--link \"" + link + "\"", link, &line);
        if (line.find('=') == std::string::npos || line[0] == ';' || line[0] == '[')
            Fail(plan, "--link \"" + link + "\" is not a link line (NAME.lnk=%\\TARGET,...)");
        // The line is kept even when it failed; the error count stops the build anyway.
        plan.links.push_back(line);
    }
}

// Makes each folder named by the parts of value before its last "\". For example, "a\b\c.txt"
// makes OUT/a and then OUT/a/b. EEXIST is accepted because an earlier file may have made them
// already.
static bool MakeParents(const std::string &out, const std::string &value)
{
    std::string path = out;
    size_t start = 0, slash;
    while ((slash = value.find('\\', start)) != std::string::npos) {
        path = JoinHost(path, Cp1252ToUtf8(value.substr(start, slash - start)));
        if (!MakeFolder(path) && errno != EEXIST)
            return false;
        start = slash + 1;
    }
    return true;
}

static std::string Line(const std::string &key, const std::string &value)
{
    return key + "=" + value + "\r\n";
}

// The same text serves as the script's files section and as the removal list's content, so both
// always name the same files.
static std::string FilesSection(const Plan &plan, bool removal)
{
    std::string text = "[" + Names().files + "]\r\n";
    for (const SourceFile &file : plan.files)
        text += Line(file.description, file.value);
    if (removal) {
        text += Line("PURGEL", std::string("%") + szUninstaller);
        text += Line("PURGEL", szRemovalList);
    }
    return text;
}

// The script is the install section with its non-empty settings, a blank line, the files section
// and then, only when links were given, the group section.
static std::string Script(const Plan &plan, bool removal)
{
    const ScriptNames &n = Names();
    std::string text = "[" + n.install + "]\r\n";
    static const InstallKey order[] = {KEY_APPLICATION, KEY_TITLE, KEY_DIRECTORY, KEY_GROUP,
                                       KEY_BITMAP};
    for (InstallKey key : order)
        if (!plan.settings[key].empty())
            text += Line(n.keys[key], plan.settings[key]);
    text += "\r\n" + FilesSection(plan, removal);
    if (!plan.links.empty()) {
        text += "\r\n[" + n.group + "]\r\n";
        for (const std::string &link : plan.links)
            text += link + "\r\n";
    }
    return text;
}

// OUT must not exist, or be an empty folder; made here when it does not.
static bool PrepareOut(const std::string &out)
{
    HostEntry entry;
    // When OUT cannot be inspected, it is taken as absent and made here.
    if (!Inspect(out, true, &entry)) {
        if (MakeFolder(out))
            return true;
        Print(stderr, "mkdist: cannot make %s: %s\n", out.c_str(), strerror(errno));
        return false;
    }
    std::vector<std::string> names;
    if (entry.kind != FileFacts::FOLDER || !ListFolder(out, &names) || !names.empty()) {
        Print(stderr, "mkdist: %s exists and is not an empty folder\n", out.c_str());
        return false;
    }
    return true;
}

// Copying goes on past a failure and keeps only the last path that failed. newest passes through
// every copy and is then given to WriteMade for the script and the removal list.
static bool WriteOut(const Plan &plan, const BuildOptions &options, const std::string &tools)
{
    const std::string &out = options.out;
    HostTime newest;
    std::string failed;
    for (const SourceFile &file : plan.files) {
        // This reverses AddFile's conversion to get the host path under OUT.
        std::string relative = Cp1252ToUtf8(file.value);
        for (char &c : relative)
            if (c == '\\')
                c = '/';
        std::string to = JoinHost(out, relative);
        if (!MakeParents(out, file.value) || !CopyKeepingTimes(file.hostPath, to, &newest))
            failed = to;
    }
    std::string exe = JoinHost(out, plan.exeName);
    if (!CopyKeepingTimes(JoinHost(tools, szInstallerBuilt), exe, &newest))
        failed = exe;
    std::string uninstaller = JoinHost(out, szUninstaller);
    if (options.removal &&
        !CopyKeepingTimes(JoinHost(tools, szUninstallerBuilt), uninstaller, &newest))
        failed = uninstaller;
    // The path is built even with no bitmap, but it is used only when bitmapHost is set.
    std::string bitmap = JoinHost(out, plan.bitmapName);
    if (!plan.bitmapHost.empty() && !CopyKeepingTimes(plan.bitmapHost, bitmap, &newest))
        failed = bitmap;
    std::string script = JoinHost(out, plan.scriptName);
    if (!WriteMade(script, Script(plan, options.removal), newest))
        failed = script;
    std::string list = JoinHost(out, szRemovalList);
    if (options.removal && !WriteMade(list, FilesSection(plan, true), newest))
        failed = list;
    // Only the last failure is named; OUT is left as it stands.
    if (!failed.empty())
        Print(stderr, "mkdist: cannot write %s: %s (%s is incomplete)\n", failed.c_str(),
              strerror(errno), out.c_str());
    return failed.empty();
}

// The first folder that holds the programs the build copies; empty, after
// saying where it looked, when none does.
static std::string FindTools(const std::vector<std::string> &folders, bool removal)
{
    std::vector<std::string> needed = {szInstallerBuilt};
    if (removal)
        needed.push_back(szUninstallerBuilt);
    std::vector<std::string> missing;
    // Tools found in no folder at all go into missing.
    for (const std::string &tool : needed) {
        bool anywhere = false;
        for (const std::string &folder : folders)
            anywhere = anywhere || Readable(JoinHost(folder, tool));
        if (!anywhere)
            missing.push_back(tool);
    }
    // The first folder that holds every needed tool wins. Tools split across two folders are not
    // mixed.
    for (const std::string &folder : folders) {
        bool all = true;
        for (const std::string &tool : needed)
            all = all && Readable(JoinHost(folder, tool));
        if (all)
            return folder;
    }
    // Each is somewhere, but not beside the other: both are named.
    if (missing.empty())
        missing = needed;
    // At most two tools are needed, so two names cover every case, for example "Install.exe and
    // Purgel.exe".
    std::string names = missing[0] + (missing.size() > 1 ? " and " + missing[1] : "");
    // folders must not be empty, because folders[0] is read here.
    std::string where = "beside mkdist (" + folders[0] + ")";
    for (size_t i = 1; i < folders.size(); i++)
        where += " nor in " + folders[i];
    // The hint about --no-removal is given only when the uninstaller alone is missing.
    Print(stderr, "mkdist: %s not found %s%s\n", names.c_str(), where.c_str(),
          missing.size() == 1 && missing[0] == szUninstallerBuilt
              ? ": build it, or give --no-removal" : "");
    return "";
}

int RunBuild(const BuildOptions &options, const std::vector<std::string> &toolFolders)
{
    HostEntry source;
    if (!Inspect(options.source, true, &source) || source.kind != FileFacts::FOLDER) {
        Print(stderr, "mkdist: %s is not a folder\n", options.source.c_str());
        return EXIT_USAGE;
    }
    // Tools are found before planning, so a missing installer is reported before any file is read.
    std::string tools = FindTools(toolFolders, options.removal);
    if (tools.empty())
        return EXIT_USAGE;

    Plan plan;
    // The empty relative path marks the root of SOURCE. Files there get bare names with no folder
    // part.
    Collect(plan, options.source, "");
    OptionText(plan, "--application", options.application, &plan.settings[KEY_APPLICATION]);
    OptionText(plan, "--title", options.title, &plan.settings[KEY_TITLE]);
    OptionText(plan, "--directory", options.directory, &plan.settings[KEY_DIRECTORY]);
    OptionText(plan, "--group", options.group, &plan.settings[KEY_GROUP]);
    // PlanBitmap must run before PlanNames, which reads bitmapName to look for clashes.
    if (!options.bitmap.empty())
        PlanBitmap(plan, options);
    PlanNames(plan, options);
    PlanLinks(plan, options);
    if (plan.errors)
        return EXIT_ERRORS;

    // A missing source, missing tools and failed writes give EXIT_USAGE, while planning errors
    // give EXIT_ERRORS.
    if (!PrepareOut(options.out) || !WriteOut(plan, options, tools))
        return EXIT_USAGE;
    // The written OUT is checked like any distribution, and the check's status becomes the build's
    // status.
    int status = RunCheck(options.out, options.medium);
    if (status != EXIT_CLEAN)
        Print(stderr, "mkdist: %s has errors; it is left for inspection: do not ship it\n",
              options.out.c_str());
    return status;
}
