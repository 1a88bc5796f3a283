// The one-file program's extraction folder access list, read back from the
// descriptor it is created with: Wine keeps no access list given at a
// folder's creation, so no scenario can read it from the folder itself.
#include <gtest/gtest.h>
#include <windows.h>
#include <sddl.h>
#include <string>

#include "stub.h"

// The stub's record, which folder.cpp reads; zero-filled, as at the stub's start.
StubState Stub;

static std::string SidText(PSID sid)
{
    char *text = nullptr;
    if (!ConvertSidToStringSidA(sid, &text))
        return "?";
    std::string result = text;
    LocalFree(text);
    return result;
}

// The running user's SID, found by name rather than from the token.
static std::string UserSid()
{
    char name[256], domain[256];
    DWORD nameSize = sizeof name, domainSize = sizeof domain;
    BYTE sid[SECURITY_MAX_SID_SIZE];
    DWORD sidSize = sizeof sid;
    SID_NAME_USE use;
    if (!GetUserNameA(name, &nameSize) ||
        !LookupAccountNameA(nullptr, name, sid, &sidSize, domain, &domainSize, &use))
        return "";
    return SidText(sid);
}

TEST(FolderSecurity, SystemAndAdministratorsFullTheUserReadAndRunInheritedNothingFromAbove)
{
    FolderSecurity security = {};
    ASSERT_TRUE(MakeFolderSecurity(&security));
    EXPECT_EQ(security.attributes.lpSecurityDescriptor, &security.descriptor);
    EXPECT_FALSE(security.attributes.bInheritHandle);

    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ASSERT_TRUE(GetSecurityDescriptorControl(&security.descriptor, &control, &revision));
    EXPECT_TRUE(control & SE_DACL_PROTECTED);

    BOOL present = FALSE, defaulted = TRUE;
    PACL acl = nullptr;
    ASSERT_TRUE(GetSecurityDescriptorDacl(&security.descriptor, &present, &acl, &defaulted));
    ASSERT_TRUE(present && acl);
    EXPECT_FALSE(defaulted);
    ASSERT_EQ(acl->AceCount, 3);
    const struct { std::string sid; DWORD mask; } expected[] = {
        { "S-1-5-18", GENERIC_ALL },
        { "S-1-5-32-544", GENERIC_ALL },
        { UserSid(), GENERIC_READ | GENERIC_EXECUTE },
    };
    for (DWORD i = 0; i < acl->AceCount; i++) {
        ACCESS_ALLOWED_ACE *ace = nullptr;
        ASSERT_TRUE(GetAce(acl, i, reinterpret_cast<void **>(&ace)));
        EXPECT_EQ(ace->Header.AceType, ACCESS_ALLOWED_ACE_TYPE) << i;
        EXPECT_EQ(ace->Header.AceFlags, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE) << i;
        EXPECT_EQ(ace->Mask, expected[i].mask) << i;
        EXPECT_EQ(SidText(&ace->SidStart), expected[i].sid) << i;
    }
    FreeFolderSecurity(&security);
}
