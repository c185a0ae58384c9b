#include "WizardParts/SelectNumPatchesPerInkPage.h"

#include "Models/PrintDeviceInfo.h"
#include "Preferences/GeneralPreferences.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

class TestPatchesPage : public SelectNumPatchesPerInkPage
{
public:
    boost::shared_ptr<PrintDeviceInfo> printDevice() override { return nullptr; }
    int inkCount() override { return inks; }
    void patchCountChanged(int count) override { changes.push_back(count); }
    int inks = 4;
    std::vector<int> changes;
};

TEST(SelectNumPatchesPerInkPage, SliderAndCountMapping)
{
    // clang-format off
    const struct { int position, count; } slider[] = {
        {0, 1}, {12, 2}, {25, 5}, {30, 6}, {50, 10}, {51, 10}, {60, 16}, {75, 25}, {76, 28}, {99, 97},
        {100, 100}, {101, 0},
    };
    const struct { int count, position; } count[] = {
        {1, 0}, {2, 6}, {5, 25}, {6, 30}, {0, 0}, {-5, -25}, {10, 50}, {11, 51}, {25, 75}, {26, 75}, {99, 99},
        {100, 100}, {101, 0},
    };
    // clang-format on
    for (const auto& c : slider)
        EXPECT_EQ(SelectNumPatchesPerInkPage::sliderToCount(c.position), c.count) << c.position;
    for (const auto& c : count)
        EXPECT_EQ(SelectNumPatchesPerInkPage::countToSlider(c.count), c.position) << c.count;
}

TEST(SelectNumPatchesPerInkPage, SliderAndSpinBoxFollowEachOther)
{
    TestPatchesPage page;
    EXPECT_EQ(page.findChild<QSpinBox*>(QStringLiteral("NUMBER OF PATCHES SPINBOX")), page.spinBox());
    page.initializePage();
    EXPECT_TRUE(page.changes.empty()); // not while the page is being shown
    EXPECT_EQ(page.slider()->value(), 50);
    // clang-format off
    const struct { int position, spin; } moves[] = {{50, 10}, {100, 100}, {0, 1}};
    // clang-format on
    for (const auto& m : moves) {
        page.slider()->setValue(m.position);
        EXPECT_EQ(page.spinBox()->value(), m.spin) << m.position;
        EXPECT_EQ(page.numPatchesPerInk(), m.spin);
    }
    page.spinBox()->setValue(25);
    EXPECT_EQ(page.slider()->value(), 75);
    page.spinBox()->setValue(11);
    EXPECT_EQ(page.slider()->value(), 51);
    EXPECT_EQ(page.numPatchesPerInk(), 11);
    page.spinBox()->setValue(1);
    page.spinBox()->stepUp();
    EXPECT_EQ(page.slider()->value(), 6);
    EXPECT_EQ(page.numPatchesPerInk(), 2);
    EXPECT_EQ(page.changes.back(), 2);
    // The tick labels are drawn under the slider.
    auto* container = dynamic_cast<SliderContainer*>(page.slider()->parentWidget()->parentWidget());
    ASSERT_TRUE(container);
    container->resize(420, 60);
    const QImage image = container->grab().toImage();
    bool drawn = false;
    for (int y = image.height() - 18; y < image.height() && !drawn; ++y)
        for (int x = 0; x < image.width() && !drawn; ++x)
            drawn = image.pixelColor(x, y) == QColor(Qt::darkGray);
    EXPECT_TRUE(drawn);
}

TEST(SelectNumPatchesPerInkPage, ResultLineShowsPagesAndLayoutsOrThePatchCount)
{
    TestPatchesPage page;
    unsigned perPage = 40;
    int perSheet = 2;
    page.setChartGeometry(
        [&](int, double w, double h, bool optimum) {
            EXPECT_EQ(w, -1.0);
            EXPECT_EQ(h, -1.0);
            EXPECT_TRUE(optimum);
            return perPage;
        },
        [&](int, double, double) { return perSheet; });
    page.initializePage();
    // 4 inks x 10 patches on 40 per page: one page, one layout.
    EXPECT_EQ(page.resultLabel()->text(), QStringLiteral("(1 CHART PAGE, 1 LAYOUT)"));
    page.setPatchCount(25); // 100 patches: three pages on two sheets
    EXPECT_EQ(page.resultLabel()->text(), QStringLiteral("(3 CHART PAGES, 2 LAYOUTS)"));
    EXPECT_EQ(page.chartPages(), 3);
    perPage = 0; // no room: no division by zero
    page.setPatchCount(10);
    EXPECT_EQ(page.resultLabel()->text(), QStringLiteral("(0 CHART PAGES, 0 LAYOUTS)"));

    page.setShowPagesAndLayouts(false);
    page.setPatchCount(10);
    EXPECT_EQ(page.resultLabel()->text(), QStringLiteral("NUMBER OF PATCHES: 40"));
}

