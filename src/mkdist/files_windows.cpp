// The host's calls on Windows: UTF-8 paths made UTF-16 for the wide
// functions, so that a name is seen as it is whatever the ANSI code page;
// Win32 errors told through errno as the Linux build tells them.
#include "files.h"
#include "widetext.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>

WideText Wide(const std::string &utf8)
{
    // The conversion takes two passes. The first call, with no buffer, returns the number of
    // UTF-16 units needed, and the second fills a string of exactly that size.
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    WideText wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0], n);
    return wide;
}

static std::string Utf8(const wchar_t *wide, int length)
{
    // This uses the same two-pass sizing as Wide. With a length of -1 the input's terminator is
    // converted too and counted in n.
    int n = WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, length, &utf8[0], n, nullptr, nullptr);
    return utf8;
}

static std::string Utf8(const WideText &wide)
{
    return Utf8(wide.data(), static_cast<int>(wide.size()));
}

// A path as the wide functions take it. A long one (authors' folders can
// be deep) goes in its full form after "\\?\", which lifts MAX_PATH.
static WideText WidePath(const std::string &path)
{
    WideText wide = Wide(path);
    // Paths shorter than MAX_PATH - 12 and those already starting with "\\?\" pass unchanged. Only
    // longer paths are made full, because the prefixed form takes no relative parts.
    if (wide.size() < MAX_PATH - 12 || wide.compare(0, 4, L"\\\\?\\") == 0)
        return wide;
    static wchar_t full[32768];
    DWORD n = GetFullPathNameW(wide.c_str(), 32768, full, nullptr);
    // A result of 32768 or more means the buffer was too small; the path is then used as given.
    if (n == 0 || n >= 32768)
        return wide;
    // A network path "\\server\share\x" becomes "\\?\UNC\server\share\x": its two leading
    // backslashes give way to the UNC prefix.
    if (full[0] == L'\\' && full[1] == L'\\')
        return L"\\\\?\\UNC\\" + WideText(full + 2, n - 2);
    return L"\\\\?\\" + WideText(full, n);
}

// The errno of the last Win32 error; returns false for the caller's use.
static bool Failed()
{
    // This reads the thread's last error, so it must run before any other call that could change
    // it. For that reason callers call it before CloseHandle.
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        errno = ENOENT;
        break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        errno = EACCES;
        break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        errno = EEXIST;
        break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        errno = ENOSPC;
        break;
    case ERROR_DIRECTORY:
        errno = ENOTDIR;
        break;
    default:
        // Every Win32 error not listed above is reported as EIO.
        errno = EIO;
        break;
    }
    return false;
}

static HANDLE OpenRead(const std::string &path, DWORD flags)
{
    // Sharing read and write lets a file be read while another process has it open for writing.
    return CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, flags, nullptr);
}

bool ReadWholeFile(const std::string &path, std::string *bytes)
{
    HANDLE file = OpenRead(path, FILE_FLAG_SEQUENTIAL_SCAN);
    if (file == INVALID_HANDLE_VALUE)
        return Failed();
    std::string content;
    char block[65536];
    DWORD n = 0;
    BOOL read;
    // ReadFile succeeding with n of 0 means end of file. The loop stops there or at the first
    // failure.
    while ((read = ReadFile(file, block, sizeof block, &n, nullptr)) && n > 0)
        content.append(block, n);
    // Failed runs before CloseHandle, so errno reflects ReadFile's error and not the close.
    if (!read)
        Failed();
    CloseHandle(file);
    if (!read)
        return false;
    *bytes = content;
    return true;
}

