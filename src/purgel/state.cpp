// The uninstaller's one state record, zero-filled by static storage.
#include "purgel.h"

PurgelState Purge;
