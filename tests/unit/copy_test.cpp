// The copy step driven in-process: real files in a scratch tree under C:\,
// the real COPY dialog, the step messages pumped one by one, message boxes
// read and answered in-thread (msgbox.h).
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>
#include "state.h"
#include "resource.h"
#include "install.h"
#include "scan.h"
#include "msgbox.h"
#include "scratch.h"

namespace {

// Bytes that differ from block to block, so that a block written twice,
// skipped or out of order shows.
std::string Pattern(size_t size, unsigned seed)
{
    std::string data(size, '\0');
    // The seed is scaled before the first step, so neighbouring seeds such as 0 and 1 start from
    // far-apart states. Pattern(n, s) is a pure function, so tests rebuild the expected bytes by
    // calling it again with the same arguments.
    uint32_t x = seed * 2654435761u + 1;
    for (auto &c : data) {
        x = x * 1103515245u + 12345u;
        // Each byte takes bits 16 to 23 of the state, not its lowest bits.
        c = static_cast<char>(x >> 16);
    }
    return data;
}

// Creates every parent directory of file, one prefix per backslash. A path ending in a backslash
// therefore also makes its last part a directory, as with the blocking "A.TXT" below. Scanning
// starts at index 3 to skip the drive root "C:\", and every failure, including an existing
// directory, is ignored.
void MakeDirs(const std::string &file)
{
    for (size_t i = 3; i < file.size(); i++)
        if (file[i] == '\\')
            CreateDirectoryA(file.substr(0, i).c_str(), nullptr);
}

void WriteBytes(const std::string &path, const std::string &data)
{
    MakeDirs(path);
    // CREATE_ALWAYS truncates an existing file, so an older, longer file leaves no tail behind.
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    // ASSERT in a void helper returns only from the helper; the calling test goes on but is
    // already marked failed.
    ASSERT_NE(f, INVALID_HANDLE_VALUE) << path;
    DWORD n = 0;
    // WriteFile is skipped for empty data, and n stays 0 to match the expected size.
    if (!data.empty())
        WriteFile(f, data.data(), static_cast<DWORD>(data.size()), &n, nullptr);
    CloseHandle(f);
    ASSERT_EQ(n, data.size()) << path;
}

bool Exists(const std::string &path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string ReadBytes(const std::string &path)
{
    std::string data;
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           0, nullptr);
    // "<missing>" is returned instead of an empty string, so a file that could not be opened never
    // equals an expected empty content.
    if (f == INVALID_HANDLE_VALUE)
        return "<missing>";
    char block[4096];
    DWORD n;
    // Reads in 4096-byte pieces until a read fails or returns zero bytes at end of file.
    while (ReadFile(f, block, sizeof block, &n, nullptr) && n > 0)
        data.append(block, n);
    CloseHandle(f);
    return data;
}

// Only the year varies, with a fixed month, day and hour, so Time(2001) and Time(2002) differ from
// each other and from the current time.
FILETIME Time(int year)
{
    SYSTEMTIME st = {};
    st.wYear = static_cast<WORD>(year);
    st.wMonth = 3;
    st.wDay = 4;
    st.wHour = 5;
    FILETIME ft;
    SystemTimeToFileTime(&st, &ft);
    return ft;
}

bool SameTime(const FILETIME &a, const FILETIME &b)
{
    return CompareFileTime(&a, &b) == 0;
}

// Writes a source file with old, distinct access and write times.
void WriteSource(const std::string &path, const std::string &data)
{
    WriteBytes(path, data);
    // The times are set only after all the data is written, so no later write moves them.
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    FILETIME accessed = Time(2002), written = Time(2001);
    // A null creation time leaves it unchanged. Access (2002) and write (2001) differ, so a copy
    // that swapped them would show.
    SetFileTime(f, nullptr, &accessed, &written);
    CloseHandle(f);
}

// Fills the last-access and last-write times of path. A file that cannot be opened fails the test
// and leaves both outputs unset.
void FileTimes(const std::string &path, FILETIME *accessed, FILETIME *written)
{
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE) << path;
    GetFileTime(f, nullptr, accessed, written);
    CloseHandle(f);
}

