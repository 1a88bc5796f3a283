// Bounded text operations: results, cuts at the capacity, and no byte
// written outside it or read past a text's end.
#include <gtest/gtest.h>
#include <climits>
#include <string>

#include "guard.h"
#include "text.h"

static std::string Zero(const std::string &s) { return s + '\0'; }

TEST(ComparePrefix, LineAgainstKeyName)
{
    EXPECT_EQ(0, ComparePrefix("Bitmap=FOND.BMP", "Bitmap", 6));
    EXPECT_EQ(0, ComparePrefix("BitmapX=1", "Bitmap", 6));
    EXPECT_EQ(1, ComparePrefix("bitmap=x", "Bitmap", 6));
    EXPECT_EQ(-1, ComparePrefix("Bitmap", "bitmap", 6));
    EXPECT_EQ(0, ComparePrefix("Bitmap", "Bitmap", 6));
}

TEST(ComparePrefix, CountOfZeroOrLessComparesNothing)
{
    EXPECT_EQ(0, ComparePrefix("abc", "xyz", 0));
    EXPECT_EQ(0, ComparePrefix("abc", "xyz", -5));
}

TEST(ComparePrefix, StopsAtFirstDifferenceWithoutReadingFurther)
{
    // The line ends before the name does: it differs at its terminator, and
    // the bytes behind that are never read (the page behind faults).
    EdgeText atEnd(Zero("Bit"));
    EXPECT_EQ(-1, ComparePrefix(atEnd.data(), "Bitmap", 6));
    EdgeText lineBreak("Bit\r");
    EXPECT_EQ(-1, ComparePrefix(lineBreak.data(), "Bitmap", 6));
}

TEST(ComparePrefix, BytesAreSignedAndNulIsOrdinary)
{
    // 0xE9 is negative as a signed byte: below every ASCII character.
    EXPECT_EQ(-1, ComparePrefix("R\xe9pertoire", "Repertoire", 10));
    EXPECT_EQ(1, ComparePrefix("Repertoire", "R\xe9pertoire", 10));
    EXPECT_EQ(0, ComparePrefix("R\xe9pertoire", "R\xe9pertoire", 10));
    // A NUL does not end the comparison; the first difference does.
    EXPECT_EQ(-1, ComparePrefix("a\0b", "a\0c", 3));
    EXPECT_EQ(0, ComparePrefix("a\0b", "a\0b", 3));
}

TEST(CopyText, NoCapacityWritesNothing)
{
    for (int32_t capacity : {0, -1}) {
        GuardedBuffer buffer(4);
        EXPECT_EQ(0, CopyText(buffer.data(), capacity, "abc", 3));
        EXPECT_TRUE(buffer.Untouched());
        EXPECT_TRUE(buffer.GuardsIntact());
    }
}

TEST(CopyText, CapacityOneHoldsOnlyTheTerminator)
{
    GuardedBuffer buffer(1);
    EXPECT_EQ(0, CopyText(buffer.data(), buffer.capacity(), "abc", 3));
    EXPECT_EQ('\0', buffer.at(0));
    EXPECT_TRUE(buffer.GuardsIntact());
}

TEST(CopyText, LongSourceIsCutAtCapacityMinusOne)
{
    std::string source(200, 'x');
    GuardedBuffer buffer(128);
    EXPECT_EQ(127, CopyText(buffer.data(), buffer.capacity(), source.data(), 200));
    EXPECT_EQ(std::string(127, 'x'), buffer.Text());
    EXPECT_EQ('\0', buffer.at(127));
    EXPECT_TRUE(buffer.GuardsIntact());
}

