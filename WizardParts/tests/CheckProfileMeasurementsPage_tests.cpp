/*
 * Drives the measurement-checking wizard page with small synthetic charts whose ink values and
 * lightness follow from the patch index. writeChart builds such a chart, TestCheckPage hands it to
 * the page through an overridden hook, and enter puts the page into a shown wizard. The tests then
 * operate the page's widgets and read the outcome back from two places that must agree, the
 * chart's measurements and the page's editor. Expected texts are mostly upper-case text keys; the
 * remeasuring test loads English texts instead. Dialogs that block are answered by timers queued
 * beforehand.
 */
#include "WizardParts/CheckProfileMeasurementsPage.h"
#include "WizardParts/RemeasurePatchDialog.h"
#include "WizardParts/tests/RefinementFixture.h"

#include "Widgets/tests/EventLoop.h"

#include "Imported/HueKernelShared/Measurement.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Imported/HueToolsShared/ProcEditor.h"
#include "Imported/PrintWorld/PrintWorld.h"
#include "Preferences/SpectroPreferences.h"
#include "View/TranslatedTexts.h"
#include "View/tests/EnglishTexts.h"
#include "View/tests/ShownWhole.h"
#include "Widgets/ColorValueWidget.h"
#include "Widgets/PopupMenu.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using RefinementTest::RefinementModelTest;

// Patch indexes count from 0 in the model, while the SAMPLE_ID written to the file counts from 1.
// A second call with the same name in the same directory overwrites the earlier file.
boost::shared_ptr<Measure::Model> writeChart(const QTemporaryDir& dir, const char* name, int patches)
{
    // Four patches per page decide the page counts the tests expect: 6 patches need two pages, 3
    // fit on one. The two data columns correspond to the two inks of the fixture.
    std::string text = "CGATS.17\nKEYWORD \"PATCHES_PER_PAGE\"\nPATCHES_PER_PAGE 4\nNUMBER_OF_SETS "
                       + std::to_string(patches)
                       + "\nBEGIN_DATA_FORMAT\nSAMPLE_ID\tCMYK_C\tCMYK_M\nEND_DATA_FORMAT\n"
                         "BEGIN_DATA\n";
    // Patch i gets i * 20 for the first ink and 0 for the second, so patch 2 reads 40 and 0. Six
    // patches end exactly at 100; more would exceed it.
    for (int i = 0; i < patches; ++i)
        text += std::to_string(i + 1) + "\t" + std::to_string(i * 20) + "\t0\n";
    text += "END_DATA\n";
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(text.data(), qint64(text.size()));
    // Closing flushes QFile's buffer. The chart is read back through its path right afterwards, so
    // this has to come first.
    file.close();
    auto model = Measure::Model::newFromLayout(dir.filePath(name).toStdString(), "");
    // L falls by 10 per patch: the repair of a patch lies between its
    // neighbours.
    for (int i = 0; i < patches; ++i) {
        Measure::Measurement m;
        const double lab[3] = {90.0 - 10.0 * i, 0.0, 0.0};
        m.set(lab);
        // The 4 has to match the one in labL, which reads the same measurement back.
        model->addMeasurement(unsigned(i), 4, m, true, "");
    }
    return model;
}

// Supplies a chart without a preceding measuring page. The override returns whatever model holds
// at the time of the call, so a test can swap or alter the chart and have the page read it again.
class TestCheckPage : public CheckProfileMeasurementsPage
{
public:
    using CheckProfileMeasurementsPage::CheckProfileMeasurementsPage;
    boost::shared_ptr<Measure::Model> model;
    boost::shared_ptr<Measure::Model> measuredModel() override { return model; }
    std::string chartName() override { return "Check Chart"; }
};

