/*
 * Runs the print-and-measure wizard page against a fake press session and checks which print
 * implementation and content it uses, what ticket it sends, what a reply shows to the user and
 * when Next is enabled. TestInlinePage answers the page's hooks from plain fields, and FakeSession
 * logs its calls and runs a callback inside them, so a test can look at the busy page or cancel in
 * the middle of a run. InlineWizard puts the page between two plain ones and sends its files to
 * temporary folders. The last test covers layout data added to a CGATS chart.
 */
#include "WizardParts/InlineMeasurementPrintPage.h"
#include "WizardParts/SimplePrintImplementation.h"

#include "AppServices/LoggingFolder.h"
#include "AppServices/Progress.h"
#include "AppServices/TextLookup.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Models/PrintingPreferences.h"
#include "Widgets/WarningWidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Sample numbers start at 1 and the K values at 0, so patch 6 reads 10, 20, 30, 5; the ticket test
// looks for that row. The file lives in the given folder, which must outlast its use, and a second
// call with the same folder overwrites it.
std::string writeChart(const QTemporaryDir& dir, int patches)
{
    std::string text =
        "CGATS.17\nKEYWORD \"PATCHES_PER_PAGE\"\nPATCHES_PER_PAGE 4\nNUMBER_OF_SETS " + std::to_string(patches)
        + "\nBEGIN_DATA_FORMAT\nSAMPLE_ID\tCMYK_C\tCMYK_M\tCMYK_Y\tCMYK_K\nEND_DATA_FORMAT\nBEGIN_DATA\n";
    for (int i = 0; i < patches; ++i)
        text += std::to_string(i + 1) + "\t10\t20\t30\t" + std::to_string(i) + "\n";
    text += "END_DATA\n";
    const QString path = dir.filePath("inline.it8");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    // The data is flushed when the file object is destroyed on return, so the caller can read the
    // chart at once.
    file.write(text.data(), qint64(text.size()));
    return path.toStdString();
}

struct FakeSession : InlineMeasurementSessionControl
{
    // Becomes the name of the ticket file: "4711" gives 4711.json in the application's temporary
    // folder.
    std::string key = "4711";
    // With 2 the page enables Next when it is shown; with 1 it keeps Next disabled.
    std::int32_t sessionState = 1;
    boost::shared_ptr<Measure::Model> chart;
    // Left null, it stands for a session that gives no answer.
    JsonStructPtr reply;
    std::vector<std::string> calls;
    JsonStructPtr sentTicket;
    // Called from within measure() and waitForReply(), so it sees the page in the middle of its
    // run.
    std::function<void(Progress*)> whileWaiting;

    std::string sessionKey() const override { return key; }
    std::int32_t state() const override { return sessionState; }
    boost::shared_ptr<DigitalPressCalibrationModel> pressConfiguration() const override { return {}; }
    boost::shared_ptr<Measure::Model> chartModel() const override { return chart; }
    JsonStructPtr measure(const JsonStructPtr& ticket, const boost::shared_ptr<PrintingPreferences>& prefs,
                          Progress* progress) override
    {
        // Missing preferences are logged under another name, so a test that compares the calls
        // notices them without a check of its own.
        calls.push_back(prefs ? "measure" : "measure without preferences");
        sentTicket = ticket;
        if (whileWaiting)
            whileWaiting(progress);
        return reply;
    }
    JsonStructPtr waitForReply(Progress* progress) override
    {
        calls.push_back("wait");
        if (whileWaiting)
            whileWaiting(progress);
        return reply;
    }
    bool sendTermination() override
    {
        calls.push_back("terminate");
        return true;
    }
};

class TestInlinePage : public InlineMeasurementPrintPage
{
public:
    bool inlineMode = true;
    boost::shared_ptr<FakeSession> nextSession = boost::make_shared<FakeSession>();
    // Null means that there is no earlier session to take up again.
    InlineMeasurementSessionControlPtr resumable;
    std::function<void()> onStart;
    int sessionsStarted = 0;

    bool usesInlineMeasurement() override { return inlineMode; }
    InlineMeasurementSessionControlPtr startSession() override
    {
        ++sessionsStarted;
        // Runs before the page has its session, so a cancel from here arrives before the chart is
        // made.
        if (onStart)
            onStart();
        return nextSession;
    }
    boost::shared_ptr<PrintingPreferences> printingPreferences() override
    {
        return boost::make_shared<PrintingPreferences>(false, true, false, 0);
    }
    InlineMeasurementSessionControlPtr resumableSession() override { return resumable; }
    std::string cgatsDescriptor() override { return "inline test"; }
    bool taskRecordHook() override { return true; }
};

