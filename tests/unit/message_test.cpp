// The two message functions: texts from the string table, formatting, the
// box's caption, buttons and icon, and the button that comes back.
#include <gtest/gtest.h>
#include <cstdint>
#include <string>

#include "message.h"
#include "msgbox.h"
#include "resource.h"

// The test executable's own handle, whose string table holds the IDS_ texts.
static HINSTANCE Self() { return GetModuleHandleA(nullptr); }

TEST(ShowMessage, ShowsTheTextAsItStands)
{
    // While this lives, each box is answered in-thread, so ShowMessage returns without anyone
    // pressing a button.
    MessageBoxAnswerer boxes;
    ShowMessage(Self(), "Installation de Morvane", nullptr, IDS_NOPROGMAN, MB_ICONERROR);
    ASSERT_EQ(1u, boxes.Seen().size());
    const BoxRecord &box = boxes.Seen()[0];
    EXPECT_EQ("Installation de Morvane", box.caption);
    EXPECT_EQ("Impossible de communiquer avec le Gestionnaire de Programmes !", box.text);
    // No buttons were asked for, so the box shows OK alone; the owner stays null because null was
    // passed.
    EXPECT_EQ(std::vector<int>{IDOK}, box.buttons);
    EXPECT_STREQ("Error", BoxIconName(box.icon));
    EXPECT_EQ(nullptr, box.owner);
}

TEST(ShowMessage, LongestProgmanTextIsWhole)
{
    MessageBoxAnswerer boxes;
    // The longest text in the table must come back in full, not cut by a buffer.
    ShowMessage(Self(), "Install", nullptr, IDS_DDELOCK, MB_ICONERROR);
    ASSERT_EQ(1u, boxes.Seen().size());
    EXPECT_EQ("Impossible d'acc\xe9" "der au buffer allou\xe9 pour communiquer avec le "
              "Gestionnaire de Programmes !",
              boxes.Seen()[0].text);
}

TEST(ShowMessageArg, TextWithoutConversionIgnoresItsArgument)
{
    MessageBoxAnswerer boxes;
    // The IDS_DONE_WIN32S text has no "%s", so "Morvane" is not shown anywhere.
    ShowMessageArg(Self(), "Titre", nullptr, IDS_DONE_WIN32S, "Morvane", MB_ICONINFORMATION);
    // Not a text at all: a text without "%s" must not read it.
    ShowMessageArg(Self(), "Titre", nullptr, IDS_CANCELLED, reinterpret_cast<const void *>(1),
                   MB_ICONINFORMATION);
    ASSERT_EQ(2u, boxes.Seen().size());
    EXPECT_EQ("Installation termin\xe9" "e normalement.", boxes.Seen()[0].text);
    EXPECT_EQ("Titre", boxes.Seen()[0].caption);
    EXPECT_STREQ("Information", BoxIconName(boxes.Seen()[0].icon));
    EXPECT_EQ("Installation abandonn\xe9" "e.", boxes.Seen()[1].text);
}

TEST(ShowMessageArg, FormatsTheArgumentIntoTheText)
{
    MessageBoxAnswerer boxes;
    ShowMessageArg(Self(), "Titre", nullptr, IDS_DONE_WIN95, "Morvane 2", MB_ICONINFORMATION);
    ShowMessageArg(Self(), "Install", nullptr, IDS_CANTALLOC, "FileRead", MB_ICONERROR);
    // A null argument for a "%s" text formats as an empty text.
    ShowMessageArg(Self(), "Install", nullptr, IDS_NOSECTION, nullptr, MB_ICONINFORMATION);
    ASSERT_EQ(3u, boxes.Seen().size());
    EXPECT_EQ("Installation termin\xe9" "e normalement. Un dossier \"Morvane 2\" a \xe9t\xe9 "
              "cr\xe9\xe9 dans votre menu \"D\xe9marrer\\programmes\"...",
              boxes.Seen()[0].text);
    EXPECT_EQ("FileRead: Ne peut allouer la m\xe9moire !", boxes.Seen()[1].text);
    // A missing text argument formats as an empty text.
    EXPECT_EQ("La section [] n'existe pas !", boxes.Seen()[2].text);
}

