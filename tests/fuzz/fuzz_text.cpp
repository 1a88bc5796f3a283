// Fuzzes the bounded text operations: random capacities into buffers of
// exactly that many heap bytes (so any write past them is caught), sources
// without terminators, and NextField, SplitPath, TextToInt, ComparePrefix and
// the path-name rules over arbitrary texts, checking each result.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "text.h"
#include "pathname.h"

#include "fuzzcheck.h"

// Heap bytes of exactly the size asked for (none at all for 0).
struct Bytes {
    explicit Bytes(size_t n) : size(n), data(static_cast<char *>(malloc(n ? n : 1))) {}
    Bytes(Bytes &&other) noexcept : size(other.size), data(other.data) { other.data = nullptr; }
    Bytes(const Bytes &) = delete;
    ~Bytes() { free(data); }
    size_t size;
    char *data;
};

// A NUL-terminated copy of a string of any bytes, exactly sized.
static Bytes Terminated(const std::string &s)
{
    Bytes b(s.size() + 1);
    memcpy(b.data, s.data(), s.size());
    b.data[s.size()] = '\0';
    return b;
}

static void FuzzCopyAndAppend(FuzzedDataProvider &in)
{
    int32_t capacity = in.ConsumeIntegralInRange<int32_t>(-2, 300);
    std::string source = in.ConsumeRandomLengthString(400);
    Bytes src(source.size());   // no terminator: only count bytes may be read
    memcpy(src.data, source.data(), source.size());
    int32_t count = in.ConsumeIntegralInRange<int32_t>(-3, static_cast<int32_t>(source.size()));
    Bytes dest(capacity > 0 ? capacity : 0);
    memset(dest.data, 'Q', dest.size);

    if (in.ConsumeBool()) {
        int32_t n = CopyText(dest.data, capacity, src.data, count);
        if (capacity < 1) {
            CHECK(n == 0);
            return;
        }
        int32_t want = count < capacity - 1 ? count : capacity - 1;
        CHECK(n == (want > 0 ? want : 0));
        CHECK(memcmp(dest.data, src.data, n) == 0 && dest.data[n] == '\0');
        return;
    }
    int32_t position = in.ConsumeIntegralInRange<int32_t>(-3, 305);
    int32_t n = AppendText(dest.data, capacity, position, src.data, count);
    if (position < 0 || position >= capacity) {
        CHECK(n == position);
        for (size_t i = 0; i < dest.size; i++)
            CHECK(dest.data[i] == 'Q');
        return;
    }
    CHECK(n >= position && n <= capacity - 1);
    CHECK(n - position <= (count > 0 ? count : 0));
    CHECK(n - position == count || n == capacity - 1 || count <= 0);
    CHECK(memcmp(dest.data + position, src.data, n - position) == 0 && dest.data[n] == '\0');
    for (int32_t i = 0; i < position; i++)
        CHECK(dest.data[i] == 'Q');
}

static void FuzzNextField(FuzzedDataProvider &in)
{
    char separator = static_cast<char>(in.ConsumeIntegral<uint8_t>());
    int32_t capacity = in.ConsumeIntegralInRange<int32_t>(1, 40);
    Bytes text = Terminated(in.ConsumeRandomLengthString(300));
    const char *end = text.data + strlen(text.data);
    Bytes field(capacity);
    const char *cursor = text.data;
    // Each call consumes at least one byte until the cursor rests on the NUL.
    for (size_t calls = 0; calls <= text.size; calls++) {
        const char *before = cursor;
        const char *stop = before;
        while (*stop != '\0' && *stop != separator)
            stop++;
        size_t length = static_cast<size_t>(stop - before);
        NextField(cursor, field.data, capacity, separator);
        size_t kept = length < static_cast<size_t>(capacity - 1) ? length : capacity - 1;
        CHECK(strlen(field.data) == kept && memcmp(field.data, before, kept) == 0);
        CHECK(cursor == (*stop != '\0' ? stop + 1 : stop));
        if (before == end)
            break;
    }
    CHECK(cursor == end);
}

static void FuzzSplitPath(FuzzedDataProvider &in)
{
    Bytes path = Terminated(in.ConsumeRandomLengthString(300));
    int32_t length = static_cast<int32_t>(strlen(path.data));
    int32_t drive = -1, dir = -1, ext = -1;
    SplitPath(path.data, &drive, &dir, &ext);
    CHECK(drive == ((length >= 2 && path.data[1] == ':') ? 2 : 0));
    CHECK(dir >= drive && dir <= length);
    CHECK(dir == drive || path.data[dir - 1] == '\\');
    CHECK(memchr(path.data + dir, '\\', length - dir) == nullptr);
    if (ext != 0) {
        CHECK(ext >= dir && ext < length && path.data[ext] == '.');
        CHECK(memchr(path.data + ext + 1, '.', length - ext - 1) == nullptr);
    } else {
        // No dot in the name, or only one at the very start of the path.
        for (int32_t i = dir; i < length; i++)
            CHECK(path.data[i] != '.' || i == 0);
    }
}

