// Start-menu links: fields taken from [Groupe] lines, links saved and read
// back, and the whole step against a programs folder of the test's own.
#include <gtest/gtest.h>
#include <shlobj.h>
#include <cstring>
#include <string>
#include <vector>
#include "state.h"
#include "shell.h"
#include "resource.h"
#include "msgbox.h"
#include "scratch.h"

namespace {
// Fields of a saved link as read back; index and show start at -1 and keep it when the link does
// not load.
struct Link {
    std::string path, description, icon;
    int index = -1, show = -1;
};

// Loads a saved link the way the shell does; path "absent" when it cannot.
Link ReadLink(const std::string &file)
{
    Link result;
    // Starts as "absent" so a link that cannot be loaded differs from one whose stored path is
    // empty.
    result.path = "absent";
    // Each call sets COM up and takes it down again with the CoUninitialize below, so callers need
    // no COM setup of their own.
    CoInitialize(nullptr);
    IShellLinkA *link = nullptr;
    IPersistFile *persist = nullptr;
    WCHAR wide[MAX_PATH];
    // IPersistFile::Load takes a wide path, so the ANSI name is converted with the ANSI code page.
    MultiByteToWideChar(CP_ACP, 0, file.c_str(), -1, wide, MAX_PATH);
    // The && chain runs each call only if the one before succeeded; the Release calls below are
    // guarded because either pointer may never have been filled.
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IShellLinkA, reinterpret_cast<void **>(&link))) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&persist))) &&
        SUCCEEDED(persist->Load(wide, STGM_READ))) {
        char text[MAX_PATH];
        // Emptied before each getter so that a getter which writes nothing leaves an empty text
        // rather than the previous field.
        text[0] = '\0';
        // SLGP_RAWPATH gives the path as stored, without expanding environment variables.
        link->GetPath(text, sizeof text, nullptr, SLGP_RAWPATH);
        result.path = text;
        text[0] = '\0';
        link->GetDescription(text, sizeof text);
        result.description = text;
        text[0] = '\0';
        link->GetIconLocation(text, sizeof text, &result.index);
        result.icon = text;
        link->GetShowCmd(&result.show);
    }
    // Both interfaces are released before COM is uninitialized.
    if (persist)
        persist->Release();
    if (link)
        link->Release();
    CoUninitialize();
    return result;
}

bool Exists(const std::string &path)
{
    // Any attributes count, so a folder exists as much as a file.
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The 0x55 fill makes any field that ReadLinkFields leaves unwritten show as that pattern rather
// than as zeros, so the empty-text checks mean something.
LinkFields Fields(const char *value, const char *key = "K.lnk")
{
    LinkFields fields;
    memset(&fields, 0x55, sizeof fields);
    EXPECT_EQ(0, ReadLinkFields("C:\\Produit", "C:\\Menu\\App", key, value, &fields)) << value;
    return fields;
}
}

TEST(LinkFieldsTest, ExampleLineGivesTargetFileDescriptionAndIcon)
{
    LinkFields f = Fields("%\\NOTES.TXT,Notes du produit,%\\NOTES.TXT,0", "Notes.lnk");
    EXPECT_STREQ("C:\\Produit\\NOTES.TXT", f.target);
    EXPECT_STREQ("C:\\Menu\\App\\Notes.lnk", f.linkFile);
    EXPECT_STREQ("Notes du produit", f.description);
    // The icon path keeps what follows the "%": with "%\NOTES.TXT" that gives the directory, its
    // separator, then "\NOTES.TXT", a doubled backslash that the target does not have.
    EXPECT_STREQ("C:\\Produit\\\\NOTES.TXT", f.iconPath);
    EXPECT_EQ(0, f.iconIndex);
}

