// The press emulator answering what real inline measurement sessions send:
// the session hands its ticket to the press, the emulator finds it in the
// press's hot folder and answers, and the session reads that reply as it
// reads a press front end's.
#include "DigitalPresses/tests/PressSessionFixture.h"
#include "Peers/PressEmulator/PressFrontEnd.h"

#include "AppServices/tests/EventLoop.h"
#include "AppServices/TextLookup.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

namespace {

using namespace PressSessionsTest;
using pressemulator::PressFrontEnd;

class PressEmulatorSessionTest : public SessionTest
{};

TEST_F(PressEmulatorSessionTest, TheSessionReadsTheEmulatorsAnswerToItsTicket)
{
    // clang-format off
    const struct { PressFrontEnd::Answer answer; std::int32_t state; const char* status; } cases[] = {
        {PressFrontEnd::Measure, 2, ""},
        {PressFrontEnd::Cancel,  4, ""},
        {PressFrontEnd::Error,   6, "GENERAL ERROR"},
    };
    // clang-format on
    InlineMeasurementControl& control = inlineMeasurementSessionSignal();
    PressFrontEnd frontEnd((m_dir / "cms").string(), (m_dir / "dgc").string());
    ASSERT_TRUE(frontEnd.isOpen()) << frontEnd.openError();
    for (const auto& c : cases) {
        auto session = control.createSession(configuration("WS-1", 1), false,
                                             chart({{0, 0, 0, 0}, {0, 0, 0, 100}, {40, 30, 20, 10}}));
        const std::string key = session->sessionKey();
        session->start(ticketFor(session), {}, boost::make_shared<Progress>());
        ASSERT_EQ(session->state(), 1) << "waiting for the press";

        // The press's front end finds the ticket in the press's hot folder.
        ASSERT_TRUE(frontEnd.scan());
        ASSERT_EQ(frontEnd.tickets().size(), 1u);
        EXPECT_EQ(fs::path(frontEnd.tickets()[0].jsonPath).stem().string(), key);
        ASSERT_TRUE(frontEnd.answer(0, c.answer));

        control.onHotFolderFile(m_reply, key + ".xml");
        ASSERT_TRUE(waitUntil([&] { return session->state() != 1; })) << c.answer;
        EXPECT_EQ(session->state(), c.state) << c.answer;
        EXPECT_EQ(session->statusText(), *c.status ? localizeKey(c.status) : std::string()) << c.answer;
        if (c.answer == PressFrontEnd::Measure) {
            const JsonStructPtr reply = session->result();
            ASSERT_TRUE(reply && reply->data);
            ASSERT_EQ(reply->data->GetNrSamples(0), 3);
            double paper[3], black[3];
            ASSERT_EQ(reply->data->GetLab(0, 0, paper), 0);
            ASSERT_EQ(reply->data->GetLab(0, 1, black), 0);
            EXPECT_GT(paper[0], black[0] + 40.0) << "the sheet as printed: paper lighter than solid black";
        }
        control.removeSession(session);
    }
}

} // namespace