static void FuzzTextToInt(FuzzedDataProvider &in)
{
    Bytes text = Terminated(in.ConsumeRandomLengthString(64));
    int32_t value = TextToInt(text.data);
    // Where the C library's own conversion is defined (the "C" locale, at
    // most nine digits), both must agree.
    const char *p = text.data;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        p++;
    if (*p == '+' || *p == '-')
        p++;
    size_t digits = strspn(p, "0123456789");
    if (digits <= 9)
        CHECK(value == atoi(text.data));
}

static void FuzzComparePrefix(FuzzedDataProvider &in)
{
    std::string a = in.ConsumeRandomLengthString(64);
    std::string b = in.ConsumeRandomLengthString(64);
    Bytes first = Terminated(a), second = Terminated(b);
    // At most one byte past the shorter text: its terminator, where a
    // difference stops the comparison at the latest.
    size_t common = a.size() < b.size() ? a.size() : b.size();
    int32_t count = in.ConsumeIntegralInRange<int32_t>(-2, static_cast<int32_t>(common + 1));
    int32_t result = ComparePrefix(first.data, second.data, count);
    CHECK(result >= -1 && result <= 1);
    int32_t i = 0;
    while (i < count && first.data[i] == second.data[i])
        i++;
    if (i == count || count <= 0) {
        CHECK(result == 0);
    } else {
        int want = static_cast<signed char>(first.data[i]) < static_cast<signed char>(second.data[i]) ? -1 : 1;
        CHECK(result == want);
    }
}

// A relative path of any bytes, unterminated: PlainComponents reads only its
// length, counts no more components than the path has, and a path it takes
// holds no device name; CountComponents takes every such path with the same
// count. A last part as Windows keeps it ends in no dot or blank (unless it
// is "." or ".."); a full path's root lies within the path, and a
// destination's part at fault lies past it, at a part's start.
static void FuzzPathName(FuzzedDataProvider &in)
{
    std::string path = in.ConsumeRandomLengthString(300);
    Bytes bytes(path.size());
    memcpy(bytes.data, path.data(), path.size());
    int32_t length = static_cast<int32_t>(path.size());
    int32_t count = PlainComponents(bytes.data, length);
    int32_t separators = 0, start = 0;
    bool device = false;
    for (int32_t i = 0; i <= length; i++) {
        if (i < length && bytes.data[i] != '\\' && bytes.data[i] != '/')
            continue;
        device = device || IsDeviceName(bytes.data + start, i - start);
        int32_t kept = KeptLength(bytes.data + start, i - start, i == length);
        CHECK(kept >= 0 && kept <= i - start);
        CHECK(i < length || kept == 0 || NameFaultOf(bytes.data + start, kept) == NAME_DOTS ||
              (bytes.data[start + kept - 1] != '.' && bytes.data[start + kept - 1] != ' '));
        separators += i < length;
        start = i + 1;
    }
    CHECK(count == -1 || (count == separators + 1 && !device));
    int32_t counted = CountComponents(bytes.data, length);
    CHECK(counted >= -1 && counted <= separators + 1);
    CHECK(count == -1 || counted == count);
    Bytes whole = Terminated(path);
    int32_t root = RootLength(whole.data);
    CHECK(root >= 0 && root <= static_cast<int32_t>(strlen(whole.data)));
    int32_t wholeLength = static_cast<int32_t>(strlen(whole.data)), partLength = -1;
    int32_t at = DestinationFault(whole.data, wholeLength, &partLength);
    CHECK(at == -1 || (at >= root && partLength >= 0 && at + partLength <= wholeLength &&
                       (at == root || whole.data[at - 1] == '\\' || whole.data[at - 1] == '/')));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    while (in.remaining_bytes() > 0) {
        switch (in.ConsumeIntegralInRange<int>(0, 5)) {
        case 0: FuzzCopyAndAppend(in); break;
        case 1: FuzzNextField(in); break;
        case 2: FuzzSplitPath(in); break;
        case 3: FuzzTextToInt(in); break;
        case 4: FuzzPathName(in); break;
        default: FuzzComparePrefix(in); break;
        }
    }
    return 0;
}