bool ListFolder(const std::string &folder, std::vector<std::string> *names)
{
    WIN32_FIND_DATAW found;
    // "*" joined to the folder matches every entry. FindFirstFileW already returns the first
    // match, hence the do-while.
    HANDLE find = FindFirstFileW(WidePath(JoinHost(folder, "*")).c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return Failed();
    names->clear();
    do {
        std::string name = Utf8(found.cFileName, -1);
        name.pop_back();    // the terminator that a length of -1 converts
        if (name != "." && name != "..")
            names->push_back(name);
    } while (FindNextFileW(find, &found));
    FindClose(find);
    // Sorting by UTF-8 bytes gives the same order as the Linux build.
    std::sort(names->begin(), names->end());
    return true;
}

static FileFacts::Kind KindOf(DWORD attributes)
{
    // Folders are FOLDER and device entries are OTHER. Everything else counts as FILE, including
    // reparse points that are not folders.
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return FileFacts::FOLDER;
    return attributes & FILE_ATTRIBUTE_DEVICE ? FileFacts::OTHER : FileFacts::FILE;
}

bool Inspect(const std::string &path, bool followLinks, HostEntry *entry)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(WidePath(path).c_str(), GetFileExInfoStandard, &data))
        return Failed();
    // Here the attributes describe the link itself, so link is set whether or not followLinks is
    // given.
    entry->link = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    entry->kind = KindOf(data.dwFileAttributes);
    // The two halves form one 64-bit size: high 1 and low 5 give 4294967301.
    entry->size = static_cast<int64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
    if (!followLinks || !entry->link)
        return true;
    // A link is followed by opening what it names.
    HANDLE file = CreateFileW(WidePath(path).c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    BY_HANDLE_FILE_INFORMATION info;
    bool known = file != INVALID_HANDLE_VALUE && GetFileInformationByHandle(file, &info);
    if (!known)
        Failed();
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    if (!known)
        return false;
    // The link's kind and size are replaced by those of its target.
    entry->kind = KindOf(info.dwFileAttributes);
    entry->size = static_cast<int64_t>(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
    return true;
}

bool HasExactly(const std::string &folder, const std::string &name)
{
    WIN32_FIND_DATAW found;
    // FindFirstFileW matches without regard to letter case but returns the name as stored.
    // Comparing that name with the one asked for tells whether the case matches exactly: asking
    // for "readme.txt" when the disk holds "README.TXT" gives false. A missing entry sets errno.
    HANDLE find = FindFirstFileW(WidePath(JoinHost(folder, name)).c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return Failed();
    FindClose(find);
    return Wide(name) == found.cFileName;
}

static bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

std::string JoinHost(const std::string &folder, const std::string &name)
{
    // No separator is added after an empty folder, one ending in a separator, or a bare drive. So
    // ("C:", "x") gives the drive-relative "C:x".
    if (folder.empty() || IsSeparator(folder.back()) ||
        (folder.size() == 2 && folder[1] == ':'))
        return folder + name;
    // A backslash is used only when the folder has backslashes and no "/": "a\b" with "c" gives
    // "a\b\c", while "a/b" gives "a/b/c".
    bool backslashes = folder.find('/') == std::string::npos && folder.find('\\') != std::string::npos;
    return folder + (backslashes ? "\\" : "/") + name;
}

size_t NameStart(const std::string &path)
{
    // Either separator ends a folder; with none, a drive prefix does. "C:x" gives 2, "a\b" gives 2
    // and "x" gives 0.
    size_t at = path.find_last_of("/\\");
    if (at == std::string::npos)
        return path.size() >= 2 && path[1] == ':' ? 2 : 0;
    return at + 1;
}

// The full path as Windows resolves it, in the letter case on disk.
static WideText FullPath(const std::string &path)
{
    wchar_t full[32768], found[32768];
    DWORD n = GetFullPathNameW(Wide(path).c_str(), 32768, full, nullptr);
    if (n == 0 || n >= 32768)
        return L"";
    // GetLongPathNameW expands short components and gives the letter case stored on disk. When it
    // fails, the GetFullPathNameW result is used.
    n = GetLongPathNameW(full, found, 32768);
    return n > 0 && n < 32768 ? found : full;
}

bool InsideFolder(const std::string &file, const std::string &folder, std::string *relative)
{
    WideText path = FullPath(file), under = FullPath(folder);
    if (path.empty() || under.empty())
        return false;
    // The trailing backslash stops "C:\ab" from counting as inside "C:\a". A root such as "C:\"
    // already ends in one.
    if (under.back() != L'\\')
        under.push_back(L'\\');
    // A path no longer than the prefix, such as the folder itself, is not inside it. The prefix is
    // compared without regard to case, as Windows matches names.
    if (path.size() <= under.size() ||
        CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, path.data(),
                       static_cast<int>(under.size()), under.data(),
                       static_cast<int>(under.size())) != CSTR_EQUAL)
        return false;
    *relative = Utf8(path.substr(under.size()));
    // The relative part always uses "/" separators, whichever ones Windows returned.
    std::replace(relative->begin(), relative->end(), '\\', '/');
    return true;
}

bool MakeFolder(const std::string &path)
{
    // On failure the || sets errno through Failed and returns false.
    return CreateDirectoryW(WidePath(path).c_str(), nullptr) || Failed();
}

static bool WriteAll(HANDLE file, const char *data, size_t size)
{
    while (size > 0) {
        // Each write is at most 1 MiB so the count fits a DWORD. A write that takes nothing counts
        // as failure.
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 1 << 20)), n = 0;
        if (!WriteFile(file, data, chunk, &n, nullptr) || n == 0)
            return Failed();
        data += n;
        size -= n;
    }
    return true;
}

