// Scanning the install script text: section headers and key/value lines.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "guard.h"
#include "scan.h"

namespace {

// One ReadScriptLine result as the tests see it: the returned length, the key bytes, whether a
// value pointer came back, and the value bytes.
struct Line {
    int32_t length;
    std::string key;
    bool hasValue;
    std::string value;
};

// EXPECT_EQ on vectors of Line needs this. The value is compared even without hasValue, where both
// L and ReadOne leave it empty.
bool operator==(const Line &a, const Line &b)
{
    return a.length == b.length && a.key == b.key && a.hasValue == b.hasValue &&
           a.value == b.value;
}

// Lets gtest print each line in a failure message; a line with no value pointer prints as "no
// value" rather than as an empty string.
std::ostream &operator<<(std::ostream &out, const Line &l)
{
    out << "{" << l.length << ", '" << l.key << "', ";
    return l.hasValue ? out << "'" << l.value << "'}" : out << "no value}";
}

// The two-argument form builds a line without a value and the three-argument form one with a
// value, which keeps the expected vectors short.
Line L(int32_t length, const std::string &key) { return {length, key, false, ""}; }
Line L(int32_t length, const std::string &key, const std::string &value)
{
    return {length, key, true, value};
}

// Reads one line the way every caller does.
Line ReadOne(char *at, int32_t *length)
{
    // ReadScriptLine leaves its outputs untouched at the end of a section (see
    // EndOfSectionChangesNothing), so they may still be -1 and null afterwards.
    int32_t keyLength = -1, valueLength = -1;
    char *value = nullptr;
    *length = ReadScriptLine(at, &keyLength, &value, &valueLength);
    // A key length still at -1 becomes an empty key instead of a negative size.
    Line line{*length, std::string(at, static_cast<size_t>(keyLength > 0 ? keyLength : 0)),
              value != nullptr, ""};
    if (value) {
        line.value.assign(value, static_cast<size_t>(valueLength));
    } else if (*length != 0) {
        EXPECT_EQ(0, valueLength);
    }
    return line;
}

// The lines of a section's body, as the readers walk them. The text sits at
// the end of a page, so that any read past its terminator faults.
std::vector<Line> Section(const std::string &script, const char *name)
{
    // The explicit '\0' makes the terminator part of the copied bytes, since the std::string's own
    // terminator is not counted in its size.
    EdgeText text(script + '\0');
    int32_t position = -1;
    std::vector<Line> lines;
    // On success, position is the offset just past the header's line end, where the first body
    // line starts.
    if (ScanForSection(name, text.data(), &position) != 0) {
        ADD_FAILURE() << "no section " << name;
        return lines;
    }
    // Each read starts where the previous one ended. A length of 0 means a header or the
    // terminator was reached, and that read is not recorded.
    for (;;) {
        int32_t length;
        Line line = ReadOne(text.data() + position, &length);
        if (length == 0)
            break;
        lines.push_back(line);
        position += length;
    }
    return lines;
}

// Result and position of ScanForSection over a script.
std::pair<int32_t, int32_t> Find(const std::string &script, const char *name)
{
    EdgeText text(script + '\0');
    int32_t position = -1;
    // The position is reported even on a miss, when it rests on the terminator.
    int32_t result = ScanForSection(name, text.data(), &position);
    return {result, position};
}

} // namespace

TEST(ScanForSection, HeaderNamesTheSectionByPrefix)
{
    // Only the name is compared after '[', so an unclosed header or a longer name still matches.
    // Position 10 is just past "[Install]\n", 11 with CRLF, 15 past "[Installation]\n".
    EXPECT_EQ(std::make_pair(0, 10), Find("[Install]\nTitre=x\n", "Install"));
    EXPECT_EQ(std::make_pair(0, 9), Find("[Install\nTitre=x\n", "Install"));
    EXPECT_EQ(std::make_pair(0, 15), Find("[Installation]\nTitre=x\n", "Install"));
    EXPECT_EQ(std::make_pair(0, 11), Find("[Install]\r\nTitre=x\r\n", "Install"));
}

