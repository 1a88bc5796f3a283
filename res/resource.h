/* Resource ids of the installer: string table, dialog controls.
 * Ids only, so that windres and the C++ sources can both include it. */
#ifndef RES_RESOURCE_H
#define RES_RESOURCE_H

/* Messages */
#define IDS_CLASSNAME        1
#define IDS_DIRPROMPT        2
#define IDS_SIZEFORMAT       3
#define IDS_PROGMAN          4
#define IDS_NOPROGMAN        5
#define IDS_DDEALLOC         6
#define IDS_DDELOCK          7
#define IDS_DONE_WIN32S      8
#define IDS_DONE_WIN95       9
#define IDS_FAILED           10
#define IDS_CANCELLED        11

/* Names looked for in the install script */
#define IDS_FILESSECTION     16
#define IDS_GROUPSECTION     17
#define IDS_INSTALLSECTION   18
#define IDS_APPLICATIONKEY   19
#define IDS_BITMAPKEY        20
#define IDS_TITLEKEY         21
#define IDS_DIRECTORYKEY     22
#define IDS_GROUPKEY         23

/* File and memory errors */
#define IDS_CANTOPEN         2044
#define IDS_CANTREAD         2045
#define IDS_CANTCREATE       2050
#define IDS_CANTWRITE        2051
#define IDS_CANTALLOC        2052
#define IDS_CANTLOCK         2053
#define IDS_CANTBITMAP       2054
#define IDS_NOSECTION        2055

/* Command line and destination */
#define IDS_SWITCHES         2056
#define IDS_TOOLONG          2057
#define IDS_LOWSPACE         2058
#define IDS_BADPART          2060

/* Reinstallation */
#define IDS_SECONDCOPY       2070
#define IDS_OLDERVERSION     2071
#define IDS_RESTART          2072
#define IDS_HELDBY           2073

/* DIRECTORY dialog */
#define IDC_PROMPT           256
#define IDC_DIRECTORY        257
/* winuser.h names a cursor IDC_SIZE; this dialog's control takes the name. */
#ifdef IDC_SIZE
#undef IDC_SIZE
#endif
#define IDC_SIZE             258
#define IDC_INSTALL          259
#define IDC_CANCEL           260

/* COPY dialog */
#define IDC_FILE             256
#define IDC_TOTALBAR         257
#define IDC_FILEBAR          258
#define IDC_TOTALPCT         259
#define IDC_FILEPCT          260
#define IDC_STOP             261

#endif
