// mkdist check: every installer of a distribution folder with its script,
// or one script, judged and reported compiler style.
#ifndef MKDIST_CHECKVERB_H
#define MKDIST_CHECKVERB_H

#include <string>

enum { EXIT_CLEAN = 0, EXIT_ERRORS = 1, EXIT_USAGE = 2 };

// medium: the installer's folder on the target machine, code page 1252,
// ending in "\". Prints the findings and a summary per script; returns
// EXIT_CLEAN, EXIT_ERRORS, or EXIT_USAGE when there is nothing readable.
int RunCheck(const std::string &path, const std::string &medium);

#endif
