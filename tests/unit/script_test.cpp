// Loading the install script from real files, and the reports of FileRead
// and FindSection when something is missing.
#include <gtest/gtest.h>
#include <string>

#include "msgbox.h"
#include "resource.h"
#include "script.h"
#include "state.h"

namespace {

std::string TempDir()
{
    // GetTempPathA returns the folder with a trailing backslash, so callers append file names
    // directly.
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    return dir;
}

// A file in the temporary directory, deleted with the object.
class TempFile {
public:
    explicit TempFile(const std::string &bytes)
    {
        char path[MAX_PATH];
        // A unique value of 0 makes GetTempFileNameA create the empty file, which CREATE_ALWAYS
        // then truncates and rewrites.
        GetTempFileNameA(TempDir().c_str(), "inf", 0, path);
        path_ = path;
        HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        // For an empty file WriteFile is skipped; written stays 0 and the size check still holds.
        if (!bytes.empty())
            WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
        EXPECT_EQ(bytes.size(), written);
    }
    ~TempFile() { DeleteFileA(path_.c_str()); }
    const char *path() const { return path_.c_str(); }

private:
    std::string path_;
};

class ScriptTest : public ::testing::Test {
protected:
    // Every test starts with Globals.hInstance set to the test executable's module.
    void SetUp() override { Globals.hInstance = GetModuleHandleA(nullptr); }
    void TearDown() override
    {
        // FileRead leaves its block locked once, so one unlock comes before the free. Failed loads
        // leave block_ null and nothing to release.
        if (block_) {
            GlobalUnlock(block_);
            GlobalFree(block_);
        }
    }
    // Loads with caption "Install" and no owner window; returns 0 on success and -1 after
    // reporting a failure.
    int32_t Load(const char *path) { return FileRead("Install", nullptr, path, &block_, &text_); }

    HGLOBAL block_ = nullptr;
    char *text_ = nullptr;
};

void ExpectOneBox(const MessageBoxAnswerer &boxes, const std::string &text, BoxIcon icon,
                  const char *caption = "Install")
{
    // Exactly one box, with the caption, text and a single OK button. Icons are compared by name
    // so that a failure prints readable names.
    ASSERT_EQ(1u, boxes.Seen().size());
    const BoxRecord &box = boxes.Seen()[0];
    EXPECT_EQ(caption, box.caption);
    EXPECT_EQ(text, box.text);
    EXPECT_STREQ(BoxIconName(icon), BoxIconName(box.icon));
    EXPECT_EQ(std::vector<int>{IDOK}, box.buttons);
}

} // namespace

TEST_F(ScriptTest, LoadsTheWholeFileFollowedByAZero)
{
    // Non-ASCII bytes and no final line feed; the file must come back byte for byte with a zero
    // after it, so the block holds at least one extra byte.
    std::string bytes = "[Install]\r\nTitre=Morvane\r\n\xe9t\xe9\n[Fichiers]";
    TempFile file(bytes);
    MessageBoxAnswerer boxes;
    ASSERT_EQ(0, Load(file.path()));
    EXPECT_TRUE(boxes.Seen().empty());
    ASSERT_NE(nullptr, block_);
    ASSERT_NE(nullptr, text_);
    EXPECT_EQ(bytes, std::string(text_, bytes.size()));
    EXPECT_EQ('\0', text_[bytes.size()]);
    EXPECT_GE(GlobalSize(block_), bytes.size() + 1);
    // Left locked for the whole run; the pointer is that lock's.
    EXPECT_EQ(1u, GlobalFlags(block_) & GMEM_LOCKCOUNT);
    // Locking again must yield the same pointer; the unlock restores the count of one that
    // TearDown expects.
    EXPECT_EQ(text_, GlobalLock(block_));
    GlobalUnlock(block_);
}

