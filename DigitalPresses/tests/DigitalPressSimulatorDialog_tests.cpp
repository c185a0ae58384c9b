#include "DigitalPresses/DigitalPressSimulatorDialog.h"
#include "Controller/PressSimulatorWindow.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "DigitalPresses/ModuleInitialisers.h"
#include "DigitalPresses/tests/PressSessionFixture.h"
#include "Imported/UiExtrasShared/BusyIndicator.h"
#include "Profiles/PressSimulatorDialogInstance.h"
#include "View/TranslatedTexts.h"

#include "Widgets/WarningWidget.h"
#include "Widgets/WidgetHolder.h"

#include <QAction>
#include <QLayout>
#include <QPointer>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace {

using namespace PressSessionsTest;

class SimulatorTest : public SessionTest
{
protected:
    // A session's ticket handed to press WS-1 as a real session sends it.
    PressInlineMeasurementSessionPtr sendTicket(const std::vector<std::vector<double>>& rows)
    {
        auto session = inlineMeasurementSessionSignal().createSession(configuration("WS-1", 1), false, chart(rows));
        session->sendChart(ticketFor(session), {}, nullptr);
        return session;
    }
    std::string ticketFolder() const { return (fs::path(m_hot) / "json").string(); }
    void click(const char* name) { dialog.findChild<QPushButton*>(name)->click(); }

    DigitalPressSimulatorDialog dialog;
};

TEST_F(SimulatorTest, ListsMeasurementTicketsAndIgnoresOtherFiles)
{
    const auto session = sendTicket({{0, 0, 0, 0}});
    const std::string key = session->sessionKey();
    // The ticket names the press that prints it.
    EXPECT_EQ(CMSDFE_GetPressFromXML((fs::path(ticketFolder()) / (key + ".xml")).string()), "WS-1");
    EXPECT_EQ(CMSDFE_GetPressFromXML((fs::path(ticketFolder()) / "none.xml").string()), "");
    dialog.onTicketFile(ticketFolder(), key + ".json");
    dialog.onTicketFile(ticketFolder(), key + ".XML");
    EXPECT_EQ(dialog.ticketList()->count(), 0) << "only \".xml\" exactly";
    dialog.onTicketFile(ticketFolder(), key + ".xml");
    ASSERT_EQ(dialog.ticketList()->count(), 1);
    EXPECT_EQ(dialog.ticketList()->item(0)->text().toStdString(),
              (fs::path(ticketFolder()) / (key + ".json")).string());
    EXPECT_EQ(dialog.ticketList()->objectName(), "SELECT JSON FILE");
    // Clicking without a chosen ticket changes nothing.
    const QString before = dialog.messageLine()->label()->text();
    click("MEASURE");
    EXPECT_EQ(dialog.messageLine()->label()->text(), before);
    EXPECT_FALSE(fs::exists(fs::path(m_reply) / (key + ".xml")));

    // A termination order takes its job's ticket out of the list.
    ASSERT_EQ(CMSDFE_WriteTerminationTicket(nullptr, "WS-1", CMSDFEConnect::TerminateJob, key, m_hot, ""), 0);
    dialog.onTicketFile(ticketFolder(), key + ".terminate.xml");
    EXPECT_EQ(dialog.ticketList()->count(), 0);
    EXPECT_FALSE(fs::exists(fs::path(ticketFolder()) / (key + ".json")));
    EXPECT_FALSE(fs::exists(fs::path(ticketFolder()) / (key + ".terminate.xml")));
    inlineMeasurementSessionSignal().removeSession(session);
}

