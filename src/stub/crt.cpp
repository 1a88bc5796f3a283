// What the C library would bring, for a program that links none (its size,
// and no DLL beyond the system's own): the entry point, the memory routines
// and 64-bit divisions the compiler calls, and the formatter behind
// snprintf and vsnprintf, which the C library's headers send to
// __mingw_vsnprintf.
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

// Shift and subtract: a few calls per run (sizes in Ko, percentages), where
// the compiler's own library would add its unwinding tables.
unsigned long long __udivmoddi4(unsigned long long n, unsigned long long d,
                                unsigned long long *remainder)
{
    unsigned long long q = 0, r = 0;
    for (int bit = 63; bit >= 0; bit--) {
        r = (r << 1) | ((n >> bit) & 1);
        if (d != 0 && r >= d) {
            r -= d;
            q |= 1ull << bit;
        }
    }
    if (remainder)
        *remainder = r;
    return q;
}

unsigned long long __udivdi3(unsigned long long n, unsigned long long d)
{
    return __udivmoddi4(n, d, nullptr);
}

unsigned long long __umoddi3(unsigned long long n, unsigned long long d)
{
    unsigned long long r;
    __udivmoddi4(n, d, &r);
    return r;
}

long long __divdi3(long long n, long long d)
{
    unsigned long long a = n < 0 ? 0ull - static_cast<unsigned long long>(n) : n;
    unsigned long long b = d < 0 ? 0ull - static_cast<unsigned long long>(d) : d;
    unsigned long long q = __udivmoddi4(a, b, nullptr);
    return (n < 0) != (d < 0) ? -static_cast<long long>(q) : static_cast<long long>(q);
}

// The system's own formatter, bounded: wvsprintfA writes at most 1024
// characters and a terminator, and what fits of them is copied. It knows
// every conversion the log's formats use (d u s c x, l, "0" and widths).
int __mingw_vsnprintf(char *buffer, size_t capacity, const char *format, va_list args)
{
    char text[1025];
    int n = wvsprintfA(text, format, args);
    if (n < 0)
        n = 0;
    if (capacity == 0)
        return n;
    size_t length = static_cast<size_t>(n) < capacity - 1 ? static_cast<size_t>(n)
                                                          : capacity - 1;
    memcpy(buffer, text, length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

} // extern "C"

// The shared log formats through msvcrt's _vsnprintf, which it calls through
// the import slot; the stub links no msvcrt, and the formatter above serves.
// Never written, so read-only: a data section of its own would cost 512
// bytes of file alignment for these 4.
extern "C" void *const slotVsnprintf asm("__imp___vsnprintf");
void *const slotVsnprintf = reinterpret_cast<void *>(&__mingw_vsnprintf);