TEST_F(ScriptTest, ZeroByteInsideTheFileEndsTheScript)
{
    std::string bytes = std::string("[Install]\nA=1\n\0[Fichiers]\nF=x\n", 30);
    TempFile file(bytes);
    MessageBoxAnswerer boxes;
    ASSERT_EQ(0, Load(file.path()));
    EXPECT_EQ(bytes, std::string(text_, bytes.size()));
    int32_t position = -1;
    // FileRead keeps all 30 bytes, but FindSection stops at the zero at offset 14. A report flag
    // of 0 means no box.
    EXPECT_EQ(-1, FindSection("Install", nullptr, "Fichiers", 0, text_, &position));
    EXPECT_EQ(14, position);
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(ScriptTest, EmptyFileLoadsAndHasNoInstallSection)
{
    TempFile file("");
    MessageBoxAnswerer boxes;
    ASSERT_EQ(0, Load(file.path()));
    EXPECT_TRUE(boxes.Seen().empty());
    EXPECT_EQ('\0', text_[0]);
    int32_t position = -1;
    // The empty file still loads as a lone terminator; with the report flag at 1, the miss shows
    // an information box naming the section.
    EXPECT_EQ(-1, FindSection("Install", nullptr, "Install", 1, text_, &position));
    EXPECT_EQ(0, position);
    ExpectOneBox(boxes, "La section [Install] n'existe pas !", BoxIcon::Information);
}

TEST_F(ScriptTest, MissingFileIsReportedWithItsPath)
{
    std::string path = TempDir() + "absent-morvane.INF";
    MessageBoxAnswerer boxes;
    EXPECT_EQ(-1, Load(path.c_str()));
    EXPECT_EQ(nullptr, block_);
    ExpectOneBox(boxes, "Ne peut ouvrir \"" + path + "\" !", BoxIcon::Error);
}

TEST_F(ScriptTest, LongestPathIsReportedWhole)
{
    // 3 + 200 + 1 + 51 + 4 = 259 characters, one under MAX_PATH. The box must show the path whole,
    // and its caption follows the first argument of FileRead.
    std::string path = "C:\\" + std::string(200, 'r') + "\\" + std::string(51, 's') + ".INF";
    ASSERT_EQ(259u, path.size());
    MessageBoxAnswerer boxes;
    EXPECT_EQ(-1, FileRead("Titre", nullptr, path.c_str(), &block_, &text_));
    ExpectOneBox(boxes, "Ne peut ouvrir \"" + path + "\" !", BoxIcon::Error, "Titre");
}

TEST_F(ScriptTest, FileHeldExclusivelyCannotBeOpened)
{
    TempFile file("[Install]\n");
    // A share mode of 0 makes FileRead's own open fail, which is reported like a missing file.
    HANDLE held = CreateFileA(file.path(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    MessageBoxAnswerer boxes;
    EXPECT_EQ(-1, Load(file.path()));
    CloseHandle(held);
    ExpectOneBox(boxes, std::string("Ne peut ouvrir \"") + file.path() + "\" !", BoxIcon::Error);
}

TEST_F(ScriptTest, ShortReadIsReportedNotTakenAsTheScript)
{
    // A kernel attribute file claims 4096 bytes and reads back a few: the
    // read comes back short, which is a failure, not a shorter script.
    const char path[] = "Z:\\sys\\devices\\system\\cpu\\online";
    if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "no /sys on this host";
    MessageBoxAnswerer boxes;
    EXPECT_EQ(-1, Load(path));
    EXPECT_EQ(nullptr, block_);
    ExpectOneBox(boxes, std::string("Ne peut lire \"") + path + "\" !", BoxIcon::Error);
}

TEST_F(ScriptTest, FileTooLargeForMemoryIsReported)
{
    // Sparse files: one whose block cannot be allocated in a 32-bit process,
    // and one whose length does not fit a signed 32-bit count at all.
    struct { LONG high; DWORD low; const char *expected; } cases[] = {
        {0, 0x7FFFFFF0u, "FileRead: Ne peut allouer la m\xe9moire !"},
        {1, 0x10u, nullptr},
    };
    // Each case uses a fresh file; setting the file pointer with a high part and calling
    // SetEndOfFile grows it to that 64-bit length without writing data.
    for (const auto &c : cases) {
        TempFile file("");
        HANDLE handle = CreateFileA(file.path(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                                    nullptr);
        LONG high = c.high;
        SetFilePointer(handle, static_cast<LONG>(c.low), &high, FILE_BEGIN);
        BOOL sized = SetEndOfFile(handle);
        CloseHandle(handle);
        ASSERT_TRUE(sized) << "cannot make a sparse file of that size here";
        MessageBoxAnswerer boxes;
        EXPECT_EQ(-1, Load(file.path()));
        EXPECT_EQ(nullptr, block_);
        // The first case, just under 2 GiB, expects the allocation message; the second, 4 GiB plus
        // 16 bytes, expects the read message with the path.
        std::string expected = c.expected ? c.expected
                                          : "Ne peut lire \"" + std::string(file.path()) + "\" !";
        ExpectOneBox(boxes, expected, BoxIcon::Error);
    }
}

TEST_F(ScriptTest, FindSectionReportsOnlyWhenAsked)
{
    const char text[] = "[Install]\r\nTitre=x\r\n[Groupe]\r\n";
    MessageBoxAnswerer boxes;
    int32_t position = -1;
    // The text is 30 bytes and "[Groupe]\r\n" ends at 30, so a found section with an empty body
    // puts position on the terminator; the silent miss leaves it there too.
    EXPECT_EQ(0, FindSection("Install", nullptr, "Groupe", 1, text, &position));
    EXPECT_EQ(30, position);
    EXPECT_EQ(-1, FindSection("Install", nullptr, "Fichiers", 0, text, &position));
    EXPECT_EQ(30, position);
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(ScriptTest, MissingSectionBoxUsesCallersCaptionAndOwner)
{
    // The box must record this window as its owner. Only the handle value is compared, so
    // destroying the window before the check does no harm.
    HWND owner = CreateWindowExA(0, "STATIC", "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 Globals.hInstance, nullptr);
    ASSERT_NE(nullptr, owner);
    MessageBoxAnswerer boxes;
    int32_t position = -1;
    EXPECT_EQ(-1, FindSection("Install", owner, "Fichiers", 1, "[Install]\n", &position));
    DestroyWindow(owner);
    ExpectOneBox(boxes, "La section [Fichiers] n'existe pas !", BoxIcon::Information);
    EXPECT_EQ(owner, boxes.Seen()[0].owner);
}
