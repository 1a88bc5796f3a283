// The resources of the built Install.exe, read through the resource API: every
// text byte for byte, the language of each resource, both dialog templates
// field by field, and the icon group; the manifest and the version resource of
// every program of the product.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <msxml2.h>
// The header declares the interface without its id for __uuidof.
__CRT_UUID_DECL(IXMLDOMDocument2, 0x2933bf95, 0x7b36, 0x11d2, 0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98,
                0x3e, 0x60)

#include "resource.h"
#include "version.h"

namespace {

// 0x040C, the language passed to every FindResourceExA call here and the only one
// OnlyTheseResourcesAllInFrench accepts.
const WORD kFrench = MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH);

// The programs are built beside the test program.
std::string ProgramPath(const char *name)
{
    // The test program's own full path, cut after its last backslash, with the given name
    // appended.
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string s(path, n);
    return s.substr(0, s.find_last_of('\\') + 1) + name;
}

std::string InstallPath() { return ProgramPath("Install.exe"); }

class InstallResources : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Loaded once for the whole suite as a data file: its resources can be read and none of
        // its code runs. SetUp fails every test when this load failed.
        module_ = LoadLibraryExA(InstallPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    }
    static void TearDownTestSuite()
    {
        if (module_)
            FreeLibrary(module_);
        module_ = nullptr;
    }
    void SetUp() override { ASSERT_NE(nullptr, module_) << "cannot load " << InstallPath(); }

    // The bytes of a French resource, or an empty vector when there is none.
    static std::vector<unsigned char> Bytes(LPCSTR type, LPCSTR name)
    {
        // Only the French copy is looked for. The bytes are copied out of the module, so the
        // vector stays valid after the suite frees it.
        HRSRC found = FindResourceExA(module_, type, name, kFrench);
        if (!found)
            return {};
        const unsigned char *p =
            static_cast<const unsigned char *>(LockResource(LoadResource(module_, found)));
        return std::vector<unsigned char>(p, p + SizeofResource(module_, found));
    }

    static HMODULE module_;
};

HMODULE InstallResources::module_ = nullptr;

struct StringSpec {
    UINT id;
    const char *text;   // code page 1252
};

