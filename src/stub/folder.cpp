// The extraction folder: a new folder of an unpredictable name in the
// system's temporary folder, created with its access list (on NT) so that
// no other process can write into it between extraction and use; and its
// removal, whatever the run's end.
#include "stub.h"
#include <wincrypt.h>
#include "state.h"
#include "text.h"
#include "log.h"
#include "pathrule.h"

typedef DWORD(WINAPI *TempPathProc)(DWORD, LPSTR);
typedef BOOLEAN(WINAPI *GenRandomProc)(PVOID, ULONG);

// ADVAPI32 from the system folder by its full path: the security and random
// functions are looked up there, since Windows 95 lacks some of them.
static HMODULE Advapi()
{
    static HMODULE module;
    if (!module)
        module = SystemLibrary("advapi32.dll");
    return module;
}

template <typename Proc> static Proc Lookup(HMODULE module, const char *name)
{
    return module ? reinterpret_cast<Proc>(GetProcAddress(module, name)) : nullptr;
}

// Bytes from the system's generator; false when it has none.
static bool RandomBytes(uint8_t *bytes, ULONG count)
{
    HMODULE advapi = Advapi();
    if (auto gen = Lookup<GenRandomProc>(advapi, "SystemFunction036"))
        if (gen(bytes, count))
            return true;
    auto acquire = Lookup<decltype(&CryptAcquireContextA)>(advapi, "CryptAcquireContextA");
    auto generate = Lookup<decltype(&CryptGenRandom)>(advapi, "CryptGenRandom");
    auto release = Lookup<decltype(&CryptReleaseContext)>(advapi, "CryptReleaseContext");
    HCRYPTPROV provider;
    if (!acquire || !generate || !release ||
        !acquire(&provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT))
        return false;
    bool ok = generate(provider, count, bytes) != FALSE;
    release(provider, 0);
    return ok;
}

// The system's temporary folder when running as SYSTEM (GetTempPath2A,
// newer systems), else the user's; with its final backslash.
static int32_t TempFolder(char *path, int32_t capacity)
{
    HMODULE kernel = GetModuleHandleA("KERNEL32.DLL");
    TempPathProc temp = Lookup<TempPathProc>(kernel, "GetTempPath2A");
    if (!temp)
        temp = GetTempPathA;
    DWORD length = temp(static_cast<DWORD>(capacity), path);
    if (length == 0 || length >= static_cast<DWORD>(capacity))
        return 0;
    int32_t n = static_cast<int32_t>(length);
    if (path[n - 1] != '\\')
        n = AppendText(path, capacity, n, "\\", 1);
    return path[n - 1] == '\\' ? n : 0;
}

// The functions of ADVAPI32 that the access list needs, by name, in the
// order of the fields of Advapi32 (one lookup loop is smaller than many).
static const char *const securityNames[] = {
    "AllocateAndInitializeSid", "OpenProcessToken", "GetTokenInformation", "GetLengthSid",
    "InitializeAcl", "AddAccessAllowedAce", "GetAce", "InitializeSecurityDescriptor",
    "SetSecurityDescriptorDacl",
};
struct Advapi32 {
    decltype(&AllocateAndInitializeSid) allocateSid;
    decltype(&OpenProcessToken) openToken;
    decltype(&GetTokenInformation) tokenInfo;
    decltype(&GetLengthSid) sidLength;
    decltype(&InitializeAcl) initAcl;
    decltype(&AddAccessAllowedAce) add;
    decltype(&GetAce) get;
    decltype(&InitializeSecurityDescriptor) initSd;
    decltype(&SetSecurityDescriptorDacl) setDacl;
};

static bool AddAce(const Advapi32 &api, PACL acl, DWORD mask, PSID sid)
{
    // AddAccessAllowedAceEx came with Windows 2000: the inheritance flags
    // are set on the entry just added.
    if (!api.add(acl, ACL_REVISION, mask, sid))
        return false;
    void *ace;
    if (!api.get(acl, acl->AceCount - 1, &ace))
        return false;
    static_cast<ACE_HEADER *>(ace)->AceFlags = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;
    return true;
}

bool MakeFolderSecurity(FolderSecurity *s)
{
    HMODULE module = Advapi();
    Advapi32 api;
    FARPROC *slots = reinterpret_cast<FARPROC *>(&api);
    static_assert(sizeof api == sizeof securityNames, "one name per function");
    for (size_t i = 0; i < sizeof securityNames / sizeof *securityNames; i++)
        if (!module || !(slots[i] = GetProcAddress(module, securityNames[i])))
            return false;
    typedef BOOL(WINAPI * ControlProc)(PSECURITY_DESCRIPTOR, SECURITY_DESCRIPTOR_CONTROL,
                                       SECURITY_DESCRIPTOR_CONTROL);
    auto setControl = Lookup<ControlProc>(module, "SetSecurityDescriptorControl");

    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    if (!api.allocateSid(&nt, 1, SECURITY_LOCAL_SYSTEM_RID, 0, 0, 0, 0, 0, 0, 0, &s->system) ||
        !api.allocateSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0,
                     0, 0, &s->admins))
        return false;
    HANDLE token;
    // The current process's pseudo-handle, as GetCurrentProcess gives it.
    if (!api.openToken(reinterpret_cast<HANDLE>(-1), TOKEN_QUERY, &token))
        return false;
    DWORD size = 0;
    BOOL got = api.tokenInfo(token, TokenUser, s->user, sizeof s->user, &size);
    CloseHandle(token);
    if (!got)
        return false;
    PSID user = reinterpret_cast<TOKEN_USER *>(s->user)->User.Sid;

    DWORD aclSize = sizeof(ACL) + 3 * (sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD)) +
                    api.sidLength(s->system) + api.sidLength(s->admins) + api.sidLength(user);
    PACL acl = reinterpret_cast<PACL>(s->acl);
    if (aclSize > sizeof s->acl || !api.initAcl(acl, aclSize, ACL_REVISION) ||
        !AddAce(api, acl, GENERIC_ALL, s->system) ||
        !AddAce(api, acl, GENERIC_ALL, s->admins) ||
        !AddAce(api, acl, GENERIC_READ | GENERIC_EXECUTE, user) ||
        !api.initSd(&s->descriptor, SECURITY_DESCRIPTOR_REVISION) ||
        !api.setDacl(&s->descriptor, TRUE, acl, FALSE))
        return false;
    if (setControl)
        setControl(&s->descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
    s->attributes.nLength = sizeof s->attributes;
    s->attributes.lpSecurityDescriptor = &s->descriptor;
    s->attributes.bInheritHandle = FALSE;
    return true;
}

