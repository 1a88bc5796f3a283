// The shared layer's one record, zero-filled by static storage.
#include "shared.h"

SharedState Shared;