// The ids and exact texts every string resource must have. NoOtherTextsExist treats these ids as
// the complete set.
const StringSpec kStrings[] = {
    {1, "Install"},
    {2, "Installer %s dans le r\xe9pertoire:"},
    {3, "Cette installation requiert %ld Ko."},
    {4, "Progman"},
    {5, "Impossible de communiquer avec le Gestionnaire de Programmes !"},
    {6, "Impossible d'allouer un buffer pour communiquer avec le Gestionnaire de Programmes !"},
    {7, "Impossible d'acc\xe9" "der au buffer allou\xe9 pour communiquer avec le "
        "Gestionnaire de Programmes !"},
    {8, "Installation termin\xe9" "e normalement."},
    {9, "Installation termin\xe9" "e normalement. Un dossier \"%s\" a \xe9t\xe9 cr\xe9\xe9 dans "
        "votre menu \"D\xe9marrer\\programmes\"..."},
    {10, "L'installation n'a pas \xe9t\xe9 ex\xe9" "cut\xe9" "e correctement dans sa totalit\xe9 ! "
         "Il est pr\xe9" "f\xe9rable de r\xe9installer apr\xe8s correction !"},
    {11, "Installation abandonn\xe9" "e."},
    {16, "Fichiers"},
    {17, "Groupe"},
    {18, "Install"},
    {19, "Application"},
    {20, "Bitmap"},
    {21, "Titre"},
    {22, "R\xe9pertoire"},
    {23, "Groupe"},
    {2044, "Ne peut ouvrir \"%s\" !"},
    {2045, "Ne peut lire \"%s\" !"},
    {2050, "Ne peut cr\xe9" "er \"%s\" !"},
    {2051, "Ne peut \xe9" "crire \"%s\" !"},
    {2052, "%s: Ne peut allouer la m\xe9moire !"},
    {2053, "%s: Ne peut acc\xe9" "der \xe0 la m\xe9moire !"},
    {2054, "%s: Ne peut cr\xe9" "er la bitmap !"},
    {2055, "La section [%s] n'existe pas !"},
    {2056, "Utilisation : %s [/S] [/LOG=fichier] [/D=r\xe9pertoire]\x0a\x0a/S : sans fen\xeatre ni question\x0a/LOG= : journal de l'installation\x0a/D= : r\xe9pertoire de destination, en dernier"},
    {2057, "Le chemin \"%s\" est trop long ! Il doit compter 127 caract\xe8res au plus."},
    {2058, "Place insuffisante dans \"%s\" ! Cette installation requiert %s Ko, mais seuls %s Ko sont libres. Installer quand m\xeame ?"},
    {2060, "\xab %s \xbb ne peut pas \xeatre le nom d'un dossier ! Sont refus\xe9s : un nom de p\xe9riph\xe9rique (CON, NUL, COM1\x85), \xab * \xbb, \xab ? \xbb, \xab : \xbb apr\xe8s le lecteur, un nom vide ou fini par un point ou une espace, \xab \\\\?\\ \xbb et \xab \\\\.\\ \xbb."},
    {2070, "%s est d\xe9j\xe0 install\xe9 dans \"%s\". Une seconde copie dans \"%s\" rendrait impossible la suppression de \"%s\". Installer quand m\xeame ?"},
    {2071, "La version %s de %s est install\xe9" "e. La remplacer par la version %s, plus ancienne ?"},
    {2072, "Windows doit red\xe9marrer pour terminer l'installation de %s. Ces fichiers, en cours d'utilisation, seront remplac\xe9s au red\xe9marrage :\x0a%s"},
    {2073, " (utilis\xe9 par %s)"},
    {3000, "Message \"%s\" : %s (r\xe9ponse : %s)"},
    {3001, "OK"},
    {3002, "Annuler"},
    {3003, "Oui"},
    {3004, "Non"},
    {3005, "Fin, code de sortie %d"},
    {3010, "Installation : %s ; script %s ; syst\xe8me %s %lu.%lu ; version %s ; ligne de commande : \"%s\""},
    {3011, "Win32s"},
    {3012, "Windows 95"},
    {3013, "Windows NT"},
    {3014, "Destination : %s"},
    {3015, "Espace : %s Ko requis, %s Ko libres sur le volume de \"%s\""},
    {3016, "Espace : %s Ko requis, place libre inconnue sur le volume de \"%s\""},
    {3017, "Place insuffisante dans \"%s\" : rien n'a \xe9t\xe9 install\xe9"},
    {3018, "Copi\xe9 : %s (%ld octets)"},
    {3019, "R\xe9pertoire cr\xe9\xe9 : %s"},
    {3020, "Raccourci cr\xe9\xe9 : %s"},
    {3021, "Raccourci non cr\xe9\xe9 : %s"},
    {3022, "Gestionnaire de Programmes : %s ex\xe9" "cut\xe9"},
    {3023, "Gestionnaire de Programmes : %s refus\xe9"},
    {3024, "Registre : %s, %s = %s"},
    {3025, "Registre : %s, %s non \xe9" "crit (erreur %ld)"},
    {3050, "D\xe9j\xe0 install\xe9 : dossier \"%s\", version %s"},
    {3051, "D\xe9j\xe0 inscrit, dossier absent : \"%s\", version %s"},
    {3052, "Remplac\xe9 : %s (%ld octets)"},
    {3053, "Remplac\xe9 au red\xe9marrage : %s (%ld octets), par %s"},
    {3054, "%s est utilis\xe9 par %s"},
    {3055, "Reste d'une installation interrompue supprim\xe9 : %s"},
    {3056, "Remplacement au red\xe9marrage impossible : %s (erreur %ld)"},
};

// Little-endian reader over a resource's bytes; every read is bounds-checked.
class Reader {
public:
    // Keeps a reference, so the vector must outlive the Reader.
    explicit Reader(const std::vector<unsigned char> &bytes) : bytes_(bytes) {}
    WORD Word()
    {
        // Reading past the end sets the flag and yields 0 instead of stopping. Callers check
        // overrun() once, after parsing.
        if (at_ + 2 > bytes_.size()) {
            overrun_ = true;
            return 0;
        }
        // Low byte first: bytes 0x34 0x12 give 0x1234.
        WORD w = static_cast<WORD>(bytes_[at_] | bytes_[at_ + 1] << 8);
        at_ += 2;
        return w;
    }
    DWORD Dword()
    {
        // The low word is read in its own statement because the two operands of | are unsequenced,
        // and the high word must come second.
        DWORD low = Word();
        return low | static_cast<DWORD>(Word()) << 16;
    }
    short Short() { return static_cast<short>(Word()); }
    // A sz_Or_Ord field: "#n" for an ordinal, else the UTF-16 text in 1252.
    std::string TextOrOrdinal()
    {
        // 0xFFFF announces an ordinal in the next word, so a button class reads "#128". A leading
        // zero gives an empty string.
        WORD first = Word();
        if (first == 0xFFFF)
            return "#" + std::to_string(Word());
        std::wstring wide;
        // Stops at the zero terminator or at the end of the data.
        for (WORD c = first; c != 0 && !overrun_; c = Word())
            wide.push_back(static_cast<wchar_t>(c));
        // The buffer starts zeroed and the conversion writes at most 511 bytes, so the result is
        // always terminated; longer texts are cut.
        char narrow[512] = "";
        WideCharToMultiByte(1252, 0, wide.c_str(), static_cast<int>(wide.size()), narrow,
                            sizeof narrow - 1, nullptr, nullptr);
        return narrow;
    }
    // Rounds up to a multiple of four: 13 becomes 16, and 16 stays 16.
    void AlignDword() { at_ = (at_ + 3) & ~static_cast<size_t>(3); }
    size_t at() const { return at_; }
    bool overrun() const { return overrun_; }

private:
    const std::vector<unsigned char> &bytes_;
    size_t at_ = 0;
    bool overrun_ = false;
};

