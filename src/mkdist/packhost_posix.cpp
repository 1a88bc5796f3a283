// mkdist pack's host calls on Linux.
#include "packhost.h"

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

bool FileStamp(const std::string &path, uint64_t *writeTime, uint32_t *attributes)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return false;
    // FILETIME: 100 ns since 1601, which is 11644473600 s before 1970.
    *writeTime = (static_cast<uint64_t>(st.st_mtim.tv_sec) + 11644473600ull) * 10000000ull +
                 static_cast<uint64_t>(st.st_mtim.tv_nsec) / 100;
    // Hidden depends on the last part of the path only.
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    *attributes = 0x20;
    if (!(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)))
        *attributes |= 0x01;
    if (!name.empty() && name[0] == '.')
        *attributes |= 0x02;
    return true;
}

bool IsTerminal(FILE *stream)
{
    return isatty(fileno(stream)) == 1;
}

int RunShell(const std::string &command)
{
    // Flushing first keeps mkdist's buffered output ahead of the command's.
    fflush(nullptr);
    int status = system(command.c_str());
    // A command killed by a signal counts as not run.
    if (status == -1 || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

bool WriteWholeFile(const std::string &path, const std::string &bytes)
{
    int out = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (out < 0)
        return false;
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(out, bytes.data() + done, bytes.size() - done);
        // A write that fails or writes nothing stops the loop rather than spinning.
        if (n <= 0) {
            close(out);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return close(out) == 0;
}

bool RemoveFile(const std::string &path)
{
    return unlink(path.c_str()) == 0;
}

bool RemoveFolder(const std::string &path)
{
    return rmdir(path.c_str()) == 0;
}