// Keeps one wizard at a time. The pages returned by enter belong to that wizard, so tests hold
// them only as plain pointers.
class CheckPageTest : public RefinementModelTest
{
protected:
    // The order matters: the first ink belongs to the rising column of the chart, the second to
    // the column of zeros, and the value labels are compared in this order.
    std::vector<InkModelPtr> inks() { return {ink("Deep Red"), ink("Sky Blue")}; }
    // The page in a wizard, entered.
    TestCheckPage* enter(int mode, int patches)
    {
        // Replacing the wizard destroys the previous one together with its page, so a pointer from
        // an earlier enter must not be used afterwards.
        m_wizard = std::make_unique<WizardWithHistory>();
        auto* page = new TestCheckPage(inks(), mode);
        // The chart has to be set before show, because a QWizard shown for the first time starts
        // its first page at once.
        page->model = writeChart(m_dir, "check.it8", patches);
        m_wizard->setPage(1, page);
        m_wizard->show();
        return page;
    }
    // Lets the wizard's deferred page notifications (onShown) run.
    static void settle() { processEventsFor(50); }
    // Returns only the L component, the one that tells the synthetic patches apart; a and b are 0
    // in all of them.
    static double labL(TestCheckPage* page, unsigned int sample)
    {
        return page->model->sample(sample)->measurement(4)->measurement()[0];
    }
    // Answers the next message box, recording its title and text.
    void answerNextBox()
    {
        // The zero timer fires only when events are processed, here inside the message box's own
        // loop. It must therefore be queued before the call that opens the box. If no box is
        // active by then, nothing is recorded and m_boxes stays empty.
        QTimer::singleShot(0, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                // Title and text are joined into one string, for example "CHROMAPLAN|PLEASE SELECT
                // A PATCH.".
                m_boxes.push_back((box->windowTitle() + "|" + box->text()).toStdString());
                // Without this the modal loop would not end and the test would hang.
                box->accept();
            }
        });
    }

    // Declared before the wizard, so it is destroyed after it and the chart files outlive the page
    // that shows them.
    QTemporaryDir m_dir;
    std::unique_ptr<WizardWithHistory> m_wizard;
    std::vector<std::string> m_boxes;
};

