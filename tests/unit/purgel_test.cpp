// The uninstaller's folder rules that no scenario reaches: how its command
// line is split, which folder names and list values it refuses, short names
// and other users' profiles.
#include <gtest/gtest.h>
#include <cstring>
#include <string>

#include "purgel.h"
#include "purgel_res.h"
#include "scratch.h"

namespace {

std::string Folder(const std::string &commandLine)
{
    char dir[MAX_PATH];
    switch (TakeFolder(commandLine.c_str(), dir, sizeof dir)) {
    case FOLDER_OK: return dir;
    case FOLDER_NONE: return "<none>";
    default: return "<too long>";
    }
}

} // namespace

TEST(TakeFolder, EverythingAfterTheFirstSlashBehindTheProgram)
{
    EXPECT_EQ("C:\\Program Files\\Morvane", Folder("C:\\WINDOWS\\Purgel.exe /C:\\Program Files\\Morvane"));
    EXPECT_EQ("C:\\a b", Folder("\"C:/Mes outils/Purgel.exe\" /\"C:\\a b\\\" \t"));
    EXPECT_EQ("C:\\a\\", Folder("P.EXE /C:\\a\\\\"));
    EXPECT_EQ("C:\\", Folder("P.EXE /C:\\"));
    EXPECT_EQ("C:\\x\\y", Folder("P.EXE x /C:/x/y"));
    EXPECT_EQ("<none>", Folder("P.EXE"));
    EXPECT_EQ("<none>", Folder("C:/WIN/P.EXE"));
    EXPECT_EQ("<none>", Folder("P.EXE /\"  "));
    EXPECT_EQ("<too long>", Folder("P.EXE /C:\\" + std::string(300, 'x')));
}

// "S /" right after the first "/" is the unattended switch, in either case,
// and so is a lone "S"; anything else there is the start of the folder.
TEST(TakeFolder, UnattendedSwitchBeforeTheFolder)
{
    EXPECT_EQ("C:\\a b", Folder("P.EXE /S /C:\\a b"));
    EXPECT_TRUE(IsQuietCommand("P.EXE /s /C:\\a b"));
    EXPECT_EQ("<none>", Folder("P.EXE /S "));
    EXPECT_TRUE(IsQuietCommand("\"C:/x y/P.EXE\" /S "));
    EXPECT_EQ("S\\C:\\a", Folder("P.EXE /S/C:\\a"));
    EXPECT_FALSE(IsQuietCommand("P.EXE /S/C:\\a"));
    EXPECT_FALSE(IsQuietCommand("P.EXE /Sauvegarde /C:\\a"));
    EXPECT_FALSE(IsQuietCommand("C:\\WINDOWS\\Purgel.exe /C:\\S /x"));
}

TEST(CheckForm, OnlyAFullPlainFolderBelowARoot)
{
    const struct { const char *dir; UINT id; } cases[] = {
        { "C:\\Program Files\\Morvane", 0 }, { "\\\\serveur\\part\\Morvane", 0 },
        { "Morvane", IDS_NOTFULL }, { "C:Morvane", IDS_NOTFULL }, { "\\Morvane", IDS_NOTFULL },
        { "\\\\serveur", IDS_NOTFULL },
        { "C:\\", IDS_ROOT }, { "\\\\serveur\\part", IDS_ROOT },
        { "C:\\a\\..\\windows", IDS_BADNAME }, { "C:\\a\\.", IDS_BADNAME },
        { "C:\\windows.", IDS_BADNAME }, { "C:\\windows ", IDS_BADNAME },
        { "C:\\\\windows", IDS_BADNAME }, { "C:\\Morv*", IDS_BADNAME },
        { "\\\\?\\C:\\Morvane", IDS_BADNAME }, { "\\\\.\\pipe\\x", IDS_BADNAME },
        { "C:\\a:flux", IDS_BADNAME },
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.id, CheckForm(c.dir)) << c.dir;
}

TEST(CheckDestination, ShortNameOfTheProgramsDirectoryIsRefused)
{
    char shortName[MAX_PATH];
    ASSERT_NE(0u, GetShortPathNameA("C:\\Program Files", shortName, sizeof shortName));
    ASSERT_STRNE("C:\\Program Files", shortName);
    strcpy(Purge.szDir, shortName);
    strcpy(Purge.szListName, "PURGEL.LST");
    EXPECT_EQ(static_cast<UINT>(IDS_SYSTEMDIR), CheckDestination());
}

TEST(IsSystemFolder, EveryProfileBesideTheUsersOwnButNotAFolderInside)
{
    char profile[MAX_PATH];
    ASSERT_NE(0u, GetEnvironmentVariableA("USERPROFILE", profile, sizeof profile));
    std::string own = profile;
    std::string other = own.substr(0, own.rfind('\\') + 1) + "Quelqu'un";
    EXPECT_TRUE(IsSystemFolder(own.c_str()));
    EXPECT_TRUE(IsSystemFolder(other.c_str()));
    EXPECT_FALSE(IsSystemFolder((own + "\\Morvane").c_str()));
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