// A ticket names its ink set with the numbering beside it; one an earlier
// run left in the hot folder, without it, names the set it meant then.
TEST_F(SimulatorTest, ATicketLeftByAnEarlierRunKeepsItsInkSet)
{
    const auto session = sendTicket({{0, 0, 0, 0}});
    const std::string path = (fs::path(ticketFolder()) / (session->sessionKey() + ".xml")).string();
    std::string xml;
    {
        std::ifstream in(path);
        xml.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::size_t at = xml.find("<Configuration inkSet=\"");
    ASSERT_NE(at, std::string::npos) << xml;
    const std::size_t valueAt = at + 23;
    const int written = std::stoi(xml.substr(valueAt));
    ASSERT_NE(xml.find("inkSetNumbering=\"2\"", at), std::string::npos) << xml;
    EXPECT_EQ(CMSDFE_GetInkSetFromXML(path), written);
    // clang-format off
    const struct { const char* stored; int today; } old[] = {
        {"0", 0}, {"2", 3}, {"5", 6}, {"7", 10}, {"8", 12}, {"13", 14}, {"15", 18}, {"3", -1}, {"x", -1},
    };
    // clang-format on
    const std::size_t valueEnd = xml.find('"', valueAt);
    const std::size_t markAt = xml.find(" inkSetNumbering=\"2\"", at);
    for (const auto& o : old) {
        std::string earlier = xml;
        earlier.erase(markAt, std::strlen(" inkSetNumbering=\"2\""));
        earlier.replace(valueAt, valueEnd - valueAt, o.stored);
        std::ofstream(path, std::ios::trunc) << earlier;
        EXPECT_EQ(CMSDFE_GetInkSetFromXML(path), o.today) << o.stored;
    }
}

TEST_F(SimulatorTest, AnswersTheChosenTicketAsThePressWould)
{
    // clang-format off
    const struct { const char* button; CMSDFEConnect::ReplyType kind; const char* text; const char* message; } cases[] = {
        {"MEASURE", CMSDFEConnect::ReplyMeasurements, nullptr,         "MEASURING SUCCESSFULLY COMPLETED"},
        {"CANCEL",  CMSDFEConnect::ReplyCancelled,    "",              "CANCEL SIGNALLED"},
        {"ERROR",   CMSDFEConnect::ReplyError,        "GENERAL ERROR", "ERROR SIGNALLED"},
    };
    // clang-format on
    for (const auto& c : cases) {
        const auto session = sendTicket({{0, 0, 0, 0}, {0, 0, 0, 100}, {40, 30, 20, 10}});
        const std::string key = session->sessionKey();
        dialog.onTicketFile(ticketFolder(), key + ".xml");
        dialog.ticketList()->setCurrentRow(0);
        click(c.button);
        EXPECT_EQ(dialog.messageLine()->label()->text(), c.message) << c.button;
        EXPECT_EQ(dialog.ticketList()->count(), 0) << c.button;
        EXPECT_FALSE(fs::exists(fs::path(ticketFolder()) / (key + ".json"))) << c.button;
        std::string job, text;
        EXPECT_EQ(CMSDFE_ParseDFEReply((fs::path(m_reply) / (key + ".xml")).string(), &job, &text), c.kind);
        EXPECT_EQ(job, key);
        if (c.text) {
            EXPECT_EQ(text, c.text) << c.button;
            inlineMeasurementSessionSignal().removeSession(session);
            continue;
        }
        // The press's measurements are those of a simulated session on the
        // same press: the same sheet read again, within the instrument's
        // repeatability.
        std::string cgats;
        ASSERT_TRUE(CMSDFE_ReadJSON(text, &cgats));
        const TCgats measured = TCgats::FromText(cgats);
        std::vector<std::array<double, 3>> expected;
        ASSERT_TRUE(
            simulatePressLab("WS-1", "again", 0, {{0, 0, 0, 0}, {0, 0, 0, 100}, {40, 30, 20, 10}}, nullptr, expected));
        ASSERT_EQ(measured.GetNrSamples(0), 3);
        for (int i = 0; i < 3; ++i) {
            double lab[3];
            ASSERT_EQ(measured.GetLab(0, i, lab), 0);
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(lab[k], expected[std::size_t(i)][std::size_t(k)], 0.6);
        }
        inlineMeasurementSessionSignal().removeSession(session);
    }
}

TEST_F(SimulatorTest, AFailedAnswerKeepsTheTicketListed)
{
    const auto session = sendTicket({{0, 0, 0, 0}});
    const std::string key = session->sessionKey();
    dialog.onTicketFile(ticketFolder(), key + ".xml");
    dialog.ticketList()->setCurrentRow(0);
    // No reply folder can be had where a file stands in its place.
    fs::remove_all(m_reply);
    std::ofstream(m_reply) << "not a folder";
    click("MEASURE");
    EXPECT_EQ(dialog.messageLine()->label()->text(), "ERROR WHILE MEASURING");
    EXPECT_EQ(dialog.ticketList()->count(), 1);
    EXPECT_TRUE(fs::exists(fs::path(ticketFolder()) / (key + ".json")));
    fs::remove(m_reply);
    inlineMeasurementSessionSignal().removeSession(session);
}

// Records whether the busy indicator runs when its holder is shown.
class BusyProbe : public QObject
{
public:
    explicit BusyProbe(WidgetHolder<UiExtras::BusyIndicator>* holder) : m_holder(holder)
    {
        holder->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ShowToParent) {
            ++shown;
            runningWhenShown = m_holder->widget() && m_holder->widget()->isRunning();
            buttonsEnabledWhenShown = m_holder->parentWidget()->findChild<QPushButton*>("MEASURE")->isEnabled();
        }
        return false;
    }
    int shown = 0;
    bool runningWhenShown = false;
    bool buttonsEnabledWhenShown = true;

private:
    WidgetHolder<UiExtras::BusyIndicator>* m_holder;
};

