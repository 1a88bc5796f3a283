// The name and path-part rules' corners that no scenario reaches: which
// names are devices, which parts count and which resolved ones are plain,
// and where a full path's root ends.
#include <gtest/gtest.h>
#include <cstring>
#include <string>

#include "pathname.h"

TEST(IsDeviceName, AnyExtensionAnyCaseTrailingBlanks)
{
    const char *devices[] = { "CON", "prn", "Aux", "NUL", "COM1", "com9", "LPT2.TXT", "AUX.TXT",
                              "COM7.DAT", "CON .txt", "nul.", "CONIN$", "conout$", "LPT1.a.b" };
    for (const char *name : devices)
        EXPECT_TRUE(IsDeviceName(name, static_cast<int32_t>(strlen(name)))) << name;
    const char *files[] = { "", "COM0", "LPT10", "COMX", "CONSOLE", "AUXI.TXT", "XCON", "PRN1",
                            ".CON", "LPT" };
    for (const char *name : files)
        EXPECT_FALSE(IsDeviceName(name, static_cast<int32_t>(strlen(name)))) << name;
}

TEST(PlainComponents, OnlyPlainNamesAfterResolution)
{
    const struct { const char *path; int32_t count; } cases[] = {
        { "LISEZMOI.TXT", 1 }, { "AIDE\\GUIDE.TXT", 2 }, { "A/B/C", 3 }, { "...x", 1 },
        { "", -1 }, { "AIDE\\", -1 }, { "\\X", -1 }, { "A\\\\B", -1 }, { "A.\\B", -1 },
        { "A \\B", -1 }, { "..\\X", -1 }, { "A\\.\\B", -1 }, { "X.", -1 }, { "A\\COM1\\B", -1 },
        { "A\\LPT2.TXT", -1 }, { "A:flux", -1 }, { "*.TXT", -1 }, { "A\x01" "B", -1 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.count, PlainComponents(c.path, static_cast<int32_t>(strlen(c.path)))) << c.path;
}

// mkdist words its findings from the first fault: a device before its
// trailing dot, a bad character before a device.
TEST(NameFaultOf, FirstFaultAndWhereTheCharacterIs)
{
    const struct { const char *name; NameFault fault; int32_t at; } cases[] = {
        { "GUIDE.TXT", NAME_PLAIN, -1 }, { "", NAME_EMPTY, -1 }, { "..", NAME_DOTS, -1 },
        { "...", NAME_TRAILING_DOT, -1 }, { "A \x01", NAME_CONTROL, 2 }, { "CON?", NAME_CHARACTER, 3 },
        { "CON.", NAME_DEVICE, -1 }, { "CONIN$ ", NAME_DEVICE, -1 }, { "AIDE ", NAME_TRAILING_BLANK, -1 },
    };
    for (const auto &c : cases) {
        int32_t at = -1;
        EXPECT_EQ(c.fault, NameFaultOf(c.name, static_cast<int32_t>(strlen(c.name)), &at)) << c.name;
        EXPECT_EQ(c.at, at) << c.name;
    }
}

// Only a path's last part loses its trailing dots and blanks.
TEST(KeptLength, LastPartTrimmedFolderPartsKept)
{
    const struct { const char *part; bool last; int32_t kept; } cases[] = {
        { "FIN.", true, 3 }, { "FIN . .", true, 3 }, { "AIDE ", false, 5 }, { "AIDE.", false, 5 },
        { "..", true, 2 }, { ".", true, 1 }, { "...", true, 0 }, { "A.B", true, 3 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.kept, KeptLength(c.part, static_cast<int32_t>(strlen(c.part)), c.last))
            << c.part;
}

TEST(CountComponents, ListValuesThatStayInsideTheFolder)
{
    const struct { const char *value; int32_t count; } cases[] = {
        { "LISEZMOI.TXT", 1 }, { "AIDE\\GUIDE.TXT", 2 }, { "AIDE/EX/UN.TXT", 3 }, { "", 0 },
        { "C:\\X.TXT", -1 }, { "C:X.TXT", -1 }, { "\\X.TXT", -1 }, { "..\\X.TXT", -1 },
        { "AIDE\\..\\..\\X", -1 }, { "AIDE/../X", -1 }, { "...\\X", -1 }, { "AIDE\\", -1 },
        { "*.TXT", -1 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.count, CountComponents(c.value, static_cast<int32_t>(strlen(c.value))))
            << c.value;
}

TEST(RootLength, DriveOrShareAndNothingElse)
{
    const struct { const char *path; int32_t length; } cases[] = {
        { "C:\\", 3 }, { "c:\\Morvane", 3 }, { "\\\\srv\\part\\Morvane", 11 },
        { "\\\\srv\\part", 10 }, { "\\\\srv", 0 }, { "C:Morvane", 0 }, { "1:\\x", 0 },
        { "\\Morvane", 0 }, { "", 0 },
        // An empty server or share name is no root.
        { "\\\\\\part\\M", 0 }, { "\\\\srv\\\\M", 0 }, { "\\\\srv\\", 0 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.length, RootLength(c.path)) << c.path;
}
