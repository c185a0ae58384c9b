#include "DigitalPresses/ManualRefineSpotConversionWidget.h"
#include "DigitalPresses/RSCSpotConversions.h"
#include "DigitalPresses/RSCSpotConversionsSummaryWidget.h"

#include "WizardParts/tests/RefinementFixture.h"

#include "View/ColorObjectListView.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ColorValueWidget.h"
#include "Widgets/Labels.h"
#include "Widgets/ItemLists.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/WarningWidget.h"

#include <boost/make_shared.hpp>

#include <QApplication>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Remembers each conversion it is shown.
class RecordingConversionWidget : public RSCSpotConversionWidget
{
public:
    RecordingConversionWidget() : RSCSpotConversionWidget(nullptr) {}
    void setSpotConversion(const boost::shared_ptr<InkRefinementModel>& conversion) override
    {
        shown.push_back(conversion);
    }
    std::vector<boost::shared_ptr<InkRefinementModel>> shown;
};

class RSCSpotConversionWidgetsTest : public RefinementTest::RefinementModelTest
{
protected:
    void SetUp() override
    {
        RefinementTest::RefinementModelTest::SetUp();
        strategy = findStrategyByName("Switched Off");
        ASSERT_TRUE(strategy);
        wizard.setStrategy(strategy, false, nullptr, nullptr, nullptr);
        channels = strategy->outputInks().size();
        ASSERT_GE(channels, 3u);
    }
    boost::shared_ptr<InkRefinementModel> conversion(const std::string& name)
    {
        return boost::make_shared<InkRefinementModel>(&wizard, ink(name), 0);
    }
    // A conversion whose previous values went through one refining step.
    boost::shared_ptr<InkRefinementModel> stepped(const std::string& name, const std::vector<double>& previous)
    {
        auto made = conversion(name);
        made->solidModel()->setCurrentValues(ColorValues{previous, false});
        made->solidModel()->applyCurrentValues(RefineSolidModel::NoOption, ColorValues{});
        return made;
    }
    int multicolourChannel() const
    {
        const auto outputs = strategy->outputInks();
        for (std::size_t i = 0; i < outputs.size(); ++i)
            if (strategy->inksForMC().count(outputs[i]))
                return int(i);
        return -1;
    }

    RefinementTest::TestWizardModel wizard;
    StrategyModelPtr strategy;
    std::size_t channels = 0;
};

TEST_F(RSCSpotConversionWidgetsTest, SummaryListsTheInksAndShowsTheSelectedConversion)
{
    RSCSpotConversionsSummaryWidget summary(nullptr);
    auto* list = summary.listView();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->objectName().toStdString(), "SPOT COLOR LIST VIEW ");
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
    const auto model = list->listModel();
    ASSERT_EQ(model->columnCount(), 1);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), translateToQString("SPOT COLOR"));
    EXPECT_FALSE(model->columns()[0]->isDragEnabled());

    // Selecting before any widget is held does nothing.
    auto red = conversion("Deep Red"), blue = conversion("Sky Blue"), red2 = conversion("Deep Red");
    summary.setSpotConversions({red, blue, red2});
    EXPECT_EQ(model->size(), 3);

    auto* recorder = new RecordingConversionWidget;
    summary.setConversionWidget(recorder);
    EXPECT_EQ(summary.conversionWidget(), recorder);
    ASSERT_EQ(recorder->shown.size(), 1u) << "a new widget shows the selection at once";
    EXPECT_EQ(recorder->shown.back(), red);
    summary.setConversionWidget(recorder);
    EXPECT_EQ(summary.conversionWidget(), recorder) << "the same widget again is kept";
    EXPECT_EQ(recorder->shown.back(), red);

    // clang-format off
    const struct { int row; boost::shared_ptr<InkRefinementModel> shown; } cases[] = {
        {1, blue},
        {2, red}, // two conversions of one ink: the first is shown
        {0, red},
    };
    // clang-format on
    for (const auto& c : cases) {
        list->selectionModel()->select(model->index(c.row, 0), QItemSelectionModel::ClearAndSelect);
        EXPECT_EQ(recorder->shown.back(), c.shown) << c.row;
    }

    // New conversions select their first row.
    summary.setSpotConversions({blue});
    EXPECT_EQ(recorder->shown.back(), blue);
    // None: the list is empty and the widget keeps what it showed.
    const auto count = recorder->shown.size();
    summary.setSpotConversions({});
    EXPECT_EQ(model->size(), 0);
    EXPECT_EQ(recorder->shown.size(), count);

    // A replacement deletes the old widget.
    QPointer<QWidget> old(recorder);
    summary.setConversionWidget(new RecordingConversionWidget);
    EXPECT_TRUE(old.isNull());
}