TEST(ScanForSection, HeaderMustMatchExactlyAndStandInTheFirstColumn)
{
    // 18 is the length of "[install]\nTitre=x\n", where a miss stops on the terminator. A leading
    // space or ';' adds one byte, and a truncated name misses at the end of its text.
    const int32_t end = 18;
    EXPECT_EQ(std::make_pair(-1, end), Find("[install]\nTitre=x\n", "Install"));
    EXPECT_EQ(std::make_pair(-1, end + 1), Find(" [Install]\nTitre=x\n", "Install"));
    EXPECT_EQ(std::make_pair(-1, end + 1), Find(";[Install]\nTitre=x\n", "Install"));
    EXPECT_EQ(std::make_pair(-1, 7), Find("[Instal", "Install"));
    EXPECT_EQ(std::make_pair(-1, 8), Find("[Instal\n", "Install"));
    EXPECT_EQ(std::make_pair(-1, 1), Find("[", "Install"));
}

TEST(ScanForSection, MissingSectionLeavesPositionOnTheTerminator)
{
    EXPECT_EQ(std::make_pair(-1, 0), Find("", "Install"));
    EXPECT_EQ(std::make_pair(-1, 4), Find("\r\n\n\n", "Install"));
    // "[Gr]" is shorter than "Groupe", so it is no match; position 20 is the whole text length.
    EXPECT_EQ(std::make_pair(-1, 20), Find("[Fichiers]\nA=B\r\n[Gr]", "Groupe"));
}

TEST(ScanForSection, HeaderOnTheLastLineWithoutLineFeed)
{
    std::string script = "Titre=x\n[Install]";
    // "Titre=x\n" (8) plus "[Install]" (9) puts the body start on the terminator at 17, so the
    // first read returns 0.
    EXPECT_EQ(std::make_pair(0, 17), Find(script, "Install"));
    EXPECT_TRUE(Section(script, "Install").empty());
}

TEST(ScanForSection, FirstHeaderWinsAndSectionsStandInAnyOrder)
{
    std::string script =
        "Avant=rien\n"
        "[Groupe]\n"
        "G=1\n"
        "[Install]\n"
        "Titre=premier\n"
        "[Fichiers]\n"
        "F=a.txt\n"
        "[Install]\n"
        "Titre=second\n";
    // The body of the first [Install] stops at [Fichiers]; the second [Install] is never reached.
    // "Titre=premier\n" is 14 bytes.
    EXPECT_EQ(std::vector<Line>{L(14, "Titre", "premier")}, Section(script, "Install"));
    EXPECT_EQ(std::vector<Line>{L(4, "G", "1")}, Section(script, "Groupe"));
    EXPECT_EQ(std::vector<Line>{L(8, "F", "a.txt")}, Section(script, "Fichiers"));
}

TEST(ScanForSection, ZeroByteEndsTheScript)
{
    // The embedded zero sits at offset 14, so the scan for Fichiers stops there and everything
    // after it is invisible.
    std::string script = std::string("[Install]\nA=1\n", 14) + '\0' + "B=2\n[Fichiers]\nF=x\n";
    EXPECT_EQ(std::vector<Line>{L(4, "A", "1")}, Section(script, "Install"));
    EXPECT_EQ(std::make_pair(-1, 14), Find(script, "Fichiers"));
}

TEST(ReadScriptLine, SectionEndsAtAnyHeaderOrTheEnd)
{
    // A lone "[" at the start of a line ends the body even though it names nothing.
    std::string script = "[Install]\nA=1\n[\nB=2\n";
    EXPECT_EQ(std::vector<Line>{L(4, "A", "1")}, Section(script, "Install"));
    // A blank line reads as length 1 with no key and no value; the final "A=1" without a line feed
    // is 3 bytes.
    EXPECT_EQ((std::vector<Line>{L(1, ""), L(3, "A", "1")}),
              Section("[Install]\n\nA=1", "Install"));
}

TEST(ReadScriptLine, EndOfSectionChangesNothing)
{
    // Both the bare terminator and a header line return 0 and leave the three outputs exactly as
    // they were.
    for (const char *at : {"", "[Fichiers]\n"}) {
        std::string text = at;
        int32_t keyLength = 11, valueLength = 22;
        char *value = &text[0];
        EXPECT_EQ(0, ReadScriptLine(&text[0], &keyLength, &value, &valueLength));
        EXPECT_EQ(11, keyLength);
        EXPECT_EQ(22, valueLength);
        EXPECT_EQ(&text[0], value);
    }
}

