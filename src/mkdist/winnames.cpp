// Windows' rules for names and relative paths, as the installer meets them.
#include "winnames.h"
#include "codepage.h"

#include <cstring>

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

// CON, NUL, COM1... name a device whatever extension follows them.
static bool ReservedDevice(const std::string &name)
{
    std::string base = UpperCp1252(name.substr(0, name.find('.')));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    static const char *const devices[] = {"CON", "PRN", "AUX", "NUL"};
    for (const char *device : devices)
        if (base == device)
            return true;
    return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
           base[3] >= '1' && base[3] <= '9';
}

std::string RefusedName(const std::string &name)
{
    if (name == "." || name == "..")
        return "the name \"" + name + "\"";
    for (char c : name) {
        if (static_cast<unsigned char>(c) < 0x20)
            return "a control character";
        if (c != '\0' && strchr("<>:\"|?*", c))
            return std::string("the character \"") + c + "\"";
    }
    if (ReservedDevice(name))
        return "the device name " + Cp1252ToUtf8(UpperCp1252(name.substr(0, name.find('.'))));
    if (!name.empty() && name.back() == '.')
        return "a trailing dot";
    if (!name.empty() && name.back() == ' ')
        return "a trailing space";
    return "";
}

std::string LeavesFolder(const std::string &path)
{
    if (path.size() >= 2 && path[1] == ':')
        return "a drive";
    if (!path.empty() && (path[0] == '\\' || path[0] == '/'))
        return "a leading \"\\\"";
    for (const std::string &part : PathParts(path))
        if (part == "..")
            return "a \"..\" part";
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
