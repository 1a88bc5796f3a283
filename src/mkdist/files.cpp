// Host file lookups: names on disk are UTF-8, names in scripts code page 1252.
#include "files.h"
#include "codepage.h"
#include "winnames.h"

#include <algorithm>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

bool ListFolder(const std::string &folder, std::vector<std::string> *names)
{
    DIR *dir = opendir(folder.c_str());
    if (!dir)
        return false;
    names->clear();
    while (dirent *entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..")
            names->push_back(name);
    }
    closedir(dir);
    std::sort(names->begin(), names->end());
    return true;
}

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
        struct stat st;
        if (part != ".." && lstat((path + "/" + name).c_str(), &st) != 0) {
            std::string found = FindPart(path, name);
            if (found.empty())
                return facts;
            name = found;
            caseDiffers = true;
        }
        path += "/" + name;
        onDisk += (onDisk.empty() ? "" : "\\") + name;
    }
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return facts;
    facts.kind = S_ISREG(st.st_mode) ? FileFacts::FILE
                 : S_ISDIR(st.st_mode) ? FileFacts::FOLDER : FileFacts::OTHER;
    facts.size = st.st_size;
    facts.hostPath = path;
    if (caseDiffers)
        facts.caseOnDisk = onDisk;
    return facts;
}

bool ReadWholeFile(const std::string &path, std::string *bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream content;
    content << file.rdbuf();
    if (file.bad())
        return false;
    *bytes = content.str();
    return true;
}
