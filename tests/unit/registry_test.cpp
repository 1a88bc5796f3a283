// Key paths walked component by component, values read back byte for byte.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include "state.h"
#include "shell.h"

namespace {
// Deletes a key with everything below it.
void DeleteTree(HKEY root, const char *path)
{
    // A key that cannot be opened is skipped quietly, so TearDown also works after tests that
    // never created the scratch key.
    HKEY key;
    if (RegOpenKeyExA(root, path, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return;
    char name[256];
    // Index 0 is asked for every time because each recursive call deletes that subkey, moving the
    // next one into slot 0. The loop ends when enumeration reports no more subkeys.
    while (RegEnumKeyA(key, 0, name, sizeof name) == ERROR_SUCCESS) {
        std::string sub = std::string(path) + "\\" + name;
        DeleteTree(root, sub.c_str());
    }
    // The handle is closed before the key is deleted, and all subkeys are gone by then, since
    // RegDeleteKeyA removes only a key without subkeys.
    RegCloseKey(key);
    RegDeleteKeyA(root, path);
}

// Stored bytes as text. The system itself terminates REG_SZ data written
// through the ANSI call, whatever count it was given, so one final zero is
// dropped before comparing.
std::string Text(const BYTE *data, DWORD size)
{
    // Only one final zero is dropped, so bytes "x\0\0" compare as "x\0", and "abc\0" of size 4
    // compares as "abc".
    if (size > 0 && data[size - 1] == 0)
        size--;
    return std::string(reinterpret_cast<const char *>(data), size);
}

// Scratch key under HKEY_CURRENT_USER. Every RegistryTest deletes it with everything below it
// after each test, so no test sees values left by another.
const char kScratch[] = "Software\\MorvaneUnitTest";

class RegistryTest : public ::testing::Test {
protected:
    void TearDown() override { DeleteTree(HKEY_CURRENT_USER, kScratch); }

    // The raw bytes and type stored under HKCU\path\name, or "absent".
    static std::string Raw(const char *path, const char *name, DWORD *type = nullptr)
    {
        HKEY key;
        // A key that does not open and a value that is missing both give "absent". A value over
        // 512 bytes also makes the query fail, so it gives "absent" too.
        if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
            return "absent";
        BYTE data[512];
        DWORD size = sizeof data, t = 0;
        LONG r = RegQueryValueExA(key, name, nullptr, &t, data, &size);
        RegCloseKey(key);
        if (r != ERROR_SUCCESS)
            return "absent";
        // The type is reported only when the value was read.
        if (type)
            *type = t;
        return Text(data, size);
    }

    // Always writes REG_SZ with exactly the count given, so a test can store data with or without
    // its terminator. A failed ASSERT here leaves only SetRaw, and the calling test keeps running.
    static void SetRaw(const char *path, const char *name, const void *data, DWORD size)
    {
        HKEY key;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0,
                                                 KEY_SET_VALUE, nullptr, &key, nullptr));
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(key, name, 0, REG_SZ,
                                                static_cast<const BYTE *>(data), size));
        RegCloseKey(key);
    }
};
}

TEST_F(RegistryTest, WriteCreatesEveryMissingLevelAndReadsBack)
{
    std::string path = std::string(kScratch) + "\\A\\B\\C";
    // The count 3 leaves out the terminator, so Raw must give back exactly the three letters after
    // Text drops the zero the system stored.
    EXPECT_EQ(0, WriteRegistryValue(HKEY_CURRENT_USER, path.c_str(), "V", REG_SZ, "abc", 3));
    DWORD type = 0;
    EXPECT_EQ(std::string("abc", 3), Raw(path.c_str(), "V", &type));
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);

    char buffer[16];
    // A zero return means success, and the buffer then holds a terminated copy.
    EXPECT_EQ(0, ReadRegistryValue(HKEY_CURRENT_USER, path.c_str(), "V", REG_SZ, buffer,
                                   sizeof buffer));
    EXPECT_STREQ("abc", buffer);
}

