// The host's calls on Linux: names are UTF-8 bytes as they are.
#include "files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

// The stream buffer is read in one insertion, and only bad() counts as a read failure. An empty
// file therefore gives an empty string and true. On any failure *bytes keeps its old value.
bool ReadWholeFile(const std::string &path, std::string *bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream content;
    content << file.rdbuf();
    if (file.bad())
        return false;
    *bytes = content.str();
    return true;
}

bool ListFolder(const std::string &folder, std::vector<std::string> *names)
{
    DIR *dir = opendir(folder.c_str());
    if (!dir)
        return false;
    // names is cleared only once the folder has opened, so a failed call leaves it untouched.
    names->clear();
    while (dirent *entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..")
            names->push_back(name);
    }
    closedir(dir);
    // Sorting by byte value gives the same order whatever order readdir returns the entries in.
    std::sort(names->begin(), names->end());
    return true;
}

bool Inspect(const std::string &path, bool followLinks, HostEntry *entry)
{
    struct stat st;
    // With followLinks, stat describes what a link names, so link comes out false. Without it,
    // lstat describes the link itself, whose kind is OTHER because it is neither a regular file
    // nor a folder.
    if ((followLinks ? stat(path.c_str(), &st) : lstat(path.c_str(), &st)) != 0)
        return false;
    entry->link = S_ISLNK(st.st_mode);
    entry->kind = S_ISREG(st.st_mode) ? FileFacts::FILE
                  : S_ISDIR(st.st_mode) ? FileFacts::FOLDER : FileFacts::OTHER;
    entry->size = st.st_size;
    return true;
}

bool HasExactly(const std::string &folder, const std::string &name)
{
    struct stat st;
    // lstat counts a dangling link as present. Names are matched as the file system stores them,
    // so on a case-sensitive file system "A" and "a" differ.
    return lstat(JoinHost(folder, name).c_str(), &st) == 0;
}

std::string JoinHost(const std::string &folder, const std::string &name)
{
    // No "/" is added after an empty folder or one that already ends in one: ("", "x") gives "x",
    // ("/", "x") gives "/x" and ("a", "x") gives "a/x".
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

size_t NameStart(const std::string &path)
{
    // The offset just past the last "/", or 0 when there is none: "a/b/c" gives 4 and "c" gives 0.
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

static std::string RealPath(const std::string &path)
{
    char resolved[PATH_MAX];
    // An empty string stands for any failure of realpath, such as a path that does not exist.
    return realpath(path.c_str(), resolved) ? resolved : "";
}

bool InsideFolder(const std::string &file, const std::string &folder, std::string *relative)
{
    // Both sides are resolved, so links and ".." do not decide the answer. Joining "" adds the
    // trailing "/", so "/a/bc" is not taken as inside "/a/b", and the folder itself never matches.
    // An unresolved folder gives "" and "/" gives a prefix of one character; the size test refuses
    // both.
    std::string real = RealPath(file), under = JoinHost(RealPath(folder), "");
    if (real.empty() || under.size() < 2 || real.compare(0, under.size(), under) != 0)
        return false;
    *relative = real.substr(under.size());
    return true;
}

bool MakeFolder(const std::string &path)
{
    return mkdir(path.c_str(), 0777) == 0;
}

static bool WriteBytes(int fd, const char *data, size_t size)
{
    // The loop is needed because write may take fewer bytes than asked. An interrupted call is
    // retried, and a write of zero bytes counts as failure.
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

static int64_t Ticks(const timespec &time)
{
    // Nanoseconds since 1970: {2 s, 5 ns} gives 2000000005.
    return static_cast<int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

bool CopyKeepingTimes(const std::string &from, const std::string &to, HostTime *newest)
{
    int in = open(from.c_str(), O_RDONLY);
    if (in < 0)
        return false;
    // The times as they were before this read changed the access time.
    struct stat st;
    // fstat on the open descriptor gives the times before any byte is read. O_EXCL makes the copy
    // fail when the target already exists, so nothing is overwritten.
    int out = fstat(in, &st) == 0 ? open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666) : -1;
    bool done = out >= 0;
    char block[65536];
    ssize_t n;
    // A read of 0 ends the loop at end of file. A read of -1 with EINTR is retried, and any other
    // error stops the copy.
    while (done && (n = read(in, block, sizeof block)) != 0)
        done = n > 0 ? WriteBytes(out, block, static_cast<size_t>(n)) : errno == EINTR;
    if (done) {
        timespec times[2] = {st.st_atim, st.st_mtim};
        done = futimens(out, times) == 0;
        // newest only grows, so over many copies it holds the latest source modification time.
        newest->ticks = std::max(newest->ticks, Ticks(st.st_mtim));
    }
    close(in);
    // A failing close can report a delayed write error, so it fails the copy too.
    if (out >= 0 && close(out) != 0)
        done = false;
    return done;
}

bool WriteMade(const std::string &to, const std::string &bytes, const HostTime &time)
{
    int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (out < 0)
        return false;
    // The ticks are split into seconds and nanoseconds: 1500000000 gives 1 s and 500000000 ns. The
    // same time is set as both access and modification time.
    timespec when = {static_cast<time_t>(time.ticks / 1000000000),
                     static_cast<long>(time.ticks % 1000000000)};
    timespec times[2] = {when, when};
    bool done = WriteBytes(out, bytes.data(), bytes.size()) && futimens(out, times) == 0;
    return close(out) == 0 && done;
}

bool Readable(const std::string &path)
{
    return access(path.c_str(), R_OK) == 0;
}

std::vector<std::string> Arguments(int argc, char **argv)
{
    // The arguments are kept unchanged and taken to be UTF-8 already.
    return std::vector<std::string>(argv, argv + argc);
}

// The folder a path is in, without the "/" after it unless that is the root.
static std::string Parent(const std::string &path)
{
    // "/usr/bin/mkdist" gives "/usr/bin", "/x" keeps the root "/", and a bare "mkdist" gives ".".
    std::string parent = path.substr(0, NameStart(path));
    if (parent.size() > 1)
        parent.pop_back();
    return parent.empty() ? "." : parent;
}

std::vector<std::string> ToolFolders()
{
    // If /proc/self/exe does not resolve, Parent("") gives ".". From "/opt/m/bin/mkdist" the
    // folders are "/opt/m/bin" and "/opt/m/share/morvane".
    std::string beside = Parent(RealPath("/proc/self/exe"));
    return {beside, JoinHost(Parent(beside), "share/morvane")};
}

void Print(FILE *stream, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    vfprintf(stream, format, args);
    va_end(args);
    // Each message is flushed as soon as it is printed, so messages to stdout and stderr appear in
    // the order of the calls.
    fflush(stream);
}
