#include "Proofers/RefineInksResults.h"

#include "AppServices/tests/WriteFailures.h"

#include "Proofers/RIData.h"
#include "Proofers/RIWizard.h"
#include "Proofers/tests/FakeRIRun.h"
#include "Proofers/tests/TextLayoutCheck.h"
#include "WizardParts/InkRefinementModel.h"
#include "WizardParts/tests/RefinementFixture.h"

#include "AppServices/InkSetNames.h"
#include "AppServices/LoggingFolder.h"
#include "AppServices/Progress.h"
#include "Imported/HueMeasureShared/LayoutStore.h"
#include "Imported/HueMeasureUiShared/MeasureController.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "IncompleteWork/RefineInksRecord.h"
#include "Models/StrategyModel.h"
#include "Preferences/ColorSettingsPreferences.h"
#include "Preferences/WizardRunSettings.h"
#include "View/ColorObjectListView.h"
#include "View/SaveFileNames.h"
#include "Widgets/ColorValueWidget.h"
#include "Widgets/SearchWidget.h"
#include "Widgets/Style.h"

#include <boost/make_shared.hpp>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>

#include <algorithm>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class RIResultPageTest : public RefinementTest::SimulatedProoferTest
{
protected:
    void SetUp() override
    {
        RefinementTest::SimulatedProoferTest::SetUp();
        setLoggingFolder((m_dir / "logging").string());
        fs::create_directories(m_dir / "logging");
    }
};

TEST_F(RIResultPageTest, ReplayStopsOnTheLastRecordedIterationOfAResultPage)
{
    // clang-format off
    const struct { int pageId; int tintFiles; int iteration; bool advance; } cases[] = {
        {7, 3, 0, true}, {7, 3, 1, false}, {8, 3, 1, true}, {6, 2, 0, true}, {7, 2, 0, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        auto record = boost::make_shared<RefineInksRecord>(-1, 0, Keywords::DateTime());
        record->PageId = c.pageId;
        record->TintRefinementFileNames.assign(std::size_t(c.tintFiles), "x.txt");
        RIWizard wizard(nullptr, record, nullptr, false);
        auto* page = dynamic_cast<RIResultPage*>(wizard.page(RIWizard::ResultPageId));
        ASSERT_TRUE(page);
        wizard.data()->setIteration(c.iteration);
        EXPECT_EQ(page->autoAdvanceOnResume(), c.advance) << c.pageId << " " << c.iteration;
    }
}

TEST_F(RIResultPageTest, ShowsTheRunsDifferenceFormulaWhateverThePreferenceSays)
{
    ColorSettingsPreferences* colour = ColorSettingsPreferences::instance();
    const int preferred = colour->differenceFunction();
    // clang-format off
    const struct { int preference; int run; } cases[] = {
        {0, 2}, {3, 1}, {1, 1},
    };
    // clang-format on
    for (const auto& c : cases) {
        colour->setDifferenceFunction(c.preference);
        WizardRunSettings settings = WizardRunSettings::fromPreferences();
        settings.differenceFunction = c.run;
        FakeRIRun run(boost::make_shared<RIData>(nullptr), settings);
        auto* page = new RIResultPage(&run);
        run.dialog()->setPage(RIRun::ResultPageId, page);
        const auto* formula = page->findChild<QLabel*>(QStringLiteral("DELTA E FORMULA VALUE"));
        ASSERT_TRUE(formula);
        EXPECT_EQ(formula->text().toStdString(), deltaEMethodName(c.run)) << c.preference << " " << c.run;
        EXPECT_EQ(colour->differenceFunction(), c.preference);
    }
    colour->setDifferenceFunction(preferred);
}

TEST_F(RIResultPageTest, ARunTheProgramOpensItselfTakesThePreferredFormula)
{
    ColorSettingsPreferences* colour = ColorSettingsPreferences::instance();
    const int preferred = colour->differenceFunction();
    for (int formula : {0, 2, 4}) {
        colour->setDifferenceFunction(formula);
        EXPECT_EQ(WizardRunSettings::fromPreferences().differenceFunction, formula);
    }
    colour->setDifferenceFunction(preferred);
}

// A report that cannot be written says which file, in which folder and why,
// and the report the user had there stays as it was, with nothing beside it.
TEST_F(RIResultPageTest, AReportThatCannotBeWrittenNamesTheFileAndKeepsTheEarlierOne)
{
    RIWizard wizard(nullptr, nullptr, nullptr, false);
    wizard.data()->setStrategy(m_strategy, false, nullptr, nullptr, nullptr);
    wizard.data()->setRefinement(refined({"Deep Red", "Leaf"}, 1));
    auto* page = dynamic_cast<RIResultPage*>(wizard.page(RIWizard::ResultPageId));
    ASSERT_TRUE(page);
    QString answer;
    setSaveFileDialogFunction([&](QWidget*, const QString&, const QString&, const QString&, QString*,
                                  QFileDialog::Options) { return answer; });
    QSettings().setValue(QStringLiteral("RSCSaveReportVerificationCharts"), false);
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "full disk" : "read-only folder");
        const fs::path folder = m_dir / (full ? "full" : "read-only");
        fs::create_directories(folder);
        FullDisk disk(full ? folder.string() : std::string("/nonexistent/folder"));
        if (full && !disk.available())
            continue;
        {
            std::ofstream(folder / "report.txt") << "earlier report";
        }
        answer = QString::fromStdString((folder / "report.txt").string());
        bool cancelled = true;
        bool saved = true;
        int error = 0;
        if (full) {
            ASSERT_TRUE(disk.fill());
            error = disk.errorNumber;
            saved = page->saveReport(cancelled);
        } else {
            const ReadOnlyFolder readOnly(folder.string());
            error = readOnly.errorNumber;
            if (error == 0)
                continue;
            saved = page->saveReport(cancelled);
        }
        EXPECT_FALSE(saved);
        EXPECT_FALSE(cancelled);
        EXPECT_EQ(page->reportProblem(),
                  QString::fromStdString("THE FILE report.txt COULD NOT BE WRITTEN IN THE FOLDER " + folder.string()
                                         + " (" + std::strerror(error) + ")."));
        std::ifstream in(folder / "report.txt");
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), "earlier report");
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename() != FullDisk::kFiller)
                names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"report.txt"});
    }
    QSettings().remove(QStringLiteral("RSCSaveReportVerificationCharts"));
    setSaveFileDialogFunction({});
}