// The fields of one dialog item as ParseDialog reads them, with the class and text already turned
// into strings.
struct Control {
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;
    WORD id;
    std::string cls;
    std::string text;
    WORD extra;
};

// Lets gtest print both controls when a comparison fails.
std::ostream &operator<<(std::ostream &out, const Control &c)
{
    return out << "{id " << c.id << ", class " << c.cls << ", style 0x" << std::hex << c.style
               << ", ex 0x" << c.exStyle << std::dec << ", '" << c.text << "', (" << c.x << ","
               << c.y << ") " << c.cx << "x" << c.cy << ", extra " << c.extra << "}";
}

bool operator==(const Control &a, const Control &b)
{
    return a.style == b.style && a.exStyle == b.exStyle && a.x == b.x && a.y == b.y &&
           a.cx == b.cx && a.cy == b.cy && a.id == b.id && a.cls == b.cls && a.text == b.text &&
           a.extra == b.extra;
}

// Zero defaults, so a template without DS_SETFONT leaves pointSize 0 and the font empty.
struct Dialog {
    DWORD style = 0, exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    std::string menu, cls, title, font;
    WORD pointSize = 0;
    std::vector<Control> controls;
};

// Parses a classic DLGTEMPLATE and its DLGITEMTEMPLATEs; fails the test when
// the bytes run out or something is left over.
Dialog ParseDialog(const std::vector<unsigned char> &bytes)
{
    Dialog d;
    Reader r(bytes);
    // Header order: style, extended style, item count, position and size, then the menu, class and
    // title fields.
    d.style = r.Dword();
    d.exStyle = r.Dword();
    WORD count = r.Word();
    d.x = r.Short();
    d.y = r.Short();
    d.cx = r.Short();
    d.cy = r.Short();
    d.menu = r.TextOrOrdinal();
    d.cls = r.TextOrOrdinal();
    d.title = r.TextOrOrdinal();
    // The point size and font name are present only with DS_SETFONT.
    if (d.style & DS_SETFONT) {
        d.pointSize = r.Word();
        d.font = r.TextOrOrdinal();
    }
    // Stops early on overrun, so a wrong item count in the header cannot drive further reads.
    for (WORD i = 0; i < count && !r.overrun(); i++) {
        // Each item starts on a four-byte boundary.
        r.AlignDword();
        Control c;
        c.style = r.Dword();
        c.exStyle = r.Dword();
        c.x = r.Short();
        c.y = r.Short();
        c.cx = r.Short();
        c.cy = r.Short();
        c.id = r.Word();
        c.cls = r.TextOrOrdinal();
        c.text = r.TextOrOrdinal();
        // extra is kept for comparison, and that many words are skipped; every expected control
        // has 0.
        c.extra = r.Word();
        for (WORD k = 0; k < c.extra; k++)
            r.Word();
        d.controls.push_back(c);
    }
    EXPECT_FALSE(r.overrun()) << "template shorter than its controls";
    // Up to three padding bytes may remain after the last item.
    EXPECT_LT(bytes.size() - r.at(), 4u) << "bytes left after the last control";
    return d;
}

const DWORD kChild = WS_CHILD | WS_VISIBLE;
// The ordinals of the predefined button, edit and static classes, as TextOrOrdinal renders them.
const char kButton[] = "#128", kEdit[] = "#129", kStatic[] = "#130";

