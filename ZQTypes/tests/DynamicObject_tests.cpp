// Run-time loading of shared libraries and their module initialisers.
#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_tdynamicobject.h"
#include "ZQTypes/zq_turl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Loads a small test library by bare name, by path and by URL, then proves it is really mapped by
// calling a function in it through Answer. Several tests lean on ZQ_TEST_MODULE_FAIL, which the
// library's initialiser reads from the process environment each time it runs, so a test that sets
// the variable must clear it before a later load expects success. The failure tests check what the
// object and the exception hold afterwards as well as the exception class.
const ZQ_TString kBare("ZQTestModule");
const std::string kFile = std::string(ZQ_BIN_DIR) + "/libZQTestModule.so";

int Answer(ZQ_TDynamicObject& object)
{
    // No null check is needed before the call, because GetSymbol throws
    // ZQ_EDynamicObjectSymbolNotFound for an absent name.
    return reinterpret_cast<int (*)()>(object.GetSymbol(ZQ_TString("zq_test_module_answer")))();
}

TEST(DynamicObject, LoadsABareNameBesideItselfWithItsInitialiser)
{
    const char* pathBefore = std::getenv("PATH");
    // Copied into a string so the comparison below doesn't depend on storage owned by the
    // environment; an unset PATH counts as empty.
    const std::string before = pathBefore ? pathBefore : "";
    EXPECT_EQ(std::string(ZQ_TDynamicObject::ResolveName(kBare).ToUTF8()), kFile);
    ZQ_TDynamicObject object;
    object.Load(kBare);
    EXPECT_TRUE(object.IsLoaded());
    EXPECT_EQ(Answer(object), 42);
    // The process environment is left alone.
    const char* pathAfter = std::getenv("PATH");
    EXPECT_EQ(before, pathAfter ? pathAfter : "");
    // A path loads with its module named by the constructor.
    ZQ_TDynamicObject byPath(ZQ_TString(kFile.c_str()), kBare);
    EXPECT_EQ(Answer(byPath), 42);
    ZQ_TDynamicObject byURL(ZQ_TURL::LocalToURL(ZQ_TString(kFile.c_str())), ZQ_TString("ZQTestModule"));
    EXPECT_EQ(Answer(byURL), 42);
}

TEST(DynamicObject, RefusesAFailingOrMissingInitialiser)
{
    setenv("ZQ_TEST_MODULE_FAIL", "1", 1);
    ZQ_TDynamicObject object;
    try {
        object.Load(kBare);
        ADD_FAILURE() << "loaded";
    } catch (const ZQ_ECouldNotLoadDynamicObject& e) {
        EXPECT_EQ(std::string(e.GetMessage().ToUTF8()), "Initialization Failed");
        // The line tells two failures of the same exception class apart: 185 for a refused
        // initialiser, 174 for a library that cannot be opened.
        EXPECT_EQ(e.GetLine(), 185);
    }
    unsetenv("ZQ_TEST_MODULE_FAIL");
    EXPECT_FALSE(object.IsLoaded());
    // After a failed load the object still reports the name it was given, not the resolved file.
    EXPECT_EQ(std::string(object.GetPath().ToUTF8()), "ZQTestModule");
    EXPECT_THROW(ZQ_TDynamicObject(ZQ_TString(kFile.c_str()), ZQ_TString("Other")), ZQ_ECouldNotLoadDynamicObject);
    // Without a module name no initialiser is asked for.
    ZQ_TDynamicObject plain(ZQ_TString(kFile.c_str()), ZQ_TString());
    EXPECT_EQ(Answer(plain), 42);
}

// Load takes the name as its module's name too: no library exports an
// initialiser named after a whole path.
TEST(DynamicObject, LoadOfAPathAsksForAnInitialiserNamedAfterThePath)
{
    ZQ_TDynamicObject object;
    try {
        object.Load(ZQ_TString(kFile.c_str()));
        ADD_FAILURE() << "loaded";
    } catch (const ZQ_ECouldNotLoadDynamicObject& e) {
        EXPECT_EQ(std::string(e.GetMessage().ToUTF8()), "Initialization Failed");
        EXPECT_EQ(e.GetLine(), 185);
        EXPECT_EQ(std::string(e.GetData().ToUTF8()), kFile);
    }
    EXPECT_FALSE(object.IsLoaded());
    EXPECT_EQ(std::string(object.GetPath().ToUTF8()), kFile);
}

TEST(DynamicObject, ReportsMissingLibrariesAndSymbols)
{
    try {
        ZQ_TDynamicObject object(ZQ_TString("/no/such/libx.so"), ZQ_TString());
        ADD_FAILURE() << "loaded";
    } catch (const ZQ_ECouldNotLoadDynamicObject& e) {
        EXPECT_EQ(e.GetLine(), 174);
        EXPECT_EQ(std::string(e.GetData().ToUTF8()), "/no/such/libx.so");
    }
    EXPECT_THROW(ZQ_TDynamicObject().Load(ZQ_TString("zqNoSuchModule")), ZQ_ECouldNotLoadDynamicObject);
    ZQ_TDynamicObject empty;
    EXPECT_THROW(empty.GetSymbol(ZQ_TString("x")), ZQ_EDynamicObjectIsNotLoaded);
    ZQ_TDynamicObject object(kBare, ZQ_TString());
    EXPECT_THROW(object.GetSymbol(ZQ_TString("no_such_symbol")), ZQ_EDynamicObjectSymbolNotFound);
}

TEST(DynamicObject, CopiesHoldTheirOwnReference)
{
    auto* first = new ZQ_TDynamicObject(kBare, kBare);
    ZQ_TDynamicObject copy(*first);
    ZQ_TDynamicObject assigned;
    assigned = *first;
    // The original goes first, so the calls below work only if the copies keep the library mapped
    // themselves.
    delete first;
    EXPECT_EQ(Answer(copy), 42);
    EXPECT_EQ(Answer(assigned), 42);
    // Assigning an empty object leaves the target unloaded.
    assigned = ZQ_TDynamicObject();
    EXPECT_FALSE(assigned.IsLoaded());
}

} // namespace