// Each test gets a fresh InstallState, a scratch tree root with source "a" and destination "b", a
// hidden main window and the real COPY dialog, all undone in TearDown.
class CopyStep : public ::testing::Test {
protected:
    // root holds the process id, so two runs at once use separate trees. dest is not made by
    // SetUp, which lets tests check that a failed copy made nothing.
    std::string root, src, dest;
    // The script text is kept as a member because Globals.pScript points into its buffer for the
    // whole run.
    std::string script;
    HWND main = nullptr;
    // Every step message taken from the queue during the last Run, in order.
    std::vector<UINT> steps;
    MessageBoxAnswerer answerer;
    // Refers into answerer, so it must be declared after it; it lists the message boxes shown
    // since the last Reset.
    const std::vector<BoxRecord> &boxes = answerer.Seen();
    // When set, it is called just before each UM_NEXTFILE handler, so a test can change the disk
    // between two files.
    std::function<void()> beforeNextFile;

    void SetUp() override
    {
        Globals = InstallState{};
        Globals.hInstance = GetModuleHandleA(nullptr);
        Globals.osVersion.dwPlatformId = VER_PLATFORM_WIN32_NT;
        lstrcpyA(Globals.szClassName, "Install");
        lstrcpyA(Globals.szTitle, "Essai");
        Globals.hbrBar = CreateSolidBrush(RGB(0, 0, 255));
        Globals.hbrGap = CreateSolidBrush(RGB(192, 192, 192));
        root = "C:\\ct" + std::to_string(GetCurrentProcessId());
        // Leftovers of an interrupted earlier run with the same process id are removed first.
        RemoveTree(root);
        src = root + "\\a";
        dest = root + "\\b";
        CreateDirectoryA(root.c_str(), nullptr);
        CreateDirectoryA(src.c_str(), nullptr);
        SetSourceDir(src);
        lstrcpyA(Globals.szDestDir, dest.c_str());
        main = CreateWindowExA(0, "STATIC", "main", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480,
                               nullptr, nullptr, nullptr, nullptr);
        Globals.hwndMain = main;
        // The copy handlers write their texts and bars into this dialog, so it must exist before
        // Run.
        Globals.hwndCopy = CreateDialogParamA(Globals.hInstance, "Copy", main, CopyDlgProc, 0);
        ASSERT_NE(Globals.hwndCopy, nullptr);
    }

    void TearDown() override
    {
        DestroyWindow(Globals.hwndCopy);
        DestroyWindow(main);
        DeleteObject(Globals.hbrBar);
        DeleteObject(Globals.hbrGap);
        RemoveTree(root);
        Globals = InstallState{};
    }

    // The installer lives in dir; its own name is never read.
    void SetSourceDir(const std::string &dir)
    {
        lstrcpyA(Globals.szModulePath, (dir + "\\SETUP.EXE").c_str());
        // The length counts dir plus the backslash after it: "C:\ct12\a" has 9 characters and
        // gives 10, the part of szModulePath before "SETUP.EXE".
        Globals.dirLength = static_cast<int32_t>(dir.size() + 1);
    }