TEST(LinkFieldsTest, MissingFieldsAreEmptyAndIconPathIsKeptUnlessItStartsWithPercent)
{
    LinkFields f = Fields("%\\BIN\\PROG.EXE");
    EXPECT_STREQ("C:\\Produit\\BIN\\PROG.EXE", f.target);
    EXPECT_STREQ("", f.description);
    EXPECT_STREQ("", f.iconPath);
    EXPECT_EQ(0, f.iconIndex);

    f = Fields("..A.EXE,,D:\\ICONS\\A.ICO,3");
    EXPECT_STREQ("C:\\Produit\\A.EXE", f.target);  // the two first characters are not read
    EXPECT_STREQ("", f.description);
    EXPECT_STREQ("D:\\ICONS\\A.ICO", f.iconPath);
    EXPECT_EQ(3, f.iconIndex);

    // Fields after the fourth are ignored.
    f = Fields("%\\A.EXE,Desc,%ICO\\A.ICO,1,extra");
    EXPECT_STREQ("C:\\Produit\\ICO\\A.ICO", f.iconPath);
    EXPECT_EQ(1, f.iconIndex);
}

TEST(LinkFieldsTest, IconIndexIsReadLikeAtoi)
{
    // Leading blanks are skipped, a non-digit gives 0, a sign is kept, and the number stops at the
    // next comma.
    EXPECT_EQ(12, Fields("%\\A,B,C,  12").iconIndex);
    EXPECT_EQ(0, Fields("%\\A,B,C,x").iconIndex);
    EXPECT_EQ(-3, Fields("%\\A,B,C,-3").iconIndex);
    EXPECT_EQ(7, Fields("%\\A,B,C,7,8").iconIndex);
}

// Lines that cannot name a link are refused rather than read past their end.
TEST(LinkFieldsTest, ShortValuesAndNamelessLinesAreRefused)
{
    LinkFields f;
    // An empty value and a lone "%" are too short for the two characters skipped, and an empty key
    // names no file; all give -1.
    EXPECT_EQ(-1, ReadLinkFields("C:\\P", "C:\\M", "K.lnk", "", &f));
    EXPECT_EQ(-1, ReadLinkFields("C:\\P", "C:\\M", "K.lnk", "%", &f));
    EXPECT_EQ(-1, ReadLinkFields("C:\\P", "C:\\M", "", "%\\A.EXE", &f));
    // "%\" is the shortest value taken; the target is the directory plus a separator.
    EXPECT_EQ(0, ReadLinkFields("C:\\P", "C:\\M", "K.lnk", "%\\", &f));
    EXPECT_STREQ("C:\\P\\", f.target);
}

// The longest directory and value the state holds fit whole.
TEST(LinkFieldsTest, LongestPartsAreNotCut)
{
    // 127 characters is the longest each part is given; the target comes to 127 + 1 + 125 = 253
    // characters and the link file to 127 + 1 + 127 = 255.
    std::string dest(127, 'D'), field(125, 'F'), key(127, 'K'), folder(127, 'M');
    std::string value = "%\\" + field;
    LinkFields f;
    ASSERT_EQ(0, ReadLinkFields(dest.c_str(), folder.c_str(), key.c_str(), value.c_str(), &f));
    EXPECT_EQ(dest + "\\" + field, f.target);
    EXPECT_EQ(folder + "\\" + key, f.linkFile);

    // An icon path of "%" and 120 characters gives 127 + 1 + 120 = 248 characters.
    value = "%\\A,B,%" + std::string(120, 'I');
    ASSERT_EQ(0, ReadLinkFields(dest.c_str(), "M", "K", value.c_str(), &f));
    EXPECT_EQ(dest + "\\" + std::string(120, 'I'), f.iconPath);
}