TEST_F(RIResultPageTest, SavesTheReportAndOnRequestItsVerificationFiles)
{
    fs::create_directories(m_dir / "layouts");
    huemeasure::setLayoutFolder((m_dir / "layouts").string());
    Measure::Meter::instance()->setDummy(Measure::Meter::Strip);
    Measure::Meter::instance()->reconnect(true);
    RIWizard wizard(nullptr, nullptr, nullptr, false);
    wizard.data()->setStrategy(m_strategy, false, nullptr, nullptr, nullptr);
    wizard.data()->setRefinement(refined({"Deep Red", "Leaf"}, 1));
    auto* page = dynamic_cast<RIResultPage*>(wizard.page(RIWizard::ResultPageId));
    ASSERT_TRUE(page);
    fs::create_directories(m_dir / "logs");
    setLoggingFolder((m_dir / "logs").string());
    QString offered;
    QString answer;
    setSaveFileDialogFunction(
        [&](QWidget*, const QString&, const QString& path, const QString&, QString*, QFileDialog::Options) {
            offered = path;
            return answer;
        });
    // clang-format off
    const struct { const char* folder; bool verification; bool cancel; } cases[] = {
        {"cancelled", false, true},
        {"plain", false, false},
        {"verified", true, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        const fs::path folder = m_dir / c.folder;
        fs::create_directories(folder);
        answer = c.cancel ? QString() : QString::fromStdString((folder / "report.txt").string());
        QSettings().setValue(QStringLiteral("RSCSaveReportVerificationCharts"), c.verification);
        bool cancelled = false;
        EXPECT_EQ(page->saveReport(cancelled), !c.cancel) << c.folder;
        EXPECT_EQ(cancelled, c.cancel);
        // Beside the run's logs, not in the folder the program started in.
        EXPECT_EQ(offered.toStdString(), (m_dir / "logs" / "Offset to Proof.txt").string());
        EXPECT_EQ(fs::exists(folder / "report.txt"), !c.cancel);
        // Every data file of the six-ink profile's verification set, and
        // only when asked for.
        for (const char* name : {"initialSamples_p1.txt", "refinedSamples_p1.txt", "spotLabValues_p1.txt"})
            EXPECT_EQ(fs::exists(folder / name), c.verification) << c.folder << " " << name;
        if (!c.cancel) {
            std::ifstream in(folder / "report.txt");
            std::stringstream text;
            text << in.rdbuf();
            EXPECT_NE(text.str().find("NUMBER OF COLORS = 2\n"), std::string::npos);
        }
        if (c.verification) {
            std::ifstream in(folder / "initialSamples_p1.txt");
            std::stringstream text;
            text << in.rdbuf();
            EXPECT_NE(text.str().find("CHANNEL_6\tLAB_L"), std::string::npos) << text.str();
            EXPECT_NE(text.str().find("\"" + ink("Deep Red")->bookName() + ", Deep Red\""), std::string::npos);
        }
    }
    QSettings().remove(QStringLiteral("RSCSaveReportVerificationCharts"));
    setSaveFileDialogFunction({});
    Measure::Meter::instance()->setDummy(0);
    Measure::Meter::instance()->reconnect(true);
    huemeasure::setLayoutFolder(std::string());
    LoggingFolderSetting::reset();
}

TEST_F(RIResultPageTest, ResultPageAtTheWizardsSizeDrawsEveryTextWholeAndApart)
{
    const TextLayout::EnglishTexts english(ZQ_SOURCE_DIR "/../ChromacoreAssistant/Resources");
    fs::create_directories(m_dir / "layouts");
    huemeasure::setLayoutFolder((m_dir / "layouts").string());
    RIWizard wizard(nullptr, nullptr, nullptr, false);
    wizard.data()->setStrategy(m_strategy, false, nullptr, nullptr, nullptr);
    wizard.data()->setRefinement(refined({"Deep Red", "Leaf"}, 1));
    wizard.setStartId(RIWizard::ResultPageId);
    wizard.show();
    QApplication::processEvents();
    // The wizard's own size, as on a screen that has room for it.
    wizard.resize(QSize(1024, 768) - (wizard.frameGeometry().size() - wizard.size()));
    QApplication::processEvents();
    auto* page = dynamic_cast<RIResultPage*>(wizard.currentPage());
    ASSERT_TRUE(page);
    ASSERT_EQ(wizard.frameGeometry().size(), QSize(1024, 768));
    // Each spot colour's details in turn fill the details group.
    // Without a measured chart the page keeps its list empty: the refinement
    // of one iteration fills it as a measured chart would.
    ASSERT_TRUE(page->listWidget());
    page->listWidget()->setRefinement(wizard.data()->refinement());
    page->detailsGroup()->setStrategy(m_strategy, {});
    page->switchView(1);
    auto* view = static_cast<QAbstractItemView*>(page->listWidget()->view());
    ASSERT_EQ(view->model()->rowCount(), 2);
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        view->selectionModel()->select(view->model()->index(row, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        page->showSelectedInkDetails();
        // Nested layouts settle over a few rounds of posted events.
        for (int round = 0; round < 3; ++round)
            QApplication::processEvents();
        EXPECT_NE(page->findChild<QLabel*>("SPOT COLOR NAME VALUE")->text(), QStringLiteral("-"));
        // Room for the one row the details are laid out in, and for the
        // whole page: nothing scrolls.
        EXPECT_TRUE(page->detailsGroup()->partsSideBySide());
        auto* scroll = page->findChild<QScrollArea*>("RESULT PAGE SCROLL AREA");
        ASSERT_TRUE(scroll);
        EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
        const QStringList overlaps = TextLayout::overlappingTexts(page);
        EXPECT_TRUE(overlaps.isEmpty()) << "row " << row << ":\n" << overlaps.join('\n').toStdString();
        const QStringList cut = TextLayout::cutTexts(page) + TextLayout::cutCells(page);
        EXPECT_TRUE(cut.isEmpty()) << "row " << row << ":\n" << cut.join('\n').toStdString();
    }
    huemeasure::setLayoutFolder(std::string());
}

// On a screen of 800 x 600 the wizard takes the whole screen: every page
// before the print, and the result page with each spot colour's details,
// draws each text whole (wrapped where it must) and none over another.
TEST_F(RIResultPageTest, EveryPageAt800By600DrawsEveryTextWholeAndApart)
{
    const TextLayout::EnglishTexts english(ZQ_SOURCE_DIR "/../ChromacoreAssistant/Resources");
    fs::create_directories(m_dir / "layouts");
    huemeasure::setLayoutFolder((m_dir / "layouts").string());
    const fs::path shots = fs::path(ZQ_BIN_DIR) / ".." / "screen-walk" / "refine-inks-pages-800x600";
    fs::create_directories(shots);
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->reject();
    });
    answer.start(20);
    const auto settle = [] {
        // Nested layouts (and wrapped texts) settle over a few rounds of
        // posted events.
        for (int round = 0; round < 4; ++round)
            QApplication::processEvents();
    };
    const auto check = [&](RIWizard& wizard, const std::string& what) {
        settle();
        EXPECT_TRUE(wizard.grab().save(QString::fromStdString((shots / (what + ".png")).string())));
        QWidget* page = wizard.currentPage();
        const QStringList overlaps = TextLayout::overlappingTexts(page);
        EXPECT_TRUE(overlaps.isEmpty()) << what << ":\n" << overlaps.join('\n').toStdString();
        const QStringList cut = TextLayout::cutTexts(page) + TextLayout::cutLines(page) + TextLayout::cutButtons(page);
        EXPECT_TRUE(cut.isEmpty()) << what << ":\n" << cut.join('\n').toStdString();
    };
    const auto fitTo800By600 = [](RIWizard& wizard) {
        wizard.show();
        QApplication::processEvents();
        wizard.resize(QSize(800, 600) - (wizard.frameGeometry().size() - wizard.size()));
        QApplication::processEvents();
        EXPECT_EQ(wizard.frameGeometry().size(), QSize(800, 600));
    };
    {
        // The proofer page of a run whose strategy is given, by the name a
        // calling program gives it.
        RIWizard wizard(nullptr, nullptr, m_strategy, {}, nullptr, true, "Demo strategy");
        fitTo800By600(wizard);
        ASSERT_EQ(wizard.currentId(), int(RIWizard::SelectProoferPageId));
        check(wizard, "page-" + std::to_string(RIWizard::SelectProoferPageId));
    }
    for (const int id : {int(RIWizard::SelectStrategyPageId), int(RIWizard::SelectInksPageId),
                         int(RIWizard::OutOfGamutPageId), int(RIWizard::ChartSizePageId)}) {
        RIWizard wizard(nullptr, nullptr, nullptr, false);
        ASSERT_TRUE(wizard.page(id)) << id;
        wizard.data()->setStrategy(m_strategy, false, nullptr, nullptr, nullptr);
        wizard.setStartId(id);
        fitTo800By600(wizard);
        ASSERT_EQ(wizard.currentId(), id);
        check(wizard, "page-" + std::to_string(id));
    }

    RIWizard wizard(nullptr, nullptr, nullptr, false);
    wizard.data()->setStrategy(m_strategy, false, nullptr, nullptr, nullptr);
    wizard.data()->setRefinement(refined({"Deep Red", "Leaf"}, 1));
    wizard.setStartId(RIWizard::ResultPageId);
    fitTo800By600(wizard);
    auto* page = dynamic_cast<RIResultPage*>(wizard.currentPage());
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->listWidget());
    page->listWidget()->setRefinement(wizard.data()->refinement());
    page->detailsGroup()->setStrategy(m_strategy, {});
    page->switchView(1);
    auto* view = static_cast<QAbstractItemView*>(page->listWidget()->view());
    ASSERT_EQ(view->model()->rowCount(), 2);
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        view->selectionModel()->select(view->model()->index(row, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        page->showSelectedInkDetails();
        // Too narrow for one row beside the steps: the colours' part stands
        // under the ink's, and the page scrolls by what the list and the
        // rest at their least height still lack.
        EXPECT_FALSE(page->detailsGroup()->partsSideBySide());
        auto* scroll = page->findChild<QScrollArea*>("RESULT PAGE SCROLL AREA");
        ASSERT_TRUE(scroll);
        QWidget* content = scroll->widget();
        EXPECT_LE(content->height(),
                  std::max(content->minimumSizeHint().height(), content->heightForWidth(content->width())));
        EXPECT_LT(scroll->verticalScrollBar()->maximum(), scroll->viewport()->height() / 2);
        check(wizard, "result-row-" + std::to_string(row));
    }
    huemeasure::setLayoutFolder(std::string());
}

