#include "Strategies/ConversionCompatibilityWidget.h"
#include "Strategies/tests/StrategiesFixture.h"

#include "Imported/HueCoreShared/StrategyDatabase.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ItemPainting.h"
#include "Widgets/ToggleControls.h"
#include "Widgets/WarningWidget.h"

#include <QLabel>
#include <QVBoxLayout>

#include <set>
#include <string>
#include <vector>

namespace {

class ConversionCompatibilityTest : public StrategiesTest::StrategiesTest
{
protected:
    StrategyModelPtr classicWith(const std::string& features)
    {
        return addStrategy("Classic " + std::to_string(++m_count),
                           "type=1\nsource=Offset CMYK\ndestination=Proof Paper\nfeatures=" + features + "\n");
    }
    static std::vector<std::string> itemNames(const ConversionCompatibilityWidget& widget)
    {
        std::vector<std::string> names;
        for (const auto* item : widget.items())
            names.push_back(item->objectName().toStdString());
        return names;
    }

private:
    int m_count = 0;
};

} // namespace

TEST_F(ConversionCompatibilityTest, CountsIssuesAndListsItemsInTheirOrder)
{
    // clang-format off
    const struct { const char* features; int issues; bool mapping; std::vector<std::string> items; } table[] = {
        {"",          0, false, {}},
        {"19",        0, true,  {"INK MAPPING ITEM"}},
        {"17",        0, false, {}},
        {"17 12",     2, false, {"MATCH INKS ITEM", "DOT GAIN CURVE ITEM"}},
        {"4 14",      1, false, {"BLACK GENERATION ITEM"}},
        {"7 13",      1, false, {"GAMUT MAPPING ITEM"}},
        {"10 11",     2, false, {"DEVICE LINK REFINEMENT ITEM", "REFINED SPOT COLORS ITEM"}},
        {"8 3 0 1",   4, false, {"OVERRULE SUBSTRATE ITEM", "ILLUMINANTS ITEM", "RENDERING INTENT ITEM", "CMYK POLICY ITEM"}},
        {"2 9 18 16 25", 4, false, {"INK REFINEMENT ITEM", "CONVERT PROCESS INK ITEM", "TUNING CURVES ITEM", "MAX COVERAGE ITEM"}},
    };
    // clang-format on
    for (const auto& row : table) {
        const UnsupportedFeatures features(classicWith(row.features));
        EXPECT_EQ(features.issueCount(), row.issues) << row.features;
        EXPECT_EQ(features.usesInkMapping(), row.mapping) << row.features;
        QWidget parent;
        const ConversionCompatibilityWidget widget(features, &parent);
        EXPECT_EQ(itemNames(widget), row.items) << row.features;
        EXPECT_EQ(widget.findChild<QWidget*>(QStringLiteral("NO ISSUES ITEM")) != nullptr, row.items.empty())
            << row.features;
        EXPECT_EQ(parent.maximumHeight(), widget.contentWidget()->height() + 2) << row.features;
        // Items separated by lines, none before the first, one at the end.
        const auto* layout = static_cast<QVBoxLayout*>(widget.contentWidget()->layout());
        const int entries = std::max<int>(1, int(2 * row.items.size() - 1)) + 1;
        EXPECT_EQ(layout->count(), entries) << row.features;
        EXPECT_TRUE(dynamic_cast<LineWidget*>(layout->itemAt(layout->count() - 1)->widget())) << row.features;
    }
}

TEST_F(ConversionCompatibilityTest, DigitalStrategiesAndMissingHandlesReportNothing)
{
    const StrategyModelPtr digital =
        addStrategy("Digital", "type=3\nsource=Offset CMYK\ndestination=Proof Paper\nfeatures=1 2\n");
    EXPECT_EQ(UnsupportedFeatures(digital).issueCount(), 0);
    EXPECT_EQ(UnsupportedFeatures(nullptr).issueCount(), 0);
    EXPECT_EQ(TCMS_ColTransfGetUnsupportedFeatures(nullptr, 3), nullptr);
}

TEST_F(ConversionCompatibilityTest, RemarkShowsTheInformationIconAndItemsOpenAndClose)
{
    const UnsupportedFeatures features(classicWith("19 1 3"));
    QWidget parent;
    ConversionCompatibilityWidget widget(features, &parent);
    ASSERT_EQ(widget.items().size(), 3u);
    ConversionCompatibilityItemWidget* remark = nullptr;
    for (ConversionCompatibilityItemWidget* item : widget.items())
        if (item->objectName() == QStringLiteral("INK MAPPING ITEM"))
            remark = item;
    ASSERT_NE(remark, nullptr);
    EXPECT_EQ(remark->heading()->iconLabel()->pixmap().toImage(), QPixmap(":/job_info.png").toImage());
    EXPECT_TRUE(remark->heading()->label()->font().bold());
    EXPECT_EQ(remark->heading()->label()->text(), translateToQString("THE CLASSIC STRATEGY USES INK MAPPING."));

    for (const auto* item : widget.items())
        EXPECT_TRUE(item->triangle()->isOpen());
    // A plain toggle closes one item; with Ctrl all follow.
    ConversionCompatibilityItemWidget* first = widget.items().front();
    first->triangle()->setOpen(false);
    first->onToggled(false, Qt::NoModifier);
    EXPECT_TRUE(first->detail()->isHidden());
    EXPECT_FALSE(widget.items().back()->detail()->isHidden());
    EXPECT_EQ(first->maximumHeight(), first->heading()->height() + 8);
    widget.items().back()->onToggled(false, Qt::ControlModifier);
    for (const auto* item : widget.items()) {
        EXPECT_FALSE(item->triangle()->isOpen());
        EXPECT_TRUE(item->detail()->isHidden());
    }
    first->onToggled(true, Qt::ControlModifier);
    for (const auto* item : widget.items())
        EXPECT_TRUE(item->triangle()->isOpen());
}