TEST(CreateShellLinkTest, SavesEveryFieldAndFailsWithANegativeResult)
{
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::string dir = std::string(temp) + "MorvaneLinkTest";
    // Clears what an earlier run left, so that CreateDirectoryA can succeed.
    RemoveTree(dir);
    ASSERT_TRUE(CreateDirectoryA(dir.c_str(), nullptr));
    std::string file = dir + "\\Notes.lnk";

    // A negative icon index is saved and read back unchanged.
    EXPECT_EQ(0, CreateShellLink("C:\\Produit\\NOTES.TXT", file.c_str(), "Notes du produit",
                                 "C:\\Produit\\\\NOTES.TXT", -3));
    Link link = ReadLink(file);
    EXPECT_EQ("C:\\Produit\\NOTES.TXT", link.path);
    EXPECT_EQ("Notes du produit", link.description);
    EXPECT_EQ("C:\\Produit\\\\NOTES.TXT", link.icon);
    EXPECT_EQ(-3, link.index);
    EXPECT_EQ(SW_SHOWNORMAL, link.show);

    // The "missing" folder is never made, so the save must fail and leave no file.
    std::string nowhere = dir + "\\missing\\X.lnk";
    EXPECT_LT(CreateShellLink("C:\\X.EXE", nowhere.c_str(), "", "", 0), 0);
    EXPECT_FALSE(Exists(nowhere));
    RemoveTree(dir);
}

namespace {
const char kScratch[] = "Software\\MorvaneShellUnitTest";

// Deletes children first, so a key is empty by the time RegDeleteKeyA removes it.
void DeleteKeyTree(HKEY root, const std::string &path)
{
    HKEY key;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return;
    char name[256];
    // Always asks for index 0, because the recursive call has deleted the previous child and the
    // next one moves into its place.
    while (RegEnumKeyA(key, 0, name, sizeof name) == ERROR_SUCCESS)
        DeleteKeyTree(root, path + "\\" + name);
    RegCloseKey(key);
    RegDeleteKeyA(root, path.c_str());
}
// Made under the scratch key, where HKEY_CURRENT_USER leads once it is overridden.
const char kShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// The Start-menu step against a programs folder of the test's own: the
// current user's hive is redirected to a scratch key for the process.
class StartMenuTest : public ::testing::Test {
protected:
    HWND window = nullptr;
    MessageBoxAnswerer boxes;
    // Stays open for the whole test: the override and SetPrograms both go through it.
    HKEY scratch = nullptr;
    std::string programs;
    // Held by the fixture because Globals.pScript points into its characters.
    std::string script;

    void SetUp() override
    {
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        programs = std::string(temp) + "MorvaneShellPrograms";
        RemoveTree(programs);
        CreateDirectoryA(programs.c_str(), nullptr);

        // The Programs value is written through the scratch handle before the override; after
        // RegOverridePredefKey, this process reads HKEY_CURRENT_USER from the scratch key.
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, kScratch, 0, nullptr, 0,
                                                 KEY_ALL_ACCESS, nullptr, &scratch, nullptr));
        SetPrograms(programs.c_str());
        ASSERT_EQ(ERROR_SUCCESS, RegOverridePredefKey(HKEY_CURRENT_USER, scratch));