TEST_F(CheckPageTest, BuildsItsControlsWithTheirKeys)
{
    // This page is neither in a wizard nor given a chart, so the states checked here are those
    // left by the constructor alone.
    TestCheckPage page(inks(), 0);
    EXPECT_EQ(page.title(), "CHECK MEASUREMENTS (TITLE)");
    ASSERT_EQ(page.viewComboBox()->count(), 2);
    EXPECT_EQ(page.viewComboBox()->itemText(0), "LAYOUT");
    EXPECT_EQ(page.viewComboBox()->itemText(1), "PROFILE");
    EXPECT_EQ(page.viewComboBox()->objectName(), "VIEW COMBOBOX");
    EXPECT_EQ(page.pageSpinBox()->objectName(), "PAGE SPINBOX");
    EXPECT_EQ(page.pageSpinBox()->minimum(), 1);
    EXPECT_EQ(page.pageLabel()->text(), "PAGE:");
    EXPECT_EQ(page.view()->objectName(), "CHECK MEASUREMENENTS PAGE - MEASURE VIEW");
    EXPECT_EQ(page.view()->selectionMode(), 2);
    EXPECT_FALSE(page.view()->selectOnDataChanged());
    EXPECT_EQ(page.measureAgainButton()->objectName(), "MEASURE AGAIN...");
    EXPECT_EQ(page.repairButton()->objectName(), "REPAIR SELECTED PATCH");
    // The native spelling of the shortcut differs between platforms, so the expected text is
    // composed the same way rather than written out.
    EXPECT_EQ(page.repairButton()->text(),
              "REPAIR (" + QKeySequence(Qt::CTRL | Qt::Key_R).toString(QKeySequence::NativeText) + ")");
    EXPECT_EQ(page.repairAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    EXPECT_EQ(page.repairAction()->shortcutContext(), Qt::WindowShortcut);
    EXPECT_TRUE(page.repairButton()->actions().contains(page.repairAction()));
    // With no patch chosen yet there is nothing to measure again or repair.
    EXPECT_FALSE(page.measureAgainButton()->isEnabled());
    EXPECT_FALSE(page.repairButton()->isEnabled());
    EXPECT_EQ(page.colorValues()->objectName(), "COLOR VALUES");
    EXPECT_EQ(page.labValues()->objectName(), "CHECK MEASUREMENT LAB VALUES");
    EXPECT_EQ(page.patchLabel()->objectName(), "CHECK MEASUREMENT COLOR PATCH");
    for (const char* name : {"ZOOM IN BUTTON", "ZOOM OUT BUTTON", "ZOOM RESET BUTTON"})
        EXPECT_TRUE(page.findChild<QWidget*>(name)) << name;
    // Single-letter abbreviations of the short names, upper-cased.
    std::vector<QString> channels;
    // The widget holds name labels and value labels alike; the trailing colon picks out the names.
    // "Deep Red" and "Sky Blue" give "D:" and "S:".
    for (QLabel* label : page.colorValues()->findChildren<QLabel*>())
        if (label->text().endsWith(':'))
            channels.push_back(label->text());
    EXPECT_EQ(channels, (std::vector<QString>{"D:", "S:"}));
    EXPECT_EQ(page.view()->contextMenuPolicy(), Qt::CustomContextMenu);
}

TEST_F(CheckPageTest, NoInksGiveNoValueRows)
{
    TestCheckPage page(std::vector<boost::shared_ptr<InkModel>>(), 0);
    EXPECT_TRUE(page.colorValues()->valueLabels().empty());
}

TEST_F(CheckPageTest, EnteringBindsTheChartPagesAndANewEditor)
{
    // The selector maximum is the patch count divided by four, rounded up: 6 gives 2, 3 gives 1.
    // Layout type 2 is the paged view with patch borders, type 1 the whole chart without them.
    struct Case
    {
        int mode;
        int patches;
        bool selectorEnabled;
        int selectorMaximum;
        bool selectorVisible;
        int layoutType;
        int shownSample;
        const char* instruction;
    };
    // clang-format off
    const Case cases[] = {
        {0, 6, true,  2, true,  2, 0, "TO MEASURE AGAIN, CLICK %1. TO PROCEED, CLICK %2."},
        {0, 3, false, 1, true,  2, 0, "TO MEASURE AGAIN, CLICK %1. TO PROCEED, CLICK %2."},
        // Entered again, the whole-chart view has one page.
        {1, 6, false, 1, false, 1, 1, "TO PROCEED, CLICK %1."},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << ' ' << c.patches);
        TestCheckPage* page = enter(c.mode, c.patches);
        // Showing the wizard has entered the page once already; restarting enters it again. The
        // expectations thus also cover that a second entry leaves no page range or layout from the
        // first.
        m_wizard->restart();
        // Called directly instead of waiting for the deferred notification, so the shown sample
        // can be checked immediately.
        page->onShown();
        EXPECT_EQ(page->view()->model(), page->model);
        EXPECT_EQ(page->pageSpinBox()->isEnabled(), c.selectorEnabled);
        EXPECT_EQ(page->pageSpinBox()->isVisible(), c.selectorVisible);
        EXPECT_EQ(page->pageLabel()->isVisible(), c.selectorVisible);
        EXPECT_EQ(page->pageSpinBox()->maximum(), c.selectorMaximum);
        EXPECT_EQ(page->view()->layoutType(), c.layoutType);
        EXPECT_EQ(page->view()->showsPatchBorders(), c.layoutType == 2);
        EXPECT_EQ(page->view()->selectedSample(), c.shownSample);
        EXPECT_EQ(page->measureAgainButton()->isVisible(), c.mode == 0);
        EXPECT_EQ(page->viewComboBox()->isVisible(), c.mode == 0);
        ASSERT_TRUE(page->editor());
        EXPECT_EQ(page->editor()->GetNrSamples(), c.patches);
        const QString next = wizardButtonName(m_wizard.get(), QWizard::NextButton);
        const QString back = wizardButtonName(m_wizard.get(), QWizard::BackButton);
        // Mode 0 names the Back button first and Next second. Mode 1 offers no remeasuring, so its
        // text has a single placeholder, filled with Next.
        EXPECT_EQ(page->instructionLabel()->text(),
                  c.mode == 1 ? QString(c.instruction).arg(next) : QString(c.instruction).arg(back, next));
        page->setInstructionText("Look closely.");
        EXPECT_EQ(page->instructionLabel()->text(), "Look closely.");
        // Kept for comparison: each initialization has to produce another editor, since the chart
        // may have changed since the last one.
        const auto before = page->editor();
        page->initializePage();
        EXPECT_NE(page->editor(), before);
    }
}

