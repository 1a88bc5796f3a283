// The checker's own header, shared by its files (one per part of a
// script: the text and its sections, [Install], [Fichiers] and the removal
// list, [Groupe]): the record of one script being checked and the helpers
// that every part uses. Not for mkdist's other code, which calls CheckScript.
#ifndef MKDIST_CHECKER_H
#define MKDIST_CHECKER_H

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "check.h"
#include "buffers.h"
#include "scan.h"
#include "scriptnames.h"

// The longest texts the installer keeps whole.
enum : int32_t {
    TEXT_MAX = TEXT_BUFFER - 1,    // keys, values, settings
    PATH_MAX_WIN = PATH_BUFFER - 1,
    BITMAP_PATH_MAX = TEXT_BUFFER - 1,
};

// The longest usual folders, which the findings assume: the program-files
// folder of a 32-bit program on 64-bit Windows, and the Programs folder of
// current Windows for a user name of 20 characters.
extern const char szProgramFiles[];
extern const char szPrograms[];

// One script being checked.
struct Checker {
    std::string bytes;                       // the whole file
    std::vector<char> text;                  // what the installer reads: up to a zero byte
    std::vector<int32_t> lineStarts;
    std::string medium;
    const LookUpFile *lookUp;
    ScriptReport *report;

    int32_t body[3];                         // install, files, group; -1 when missing
    std::string settings[INSTALL_KEY_COUNT]; // as the installer keeps them
    int32_t settingLine[INSTALL_KEY_COUNT];  // 0 when not given
    std::set<std::string> installed;         // upper-cased paths of the destination's files
    std::set<std::string> windowsFiles;      // the same for the "%" files
    std::vector<std::string> listed;         // every file line, for PURGEL.LST
    std::vector<std::pair<int32_t, std::string>> removable;  // line, value
    std::map<std::string, int32_t> madeFolders;  // upper-cased, resolved: the line that made it
    std::vector<std::string> installedLines; // upper-cased values that install
    int32_t purgelListLine;
    FileFacts purgelList;
};

enum { INSTALL, FILES, GROUP };

void Add(Checker &c, int32_t line, bool error, const std::string &text);
int32_t LineOf(const Checker &c, int32_t offset);
// Texts as the script has them are quoted; the installer's own names are not.
std::string Quote(const std::string &cp1252);
std::string Name(const std::string &cp1252);
// The end of a text cut to TEXT_MAX, so that the author sees where.
std::string CutText(const std::string &what, const std::string &value);
bool IsComment(const std::string &line);
// Whether a line holds nothing but blanks and control characters (a Ctrl-Z
// that ends a file, say): nothing that anyone meant as a line.
bool IsBlankLine(const char *text, int32_t length);
// Why a file the installer opens is not there to open; empty when it is.
std::string NotThere(const std::string &value, const FileFacts &facts);
// Whether `first` + `second` fits a buffer of capacity bytes as the
// installer joins them; the joined length in *length.
bool Fits(const std::string &first, const std::string &second, int32_t capacity,
          int32_t *length);
// Whether the medium's folder and path fit a buffer of capacity bytes;
// else an error that what (with the whole path) is too long: effect.
bool FitsMedium(Checker &c, int32_t line, const std::string &what, const std::string &path,
                int32_t capacity, const std::string &effect);
// A finding for a text that breaks a Program Manager command (Win32s).
void WarnProgman(Checker &c, int32_t line, const std::string &what, const std::string &text,
                 const char *breakers, const char *command);

// Calls use(pos, keyLength, value, valueLength) for each line of a section
// body until the installer's reader says the section has ended.
template <typename Use>
inline void ForEachLine(Checker &c, int32_t body, Use use)
{
    int32_t pos = body, length, keyLength, valueLength;
    char *value;
    while ((length = ReadScriptLine(c.text.data() + pos, &keyLength, &value, &valueLength)) != 0) {
        if (!use(pos, keyLength, value, valueLength))
            return;
        pos += length;
    }
}

// The parts of a script, each in its own file.
void CheckEncoding(Checker &c);                    // checktext.cpp
void CheckSections(Checker &c);
void CheckInstallLines(Checker &c);                // checkinstall.cpp
void CheckSettings(Checker &c);
void CheckFiles(Checker &c);                       // checkfiles.cpp
void CheckRemovalList(Checker &c);
void CheckGroup(Checker &c);                       // checkgroup.cpp

#endif