    // Runs the step messages from UM_NEXTFILE on [Fichiers] of lines until
    // the copy leaves the loop; returns that step. Checks on the way that
    // each handler leaves exactly one step queued.
    UINT Run(const std::string &lines, int stopAfterBlocks = -1)
    {
        // The lines sit between their own section header and the next section's header, which ends
        // the list.
        script = "[Fichiers]\r\n" + lines + "[Groupe]\r\n";
        Globals.pScript = &script[0];
        EXPECT_EQ(ScanForSection("Fichiers", Globals.pScript, &Globals.scriptPos), 0);
        // Per-run counters are reset here, but errorCount is not; tests that call Run twice clear
        // it themselves.
        Globals.lineLength = 0;
        Globals.totalDone = 0;
        Globals.cancelled = 0;
        steps.clear();
        // The first step is posted rather than called, so the loop treats it like every later
        // step.
        PostMessageA(main, UM_NEXTFILE, 0, 0);
        int blocks = 0;
        for (;;) {
            MSG msg;
            // Only messages for main in the range UM_START to UM_REPORT are taken. An empty queue
            // means the chain of steps broke.
            if (!PeekMessageA(&msg, main, UM_START, UM_REPORT, PM_REMOVE)) {
                ADD_FAILURE() << "a handler posted no step";
                return 0;
            }
            MSG more;
            // Peeking without removing checks that the handler just run did not post a second
            // step.
            EXPECT_FALSE(PeekMessageA(&more, main, UM_START, UM_REPORT, PM_NOREMOVE))
                << "two steps queued";
            steps.push_back(msg.message);
            if (msg.message == UM_NEXTFILE) {
                if (beforeNextFile)
                    beforeNextFile();
                OnNextFile(main);
            } else if (msg.message == UM_COPYBLOCK) {
                // blocks counts from 0. With stopAfterBlocks at 3, three block handlers run and
                // Stop is clicked before the fourth; the default -1 never matches.
                if (blocks++ == stopAfterBlocks)
                    SendMessageA(Globals.hwndCopy, WM_COMMAND, IDC_STOP, 0);
                OnCopyBlock(main);
            } else {
                // Any step other than the two loop steps ends the run and is returned: UM_ENDCOPY
                // normally, or UM_REPORT after a cancel.
                return msg.message;
            }
        }
    }

    std::string DlgText(int id)
    {
        char text[300];
        GetDlgItemTextA(Globals.hwndCopy, id, text, sizeof text);
        return text;
    }
};

TEST_F(CopyStep, CopiesEveryListedFileByteForByteWithItsTimes)
{
    // The sizes cover no bytes, one byte, exactly one block, several whole blocks and a short last
    // block, some in nested subdirectories.
    const struct { const char *name; size_t size; } files[] = {
        { "EMPTY.TXT", 0 },
        { "ONE.BIN", 1 },
        { "BLOCK.BIN", COPY_BLOCK },
        { "sub\\deep\\THREE.BIN", 3 * COPY_BLOCK },
        { "sub\\MANY.BIN", 40 * COPY_BLOCK + 5 },
    };
    std::string lines;
    int32_t total = 0;
    for (size_t i = 0; i < std::size(files); i++) {
        // Each file gets its own seed, so two files swapped in the copy would not match.
        WriteSource(src + "\\" + files[i].name, Pattern(files[i].size, static_cast<unsigned>(i)));
        lines += std::string("Fichier ") + std::to_string(i) + "=" + files[i].name + "\r\n";
        total += static_cast<int32_t>(files[i].size);
        // Lines that name no file, between the others.
        lines += i == 0 ? "\r\n; commentaire\r\n" : i == 1 ? "texte sans valeur\r\n=\r\n" : "";
    }
    // totalSize is set by hand to the sum of the sizes, so totalDone can be checked against it.
    Globals.totalSize = total;

    EXPECT_EQ(Run(lines), UM_ENDCOPY);

    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Globals.errorCount, 0);
    EXPECT_EQ(Globals.totalDone, total);
    for (size_t i = 0; i < std::size(files); i++) {
        std::string from = src + "\\" + files[i].name, to = dest + "\\" + files[i].name;
        FILETIME fromAccess, fromWrite, toAccess, toWrite;
        FileTimes(from, &fromAccess, &fromWrite);
        FileTimes(to, &toAccess, &toWrite);
        // The write time must stay Time(2001). The access time is compared with the source's as
        // read now, since reading the source may have moved it from Time(2002).
        EXPECT_TRUE(SameTime(toWrite, Time(2001))) << to;
        EXPECT_TRUE(SameTime(toAccess, fromAccess)) << to;
        EXPECT_TRUE(ReadBytes(to) == ReadBytes(from)) << to;
    }
    // One UM_COPYBLOCK per full block, plus the one that finds the end.
    size_t blockSteps = std::count(steps.begin(), steps.end(), static_cast<UINT>(UM_COPYBLOCK));
    // Traced: EMPTY 0+1, ONE 0+1 (its short read meets the end), BLOCK 1+1, THREE 3+1, MANY 40+1
    // including the last 5 bytes, 49 in all.
    EXPECT_EQ(blockSteps, 1u + 1u + 2u + 4u + 41u);
    // The file line shows the last file's value, then its key.
    EXPECT_EQ(DlgText(IDC_FILE), "sub\\MANY.BIN : Fichier 4");
    EXPECT_EQ(DlgText(IDC_FILEPCT), "100 %");
    EXPECT_EQ(DlgText(IDC_TOTALPCT), "100 %");
}

