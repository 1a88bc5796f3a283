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
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// A host name as Windows compares it; the raw bytes when 1252 cannot hold it.
static std::string WindowsUpper(const std::string &utf8)
{
    std::string cp1252, bad;
    return Utf8ToCp1252(utf8, &cp1252, &bad) ? UpperCp1252(cp1252) : utf8;
}

// The scripts of a distribution folder: NAME.INF beside each NAME.EXE,
// letter case aside, as the installer finds its own script.
static bool FindScripts(const std::string &folder, std::vector<std::string> *scripts)
{
    std::vector<std::string> names;
    if (!ListFolder(folder, &names))
        return false;
    for (const std::string &exe : names) {
        std::string upper = WindowsUpper(exe);
        if (upper.size() < 5 || upper.compare(upper.size() - 4, 4, ".EXE") != 0)
            continue;
        std::string wanted = upper.substr(0, upper.size() - 4) + ".INF";
        for (const std::string &name : names) {
            HostEntry entry;
            if (WindowsUpper(name) == wanted && Inspect(JoinHost(folder, name), true, &entry) &&
                entry.kind == FileFacts::FILE)
                scripts->push_back(name);
        }
    }
    return true;
}

// Checks one script; returns its exit status.
static int CheckOne(const std::string &shown, const std::string &folder,
                    const std::string &scriptPath, const std::string &medium)
{
    std::string bytes;
    if (!ReadWholeFile(scriptPath, &bytes)) {
        Print(stderr, "mkdist: cannot read %s: %s\n", shown.c_str(), strerror(errno));
        return EXIT_USAGE;
    }
    if (bytes.size() >= 0x7FFFFFFF) {
        Print(stderr, "mkdist: %s is too large for a script\n", shown.c_str());
        return EXIT_USAGE;
    }
    ScriptReport report;
    CheckScript(bytes, medium, [&](const std::string &relative) { return LookUp(folder, relative); },
                &report);
    size_t errors = 0;
    for (const Finding &f : report.findings) {
        Print(stdout, "%s:%d: %s: %s\n", shown.c_str(), f.line, f.error ? "error" : "warning",
              f.text.c_str());
        errors += f.error;
    }
    std::string size = std::to_string(TotalInKo(report.totalSize)) + " Ko to install";
    if (TotalInKo(report.totalWin32s) != TotalInKo(report.totalSize))
        size += " (" + std::to_string(TotalInKo(report.totalWin32s)) + " Ko on Win32s)";
    Print(stdout, "%s: %s, %s; %s\n", shown.c_str(), Plural(errors, "error").c_str(),
          Plural(report.findings.size() - errors, "warning").c_str(), size.c_str());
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
        size_t start = NameStart(path);
        std::string folder = start == 0 ? "." : path.substr(0, start);
        return CheckOne(path, folder, path, medium);
    }
    std::vector<std::string> scripts;
    if (!FindScripts(path, &scripts)) {
        Print(stderr, "mkdist: cannot read %s: %s\n", path.c_str(), strerror(errno));
        return EXIT_USAGE;
    }
    if (scripts.empty()) {
        Print(stderr, "mkdist: %s holds no installer with its script (NAME.EXE beside "
                      "NAME.INF)\n", path.c_str());
        return EXIT_USAGE;
    }
    int status = EXIT_CLEAN;
    for (const std::string &script : scripts) {
        int one = CheckOne(JoinHost(path, script), path, JoinHost(path, script), medium);
        status = one > status ? one : status;
    }
    return status;
}