// Every expected control is a visible child with no extended style and no extra data, so only the
// class-specific style bits are passed.
Control C(WORD id, const char *cls, DWORD style, const char *text, short x, short y, short cx,
          short cy)
{
    return Control{kChild | style, 0, x, y, cx, cy, id, cls, text, 0};
}

// The fields both dialogs share. Only the style, the height and the number of controls differ
// between them.
void ExpectHeader(const Dialog &d, DWORD style, short cy, size_t controls)
{
    EXPECT_EQ(style, d.style);
    EXPECT_EQ(0u, d.exStyle);
    EXPECT_EQ(18, d.x);
    EXPECT_EQ(18, d.y);
    EXPECT_EQ(209, d.cx);
    EXPECT_EQ(cy, d.cy);
    EXPECT_EQ("", d.menu);
    EXPECT_EQ("", d.cls);
    EXPECT_EQ("", d.title);
    EXPECT_EQ(8, d.pointSize);
    EXPECT_EQ("MS Sans Serif", d.font);
    EXPECT_EQ(controls, d.controls.size());
}

// Integer ids become "#n" and string names are kept as they are. Returning TRUE continues the
// enumeration.
BOOL CALLBACK CollectName(HMODULE, LPCSTR, LPSTR name, LONG_PTR out)
{
    auto *names = reinterpret_cast<std::set<std::string> *>(out);
    names->insert(IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<UINT_PTR>(name))
                                       : std::string(name));
    return TRUE;
}

// A type with a string name becomes 0. The expected set does not contain 0, so any named type
// fails the comparison.
BOOL CALLBACK CollectType(HMODULE, LPSTR type, LONG_PTR out)
{
    auto *types = reinterpret_cast<std::set<UINT_PTR> *>(out);
    types->insert(IS_INTRESOURCE(type) ? reinterpret_cast<UINT_PTR>(type) : 0);
    return TRUE;
}

BOOL CALLBACK CollectLanguage(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR out)
{
    reinterpret_cast<std::set<WORD> *>(out)->insert(language);
    return TRUE;
}

} // namespace

TEST_F(InstallResources, EveryTextByteForByte)
{
    // LoadStringA converts the stored UTF-16 to the ANSI code page, and the expected bytes are in
    // 1252.
    ASSERT_EQ(1252u, GetACP()) << "the expected bytes are code page 1252";
    for (const StringSpec &s : kStrings) {
        char text[512];
        std::memset(text, 0x7F, sizeof text);
        // Returns the number of characters copied, without the terminator, or 0 when the id has no
        // text.
        int n = LoadStringA(module_, s.id, text, sizeof text);
        EXPECT_EQ(static_cast<int>(std::strlen(s.text)), n) << "string " << s.id;
        // A non-positive count compares as an empty string.
        EXPECT_EQ(std::string(s.text), std::string(text, n > 0 ? n : 0)) << "string " << s.id;
    }
}

TEST_F(InstallResources, NoOtherTextsExist)
{
    std::set<UINT> known;
    for (const StringSpec &s : kStrings)
        known.insert(s.id);
    std::set<std::string> blocks;
    // String resources are stored sixteen to a block, with block b holding ids (b-1)*16 to b*16-1.
    // Thus 2044 falls in block 128, 3000 in block 188 and 3056 in block 192.
    EnumResourceNamesA(module_, RT_STRING, CollectName, reinterpret_cast<LONG_PTR>(&blocks));
    EXPECT_EQ((std::set<std::string>{"#1", "#2", "#128", "#129", "#130", "#188", "#189", "#190",
                                      "#191", "#192"}),
              blocks);
    for (UINT block : {1u, 2u, 128u, 129u, 130u, 188u, 189u, 190u, 191u, 192u}) {
        // Every id of each block that is not in kStrings must load nothing. For example, block 1
        // covers ids 0 to 15, so ids 0, 12, 13, 14 and 15 must be empty.
        for (UINT id = (block - 1) * 16; id < block * 16; id++) {
            if (known.count(id))
                continue;
            char text[16] = "";
            // Only a zero return matters, so a small buffer is enough.
            EXPECT_EQ(0, LoadStringA(module_, id, text, sizeof text)) << "string " << id;
        }
    }
}

