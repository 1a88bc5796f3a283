// The path rule's corners that no scenario reaches: which names are devices
// and which resolved components are plain, and shortcut targets stored
// with ".." or short names (the shell of the test system normalises ".."
// when a link is made, so no installed shortcut carries one).
#include <gtest/gtest.h>
#include <cstring>
#include <string>

#include "pathname.h"
#include "purgel.h"
#include "purgel_res.h"
#include "scratch.h"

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

// A folder whose long name differs from its short one, registered nowhere:
// the refusals run up to the registration, which sets the folder's forms.
TEST(IsOurs, TargetsNormalisedByFullPathAndLongNames)
{
    char temp[MAX_PATH];
    ASSERT_NE(0u, GetTempPathA(sizeof temp, temp));
    std::string parent = std::string(temp) + "pathrule";
    std::string dir = parent + "\\Morvane court";
    RemoveTree(parent);
    ASSERT_TRUE(CreateDirectoryA(parent.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(dir.c_str(), nullptr));
    memset(&Purge, 0, sizeof Purge);
    strcpy(Purge.szDir, dir.c_str());
    strcpy(Purge.szListName, "PURGEL.LST");
    Purge.osVersion.dwOSVersionInfoSize = sizeof Purge.osVersion;
    GetVersionExA(&Purge.osVersion);
    ASSERT_EQ(static_cast<UINT>(IDS_UNREGISTERED), CheckDestination());
    char shortDir[MAX_PATH];
    ASSERT_NE(0u, GetShortPathNameA(dir.c_str(), shortDir, sizeof shortDir));
    ASSERT_STRNE(dir.c_str(), shortDir);

    EXPECT_TRUE(IsOurs((dir + "\\LISEZMOI.TXT").c_str()));
    EXPECT_TRUE(IsOurs((dir + "\\AIDE\\..\\LISEZMOI.TXT").c_str()));
    EXPECT_FALSE(IsOurs((dir + "\\..\\Autre\\autre.exe").c_str()));
    EXPECT_FALSE(IsOurs((dir + " bis\\autre.exe").c_str()));
    EXPECT_TRUE(IsOurs((std::string(shortDir) + "\\LISEZMOI.TXT").c_str()));
    // Once the folder has gone, its short name no longer resolves.
    RemoveTree(parent);
    EXPECT_TRUE(IsOurs((std::string(shortDir) + "\\AIDE\\GUIDE.TXT").c_str()));
    EXPECT_FALSE(IsOurs((std::string(shortDir) + "\\..\\Autre\\autre.exe").c_str()));
}