TEST_F(CopyStep, LongerFileInTheWayIsReplacedExactly)
{
    WriteSource(src + "\\DATA.BIN", Pattern(COPY_BLOCK + 10, 1));
    // The destination holds five blocks of other bytes; the copy must overwrite it and shorten it
    // to COPY_BLOCK + 10 bytes.
    WriteBytes(dest + "\\DATA.BIN", Pattern(5 * COPY_BLOCK, 2));
    EXPECT_EQ(Run("Data=DATA.BIN\r\n"), UM_ENDCOPY);
    EXPECT_EQ(Globals.errorCount, 0);
    EXPECT_TRUE(ReadBytes(dest + "\\DATA.BIN") == Pattern(COPY_BLOCK + 10, 1));
}

TEST_F(CopyStep, MissingSourceAndEmptyValueAreCountedWithoutABox)
{
    WriteSource(src + "\\HERE.TXT", "ici");
    // GONE.TXT is absent and "Vide=" names nothing. Each adds one error without a box, and
    // HERE.TXT after them is still copied.
    EXPECT_EQ(Run("Absent=GONE.TXT\r\nVide=\r\nPresent=HERE.TXT\r\n"), UM_ENDCOPY);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Globals.errorCount, 2);
    EXPECT_FALSE(Exists(dest + "\\GONE.TXT"));
    EXPECT_EQ(ReadBytes(dest + "\\HERE.TXT"), "ici");
}

TEST_F(CopyStep, UnopenableDestinationAsksOkOrCancel)
{
    for (const char *name : { "A.TXT", "B.TXT", "C.TXT" })
        WriteSource(src + "\\" + name, name);
    // A directory in the way (a read-only file would not stop a test run as root).
    MakeDirs(dest + "\\A.TXT\\");
    const std::string lines = "A=A.TXT\r\nB=B.TXT\r\n";

    // The answer is queued before Run, because boxes are answered in-thread as they appear.
    answerer.Answer(IDOK);
    EXPECT_EQ(Run(lines), UM_ENDCOPY);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Install");
    EXPECT_EQ(boxes[0].text, "Ne peut ouvrir \"" + dest + "\\A.TXT\" !");
    EXPECT_EQ(boxes[0].buttons, (std::vector<int>{ IDOK, IDCANCEL }));
    EXPECT_EQ(Globals.errorCount, 1);
    // OK goes on to the next file.
    EXPECT_EQ(ReadBytes(dest + "\\B.TXT"), "B.TXT");

    // Cancel leaves the loop for the closing message; nothing after is copied.
    DeleteFileA((dest + "\\B.TXT").c_str());
    // Reset clears the recorded boxes and queues Cancel. A.TXT is still a directory, so the same
    // box comes again.
    answerer.Reset({ IDCANCEL });
    Globals.errorCount = 0;
    EXPECT_EQ(Run(lines), UM_REPORT);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(Globals.errorCount, 1);
    EXPECT_FALSE(Exists(dest + "\\B.TXT"));
}

TEST_F(CopyStep, DirectoryThatCannotBeMadeShowsTwoBoxes)
{
    WriteSource(src + "\\sub\\deep\\F.TXT", "f");
    WriteBytes(dest + "\\sub", "a file where a directory should be");
    EXPECT_EQ(Run("F=sub\\deep\\F.TXT\r\n"), UM_ENDCOPY);
    ASSERT_EQ(boxes.size(), 2u);
    // First an OK-only box for the directory that cannot be made, then the box for opening the
    // file below it. Together they count as one error.
    EXPECT_EQ(boxes[0].text, "Ne peut cr\xe9""er \"" + dest + "\\sub\\deep\" !");
    EXPECT_EQ(boxes[0].buttons, std::vector<int>{ IDOK });
    EXPECT_EQ(boxes[1].text, "Ne peut ouvrir \"" + dest + "\\sub\\deep\\F.TXT\" !");
    EXPECT_EQ(Globals.errorCount, 1);
}