TEST_F(InstallResources, OnlyTheseResourcesAllInFrench)
{
    std::set<UINT_PTR> types;
    EnumResourceTypesA(module_, CollectType, reinterpret_cast<LONG_PTR>(&types));
    // Exactly these six types, with nothing more and nothing missing.
    const std::set<UINT_PTR> expected = {
        reinterpret_cast<UINT_PTR>(RT_ICON), reinterpret_cast<UINT_PTR>(RT_GROUP_ICON),
        reinterpret_cast<UINT_PTR>(RT_STRING), reinterpret_cast<UINT_PTR>(RT_DIALOG),
        reinterpret_cast<UINT_PTR>(RT_MANIFEST), reinterpret_cast<UINT_PTR>(RT_VERSION)};
    EXPECT_EQ(expected, types);

    std::set<std::string> dialogs, groups;
    EnumResourceNamesA(module_, RT_DIALOG, CollectName, reinterpret_cast<LONG_PTR>(&dialogs));
    EnumResourceNamesA(module_, RT_GROUP_ICON, CollectName, reinterpret_cast<LONG_PTR>(&groups));
    EXPECT_EQ((std::set<std::string>{"COPY", "DIRECTORY"}), dialogs);
    EXPECT_EQ((std::set<std::string>{"INSTALL"}), groups);

    for (UINT_PTR type : types) {
        std::set<std::string> names;
        // The collected type ids are turned back into the pointer form that the enumeration calls
        // expect.
        LPCSTR t = MAKEINTRESOURCEA(type);
        EnumResourceNamesA(module_, t, CollectName, reinterpret_cast<LONG_PTR>(&names));
        EXPECT_FALSE(names.empty());
        for (const std::string &name : names) {
            // Names of the form "#n" go back to integer ids; any other name is passed as a string.
            LPCSTR n = name[0] == '#' ? MAKEINTRESOURCEA(std::stoi(name.substr(1))) : name.c_str();
            std::set<WORD> languages;
            EnumResourceLanguagesA(module_, t, n, CollectLanguage,
                                   reinterpret_cast<LONG_PTR>(&languages));
            // Each resource must exist in French only; a second copy in any other language fails.
            EXPECT_EQ(std::set<WORD>{0x040C}, languages) << "type " << type << " " << name;
        }
    }
}

TEST_F(InstallResources, DirectoryDialogTemplate)
{
    std::vector<unsigned char> bytes = Bytes(RT_DIALOG, "DIRECTORY");
    ASSERT_FALSE(bytes.empty());
    Dialog d = ParseDialog(bytes);
    // Seven controls and a height of 98 dialog units, without WS_VISIBLE.
    ExpectHeader(d, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 98, 7);
    // Compared item by item, so the order of the controls is part of what is checked.
    const Control expected[] = {
        C(0xFFFF, kStatic, SS_ICON, "Install", 3, 3, 20, 20),
        C(IDC_PROMPT, kStatic, SS_CENTER | WS_GROUP, "", 27, 13, 155, 8),
        C(0xFFFF, kStatic, SS_ICON, "Install", 186, 2, 20, 20),
        C(IDC_DIRECTORY, kEdit, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, "", 3, 32, 204, 12),
        C(IDC_SIZE, kStatic, SS_CENTER | WS_GROUP, "Cette installation requiert %ld Koctets", 3,
          53, 204, 8),
        C(IDC_INSTALL, kButton, BS_DEFPUSHBUTTON | WS_TABSTOP, "&Installer", 33, 70, 64, 16),
        C(IDC_CANCEL, kButton, BS_PUSHBUTTON | WS_TABSTOP, "&Annuler", 109, 70, 64, 16),
    };
    // Bounded by both sizes, so a wrong control count, already reported by ExpectHeader, cannot
    // index past either array.
    for (size_t i = 0; i < std::size(expected) && i < d.controls.size(); i++)
        EXPECT_EQ(expected[i], d.controls[i]) << "control " << i;
}

