// Script paths looked up on the host: names on disk are UTF-8, names in
// scripts code page 1252. The host's own calls are in files_posix.cpp or
// files_windows.cpp.
#include "files.h"
#include "codepage.h"
#include "winnames.h"

// The entry of folder that Windows would take for part: the same name, or
// one that differs only in letter case; empty when there is none.
static std::string FindPart(const std::string &folder, const std::string &part)
{
    std::string wanted;
    std::string bad;
    if (!Utf8ToCp1252(part, &wanted, &bad))
        return "";
    wanted = UpperCp1252(wanted);
    std::vector<std::string> names;
    if (!ListFolder(folder, &names))
        return "";
    for (const std::string &name : names) {
        std::string converted;
        if (Utf8ToCp1252(name, &converted, &bad) && UpperCp1252(converted) == wanted)
            return name;
    }
    return "";
}

FileFacts LookUp(const std::string &folder, const std::string &relative)
{
    FileFacts facts;
    std::string path = folder;
    std::string onDisk;
    bool caseDiffers = false;
    for (const std::string &part : PathParts(relative)) {
        if (part.empty() || part == ".")
            continue;
        std::string name = Cp1252ToUtf8(part);
        if (part != ".." && !HasExactly(path, name)) {
            std::string found = FindPart(path, name);
            if (found.empty())
                return facts;
            name = found;
            caseDiffers = true;
        }
        path = JoinHost(path, name);
        onDisk += (onDisk.empty() ? "" : "\\") + name;
    }
    HostEntry entry;
    if (!Inspect(path, true, &entry))
        return facts;
    facts.kind = entry.kind;
    facts.size = entry.size;
    facts.hostPath = path;
    if (caseDiffers)
        facts.caseOnDisk = onDisk;
    return facts;
}
