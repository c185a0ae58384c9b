/*
 * Drives the dialog for measuring a patch again without an instrument: readings are handed in as
 * Lab values or come from its simulated measurement. A six-patch chart is written to a temporary
 * file and loaded as a model, and the fixture stores one Lab value at sample index 4, from which
 * several expectations are worked out. Dialog and fixture hold the same model, so a reading
 * accepted by the dialog is looked up through the fixture. The print world's folder outlives a
 * single test, so the tests that set it also set it back.
 */
#include "WizardParts/RemeasurePatchDialog.h"

#include "Imported/HueKernelShared/LabSpace.h"
#include "Imported/HueKernelShared/Measurement.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "Imported/PrintWorld/ChartSheets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <boost/make_shared.hpp>

#include <array>
#include <cmath>

#include <gtest/gtest.h>

namespace {

// Six patches, four a page: patch 5 lies on the second page.
boost::shared_ptr<Measure::Model> makeChart(const QTemporaryDir& dir)
{
    // With 4 patches a page, indexes 0 to 3 lie on page 0 and indexes 4 and 5 on page 1.
    // NUMBER_OF_SETS has to agree with the number of rows the loop writes.
    std::string text = "CGATS.17\nKEYWORD \"PATCHES_PER_PAGE\"\nPATCHES_PER_PAGE 4\nNUMBER_OF_SETS 6\n"
                       "BEGIN_DATA_FORMAT\nSAMPLE_ID\tCMYK_C\tCMYK_M\tCMYK_Y\tCMYK_K\nEND_DATA_FORMAT\nBEGIN_DATA\n";
    // Of the four channels only K changes from row to row. Index 4 gets C 10, M 20, Y 50, K 40,
    // which the upgrade test expects back as 0.9, 0.8, 0.5, 0.6.
    for (int i = 0; i < 6; ++i)
        text += std::to_string(i + 1) + "\t10\t20\t50\t" + std::to_string(i * 10) + "\n";
    text += "END_DATA\n";
    const QString path = dir.filePath("remeasure.it8");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text.data(), qint64(text.size()));
    // Closing writes out what QFile still buffers. The model opens the file by its path in the
    // next statement and could otherwise find it incomplete.
    file.close();
    return Measure::Model::newFromLayout(path.toStdString(), "");
}

Measure::Measurement labMeasurement(double l, double a, double b)
{
    Measure::Measurement m;
    const double lab[3] = {l, a, b};
    m.set(lab);
    return m;
}

// Makes the listed members callable from the tests and takes over the dialog's constructors. It
// overrides nothing, so the tests run the dialog's own code.
class Probe : public RemeasurePatchDialog
{
public:
    using RemeasurePatchDialog::makeMeasurement;
    using RemeasurePatchDialog::mayChangeMeasurementCondition;
    using RemeasurePatchDialog::RemeasurePatchDialog;
    using RemeasurePatchDialog::simulatedMeasurement;
    using RemeasurePatchDialog::takeMeasurement;
};

struct RemeasureFixture
{
    RemeasureFixture() : model(makeChart(dir))
    {
        // Sample index 4 gets its value under measurement type 4. The other five samples have
        // none, so a test that opens index 0 works on an unmeasured patch.
        model->addMeasurement(4, 4, labMeasurement(60.0, 10.0, -20.0), true, "");
    }
    // The order of these two members matters: dir is constructed first because makeChart writes
    // into it, and it is destroyed last, after the fixture has let go of the model.
    QTemporaryDir dir;
    boost::shared_ptr<Measure::Model> model;
};