TEST_F(CheckPageTest, ViewSwitchAndPageSelection)
{
    TestCheckPage* page = enter(0, 6);
    // The deferred onShown has to run before a patch is selected, so that it cannot interfere with
    // the selection afterwards.
    settle();
    // Patches 0 to 3 are on the first page, so patch 5 is on the second. Switching to the whole
    // chart and back has to lead to that page.
    page->view()->selectSample(5, false, true);
    page->viewComboBox()->setCurrentIndex(1);
    EXPECT_EQ(page->view()->layoutType(), 1);
    EXPECT_FALSE(page->view()->showsPatchBorders());
    EXPECT_FALSE(page->pageSpinBox()->isVisible());
    EXPECT_EQ(page->view()->selectedSample(), 5) << "the patch stays marked";
    page->viewComboBox()->setCurrentIndex(0);
    EXPECT_EQ(page->view()->layoutType(), 2);
    EXPECT_TRUE(page->pageSpinBox()->isVisible());
    EXPECT_EQ(page->pageSpinBox()->value(), 2) << "the page of the selected patch";
    // The view counts pages from 0 and the spin box from 1, so selector value 2 is view page 1.
    EXPECT_EQ(page->view()->page(), 1);
    EXPECT_EQ(page->view()->selectedSample(), 5) << "the patch stays marked";

    page->pageSpinBox()->setValue(1);
    EXPECT_EQ(page->view()->page(), 0);
    // A view that refuses the page: the selector returns to the old one.
    page->view()->setModel(writeChart(m_dir, "one.it8", 2));
    // The two-patch chart went straight to the view, so the selector still allows 2 from the
    // six-patch chart. The view has only page 0 and stays there, and the selector has to follow it
    // back to 1.
    page->pageSpinBox()->setValue(2);
    EXPECT_EQ(page->view()->page(), 0);
    EXPECT_EQ(page->pageSpinBox()->value(), 1);
}

TEST_F(CheckPageTest, PatchValuesOrDashesAndTheButtonsFollow)
{
    TestCheckPage* page = enter(0, 6);
    m_wizard->restart();
    // Collects the labels anew at each call, so the same helper serves before and after the values
    // change.
    const auto texts = [&] {
        std::vector<QString> out;
        for (QLabel* label : page->colorValues()->valueLabels())
            out.push_back(label->text());
        return out;
    };
    // Patch 2 carries 2 * 20 = 40 for the first ink, 0 for the second, and L = 90 - 20 = 70.
    page->showSampleValues(2);
    EXPECT_TRUE(page->measureAgainButton()->isEnabled());
    EXPECT_TRUE(page->repairButton()->isEnabled());
    EXPECT_TRUE(page->repairAction()->isEnabled());
    EXPECT_EQ(texts(), (std::vector<QString>{"40.0", "0.0"}));
    // Looked up once and read again after the next call, which therefore has to update this label
    // in place rather than replace it.
    auto* l = page->labValues()->findChild<QLabel*>("CHECK MEASUREMENT LAB VALUES L VALUE");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->text(), "70.0");
    EXPECT_EQ(page->patchLabel()->pixmap().size(), QSize(64, 64));

    // The chart has only patches 0 to 5, so 99 stands for no valid patch: values become dashes and
    // both buttons are disabled.
    page->showSampleValues(99);
    EXPECT_FALSE(page->measureAgainButton()->isEnabled());
    EXPECT_FALSE(page->repairButton()->isEnabled());
    EXPECT_FALSE(page->repairAction()->isEnabled());
    // Unlike the repair action, this one stays enabled without a patch; remeasuring without a
    // selection is answered by a warning instead.
    EXPECT_TRUE(page->measureAgainAction()->isEnabled());
    EXPECT_EQ(texts(), (std::vector<QString>{"-", "-"}));
    EXPECT_EQ(l->text(), "-");
    const QImage outline = page->patchLabel()->pixmap().toImage();
    // Without a patch the picture is only a gray frame: the border pixel is gray and the interior
    // fully transparent.
    EXPECT_EQ(outline.pixelColor(1, 1), QColor(Qt::gray));
    EXPECT_EQ(outline.pixelColor(30, 30).alpha(), 0);
}

