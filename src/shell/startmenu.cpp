// Start-menu folder and shell links (Windows 95/NT).
#include "state.h"
#include "shell.h"
#include "groupline.h"
#include "text.h"
#include "message.h"
#include "script.h"
#include "resource.h"
#include "log.h"
#include <shlobj.h>

int32_t CreateShellLink(const char *target, const char *linkFile,
                        const char *description, const char *iconPath,
                        int32_t iconIndex)
{
    // Only a successful initialisation is balanced: uninitialising after a
    // refusal would undo another owner's initialisation of this thread.
    HRESULT init = CoInitialize(nullptr);
    IShellLinkA *link = nullptr;
    IPersistFile *file = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IShellLinkA, reinterpret_cast<void **>(&link));
    if (SUCCEEDED(hr))
        hr = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&file));
    if (SUCCEEDED(hr))
        hr = link->SetPath(target);
    if (SUCCEEDED(hr))
        hr = link->SetDescription(description);
    if (SUCCEEDED(hr) && iconPath)
        hr = link->SetIconLocation(iconPath, iconIndex);
    if (SUCCEEDED(hr))
        hr = link->SetShowCmd(SW_SHOWNORMAL);
    if (SUCCEEDED(hr)) {
        WCHAR widePath[260];
        if (MultiByteToWideChar(CP_ACP, 0, linkFile, -1, widePath, 260) == 0)
            hr = HRESULT_FROM_WIN32(GetLastError());
        else
            hr = file->Save(widePath, TRUE);
    }
    if (file)
        file->Release();
    if (link)
        link->Release();
    if (SUCCEEDED(init))
        CoUninitialize();
    return SUCCEEDED(hr) ? 0 : static_cast<int32_t>(hr);
}

// Counts and reports a Start-menu folder that cannot be made.
static int32_t FailStartFolder(HWND hwnd, const char *named)
{
    Globals.errorCount++;
    ReleaseCapture();
    ShowMessageArg(Globals.hInstance, Globals.szApplication, hwnd, IDS_CANTCREATE, named,
                   MB_ICONERROR);
    return -1;
}

// Makes the application's folder below the programs folder; an existing
// folder is reused. Returns 0, or -1 after counting and reporting.
static int32_t MakeStartFolder(HWND hwnd)
{
    // Without the programs folder nothing can be made; the closing message
    // must not then claim that a folder was created.
    if (ReadRegistryValue(HKEY_CURRENT_USER, szShellFoldersKey, "Programs", REG_SZ,
                          Globals.szStartFolder, sizeof Globals.szStartFolder) != 0)
        return FailStartFolder(hwnd, Globals.szApplication);
    // A name cut to the buffer would make the links in another folder than
    // the one the closing message names.
    if (!JoinPath(Globals.szStartFolder, sizeof Globals.szStartFolder, Globals.szStartFolder,
                  Globals.szApplication))
        return FailStartFolder(hwnd, Globals.szApplication);
    if (CreateDirectoryA(Globals.szStartFolder, nullptr))
        LogLine(IDS_LOG_DIRMADE, Globals.szStartFolder);
    else if (GetLastError() != ERROR_ALREADY_EXISTS)
        return FailStartFolder(hwnd, Globals.szStartFolder);
    return 0;
}

void MakeStartMenuLinks(HWND hwnd)
{
    if (MakeStartFolder(hwnd) != 0) {
        PostStep(hwnd, UM_REGISTER);
        return;
    }
    FindSection(Globals.szClassName, hwnd, Globals.szGroupSection, 1, Globals.pScript,
                &Globals.scriptPos);
    for (;;) {
        char *line = Globals.pScript + Globals.scriptPos;
        Globals.lineLength = ReadScriptLine(line, &Globals.keyLength, &Globals.pValue,
                                            &Globals.valueLength);
        if (Globals.lineLength == 0 || EndsGroupList(Globals.keyLength, Globals.valueLength))
            break;
        CopyText(Globals.szKey, sizeof Globals.szKey, line, Globals.keyLength);
        // A line without "=" has no value to read.
        Globals.szValue[0] = '\0';
        if (Globals.pValue)
            CopyText(Globals.szValue, sizeof Globals.szValue, Globals.pValue, Globals.valueLength);

        // A link that cannot be made is skipped, neither reported nor counted.
        // (The log names what was meant: the link file, or the line itself.)
        LinkFields fields;
        if (ReadLinkFields(Globals.szDestDir, Globals.szStartFolder, Globals.szKey,
                           Globals.szValue, &fields) != 0)
            LogLine(IDS_LOG_NOLINK, Globals.szKey);
        else if (CreateShellLink(fields.target, fields.linkFile, fields.description,
                                 fields.iconPath, fields.iconIndex) != 0)
            LogLine(IDS_LOG_NOLINK, fields.linkFile);
        else
            LogLine(IDS_LOG_LINK, fields.linkFile);
        Globals.scriptPos += Globals.lineLength;
    }
    ReleaseCapture();
    PostStep(hwnd, UM_REGISTER);
}
