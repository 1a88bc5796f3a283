// Windows' rules for names and relative paths, as the installer meets them.
#include "winnames.h"
#include "codepage.h"
#include "pathname.h"

#include <algorithm>

std::vector<std::string> PathParts(const std::string &path)
{
    std::vector<std::string> parts(1);
    for (char c : path) {
        if (c == '\\' || c == '/')
            parts.emplace_back();
        else
            parts.back().push_back(c);
    }
    return parts;
}

std::string RefusedName(const std::string &name)
{
    int32_t at = 0;
    switch (NameFaultOf(name.data(), static_cast<int32_t>(name.size()), &at)) {
    case NAME_PLAIN:
        return "";
    case NAME_EMPTY:
        return "an empty name";
    case NAME_DOTS:
        return "the name \"" + name + "\"";
    case NAME_CONTROL:
        return "a control character";
    case NAME_CHARACTER:
        return std::string("the character \"") + name[at] + "\"";
    case NAME_DEVICE:
        return "the device name " + Cp1252ToUtf8(UpperCp1252(name.substr(0, name.find('.'))));
    case NAME_TRAILING_DOT:
        return "a trailing dot";
    case NAME_TRAILING_BLANK:
        return "a trailing space";
    }
    return "";
}

std::string LeavesFolder(const std::string &path, bool climbing)
{
    if (path.size() >= 2 && path[1] == ':')
        return "a drive";
    if (!path.empty() && (path[0] == '\\' || path[0] == '/'))
        return "a leading \"\\\"";
    int32_t depth = 0;
    for (const std::string &part : PathParts(path)) {
        if (part == ".." && (!climbing || --depth < 0))
            return "a \"..\" part";
        if (part != ".." && !part.empty() && part != ".")
            depth++;
    }
    return "";
}

std::string NotOneName(const std::string &name)
{
    std::string leaves = LeavesFolder(name);
    if (!leaves.empty())
        return leaves;
    if (name.find_first_of("\\/") != std::string::npos)
        return "a \"\\\"";
    return RefusedName(name);
}

// A path as compared: upper-cased, and "/" written "\" (Windows takes both).
std::string UpperPath(const std::string &path)
{
    std::string out = path;
    std::replace(out.begin(), out.end(), '/', '\\');
    return UpperCp1252(out);
}

// A path's last part as Windows takes it: without its trailing dots and
// blanks.
std::string TrimmedName(const std::string &name)
{
    return name.substr(0, KeptLength(name.data(), static_cast<int32_t>(name.size()), true));
}

// A relative path as Windows resolves it: empty and "." parts dropped,
// ".." climbing, the last part trimmed; upper-cased for comparisons unless asked
// otherwise; false when it climbs out of its folder.
bool ResolvePath(const std::string &path, std::string *resolved, bool upper)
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
