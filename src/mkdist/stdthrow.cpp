// mkdist.exe catches no exception: what the standard library throws ends the
// program. The library's own helpers for its logic errors (a string made
// longer than it can be, a position past the end) build exceptions that
// carry their text in the library's old string type, and bring along that
// type's whole code and the classes it needs (55 KB of mkdist.exe). These
// stand in for them under the same names: the logic errors, which are bugs,
// end the program at once, as an exception nobody catches would; the others
// are thrown as before. A catch added to mkdist for a logic error would need
// the library's helpers back (this file out of the build).
#include <cstdlib>
#include <new>

namespace std {
void __throw_bad_alloc()
{
    throw bad_alloc();
}

void __throw_bad_array_new_length()
{
    throw bad_array_new_length();
}

void __throw_length_error(const char *)
{
    abort();
}

void __throw_logic_error(const char *)
{
    abort();
}

void __throw_out_of_range_fmt(const char *, ...)
{
    abort();
}
}