// The shift is +10.3, -3.6, +3.1, and the limits are 0 to 100 for L and -128 to 127 for a and b.
// The fourth case fixes the order: a = 130 gives 130 - 3.6 = 126.4, while limiting first would
// give 127 - 3.6 = 123.4.
TEST(RemeasurePatchDialog, ReferenceValuesAreShiftedAndLimited)
{
    struct Case
    {
        double l, a, b;
        std::array<double, 3> expected;
    };
    // clang-format off
    const Case cases[] = {
        {50.0,    0.0,    0.0, {60.3,   -3.6,    3.1}},
        {95.0,    0.0,    0.0, {100.0,  -3.6,    3.1}},
        {-20.0, -126.0, 125.0, {0.0,  -128.0,  127.0}},
        {10.0,  130.0, -140.0, {20.3,  126.4, -128.0}},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::array<double, 3> ref = RemeasurePatchDialog::referenceValuesOf(c.l, c.a, c.b);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(ref[std::size_t(i)], c.expected[std::size_t(i)], 1e-9) << c.l << ' ' << c.a << ' ' << c.b;
    }
    // The dialog takes them from the patch's stored Lab values (type 4).
    RemeasureFixture f;
    // Without a reference of its own the dialog starts from the stored 60, 10, -20, so 60 + 10.3 =
    // 70.3, 10 - 3.6 = 6.4 and -20 + 3.1 = -16.9.
    Probe dialog(nullptr, f.model, "chart", 4, nullptr, -1);
    const std::array<double, 3> expected{70.3, 6.4, -16.9};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(dialog.referenceValues()[std::size_t(i)], expected[std::size_t(i)], 1e-9);
}

TEST(RemeasurePatchDialog, ShowsThePatchOnItsPageInTheChartView)
{
    RemeasureFixture f;
    struct Case
    {
        unsigned int sample;
        int page;
    };
    // One patch from each page. Index 0 also covers a patch that has no stored measurement.
    for (const Case& c : {Case{0, 0}, Case{4, 1}}) {
        Probe dialog(nullptr, f.model, "Überdruck", c.sample, nullptr, -1);
        EXPECT_EQ(dialog.windowTitle(), "MEASURE PATCH AGAIN");
        EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::Sheet));
        EXPECT_EQ(dialog.page(), c.page);
        // page() counts from 0 but the text counts from 1, so index 4 is announced on page 2.
        const QString location = QString("PAGE %1 OF CHART '%2' (LOWERCASE)").arg(c.page + 1).arg("Überdruck");
        EXPECT_TRUE(dialog.instructionLabel()->text().contains(location))
            << dialog.instructionLabel()->text().toStdString();
        // The lookup by object name proves that the view returned by view() really sits in the
        // dialog's widget tree.
        auto* view = dialog.findChild<Measure::View*>("REMEASURE PATCH - MEASURE VIEW");
        ASSERT_EQ(view, dialog.view());
        EXPECT_EQ(view->model(), f.model);
        EXPECT_EQ(view->page(), c.page);
        EXPECT_EQ(view->selectedSample(), int(c.sample));
        EXPECT_TRUE(view->showsPatchBorders());
        EXPECT_EQ(view->greyOutMode(), 0);
        EXPECT_EQ(view->selectionMode(), 0);
        EXPECT_EQ(view->selectionUnit(), 0);
        EXPECT_EQ(view->measurementType(), 4);
        EXPECT_FALSE(view->selectOnDataChanged());
    }
}

