// Code page 1252, the installer's, against UTF-8, what authors type and
// what the host's file names are in.
#ifndef MKDIST_CODEPAGE_H
#define MKDIST_CODEPAGE_H

#include <string>

// Converts UTF-8 to code page 1252. On a character that 1252 cannot hold
// (or bytes that are not UTF-8) returns false with that character, as
// written, in *bad.
bool Utf8ToCp1252(const std::string &utf8, std::string *cp1252, std::string *bad);

// Code page 1252 as UTF-8 for messages: control characters and the bytes
// that 1252 leaves undefined are written \xNN.
std::string Cp1252ToUtf8(const std::string &cp1252);

// The five bytes that code page 1252 leaves undefined.
bool UndefinedInCp1252(unsigned char byte);

// Offset of the first non-ASCII character when the whole text is valid
// UTF-8 and has one; -1 otherwise.
long FirstUtf8Sequence(const std::string &bytes);

// Upper case as Windows compares file names in code page 1252.
std::string UpperCp1252(const std::string &text);

// Whether an upper-case name is a base name followed by extension (".EXE").
bool HasExtension(const std::string &upper, const char *extension);

#endif
