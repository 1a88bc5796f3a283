// Buffers that expose stray writes and reads in the unit tests.
#ifndef TESTS_GUARD_H
#define TESTS_GUARD_H

#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>

// A buffer of `capacity` bytes between two guard zones, everything filled
// with a marker byte, so that a test sees each byte an operation wrote.
class GuardedBuffer {
public:
    static constexpr char kFill = '\xA5';
    static constexpr int32_t kGuard = 16;

    explicit GuardedBuffer(int32_t capacity)
        : capacity_(capacity), bytes_(static_cast<size_t>(capacity + 2 * kGuard), kFill) {}

    char *data() { return bytes_.data() + kGuard; }
    int32_t capacity() const { return capacity_; }

    // True when nothing was written before the buffer or past its capacity.
    bool GuardsIntact() const
    {
        for (int32_t i = 0; i < kGuard; i++)
            if (bytes_[i] != kFill || bytes_[kGuard + capacity_ + i] != kFill)
                return false;
        return true;
    }
    // True when no byte inside the capacity was written at all.
    bool Untouched() const
    {
        for (int32_t i = 0; i < capacity_; i++)
            if (bytes_[kGuard + i] != kFill)
                return false;
        return true;
    }
    // The buffer's bytes up to (not including) the first NUL, or all of them.
    std::string Text() const
    {
        const char *p = bytes_.data() + kGuard;
        int32_t n = 0;
        while (n < capacity_ && p[n] != '\0')
            n++;
        return std::string(p, static_cast<size_t>(n));
    }
    char at(int32_t i) const { return bytes_[kGuard + i]; }

private:
    int32_t capacity_;
    std::vector<char> bytes_;
};

// Bytes placed so that their last one is the last readable byte before an
// inaccessible page: a read past them faults and the test program dies.
class EdgeText {
public:
    explicit EdgeText(const std::string &bytes)
    {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        page_ = info.dwPageSize;
        base_ = static_cast<char *>(
            VirtualAlloc(nullptr, 2 * page_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old;
        VirtualProtect(base_ + page_, page_, PAGE_NOACCESS, &old);
        data_ = base_ + page_ - bytes.size();
        bytes.copy(data_, bytes.size());
    }
    ~EdgeText() { VirtualFree(base_, 0, MEM_RELEASE); }
    EdgeText(const EdgeText &) = delete;
    EdgeText &operator=(const EdgeText &) = delete;

    char *data() { return data_; }
    char *end() { return base_ + page_; }

private:
    DWORD page_ = 0;
    char *base_ = nullptr;
    char *data_ = nullptr;
};

#endif