TEST(CopyText, ExactFitAndShortSource)
{
    GuardedBuffer exact(6);
    EXPECT_EQ(5, CopyText(exact.data(), exact.capacity(), "Titre", 5));
    EXPECT_EQ("Titre", exact.Text());
    EXPECT_TRUE(exact.GuardsIntact());

    GuardedBuffer roomy(32);
    EXPECT_EQ(3, CopyText(roomy.data(), roomy.capacity(), "Install", 3));
    EXPECT_EQ("Ins", roomy.Text());
    // Only the copied bytes and the terminator are written.
    EXPECT_EQ(GuardedBuffer::kFill, roomy.at(4));
}

TEST(CopyText, CountOfZeroOrLessMakesAnEmptyText)
{
    for (int32_t count : {0, -3}) {
        GuardedBuffer buffer(8);
        EXPECT_EQ(0, CopyText(buffer.data(), buffer.capacity(), "abc", count));
        EXPECT_EQ('\0', buffer.at(0));
        EXPECT_EQ(GuardedBuffer::kFill, buffer.at(1));
    }
}

TEST(CopyText, SliceWithoutTerminatorIsCopiedAsItIs)
{
    // A key in the script text has no terminator of its own; a NUL among the
    // counted bytes is copied like any other byte.
    EdgeText slice("Titre=x");
    GuardedBuffer key(128);
    EXPECT_EQ(7, CopyText(key.data(), key.capacity(), slice.data(), 7));
    EXPECT_EQ("Titre=x", key.Text());

    GuardedBuffer withNul(8);
    EXPECT_EQ(3, CopyText(withNul.data(), withNul.capacity(), "a\0b", 3));
    EXPECT_EQ('a', withNul.at(0));
    EXPECT_EQ('\0', withNul.at(1));
    EXPECT_EQ('b', withNul.at(2));
    EXPECT_EQ('\0', withNul.at(3));
}

TEST(AppendText, AtLastByteWritesOnlyTheTerminator)
{
    GuardedBuffer buffer(128);
    EXPECT_EQ(127, AppendText(buffer.data(), 128, 127, "abc", 3));
    EXPECT_EQ('\0', buffer.at(127));
    EXPECT_EQ(GuardedBuffer::kFill, buffer.at(126));
    EXPECT_TRUE(buffer.GuardsIntact());
}

TEST(AppendText, PositionOutsideTheBufferWritesNothing)
{
    for (int32_t position : {128, 129, 500, -1, INT32_MIN}) {
        GuardedBuffer buffer(128);
        EXPECT_EQ(position, AppendText(buffer.data(), 128, position, "abc", 3)) << position;
        EXPECT_TRUE(buffer.Untouched()) << position;
        EXPECT_TRUE(buffer.GuardsIntact()) << position;
    }
}

TEST(AppendText, CutsToTheRoomLeft)
{
    GuardedBuffer buffer(128);
    CopyText(buffer.data(), 128, std::string(120, 'a').data(), 120);
    EXPECT_EQ(127, AppendText(buffer.data(), 128, 120, "01234567890123456789", 20));
    EXPECT_EQ(std::string(120, 'a') + "0123456", buffer.Text());
    EXPECT_TRUE(buffer.GuardsIntact());
}

TEST(AppendText, FullTextStaysAsItIs)
{
    GuardedBuffer buffer(128);
    std::string full(127, 'd');
    CopyText(buffer.data(), 128, full.data(), 127);
    EXPECT_EQ(127, AppendText(buffer.data(), 128, 127, "\\", 1));
    EXPECT_EQ(full, buffer.Text());
    EXPECT_TRUE(buffer.GuardsIntact());
}

TEST(AppendText, CountOfZeroOrLessTerminatesAtPosition)
{
    GuardedBuffer buffer(16);
    CopyText(buffer.data(), 16, "abcdef", 6);
    EXPECT_EQ(3, AppendText(buffer.data(), 16, 3, "xyz", -2));
    EXPECT_EQ("abc", buffer.Text());
}