TEST(SelectNumPatchesPerInkPage, FillPageBoxWritesThePreference)
{
    GeneralPreferences::instance()->setFillPage(false);
    TestPatchesPage page;
    EXPECT_FALSE(page.fillPageBox()->isChecked());
    page.setFillPageOptionVisible(false);
    EXPECT_TRUE(page.fillPageBox()->isChecked());
    EXPECT_TRUE(GeneralPreferences::instance()->fillPage());
    page.fillPageBox()->setChecked(false);
    EXPECT_FALSE(GeneralPreferences::instance()->fillPage());
}

// Each tick label is drawn whole under its tick, the last one ("100") too:
// its box is as wide as its text and lies inside the container.
TEST(SelectNumPatchesPerInkPage, EveryTickLabelIsDrawnWholeInsideTheContainer)
{
    SliderContainer container({"1", "5", "10", "25", "100"});
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(0, 100);
    slider->setFixedWidth(400);
    slider->setTickInterval(25);
    container.holder()->setWidget(slider);
    container.show();
    container.resize(container.sizeHint());
    QApplication::processEvents();
    const QFontMetrics metrics(container.labelFont());
    int previousRight = -1;
    for (int i = 0; i < 5; ++i) {
        const QString label = QStringList{"1", "5", "10", "25", "100"}[i];
        const QRect rect = container.labelRect(i);
        SCOPED_TRACE(label.toStdString());
        ASSERT_TRUE(rect.isValid());
        EXPECT_GE(rect.width(), metrics.horizontalAdvance(label));
        EXPECT_TRUE(container.rect().contains(rect))
            << rect.left() << ".." << rect.right() << " in 0.." << container.width() - 1;
        EXPECT_GT(rect.left(), previousRight);
        previousRight = rect.right();
    }
    EXPECT_FALSE(container.labelRect(5).isValid());
}

} // namespace

#include "Widgets/WizardHistory.h"

#include <QWizard>

namespace {

TEST(SelectNumPatchesPerInkPage, ShowsItsQuestionNotesAndInstruction)
{
    QWizard wizard;
    auto* page = new TestPatchesPage;
    wizard.addPage(page);
    page->initializePage();
    QStringList labels;
    for (const QLabel* label : page->findChildren<QLabel*>())
        if (!label->text().isEmpty() && label != page->resultLabel())
            labels << label->text();
    labels.sort();
    QStringList expected = {
        "HOW MANY COLOR PATCHES DO YOU WANT TO PRINT?",
        "NUMBER OF COLOR PATCHES FOR EACH SPOT COLOR:",
        "IF THE NUMBER OF PATCHES IS TOO SMALL TO FILL A PAGE, SELECTING THIS WILL ADD EXTRA PATCHES TO THE CHART "
        "UNTIL THE PAGE IS FULL. OTHERWISE, ONLY THE NUMBER OF PATCHES SPECIFIED WILL BE ADDED.",
        "PRINTING MORE COLOR PATCHES IN THIS FIRST ITERATION MAY REDUCE THE NUMBER OF ITERATIONS REQUIRED.",
        QString("CHOOSE THE NUMBER OF COLOR PATCHES TO PRINT AND CLICK %1.")
            .arg(wizardButtonName(&wizard, QWizard::NextButton)),
    };
    expected.sort();
    EXPECT_EQ(labels, expected);
    EXPECT_EQ(page->fillPageBox()->text(), "ADD EXTRA PATCHES TO FILL PAGE");
}

} // namespace
