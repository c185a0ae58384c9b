#include "Strategies/StrategyGamutCheckController.h"
#include "Strategies/StrategyGamutCheckWidget.h"
#include "Strategies/tests/StrategiesFixture.h"

#include "Imported/HueKernelShared/LabSpace.h"
#include "Models/InkModel.h"
#include "View/GamutCheckItems.h"
#include "View/GamutCheckStrategiesView.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ListView.h"
#include "Widgets/PopupMenu.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QProgressBar>
#include <QTimer>

#include <cmath>
#include <stdexcept>

namespace {

class GamutCheckToolTest : public StrategiesTest::StrategiesTest
{
protected:
    void SetUp() override
    {
        StrategiesTest::StrategiesTest::SetUp();
        digital = strategy("Offset Simulation");
        classic = strategy("Offset to Proof");
        sky = findOrCreateInkModel("Spot", "Sky Blue", false);
        red = findOrCreateInkModel("Spot", "Deep Red", false);
        ASSERT_TRUE(digital && classic && sky && red);
        // A conversion warning must never block a test: it is noted and closed.
        m_boxCloser.setInterval(20);
        QObject::connect(&m_boxCloser, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                warnings.push_back(box->text());
                box->reject();
            }
        });
        m_boxCloser.start();
    }
    void TearDown() override
    {
        m_boxCloser.stop();
        digital.reset();
        classic.reset();
        sky.reset();
        red.reset();
        StrategiesTest::StrategiesTest::TearDown();
    }
    void selectRow(StrategyGamutCheckWidget& tool, int row)
    {
        ListView* table = tool.conversionTable();
        table->selectionModel()->select(table->model()->index(row, 0),
                                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    StrategyModelPtr digital, classic;
    InkModelPtr sky, red;
    std::vector<QString> warnings;

private:
    QTimer m_boxCloser;
};

} // namespace

TEST_F(GamutCheckToolTest, RefusesAnEmptyStrategyList)
{
    try {
        StrategyGamutCheckWidget tool(nullptr, {}, {sky});
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Gamut Check opened with empty strategy set");
    }
}

TEST_F(GamutCheckToolTest, ConstructionLoadsTheInitialInksAndEndsTheProgressAtItsMaximum)
{
    const InkModelPtr third = findOrCreateInkModel("Spot", "Leaf", false);
    StrategyGamutCheckWidget tool(nullptr, {digital, classic}, {sky, red, third});
    EXPECT_TRUE(tool.isInitialized());
    EXPECT_EQ(tool.progressBar()->minimum(), 0);
    EXPECT_EQ(tool.progressBar()->maximum(), 8);
    EXPECT_EQ(tool.progressBar()->value(), 8);
    EXPECT_EQ(tool.listModel()->count(), 3);
    // The initial load does not fill the ink list; only later additions do.
    EXPECT_TRUE(tool.inks().empty());
    // Every row holds a conversion for both strategies.
    for (int row = 0; row < 3; ++row) {
        const GamutCheckItemModelPtr item = gamutCheckItemFromIndex(tool.listModel()->index(row, 0));
        ASSERT_TRUE(item);
        EXPECT_FALSE(item->conversion(digital).values.empty()) << row;
        EXPECT_FALSE(item->conversion(classic).values.empty()) << row;
    }
    EXPECT_EQ(tool.findChild<QLabel*>(QStringLiteral("COLOR NAME"))->text(), QString());
    EXPECT_TRUE(warnings.empty());
}

TEST_F(GamutCheckToolTest, AddingInksSkipsRowsOfTheSameInkAndBook)
{
    StrategyGamutCheckWidget tool(nullptr, {digital}, {sky});
    const InkModelPtr otherBook = findOrCreateInkModel("Other", "Sky Blue", false);
    // clang-format off
    const struct { std::vector<InkModelPtr> added; int rows; } table[] = {
        {{sky},             1}, // same ink and book: nothing
        {{otherBook},       2}, // same name from another book
        {{red, red},        4}, // one call does not compare with itself
    };
    // clang-format on
    for (const auto& row : table) {
        tool.addInks(row.added);
        EXPECT_EQ(tool.listModel()->count(), row.rows);
        EXPECT_EQ(int(tool.inks().size()), row.rows);
    }
}