TEST(AppendText, ChainedPiecesAreCutAsAWhole)
{
    // A path built piece by piece keeps its first capacity - 1 characters.
    GuardedBuffer path(16);
    int32_t n = CopyText(path.data(), 16, "C:\\PROGRA~1", 11);
    n = AppendText(path.data(), 16, n, "\\", 1);
    n = AppendText(path.data(), 16, n, "Morvane", 7);
    n = AppendText(path.data(), 16, n, "\\X.EXE", 6);
    EXPECT_EQ(15, n);
    EXPECT_EQ("C:\\PROGRA~1\\Mor", path.Text());
    EXPECT_TRUE(path.GuardsIntact());
}

TEST(NextField, TakesFieldsInTurn)
{
    EdgeText text(Zero("a,b,,c"));
    const char *cursor = text.data();
    char field[8];
    const char *expected[] = {"a", "b", "", "c"};
    for (const char *want : expected) {
        NextField(cursor, field, sizeof field, ',');
        EXPECT_STREQ(want, field);
    }
    EXPECT_EQ(text.end() - 1, cursor);
    // Past the last field: an empty text, and the cursor stays on the NUL.
    NextField(cursor, field, sizeof field, ',');
    EXPECT_STREQ("", field);
    EXPECT_EQ(text.end() - 1, cursor);
}

TEST(NextField, LongFieldIsCutAndPassedOver)
{
    std::string text = std::string(300, 'f') + ",next";
    const char *cursor = text.c_str();
    GuardedBuffer field(260);
    NextField(cursor, field.data(), field.capacity(), ',');
    EXPECT_EQ(std::string(259, 'f'), field.Text());
    EXPECT_EQ('\0', field.at(259));
    EXPECT_TRUE(field.GuardsIntact());
    EXPECT_EQ(text.c_str() + 301, cursor);
}

TEST(NextField, CapacityCountsFromTheAddressGiven)
{
    // Callers pass a place inside a buffer and the bytes left behind it.
    GuardedBuffer buffer(10);
    CopyText(buffer.data(), 10, "key=", 4);
    const char *cursor = "valuevalue;x";
    NextField(cursor, buffer.data() + 4, 10 - 4, ';');
    EXPECT_EQ("key=value", buffer.Text());
    EXPECT_TRUE(buffer.GuardsIntact());
    EXPECT_STREQ("x", cursor);

    GuardedBuffer one(1);
    cursor = "abc;d";
    NextField(cursor, one.data(), 1, ';');
    EXPECT_EQ('\0', one.at(0));
    EXPECT_STREQ("d", cursor);
    EXPECT_TRUE(one.GuardsIntact());
}

TEST(NextField, NulSeparatorStopsOnTheTerminator)
{
    // The whole text is one field; the cursor must not step past the NUL,
    // or the next call would read behind the text (the page there faults).
    EdgeText text(Zero("C:\\A"));
    const char *cursor = text.data();
    char field[8];
    NextField(cursor, field, sizeof field, '\0');
    EXPECT_STREQ("C:\\A", field);
    EXPECT_EQ(text.end() - 1, cursor);
    NextField(cursor, field, sizeof field, '\0');
    EXPECT_STREQ("", field);
    EXPECT_EQ(text.end() - 1, cursor);
}

TEST(NextField, WritableCursorOverload)
{
    char text[] = "Software\\Microsoft";
    char *cursor = text;
    char field[16];
    NextField(cursor, field, sizeof field, '\\');
    EXPECT_STREQ("Software", field);
    EXPECT_EQ(text + 9, cursor);
}

struct SplitCase {
    const char *path;
    int32_t drive, dir, ext;
};

