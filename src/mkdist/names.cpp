// Converts the installer's script names once, at first use.
#include "names.h"
#include "codepage.h"
#include "scriptnames.h"

static std::string InCp1252(const char *utf8)
{
    std::string out, bad;
    // Conversion failures are not reported; the name is whatever Utf8ToCp1252 left in out.
    Utf8ToCp1252(utf8, &out, &bad);
    return out;
}

const ScriptNames &Names()
{
    // A function-local static is built once, on the first call, and every later call returns the
    // same object.
    static const ScriptNames names = [] {
        ScriptNames n;
        n.install = InCp1252(SCRIPT_INSTALL_SECTION);
        n.files = InCp1252(SCRIPT_FILES_SECTION);
        n.group = InCp1252(SCRIPT_GROUP_SECTION);
        n.keys[KEY_BITMAP] = InCp1252(SCRIPT_BITMAP_KEY);
        n.keys[KEY_APPLICATION] = InCp1252(SCRIPT_APPLICATION_KEY);
        n.keys[KEY_TITLE] = InCp1252(SCRIPT_TITLE_KEY);
        n.keys[KEY_DIRECTORY] = InCp1252(SCRIPT_DIRECTORY_KEY);
        n.keys[KEY_GROUP] = InCp1252(SCRIPT_GROUP_KEY);
        return n;
    }();
    return names;
}
