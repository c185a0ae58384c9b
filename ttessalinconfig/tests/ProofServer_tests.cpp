// Proof-server workflows as configurations, against the simulated proof
// server on 127.0.0.1.
#include "ttessalinconfig/ConfigLibrary.h"
#include "ttessalinconfig/tests/TestSupport.h"

#include "Imported/CommonDefsShared/LogicalNames.h"
#include "Peers/ProofServer/ProofServer.h"

#include <array>
#include <cstdlib>
#include <vector>

using namespace ttc;
using namespace ttctest;

namespace {

// Sets up one local configuration beside the server's seeded workflows. The base SetUp must come
// first, because it creates the folders that startServer and spit use. The library is not started
// here; the test does that once the server runs and the file exists.
class ProofServerConfigs : public ProofServerTest
{
protected:
    void SetUp() override
    {
        ProofServerTest::SetUp();
        startServer(dataDir() / "server-store.tsv");
        spit(dir / "VEXAConfig.cfg", "#RDB 1\n[_internal_]\nNumber of configs = 1\n[Local]\nConfigName = Local\n"
                                     "OutputType = RTL file\n");
    }
};

} // namespace

TEST_F(ProofServerConfigs, WorkflowsFollowTheLocalConfigurations)
{
    ASSERT_EQ(TTESSALIN_Config_Init(), 0);
    ASSERT_TRUE(state().serverName);
    EXPECT_EQ(*state().serverName, server->serverName());
    const int workflows = TTESSALIN_Config_Get_Number_Of_Configs_Of_Type("E Printer");
    // With the one local configuration, two workflows make a total of 3.
    ASSERT_EQ(workflows, 2);
    const int total = TTESSALIN_Config_Get_Number_Of_Configs();
    EXPECT_EQ(total, 1 + workflows);
    // The library writes into the caller's rows, one per configuration. The vector must not grow
    // after the row pointers are taken.
    std::vector<std::array<char, 256>> buffers(static_cast<std::size_t>(total));
    std::vector<char*> rows;
    for (auto& b : buffers)
        rows.push_back(b.data());
    ASSERT_EQ(TTESSALIN_Config_Get_Names(rows.data()), 0);
    EXPECT_STREQ(rows[0], "Local");
    EXPECT_STREQ(rows[1], "Proof Semimatte");
    // Names that differ only in case stay two entries, with local configurations listed before
    // workflows.
    EXPECT_STREQ(rows[2], "PROOF SEMIMATTE");

    // This spelling matches neither workflow exactly, so finding it shows that the lookup ignores
    // case; an unknown name gives -9.
    EXPECT_EQ(TTESSALIN_Config_Check_Configuration_Exist("proof semimatte"), 0);
    EXPECT_EQ(TTESSALIN_Config_Check_Configuration_Exist("No Such Workflow"), -9);
    EXPECT_EQ(TTESSALIN_Config_Check_Configuration_Exist("PROOF SEMIMATTE"), 0);
    EXPECT_EQ(TTESSALIN_Config_Check_Output_Device("Proof Semimatte"), 0);

    EXPECT_EQ(TTESSALIN_Get_Number_Of_Attributes("Proof Semimatte"), 14);
    // Each attribute fills two rows, name then value, so 14 attributes need 28. Row 3 is thus the
    // value of the second attribute.
    std::vector<std::array<char, 64>> attributeBuffers(28);
    std::vector<char*> attributeRows;
    for (auto& b : attributeBuffers) {
        b.fill('\0');
        attributeRows.push_back(b.data());
    }
    ASSERT_EQ(TTESSALIN_Get_List_Of_Attributes("Proof Semimatte", attributeRows.data(), 64), 14);
    EXPECT_STREQ(attributeRows[0], "Configuration");
    EXPECT_STREQ(attributeRows[1], "Proof Semimatte");
    EXPECT_STREQ(attributeRows[3], "E Printer");

    char** profiles = nullptr;
    ASSERT_EQ(TTESSALIN_Config_Get_List_Of_ProoferProfilec(&profiles), 0);
    EXPECT_STREQ(profiles[1], "None");
    // The library allocates one text per configuration and the array itself, and the caller frees
    // both: first the texts, then the array.
    for (int i = 0; i < total; ++i)
        std::free(profiles[i]);
    std::free(profiles);
}
