/* Ids of the one-file program's resources (res/stub.rc). Ids only, for
 * windres and the C++ sources. The progress window's "Annuler" has the
 * installer's COPY dialog id, so that whoever drives one drives both. */
#ifndef MORVANE_STUB_RES_H
#define MORVANE_STUB_RES_H

#define IDS_STUB_CAPTION   1
#define IDS_STUB_WIN32S    2
#define IDS_STUB_DAMAGED   3
#define IDS_STUB_LOWSPACE  4
#define IDS_STUB_CANTMAKE  5
#define IDS_STUB_CANTRUN   6

#define IDD_STUB_PROGRESS  100
#define IDC_STUB_BAR       262
#define IDC_STUB_STOP      261

#endif