TEST_F(CopyStep, AnnulerStopsBetweenBlocksAndLeavesThePartialFile)
{
    WriteSource(src + "\\BIG.BIN", Pattern(10 * COPY_BLOCK, 3));
    WriteSource(src + "\\NEXT.BIN", "n");
    // Stop is clicked before the fourth block step, so exactly three blocks are written.
    EXPECT_EQ(Run("Big=BIG.BIN\r\nNext=NEXT.BIN\r\n", 3), UM_ENDCOPY);
    // A stop sets cancelled and counts one error, yet the run still ends with UM_ENDCOPY, unlike
    // Cancel in a box, and NEXT.BIN is not started.
    EXPECT_EQ(Globals.cancelled, 1);
    EXPECT_EQ(Globals.errorCount, 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(ReadBytes(dest + "\\BIG.BIN") == Pattern(10 * COPY_BLOCK, 3).substr(0, 3 * COPY_BLOCK));
    EXPECT_FALSE(Exists(dest + "\\NEXT.BIN"));
    // The files are closed: the partial one can be removed at once.
    EXPECT_TRUE(DeleteFileA((dest + "\\BIG.BIN").c_str()));
}

TEST_F(CopyStep, PercentFileGoesToTheWindowsDirectoryExceptOnWin32s)
{
    char windir[MAX_PATH];
    GetWindowsDirectoryA(windir, sizeof windir);
    // The name carries the process id, so it cannot match a file already in the shared Windows
    // directory.
    const std::string name = "morvane_copytest_" + std::to_string(GetCurrentProcessId()) + ".dll";
    const std::string target = std::string(windir) + "\\" + name;
    WriteSource(src + "\\" + name, "dll");
    const std::string lines = "Bibliotheque=%" + name + "\r\n";

    EXPECT_EQ(Run(lines), UM_ENDCOPY);
    EXPECT_EQ(ReadBytes(target), "dll");
    // The display shows the name without its "%".
    EXPECT_EQ(DlgText(IDC_FILE), name + " : Bibliotheque");
    EXPECT_FALSE(Exists(dest));
    DeleteFileA(target.c_str());

    // On Win32s the same line is skipped: one UM_NEXTFILE for the line, one that finds the end, no
    // error and no display change.
    Globals.osVersion.dwPlatformId = VER_PLATFORM_WIN32s;
    // The file text is cleared first, so a skipped line that still updated it would show.
    SetDlgItemTextA(Globals.hwndCopy, IDC_FILE, "");
    EXPECT_EQ(Run(lines), UM_ENDCOPY);
    EXPECT_EQ(steps, (std::vector<UINT>{ UM_NEXTFILE, UM_NEXTFILE, UM_ENDCOPY }));
    EXPECT_FALSE(Exists(target));
    EXPECT_EQ(DlgText(IDC_FILE), "");
    EXPECT_EQ(Globals.errorCount, 0);
}

// Directories removed between two files are made again for the second, as
// for any file; with a destination named through "..", also one that is
// not among the file's own parents.
TEST_F(CopyStep, DirectoriesRemovedBetweenFilesAreMadeAgain)
{
    const std::string side = root + "\\side";
    for (const char *name : { "A.TXT", "B.TXT" })
        WriteSource(src + "\\sub\\" + name, name);
    // The second destination reaches dest through side\.. and side does not exist at first, so it
    // must be made for A.TXT and again for B.TXT after its removal.
    for (const std::string &destDir : { dest, side + "\\..\\b" }) {
        int files = 0;
        beforeNextFile = [&] {
            // The counter is 1 at the second UM_NEXTFILE, after A.TXT is copied and before B.TXT.
            if (files++ == 1)
                RemoveTree(destDir == dest ? dest + "\\sub" : side);
        };
        lstrcpyA(Globals.szDestDir, destDir.c_str());
        EXPECT_EQ(Run("A=sub\\A.TXT\r\nB=sub\\B.TXT\r\n"), UM_ENDCOPY);
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(ReadBytes(dest + "\\sub\\B.TXT"), "B.TXT");
    }
    EXPECT_EQ(GetFileAttributesA(side.c_str()), DWORD(FILE_ATTRIBUTE_DIRECTORY));
}

// Lists dir with a wildcard search. An empty directory yields only "." and "..", while a missing
// one yields nothing and so is not counted as empty.
bool IsEmptyDir(const std::string &dir)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((dir + "\\*").c_str(), &found);
    int entries = 0;
    if (search != INVALID_HANDLE_VALUE) {
        do
            entries++;
        while (FindNextFileA(search, &found));
        FindClose(search);
    }
    return entries == 2;   // "." and ".."
}

