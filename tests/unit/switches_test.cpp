// The installer's command line: the corners that no scenario reaches.
#include <gtest/gtest.h>
#include <string>
#include "switches.h"

namespace {
struct Switches {
    int32_t result;
    int32_t quiet;
    std::string dest, log;
};

Switches Read(const char *args)
{
    char dest[128], log[16];
    Switches s;
    s.result = ReadSwitches(args, &s.quiet, dest, sizeof dest, log, sizeof log);
    s.dest = dest;
    s.log = log;
    return s;
}
} // namespace

TEST(Switches, AnyOrderAnyCaseDestinationLast)
{
    Switches s = Read("  /log=\"C:\\a b.l\" /s\t/d=\"C:\\x  y\"  ");
    EXPECT_EQ(0, s.result);
    EXPECT_EQ(1, s.quiet);
    EXPECT_EQ("C:\\a b.l", s.log);
    EXPECT_EQ("C:\\x  y", s.dest);
    // /D= takes the rest, switches and all.
    EXPECT_EQ("C:\\p /S", Read("/D=C:\\p /S").dest);
    EXPECT_EQ(0, Read(nullptr).result);
    EXPECT_EQ(0, Read("").quiet);
}

// Nothing is cut and nothing half-read is taken; a /S anywhere still counts,
// so that the refusal itself shows nothing.
TEST(Switches, WrongOnesAreRefusedQuietStillSeen)
{
    for (const char *args : { "/?", "/S /D C:\\x", "/SILENT", "-S", "/S/D=C:\\x", "/D=",
                              "/D=  ", "/LOG=", "/LOG=\"a.log", "/LOG=\"a\"b",
                              "/LOG=C:\\0123456789.log" }) {
        EXPECT_EQ(-1, Read(args).result) << args;
    }
    EXPECT_EQ(1, Read("/X /S").quiet);
    EXPECT_EQ(-1, Read(("/D=C:\\" + std::string(125, 'x')).c_str()).result);
    EXPECT_EQ(0, Read(("/D=C:\\" + std::string(124, 'x')).c_str()).result);
}