        // Uses the default procedure, so posted step messages only queue up for Run to collect.
        window = CreateCaptureKeepingWindow(DefWindowProcA);
        Globals.hInstance = GetModuleHandleA(nullptr);
        Globals.hwndMain = window;
        Globals.errorCount = 0;
        strcpy(Globals.szApplication, "Morvane Test");
        strcpy(Globals.szDestDir, "C:\\Produit");
        strcpy(Globals.szClassName, "Install");
        strcpy(Globals.szGroupSection, "Groupe");
    }

    void TearDown() override
    {
        DestroyWindow(window);
        // The override is undone first, so that HKEY_CURRENT_USER in DeleteKeyTree names the real
        // hive that holds the scratch key.
        RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        RegCloseKey(scratch);
        DeleteKeyTree(HKEY_CURRENT_USER, kScratch);
        RemoveTree(programs);
        // Cleared because it points into script, which ends with the fixture.
        Globals.pScript = nullptr;
        Globals.hwndMain = nullptr;
    }

    void SetPrograms(const char *folder)
    {
        HKEY key;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(scratch, kShellFolders, 0, nullptr, 0,
                                                 KEY_SET_VALUE, nullptr, &key, nullptr));
        RegSetValueExA(key, "Programs", 0, REG_SZ, reinterpret_cast<const BYTE *>(folder),
                       static_cast<DWORD>(strlen(folder) + 1));
        RegCloseKey(key);
    }

    // Runs the step with the capture taken, as the sequencer does; returns
    // the step messages it posted.
    std::vector<UINT> Run(const std::string &text)
    {
        script = text;
        Globals.pScript = &script[0];
        Globals.scriptPos = 0;
        // The step must release the capture; the check after the call proves it.
        SetCapture(window);
        EXPECT_EQ(window, GetCapture());
        MakeStartMenuLinks(window);
        EXPECT_EQ(nullptr, GetCapture());
        std::vector<UINT> steps;
        MSG msg;
        // Only messages for this window in the step range are taken, and removing them keeps them
        // from reaching a later test.
        while (PeekMessageA(&msg, window, WM_USER, WM_USER + 100, PM_REMOVE))
            steps.push_back(msg.message);
        return steps;
    }

    std::string Folder() const { return programs + "\\Morvane Test"; }

    static std::string Loaded(UINT id, const std::string &argument)
    {
        char format[256];
        char text[512];
        LoadStringA(GetModuleHandleA(nullptr), id, format, sizeof format);
        // Puts the argument into the resource's format to give the expected box text.
        wsprintfA(text, format, argument.c_str());
        return text;
    }
};
}

TEST_F(StartMenuTest, MakesTheFolderAndOneLinkPerLineUpToAComment)
{
    // The [Install] section is passed over; NoValue has no value and Short.lnk is too short, so
    // neither makes a link; the comment ends the list, so After.lnk is never made.
    std::vector<UINT> steps = Run(
        "[Install]\nApplication=Morvane Test\n"
        "[Groupe]\r\n"
        "Notes.lnk=%\\NOTES.TXT,Notes du produit,%\\NOTES.TXT,0\r\n"
        "Morvane=%\\MORVANE.EXE,Morvane,C:\\ICONS\\M.ICO,  2\r\n"
        "NoValue.lnk\r\n"
        "Short.lnk=%\r\n"
        "Bare.lnk=%\\BARE.EXE\r\n"
        "; the list ends here\r\n"
        "After.lnk=%\\AFTER.EXE,After,,0\r\n"
        "[Fichiers]\r\n");
    // The step posts exactly one message, which moves the sequence on.
    EXPECT_EQ(std::vector<UINT>{UM_REGISTER}, steps);
    EXPECT_EQ(0, Globals.errorCount);
    EXPECT_TRUE(boxes.Seen().empty());

    Link notes = ReadLink(Folder() + "\\Notes.lnk");
    EXPECT_EQ("C:\\Produit\\NOTES.TXT", notes.path);
    EXPECT_EQ("Notes du produit", notes.description);
    EXPECT_EQ("C:\\Produit\\\\NOTES.TXT", notes.icon);
    EXPECT_EQ(0, notes.index);

    // A key without ".lnk" names the file exactly.
    Link plain = ReadLink(Folder() + "\\Morvane");
    EXPECT_EQ("C:\\Produit\\MORVANE.EXE", plain.path);
    // An icon path without "%" is kept as written, and "  2" is read as 2.
    EXPECT_EQ("C:\\ICONS\\M.ICO", plain.icon);
    EXPECT_EQ(2, plain.index);

    EXPECT_EQ("C:\\Produit\\BARE.EXE", ReadLink(Folder() + "\\Bare.lnk").path);
    EXPECT_FALSE(Exists(Folder() + "\\NoValue.lnk"));
    EXPECT_FALSE(Exists(Folder() + "\\Short.lnk"));
    EXPECT_FALSE(Exists(Folder() + "\\After.lnk"));
}

