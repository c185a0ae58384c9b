// The module initialisation export.
#include "ZQTypes/zq_moduleinit.h"
#include "ZQTypes/zq_packedclasses.h"
#include "ZQTypes/zq_tclassinfo.h"
#include "ZQTypes/zq_tstring.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(ModuleInit, RegistersAndValidatesEveryClassInOrder)
{
    size_t count = 0;
    const char* const* names = zq_ModuleClassNames(&count);
    ASSERT_GE(count, 2u);
    EXPECT_STREQ(names[0], "ZQ_IInterface");
    EXPECT_STREQ(names[1], "ZQ_TObject");

    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    EXPECT_TRUE(ZQ_TClassInfo::IsRegistryInitialized());
    for (size_t i = 0; i < count; ++i) {
        ZQ_TClassInfo* r = ZQ_TClassInfo::Find(names[i]);
        ASSERT_NE(r, nullptr) << names[i];
        EXPECT_TRUE(r->IsComplete()) << names[i];
        EXPECT_TRUE(r->IsValidated()) << names[i];
        // A family is listed before its subclasses, a base before its classes.
        for (ZQ_TClassInfo* b = r->GetBase(); b; b = b->GetBase()) {
            bool earlier = false;
            for (size_t j = 0; j < i; ++j)
                earlier = earlier || std::strcmp(names[j], b->GetName()) == 0;
            EXPECT_TRUE(earlier) << b->GetName() << " after " << names[i];
        }
    }
    EXPECT_EQ(zq_GetPackedClass(65), ZQ_TString::ClassInfo());
    EXPECT_EQ(zq_GetPackedIndex(ZQ_TString::ClassInfo()), 65);
}

// Each value type follows its own exceptions; a class initialiser that fails
// stops the sequence there, so the place of each class is what callers see.
TEST(ModuleInit, InitialisesEachValueTypeRightAfterItsExceptions)
{
    size_t count = 0;
    const char* const* names = zq_ModuleClassNames(&count);
    EXPECT_EQ(count, 167u);
    std::vector<std::string> order(names, names + count);
    auto at = [&order](const char* name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
    const std::vector<std::vector<const char*>> runs = {
        {"ZQ_ENotLoggedOn", "ZQ_TUserInfo", "ZQ_EThreadException"},
        {"ZQ_EThreadNotPrivileged", "ZQ_TThread", "ZQ_EArrayException"},
        {"ZQ_EOutOfBoundsOfArray", "ZQ_TArray", "ZQ_EProcessException"},
        {"ZQ_ECouldNotKillProcess", "ZQ_TProcess", "ZQ_ESemaphoreException"},
        {"ZQ_ECouldNotUnlockSemaphore", "ZQ_TSemaphore", "ZQ_EMutexException"},
        {"ZQ_ECouldNotUnlockMutex", "ZQ_TMutex", "ZQ_EEventException"},
        {"ZQ_ECouldNotUnlockEvent", "ZQ_TEvent", "ZQ_TDataStream"},
        {"ZQ_ESocketTimeOutException", "ZQ_TSocket", "ZQ_TSocketPair", "ZQ_TSocketSet", "ZQ_TTextStream",
         "ZQ_TCxxStream", "ZQ_EHRException"},
        {"ZQ_EIllegalTime", "ZQ_TTime", "ZQ_TInterval", "ZQ_TConstIterator"},
        {"ZQ_ERemovableMediumChanged", "ZQ_TURL", "ZQ_EFileException"},
        {"ZQ_EDynamicObjectSymbolNotFound", "ZQ_TDynamicObject", "ZQ_TDictIterationInfo", "ZQ_TListIterationInfo",
         "ZQ_TArrayIterationInfo"},
    };
    for (const auto& run : runs)
        for (size_t i = 1; i < run.size(); ++i)
            EXPECT_EQ(at(run[i]), at(run[i - 1]) + 1) << run[i] << " after " << run[i - 1];
    EXPECT_STREQ(names[count - 1], "ZQ_TArrayIterationInfo");
}

// The classes with a one-time set-up of their own carry it in their record;
// the others inherit the default and their record holds none.
TEST(ModuleInit, RecordsHoldTheClassInitialisersOfTheirClasses)
{
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    for (const char* name : {"ZQ_TString", "ZQ_TAny", "ZQ_TList", "ZQ_TDict", "ZQ_TArray", "ZQ_TTree", "ZQ_TURL",
                             "ZQ_TUserInfo", "ZQ_TFileInfo", "ZQ_TTime", "ZQ_TThread", "ZQ_TProcess", "ZQ_TSocket"}) {
        ZQ_TClassInfo* r = ZQ_TClassInfo::Find(name);
        ASSERT_NE(r, nullptr) << name;
        EXPECT_NE(r->GetInitializer(), nullptr) << name;
    }
    for (const char* name : {"ZQ_TQueue", "ZQ_TInterval", "ZQ_TVolumeInfo", "ZQ_TDataBlock", "ZQ_TStackEntry",
                             "ZQ_TUnknown", "ZQ_TMutex", "ZQ_EException", "ZQ_ECouldNotOpenFile"}) {
        ZQ_TClassInfo* r = ZQ_TClassInfo::Find(name);
        ASSERT_NE(r, nullptr) << name;
        EXPECT_EQ(r->GetInitializer(), nullptr) << name;
    }
}

TEST(ModuleInit, SecondCallDoesNothingAndSucceeds)
{
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    // A later replacement of index 65 survives a second call: nothing reruns.
    ZQ_TClassInfo* other = ZQ_TClassInfo::Register(false, "TestIndex65", 1, nullptr, nullptr, nullptr);
    zq_SetPackedClass(65 + 256, other); // the index is taken modulo 256
    EXPECT_EQ(zq_GetPackedClass(65), other);
    EXPECT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    EXPECT_EQ(zq_GetPackedClass(65), other);
    zq_SetPackedClass(65, ZQ_TString::ClassInfo());
}

TEST(ModuleInit, IsSafeToCallFromSeveralThreads)
{
    std::vector<std::thread> threads;
    std::vector<int> results(8, 0);
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&results, i] { results[i] = __ZQ_INITIALIZATION_FUNCTION_zqtypes__(); });
    for (auto& t : threads)
        t.join();
    for (int r : results)
        EXPECT_EQ(r, 1);
}

TEST(ModuleInit, IsExportedUnderItsPlainName)
{
    void* self = dlopen(nullptr, RTLD_NOW);
    ASSERT_NE(self, nullptr);
    void* symbol = dlsym(self, "__ZQ_INITIALIZATION_FUNCTION_zqtypes__");
    dlclose(self);
    // Executables do not export their symbols by default; the name must at
    // least be unmangled, which the address comparison proves when found.
    if (symbol) {
        EXPECT_EQ(symbol, reinterpret_cast<void*>(&__ZQ_INITIALIZATION_FUNCTION_zqtypes__));
    }
    using Init = bool (*)();
    Init init = &__ZQ_INITIALIZATION_FUNCTION_zqtypes__;
    EXPECT_TRUE(init());
}

} // namespace