TEST(RemeasurePatchDialog, ReadingIsUpgradedWithTheStoredOrTheModelsMeasurement)
{
    RemeasureFixture f;
    const std::vector<double> spectrum(36, 0.5);
    const auto stored = boost::make_shared<TOneMeasurement>(TOneMeasurement::FromSpectrum(spectrum));
    struct Case
    {
        boost::shared_ptr<TOneMeasurement> reference;
        double referenceL;
    };
    double storedLab[3];
    const double d50[3] = {0.9642, 1.0, 0.8249};
    // The expected L is computed from the same spectrum with the D50 white point, so it follows
    // the library's own conversion instead of a number written down here.
    stored->GetLab(TCMS_ILLUMINANT_D50, TCMS_OBSERVER_2DEG, d50, storedLab);
    // A reference that is passed in wins over the model; with none, the model's stored L of 60 is
    // used. The reading's L of 55 differs from that 60, so mixing up reading and reference would
    // show.
    for (const Case& c : {Case{stored, storedLab[0]}, Case{nullptr, 60.0}}) {
        Probe dialog(nullptr, f.model, "chart", 4, c.reference, -1);
        const double reading[3] = {55.0, 1.0, 2.0};
        const Measure::Measurement upgraded = dialog.makeMeasurement(labMeasurement(55.0, 1.0, 2.0));
        ASSERT_FALSE(upgraded.empty());
        EXPECT_NEAR(upgraded.lab().l(), 55.0, 1e-9) << "the reading keeps its own values";
        ASSERT_TRUE(upgraded.reference());
        EXPECT_NEAR(upgraded.reference()->lab().l(), c.referenceL, 1e-6);
        // The spectrum stored with the reading is of the reading's colour,
        // with a spectral reference or without.
        ASSERT_EQ(upgraded.spectrum().size(), std::size_t(kSpectralBands));
        double spectrumLab[3];
        TOneMeasurement::FromSpectrum(upgraded.spectrum())
            .GetLab(TCMS_ILLUMINANT_D50, TCMS_OBSERVER_2DEG, d50, spectrumLab);
        // The library returns the squared colour difference, hence the root before comparing with
        // 0.05.
        EXPECT_LT(std::sqrt(TLabSpace::CalcSquareDeltaEConvertedStatic(spectrumLab, reading, 0)), 0.05)
            << spectrumLab[0] << " " << spectrumLab[1] << " " << spectrumLab[2];
        // The patch's device values go with the reading in the colour
        // library's encoding, 1 - v / 100 per channel.
        EXPECT_EQ(upgraded.deviceValues(), (std::vector<double>{0.9, 0.8, 0.5, 0.6}));
        // An empty reading stays empty instead of becoming a measurement that holds nothing but a
        // reference.
        EXPECT_TRUE(dialog.makeMeasurement(Measure::Measurement()).empty());
    }
}

TEST(RemeasurePatchDialog, AcceptedReadingGoesIntoTheSharedModel)
{
    RemeasureFixture f;
    Probe dialog(nullptr, f.model, "chart", 4, nullptr, -1);
    // Sample 4 held L 60 before this call. Reading 42 back through f.model shows that the dialog
    // wrote to the shared model and not to a copy.
    dialog.takeMeasurement(labMeasurement(42.0, 3.0, 4.0), "");
    const double* lab = f.model->sample(4)->measurement(4)->measurement();
    ASSERT_NE(lab, nullptr);
    EXPECT_NEAR(lab[0], 42.0, 1e-9);
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    EXPECT_FALSE(dialog.measurement().empty());
}