TEST(ShowMessageArg, NumberArgumentForANumberFormat)
{
    MessageBoxAnswerer boxes;
    // The number travels inside the pointer argument; a negative value sign-extends, and
    // IDS_SIZEFORMAT reads it back as a signed number.
    ShowMessageArg(Self(), "Install", nullptr, IDS_SIZEFORMAT,
                   reinterpret_cast<const void *>(static_cast<intptr_t>(-42)), MB_ICONINFORMATION);
    ASSERT_EQ(1u, boxes.Seen().size());
    EXPECT_EQ("Cette installation requiert -42 Ko.", boxes.Seen()[0].text);
}

TEST(ShowMessageArg, LongestPathIsShownWhole)
{
    std::string path = "C:\\" + std::string(250, 'p') + "\\X.INF";
    // 3 + 250 + 6 = 259 characters, the longest path shown whole.
    ASSERT_EQ(259u, path.size());
    // 264 characters, so the second box shows only the first 259, which is the same text as path.
    std::string tooLong = path + "EXTRA";
    MessageBoxAnswerer boxes;
    ShowMessageArg(Self(), "Install", nullptr, IDS_CANTOPEN, path.c_str(), MB_ICONERROR);
    ShowMessageArg(Self(), "Install", nullptr, IDS_CANTREAD, tooLong.c_str(), MB_ICONERROR);
    ASSERT_EQ(2u, boxes.Seen().size());
    EXPECT_EQ("Ne peut ouvrir \"" + path + "\" !", boxes.Seen()[0].text);
    // Paths are at most 259 characters; anything longer is cut there.
    EXPECT_EQ("Ne peut lire \"" + path + "\" !", boxes.Seen()[1].text);
}

TEST(ShowMessageArg, ReturnsTheButtonPressed)
{
    // Answers are used in order: the first box gets Cancel, the second OK.
    MessageBoxAnswerer boxes({IDCANCEL, IDOK});
    EXPECT_EQ(IDCANCEL, ShowMessageArg(Self(), "Install", nullptr, IDS_CANTWRITE, "D:\\A.TXT",
                                       MB_OKCANCEL | MB_ICONERROR));
    EXPECT_EQ(IDOK, ShowMessageArg(Self(), "Install", nullptr, IDS_CANTCREATE, "D:\\REP",
                                   MB_OKCANCEL | MB_ICONERROR));
    ASSERT_EQ(2u, boxes.Seen().size());
    // Buttons are listed ascending by id, so OK comes before Cancel whatever their order in the
    // box.
    EXPECT_EQ((std::vector<int>{IDOK, IDCANCEL}), boxes.Seen()[0].buttons);
    EXPECT_STREQ("Error", BoxIconName(boxes.Seen()[0].icon));
    EXPECT_EQ("Ne peut \xe9" "crire \"D:\\A.TXT\" !", boxes.Seen()[0].text);
    EXPECT_EQ("Ne peut cr\xe9" "er \"D:\\REP\" !", boxes.Seen()[1].text);
}

TEST(ShowMessageArg, BoxBelongsToTheOwnerGiven)
{
    HWND owner = CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 10, 10, nullptr,
                                 nullptr, Self(), nullptr);
    ASSERT_NE(nullptr, owner);
    MessageBoxAnswerer boxes;
    ShowMessageArg(Self(), "Titre", owner, IDS_FAILED, "Morvane", MB_ICONINFORMATION);
    // Only the handle's value is compared below, so the window can go before the check.
    DestroyWindow(owner);
    ASSERT_EQ(1u, boxes.Seen().size());
    EXPECT_EQ(owner, boxes.Seen()[0].owner);
    EXPECT_EQ("L'installation n'a pas \xe9t\xe9 ex\xe9" "cut\xe9" "e correctement dans sa "
              "totalit\xe9 ! Il est pr\xe9" "f\xe9rable de r\xe9installer apr\xe8s correction !",
              boxes.Seen()[0].text);
}