// A chart asked for a ticket the dialog never listed: the lookup refuses
// it in the words of the ticket table.
TEST_F(SimulatorTest, AChartForATicketNeverListedIsRefused)
{
    const TCgats chart = TCgats::FromText("CGATS.17\nNUMBER_OF_FIELDS 2\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C\n"
                                          "END_DATA_FORMAT\nNUMBER_OF_SETS 1\nBEGIN_DATA\n1 10\nEND_DATA\n");
    try {
        dialog.simulatedChart(chart, "/no/such/ticket.json");
        ADD_FAILURE() << "a ticket never listed";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "invalid map<K, T> key");
    }
}

TEST_F(SimulatorTest, ShowsTheBusyIndicatorOnlyWhileAnswering)
{
    EXPECT_EQ(dialog.windowAction()->text(), translateToQString("DIGITAL PRESS SIMULATOR"));
    ASSERT_TRUE(dialog.busyHolder());
    EXPECT_TRUE(dialog.busyHolder()->isHidden());
    ASSERT_TRUE(dialog.busyHolder()->widget());
    EXPECT_FALSE(dialog.busyHolder()->widget()->isRunning());
    // The holder lies between the button row and the message line.
    auto* layout = dialog.layout();
    EXPECT_EQ(layout->indexOf(dialog.busyHolder()), layout->indexOf(dialog.messageLine()) - 1);

    const auto session = sendTicket({{0, 0, 0, 0}});
    dialog.onTicketFile(ticketFolder(), session->sessionKey() + ".xml");
    ASSERT_EQ(dialog.ticketList()->count(), 1);
    dialog.ticketList()->setCurrentRow(0);
    BusyProbe probe(dialog.busyHolder());
    click("CANCEL");
    EXPECT_EQ(probe.shown, 1);
    EXPECT_TRUE(probe.runningWhenShown);
    EXPECT_FALSE(probe.buttonsEnabledWhenShown);
    EXPECT_TRUE(dialog.busyHolder()->isHidden());
    EXPECT_FALSE(dialog.busyHolder()->widget()->isRunning());
    EXPECT_TRUE(dialog.findChild<QPushButton*>("MEASURE")->isEnabled());
    inlineMeasurementSessionSignal().removeSession(session);
}

TEST(SimulatorInstance, IsMadeOnceAndNeverAfterItsEnd)
{
    // Nothing is made before the module registered its maker.
    EXPECT_EQ(pressSimulatorDialog(), nullptr);
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_Chromaplan_DigitalPresses__());
    DigitalPressSimulatorDialog* first = DigitalPressSimulatorDialog::instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(DigitalPressSimulatorDialog::instance(), first);
    EXPECT_EQ(pressSimulatorDialog(), first);
    QPointer<QWidget> watch(first);
    // As the application closes it with its last main window.
    closePressSimulatorWindow();
    EXPECT_TRUE(watch.isNull());
    EXPECT_EQ(DigitalPressSimulatorDialog::instance(), nullptr);
    EXPECT_EQ(pressSimulatorDialog(), nullptr);
    // A second teardown without an instance changes nothing.
    DigitalPressSimulatorDialog::destroyInstance();
    destroyPressSimulatorDialog();
    EXPECT_EQ(pressSimulatorDialog(), nullptr);
}

} // namespace