// The application's temporary folder in a folder of the test's own.
struct DataFolder
{
    // The old value is read in the initializer list, before the body overwrites the variable.
    DataFolder() : previous(qgetenv(kDataFolderVariable)) { qputenv(kDataFolderVariable, dir.path().toUtf8()); }
    // The variable is put back before the members are destroyed, so it no longer names the folder
    // when that is deleted.
    ~DataFolder() { qputenv(kDataFolderVariable, previous); }
    QTemporaryDir dir;
    QByteArray previous;
};

struct InlineWizard
{
    InlineWizard()
    {
        // The wizard takes ownership in setPage(), so the raw pointer is valid as long as the
        // wizard is.
        page = new TestInlinePage;
        page->nextSession->chart = Measure::Model::newFromLayout(writeChart(chartDir, 6), "");
        // The page before it lets a test leave and enter again with back() and next(); the page
        // after it gives it a Next button, which a last page wouldn't have.
        wizard.setPage(1, new WizardWithHistoryPage);
        wizard.setPage(2, page);
        wizard.setPage(3, new WizardWithHistoryPage);
        wizard.show();
        wizard.next();
    }
    SimplePrintWidget* printWidget() const { return dynamic_cast<SimplePrintWidget*>(page->printWidget()); }
    QAbstractButton* next() { return wizard.button(QWizard::NextButton); }
    void print() { printWidget()->printButton()->click(); }
    // Warnings and neutral messages share this label, so tests also ask hasWarning() to tell them
    // apart.
    QString outcome() const { return printWidget()->warningWidget()->label()->text(); }

    // Members are destroyed in reverse order, so the wizard and its pages go first, while both
    // folders and the redirection still exist.
    DataFolder data;
    QTemporaryDir chartDir;
    WizardWithHistory wizard;
    TestInlinePage* page;
};

JsonStructPtr replyOf(bool error, const std::string& text, bool cancelled)
{
    auto reply = boost::make_shared<JsonStruct>();
    reply->error = error;
    reply->errorText = text;
    reply->cancelled = cancelled;
    return reply;
}

TEST(InlineMeasurementPrintPage, StartsWithItsInlinePrintAndNoSessions)
{
    TestInlinePage page;
    ASSERT_TRUE(page.inlinePrintImplementation());
    // The inline implementation has placement 1; the mode test below makes its offline counterpart
    // with 0.
    EXPECT_EQ(page.inlinePrintImplementation()->placement(), 1);
    EXPECT_FALSE(page.offlinePrintImplementation());
    EXPECT_EQ(page.offlineContentWidget(), nullptr);
    EXPECT_EQ(page.inlineContentWidget(), nullptr);
    EXPECT_FALSE(page.pendingSession());
    EXPECT_FALSE(page.currentSession());
    QWidget* widget = page.inlinePrintImplementation()->createWidget(&page);
    EXPECT_EQ(dynamic_cast<SimplePrintWidget*>(widget)->printButton()->text(), "PRINT AND MEASURE CHART");
}

TEST(InlineMeasurementPrintPage, ModeChoosesImplementationContentAndVisibility)
{
    for (bool inlineMode : {true, false}) {
        SCOPED_TRACE(inlineMode);
        InlineWizard w;
        auto offline = boost::make_shared<SimplePrintImplementation>(0);
        auto* offlineContent = new QLabel("offline", w.page);
        auto* inlineContent = new QLabel("inline", w.page);
        w.page->setOfflinePrintImplementation(offline);
        w.page->setOfflineContentWidget(offlineContent);
        w.page->setInlineContentWidget(inlineContent);
        w.page->inlineMode = inlineMode;
        // The page was already shown while the wizard was built, before these widgets and the mode
        // were set. Leaving and entering again makes it choose anew.
        w.wizard.back();
        w.wizard.next();
        const boost::shared_ptr<PrintImplementation> expected =
            inlineMode ? boost::shared_ptr<PrintImplementation>(w.page->inlinePrintImplementation()) : offline;
        EXPECT_EQ(w.page->implementation(), expected);
        EXPECT_EQ(w.page->contentWidget(), inlineMode ? inlineContent : offlineContent);
        EXPECT_EQ(inlineContent->isVisible(), inlineMode);
        EXPECT_EQ(offlineContent->isVisible(), !inlineMode);
    }
}

