// What a reinstallation takes from the Uninstall entry: version order, the
// registered folder's forms.
#include <gtest/gtest.h>
#include <string>

#include "reinstall.h"

TEST(CompareVersions, NumberByNumberNotAsText)
{
    // Compared as numbers, 10 is greater than 9, although as text "1.10" sorts before "1.9".
    EXPECT_EQ(1, CompareVersions("1.10", "1.9"));
    EXPECT_EQ(-1, CompareVersions("2", "10.0"));
    // Missing trailing components count as zero, and leading zeros are ignored.
    EXPECT_EQ(0, CompareVersions("1.0.0", "1"));
    EXPECT_EQ(0, CompareVersions("01.002", "1.2"));
    EXPECT_EQ(1, CompareVersions("1.0.0.1", "1.0"));
    // Components wider than 64 bits must still compare. The first component decides here, even
    // though the second is smaller.
    EXPECT_EQ(1, CompareVersions("99999999999999999999.1", "99999999999999999998.9"));
    // Each malformed form gives VERSION_UNKNOWN instead of an order.
    for (const char *odd : {"", "1.", ".1", "1..2", "1.0-beta", " 1.0", "v2"})
        EXPECT_EQ(VERSION_UNKNOWN, CompareVersions(odd, "1.0")) << odd;
}

// The buffer starts as "unchanged", so the length check fails unless the returned count matches
// what was actually written; a refusal must leave an empty string. The capacity can be set below
// the real 260 bytes to test cutting.
static std::string Folder(const char *location, const char *uninstall, int capacity = 260)
{
    char out[260] = "unchanged";
    int32_t n = RegisteredFolder(location, uninstall, out, capacity);
    EXPECT_EQ(static_cast<size_t>(n), std::string(out).size());
    return out;
}

TEST(RegisteredFolder, LocationFirstThenAfterTheSlash)
{
    // The location wins over the uninstall command, and its trailing backslashes are removed.
    EXPECT_EQ("D:\\Apps\\Morvane", Folder("D:\\Apps\\Morvane\\\\", "C:\\W\\Purgel.exe /E:\\X"));
    EXPECT_EQ("E:\\X y", Folder("", "C:\\W\\Purgel.exe /E:\\X y"));
    EXPECT_EQ("\\\\srv\\share\\M", Folder(nullptr, "P /\\\\srv\\share\\M"));
    // Neither a root, nor a relative, nor a cut path, nor a wildcard.
    for (const char *bad : {"D:\\", "\\\\srv\\share\\", "\\\\srv\\share", "\\\\\\share\\M",
                            "\\\\srv\\\\M", "Apps\\M", "D:M", "D:\\a:b", "D:\\*"})
        EXPECT_EQ("", Folder(bad, "")) << bad;
    // "D:\Apps\Morvane" is 15 characters and needs 16 bytes with its terminator, so a capacity of
    // 15 gives an empty result rather than a cut path.
    EXPECT_EQ("", Folder("D:\\Apps\\Morvane", "", 15));
    // An uninstall command with no slash yields no folder.
    EXPECT_EQ("", Folder("", "C:\\W\\Purgel.exe"));
}