static HANDLE CreateNew(const std::string &path)
{
    // CREATE_NEW fails when the target exists, so nothing is overwritten. A share mode of 0 keeps
    // other openers out while the file is written.
    return CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

static int64_t Ticks(const FILETIME &time)
{
    // FILETIME's two 32-bit halves packed into one count of 100-nanosecond units; FileTime splits
    // them again.
    return static_cast<int64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

static FILETIME FileTime(int64_t ticks)
{
    FILETIME time;
    time.dwLowDateTime = static_cast<DWORD>(ticks);
    time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return time;
}

bool CopyKeepingTimes(const std::string &from, const std::string &to, HostTime *newest)
{
    HANDLE in = OpenRead(from, FILE_FLAG_SEQUENTIAL_SCAN);
    if (in == INVALID_HANDLE_VALUE)
        return Failed();
    // The times as they were before this read changed the access time.
    FILETIME accessed, written;
    // The times are taken from the open source before reading it. The target is created only if
    // GetFileTime succeeds.
    HANDLE out = GetFileTime(in, nullptr, &accessed, &written) ? CreateNew(to)
                                                                : INVALID_HANDLE_VALUE;
    // If GetFileTime or CreateNew failed, Failed takes errno from whichever of them failed.
    bool done = out != INVALID_HANDLE_VALUE || Failed();
    static char block[65536];
    DWORD n = 0;
    // Each pass reads up to 64 KiB. A read of 0 bytes ends the loop at end of file, and a failed
    // read sets errno and stops it.
    while (done && (done = ReadFile(in, block, sizeof block, &n, nullptr) || Failed()) && n > 0)
        done = WriteAll(out, block, n);
    if (done) {
        // Only the access and write times are set; the creation time stays as the copy got it.
        done = SetFileTime(out, nullptr, &accessed, &written) || Failed();
        // newest keeps the latest source write time over every copy made with it.
        newest->ticks = std::max(newest->ticks, Ticks(written));
    }
    CloseHandle(in);
    // A failing close fails the copy as well.
    if (out != INVALID_HANDLE_VALUE && !CloseHandle(out))
        done = Failed();
    return done;
}

bool WriteMade(const std::string &to, const std::string &bytes, const HostTime &time)
{
    HANDLE out = CreateNew(to);
    if (out == INVALID_HANDLE_VALUE)
        return Failed();
    // On Windows the ticks are already FILETIME units, so they are only split into halves.
    FILETIME when = FileTime(time.ticks);
    bool done = WriteAll(out, bytes.data(), bytes.size()) &&
                (SetFileTime(out, nullptr, &when, &when) || Failed());
    return CloseHandle(out) && done;
}

bool Readable(const std::string &path)
{
    // Readability is tested by really opening the file for reading, which also sets errno on
    // failure.
    HANDLE file = OpenRead(path, 0);
    if (file == INVALID_HANDLE_VALUE)
        return Failed();
    CloseHandle(file);
    return true;
}

// The command line as Windows keeps it, in UTF-16, whatever the ANSI code
// page: argv would have lost what that code page cannot hold.
std::vector<std::string> Arguments(int argc, char **argv)
{
    int count = 0;
    // CommandLineToArgvW returns one block that LocalFree releases. If it fails, the argv given is
    // used as it is.
    wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide)
        return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; i++)
        arguments.push_back(Utf8(wide[i], static_cast<int>(wcslen(wide[i]))));
    LocalFree(wide);
    return arguments;
}

// The folder a path is in, without the separator after it unless that is
// the root's.
static std::string Parent(const std::string &path)
{
    std::string parent = path.substr(0, NameStart(path));
    // The root is "C:\" (3 characters) when there is a drive, else one separator.
    // "C:\x\mkdist.exe" gives "C:\x", and "C:\mkdist.exe" keeps "C:\".
    size_t root = parent.size() >= 2 && parent[1] == ':' ? 3 : 1;
    if (parent.size() > root && IsSeparator(parent.back()))
        parent.pop_back();
    return parent.empty() ? "." : parent;
}

std::vector<std::string> ToolFolders()
{
    wchar_t self[32768];
    DWORD n = GetModuleFileNameW(nullptr, self, 32768);
    // A result of 32768 means the name was cut off. The fallback name then makes "." the program's
    // folder.
    std::string path = n > 0 && n < 32768 ? Utf8(self, static_cast<int>(n)) : "mkdist.exe";
    std::string beside = Parent(path);
    return {beside, JoinHost(Parent(beside), "share\\morvane")};
}

void Print(FILE *stream, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    // msvcrt's own formatting: the C library's C99 one brings 23 KB.
    int length = _vscprintf(format, args);
    va_end(args);
    // An empty message prints nothing, and so does a format that _vscprintf rejects.
    if (length <= 0)
        return;
    std::string text(static_cast<size_t>(length) + 1, '\0');
    // The list is started again because the sizing pass used it up.
    va_start(args, format);
    // The buffer size counts the terminator, which pop_back then removes.
    _vsnprintf(&text[0], text.size(), format, args);
    va_end(args);
    text.pop_back();

    HANDLE handle = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode, n;
    // GetConsoleMode succeeds only for a console. There WriteConsoleW shows the UTF-16 text
    // whatever the console code page, while a redirected stream gets the UTF-8 bytes.
    if (GetConsoleMode(handle, &mode)) {
        WideText wide = Wide(text);
        WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &n, nullptr);
    } else {
        // Bytes as they are, without the C library's CR before each LF.
        WriteAll(handle, text.data(), text.size());
    }
}