TEST_F(StartMenuTest, ReusesAnExistingFolderAndAFirstCommentMakesNoLink)
{
    // A folder that already exists is no error.
    ASSERT_TRUE(CreateDirectoryA(Folder().c_str(), nullptr));
    // A comment as the first line of the section makes no link at all.
    EXPECT_EQ(std::vector<UINT>{UM_REGISTER}, Run("[Groupe]\n;\nA.lnk=%\\A.EXE\n"));
    EXPECT_EQ(0, Globals.errorCount);
    EXPECT_TRUE(boxes.Seen().empty());
    EXPECT_FALSE(Exists(Folder() + "\\A.lnk"));

    // Run again with the folder now present: the link is written and its description read back.
    EXPECT_EQ(std::vector<UINT>{UM_REGISTER}, Run("[Groupe]\nA.lnk=%\\A.EXE,Deux\n"));
    EXPECT_EQ("Deux", ReadLink(Folder() + "\\A.lnk").description);
}

// A link that cannot be saved is passed over without a word or a count.
TEST_F(StartMenuTest, LinksThatCannotBeSavedAreNeitherReportedNorCounted)
{
    // Sub is never made, so A.lnk cannot be saved; the line after it is still handled.
    EXPECT_EQ(std::vector<UINT>{UM_REGISTER},
              Run("[Groupe]\nSub\\A.lnk=%\\A.EXE\nB.lnk=%\\B.EXE\n"));
    EXPECT_EQ(0, Globals.errorCount);
    EXPECT_TRUE(boxes.Seen().empty());
    EXPECT_EQ("C:\\Produit\\B.EXE", ReadLink(Folder() + "\\B.lnk").path);
}

TEST_F(StartMenuTest, AFolderThatCannotBeMadeIsReportedAndCounted)
{
    std::string missing = programs + "\\missing";
    // The programs folder named does not exist, so the application folder under it cannot be made
    // and the box names the full path.
    SetPrograms(missing.c_str());
    EXPECT_EQ(std::vector<UINT>{UM_REGISTER}, Run("[Groupe]\nA.lnk=%\\A.EXE\n"));
    EXPECT_EQ(1, Globals.errorCount);
    ASSERT_EQ(1u, boxes.Seen().size());
    EXPECT_EQ("Morvane Test", boxes.Seen()[0].caption);
    EXPECT_EQ(Loaded(IDS_CANTCREATE, missing + "\\Morvane Test"), boxes.Seen()[0].text);
    EXPECT_EQ(BoxIcon::Error, boxes.Seen()[0].icon);
    EXPECT_EQ(window, boxes.Seen()[0].owner);
    // The box opened only after the capture was let go.
    EXPECT_EQ(std::vector<bool>{false}, CapturedAtBox());
}

// Without the programs folder nothing can be made: the user is told which
// folder, and the failure counts so that the closing message does not claim it.
TEST_F(StartMenuTest, UnreadableProgramsValueIsReportedAndCounted)
{
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(scratch, kShellFolders, 0, KEY_SET_VALUE, &key));
    // With no Programs value the box can name only the application, and no folder is made.
    RegDeleteValueA(key, "Programs");
    RegCloseKey(key);
    EXPECT_EQ(std::vector<UINT>{UM_REGISTER}, Run("[Groupe]\nA.lnk=%\\A.EXE\n"));
    EXPECT_EQ(1, Globals.errorCount);
    ASSERT_EQ(1u, boxes.Seen().size());
    EXPECT_EQ("Morvane Test", boxes.Seen()[0].caption);
    EXPECT_EQ(Loaded(IDS_CANTCREATE, "Morvane Test"), boxes.Seen()[0].text);
    EXPECT_EQ(BoxIcon::Error, boxes.Seen()[0].icon);
    EXPECT_EQ(window, boxes.Seen()[0].owner);
    EXPECT_EQ(std::vector<bool>{false}, CapturedAtBox());
    EXPECT_FALSE(Exists(Folder()));
}
