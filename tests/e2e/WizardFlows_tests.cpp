// Runs the desktop program's real start-up on a wizard-initialisation file,
// against the stand-in proof server as run.sh starts it, and drives the
// wizard it opens through its pages to its summary, in a child process of
// this executable. Each test reads back the pages visited, the texts and
// figures shown, and checks the files the run wrote.
#include "ChromacoreAssistant/ChromacoreAssistantMain.h"
#include "Imported/HueCoreShared/SettingsFolderBuilder.h"
#include "Peers/ProofServer/ProofServer.h"
#include "Imported/PrintWorld/PrintWorld.h"
#include "tests/e2e/WizardDriver.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWizard>
#include <QWizardPage>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kRunOption = "--wizard-run";
constexpr const char* kProofServerUser = "e2e-wizards";
constexpr const char* kProofServerDigest = "00112233445566778899aabbccddeeff";
constexpr int kChildLimitMs = 480000;
constexpr const char* kProoferProfile = "Sim Proof CMYK";

// ---- The scenarios, inside the program -----------------------------------------

// The first proofer of the list, then on.
void chooseFirstProofer(e2e::PageContext& c)
{
    if (c.ticks == 1)
        c.selectFirstRow();
    else if (c.next())
        c.done = true;
}

// Prints once, then goes on when the chart has been sent.
void printThenNext(e2e::PageContext& c)
{
    if (c.ticks < 3)
        return;
    if (c.ticks == 3) {
        if (!c.click("Proof test chart"))
            e2e::report("FAIL", "the print button is not there: " + c.texts());
        return;
    }
    if (c.texts().contains("Chart successfully sent to proofer.") && c.next())
        c.done = true;
}

// Measures the page with the simulated instrument, then goes on.
void measureThenNext(e2e::PageContext& c)
{
    if (c.ticks == 3)
        e2e::report("MEASURE-PAGE", c.texts());
    if (c.ticks > 3 && c.next())
        c.done = true;
}

// Adds two spot colours the strategy does not print through the ink chooser.
void addDesignerInks(e2e::PageContext& c)
{
    if (c.ticks == 2)
        c.clickToolButton("PlusMinusButton", 0);
    else if (c.ticks > 5 && c.texts().contains("Dusty Blue") && c.next())
        c.done = true;
}

void chooseInks(QWidget* dialog, const QString& book, const QStringList& names)
{
    static QWidget* seen = nullptr;
    static int ticks = 0;
    if (seen != dialog) {
        seen = dialog;
        ticks = 0;
    }
    ++ticks;
    if (ticks == 1 && !e2e::selectRowsNamed(dialog, {book}, "SELECTOR DIALOG SECTION LIST VIEW"))
        e2e::report("FAIL", "no ink book " + book + " in the chooser: " + e2e::textsIn(dialog));
    if (ticks == 3 && !e2e::selectRowsNamed(dialog, names, "SELECTOR DIALOG ITEM LIST VIEW"))
        e2e::report("FAIL", "inks missing from the chooser: " + e2e::textsIn(dialog));
    if (ticks > 3 && e2e::clickButtonIn(dialog, "Add"))
        seen = nullptr;
    else if (ticks > 30) {
        e2e::report("FAIL", "the chooser cannot add: " + e2e::buttonsIn(dialog));
        QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
    }
}

e2e::Scenario refineInksScenario()
{
    e2e::Scenario s;
    s.name = "refine-inks";
    s.pages["RISelectSpotColorsPage"] = addDesignerInks;
    s.dialogs["ColorObjectsSelectorDialog"] = [](QWidget* d) {
        chooseInks(d, "Test Inks", {"Soft Rose", "Dusty Blue"});
    };
    s.pages["RISelectProoferPage"] = chooseFirstProofer;
    s.pages["RIPrintTargetPage"] = printThenNext;
    s.pages["MeasurePageWizardPage"] = measureThenNext;
    // Two iterations, then the cycle is finished.
    s.pages["RIResultPage"] = [](e2e::PageContext& c) {
        if (c.ticks < 3)
            return;
        if (c.visit < 2) {
            c.done = c.next();
            return;
        }
        if (c.ticks == 3)
            c.click("Finish cycle");
        else if (c.ticks > 6 && c.next())
            c.done = true;
    };
    // The iteration report is not saved.
    s.answerBox = [](QMessageBox* box) { return box->text().contains("save a report") ? QString("No") : QString(); };
    s.pages["RISummaryPage"] = [](e2e::PageContext& c) {
        if (c.ticks > 2 && c.finish())
            c.done = true;
    };
    return s;
}

