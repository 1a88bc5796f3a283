// A one-file distribution read back, for mkdist pack (after signing) and
// mkdist check.
#ifndef MKDIST_ONEFILE_H
#define MKDIST_ONEFILE_H

#include "payload.h"

#include <cstddef>
#include <cstdint>
#include <string>

// What a refusal means, for a message.
const char *Refusal(PayloadStatus status);

// SHA-256 of count bytes from from, as 32 raw bytes.
std::string Digest(const std::string &bytes, size_t from, size_t count);

// The payload's place, header and hash in a whole one-file image.
PayloadStatus Locate(const std::string &file, uint64_t *start, PayloadHeader *header);

// Whether path is a file that starts as a program does ("MZ"): mkdist
// check then judges it as a one-file distribution.
bool LooksPacked(const std::string &path);

// Checks a one-file distribution: the stub's image, the payload's header,
// hash and table, the whole stream decoded to its exact size, then the
// distribution it holds, unpacked into a scratch folder beside it.
int RunCheckPacked(const std::string &path, const std::string &medium);

#endif
