// The script as text: its encoding, what a zero byte hides, and its
// sections (missing, given twice, unknown, a header inside a list).
#include "checker.h"
#include "codepage.h"
#include "names.h"

#include <cstring>

// The physical lines of the file: offset and bytes without the LF.
static std::vector<std::pair<size_t, std::string>> RawLines(const std::string &b)
{
    // Splits on LF only, so a CR before the LF stays in the line, which CheckEncoding relies on. A
    // final LF adds no empty line. Example: "a\n\nb" gives lines at offsets 0, 2 and 3.
    std::vector<std::pair<size_t, std::string>> lines;
    for (size_t start = 0; start < b.size();) {
        size_t end = b.find('\n', start);
        if (end == std::string::npos)
            end = b.size();
        lines.push_back({start, b.substr(start, end - start)});
        start = end + 1;
    }
    return lines;
}

// Works on c.bytes as read from disk. It reports in turn a byte-order mark, the first UTF-8
// sequence, stray CRs and undefined bytes, and then lines hidden behind a zero byte.
void CheckEncoding(Checker &c)
{
    const std::string &b = c.bytes;
    size_t bom = 0;
    // compare with a count past the end compares only what is there, so a file shorter than the
    // mark just fails the test.
    if (b.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        bom = 3;
        if (b.size() > 3 && b[3] == '[')
            Add(c, 0, true, "starts with a UTF-8 byte-order mark: the installer takes it as part "
                            "of line 1, whose header is then not seen: that section is lost");
        else
            Add(c, 0, false, "starts with a UTF-8 byte-order mark: the installer takes it as part "
                             "of line 1, which is no header, so nothing is lost; save the script "
                             "in code page 1252");
    } else if (b.compare(0, 2, "\xFF\xFE") == 0 || b.compare(0, 2, "\xFE\xFF") == 0) {
        Add(c, 0, true, "starts with a UTF-16 byte-order mark: the installer reads code page "
                        "1252 only");
    }
    // Only what the installer reads counts: not comments, nor what follows
    // a zero byte.
    size_t end = strnlen(b.c_str(), b.size());
    bool utf8Told = false;
    // Each holds the line last reported, so each of these findings is given at most once per line,
    // however many bytes trigger it.
    int32_t lastCr = 0, lastUndefined = 0;
    for (const auto &raw : RawLines(b.substr(0, end))) {
        // The mark's bytes are dropped from the first line only, so they count neither as UTF-8
        // nor as undefined bytes.
        size_t first = raw.first == 0 ? bom : 0;
        std::string line = raw.second.substr(first);
        if (IsComment(line))
            continue;
        int32_t at = LineOf(c, static_cast<int32_t>(raw.first));
        // Returns -1 both for pure ASCII and for a line that is not valid UTF-8. Such a line is
        // taken as 1252, so the undefined-byte test below applies to it.
        long sequence = FirstUtf8Sequence(line);
        if (sequence >= 0 && !utf8Told) {
            utf8Told = true;
            unsigned char lead = static_cast<unsigned char>(line[sequence]);
            // The length comes from the lead byte: four bytes from 0xF0 up, three from 0xE0,
            // otherwise two. FirstUtf8Sequence has already checked that the whole sequence is
            // present. Only the first such line of the file is reported.
            std::string bytes = line.substr(sequence, lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2);
            Add(c, at, false, "UTF-8: \"" + bytes + "\" reads as " + Quote(bytes) +
                                  ", and every text and name shows so; save the script in code "
                                  "page 1252");
        }
        for (size_t i = 0; i < line.size(); i++) {
            unsigned char byte = static_cast<unsigned char>(line[i]);
            // A CR that is a line's last byte had the LF that RawLines removed after it. The
            // exception is the last byte read, before the end or the zero byte, which lastRead
            // marks.
            bool lastRead = raw.first + first + i + 1 == end;
            if (byte == '\r' && (i + 1 < line.size() || lastRead) && at != lastCr) {
                lastCr = at;
                Add(c, at, false, "carriage return not followed by a line feed: it stays inside "
                                  "the name or text");
            }
            // Skipped on lines that decode as UTF-8 with a multibyte sequence, since their bytes
            // in 0x80..0x9F are continuation bytes.
            if (sequence < 0 && UndefinedInCp1252(byte) && at != lastUndefined) {
                lastUndefined = at;
                const char *digits = "0123456789ABCDEF";
                // Two hex digits from the high and low nibbles; for example, byte 0x81 gives
                // "0x81".
                char hex[] = {'0', 'x', digits[byte >> 4], digits[byte & 15], '\0'};
                Add(c, at, false, std::string("byte ") + hex +
                                      " is undefined in code page 1252: Windows shows it as a "
                                      "control character, and a file name holding it may not be "
                                      "found");
            }
        }
    }
    if (end == b.size())
        return;
    // A zero byte ends what the installer reads: only lines that would have
    // been read are lost.
    for (const auto &raw : RawLines(b.substr(end))) {
        std::string line;
        for (char ch : raw.second)
            if (ch != '\0')
                line.push_back(ch);
        if (!IsComment(line) && !IsBlankLine(line.c_str(), static_cast<int32_t>(line.size()))) {
            Add(c, LineOf(c, static_cast<int32_t>(end)), true,
                "zero byte: the installer reads nothing after it, so what line " +
                    std::to_string(LineOf(c, static_cast<int32_t>(end + raw.first))) +
                    " and those after it hold is lost");
            return;
        }
    }
}

