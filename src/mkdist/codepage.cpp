// Code page 1252 <-> UTF-8 with the table of the code page's upper half.
#include "codepage.h"
#include "pathname.h"

#include <cstdint>
#include <cstring>

// Unicode code points of 0x80..0x9F; 0 where 1252 defines nothing.
static const uint16_t upperTable[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

// Bytes below 0x80 and from 0xA0 up are their own code points; 0x80..0x9F come from upperTable,
// which gives 0 where the byte is undefined.
static uint32_t CodePoint(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return upperTable[byte - 0x80];
    return byte;
}

bool UndefinedInCp1252(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 && upperTable[byte - 0x80] == 0;
}

// Reads one UTF-8 sequence at text[i]; returns its length (0 when it is
// not well-formed) and its code point.
static size_t DecodeUtf8(const std::string &text, size_t i, uint32_t *code)
{
    unsigned char lead = static_cast<unsigned char>(text[i]);
    size_t length;
    uint32_t value;
    // Lead bytes 0xC0 and 0xC1 could only start overlong forms. Those from 0xF5 up pass 0x10FFFF,
    // and a bare continuation byte 0x80..0xBF is no lead; all of these return 0.
    if (lead < 0x80)
        length = 1, value = lead;
    else if (lead >= 0xC2 && lead < 0xE0)
        length = 2, value = lead & 0x1F;
    else if (lead >= 0xE0 && lead < 0xF0)
        length = 3, value = lead & 0x0F;
    else if (lead >= 0xF0 && lead < 0xF5)
        length = 4, value = lead & 0x07;
    else
        return 0;
    // A sequence cut off by the end of the text counts as malformed.
    if (i + length > text.size())
        return 0;
    for (size_t k = 1; k < length; k++) {
        unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        value = value << 6 | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not UTF-8.
    static const uint32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
    // For example, E0 80 80 decodes to 0, which is below least[3] = 0x800, so it is rejected.
    if (value < least[length] || (value >= 0xD800 && value < 0xE000) || value > 0x10FFFF)
        return 0;
    *code = value;
    return length;
}

static bool EncodeCp1252(uint32_t code, char *byte)
{
    // Code points 0x80..0x9F are not bytes of 1252, so they fall through to the table search and
    // fail there.
    if (code < 0x80 || (code >= 0xA0 && code < 0x100)) {
        *byte = static_cast<char>(code);
        return true;
    }
    for (int k = 0; k < 32; k++) {
        if (upperTable[k] != 0 && upperTable[k] == code) {
            *byte = static_cast<char>(0x80 + k);
            return true;
        }
    }
    return false;
}

bool Utf8ToCp1252(const std::string &utf8, std::string *cp1252, std::string *bad)
{
    // On failure, *cp1252 keeps what was converted so far. For malformed input, *bad gets the
    // single offending byte written as 1252 text; for an unheld character, it gets that
    // character's UTF-8 bytes. *bad is left untouched on success.
    cp1252->clear();
    for (size_t i = 0; i < utf8.size();) {
        uint32_t code = 0;
        size_t length = DecodeUtf8(utf8, i, &code);
        char byte;
        if (length == 0 || !EncodeCp1252(code, &byte)) {
            *bad = length == 0 ? Cp1252ToUtf8(utf8.substr(i, 1)) : utf8.substr(i, length);
            return false;
        }
        cp1252->push_back(byte);
        i += length;
    }
    return true;
}

static void AppendUtf8(std::string *out, uint32_t code)
{
    // Three bytes at most is enough, since every code point CodePoint yields is below 0x10000.
    if (code < 0x80) {
        out->push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out->push_back(static_cast<char>(0xC0 | code >> 6));
        out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xE0 | code >> 12));
        out->push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

std::string Cp1252ToUtf8(const std::string &cp1252)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : cp1252) {
        unsigned char byte = static_cast<unsigned char>(c);
        // Control bytes (tab, CR and LF included), DEL and the undefined bytes are escaped; for
        // example, 0x0D gives "\x0D". Every other byte becomes one to three UTF-8 bytes, so 0x80
        // gives U+20AC in three.
        if (byte < 0x20 || byte == 0x7F || UndefinedInCp1252(byte)) {
            out += "\\x";
            out.push_back(hex[byte >> 4]);
            out.push_back(hex[byte & 15]);
        } else {
            AppendUtf8(&out, CodePoint(byte));
        }
    }
    return out;
}

long FirstUtf8Sequence(const std::string &bytes)
{
    // Returns -1 at the first malformed sequence even after a multibyte one was seen, and also for
    // all-ASCII text.
    long first = -1;
    for (size_t i = 0; i < bytes.size();) {
        uint32_t code = 0;
        size_t length = DecodeUtf8(bytes, i, &code);
        if (length == 0)
            return -1;
        if (length > 1 && first < 0)
            first = static_cast<long>(i);
        i += length;
    }
    return first;
}

std::string UpperCp1252(const std::string &text)
{
    std::string out = text;
    // Maps byte by byte, so the result is exactly as long as the input.
    for (char &c : out)
        c = static_cast<char>(UpperName(static_cast<unsigned char>(c)));
    return out;
}

bool HasExtension(const std::string &upper, const char *extension)
{
    size_t n = strlen(extension);
    // Requires strictly more than the extension, so ".INF" alone does not qualify. The comparison
    // is case-sensitive, hence the upper-case argument.
    return upper.size() > n && upper.compare(upper.size() - n, n, extension) == 0;
}