// The refine-inks run up to its first print, which the server fails: the
// time from the print to the user's message is reported, then the run is
// cancelled.
e2e::Scenario failingPrintScenario()
{
    static QElapsedTimer sinceClick;
    e2e::Scenario s = refineInksScenario();
    s.name = "failing-print";
    s.pages["RIPrintTargetPage"] = [](e2e::PageContext& c) {
        if (c.ticks == 3 && c.click("Proof test chart"))
            sinceClick.start();
        else if (c.ticks > 3 && !c.texts().contains("Sending job") && !c.texts().contains("Processing")
                 && !c.texts().contains("Generating"))
            c.done = c.wizard && QMetaObject::invokeMethod(c.wizard, "reject", Qt::QueuedConnection);
    };
    s.answerBox = [](QMessageBox* box) {
        if (sinceClick.isValid() && box->windowTitle() == "Message")
            e2e::report("PRINT-MESSAGE-AFTER-MS", QString::number(sinceClick.elapsed()));
        return QString();
    };
    return s;
}

e2e::Scenario scenarioNamed(const std::string& name)
{
    if (name == "refine-inks")
        return refineInksScenario();
    if (name == "failing-print")
        return failingPrintScenario();
    e2e::Scenario none;
    none.name = name;
    return none;
}

int runProgram(int argc, char** argv)
{
    // argv: program --wizard-run scenario settings-file [program options]
    e2e::installDriver(scenarioNamed(argv[2]));
    std::vector<char*> arguments{argv[0]};
    for (int i = 3; i < argc; ++i)
        arguments.push_back(argv[i]);
    arguments.push_back(nullptr);
    const int result = chromacoreAssistantMain(static_cast<int>(arguments.size()) - 1, arguments.data());
    e2e::reportResult(result);
    return result;
}

// ---- The tests ------------------------------------------------------------------