TEST(ReadScriptLine, CrLfAndLfGiveTheSameKeysAndValues)
{
    std::string lf = "[Install]\nTitre=Mon titre\n\n;note\nBitmap = FOND.BMP\nSeul\n";
    std::string crlf =
        "[Install]\r\nTitre=Mon titre\r\n\r\n;note\r\nBitmap = FOND.BMP\r\nSeul\r\n";
    std::vector<Line> a = Section(lf, "Install");
    std::vector<Line> b = Section(crlf, "Install");
    // ";note\n" is a comment: 6 bytes, no key. In "Bitmap = FOND.BMP\n" the spaces around '=' are
    // dropped; "Seul" has a key and no value.
    std::vector<Line> expected = {L(16, "Titre", "Mon titre"), L(1, ""), L(6, ""),
                                  L(18, "Bitmap", "FOND.BMP"), L(5, "Seul")};
    EXPECT_EQ(expected, a);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); i++) {
        // CRLF adds exactly one byte per line and changes neither keys nor values.
        EXPECT_EQ(a[i].length + 1, b[i].length) << i;
        EXPECT_EQ(a[i].key, b[i].key) << i;
        EXPECT_EQ(a[i].value, b[i].value) << i;
    }
    // Mixed line ends in one file are fine too.
    EXPECT_EQ((std::vector<Line>{L(4, "A", "1"), L(5, "B", "2")}),
              Section("[Install]\nA=1\nB=2\r\n", "Install"));
}

TEST(ReadScriptLine, KeyAndValueTrimming)
{
    std::string script =
        "[Install]\n"
        "Titre  =  Mon titre  \n"
        "Titre==x\n"
        "Titre = = x\n"
        "Titre=a=b\n"
        "\tTitre\t=\tx\n"
        " Titre=x\n"
        "=x\n";
    // Blanks before '=' leave the key and blanks or extra '=' after it leave the start of the
    // value, but trailing value spaces, an inner '=' and a key's leading blanks are kept. "=x"
    // gives an empty key with a value.
    std::vector<Line> expected = {
        L(22, "Titre", "Mon titre  "), L(9, "Titre", "x"), L(12, "Titre", "x"),
        L(10, "Titre", "a=b"),         L(11, "\tTitre", "x"), L(9, " Titre", "x"),
        L(3, "", "x"),
    };
    EXPECT_EQ(expected, Section(script, "Install"));
}

TEST(ReadScriptLine, LinesWithoutValue)
{
    std::string script =
        "[Install]\n"
        "Titre\n"
        "   \n"
        ";Titre=x\n"
        "\n";
    // Without '=', the whole line is the key, blanks included ("   "). A ';' line gives an empty
    // key and no value even when it contains '='.
    std::vector<Line> expected = {L(6, "Titre"), L(4, "   "), L(9, ""), L(1, "")};
    EXPECT_EQ(expected, Section(script, "Install"));
}

TEST(ReadScriptLine, EmptyValuePointsAtTheContentEnd)
{
    // For "Titre =  \n" the value pointer lands on the '\n' at index 9, past the skipped blanks,
    // and the space before '=' is trimmed from the 5-byte key.
    for (const char *script : {"Titre=\r\n", "Titre =  \n", "Titre="}) {
        std::string text = script;
        int32_t keyLength, valueLength;
        char *value = nullptr;
        ReadScriptLine(&text[0], &keyLength, &value, &valueLength);
        EXPECT_EQ(5, keyLength) << script;
        EXPECT_EQ(0, valueLength) << script;
        size_t contentEnd = text.find_first_of("\r\n");
        if (contentEnd == std::string::npos)
            contentEnd = text.size();
        EXPECT_EQ(&text[0] + contentEnd, value) << script;
    }
}

TEST(ReadScriptLine, CarriageReturnIsOrdinaryExceptBeforeLineFeed)
{
    std::string script = "[Install]\na=b\rc\n\r\r\nd=e\r";
    // "a=b\rc\n" keeps its lone CR in the value. In "\r\r\n" only the second CR pairs with the LF,
    // so the key is "\r". A CR before the terminator stays in the value.
    std::vector<Line> expected = {L(6, "a", "b\rc"), L(3, "\r"), L(4, "d", "e\r")};
    EXPECT_EQ(expected, Section(script, "Install"));
}

TEST(ReadScriptLine, LastLineWithoutTerminator)
{
    std::string script = "[Install]\nTitre=fin";
    // The last line counts only its own bytes (9 for "Titre=fin"); the next read returns 0 at the
    // terminator.
    EXPECT_EQ(std::vector<Line>{L(9, "Titre", "fin")}, Section(script, "Install"));
    EXPECT_EQ(std::vector<Line>{L(5, "Titre")}, Section("[Install]\nTitre", "Install"));
    EXPECT_EQ(std::vector<Line>{L(1, "")}, Section("[Install]\n;", "Install"));
}