TEST_F(InstallResources, CopyDialogTemplate)
{
    std::vector<unsigned char> bytes = Bytes(RT_DIALOG, "COPY");
    ASSERT_FALSE(bytes.empty());
    Dialog d = ParseDialog(bytes);
    // Unlike DIRECTORY, this dialog carries WS_VISIBLE; it has ten controls and a height of 144.
    ExpectHeader(d,
                 WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
                 144, 10);
    const Control expected[] = {
        C(0xFFFF, kStatic, SS_ICON, "Install", 3, 3, 20, 20),
        C(0xFFFF, kStatic, SS_ICON, "Install", 186, 3, 20, 20),
        C(0xFFFF, kStatic, SS_CENTER | WS_GROUP, "Avancement global", 3, 31, 204, 8),
        C(IDC_TOTALBAR, kStatic, SS_LEFT | WS_BORDER | WS_GROUP, "", 3, 42, 180, 12),
        C(IDC_TOTALPCT, kStatic, SS_CENTER | WS_GROUP, "", 186, 44, 20, 8),
        C(IDC_FILE, kStatic, SS_CENTER | WS_GROUP, "", 3, 63, 204, 8),
        C(IDC_FILEBAR, kStatic, SS_LEFT | WS_BORDER | WS_GROUP, "", 3, 74, 180, 12),
        C(IDC_FILEPCT, kStatic, SS_CENTER | WS_GROUP, "", 186, 76, 21, 8),
        C(0xFFFF, kStatic, SS_BLACKFRAME, "", 3, 103, 204, 1),
        C(IDC_STOP, kButton, BS_DEFPUSHBUTTON | WS_TABSTOP, "Annuler", 76, 118, 64, 16),
    };
    for (size_t i = 0; i < std::size(expected) && i < d.controls.size(); i++)
        EXPECT_EQ(expected[i], d.controls[i]) << "control " << i;
}

TEST_F(InstallResources, IconGroupHasTwoSixteenColourImages)
{
    std::vector<unsigned char> group = Bytes(RT_GROUP_ICON, "INSTALL");
    ASSERT_FALSE(group.empty());
    Reader r(group);
    // The group header: a reserved zero word, then the resource type, then the entry count.
    EXPECT_EQ(0, r.Word());
    EXPECT_EQ(1, r.Word());   // icons, not cursors
    WORD count = r.Word();
    ASSERT_EQ(2, count);
    std::set<int> sizes;
    for (WORD i = 0; i < count; i++) {
        // Width and height are single bytes packed into one word, width in the low byte: 0x2020 is
        // 32 by 32.
        WORD widthHeight = r.Word();
        WORD coloursReserved = r.Word();
        WORD planes = r.Word();
        WORD bitCount = r.Word();
        DWORD bytes = r.Dword();
        WORD id = r.Word();
        int width = widthHeight & 0xFF, height = widthHeight >> 8;
        sizes.insert(width);
        EXPECT_EQ(width, height);
        // The low byte is the colour count, 16, and the high byte is the reserved 0.
        EXPECT_EQ(16, coloursReserved);   // 16 colours, reserved byte 0
        EXPECT_EQ(1, planes);
        EXPECT_EQ(4, bitCount);

        // The image itself: a DIB of that size, 4 bits per pixel, twice as
        // high for the XOR and AND masks.
        std::vector<unsigned char> image = Bytes(RT_ICON, MAKEINTRESOURCEA(id));
        // The group's byte count must match the image resource it points to.
        ASSERT_EQ(bytes, image.size()) << "icon " << id;
        ASSERT_GE(image.size(), sizeof(BITMAPINFOHEADER));
        BITMAPINFOHEADER header;
        std::memcpy(&header, image.data(), sizeof header);
        EXPECT_EQ(sizeof header, header.biSize);
        EXPECT_EQ(width, header.biWidth);
        // The DIB height covers both masks, so a 32-pixel icon records 64.
        EXPECT_EQ(2 * height, header.biHeight);
        EXPECT_EQ(1, header.biPlanes);
        EXPECT_EQ(4, header.biBitCount);
        size_t palette = 16 * sizeof(RGBQUAD);
        // Rows are padded to 32 bits. For width 32 the XOR row is 16 bytes and the AND row 4, so
        // 40 + 64 + 20*32 = 744 bytes. For width 16 it is 8 and 4, so 40 + 64 + 12*16 = 296.
        size_t xorRow = (width * 4 + 31) / 32 * 4, andRow = (width + 31) / 32 * 4;
        EXPECT_EQ(sizeof header + palette + (xorRow + andRow) * height, image.size());
    }
    EXPECT_FALSE(r.overrun());
    // One image at 16 and one at 32 pixels.
    EXPECT_EQ((std::set<int>{16, 32}), sizes);
}

