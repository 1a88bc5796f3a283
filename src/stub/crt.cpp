// What the C library would bring, for a program that links none (its size,
// and no DLL beyond the system's own): the entry point, the memory routines
// the compiler calls, and the bounded formatter behind snprintf and
// vsnprintf, which the C library's headers send to __mingw_vsnprintf.
// Built with -fno-builtin -fno-tree-loop-distribute-patterns so that these
// loops are not turned back into calls of themselves.
#include <windows.h>
#include <cstdarg>
#include <cstddef>
#include <cstdint>

int StubMain();

extern "C" {

void StubEntry()
{
    ExitProcess(static_cast<UINT>(StubMain()));
}

void *memset(void *dest, int value, size_t count)
{
    unsigned char *d = static_cast<unsigned char *>(dest);
    while (count-- > 0)
        *d++ = static_cast<unsigned char>(value);
    return dest;
}

void *memcpy(void *dest, const void *source, size_t count)
{
    unsigned char *d = static_cast<unsigned char *>(dest);
    const unsigned char *s = static_cast<const unsigned char *>(source);
    while (count-- > 0)
        *d++ = *s++;
    return dest;
}

void *memmove(void *dest, const void *source, size_t count)
{
    unsigned char *d = static_cast<unsigned char *>(dest);
    const unsigned char *s = static_cast<const unsigned char *>(source);
    if (d < s)
        return memcpy(dest, source, count);
    while (count-- > 0)
        d[count] = s[count];
    return dest;
}

int memcmp(const void *first, const void *second, size_t count)
{
    const unsigned char *a = static_cast<const unsigned char *>(first);
    const unsigned char *b = static_cast<const unsigned char *>(second);
    for (; count > 0; count--, a++, b++)
        if (*a != *b)
            return *a < *b ? -1 : 1;
    return 0;
}

// The output so far; what passes the capacity is counted, not written.
struct Sink {
    char *buffer;
    size_t capacity;
    size_t length;
};

static void Put(Sink *sink, char c)
{
    if (sink->length + 1 < sink->capacity)
        sink->buffer[sink->length] = c;
    sink->length++;
}

static void PutNumber(Sink *sink, unsigned long long value, unsigned base, bool upper,
                      bool negative, int width, char pad, bool left)
{
    char digits[24];
    int n = 0;
    const char *set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    do {
        digits[n++] = set[value % base];
        value /= base;
    } while (value != 0);
    int length = n + (negative ? 1 : 0);
    if (negative && pad == '0')
        Put(sink, '-');
    for (; !left && length < width; width--)
        Put(sink, pad);
    if (negative && pad != '0')
        Put(sink, '-');
    while (n > 0)
        Put(sink, digits[--n]);
    for (; left && length < width; width--)
        Put(sink, ' ');
}

// The conversions the programs' formats use: d i u x X c s and %%, with
// the flags "-" and "0", a width, a precision for texts, and h, l, ll.
int __mingw_vsnprintf(char *buffer, size_t capacity, const char *format, va_list args)
{
    Sink sink = { buffer, capacity, 0 };
    for (const char *p = format; *p != '\0'; p++) {
        if (*p != '%') {
            Put(&sink, *p);
            continue;
        }
        p++;
        bool left = false;
        char pad = ' ';
        for (; *p == '-' || *p == '0'; p++) {
            if (*p == '-')
                left = true;
            else
                pad = '0';
        }
        if (left)
            pad = ' ';
        int width = 0;
        for (; *p >= '0' && *p <= '9'; p++)
            width = width * 10 + (*p - '0');
        int precision = -1;
        if (*p == '.')
            for (precision = 0, p++; *p >= '0' && *p <= '9'; p++)
                precision = precision * 10 + (*p - '0');
        int longs = 0;
        for (; *p == 'l' || *p == 'h'; p++)
            if (*p == 'l')
                longs++;
        switch (*p) {
        case 'd':
        case 'i': {
            long long v = longs >= 2 ? va_arg(args, long long) : va_arg(args, long);
            unsigned long long magnitude = v < 0 ? 0ull - static_cast<unsigned long long>(v)
                                                 : static_cast<unsigned long long>(v);
            PutNumber(&sink, magnitude, 10, false, v < 0, width, pad, left);
            break;
        }
        case 'u':
        case 'x':
        case 'X': {
            unsigned long long v = longs >= 2 ? va_arg(args, unsigned long long)
                                              : va_arg(args, unsigned long);
            PutNumber(&sink, v, *p == 'u' ? 10 : 16, *p == 'X', false, width, pad, left);
            break;
        }
        case 'c':
            Put(&sink, static_cast<char>(va_arg(args, int)));
            break;
        case 's': {
            const char *s = va_arg(args, const char *);
            if (!s)
                s = "";
            int n = 0;
            while (s[n] != '\0' && (precision < 0 || n < precision))
                n++;
            for (int w = n; !left && w < width; w++)
                Put(&sink, ' ');
            for (int i = 0; i < n; i++)
                Put(&sink, s[i]);
            for (int w = n; left && w < width; w++)
                Put(&sink, ' ');
            break;
        }
        case '%':
            Put(&sink, '%');
            break;
        default:
            // An unknown conversion ends the text rather than reading
            // arguments it does not know the size of.
            p--;
            goto done;
        }
    }
done:
    if (capacity > 0)
        buffer[sink.length < capacity ? sink.length : capacity - 1] = '\0';
    return static_cast<int>(sink.length);
}

} // extern "C"
