/*
 * Runs the exported initialiser twice in a row, since a repeated call must succeed as well, then
 * checks that initialiseAfterController returns true for a flag already set.
 */
#include "Proofers/ModuleInitialisers.h"

#include <gtest/gtest.h>

namespace {

TEST(ProofersModuleInitialisers, EveryExportInitialisesAfterTheController)
{
    // clang-format off
    const struct { const char* name; bool (*init)(); } exports[] = {
        {"Proofers", &__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Proofers__},
    };
    // clang-format on
    for (const auto& e : exports) {
        EXPECT_TRUE(e.init()) << e.name;
        EXPECT_TRUE(e.init()) << e.name;
    }
    bool initialised = true;
    EXPECT_TRUE(initialiseAfterController(initialised));
}

} // namespace