class WizardFlows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        runtime = home.path() + "/runtime";
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        std::string error;
        ASSERT_TRUE(huecore::buildDemoColourSettings(cms().toStdString(), (home.path() + "/dgc").toStdString(), &error))
            << error;
        // The proof server prints and the program's instrument measures in
        // one print world of this run.
        printworld::setFolder((home.path() + "/print-world").toStdString());
        proofsim::ServerConfig c;
        c.root = (home.path() + "/proofserver").toStdString();
        c.loginUser = kProofServerUser;
        c.loginDigest = kProofServerDigest;
        c.persist = false;
        proofServer = std::make_unique<proofsim::ProofServer>(c);
        proofServer->start();
        proofServer->seedFile(std::string(ZQ_SOURCE_DIR) + "/../Peers/ProofServer/data/demo-store.tsv");
        // A proofer with a CMYK profile of its own paper linearisation, and
        // the demo strategy proofing onto it.
        ASSERT_TRUE(huecore::addProcessProfile(
            cms().toStdString(), kProoferProfile, "crom_offs",
            "format=vantrel\ntype=print\ninks=process/cyan;process/magenta;process/yellow;process/black\n"
            "date= 1 Dec 26 at 09:00:00\nproof=1\nproofer=Sim Proofer 24\nscreening=Stochastic\n"
            "qlf=Semimatte_1440.qlf\n",
            &error))
            << error;
        writeFile(cms() + "/strategies/Demo strategy.ini",
                  QString("type=1\nsource=Offset CMYK\ndestination=%1\ninks=designer/Signal Red;designer/Ocean\n")
                      .arg(kProoferProfile));
        // Spot colours well inside the proofer's gamut, and one outside it.
        writeFile(cms() + "/idb/idb_e2e_col.res", "type=1\nguiname=Test Inks\npages=1\nrows=2\ncolumns=2\n"
                                                  "ink=0 0 0|Soft Rose|lab|SR|62 28 6\n"
                                                  "ink=0 0 1|Dusty Blue|lab|DB|55 -6 -24\n"
                                                  "ink=0 1 0|Vivid Lime|lab|VL|82 -55 80\n");
        proofServer->seed(std::string("#ticket\t7\t1\n7\t1\tOutput/Prn/Config/Profile\t4\t0\t") + kProoferProfile
                          + "\n");
        // The proof server's hot folders, as run.sh shares them.
        shares = home.path() + "/proofserver/shares";
        QDir().mkpath(shares + "/127.0.0.1");
    }
    void TearDown() override
    {
        if (proofServer)
            proofServer->stop();
        printworld::setFolder(std::string());
    }

    QString cms() const { return home.path() + "/cms"; }

    static void writeFile(const QString& path, const QString& text)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        f.write(text.toUtf8());
    }

    // The demo settings file with the given wizard type and the folders of
    // this run; changes: "Section/Key" to value, added when the file lacks it.
    QString writeSettings(int type, std::map<QString, QString> changes = {})
    {
        changes.emplace("Wizard/Type", QString::number(type));
        changes.emplace("Wizard/LogPath", home.path() + "/logs");
        changes.emplace("Paths/ColorSettings", cms());
        changes.emplace("Paths/Curves", home.path() + "/dgc");
        changes.emplace("Paths/ProofServer", QString::fromStdString(proofServer->serverName()));
        QFile demo(QString::fromUtf8(ZQ_SOURCE_DIR "/../demo/ChromacoreAssistant.ini"));
        EXPECT_TRUE(demo.open(QIODevice::ReadOnly));
        QStringList out;
        QString section;
        auto flush = [&] {
            for (auto it = changes.begin(); it != changes.end();)
                if (it->first.section('/', 0, 0) == section) {
                    out << it->first.section('/', 1) + "=" + it->second;
                    it = changes.erase(it);
                } else {
                    ++it;
                }
        };
        for (const QString& line : QString::fromUtf8(demo.readAll()).split('\n')) {
            if (line.startsWith('[')) {
                flush();
                section = line.mid(1, line.indexOf(']') - 1);
            } else if (const int eq = line.indexOf('='); eq > 0 && !line.startsWith(';')) {
                auto it = changes.find(section + "/" + line.left(eq));
                if (it != changes.end()) {
                    out << line.left(eq) + "=" + it->second;
                    changes.erase(it);
                    continue;
                }
            }
            out << line;
        }
        flush();
        for (const auto& [key, value] : changes)
            out << "[" + key.section('/', 0, 0) + "]" << key.section('/', 1) + "=" + value;
        const QString path = home.path() + QString("/wizard-%1.ini").arg(type);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(out.join('\n').toUtf8());
        return path;
    }

    e2e::WizardLog run(const std::string& scenario, const QStringList& arguments,
                       const std::map<QString, QString>& environment = {}, QString* errOut = nullptr)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.path() + "/config");
        env.insert("XDG_RUNTIME_DIR", runtime);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("LC_ALL", "C.UTF-8");
        env.insert("KRN_LOGIN_USER", kProofServerUser);
        env.insert("KRN_LOGIN_DIGEST", kProofServerDigest);
        env.insert("ZQ_PRINT_WORLD", home.path() + "/print-world");
        env.insert("ZQ_PROOF_SHARES", shares);
        for (const auto& [key, value] : environment)
            env.insert(key, value);
        env.remove("KRN_LOGIN_FILE");
        env.remove("ZQ_TESSALIN_PROOFHUB");
        env.remove("ZQ_DATA_CHROMAPLAN_V142");
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.start(QCoreApplication::applicationFilePath(),
                QStringList{kRunOption, QString::fromStdString(scenario)} + arguments);
        if (!p.waitForFinished(kChildLimitMs)) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << "the program did not end";
        }
        const QString err = QString::fromUtf8(p.readAllStandardError());
        if (qEnvironmentVariableIsSet("E2E_KEEP_LOG"))
            QFile::copy(home.path() + "/logs/Chromaplan.log", qEnvironmentVariable("E2E_KEEP_LOG"));
        std::fputs(err.toUtf8().constData(), stderr);
        for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"})
            EXPECT_FALSE(err.contains(mark)) << mark;
        if (errOut)
            *errOut = err;
        e2e::WizardLog log(err);
        EXPECT_TRUE(log.failures.isEmpty()) << log.failures.join('\n').toStdString();
        return log;
    }

    QTemporaryDir home;
    QString runtime;
    QString shares;
    std::unique_ptr<proofsim::ProofServer> proofServer;
};

