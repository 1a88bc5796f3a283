// [Groupe]: the end of the list, each link's name, fields and target, and
// the Program Manager item it makes on Win32s.
#include "checker.h"
#include "codepage.h"
#include "names.h"
#include "winnames.h"
#include "groupline.h"

#include <algorithm>

// Checks what a link's fields point to, as ReadLinkFields has them.
static void CheckLinkFields(Checker &c, int32_t at, const std::string &text,
                            const LinkFields &fields)
{
    // The section's name in UTF-8, for the messages below.
    const std::string files = "[" + Cp1252ToUtf8(Names().files) + "]";
    std::string target = fields.target + 1;   // past the "\" after the empty folder
    std::string resolved;
    // The checks run in order, and at most one finding is given: no target, a path that leaves the
    // destination, a target installed only as a "%" file, a target not installed at all.
    if (target.empty())
        Add(c, at, true, "link has no target: it points to the destination folder");
    else if (!ResolvePath(target, &resolved))
        Add(c, at, true, "link target " + Quote(target) + " leads out of the destination: the "
                                                          "link points outside the product");
    else if (c.windowsFiles.count(resolved) && !c.installed.count(resolved))
        Add(c, at, true, "link target " + Quote(target) + " is installed into the Windows "
                                                          "directory, not the destination: the "
                                                          "link points to no file");
    else if (!c.installed.count(resolved))
        Add(c, at, true, "link target " + Quote(target) + " is not installed by any " + files +
                             " line: the link points to no file");

    // A product file named without "%\" stays a relative icon path.
    std::string icon = fields.iconPath;
    // An icon that begins with "\\" or holds ":" is passed over. So is one that names no installed
    // file.
    if (!icon.empty() && icon[0] != '\\' && icon.find(':') == std::string::npos &&
        ResolvePath(icon, &resolved) && c.installed.count(resolved))
        Add(c, at, true, "icon " + Quote(icon) + " names a product file without \"%\\\": the link "
                             "gets the relative icon path " + Quote(icon) +
                             ", which the shell does not find");

    // Fields end at each comma: a fourth that is no icon index means that
    // a comma stood inside an earlier field.
    size_t commas = std::count(text.begin(), text.end(), ',');
    // With four or more commas, the fourth field (after the third comma) is read. For example,
    // "%\\A.EXE,Tools, extra,A.ICO,0" gives "A.ICO". That is no number, so it is an error. A field
    // of digits, signs and blanks, or an empty one, is only a warning.
    if (commas > 3) {
        size_t third = 0;
        for (int i = 0; i < 3; i++)
            third = text.find(',', third) + 1;
        std::string index = text.substr(third, text.find(',', third) - third);
        bool number = index.find_first_not_of(" +-0123456789") == std::string::npos;
        if (number)
            Add(c, at, false, "the Program Manager item has more than 4 fields: it takes the "
                              "rest as further AddItem arguments (Win32s)");
        else
            Add(c, at, true, "value has " + std::to_string(commas) + " commas: the fields end "
                                 "at each, so the link gets the description " +
                                 Quote(fields.description) + " and the icon " +
                                 Quote(fields.iconPath) + " (and the Program Manager item, "
                                 "Win32s, more than 4 fields)");
    }
}