TEST_F(GamutCheckToolTest, SelectionFillsAndClearsTheDetailsView)
{
    StrategyGamutCheckWidget tool(nullptr, {digital}, {sky, red});
    QLabel* name = tool.findChild<QLabel*>(QStringLiteral("COLOR NAME"));
    QLabel* hue = tool.findChild<QLabel*>(QStringLiteral("ORIGINAL H"));
    QLabel* lightness = tool.findChild<QLabel*>(QStringLiteral("CONVERTED L"));
    QLabel* deltaE = tool.findChild<QLabel*>(QStringLiteral("DELTA E FOR DETAILED COLOR"));
    ASSERT_TRUE(name && hue && lightness && deltaE);
    selectRow(tool, 1);
    EXPECT_EQ(name->text().toStdString(), red->name());
    EXPECT_TRUE(hue->text().startsWith(QStringLiteral("h: ")));
    EXPECT_TRUE(lightness->text().startsWith(QStringLiteral("L: ")));
    EXPECT_TRUE(deltaE->text().startsWith(translateToQString("DELTA E: %1").left(5)));
    EXPECT_FALSE(tool.detailsView()->swatch()->pixmap().isNull());
    tool.conversionTable()->selectionModel()->clearSelection();
    EXPECT_TRUE(name->text().isEmpty());
    EXPECT_TRUE(hue->text().isEmpty());
    EXPECT_TRUE(tool.detailsView()->swatch()->pixmap().isNull());
}

TEST_F(GamutCheckToolTest, JumpRoundsHueAndLightnessOfTheConvertedColour)
{
    StrategyGamutCheckWidget tool(nullptr, {digital}, {sky});
    int hue = -1, lightness = -1;
    EXPECT_FALSE(tool.jumpTarget(false, hue, lightness)) << "no row chosen yet";
    selectRow(tool, 0);
    ASSERT_TRUE(tool.jumpTarget(true, hue, lightness));
    const GamutCheckItemModelPtr item = gamutCheckItemFromIndex(tool.listModel()->index(0, 0));
    double lab[3] = {0, 0, 0};
    ASSERT_TRUE(digital->exceptionLab(item->currentConversion().values, lab, sky));
    double lhc[3];
    TLabSpace::LabToLHC(lab, lhc);
    EXPECT_EQ(hue, int(std::floor(lhc[1] * 360.0 / 6.283185307179586 + 0.5)));
    EXPECT_EQ(lightness, int(std::floor(lhc[0] + 0.5)));
}

TEST_F(GamutCheckToolTest, ContextMenuOffersTheJumpOnlyOnASelectedConvertedRow)
{
    StrategyGamutCheckWidget tool(nullptr, {digital}, {sky});
    tool.resize(1200, 800);
    tool.show();
    ListView* table = tool.conversionTable();
    const QPoint onRow = table->visualRect(table->model()->index(0, 0)).center();
    EXPECT_FALSE(tool.fillContextMenu(onRow)) << "nothing selected";
    selectRow(tool, 0);
    ASSERT_TRUE(tool.fillContextMenu(onRow));
    EXPECT_EQ(tool.contextMenu()->actions().front()->text(), translateToQString("JUMP TO PLANE (ACTION)"));
    EXPECT_FALSE(tool.fillContextMenu(QPoint(5, table->viewport()->height() - 2)));
}

TEST_F(GamutCheckToolTest, ControllerWithoutStrategiesHasNoTitleAndTheStrategyIcon)
{
    StrategyGamutCheckController controller(nullptr);
    EXPECT_EQ(controller.title(), "");
    EXPECT_EQ(controller.smallIcon().toImage(), QPixmap(QStringLiteral(":/SmallStrategyIcon.png")).toImage());
    controller.setStrategies({digital});
    controller.setInks({sky, red});
    EXPECT_EQ(controller.title(), translateToQString("GAMUT CHECK").toStdString());
    EXPECT_EQ(controller.inks().size(), 2u);
}
