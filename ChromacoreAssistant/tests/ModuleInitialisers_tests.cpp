#include "ChromacoreAssistant/ModuleInitialisers.h"
#include "Controller/SectionExplorers.h"
#include "Octavane/Views/ModuleInitialisers.h"
#include "View/LibrarySectionLists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_calls;
bool g_secondSucceeds = true;

bool first()
{
    g_calls.push_back("first");
    return true;
}
bool second()
{
    g_calls.push_back("second");
    return g_secondSucceeds;
}
bool third()
{
    g_calls.push_back("third");
    return true;
}

TEST(ModuleInitialisers, RunTheChainOnceAndRetryAfterAFailure)
{
    const ModuleInitialiser chain[] = {&first, nullptr, &second, &third};
    bool initialised = false;
    g_calls.clear();
    g_secondSucceeds = false;
    EXPECT_FALSE(runModuleInitialisers(initialised, chain, 4));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(initialised);

    g_calls.clear();
    g_secondSucceeds = true;
    EXPECT_TRUE(runModuleInitialisers(initialised, chain, 4));
    EXPECT_TRUE(runModuleInitialisers(initialised, chain, 4));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"first", "second", "third"}));
}

TEST(ModuleInitialisers, TheProgramModuleInitialisesWithTheModulesItHas)
{
    EXPECT_TRUE(__ZQ_INITIALIZATION_FUNCTION_Chromaplan_ChromacoreAssistant__());
    EXPECT_TRUE(__ZQ_INITIALIZATION_FUNCTION_Chromaplan_ChromacoreAssistant__());
    // Every library section has its module's explorer.
    for (int section = InkBooksSection; section <= LayoutsSection; ++section)
        EXPECT_TRUE(hasSectionExplorerFactory(section)) << "section " << section;
    // The extended-gamut module is linked and started with them.
    EXPECT_TRUE(__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Octavane__());
}

} // namespace