TEST_F(RegistryTest, EmptyDoubledAndTrailingSeparatorsOpenTheSameKeys)
{
    std::string path = std::string(kScratch) + "\\X";
    // Here the count 2 includes the terminator of "x".
    ASSERT_EQ(0, WriteRegistryValue(HKEY_CURRENT_USER, path.c_str(), "V", REG_SZ, "x", 2));
    char buffer[8];
    // The doubled separator makes an empty component between "Software" and the product key. The
    // read must still reach the same key.
    std::string doubled = std::string("Software\\\\MorvaneUnitTest\\X");
    EXPECT_EQ(0, ReadRegistryValue(HKEY_CURRENT_USER, doubled.c_str(), "V", REG_SZ, buffer,
                                   sizeof buffer));
    EXPECT_STREQ("x", buffer);
    std::string trailing = path + "\\";
    EXPECT_EQ(0, ReadRegistryValue(HKEY_CURRENT_USER, trailing.c_str(), "V", REG_SZ, buffer,
                                   sizeof buffer));
    HKEY key;
    // An empty path gives the root handle itself. The test then ends with ReleaseKeyChain rather
    // than closing that predefined handle.
    EXPECT_EQ(0, OpenKeyPath(HKEY_CURRENT_USER, "", KEY_QUERY_VALUE, &key));
    EXPECT_EQ(HKEY_CURRENT_USER, key);
    ReleaseKeyChain();
}

TEST_F(RegistryTest, MissingComponentReturnsTheRegistryErrorAndLeavesTheBuffer)
{
    char buffer[8] = "keep";
    std::string path = std::string(kScratch) + "\\Missing\\Deeper";
    // The registry's own error for the first missing level is returned as is.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, ReadRegistryValue(HKEY_CURRENT_USER, path.c_str(), "V",
                                                      REG_SZ, buffer, sizeof buffer));
    EXPECT_STREQ("keep", buffer);
    // Here the key exists, because writing "Other" created it, but value "V" does not. The error
    // is the same, and the buffer is still "keep".
    ASSERT_EQ(0, WriteRegistryValue(HKEY_CURRENT_USER, kScratch, "Other", REG_SZ, "1", 1));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, ReadRegistryValue(HKEY_CURRENT_USER, kScratch, "V",
                                                      REG_SZ, buffer, sizeof buffer));
    EXPECT_STREQ("keep", buffer);
}

// A value longer than the buffer, or one stored without its terminator that
// fills it exactly, must leave the caller's text as it was: never garbage.
TEST_F(RegistryTest, ValuesThatDoNotFitLeaveTheBufferUnchanged)
{
    char buffer[8] = "keep";
    // Eleven bytes, ten digits and the terminator, against an 8-byte buffer.
    SetRaw(kScratch, "Long", "0123456789", 11);
    EXPECT_NE(0, ReadRegistryValue(HKEY_CURRENT_USER, kScratch, "Long", REG_SZ, buffer,
                                   sizeof buffer));
    EXPECT_STREQ("keep", buffer);

    SetRaw(kScratch, "Exact", "01234567", 8);  // 8 bytes, no terminator
    EXPECT_NE(0, ReadRegistryValue(HKEY_CURRENT_USER, kScratch, "Exact", REG_SZ, buffer,
                                   sizeof buffer));
    EXPECT_STREQ("keep", buffer);

    SetRaw(kScratch, "Fits", "0123456", 8);    // 7 characters and the terminator
    EXPECT_EQ(0, ReadRegistryValue(HKEY_CURRENT_USER, kScratch, "Fits", REG_SZ, buffer,
                                   sizeof buffer));
    EXPECT_STREQ("0123456", buffer);

    SetRaw(kScratch, "Bare", "abc", 3);        // no terminator, room for one
    // Filling the buffer with 'Z' means STREQ passes only if a zero really follows "abc".
    // Leftovers from the earlier reads cannot supply it.
    std::memset(buffer, 'Z', sizeof buffer);
    EXPECT_EQ(0, ReadRegistryValue(HKEY_CURRENT_USER, kScratch, "Bare", REG_SZ, buffer,
                                   sizeof buffer));
    EXPECT_STREQ("abc", buffer);
}

