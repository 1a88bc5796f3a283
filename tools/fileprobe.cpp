// Test tool: what another process can do to a file or folder.
//   fileprobe.exe write FILE    "write ok" or "write refused <error>"
//   fileprobe.exe delete FILE   "delete ok" or "delete refused <error>"
//   fileprobe.exe acl PATH      one line per entry of the access list:
//                               "allow|deny <SID> <mask> <flags>" (hex), or
//                               "no acl"
#include <windows.h>
#include <sddl.h>
#include <cstdio>
#include <cstring>

static int Write(const char *path)
{
    HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE |
                              FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        printf("write refused %lu\n", static_cast<unsigned long>(GetLastError()));
        return 0;
    }
    CloseHandle(file);
    printf("write ok\n");
    return 0;
}

static int Delete(const char *path)
{
    if (DeleteFileA(path))
        printf("delete ok\n");
    else
        printf("delete refused %lu\n", static_cast<unsigned long>(GetLastError()));
    return 0;
}

static int Acl(const char *path)
{
    static BYTE buffer[8192];
    DWORD needed = 0;
    if (!GetFileSecurityA(path, DACL_SECURITY_INFORMATION, buffer, sizeof buffer, &needed)) {
        printf("no acl %lu\n", static_cast<unsigned long>(GetLastError()));
        return 1;
    }
    BOOL present = FALSE, defaulted = FALSE;
    PACL acl = nullptr;
    if (!GetSecurityDescriptorDacl(buffer, &present, &acl, &defaulted) || !present || !acl) {
        printf("no acl\n");
        return 0;
    }
    for (DWORD i = 0; i < acl->AceCount; i++) {
        ACE_HEADER *ace;
        if (!GetAce(acl, i, reinterpret_cast<void **>(&ace)))
            break;
        // Allowed and denied entries share the layout: header, mask, SID.
        auto *allowed = reinterpret_cast<ACCESS_ALLOWED_ACE *>(ace);
        char *sid = nullptr;
        ConvertSidToStringSidA(&allowed->SidStart, &sid);
        printf("%s %s %08lX %02X\n", ace->AceType == ACCESS_DENIED_ACE_TYPE ? "deny" : "allow",
               sid ? sid : "?", static_cast<unsigned long>(allowed->Mask), ace->AceFlags);
        LocalFree(sid);
    }
    return 0;
}

int main(int argc, char **argv)
{
    if (argc == 3 && strcmp(argv[1], "write") == 0)
        return Write(argv[2]);
    if (argc == 3 && strcmp(argv[1], "delete") == 0)
        return Delete(argv[2]);
    if (argc == 3 && strcmp(argv[1], "acl") == 0)
        return Acl(argv[2]);
    fprintf(stderr, "usage: fileprobe.exe write|delete|acl PATH\n");
    return 2;
}
