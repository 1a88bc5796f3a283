// mkdist pack's host calls on Windows: wide functions on UTF-8 paths.
#include "packhost.h"

#include <windows.h>

#include <cstdlib>
#include <io.h>
#include <string>

#include "widetext.h"

bool FileStamp(const std::string &path, uint64_t *writeTime, uint32_t *attributes)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data))
        return false;
    *writeTime = static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32 |
                 data.ftLastWriteTime.dwLowDateTime;
    *attributes = data.dwFileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                           FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
    return true;
}

bool IsTerminal(FILE *stream)
{
    return _isatty(_fileno(stream)) != 0;
}

int RunShell(const std::string &command)
{
    // Flushing first keeps mkdist's buffered output ahead of the command's.
    fflush(nullptr);
    // _wsystem runs %ComSpec% /c with the command as typed, UTF-16 intact.
    int status = _wsystem(Wide(command).c_str());
    // -1 when the shell could not be started; otherwise the command's exit status.
    return status == -1 ? -1 : status;
}

bool WriteWholeFile(const std::string &path, const std::string &bytes)
{
    // CREATE_ALWAYS replaces an existing file; share mode 0 keeps others out while it is written.
    HANDLE out = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE)
        return false;
    size_t done = 0;
    bool written = true;
    while (written && done < bytes.size()) {
        // WriteFile takes a DWORD count, so bytes go at most 1 MiB at a time: 2.5 MiB goes as 1, 1
        // and 0.5 MiB.
        DWORD chunk = bytes.size() - done > (1u << 20) ? 1u << 20
                                                        : static_cast<DWORD>(bytes.size() - done);
        DWORD n = 0;
        // A failed or empty write ends the loop.
        written = WriteFile(out, bytes.data() + done, chunk, &n, nullptr) && n > 0;
        done += n;
    }
    // The handle is closed even after a failed write; both must succeed.
    return CloseHandle(out) && written;
}

bool RemoveFile(const std::string &path)
{
    return DeleteFileW(Wide(path).c_str()) != 0;
}

bool RemoveFolder(const std::string &path)
{
    return RemoveDirectoryW(Wide(path).c_str()) != 0;
}