TEST(InlineMeasurementPrintPage, OneWidgetForBothModesStaysVisibleAndMissingWidgetsAreSkipped)
{
    InlineWizard w;
    // Showing the widget of one mode and then hiding that of the other would hide this one as
    // well, since both are the same object.
    auto* shared = new QLabel("both", w.page);
    w.page->setOfflineContentWidget(shared);
    w.page->setInlineContentWidget(shared);
    w.page->hide();
    w.page->show();
    EXPECT_TRUE(shared->isVisible());

    // No content widgets are set here, so both pointers are null while the page is hidden and
    // shown.
    InlineWizard bare;
    bare.page->hide();
    bare.page->show();
    EXPECT_TRUE(bare.page->isVisible());
}

TEST(InlineMeasurementPrintPage, NextFollowsTheSessionWhenShown)
{
    // In inline mode Next needs a session in state 2; no session or state 1 keeps it disabled. In
    // offline mode it is enabled without a session.
    struct Case
    {
        bool inlineMode;
        bool resumable;
        std::int32_t state;
        bool nextEnabled;
    };
    // clang-format off
    const Case cases[] = {
        {true,  false, 0, false},
        {true,  true,  1, false},
        {true,  true,  2, true},
        {false, false, 0, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.inlineMode << c.resumable << c.state);
        InlineWizard w;
        w.page->inlineMode = c.inlineMode;
        if (c.resumable) {
            auto session = boost::make_shared<FakeSession>();
            session->sessionState = c.state;
            w.page->resumable = session;
        }
        w.page->onShown();
        EXPECT_EQ(w.next()->isEnabled(), c.nextEnabled);
        EXPECT_EQ(bool(w.page->currentSession()), c.inlineMode && c.resumable);
    }
}

TEST(InlineMeasurementPrintPage, MeasuringSendsTheChartTicketAndReportsTheReceivedMeasurements)
{
    InlineWizard w;
    const boost::shared_ptr<FakeSession> session = w.page->nextSession;
    session->reply = replyOf(false, "", false);
    std::vector<std::string> texts;
    // These checks run inside measure(), the one moment at which both buttons are disabled and the
    // print widget is busy. The label text is stored for a comparison after the run.
    session->whileWaiting = [&](Progress* progress) {
        EXPECT_FALSE(w.next()->isEnabled());
        EXPECT_FALSE(w.wizard.button(QWizard::BackButton)->isEnabled());
        EXPECT_TRUE(w.printWidget()->busy());
        texts.push_back(w.printWidget()->busyLabel()->text().toStdString());
        EXPECT_NEAR(progress->value(), 0.0, 1e-9);
    };
    w.page->onShown();
    w.print();

    EXPECT_EQ(w.page->sessionsStarted, 1);
    EXPECT_EQ(w.page->currentSession(), session);
    // The reply comes straight from measure(), so there is no separate wait.
    EXPECT_EQ(session->calls, (std::vector<std::string>{"measure"}));
    ASSERT_TRUE(session->sentTicket);
    EXPECT_FALSE(session->sentTicket->error) << session->sentTicket->errorText;
    EXPECT_EQ(session->sentTicket->fileName, applicationTempFolder() + "/4711.json");
    QFile ticket(QString::fromStdString(session->sentTicket->fileName));
    ASSERT_TRUE(ticket.open(QIODevice::ReadOnly));
    const QString json = QString::fromUtf8(ticket.readAll());
    // The chart is embedded in the JSON as a string, so its quotes and tabs appear there as
    // backslash sequences; that is why the patterns below carry doubled backslashes. The row
    // searched for is the sixth and last patch, with four decimals and K at 5.
    EXPECT_TRUE(json.contains("\"extraMagenta\": false")) << json.toStdString();
    EXPECT_TRUE(json.contains("DESCRIPTOR \\\"inline test\\\"")) << json.toStdString();
    EXPECT_TRUE(json.contains("6\\t10.0000\\t20.0000\\t30.0000\\t5.0000")) << json.toStdString();
    EXPECT_EQ(texts, (std::vector<std::string>{"MAKING CHART..."}));
    EXPECT_FALSE(w.printWidget()->warningWidget()->hasWarning());
    EXPECT_TRUE(w.outcome().isEmpty());
    // The run restores the Next state it found; only showing the page again
    // follows the session.
    EXPECT_FALSE(w.next()->isEnabled());
    // The session reaches state 2 after the run has ended, and Next changes when onShown() looks
    // at it again.
    session->sessionState = 2;
    w.page->onShown();
    EXPECT_TRUE(w.next()->isEnabled());
}

