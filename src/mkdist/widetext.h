// The wide texts mkdist hands to the system on Windows.
#ifndef MKDIST_WIDETEXT_H
#define MKDIST_WIDETEXT_H

#include <string>

// Their own traits make them a type that the C++ library does not carry
// ready-made: only the few members used are compiled in, not the library's
// whole wide string (35 KB).
struct WideTraits : std::char_traits<wchar_t> {
};
typedef std::basic_string<wchar_t, WideTraits> WideText;

// UTF-8 made UTF-16.
WideText Wide(const std::string &utf8);
#endif
