/* String ids of the run's log, shared by the installer and the uninstaller:
 * a message box as logged, the names of its buttons, the last line; then the
 * installer's own events. Ids only, for windres and the C++ sources. */
#ifndef RES_LOG_RES_H
#define RES_LOG_RES_H

/* Both programs (res/logtexts.rc) */
#define IDS_LOG_MESSAGE      3000
#define IDS_LOG_OK           3001
#define IDS_LOG_CANCEL       3002
#define IDS_LOG_YES          3003
#define IDS_LOG_NO           3004
#define IDS_LOG_END          3005

/* The installer (res/install.rc) */
#define IDS_LOG_START        3010
#define IDS_LOG_WIN32S       3011
#define IDS_LOG_WIN95        3012
#define IDS_LOG_WINNT        3013
#define IDS_LOG_DEST         3014
/* These two are in res/logtexts.rc: the one-file program writes them too. */
#define IDS_LOG_SPACE        3015
#define IDS_LOG_NOSPACEINFO  3016
#define IDS_LOG_SHORT        3017
#define IDS_LOG_COPIED       3018
#define IDS_LOG_DIRMADE      3019
#define IDS_LOG_LINK         3020
#define IDS_LOG_NOLINK       3021
#define IDS_LOG_DDE_DONE     3022
#define IDS_LOG_DDE_REFUSED  3023
#define IDS_LOG_REG          3024
#define IDS_LOG_NOREG        3025

/* The installer's reinstallation events (res/install.rc) */
#define IDS_LOG_FOUND        3050
#define IDS_LOG_FOUNDGONE    3051
#define IDS_LOG_REPLACED     3052
#define IDS_LOG_DEFERRED     3053
#define IDS_LOG_HELDBY       3054
#define IDS_LOG_LEFTOVER     3055
#define IDS_LOG_NODEFER      3056

/* The uninstaller (res/purgel.rc) */
#define IDS_LOG_PURGEL_START 3030

/* The one-file program (res/stub.rc) */
#define IDS_LOG_STUB_START   3080
#define IDS_LOG_STUB_CHECKED 3081
#define IDS_LOG_STUB_DAMAGED 3082
#define IDS_LOG_STUB_SHORT   3084
#define IDS_LOG_STUB_FOLDER  3085
#define IDS_LOG_STUB_RUN     3086
#define IDS_LOG_STUB_CHILD   3087
#define IDS_LOG_STUB_FAILED  3088
#define IDS_LOG_STUB_LATER   3089

#endif