TEST(InlineMeasurementPrintPage, RepliesOfThePressBecomeTheRunsOutcome)
{
    struct Case
    {
        // An error outranks a cancellation when a reply has both. A cancellation alone is shown as
        // plain text without a warning, and a null reply shows nothing.
        JsonStructPtr reply;
        bool warning;
        const char* text;
    };
    // clang-format off
    const Case cases[] = {
        {replyOf(true, "paper jam", false), true,  "MEASUREMENT ON THE PRESS RETURNED AN ERROR: paper jam"},
        {replyOf(false, "", true),           false, "MEASUREMENT WAS CANCELLED ON THE PRESS."},
        {replyOf(true, "both", true),        true,  "MEASUREMENT ON THE PRESS RETURNED AN ERROR: both"},
        {JsonStructPtr(),                    false, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        InlineWizard w;
        w.page->nextSession->reply = c.reply;
        w.print();
        EXPECT_EQ(w.printWidget()->warningWidget()->hasWarning(), c.warning);
        EXPECT_EQ(w.outcome().toStdString(), c.text);
        // The session stays current whatever the reply was, including after an error.
        EXPECT_EQ(w.page->currentSession(), w.page->nextSession);
    }
}

TEST(InlineMeasurementPrintPage, ChartTicketNeedsSessionPreferencesAndChartValues)
{
    DataFolder data;
    QTemporaryDir dir;
    TestInlinePage page;
    auto session = boost::make_shared<FakeSession>();
    const auto prefs = boost::make_shared<PrintingPreferences>();
    // Two kinds of refusal are told apart: a missing session, missing preferences or a chart
    // without values gives null, while a ticket that can't be written comes back with its error
    // set.
    EXPECT_FALSE(page.makeChartTicket(nullptr, prefs));
    EXPECT_FALSE(page.makeChartTicket(session, nullptr));
    EXPECT_FALSE(page.makeChartTicket(session, prefs)) << "no chart model";
    // The path names no file, so this is the case of a model that has no values to put into the
    // ticket.
    session->chart = Measure::Model::newFromLayout(dir.filePath("missing.it8").toStdString(), "");
    EXPECT_FALSE(page.makeChartTicket(session, prefs)) << "no chart values";
    session->chart = Measure::Model::newFromLayout(writeChart(dir, 2), "");
    // The key is used as the file name, so this one would point to a file outside the temporary
    // folder. The check at the end makes sure that none appears there.
    session->key = "../escape";
    const JsonStructPtr refused = page.makeChartTicket(session, prefs);
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->error);
    // Finding the text at position 0 is a test for the prefix, so further detail may follow it.
    EXPECT_EQ(refused->errorText.rfind(localizeKey("COULD NOT WRITE JSON TICKET."), 0), 0u) << refused->errorText;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(applicationTempFolder() + "/../escape.json")));
}

TEST(InlineMeasurementPrintPage, AResumeWaitsForTheSessionInsteadOfPrinting)
{
    for (std::int32_t state : {1, 2}) {
        SCOPED_TRACE(state);
        InlineWizard w;
        auto session = boost::make_shared<FakeSession>();
        session->sessionState = state;
        session->reply = replyOf(false, "", false);
        w.page->resumable = session;
        // Enabled beforehand, so that a disabled button in state 1 can be put down to the resume
        // and not to the earlier showing of the page.
        w.next()->setEnabled(true);
        w.page->onResumed();
        EXPECT_EQ(w.page->sessionsStarted, 0);
        // The job was already sent in the earlier session, so the page waits for the reply and
        // neither starts a session nor measures again.
        EXPECT_EQ(session->calls, (std::vector<std::string>{"wait"}));
        EXPECT_EQ(w.page->currentSession(), session);
        // Once the session has become the current one, it is no longer pending.
        EXPECT_FALSE(w.page->pendingSession());
        EXPECT_EQ(w.next()->isEnabled(), state == 2);
    }
}