void FreeFolderSecurity(FolderSecurity *s)
{
    auto freeSid = Lookup<decltype(&FreeSid)>(Advapi(), "FreeSid");
    if (freeSid && s->system)
        freeSid(s->system);
    if (freeSid && s->admins)
        freeSid(s->admins);
}

bool MakeFolder()
{
    char *path = Stub.szFolder;
    const int32_t capacity = sizeof Stub.szFolder;
    int32_t base = TempFolder(path, capacity);
    // Its own name must fit after it; each file's path is checked as made.
    if (base == 0 || base > capacity - 24)
        return false;
    FolderSecurity security = {};
    SECURITY_ATTRIBUTES *attributes = nullptr;
    bool ok = true;
    if (PlatformId() == VER_PLATFORM_WIN32_NT) {
        ok = MakeFolderSecurity(&security);
        attributes = &security.attributes;
    }
    // Another name when one is taken; a run of taken names is no accident.
    for (int attempt = 0; ok && attempt < 16 && !Stub.folderMade; attempt++) {
        uint8_t random[8];
        if (!RandomBytes(random, sizeof random)) {
            ok = false;
            break;
        }
        static const char hex[] = "0123456789ABCDEF";
        char name[24] = "MV";
        int32_t n = 2;
        for (uint8_t byte : random) {
            name[n++] = hex[byte >> 4];
            name[n++] = hex[byte & 15];
        }
        name[n] = '\0';
        CopyText(path + base, capacity - base, name, n);
        if (CreateDirectoryA(path, attributes))
            Stub.folderMade = 1;
        else if (GetLastError() != ERROR_ALREADY_EXISTS)
            ok = false;
    }
    FreeFolderSecurity(&security);
    if (!Stub.folderMade) {
        path[base] = '\0';
        return false;
    }
    AppendText(path, capacity, TextLength(path), "\\", 1);
    return true;
}

bool PathOf(const char *name, uint32_t nameLength, char *path, int32_t capacity)
{
    int32_t n = CopyText(path, capacity, Stub.szFolder, TextLength(Stub.szFolder));
    return AppendText(path, capacity, n, name, static_cast<int32_t>(nameLength)) ==
           n + static_cast<int32_t>(nameLength);
}

// What cannot go now goes at the next restart, where the system can do that.
static void RemoveLater(const char *path)
{
    if (PlatformId() == VER_PLATFORM_WIN32_NT &&
        MoveFileExA(path, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT))
        LogMessage(IDS_LOG_STUB_LATER, path);
}

static void RemoveFile(const char *path)
{
    if (DeleteFileA(path))
        return;
    // A read-only file refuses deletion; its attributes are changed only
    // then, as that costs Wine three calls of its server a file.
    SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);
    if (!DeleteFileA(path) && GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES)
        RemoveLater(path);
}

// The folders of a name, deepest first; one still holding something goes at
// the restart, after what it holds (the system keeps the order).
static void RemoveFolders(const PayloadEntry &entry, char *path, int32_t capacity)
{
    for (uint32_t length = entry.nameLength; length > 0; length--) {
        if (entry.name[length - 1] != '\\')
            continue;
        if (PathOf(entry.name, length - 1, path, capacity) && !RemoveDirectoryA(path) &&
            GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES)
            RemoveLater(path);
    }
}

void RemoveAll()
{
    if (Stub.files)
        for (uint32_t i = 0; i < Stub.filesMade; i++)
            if (Stub.files[i].handle) {
                CloseHandle(Stub.files[i].handle);
                Stub.files[i].handle = nullptr;
            }
    if (!Stub.folderMade)
        return;
    char path[MAX_PATH];
    uint32_t offset = 0;
    PayloadEntry entry;
    for (uint32_t i = 0; i < Stub.filesMade &&
                         PayloadNextEntry(Stub.pTable, Stub.header.tableSize, &offset, &entry);
         i++)
        if (PathOf(entry.name, entry.nameLength, path, sizeof path))
            RemoveFile(path);
    // Every entry's folders: a file that failed half-way may have made some.
    offset = 0;
    while (PayloadNextEntry(Stub.pTable, Stub.header.tableSize, &offset, &entry))
        RemoveFolders(entry, path, sizeof path);
    int32_t n = CopyText(path, sizeof path, Stub.szFolder, TextLength(Stub.szFolder));
    if (n > 0 && path[n - 1] == '\\')
        path[n - 1] = '\0';
    if (!RemoveDirectoryA(path) && GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES)
        RemoveLater(path);
    Stub.folderMade = 0;
}