namespace {
// The system terminates REG_SZ data itself, so the byte counts the installer
// passes can only be seen at the call: this test routes the module's import
// of RegSetValueExA through a recorder.
extern "C" FARPROC importedRegSetValueExA __asm__("__imp__RegSetValueExA@24");

// Same signature as RegSetValueExA, so RecordSetValue can sit in the import slot in its place.
typedef LONG(WINAPI *SetValueProc)(HKEY, LPCSTR, DWORD, DWORD, const BYTE *, DWORD);
// Taken from the slot before it is rewritten. RecordSetValue forwards each call here, so the
// values still reach the registry and can be read back afterwards.
SetValueProc realSetValue;
std::vector<std::pair<std::string, DWORD>> setCalls;

LONG WINAPI RecordSetValue(HKEY key, LPCSTR name, DWORD reserved, DWORD type,
                           const BYTE *data, DWORD size)
{
    // A null name, the key's default value, is recorded as "@", matching the first expected entry.
    setCalls.emplace_back(name ? name : "@", size);
    return realSetValue(key, name, reserved, type, data, size);
}

// Saves the slot's current pointer and installs the replacement on construction, and puts the
// saved pointer back on destruction. The redirect therefore ends when its block is left, however
// that happens.
class ImportRedirect {
public:
    ImportRedirect(FARPROC *slot, FARPROC replacement) : slot_(slot), saved_(*slot)
    {
        Write(replacement);
    }
    ~ImportRedirect() { Write(saved_); }

private:
    // Makes the slot writable for the single store, then restores the protection it had before.
    void Write(FARPROC value)
    {
        DWORD old;
        VirtualProtect(slot_, sizeof *slot_, PAGE_READWRITE, &old);
        *slot_ = value;
        VirtualProtect(slot_, sizeof *slot_, old, &old);
    }
    FARPROC *slot_;
    FARPROC saved_;
};
}

TEST(Registration, WritesTheThreeValuesWithTheirByteCounts)
{
    static const char uninstall[] =
        "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Morvane";
    static const char appPaths[] =
        "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Morvane.exe";
    // The registration reads the destination from here. It is emptied again at the end so later
    // tests start without it.
    strcpy(Globals.szDestDir, "C:\\Produit");
    realSetValue = reinterpret_cast<SetValueProc>(importedRegSetValueExA);
    setCalls.clear();
    {
        // The redirect covers only the RegisterProduct call; the reads below go to the real
        // function.
        ImportRedirect redirect(&importedRegSetValueExA, reinterpret_cast<FARPROC>(RecordSetValue));
        RegisterProduct();
    }

    // Unlike Raw, this reads HKEY_LOCAL_MACHINE, where the registration writes.
    auto raw = [](const char *path, const char *name) {
        HKEY key;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
            return std::string("absent");
        BYTE data[512];
        DWORD size = sizeof data;
        LONG r = RegQueryValueExA(key, name, nullptr, nullptr, data, &size);
        RegCloseKey(key);
        return r == ERROR_SUCCESS ? Text(data, size) : std::string("absent");
    };
    char windows[MAX_PATH];
    GetWindowsDirectoryA(windows, sizeof windows);
    // A null name reads the key's default value, the program's full path.
    EXPECT_EQ("C:\\Produit\\Morvane.exe", raw(appPaths, nullptr));
    EXPECT_EQ("Morvane", raw(uninstall, "DisplayName"));
    EXPECT_EQ(std::string(windows) + "\\Purgel.exe /C:\\Produit", raw(uninstall, "UninstallString"));
    // Counted without the terminator: 22, 7 and the uninstall command's length;
    // the entry's further values come after these three, which stay as they are.
    std::vector<std::pair<std::string, DWORD>> expected = {
        { "@", 22 }, { "DisplayName", 7 },
        { "UninstallString", static_cast<DWORD>(strlen(windows) + 23) } };
    // 22 is "C:\Produit\Morvane.exe". The 23 is "\Purgel.exe /C:\Produit": backslash 1, name 10,
    // space 1, slash 1, folder 10. At least three calls must have been recorded.
    ASSERT_LE(expected.size(), setCalls.size());
    // Only the first three recorded calls are compared; later values are cut away.
    setCalls.resize(expected.size());
    EXPECT_EQ(expected, setCalls);
    // The registration wrote under HKEY_LOCAL_MACHINE, which TearDown does not touch, so both keys
    // are removed here.
    DeleteTree(HKEY_LOCAL_MACHINE, uninstall);
    DeleteTree(HKEY_LOCAL_MACHINE, appPaths);
    Globals.szDestDir[0] = '\0';
}