// Each page is also saved as a screenshot beside the screen walk's, to be
// looked at.
TEST_F(RIResultPageTest, EveryPageBeforeThePrintReadsAsEnglish)
{
    const TextLayout::EnglishTexts english(ZQ_SOURCE_DIR "/../ChromacoreAssistant/Resources");
    const fs::path shots = fs::path(ZQ_BIN_DIR) / ".." / "screen-walk" / "refine-inks-pages";
    fs::create_directories(shots);
    // A page may ask something on entry: the question is answered No.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->reject();
    });
    answer.start(20);
    for (const int id :
         {int(RIWizard::SelectProoferPageId), int(RIWizard::SelectStrategyPageId), int(RIWizard::SelectInksPageId),
          int(RIWizard::OutOfGamutPageId), int(RIWizard::ChartSizePageId)}) {
        RIWizard wizard(nullptr, nullptr, nullptr, false);
        if (!wizard.page(id))
            continue;
        wizard.data()->setStrategy(m_strategy, false, nullptr, nullptr, nullptr);
        wizard.setStartId(id);
        wizard.show();
        QApplication::processEvents();
        ASSERT_EQ(wizard.currentId(), id);
        EXPECT_TRUE(
            wizard.grab().save(QString::fromStdString((shots / ("page-" + std::to_string(id) + ".png")).string())));
        const QStringList raw = TextLayout::rawKeys(&wizard);
        EXPECT_TRUE(raw.isEmpty()) << "page " << id << ":\n" << raw.join('\n').toStdString();
    }
}