namespace {

// Every program of the product, with the description its version gives.
const struct {
    const char *file;
    const char *description;
} kPrograms[] = {
    {"Install.exe", "Installation de Morvane"},
    {"Purgel.exe", "D\xe9sinstallation de Morvane"},
};

// A French resource of a program loaded as data; empty when there is none.
std::string ResourceText(HMODULE module, LPCSTR type, LPCSTR name)
{
    // Same lookup as InstallResources::Bytes, but for any loaded program, returned as text.
    HRSRC found = FindResourceExA(module, type, name, kFrench);
    if (!found)
        return {};
    const char *p = static_cast<const char *>(LockResource(LoadResource(module, found)));
    return std::string(p, SizeofResource(module, found));
}

// An XPath query's text over a parsed manifest, or "<none>".
std::string Select(IXMLDOMDocument2 *document, const wchar_t *query)
{
    IXMLDOMNode *node = nullptr;
    BSTR path = SysAllocString(query);
    std::string result = "<none>";
    if (document->selectSingleNode(path, &node) == S_OK && node) {
        BSTR text = nullptr;
        if (SUCCEEDED(node->get_text(&text)) && text) {
            char narrow[256] = "";
            // The length -1 converts through the terminator; the UTF-8 result is capped at 256
            // bytes.
            WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow, sizeof narrow, nullptr, nullptr);
            result = narrow;
            SysFreeString(text);
        }
        node->Release();
    }
    SysFreeString(path);
    return result;
}

// Wine starts a program whatever its manifest holds, so the manifest is
// checked here: parsed by the system's XML parser, then read by path.
void ExpectManifest(const char *file, const std::string &xml)
{
    ASSERT_FALSE(xml.empty()) << file << ": no manifest 1";
    // COM is set up for this call and released at the end, once per program checked.
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    CLSID clsid;
    IXMLDOMDocument2 *document = nullptr;
    // A version-3 MSXML document, created by its ProgID.
    ASSERT_EQ(S_OK, CLSIDFromProgID(L"Msxml2.DOMDocument.3.0", &clsid));
    ASSERT_EQ(S_OK, CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER,
                                     __uuidof(IXMLDOMDocument2),
                                     reinterpret_cast<void **>(&document)));
    // The manifest's byte count is enough room, because UTF-8 never yields more UTF-16 units than
    // it has bytes. The string is then shrunk to the count actually converted.
    std::wstring wide(xml.size(), L'\0');
    wide.resize(MultiByteToWideChar(CP_UTF8, 0, xml.data(), static_cast<int>(xml.size()),
                                    &wide[0], static_cast<int>(wide.size())));
    // The declaration says UTF-8; the text handed over is already wide.
    size_t declarationEnd = wide.find(L"?>");
    // The declaration is removed only when the text starts with "<?xml" and the closing "?>" is
    // found.
    if (wide.compare(0, 5, L"<?xml") == 0 && declarationEnd != std::wstring::npos)
        wide.erase(0, declarationEnd + 2);
    BSTR text = SysAllocString(wide.c_str());
    VARIANT_BOOL parsed = VARIANT_FALSE;
    // A synchronous load, so parsed holds the final outcome when loadXML returns.
    document->put_async(VARIANT_FALSE);
    document->loadXML(text, &parsed);
    SysFreeString(text);
    EXPECT_EQ(VARIANT_TRUE, parsed) << file << ": the manifest is not well-formed XML";

    VARIANT value;
    value.vt = VT_BSTR;
    // Binds the prefixes the queries below use to the manifest's namespaces, whatever prefixes the
    // manifest itself writes.
    value.bstrVal = SysAllocString(L"xmlns:a='urn:schemas-microsoft-com:asm.v1' "
                                   L"xmlns:v3='urn:schemas-microsoft-com:asm.v3' "
                                   L"xmlns:c='urn:schemas-microsoft-com:compatibility.v1' "
                                   L"xmlns:w='http://schemas.microsoft.com/SMI/2005/WindowsSettings'");
    BSTR property = SysAllocString(L"SelectionNamespaces");
    document->setProperty(property, value);
    SysFreeString(property);
    // VariantClear frees the BSTR the variant holds, so the variant can be reused for the next
    // property.
    VariantClear(&value);
    value.vt = VT_BSTR;
    // XPath is chosen explicitly; MSXML 3 would otherwise read the queries as XSL patterns.
    value.bstrVal = SysAllocString(L"XPath");
    property = SysAllocString(L"SelectionLanguage");
    document->setProperty(property, value);
    SysFreeString(property);
    VariantClear(&value);

    EXPECT_EQ("requireAdministrator",
              Select(document, L"/a:assembly/v3:trustInfo/v3:security/v3:requestedPrivileges/"
                               L"v3:requestedExecutionLevel/@level")) << file;
    EXPECT_EQ("false",
              Select(document, L"/a:assembly/v3:trustInfo/v3:security/v3:requestedPrivileges/"
                               L"v3:requestedExecutionLevel/@uiAccess")) << file;
    EXPECT_EQ("true", Select(document, L"/a:assembly/v3:application/v3:windowsSettings/w:dpiAware"))
        << file;
    // The assembly identity's version is the version text with ".0" appended.
    EXPECT_EQ(MORVANE_VERSION_TEXT ".0", Select(document, L"/a:assembly/a:assemblyIdentity/@version"))
        << file;
    // Vista, 7, 8, 8.1 and 10/11, each once, and nothing else.
    const wchar_t *ids[] = {
        L"{e2011457-1546-43c5-a5fe-008deee3d3f0}", L"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
        L"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", L"{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
        L"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"};
    for (const wchar_t *id : ids) {
        std::wstring node = std::wstring(L"/a:assembly/c:compatibility/c:application/c:supportedOS[@Id='") +
                            id + L"']/@Id";
        EXPECT_NE("<none>", Select(document, node.c_str())) << file << ": supportedOS missing";
    }
    // count stays -1 if the query fails, which fails the check of five. With the per-id checks
    // above, five entries means each id appears once.
    IXMLDOMNodeList *all = nullptr;
    BSTR query = SysAllocString(L"/a:assembly/c:compatibility/c:application/c:supportedOS");
    long count = -1;
    if (document->selectNodes(query, &all) == S_OK && all) {
        all->get_length(&count);
        all->Release();
    }
    SysFreeString(query);
    EXPECT_EQ(5, count) << file << ": supportedOS entries";
    document->Release();
    CoUninitialize();
}