TEST_F(CheckPageTest, ZoomStepsAndFit)
{
    // A scale between two steps moves to the nearest step in the chosen direction: from 0.4, in
    // gives 0.5 and out gives 0.3333. At either end of the table, 4.0 or 0.25, the scale stays as
    // it is.
    struct Case
    {
        double from;
        bool in;
        double to;
    };
    // clang-format off
    const Case cases[] = {
        {0.4,  true,  0.5},    {0.4,  false, 0.3333},
        {4.0,  true,  4.0},    {0.25, false, 0.25},
        {1.0,  true,  1.5},    {1.0,  false, 0.6667},
    };
    // clang-format on
    TestCheckPage page(inks(), 0);
    for (const Case& c : cases) {
        page.view()->setScaling(c.from);
        c.in ? page.zoomIn() : page.zoomOut();
        EXPECT_DOUBLE_EQ(page.view()->scaling(), c.to) << c.from << (c.in ? " in" : " out");
    }
    page.zoomToFit();
    EXPECT_EQ(page.view()->scalingMode(), 1);
    // The cases above use these step values as literals, so a changed step has to be changed in
    // both places.
    EXPECT_EQ(CheckProfileMeasurementsPage::zoomScaleSteps,
              (std::array<double, 9>{0.25, 0.3333, 0.5, 0.6667, 1.0, 1.5, 2.0, 3.0, 4.0}));
}

TEST_F(CheckPageTest, RepairReplacesThePatchFromItsNeighbours)
{
    TestCheckPage* page = enter(0, 6);
    m_wizard->restart();
    // A bad reading on patch 2 (between L 80 and 60).
    Measure::Measurement bad;
    const double lab[3] = {5.0, 40.0, 40.0};
    bad.set(lab);
    page->model->addMeasurement(2, 4, bad, true, "");
    // The editor created on entry predates the bad reading. Initializing again gives the page an
    // editor built from the altered chart.
    page->initializePage();
    settle();
    page->view()->selectSample(2, false, true);
    ASSERT_TRUE(page->repairAction()->isEnabled());
    ASSERT_TRUE(page->repairButton()->isEnabled());
    page->repairAction()->trigger();
    // The result may arrive after trigger returns, so the test processes events until L has left
    // the bad 5.0. The negated comparison also ends the wait for a NaN, which the range checks
    // below then reject.
    waitUntil([&] { return !(labL(page, 2) < 6.0); }, 60000);
    // The neighbours have L 80 and 60; the accepted range leaves 5 on either side of them.
    EXPECT_GT(labL(page, 2), 55.0);
    EXPECT_LT(labL(page, 2), 85.0);
    double stored[3];
    const double d50[3] = {0.9642, 1.0, 0.8249};
    // The repair has to reach the editor as well as the chart, with the same value in both.
    page->editor()->GetSample(2)->GetLab(0, 0, d50, stored);
    EXPECT_NEAR(stored[0], labL(page, 2), 1e-6);
}

TEST_F(CheckPageTest, FixingWithoutSelectionOrEditorWarns)
{
    // Two different obstacles: an entered page without a selected patch, and a page with a
    // selected patch that was never entered and so has no editor. The first gives one text for
    // both actions, the second a text of its own for each.
    struct Case
    {
        bool entered;
        bool repair;
        const char* text;
    };
    // clang-format off
    const Case cases[] = {
        {true,  true,  "PLEASE SELECT A PATCH."},
        {true,  false, "PLEASE SELECT A PATCH."},
        {false, true,  "COULD NOT REPAIR SELECTED MEASUREMENT"},
        {false, false, "COULD NOT REMEASURE SELECTED PATCH"},
    };
    // clang-format on
    for (const Case& c : cases) {
        m_boxes.clear();
        TestCheckPage unentered(inks(), 0);
        TestCheckPage* page = &unentered;
        if (c.entered) {
            page = enter(0, 6);
            settle();
            // Cleared only after settle, when onShown can no longer change the selection.
            page->view()->resetSelection();
        } else {
            page->model = writeChart(m_dir, "unentered.it8", 6);
            // Chart and selection are set by hand, bypassing initializePage, so that the missing
            // editor is the only obstacle left.
            page->view()->setModel(page->model);
            page->view()->selectSample(1, false, true);
        }
        const double before = labL(page, 1);
        // Has to be queued before the action, because the action does not return until its message
        // box is closed.
        answerNextBox();
        c.repair ? page->repairSelectedPatch() : page->remeasureSelectedPatch();
        // Comparing the whole list also proves that no second box was recorded.
        EXPECT_EQ(m_boxes, (std::vector<std::string>{std::string("CHROMAPLAN|") + c.text}));
        EXPECT_EQ(labL(page, 1), before);
    }
}

