// What Windows makes of a name or a relative path, in code page 1252: the
// names it refuses and the paths that lead out of their folder.
#ifndef MKDIST_WINNAMES_H
#define MKDIST_WINNAMES_H

#include <string>
#include <vector>

// The parts of a path between "\" or "/" (Windows takes both).
std::vector<std::string> PathParts(const std::string &path);

// Why Windows refuses one name (no separators in it), in words; empty when
// it takes it.
std::string RefusedName(const std::string &name);

// Why a path relative to a folder would lead out of it: a drive, a leading
// "\", a ".." part (with `climbing`, only one that climbs above the folder);
// empty when it stays inside.
std::string LeavesFolder(const std::string &path, bool climbing = false);

// Why a text meant as one name (a folder or a link) is not one: the reasons
// above, or a "\" in it; empty when it is a plain name.
std::string NotOneName(const std::string &name);

// A path as compared: upper-cased, and "/" written "\\" (Windows takes both).
std::string UpperPath(const std::string &path);

// A path's last part as Windows takes it: without its trailing dots and
// blanks.
std::string TrimmedName(const std::string &name);

// A relative path as Windows resolves it: empty and "." parts dropped,
// ".." climbing, the last part trimmed; upper-cased for comparisons unless
// asked otherwise; false when it climbs out of its folder.
bool ResolvePath(const std::string &path, std::string *resolved, bool upper = true);

#endif