TEST(RemeasurePatchDialog, TheSimulatedInstrumentReadsThePatchAsPrintedOrBlankPaper)
{
    RemeasureFixture f;
    QTemporaryDir worldDir;
    // The folder is set before the dialog and the world are made, so both work on the test's own
    // temporary print world.
    printworld::setFolder(worldDir.path().toStdString());
    {
        // A chart the print world never printed reads as blank paper, not
        // as the reference made from the stored 60, 10, -20.
        Probe dialog(nullptr, f.model, "chart", 4, nullptr, -1);
        const Measure::Measurement read = dialog.simulatedMeasurement();
        ASSERT_FALSE(read.empty());
        const printworld::Lab paper = printworld::blankPaper();
        EXPECT_NEAR(read.lab().l(), paper.L, 0.5);
        EXPECT_NEAR(read.lab().a(), paper.a, 0.5);
        EXPECT_NEAR(read.lab().b(), paper.b, 0.5);
    }
    // Printed: the patch of the latest sheet, through the device's model.
    printworld::World world;
    printworld::DeviceSpec device;
    device.name = "Remeasure Proofer";
    ASSERT_TRUE(world.setDevice(device));
    // The table carries the model's own chart id and sample ids. The simulated instrument has to
    // find the printed patch through them, so invented ids would not match this chart.
    printworld::ChartTable table{f.model->chartId(), {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"}, {}, {}};
    for (int i = 0; i < f.model->nrSamples(); ++i) {
        table.samples.push_back(f.model->sample(unsigned(i))->id());
        // Each patch is printed as full magenta, unlike the chart's own 10, 20, 50 and K. A
        // reading with a above 40 therefore cannot be the shifted reference, whose a is 6.4.
        table.values.push_back({0.0, 100.0, 0.0, 0.0});
    }
    std::string error;
    const auto sheet = printworld::printChart(world, device.name, table, &error);
    ASSERT_TRUE(sheet) << error;
    const printworld::Lab expected = world.measure(*sheet, f.model->sample(4)->id());
    Probe dialog(nullptr, f.model, "chart", 4, nullptr, -1);
    const Measure::Measurement read = dialog.simulatedMeasurement();
    // Set back before the next ASSERT, which would leave the function at once and skip anything
    // after it.
    printworld::setFolder(std::string());
    ASSERT_FALSE(read.empty());
    EXPECT_NEAR(read.lab().l(), expected.L, 1e-6);
    EXPECT_NEAR(read.lab().a(), expected.a, 1e-6);
    EXPECT_NEAR(read.lab().b(), expected.b, 1e-6);
    EXPECT_GT(read.lab().a(), 40.0) << "the printed magenta";
}

TEST(RemeasurePatchDialog, WithoutAPrintWorldTheSimulatedInstrumentReadsTheShiftedReference)
{
    RemeasureFixture f;
    // Precondition: a print world left behind by another test would turn the expected reference
    // into a paper reading.
    ASSERT_FALSE(printworld::isSetUp());
    // The stored 60, 10, -20 comes back as 70.3, 6.4, -16.9: visibly off the
    // old value, and never blank paper.
    Probe dialog(nullptr, f.model, "chart", 4, nullptr, -1);
    const Measure::Measurement read = dialog.simulatedMeasurement();
    ASSERT_FALSE(read.empty());
    EXPECT_NEAR(read.lab().l(), 70.3, 1e-6);
    EXPECT_NEAR(read.lab().a(), 6.4, 1e-6);
    EXPECT_NEAR(read.lab().b(), -16.9, 1e-6);
    // With a print world the same unprinted chart reads as paper.
    QTemporaryDir worldDir;
    printworld::setFolder(worldDir.path().toStdString());
    // A second dialog on the same chart and patch: the print world is the one thing that differs
    // from the first half.
    Probe inWorld(nullptr, f.model, "chart", 4, nullptr, -1);
    const Measure::Measurement paper = inWorld.simulatedMeasurement();
    printworld::setFolder(std::string());
    ASSERT_FALSE(paper.empty());
    EXPECT_NEAR(paper.lab().l(), printworld::blankPaper().L, 0.5);
}

TEST(RemeasurePatchDialog, ConditionChangeNeedsAYes)
{
    RemeasureFixture f;
    for (const char* answer : {"YES", "NO"}) {
        Probe dialog(nullptr, f.model, "chart", 0, nullptr, -1);
        QString title, text;
        bool noIsDefault = false;
        // The call under test blocks in the message box's event loop, so the answer is queued
        // beforehand and runs once that loop turns. The captured variables outlive it because the
        // call returns before they go out of scope.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->text();
            // defaultButton() may be null, so it is tested before its name is read.
            noIsDefault = box->defaultButton() && box->defaultButton()->objectName() == "NO";
            // The buttons are told apart by object name, not by their label. buttons() returns a
            // list of its own, so a click that closes the box does not disturb the loop.
            for (QAbstractButton* button : box->buttons())
                if (button->objectName() == answer)
                    button->click();
        });
        EXPECT_EQ(dialog.mayChangeMeasurementCondition(), std::string(answer) == "YES");
        EXPECT_EQ(title, "WARNING");
        EXPECT_EQ(text, "THE CHART WAS MEASURED USING A DIFFERENT MEASUREMENT CONDITION. ARE YOU SURE YOU WANT TO "
                        "CONTINUE?");
        EXPECT_TRUE(noIsDefault);
    }
}

} // namespace
