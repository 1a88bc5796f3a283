// Test tool: reads a saved shell link back through IPersistFile::Load and
// prints what it holds, one "name=value" line each:
//   path=, description=, icon=, index=, showcmd=
// Usage: linkinfo.exe FILE.lnk   (exit code 1 when the link cannot be loaded)
#include <windows.h>
#include <shlobj.h>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: linkinfo.exe FILE.lnk\n");
        return 2;
    }
    CoInitialize(nullptr);
    int result = 1;
    IShellLinkA *link = nullptr;
    IPersistFile *file = nullptr;
    WCHAR widePath[MAX_PATH];
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IShellLinkA, reinterpret_cast<void **>(&link));
    if (SUCCEEDED(hr))
        hr = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&file));
    if (SUCCEEDED(hr) && MultiByteToWideChar(CP_ACP, 0, argv[1], -1, widePath, MAX_PATH) == 0)
        hr = E_INVALIDARG;
    if (SUCCEEDED(hr))
        hr = file->Load(widePath, STGM_READ);
    if (SUCCEEDED(hr)) {
        char path[MAX_PATH] = "";
        char description[MAX_PATH] = "";
        char icon[MAX_PATH] = "";
        int index = 0;
        int show = 0;
        link->GetPath(path, sizeof path, nullptr, SLGP_RAWPATH);
        link->GetDescription(description, sizeof description);
        link->GetIconLocation(icon, sizeof icon, &index);
        link->GetShowCmd(&show);
        printf("path=%s\ndescription=%s\nicon=%s\nindex=%d\nshowcmd=%d\n", path, description,
               icon, index, show);
        result = 0;
    } else {
        fprintf(stderr, "linkinfo.exe: cannot load %s (0x%08lx)\n", argv[1],
                static_cast<unsigned long>(hr));
    }
    if (file)
        file->Release();
    if (link)
        link->Release();
    CoUninitialize();
    return result;
}
