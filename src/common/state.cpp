// The one installer-wide state record, zero-filled by static storage.
#include "state.h"

InstallState Globals;
