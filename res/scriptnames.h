/* The names the installer looks for in its script, in UTF-8: install.rc
 * puts them in the string table (ids 16-23) and mkdist converts them to
 * code page 1252, so that both read a script by the same names. */
#ifndef RES_SCRIPTNAMES_H
#define RES_SCRIPTNAMES_H

#define SCRIPT_FILES_SECTION    "Fichiers"
#define SCRIPT_GROUP_SECTION    "Groupe"
#define SCRIPT_INSTALL_SECTION  "Install"
#define SCRIPT_APPLICATION_KEY  "Application"
#define SCRIPT_BITMAP_KEY       "Bitmap"
#define SCRIPT_TITLE_KEY        "Titre"
#define SCRIPT_DIRECTORY_KEY    "Répertoire"
#define SCRIPT_GROUP_KEY        "Groupe"

/* The uninstaller as a distribution carries it ("%PURGEL.EXE" in
 * [Fichiers]) and its removal list, which the uninstaller reads. */
#define SCRIPT_UNINSTALLER      "PURGEL.EXE"
#define SCRIPT_REMOVAL_LIST     "PURGEL.LST"

#endif