TEST(InlineMeasurementPrintPage, AResumeWithoutSessionDoesNotPrint)
{
    InlineWizard w;
    // Starts from an enabled button, so the check at the end shows that the resume itself disables
    // it.
    w.next()->setEnabled(true);
    w.page->onResumed();
    EXPECT_EQ(w.page->sessionsStarted, 0);
    EXPECT_FALSE(w.page->currentSession());
    EXPECT_FALSE(w.next()->isEnabled());
}

TEST(InlineMeasurementPrintPage, CancellingSendsTheTerminationAfterTheNotice)
{
    InlineWizard w;
    const boost::shared_ptr<FakeSession> session = w.page->nextSession;
    session->reply = replyOf(false, "", false);
    QString noticeTitle, noticeText;
    session->whileWaiting = [&](Progress*) {
        // The click on cancel blocks in the modal notice, so the timer that closes the notice must
        // be set first. If no box opened, title and text would stay empty and fail the comparisons
        // after the run.
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                noticeTitle = box->windowTitle();
                noticeText = box->text();
                EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Ok));
                box->accept();
            }
        });
        w.printWidget()->cancelButton()->click();
        // The click returns after the notice is closed, and by then the termination has been sent.
        EXPECT_EQ(session->calls.back(), "terminate");
    };
    w.print();
    EXPECT_EQ(noticeTitle, "MESSAGE");
    EXPECT_EQ(noticeText, "A CANCEL ORDER WILL BE SENT TO THE DFE.\nIF THE JOB IS ALREADY ON THE PRESS IT CAN ONLY BE "
                          "CANCELLED BY A MANUAL OPERATION AT THE PRESS.");
    EXPECT_EQ(session->calls, (std::vector<std::string>{"measure", "terminate"}));
    // A cancel made here leaves no message; the text about cancelling on the press belongs to a
    // reply with its cancelled flag set.
    EXPECT_TRUE(w.outcome().isEmpty());
    EXPECT_EQ(w.page->currentSession(), session);
}

TEST(InlineMeasurementPrintPage, CancellingBeforeTheChartIsMadeWritesNoTicket)
{
    InlineWizard w;
    // No timer stands by to close a notice, so a cancel this early must not open a modal box, or
    // the run would block in it.
    w.page->onStart = [&] { w.printWidget()->cancelButton()->click(); };
    w.print();
    // Neither measure nor terminate is logged: the session has received nothing yet, so there is
    // nothing to call off.
    EXPECT_TRUE(w.page->nextSession->calls.empty());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(applicationTempFolder() + "/4711.json")));
    EXPECT_TRUE(w.outcome().isEmpty());
    EXPECT_FALSE(w.printWidget()->warningWidget()->hasWarning());
    // The session is still kept as the current one although the run stopped before the chart.
    EXPECT_EQ(w.page->currentSession(), w.page->nextSession);
}

TEST(InlineMeasurementPrintPage, NoSessionFromTheDerivedPageEndsTheRunQuietly)
{
    InlineWizard w;
    // startSession() now returns null, and the run has to end without a session, a message or a
    // crash.
    w.page->nextSession.reset();
    w.print();
    EXPECT_FALSE(w.page->currentSession());
    EXPECT_TRUE(w.outcome().isEmpty());
}

TEST(CgatsLayoutInfo, AddsTheInkSetOnlyWhenGivenAndKeepsTheChartReadable)
{
    const std::string chart = "CGATS.17\nNUMBER_OF_FIELDS 2\nBEGIN_DATA_FORMAT\nSAMPLE_ID\tCMYK_C\nEND_DATA_FORMAT\n"
                              "NUMBER_OF_SETS 1\nBEGIN_DATA\n1\t50\nEND_DATA\n";
    // An ink set of -1 means none and is read back as -1; 3 is read back as 3. In both cases the
    // chart stays valid and keeps its single patch.
    for (int inkSet : {-1, 3}) {
        TCgats cgats = TCgats::FromText(chart);
        // A result of 0 means success. Between the two rounds the ink set is the one argument that
        // differs.
        ASSERT_EQ(cgats.AddLayoutInfo(0, 0, 0, 0, 0.0, 0.0, -1.0, -1.0, 0, -1, inkSet, 0, nullptr), 0);
        EXPECT_TRUE(cgats.IsValid());
        EXPECT_EQ(cgats.GetInkSetNumber(), inkSet);
        EXPECT_EQ(cgats.GetNrPatches(), 1);
    }
}

} // namespace
