// The section and key names of the install script in code page 1252, from
// the header that the installer's string table takes them from.
#ifndef MKDIST_NAMES_H
#define MKDIST_NAMES_H

#include <string>
#include "scan.h"

struct ScriptNames {
    std::string install, files, group;          // sections
    std::string keys[INSTALL_KEY_COUNT];         // in InstallKey order
};

const ScriptNames &Names();

#endif