// The block name joins language 0x040C with code page 0x04E4, which is 1252, matching the
// Translation check below.
std::string VersionString(const std::vector<char> &info, const char *name)
{
    char path[64];
    wsprintfA(path, "\\StringFileInfo\\040C04E4\\%s", name);
    char *text = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(info.data(), path, reinterpret_cast<void **>(&text), &length) || !text)
        return "<none>";
    // The reported length includes the terminator, which is dropped here; a length of 0 gives an
    // empty string.
    return std::string(text, length > 0 ? length - 1 : 0);
}

} // namespace

TEST(ProgramIdentity, ManifestAndVersionOfEveryProgram)
{
    // Major in the high word and minor in the low word, as dwFileVersionMS packs them.
    const DWORD version = MORVANE_VERSION_MAJOR << 16 | MORVANE_VERSION_MINOR;
    for (const auto &program : kPrograms) {
        const std::string path = ProgramPath(program.file);
        HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(nullptr, module) << path;
        ExpectManifest(program.file, ResourceText(module, RT_MANIFEST, MAKEINTRESOURCEA(1)));
        FreeLibrary(module);

        DWORD ignored = 0;
        // Sized by the call that measures the version data; a size of 0 means the program has
        // none.
        std::vector<char> info(GetFileVersionInfoSizeA(path.c_str(), &ignored));
        ASSERT_FALSE(info.empty()) << path;
        ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, static_cast<DWORD>(info.size()), info.data()));
        VS_FIXEDFILEINFO *fixed = nullptr;
        UINT length = 0;
        ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void **>(&fixed), &length));
        EXPECT_EQ(version, fixed->dwFileVersionMS) << path;
        // The patch sits in the high word of the least significant half, and the word below it
        // must be 0.
        EXPECT_EQ(static_cast<DWORD>(MORVANE_VERSION_PATCH) << 16, fixed->dwFileVersionLS) << path;
        EXPECT_EQ(fixed->dwFileVersionMS, fixed->dwProductVersionMS) << path;
        EXPECT_EQ(fixed->dwFileVersionLS, fixed->dwProductVersionLS) << path;
        EXPECT_EQ(static_cast<DWORD>(VFT_APP), fixed->dwFileType) << path;

        WORD *translation = nullptr;
        ASSERT_TRUE(VerQueryValueA(info.data(), "\\VarFileInfo\\Translation",
                                   reinterpret_cast<void **>(&translation), &length));
        // Exactly one language and code-page pair, two words long.
        ASSERT_EQ(4u, length);
        EXPECT_EQ(0x040C, translation[0]);
        EXPECT_EQ(1252, translation[1]);
        EXPECT_EQ("Morvane", VersionString(info, "ProductName")) << path;
        EXPECT_EQ(program.description, VersionString(info, "FileDescription")) << path;
        EXPECT_EQ(program.file, VersionString(info, "OriginalFilename")) << path;
        EXPECT_EQ(MORVANE_VERSION_TEXT, VersionString(info, "FileVersion")) << path;
        EXPECT_EQ(MORVANE_VERSION_TEXT, VersionString(info, "ProductVersion")) << path;
    }
}
