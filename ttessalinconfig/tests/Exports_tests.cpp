// The deliverable exports the C interface and nothing of its C++ insides.
#include "ttessalinconfig/TTessalinConfig.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

TEST(Exports, SharedLibraryExportsTheCInterfaceOnly)
{
    const std::string path = std::string(ZQ_BIN_DIR) + "/libttessalinconfig.so";
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << ::dlerror();
    for (const char* name :
         {"TTESSALIN_Config_Init", "TTESSALIN_Config_End", "TTESSALIN_Get_Config_Error",
          "TTESSALIN_Merge_Configurations", "TTESSALIN_Get_List_Of_UI_Attributes",
          "TTESSALIN_Config_Check_Output_Device", "TTESSALIN_CONFIG_RTL_TYPE", "TTESSALIN_CONFIG_ERROR_NO_PRINTER"})
        EXPECT_NE(::dlsym(handle, name), nullptr) << name;
    auto errorText = reinterpret_cast<char* (*)(int)>(::dlsym(handle, "TTESSALIN_Get_Config_Error"));
    ASSERT_NE(errorText, nullptr);
    std::unique_ptr<char, decltype(&std::free)> text(errorText(-9), &std::free);
    EXPECT_STREQ(text.get(), "Specified configuration not found");
    ::dlclose(handle);

    // Every defined dynamic symbol of our own carries the C prefix.
    const std::string command = "nm -D --defined-only " + path;
    std::unique_ptr<FILE, decltype(&::pclose)> nm(::popen(command.c_str(), "r"), &::pclose);
    ASSERT_NE(nm, nullptr);
    char line[1024];
    int ours = 0;
    while (std::fgets(line, sizeof line, nm.get())) {
        const std::string symbol = line;
        EXPECT_EQ(symbol.find("_ZN3ttc"), std::string::npos) << symbol;
        EXPECT_EQ(symbol.find("rdb_"), std::string::npos) << symbol;
        EXPECT_EQ(symbol.find("lognam"), std::string::npos) << symbol;
        if (symbol.find(" TTESSALIN_") != std::string::npos)
            ++ours;
    }
    EXPECT_GE(ours, 60);
}