// A path that does not fit its 260-byte buffer fails for that file; nothing
// is read from or written to the cut path. Each case plants what a cut path
// would reach, so that a copy through it shows.
TEST_F(CopyStep, PathsThatDoNotFitAreFailuresNotCutNames)
{
    // A relative path of 240 characters: eleven directories, then a file.
    std::string value;
    // Eleven segments of 19 letters plus a backslash give 220 characters; the 20-letter name
    // brings the total to 240.
    while (value.size() < 220)
        value += std::string(19, 'd') + "\\";
    value += std::string(20, 'f');
    WriteSource(src + "\\" + value, "long");

    // The installer's directory leaves no room: the cut source path would
    // end inside the file's name, where a decoy lies.
    std::string deepSrc = src + "\\" + std::string(29 - src.size() - 1, 's');
    // Cut to 259 characters, the path keeps 9 of the name's 20 letters, and the decoy is written
    // there.
    std::string cut = (deepSrc + "\\" + value).substr(0, 259);
    WriteSource(cut, "decoy");
    SetSourceDir(deepSrc);
    EXPECT_EQ(Run("Long=" + value + "\r\n"), UM_ENDCOPY);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Globals.errorCount, 1);
    EXPECT_FALSE(Exists(dest));

    // The destination leaves no room: nothing is made under it.
    SetSourceDir(src);
    // With 30 more letters the destination is too long for any file path below it.
    lstrcpyA(Globals.szDestDir, (dest + std::string(30, 'e')).c_str());
    Globals.errorCount = 0;
    EXPECT_EQ(Run("Long=" + value + "\r\n"), UM_ENDCOPY);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.rfind("Ne peut ouvrir \"" + dest, 0), 0u) << boxes[0].text;
    EXPECT_EQ(boxes[0].buttons, (std::vector<int>{ IDOK, IDCANCEL }));
    EXPECT_EQ(Globals.errorCount, 1);
    // Not even the lengthened destination directory was made.
    EXPECT_FALSE(Exists(Globals.szDestDir));

    // The Windows directory leaves no room for a "%" file: the cut target
    // would be a file in an existing directory there.
    char windir[MAX_PATH];
    const size_t windirLength = GetWindowsDirectoryA(windir, sizeof windir);
    // Keeps the source path below within 259 characters while the target path goes past it.
    ASSERT_LE(root.size(), windirLength - 1);
    const std::string first = "ct" + std::to_string(GetCurrentProcessId()) + std::string(100, 'w');
    // value2 has 259 - windirLength characters, so windir + "\" + value2 has 260, one too many.
    // Cut to 259, it would name a file inside trap.
    const std::string value2 = first + "\\" + std::string(259 - windirLength - first.size() - 1, 'z');
    const std::string trap = std::string(windir) + "\\" + first;
    CreateDirectoryA(trap.c_str(), nullptr);
    // This source path has root.size() + 260 - windirLength characters, at most 259 by the
    // assertion above.
    WriteSource(root + "\\" + value2, "w");
    SetSourceDir(root);
    answerer.Reset();
    Globals.errorCount = 0;
    EXPECT_EQ(Run("W=%" + value2 + "\r\n"), UM_ENDCOPY);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.rfind("Ne peut ouvrir \"" + std::string(windir), 0), 0u);
    EXPECT_EQ(Globals.errorCount, 1);
    // trap stays empty, so nothing was written through the cut path.
    EXPECT_TRUE(IsEmptyDir(trap));
    RemoveTree(trap);
}