TEST_F(CheckPageTest, RemeasuredPatchReplacesTheStoredOne)
{
    // Stays alive to the end of the test, so the dialog is laid out with real English texts, whose
    // lengths matter to the check for cut-off content.
    const TextLayout::EnglishTexts english(ZQ_SOURCE_DIR "/../ChromacoreAssistant/Resources");
    // The preferences object is shared by the whole process, so its former value is saved here and
    // put back below.
    const bool savedDummy = SpectroPreferences::instance()->useDummySpectro();
    SpectroPreferences::instance()->setUseDummySpectro(true);
    // Replaces the readiness check so that no instrument has to be connected; the empty function
    // set further down removes the replacement.
    MeasureSampleDialog::setSpectroReadyCheck([](QWidget*, int, bool) { return true; });
    QTemporaryDir worldDir;
    printworld::setFolder(worldDir.path().toStdString());
    TestCheckPage* page = enter(0, 6);
    settle();
    page->view()->selectSample(3, false, true);
    QString title;
    // What the dialog did not show whole with the reading, in the user's
    // English.
    QStringList notShownWhole;
    // Runs inside the dialog's modal loop. The order matters: take the simulated reading, let
    // pending events bring it to the screen, inspect the layout, and only then close with OK to
    // hand the reading over.
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<RemeasurePatchDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        title = dialog->windowTitle();
        dialog->simulateButton()->click();
        QCoreApplication::processEvents();
        notShownWhole = ShownWhole::faultsOf(dialog);
        dialog->okButton()->click();
    });
    page->remeasureSelectedPatch();
    // The shared settings are restored before the expectations, so their outcome cannot leave the
    // simulation active for later tests.
    printworld::setFolder(std::string());
    MeasureSampleDialog::setSpectroReadyCheck({});
    SpectroPreferences::instance()->setUseDummySpectro(savedDummy);
    Measure::finalize();
    EXPECT_EQ(title, translateToQString("MEASURE PATCH AGAIN"));
    EXPECT_TRUE(notShownWhole.isEmpty()) << notShownWhole.join("; ").toStdString();
    // The chart was never printed in this world: the simulated instrument
    // reads blank paper, L 95, not the dialog's reference.
    EXPECT_NEAR(labL(page, 3), printworld::blankPaper().L, 0.5);
    // The editor must hold the new reading too, about 95 instead of the 60 that patch 3 started
    // with.
    double stored[3];
    const double d50[3] = {0.9642, 1.0, 0.8249};
    page->editor()->GetSample(3)->GetLab(0, 0, d50, stored);
    EXPECT_NEAR(stored[0], printworld::blankPaper().L, 0.5);
}

TEST_F(CheckPageTest, ContextMenuHoldsEachActionOnce)
{
    TestCheckPage page(inks(), 1);
    // The second request shows whether opening the menu again adds the actions a second time; two
    // must remain after both rounds.
    for (int round = 0; round < 2; ++round) {
        // Queued before the request, so that the menu is closed even if opening it blocks.
        QTimer::singleShot(0, [&] { page.contextMenu()->close(); });
        Q_EMIT page.view()->customContextMenuRequested(QPoint());
    }
    EXPECT_EQ(page.contextMenu()->actions(), (QList<QAction*>{page.measureAgainAction(), page.repairAction()}));
}

} // namespace