TEST(JoinPath, OneSeparatorBetweenFolderAndName)
{
    GuardedBuffer path(32);
    EXPECT_TRUE(JoinPath(path.data(), 32, "C:\\A", "B.TXT"));
    EXPECT_EQ("C:\\A\\B.TXT", path.Text());
    EXPECT_TRUE(JoinPath(path.data(), 32, "C:\\", "B.TXT"));
    EXPECT_EQ("C:\\B.TXT", path.Text());
    EXPECT_TRUE(JoinPath(path.data(), 32, "", "B.TXT"));
    EXPECT_EQ("B.TXT", path.Text());
    // The folder may be the buffer itself.
    EXPECT_TRUE(JoinPath(path.data(), 32, path.data(), "C"));
    EXPECT_EQ("B.TXT\\C", path.Text());
    EXPECT_TRUE(path.GuardsIntact());
}

TEST(JoinPath, SaysWhetherTheWholePathFit)
{
    // 15 characters fit in 16 bytes; one more is cut and reported.
    GuardedBuffer path(16);
    EXPECT_TRUE(JoinPath(path.data(), 16, "C:\\PROGRA~1", "MOR"));
    EXPECT_EQ("C:\\PROGRA~1\\MOR", path.Text());
    EXPECT_FALSE(JoinPath(path.data(), 16, "C:\\PROGRA~1", "MORV"));
    EXPECT_EQ("C:\\PROGRA~1\\MOR", path.Text());
    EXPECT_FALSE(JoinPath(path.data(), 16, "C:\\PROGRAM FILES", "X"));
    EXPECT_EQ("C:\\PROGRAM FILE", path.Text());
    EXPECT_TRUE(path.GuardsIntact());
}

TEST(SplitPath, DriveDirectoryAndExtension)
{
    const SplitCase cases[] = {
        {"A:\\DISK\\PROG.EXE", 2, 8, 12},
        {"PROG", 0, 0, 0},
        {"C:PROG.EXE", 2, 2, 6},
        {"\\\\SRV\\PUB\\A.B.C", 0, 10, 13},
        {"C:\\DIR.X\\FILE", 2, 9, 0},
        {"", 0, 0, 0},
        {"C", 0, 0, 0},
        {"C:", 2, 2, 0},
        {"A:\\", 2, 3, 0},
        {"\\", 0, 1, 0},
        {"DIR/PROG.EXE", 0, 0, 8},     // only "\" separates directories
        {"ab:c\\d.e", 0, 5, 6},        // a colon elsewhere is no drive
        {"C:\\A\\.", 2, 5, 5},
    };
    for (const SplitCase &c : cases) {
        int32_t drive = -1, dir = -1, ext = -1;
        SplitPath(c.path, &drive, &dir, &ext);
        EXPECT_EQ(c.drive, drive) << c.path;
        EXPECT_EQ(c.dir, dir) << c.path;
        EXPECT_EQ(c.ext, ext) << c.path;
    }
}

struct IntCase {
    const char *text;
    int32_t value;
};

TEST(TextToInt, AtoiRules)
{
    const IntCase cases[] = {
        {"  12", 12},
        {"-3", -3},
        {"+7", 7},
        {"12abc", 12},
        {"x", 0},
        {"- 3", 0},
        {"", 0},
        {"\t\n\v\f\r 5", 5},
        {"--3", 0},
        {"+-3", 0},
        {"0x10", 0},
        {"007", 7},
        {"3 4", 3},
        {"\xa0" "5", 0},          // 0xA0 is not white space here
        {"\xb2", 0},              // nor is any byte above 0x7F a digit
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
    };
    for (const IntCase &c : cases)
        EXPECT_EQ(c.value, TextToInt(c.text)) << '"' << c.text << '"';
}

TEST(TextToInt, WrapsInThirtyTwoBits)
{
    EXPECT_EQ(INT32_MIN, TextToInt("2147483648"));
    EXPECT_EQ(1, TextToInt("4294967297"));
    EXPECT_EQ(-1, TextToInt("4294967295"));
    EXPECT_EQ(INT32_MAX, TextToInt("-2147483649"));
    // A long run of digits keeps wrapping: 10^30 - 1 modulo 2^32.
    EXPECT_EQ(1073741823, TextToInt("999999999999999999999999999999"));
}
