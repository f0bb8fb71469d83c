// Thread initialisation, class look-up in a temporary registry, and the registration tool's
// failures (its success paths run against a real server in the Kestrum tests).

#include "Platform/com/ComRuntime.h"
#include "Platform/win/Registry.h"
#include "tests/Platform/win/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <thread>

using namespace com;

namespace {

inline constexpr CLSID kClass = {0x0A0B0C0D, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};

class ComRuntime : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("ROUTELYNX_REGISTRY", registry.Path().c_str(), 1);
        CoInitialize(nullptr);
    }
    void TearDown() override
    {
        CoUninitialize();
        ::unsetenv("ROUTELYNX_REGISTRY");
    }
    void write(const std::string& key, const std::string& value)
    {
        platform::Registry(registry.Path()).Open(platform::Hive::ClassesRoot, key, true)->WriteString("", value);
    }

    TempFolder registry;
};

int runTool(const std::string& arguments)
{
    std::string command = std::string(REGSVR32_PATH) + " " + arguments + " >/dev/null 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(ComThreadInitialisation, CountsPerThread)
{
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    bool otherThreadInitialised = true;
    std::thread([&] { otherThreadInitialised = isThreadInitialized(); }).join();
    EXPECT_FALSE(otherThreadInitialised);
    CoUninitialize();
    EXPECT_TRUE(isThreadInitialized());
    CoUninitialize();
    EXPECT_FALSE(isThreadInitialized());
}

TEST_F(ComRuntime, CreationNeedsAnInitialisedThread)
{
    HRESULT onOtherThread = S_OK;
    std::thread([&] {
        void* object = nullptr;
        onOtherThread = CoCreateInstance(kClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object);
    }).join();
    EXPECT_EQ(onOtherThread, CO_E_NOTINITIALIZED);
}

TEST_F(ComRuntime, ResolvesProgIdsDirectlyAndThroughCurVer)
{
    write("Sample.Thing.1\\CLSID", "{0A0B0C0D-1111-2222-0102-030405060708}");
    write("Sample.Thing\\CurVer", "Sample.Thing.1");
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(u"Sample.Thing.1", &clsid), S_OK);
    EXPECT_EQ(clsid, kClass);
    clsid = {};
    EXPECT_EQ(CLSIDFromProgID(u"Sample.Thing", &clsid), S_OK);
    EXPECT_EQ(clsid, kClass);
    EXPECT_EQ(CLSIDFromProgID(u"Sample.Other", &clsid), CO_E_CLASSSTRING);
    EXPECT_EQ(CLSIDFromString(u"{0A0B0C0D-1111-2222-0102-030405060708}", &clsid), S_OK);
}

TEST_F(ComRuntime, RefusesUnregisteredClassesAndUntrustedServerFiles)
{
    void* object = nullptr;
    EXPECT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_ALL, IID_IUnknown, &object), REGDB_E_CLASSNOTREG);

    const std::string key = "CLSID\\{0A0B0C0D-1111-2222-0102-030405060708}\\InprocServer32";
    write(key, "relative/Server.so");
    EXPECT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_ALL, IID_IUnknown, &object), E_ACCESSDENIED);

    // A server file that others may change is never loaded.
    std::string writable = (registry.Path() / "Server.so").string();
    WriteText(writable, "not a library");
    ::chmod(writable.c_str(), 0666);
    write(key, writable);
    EXPECT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_ALL, IID_IUnknown, &object), E_ACCESSDENIED);

    ::chmod(writable.c_str(), 0644);
    EXPECT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_ALL, IID_IUnknown, &object), CO_E_DLLNOTFOUND);

    write(key, PLAIN_LIBRARY_PATH);
    EXPECT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_ALL, IID_IUnknown, &object), CO_E_ERRORINDLL);
    EXPECT_EQ(object, nullptr);
}

TEST_F(ComRuntime, RegistrationToolReportsItsFailuresByExitCode)
{
    EXPECT_EQ(runTool(""), 1);
    EXPECT_EQ(runTool("/s"), 1);
    EXPECT_EQ(runTool("/x " PLAIN_LIBRARY_PATH), 1);
    EXPECT_EQ(runTool("/s one.so two.so"), 1);
    EXPECT_EQ(runTool("/s " + (registry.Path() / "missing.so").string()), 3);
    EXPECT_EQ(runTool("/s " REGSVR32_PATH), 3); // not a library
    EXPECT_EQ(runTool("/s " PLAIN_LIBRARY_PATH), 4);
    EXPECT_EQ(runTool("-S -U " PLAIN_LIBRARY_PATH), 4);
}