void CheckGroup(Checker &c)
{
    // Only the first ending line is kept. endedByEquals picks the wording of the message for the
    // line that follows.
    int32_t endLine = 0;
    bool endedByEquals = false;
    // A copy of the Directory setting, which every "%" in a value becomes in the Program Manager
    // item.
    std::string dir = c.settings[KEY_DIRECTORY];
    // Upper-cased link names mapped to the first line that used them.
    std::map<std::string, int32_t> names;
    ForEachLine(c, c.body[GROUP], [&](int32_t pos, int32_t keyLength, char *value,
                                      int32_t valueLength) {
        const char *line = c.text.data() + pos;
        int32_t at = LineOf(c, pos);
        // An ending line is tested before blank lines. Returning true goes on past it so that one
        // later line can be reported.
        if (EndsGroupList(keyLength, valueLength)) {
            if (endLine == 0) {
                endLine = at;
                endedByEquals = value != nullptr;
            }
            return true;
        }
        // Blank lines without "=" are skipped even after the end. They are never reported as
        // unread.
        if (!value && IsBlankLine(line, keyLength))
            return true;
        // The first real line after the end gets one error. Returning false stops the reading, so
        // no further lines are judged.
        if (endLine != 0) {
            Add(c, at, true, "never read: the [" + Cp1252ToUtf8(Names().group) +
                                 "] list ends at the " +
                                 (endedByEquals ? "lone \"=\"" : "empty or comment line") +
                                 " on line " + std::to_string(endLine) +
                                 ", so this link and those after it are not made");
            return false;
        }
        if (!value) {
            Add(c, at, true, "no \"=\": no link is made");
            return true;
        }
        std::string key(line, keyLength), text(value, valueLength);
        if (keyLength > TEXT_MAX)
            Add(c, at, true, CutText("link name", key));
        if (valueLength > TEXT_MAX)
            Add(c, at, true, CutText("value", text));
        // The texts are cut after their length has been reported, so the checks below see what the
        // installer keeps.
        key = key.substr(0, TEXT_MAX);
        text = text.substr(0, TEXT_MAX);
        if (key.empty()) {
            Add(c, at, true, "no link name: no link is made");
            return true;
        }
        if (text.size() < 2) {
            Add(c, at, true, "value " + Quote(text) +
                                 " is shorter than 2 characters: no link is made");
            return true;
        }
        // A "%/" value still makes a link and only warns. Any other start is an error, but the
        // value is still checked further.
        if (text.compare(0, 2, "%/") == 0)
            Add(c, at, false, "value begins with \"%/\": the Start menu never reads its first "
                              "two characters, so the link is made as with \"%\\\"; the "
                              "Program Manager item's path holds the \"/\" (Win32s)");
        else if (text.compare(0, 2, "%\\") != 0)
            Add(c, at, true, "value does not begin with \"%\\\": the Start menu takes " +
                                 Quote(text.substr(0, 2)) + " for it and skips it");
        LinkFields fields;
        // Empty folder and destination strings, so the target keeps the "\\" that CheckLinkFields
        // steps past.
        ReadLinkFields("", "", key.c_str(), text.c_str(), &fields);
        CheckLinkFields(c, at, text, fields);
        // A name that is not one name is reported first. The ".lnk" ending is tested only
        // otherwise, regardless of letter case.
        std::string reason = NotOneName(key);
        if (!reason.empty())
            Add(c, at, true, "link name " + Quote(key) + " has " + reason +
                                 ": the link would land elsewhere than meant");
        else if (key.size() < 4 || UpperCp1252(key.substr(key.size() - 4)) != ".LNK")
            Add(c, at, true, "link name " + Quote(key) + " does not end in \".lnk\": on Windows "
                                 "95/NT the file is saved under that name and is not a link");
        // Names are compared upper-cased. The first line keeps the name, and each later one is
        // reported against it.
        auto same = names.find(UpperCp1252(key));
        if (same != names.end())
            Add(c, at, true, "link name " + Quote(key) + " is that of line " +
                                 std::to_string(same->second) +
                                 ", letter case aside: this link replaces that one");
        else
            names[UpperCp1252(key)] = at;

        // On Win32s the value, every "%" made the destination, is the item.
        std::vector<char> whole(text.size() * (dir.size() + 1) + 1);
        // The buffer gives each character dir.size() + 1 bytes, which is enough if every one were
        // a "%". For example, a value of 3 characters with a directory of 4 gets 3 × 5 + 1 = 16
        // bytes.
        int32_t length = MakeItemText(text.c_str(), dir.c_str(), whole.data(),
                                      static_cast<int32_t>(whole.size()));
        if (length > TEXT_MAX)
            Add(c, at, false, "the Program Manager item would be cut after 127 characters "
                              "(with " + Name(Names().keys[KEY_DIRECTORY]) + " " + Quote(dir) +
                                  ", Win32s)");
        // These characters are checked in the whole item text as the AddItem command would carry
        // it on Win32s.
        WarnProgman(c, at, "value", whole.data(), "()[]\"", "AddItem");
        return true;
    });
}