// What the lines of a section body would have installed had the installer
// read them: lines naming files of the medium, and lines naming links.
static std::string LostLines(Checker &c, int32_t body)
{
    // The returned phrase is appended to a message and is empty when nothing would be installed.
    // Callers use that emptiness to choose between an error and a warning.
    int32_t files = 0, links = 0;
    ForEachLine(c, body, [&](int32_t, int32_t keyLength, char *value, int32_t valueLength) {
        if (!LineNamesFile(keyLength, value, valueLength))
            return true;
        std::string text(value, valueLength);
        // A keyed value starting with "%\" counts as a link. Any other value, without a leading
        // "%", counts only when lookUp finds a regular file there, so missing files are not
        // counted.
        if (keyLength > 0 && text.compare(0, 2, "%\\") == 0)
            links++;
        else if ((*c.lookUp)(text.substr(text[0] == '%' ? 1 : 0)).kind == FileFacts::FILE)
            files++;
        return true;
    });
    if (files + links == 0)
        return "";
    // Example: 2 files and 1 link give ": the 2 files and 1 link it lists are never installed".
    // Links alone end in "made".
    std::string lost = files ? std::to_string(files) + (files == 1 ? " file" : " files") : "";
    if (links)
        lost += (files ? " and " : "") + std::to_string(links) + (links == 1 ? " link" : " links");
    return ": the " + lost + " it lists " + (files + links == 1 ? "is" : "are") + " never " +
           (files ? "installed" : "made");
}

void CheckSections(Checker &c)
{
    const ScriptNames &n = Names();
    // The order matches the indices of c.body and the INSTALL, FILES and GROUP values compared
    // with s and known below.
    const std::string *sections[3] = {&n.install, &n.files, &n.group};
    const char *text = c.text.data();
    for (int s = 0; s < 3; s++) {
        const std::string &name = *sections[s];
        int32_t position = 0;
        // ScanForSection returns 0 when the header is found and sets position to its body's
        // offset. c.body[s] is -1 otherwise, and later checks test it as "section missing".
        c.body[s] = ScanForSection(name.c_str(), text, &position) == 0 ? position : -1;
        if (c.body[s] < 0) {
            // A missing group section is not reported here; CheckSettings warns about it.
            if (s != GROUP)
                Add(c, 0, true, "no [" + Cp1252ToUtf8(name) +
                                    "] section: the installer stops at start-up");
            continue;
        }
        // Every search starts at the top, so a later header is never found.
        int32_t from = c.body[s];
        // Each scan starts at the last body found, so every repeat is reported in turn as from
        // moves forward. A repeated install section never counts lost lines and stays a warning.
        while (ScanForSection(name.c_str(), text + from, &position) == 0) {
            from += position;
            std::string lost = s == INSTALL ? "" : LostLines(c, from);
            // from - 1 and c.body[s] - 1 lie just before the body, on the header's own line.
            Add(c, LineOf(c, from - 1), !lost.empty(),
                "[" + Cp1252ToUtf8(name) + "] again: the installer reads only the first, on line " +
                    std::to_string(LineOf(c, c.body[s] - 1)) +
                    (lost.empty() ? "" : ", whose list ends here") + lost);
        }
    }

    // A header inside the [Fichiers] or [Groupe] list ends it: what follows
    // is lost. Elsewhere an unknown section is only never read.
    bool inSection = false, strayTold = false;
    int known = -1;
    // A second pass over c.text, line by line. inSection becomes true at the first header of any
    // kind. known keeps the last known section, and is not reset by an unknown header, so every
    // unknown header under the files or group list counts the lines after it.
    for (int32_t pos = 0; text[pos] != '\0'; pos = NextLine(text, pos)) {
        if (text[pos] == '[') {
            inSection = true;
            int s = 0;
            // s reaches 3 only when no known name fits; a known header just updates known.
            while (s < 3 && !HeaderNames(text + pos, sections[s]->c_str()))
                s++;
            if (s < 3) {
                known = s;
                continue;
            }
            std::string header(text + pos, NextLine(text, pos) - pos);
            // Drops the line end, CR included, before the header is quoted.
            while (!header.empty() && (header.back() == '\n' || header.back() == '\r'))
                header.pop_back();
            std::string hint;
            // compare from 1 skips the '['. The last name that matches sets the hint.
            for (const std::string *name : sections)
                if (UpperCp1252(header).compare(1, name->size(), UpperCp1252(*name)) == 0)
                    hint = " (letter case differs from [" + Cp1252ToUtf8(*name) + "])";
            // Only under the files or group section would the following lines have belonged to a
            // list. Elsewhere lost stays empty and the finding is a warning.
            std::string lost = known == FILES || known == GROUP ? LostLines(c, NextLine(text, pos))
                                                                : "";
            Add(c, LineOf(c, pos), !lost.empty(),
                "section " + Quote(header) + " is never read by the installer" + hint + lost);
        } else if (!inSection && !strayTold) {
            // Before the first header, only the first line with a key or "=" is reported; blank
            // lines are passed over.
            int32_t keyLength, valueLength;
            char *value;
            ReadScriptLine(c.text.data() + pos, &keyLength, &value, &valueLength);
            if (keyLength != 0 || value) {
                strayTold = true;
                Add(c, LineOf(c, pos), false, "line before any section: never read");
            }
        }
    }
}
