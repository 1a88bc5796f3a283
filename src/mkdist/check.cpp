// The checker: the script read with the installer's own scanner and the
// installer's own rules for keys, files, links and sizes, each departure
// from what the author meant written down as a finding. The parts of the
// script are checked in checktext.cpp, checkinstall.cpp, checkfiles.cpp and
// checkgroup.cpp; here, what they share and the order they run in.
#include "checker.h"
#include "codepage.h"
#include "text.h"

#include <algorithm>
#include <cstring>

// These fixed paths have external linkage, so the other checker parts can use them.
const char szProgramFiles[] = "C:\\Program Files (x86)";
const char szPrograms[] =
    "C:\\Users\\12345678901234567890\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs";

// Findings are stored in the order they are found. CheckScript sorts them by line at the end.
void Add(Checker &c, int32_t line, bool error, const std::string &text)
{
    c.report->findings.push_back({line, error, text});
}

// The number of line starts at or below offset is the 1-based line number. With starts {0, 10,
// 25}, offset 12 gives 2.
int32_t LineOf(const Checker &c, int32_t offset)
{
    return static_cast<int32_t>(std::upper_bound(c.lineStarts.begin(), c.lineStarts.end(), offset) -
                                c.lineStarts.begin());
}

std::string Quote(const std::string &cp1252)
{
    return "\"" + Cp1252ToUtf8(cp1252) + "\"";
}

std::string Name(const std::string &cp1252)
{
    return Cp1252ToUtf8(cp1252);
}

// value must have at least TEXT_MAX characters, or substr throws. The message quotes the 20
// characters that end at TEXT_MAX.
std::string CutText(const std::string &what, const std::string &value)
{
    size_t tail = 20;
    return what + " is " + std::to_string(value.size()) +
           " characters long: the installer keeps the first 127, up to \"..." +
           Cp1252ToUtf8(value.substr(TEXT_MAX - tail, tail)) + "\"";
}

bool IsComment(const std::string &line)
{
    return !line.empty() && line[0] == ';';
}

bool IsBlankLine(const char *text, int32_t length)
{
    for (int32_t i = 0; i < length; i++)
        if (static_cast<unsigned char>(text[i]) > ' ')
            return false;
    return true;
}

// An empty result means a regular file whose case matches. A case mismatch is checked before kind,
// so it is reported even for a folder.
std::string NotThere(const std::string &value, const FileFacts &facts)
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

// Copies both parts into a buffer of capacity and compares the appended length with the full
// length. length gets the full length, so the message can quote it.
bool Fits(const std::string &first, const std::string &second, int32_t capacity,
                 int32_t *length)
{
    std::vector<char> buffer(capacity);
    int32_t n = CopyText(buffer.data(), capacity, first.data(), static_cast<int32_t>(first.size()));
    int32_t m = AppendText(buffer.data(), capacity, n, second.data(),
                           static_cast<int32_t>(second.size()));
    *length = static_cast<int32_t>(first.size() + second.size());
    return m == *length;
}

bool FitsMedium(Checker &c, int32_t line, const std::string &what, const std::string &path,
                int32_t capacity, const std::string &effect)
{
    int32_t length;
    if (Fits(c.medium, path, capacity, &length))
        return true;
    Add(c, line, true, what + " " + Quote(c.medium + path) + " is " + std::to_string(length) +
                           " characters long: " + effect);
    return false;
}

void WarnProgman(Checker &c, int32_t line, const std::string &what,
                        const std::string &text, const char *breakers, const char *command)
{
    // Only the first breaking character is named, and only as a warning, not an error.
    size_t at = text.find_first_of(breakers);
    if (at != std::string::npos)
        Add(c, line, false, what + " holds \"" + text[at] + "\": it breaks the Program Manager's " +
                                command + " command (Win32s)");
}

void CheckScript(const std::string &bytes, const std::string &medium,
                 const LookUpFile &lookUp, ScriptReport *report)
{
    Checker c{};
    c.bytes = bytes;
    // text stops at the first NUL and ends with its own terminator. lineStarts is still built from
    // all the bytes.
    size_t end = strnlen(bytes.c_str(), bytes.size());
    c.text.assign(bytes.begin(), bytes.begin() + static_cast<long>(end));
    c.text.push_back('\0');
    c.lineStarts.push_back(0);
    // A newline as the very last byte starts no line, so a final empty line is not counted.
    for (size_t i = 0; i < bytes.size(); i++)
        if (bytes[i] == '\n' && i + 1 < bytes.size())
            c.lineStarts.push_back(static_cast<int32_t>(i + 1));
    c.medium = medium;
    c.lookUp = &lookUp;
    c.report = report;
    *report = ScriptReport();

    CheckEncoding(c);
    CheckSections(c);
    // A negative body index means that section is absent, so its checks are skipped.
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
    // The sort is stable, so findings on the same line keep the order they were found in.
    std::stable_sort(report->findings.begin(), report->findings.end(),
                     [](const Finding &a, const Finding &b) { return a.line < b.line; });
}
