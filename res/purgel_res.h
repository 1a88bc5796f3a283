/* String ids of the uninstaller, Purgel.exe. Its table also carries the
 * reader's ids of resource.h (the list's section name and read errors).
 * Ids only, so that windres and the C++ sources can both include it. */
#ifndef RES_PURGEL_RES_H
#define RES_PURGEL_RES_H

/* Caption of every box, usage, the list's file name */
#define IDS_PURGEL           100
#define IDS_USAGE            101
#define IDS_LISTFILE         102

/* Refusals: nothing is touched */
#define IDS_NOTFULL          110
#define IDS_BADNAME          111
#define IDS_ROOT             112
#define IDS_SYSTEMDIR        113
#define IDS_NODIR            114
#define IDS_UNREGISTERED     115
#define IDS_LINKDIR          116

/* The question */
#define IDS_ASK              120
#define IDS_ASK_NOLIST       121

/* Closing messages */
#define IDS_REMOVED          130
#define IDS_REMOVED_KEPT     131
#define IDS_REMAINS          132
#define IDS_NOLIST           133
#define IDS_REMOVED_LINK     134

#endif