TEST_F(RSCSpotConversionWidgetsTest, ManualWidgetShowsPreviousRowOnlyAfterAStep)
{
    std::vector<double> previous(channels, 0.25);
    // clang-format off
    const struct { bool step; int rows; bool resetToPrevious; const char* title; } cases[] = {
        {false, 2, false, "ORIGINAL"},
        {true,  3, true,  "PREVIOUS"},
    };
    // clang-format on
    for (const auto& c : cases) {
        ManualRefineSpotConversionWidget widget(nullptr);
        widget.show();
        auto spot = c.step ? stepped("Deep Red", previous) : conversion("Deep Red");
        widget.setSpotConversion(spot);
        const auto model = widget.tableModel();
        ASSERT_EQ(model->size(), c.rows);
        const auto kindAt = [&](int row) {
            return boost::dynamic_pointer_cast<RSCSpotConversionItem>(model->itemAt(row))->valuesKind();
        };
        EXPECT_EQ(kindAt(0), RSCSpotConversionItem::Original);
        EXPECT_EQ(kindAt(c.rows - 1), RSCSpotConversionItem::New);
        if (c.step)
            EXPECT_EQ(kindAt(1), RSCSpotConversionItem::Previous);
        QPushButton* resetPrevious = nullptr;
        for (auto* button : widget.findChildren<QPushButton*>())
            if (button->text() == translateToQString("RESET TO PREVIOUS VALUES"))
                resetPrevious = button;
        ASSERT_TRUE(resetPrevious);
        EXPECT_EQ(resetPrevious->isVisible(), c.resetToPrevious);
        auto* previousLab = widget.findChild<LabValueWidget*>(QStringLiteral("PREVIOUS/ORIGINAL LAB VALUES"));
        ASSERT_TRUE(previousLab);
        EXPECT_EQ(previousLab->titleLabel()->text(), translateToQString(c.title));
    }
}

