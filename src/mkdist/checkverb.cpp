// The check verb: finds the scripts, runs the checker, prints the findings.
#include "checkverb.h"
#include "check.h"
#include "codepage.h"
#include "files.h"
#include "sizes.h"

#include <cerrno>
#include <cstring>

static std::string Plural(size_t n, const char *word)
{
    // For example, Plural(1, "error") gives "1 error" and Plural(0, "warning") gives "0 warnings".
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// A host name as Windows compares it; the raw bytes when 1252 cannot hold it.
static std::string WindowsUpper(const std::string &utf8)
{
    std::string cp1252, bad;
    // Falls back to the unchanged bytes, not upper-cased, when the name cannot be converted.
    return Utf8ToCp1252(utf8, &cp1252, &bad) ? UpperCp1252(cp1252) : utf8;
}

// The scripts of a distribution folder: NAME.INF beside each NAME.EXE,
// letter case aside, as the installer finds its own script; without any
// such pair, every NAME.INF, marked as having no installer beside it.
static bool FindScripts(const std::string &folder, std::vector<std::string> *scripts,
                        bool *alone)
{
    // loose collects every .INF that is a regular file, with links followed. scripts keeps only
    // those whose base name with ".EXE" appears in the same listing, compared upper-cased. For
    // example, "setup.inf" pairs with "SETUP.EXE". HasExtension guarantees the name is longer than
    // ".INF", so the substr below is in range.
    std::vector<std::string> names;
    if (!ListFolder(folder, &names))
        return false;
    std::vector<std::string> loose;
    for (const std::string &name : names) {
        HostEntry entry;
        std::string upper = WindowsUpper(name);
        if (!HasExtension(upper, ".INF") || !Inspect(JoinHost(folder, name), true, &entry) ||
            entry.kind != FileFacts::FILE)
            continue;
        loose.push_back(name);
        std::string exe = upper.substr(0, upper.size() - 4) + ".EXE";
        for (const std::string &other : names)
            if (WindowsUpper(other) == exe) {
                scripts->push_back(name);
                break;
            }
    }
    *alone = scripts->empty();
    if (*alone)
        *scripts = loose;
    return true;
}

// Checks one script; returns its exit status.
static int CheckOne(const std::string &shown, const std::string &folder,
                    const std::string &scriptPath, const std::string &medium, bool alone)
{
    std::string bytes;
    if (!ReadWholeFile(scriptPath, &bytes)) {
        Print(stderr, "mkdist: cannot read %s: %s\n", shown.c_str(), strerror(errno));
        return EXIT_USAGE;
    }
    // Keeps the script's size within int32_t, the type of the checker's offsets.
    if (bytes.size() >= 0x7FFFFFFF) {
        Print(stderr, "mkdist: %s is too large for a script\n", shown.c_str());
        return EXIT_USAGE;
    }
    ScriptReport report;
    // Every path the script names is resolved under folder, the script's own folder.
    CheckScript(bytes, medium, [&](const std::string &relative) { return LookUp(folder, relative); },
                &report);
    if (alone)
        report.findings.insert(report.findings.begin(),
                               {0, false, "no installer beside it: a copy of Install.exe named "
                                          "after the script (NAME.EXE beside NAME.INF) reads it"});
    size_t errors = 0;
    for (const Finding &f : report.findings) {
        Print(stdout, "%s:%d: %s: %s\n", shown.c_str(), f.line, f.error ? "error" : "warning",
              f.text.c_str());
        // Each error adds 1; every other finding counts as a warning.
        errors += f.error;
    }
    std::string size = std::to_string(TotalInKo(report.totalSize)) + " Ko to install";
    // The Win32s total is shown only when its Ko figure differs.
    if (TotalInKo(report.totalWin32s) != TotalInKo(report.totalSize))
        size += " (" + std::to_string(TotalInKo(report.totalWin32s)) + " Ko on Win32s)";
    Print(stdout, "%s: %s, %s; %s\n", shown.c_str(), Plural(errors, "error").c_str(),
          Plural(report.findings.size() - errors, "warning").c_str(), size.c_str());
    // Statuses rise with severity, which lets RunCheck keep the largest.
    return errors ? EXIT_ERRORS : EXIT_CLEAN;
}

int RunCheck(const std::string &path, const std::string &medium)
{
    HostEntry entry;
    if (!Inspect(path, true, &entry)) {
        Print(stderr, "mkdist: cannot read %s: %s\n", path.c_str(), strerror(errno));
        return EXIT_USAGE;
    }
    if (entry.kind != FileFacts::FOLDER) {
        // A path that is not a folder is checked as one script, with lookups under its own folder,
        // or "." when the path has no separator.
        size_t start = NameStart(path);
        std::string folder = start == 0 ? "." : path.substr(0, start);
        return CheckOne(path, folder, path, medium, false);
    }
    std::vector<std::string> scripts;
    bool alone = false;
    if (!FindScripts(path, &scripts, &alone)) {
        Print(stderr, "mkdist: cannot read %s: %s\n", path.c_str(), strerror(errno));
        return EXIT_USAGE;
    }
    if (scripts.empty()) {
        Print(stderr, "mkdist: %s holds no script (NAME.INF)\n", path.c_str());
        return EXIT_USAGE;
    }
    int status = EXIT_CLEAN;
    for (const std::string &script : scripts) {
        int one = CheckOne(JoinHost(path, script), path, JoinHost(path, script), medium, alone);
        // Keeps the worst status while still checking every script, so one unreadable script
        // (EXIT_USAGE) outranks errors found in the others.
        status = one > status ? one : status;
    }
    return status;
}