TEST_F(RIResultPageTest, FailedStrategyUpdateStillEndsTheRunOnTheSummary)
{
    RIWizard wizard(nullptr, nullptr, nullptr, false);
    wizard.data()->setIteration(2);
    auto* page = dynamic_cast<RIResultPage*>(wizard.page(RIWizard::ResultPageId));
    ASSERT_TRUE(page);
    std::vector<std::string> changes;
    auto connection = wizard.data()->chartChanged.connect([&](const std::string& name) { changes.push_back(name); });
    QStringList texts;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            texts << box->text();
            if (QAbstractButton* no = box->button(QMessageBox::No))
                no->click();
            else
                box->accept();
        }
    });
    poll.start(20);
    // Without a strategy the update fails; the run ends all the same.
    EXPECT_TRUE(page->validatePage());
    poll.stop();
    EXPECT_EQ(texts, (QStringList{"DO YOU WANT TO SAVE A REPORT?", "THERE WAS AN ERROR UPDATING THE COLOR STRATEGY"}));
    EXPECT_EQ(page->nextId(), int(RIWizard::SummaryPageId));
    EXPECT_EQ(changes, std::vector<std::string>{std::string()});
    EXPECT_FALSE(wizard.data()->refinement());
    EXPECT_EQ(wizard.data()->iteration(), 0);
    connection.disconnect();
}

} // namespace