TEST_F(RSCSpotConversionWidgetsTest, ManualWidgetBuildsColumnsOutsideTheMulticolourSet)
{
    ManualRefineSpotConversionWidget widget(nullptr);
    EXPECT_EQ(widget.tableModel()->columnCount(), 0);
    widget.setSpotConversion(conversion("Deep Red"));
    const auto& columns = widget.tableModel()->columns();
    // Values, the channels outside the multicolour set, delta E.
    ASSERT_EQ(columns.size(), 1u + (channels - 1u) + 1u);
    EXPECT_TRUE(boost::dynamic_pointer_cast<RSCSpotConversionValuesColumnDelegate>(columns.front()));
    EXPECT_TRUE(boost::dynamic_pointer_cast<RSCSpotConversionDeltaEColumnDelegate>(columns.back()));
    EXPECT_EQ(widget.listView()->blinkingColumns().size(), channels - 1u);
    for (std::size_t i = 1; i + 1 < columns.size(); ++i) {
        auto channel = boost::dynamic_pointer_cast<RSCSpotConversionChannelColumnDelegate>(columns[i]);
        ASSERT_TRUE(channel) << i;
        EXPECT_NE(channel->channelIndex(), multicolourChannel());
        EXPECT_EQ(channel->columnFlags(), RSCSpotConversionChannelColumnDelegate::EditedMarker);
        EXPECT_TRUE(channel->isEditable());
        EXPECT_EQ(channel->editTriggers(), QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked
                                               | QAbstractItemView::EditKeyPressed);
        EXPECT_EQ(channel->resizeMode(), 2);
    }
    // Only New cells can be edited.
    const int column = 1;
    const auto model = widget.tableModel();
    EXPECT_FALSE(model->flags(model->index(0, column)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model->flags(model->index(1, column)) & Qt::ItemIsEditable);
}

TEST_F(RSCSpotConversionWidgetsTest, ManualWidgetFollowsEditsAndResets)
{
    std::vector<double> previous(channels, 0.25);
    previous[std::size_t(multicolourChannel())] = 0.0;
    auto spot = stepped("Deep Red", previous);
    ManualRefineSpotConversionWidget widget(nullptr);
    widget.setSpotConversion(spot);
    const auto model = widget.tableModel();
    auto* newDeltaE = widget.findChild<QLabel*>(QStringLiteral("NEW DELTA E VALUE"));
    auto* newCaption = widget.findChild<QLabel*>(QStringLiteral("NEW DELTA E CAPTION"));
    auto* previousDeltaE = widget.findChild<QLabel*>(QStringLiteral("PREVIOUS DELTA E VALUE"));
    WarningWidget* warning = nullptr;
    for (auto* child : widget.findChildren<QWidget*>())
        if (auto* found = dynamic_cast<WarningWidget*>(child))
            warning = found;
    ASSERT_TRUE(newDeltaE && newCaption && previousDeltaE && warning);

    double target[3], lab[3];
    ASSERT_TRUE(strategy->referenceLab(ink("Deep Red"), target));
    ASSERT_TRUE(strategy->exceptionLab(previous, lab, nullptr));
    EXPECT_NEAR(previousDeltaE->text().toDouble(), spot->deltaE(target, lab), 0.05);

    int repaints = 0;
    boost::signals2::scoped_connection counted = model->changed.connect([&](int first, int count) {
        EXPECT_EQ(first, 0);
        EXPECT_EQ(count, 3);
        ++repaints;
    });
    // An edit through the table reaches the conversion and the labels at once.
    int other = multicolourChannel() == 0 ? 1 : 0;
    int column = -1;
    for (std::size_t i = 0; i < model->columns().size(); ++i)
        if (auto c = boost::dynamic_pointer_cast<RSCSpotConversionChannelColumnDelegate>(model->columns()[i]))
            if (c->channelIndex() == other)
                column = int(i);
    ASSERT_GE(column, 0);
    ASSERT_TRUE(model->setData(model->index(2, column), 150.0, Qt::EditRole));
    EXPECT_DOUBLE_EQ(spot->solidModel()->values(2).values[std::size_t(other)], 1.5);
    EXPECT_GE(repaints, 1);
    EXPECT_TRUE(newDeltaE->text().isEmpty()) << "double strike has no delta E";
    EXPECT_TRUE(newCaption->text().isEmpty());
    EXPECT_TRUE(previousDeltaE->text().isEmpty());

    // A used multicolour channel does not match the ink set.
    auto values = previous;
    values[std::size_t(multicolourChannel())] = 0.3;
    spot->solidModel()->setCurrentValues(ColorValues{values, false});
    EXPECT_TRUE(warning->hasWarning());
    EXPECT_EQ(warning->label()->text(), translateToQString("VALUES DO NOT MATCH INK SET"));
    EXPECT_EQ(newCaption->text(), translateToQString("DELTA E"));
    ASSERT_TRUE(strategy->exceptionLab(values, lab, nullptr));
    EXPECT_NEAR(newDeltaE->text().toDouble(), spot->deltaE(target, lab), 0.05);

    widget.onResetToPreviousClicked();
    EXPECT_EQ(spot->solidModel()->values(2).values, previous);
    EXPECT_FALSE(warning->hasWarning());
    widget.onResetToOriginalClicked();
    EXPECT_EQ(spot->solidModel()->values(2).values, spot->solidModel()->values(0).values);
    for (std::size_t c = 0; c < channels; ++c)
        EXPECT_FALSE(isSpotConversionChannelEdited(model->index(2, 0), int(c))) << c;

    // A new conversion takes the signal over; the old one no longer reaches the widget.
    counted.disconnect();
    widget.setSpotConversion(conversion("Sky Blue"));
    int later = 0;
    boost::signals2::scoped_connection counting = model->changed.connect([&](int, int) { ++later; });
    spot->solidModel()->setCurrentValues(ColorValues{previous, false});
    EXPECT_EQ(later, 0);
}

TEST_F(RSCSpotConversionWidgetsTest, TableBlinksOnlyWhileShown)
{
    ManualRefineSpotConversionWidget widget(nullptr);
    widget.setSpotConversion(conversion("Deep Red"));
    auto* view = widget.listView();
    EXPECT_FALSE(view->blinkTimer()->isActive());
    widget.show();
    EXPECT_TRUE(view->blinkTimer()->isActive());
    EXPECT_EQ(view->blinkTimer()->interval(), 1000);
    const auto column = view->blinkingColumns().front();
    // clang-format off
    const QColor phases[] = {QColor(255, 255, 255, 0), QColor(Qt::lightGray), QColor(255, 255, 255, 0)};
    // clang-format on
    for (const auto& expected : phases) {
        view->blink();
        EXPECT_EQ(column->frameColor(), expected);
    }
    widget.hide();
    EXPECT_FALSE(view->blinkTimer()->isActive());
}

TEST(ThreeColorPie, PaintsPreviousLeftTargetTopNewRight)
{
    ThreeColorPieWidget pie;
    EXPECT_EQ(pie.sizeHint(), QSize(70, 73));
    EXPECT_EQ(pie.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    pie.resize(pie.sizeHint());
    pie.setColors(Qt::red, Qt::green, Qt::blue);
    const QImage image = pie.grab().toImage();
    const QPoint centre(35, 34);
    // clang-format off
    const struct { QPoint at; QColor color; } cases[] = {
        {centre + QPoint(-20, 8),  Qt::red},   // left
        {centre + QPoint(0, -20),  Qt::green}, // top
        {centre + QPoint(20, 8),   Qt::blue},  // right
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(image.pixelColor(c.at).rgb(), c.color.rgb()) << c.at.x() << "," << c.at.y();
}

} // namespace