TEST_F(CopyStep, FileOfTwoGibibytesIsReportedUnreadable)
{
    const std::string huge = src + "\\HUGE.BIN";
    HANDLE f = CreateFileA(huge.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    LONG high = 0;
    SetFilePointer(f, INT32_MAX, &high, FILE_BEGIN);
    ASSERT_TRUE(SetEndOfFile(f));        // 2 GiB - 1: still a length
    // INT32_MAX is the largest length that fits in the int32_t result.
    EXPECT_EQ(GetFileLength(f), INT32_MAX);
    // SetFilePointer wrote the new position's high half back into high, so high is cleared before
    // reuse.
    high = 0;
    SetFilePointer(f, 0x80000000u, &high, FILE_BEGIN);
    ASSERT_TRUE(SetEndOfFile(f));        // 2 GiB: no longer one
    SetFilePointer(f, 7, nullptr, FILE_BEGIN);
    // A length that does not fit is reported as -1, and the position set just before is kept.
    EXPECT_EQ(GetFileLength(f), -1);
    EXPECT_EQ(SetFilePointer(f, 0, nullptr, FILE_CURRENT), 7u);
    CloseHandle(f);

    WriteSource(src + "\\SMALL.TXT", "s");
    // One box names the huge source. No destination file is made, and the next file is still
    // copied.
    EXPECT_EQ(Run("Huge=HUGE.BIN\r\nSmall=SMALL.TXT\r\n"), UM_ENDCOPY);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Ne peut lire \"" + huge + "\" !");
    EXPECT_EQ(Globals.errorCount, 1);
    EXPECT_FALSE(Exists(dest + "\\HUGE.BIN"));
    EXPECT_EQ(ReadBytes(dest + "\\SMALL.TXT"), "s");
    DeleteFileA(huge.c_str());
}

TEST_F(CopyStep, GetFileLengthKeepsThePosition)
{
    const std::string path = src + "\\LEN.BIN";
    WriteBytes(path, Pattern(12345, 4));
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // The position is set to 100 first, to check that the length query restores it.
    SetFilePointer(f, 100, nullptr, FILE_BEGIN);
    EXPECT_EQ(GetFileLength(f), 12345);
    EXPECT_EQ(SetFilePointer(f, 0, nullptr, FILE_CURRENT), 100u);
    CloseHandle(f);
}

TEST_F(CopyStep, CreatePathDirsMakesEachDirectoryButNotTheFile)
{
    std::string path = root + "\\x\\y\\z\\FILE.TXT";
    // CreatePathDirs takes a writable char buffer, so the path is copied into a vector with its
    // terminating null.
    std::vector<char> text(path.begin(), path.end());
    text.push_back('\0');
    EXPECT_EQ(CreatePathDirs("Install", main, text.data()), 0);
    // Whatever the call does to the buffer while it works, the buffer reads the same afterwards.
    EXPECT_EQ(std::string(text.data()), path);
    EXPECT_EQ(GetFileAttributesA((root + "\\x\\y\\z").c_str()), DWORD(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_FALSE(Exists(path));
    // Existing directories are no failure.
    EXPECT_EQ(CreatePathDirs("Install", main, text.data()), 0);
    EXPECT_TRUE(boxes.empty());

    // A file in the way: one box for the first directory that fails, none
    // deeper, the path given back whole.
    WriteBytes(root + "\\x\\y\\w", "file");
    path = root + "\\x\\y\\w\\v\\u\\FILE.TXT";
    text.assign(path.begin(), path.end());
    text.push_back('\0');
    EXPECT_EQ(CreatePathDirs("Titre", main, text.data()), -1);
    EXPECT_EQ(std::string(text.data()), path);
    ASSERT_EQ(boxes.size(), 1u);
    // The box caption is the first argument passed to CreatePathDirs.
    EXPECT_EQ(boxes[0].caption, "Titre");
    EXPECT_EQ(boxes[0].text, "Ne peut cr\xe9""er \"" + root + "\\x\\y\\w\\v\" !");
}

} // namespace