TEST_F(WizardFlows, RefineInksRunsTwoIterationsToItsSummary)
{
    const e2e::WizardLog log = run("refine-inks", {writeSettings(1)});
    EXPECT_EQ(log.result, 0);
    const std::vector<std::string> pages = {
        "RISelectProoferPage",   "RISelectSpotColorsPage", "RIChoosePatchesPerInkPage", "RIPrintTargetPage",
        "MeasurePageWizardPage", "RIResultPage",           "RIPrintTargetPage",         "MeasurePageWizardPage",
        "RIResultPage",          "RISummaryPage"};
    EXPECT_EQ(log.classesVisited(), pages);
    // Ten patches for each of the two colours fill one chart page.
    EXPECT_TRUE(log.textsOf("RIChoosePatchesPerInkPage").contains("(1 chart page, 1 layout)"))
        << log.textsOf("RIChoosePatchesPerInkPage").toStdString();
    const QString print = log.textsOf("RIPrintTargetPage");
    EXPECT_TRUE(print.contains("Chart size: ")) << print.toStdString();
    EXPECT_FALSE(print.contains("Could not create layout")) << print.toStdString();
    EXPECT_FALSE(print.contains("too large")) << print.toStdString();
    EXPECT_TRUE(print.contains("Chart successfully sent to proofer.")) << print.toStdString();
    EXPECT_TRUE(QFileInfo(cms() + "/layouts").isDir());
    // Each iteration's result names both colours with their measured delta E.
    for (int iteration = 0; iteration < 2; ++iteration) {
        const QString result = log.textsOf("RIResultPage", iteration);
        for (const char* ink : {"Soft Rose", "Dusty Blue"})
            EXPECT_TRUE(result.contains(ink)) << iteration << " " << result.toStdString();
        EXPECT_TRUE(result.contains("Current average measured delta E:")) << result.toStdString();
    }
    EXPECT_TRUE(log.textsOf("RIResultPage", 1).contains("(Iteration 1)"));
    e2e::report("SUMMARY", log.textsOf("RISummaryPage"));
}

TEST_F(WizardFlows, APrintTheServerFailsTellsTheUserItsReasonAtOnce)
{
    // Hot folders the server cannot read from: it fails the job at once.
    const QString outside = home.path() + "/elsewhere";
    QDir().mkpath(outside + "/127.0.0.1");
    QString err;
    const e2e::WizardLog log = run("failing-print", {writeSettings(1)}, {{"ZQ_PROOF_SHARES", outside}}, &err);
    EXPECT_EQ(log.result, -1);
    ASSERT_EQ(log.visits("RIPrintTargetPage"), 1);
    const QStringList messages = log.boxes.filter(QRegularExpression("^Message \\| "));
    ASSERT_EQ(messages.size(), 1) << log.boxes.join('\n').toStdString();
    EXPECT_TRUE(messages[0].contains("cannot be read")) << messages[0].toStdString();
    const QRegularExpressionMatch after = QRegularExpression("E2E-PRINT-MESSAGE-AFTER-MS (\\d+)").match(err);
    ASSERT_TRUE(after.hasMatch());
    EXPECT_LT(after.captured(1).toInt(), 15000);
    EXPECT_EQ(log.visits("MeasurePageWizardPage"), 0);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 3 && std::strcmp(argv[1], kRunOption) == 0)
        return runProgram(argc, argv);
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
