/*
 * Checks how a list of spot colour conversions is turned into columns, cell texts, sort orders,
 * editors and painted swatches. The fixture loads a named strategy into a wizard model and builds
 * conversions holding a previous and a proposed set of ink values; rows wrapping such a conversion
 * then go into a list model whose columns come from the strategy. Tests read and write through the
 * list model, its column delegates or a real view, and compare the outcome with the conversion's
 * solid model, which rows of one conversion share. A strategy must be chosen before a conversion
 * is built, because the vectors of ink values are sized from its output inks.
 */
#include "DigitalPresses/RSCSpotConversions.h"

#include "WizardParts/tests/RefinementFixture.h"

#include "Models/ColorLibraryContext.h"
#include "View/ColorObjectListView.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

// Inputs are fractions of full ink and the text is a percentage. Exactly 1.0 and 2.0 lose the
// decimal, while other values keep one even when it is zero: 1.5 gives "150.0" and 0.0 gives
// "0.0".
TEST(RSCSpotConversionText, ShowsWholePercentOnlyAtFullAndDoubleInk)
{
    // clang-format off
    const struct { double fraction; const char* text; } cases[] = {
        {1.0,   "100"},
        {2.0,   "200"},
        {1.5,   "150.0"},
        {0.123, "12.3"},
        {0.0,   "0.0"},
        {0.451, "45.1"},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(spotConversionChannelText(c.fraction).toStdString(), c.text) << c.fraction;
}

class RSCSpotConversionsTest : public RefinementTest::RefinementModelTest
{
protected:
    // Returns void because the ASSERT macros of GoogleTest expand to a plain return. At least two
    // channels are demanded, since tests index channels 0 and 1 directly.
    void useStrategy(const std::string& name)
    {
        strategy = findStrategyByName(name);
        ASSERT_TRUE(strategy) << name;
        // The strategy has to be set on the wizard as well as kept here: conversions are built
        // from the wizard, while columns are built from the strategy.
        wizard.setStrategy(strategy, false, nullptr, nullptr, nullptr);
        channels = strategy->outputInks().size();
        ASSERT_GE(channels, 2u);
    }
    // The order of calls decides which set the numbers land in. The previous values are made
    // current and then applied, which turns them into set 1; the proposed values are made current
    // afterwards and left unapplied, so they are read back as set 2. Applying once more at the end
    // would turn the proposal into the previous set.
    boost::shared_ptr<InkRefinementModel> conversion(const std::string& name, const std::vector<double>& previous,
                                                     const std::vector<double>& proposed)
    {
        auto made = boost::make_shared<InkRefinementModel>(&wizard, ink(name), 0);
        made->solidModel()->setCurrentValues(ColorValues{previous, false});
        // The empty second argument means that no measured colour comes with the values. A test
        // that needs a measured previous set passes a Lab triple here instead.
        made->solidModel()->applyCurrentValues(RefineSolidModel::NoOption, ColorValues{});
        made->solidModel()->setCurrentValues(ColorValues{proposed, false});
        return made;
    }
    // The column showing channel c; -1 without one.
    static int channelColumn(const RSCSpotConversionListModel& model, int c)
    {
        // The position has to be searched for, because a check box column shifts the channels by
        // one and multicolour inks may have no column. The cast yields null for columns of another
        // kind, which skips them.
        for (std::size_t i = 0; i < model.columns().size(); ++i) {
            auto channel = boost::dynamic_pointer_cast<RSCSpotConversionChannelColumnDelegate>(model.columns()[i]);
            if (channel && channel->channelIndex() == c)
                return int(i);
        }
        return -1;
    }

    // Conversions keep working on this object through a raw pointer. As a fixture member it
    // outlives the locals of a test body.
    RefinementTest::TestWizardModel wizard;
    StrategyModelPtr strategy;
    // Number of output inks of the chosen strategy, zero until useStrategy has run. Value vectors
    // need exactly this length, one fraction per ink in the order of outputInks().
    std::size_t channels = 0;
};

TEST_F(RSCSpotConversionsTest, BuildsTheColumnSetFromTheStrategysChannels)
{
    // This strategy is used because exactly one of its inks belongs to the multicolour set, so
    // both the ink without a column and the inks with one are covered.
    useStrategy("Switched Off");
    const auto forMC = strategy->inksForMC();
    ASSERT_EQ(forMC.size(), 1u);
    const auto outputs = strategy->outputInks();
    // clang-format off
    const struct { bool checkable, dropDowns; int channelWidth; } cases[] = {
        {true,  true,  64 + 11},
        {false, false, 64},
    };
    // clang-format on
    for (const auto& c : cases) {
        RSCSpotConversionListModel model(c.checkable, c.dropDowns);
        // The second argument names inks whose columns are to be disabled. Only the first output
        // ink is passed, hence the expectation below that isEnabled() is false for index 0 and
        // true for the other channel columns.
        model.setColumns(strategy, {outputs[0]});
        const auto& columns = model.columns();
        // Check box, name, the channels outside the multicolour set, in
        // strategy, delta E, filler.
        ASSERT_EQ(columns.size(), (c.checkable ? 1u : 0u) + 1u + (channels - 1u) + 3u);
        // Index of the name column: 1 behind a check box, otherwise 0. With four output inks and a
        // check box the count above is 1 + 1 + 3 + 3 = 8 columns.
        const std::size_t first = c.checkable ? 1u : 0u;
        if (c.checkable)
            EXPECT_TRUE(boost::dynamic_pointer_cast<SpotConversionCheckboxColumnDelegate>(columns[0]));
        EXPECT_EQ(columns[first]->title(), translateToQString("SPOT COLOR"));
        EXPECT_EQ(columns[first]->width(), 250);
        for (std::size_t i = 0; i < outputs.size(); ++i) {
            const int at = channelColumn(model, int(i));
            // A multicolour ink must have no column at all, not merely a disabled one, so the
            // search has to come back with -1.
            if (forMC.count(outputs[i])) {
                EXPECT_EQ(at, -1) << i;
                continue;
            }
            ASSERT_GE(at, 0) << i;
            const auto& column = columns[std::size_t(at)];
            // Drop-downs widen a channel column by 11 pixels, from 64 to 75. The width is the same
            // for enabled and disabled channels.
            EXPECT_EQ(column->width(), c.channelWidth);
            EXPECT_EQ(column->isEnabled(), i != 0) << i;
            EXPECT_FALSE(column->isSelectable());
            EXPECT_TRUE(column->title().startsWith("% ")) << column->title().toStdString();
        }
        // The trailing columns are addressed from the end, which stays right whatever the number
        // of channels and with or without the check box: in strategy at size - 3, delta E at size
        // - 2, filler last.
        const auto& inStrategy = columns[columns.size() - 3];
        EXPECT_TRUE(boost::dynamic_pointer_cast<RSCSpotConversionInStrategyColumnDelegate>(inStrategy));
        EXPECT_FALSE(inStrategy->isSelectable());
        const auto& deltaE = columns[columns.size() - 2];
        EXPECT_TRUE(boost::dynamic_pointer_cast<RSCSpotConversionDeltaEColumnDelegate>(deltaE));
        EXPECT_TRUE(deltaE->isSelectable());
        EXPECT_EQ(columns.back()->width(), 14);
    }
}

TEST_F(RSCSpotConversionsTest, EditsOnlyTheNewValuesAndIgnoresNoise)
{
    useStrategy("Map Test");
    std::vector<double> previous(channels, 0.2), proposed(channels, 0.45);
    auto spot = conversion("Deep Red", previous, proposed);
    RSCSpotConversionListModel model(true, true);
    // With no inks named, no channel column is disabled, so a refused edit below comes from the
    // row or the value and not from its column.
    model.setColumns(strategy, {});
    // Rows are inserted in the order of the value sets, so row 0, 1 and 2 show set 0, 1 and 2 of
    // the same conversion.
    model.insertItems(0, {boost::make_shared<RSCSpotConversionItem>(spot, RSCSpotConversionItem::Original),
                          boost::make_shared<RSCSpotConversionItem>(spot, RSCSpotConversionItem::Previous),
                          boost::make_shared<RSCSpotConversionItem>(spot, RSCSpotConversionItem::New)});
    const int column = channelColumn(model, 1);
    ASSERT_GE(column, 0);
    const auto cell = [&](int row) { return model.index(row, column); };

    EXPECT_EQ(model.data(cell(1)).toString().toStdString(), "20.0");
    EXPECT_EQ(model.data(cell(2)).toString().toStdString(), "45.0");
    // Editability is decided per row: the same channel column is read-only for the original and
    // previous rows.
    EXPECT_FALSE(model.flags(cell(1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(cell(0)) & Qt::ItemIsEditable);

    // clang-format off
    const struct { int row; QVariant value; int role; bool accepted; double stored; } cases[] = {
        {2, 45.05, Qt::EditRole,    true,  0.45},
        {2, 45.1,  Qt::EditRole,    true,  0.451},
        {2, 60.0,  Qt::DisplayRole, false, 0.451},
        {1, 60.0,  Qt::EditRole,    false, 0.451},
        {0, 60.0,  Qt::EditRole,    false, 0.451},
        {2, "x",   Qt::EditRole,    false, 0.451},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The cases build on each other. 45.05 is accepted but lies only 0.05 points from the
        // stored 45.0, so 0.45 stays; 45.1 is a full tenth away and is stored as 0.451. The
        // remaining cases are refused for role, row or type and must leave that 0.451 in place.
        EXPECT_EQ(model.setData(cell(c.row), c.value, c.role), c.accepted) << c.row << " " << c.role;
        EXPECT_DOUBLE_EQ(spot->solidModel()->values(2).values[1], c.stored);
        // Checked after each case, because both rows write to one solid model and an edit must not
        // leak into the previous set.
        EXPECT_DOUBLE_EQ(spot->solidModel()->values(1).values[1], 0.2);
    }
    // The other channels keep their values.
    EXPECT_DOUBLE_EQ(spot->solidModel()->values(2).values[0], 0.45);
}

TEST_F(RSCSpotConversionsTest, RowsOfOneConversionShowTheirOwnValueSet)
{
    useStrategy("Map Test");
    std::vector<double> previous(channels, 0.3), proposed(channels, 0.3);
    // One channel above 1.0 is enough to make the whole set a double strike. The other channels
    // stay equal to the previous set, so only channel 0 tells the rows apart.
    proposed[0] = 1.2;
    auto spot = conversion("Deep Red", previous, proposed);
    auto previousRow = boost::make_shared<RSCSpotConversionItem>(spot, RSCSpotConversionItem::Previous);
    auto newRow = boost::make_shared<RSCSpotConversionItem>(spot, RSCSpotConversionItem::New);
    EXPECT_FALSE(newRow->isChecked());
    // The kind doubles as the index into the solid model's values() and deltaE(): 2 is the new
    // set, 1 the previous one.
    EXPECT_EQ(newRow->valuesKind(), 2);

    RSCSpotConversionListModel model(false, false);
    model.setColumns(strategy, {});
    model.insertItems(0, {previousRow, newRow});
    const int name = 0;
    const int deltaE = int(model.columns().size()) - 2;
    EXPECT_EQ(model.data(model.index(0, name)).toString(), model.data(model.index(1, name)).toString());
    EXPECT_EQ(model.data(model.index(0, name)).toString().toStdString(), "Deep Red");
    EXPECT_EQ(model.data(model.index(0, channelColumn(model, 0))).toString().toStdString(), "30.0");
    EXPECT_EQ(model.data(model.index(1, channelColumn(model, 0))).toString().toStdString(), "120.0");

    // Double strike replaces the delta E of the new row only.
    EXPECT_EQ(model.data(model.index(1, deltaE)).toString(), translateToQString("DOUBLE STRIKE"));
    // Only the beginning of the tip is compared, so text following the explanation does not matter
    // here.
    EXPECT_TRUE(model.data(model.index(1, deltaE), Qt::ToolTipRole)
                    .toString()
                    .startsWith(translateToQString("THE CONVERSION HAS VALUES GREATER THAN 100% (DOUBLE STRIKE). "
                                                   "THE DELTA E VALUE CANNOT BE CALCULATED.")));
    const double shown = model.data(model.index(0, deltaE)).toString().toDouble();
    // The cell shows rounded text, so the comparison allows half of a tenth. A delta E of 3.26
    // shown as 3.3 is off by 0.04 and passes.
    EXPECT_NEAR(shown, spot->solidModel()->deltaE(1), 0.05);
    // An invalid foreground means that the cell has no colour of its own and the view's normal
    // text colour is used.
    EXPECT_FALSE(model.data(model.index(0, deltaE), Qt::ForegroundRole).isValid());

    // A measured previous set: its delta E in blue, with the reason in the tip.
    spot->solidModel()->setCurrentValues(ColorValues{previous, false});
    // Applying with a Lab triple turns the previous set into a measured one. The current values
    // were first set back to the previous numbers, which also removes the 1.2 from the new set, as
    // that set is the current one.
    spot->solidModel()->applyCurrentValues(RefineSolidModel::NoOption, ColorValues{{50.0, 0.0, 0.0}, false});
    EXPECT_TRUE(model.data(model.index(0, deltaE), Qt::ForegroundRole).isValid());
    EXPECT_EQ(model.data(model.index(0, deltaE), Qt::ToolTipRole).toString(),
              translateToQString("THE DELTA E IS ACCORDING TO THE MEASUREMENT NOT THE PROFILE"));
    EXPECT_FALSE(model.data(model.index(1, deltaE), Qt::ForegroundRole).isValid());

    // This delegate is asked directly instead of through the list. It takes the kind from the row
    // behind the index, so an index in column 0 serves as well as any other.
    RSCSpotConversionValuesColumnDelegate kinds;
    EXPECT_EQ(kinds.defaultData(model.index(0, 0), Qt::DisplayRole).toString(), translateToQString("PREVIOUS VALUES"));
    EXPECT_EQ(kinds.defaultData(model.index(1, 0), Qt::DisplayRole).toString(), translateToQString("NEW VALUES"));
    EXPECT_FALSE(kinds.defaultData(model.index(1, 0), Qt::ToolTipRole).isValid());
}

// A click on a header sorts the rows; a second click reverses them. The
// channels sort by their previous values, "in colour strategy" puts the
// conversions outside the strategy first, delta E sorts the smallest first.
TEST_F(RSCSpotConversionsTest, HeaderClicksSortTheRowsBothWays)
{
    useStrategy("Map Test");
    std::vector<double> low(channels, 0.1), middle(channels, 0.35), high(channels, 0.6);
    // Red and blue get opposite previous and new values on purpose. Sorting by the new set would
    // produce the reverse order, so the test can tell which set the sort reads.
    auto red = conversion("Deep Red", high, low);
    auto blue = conversion("Sky Blue", low, high);
    auto leaf = conversion("Leaf", middle, middle);
    // Storing an exception is what places a conversion in the colour strategy. Sky Blue is the
    // only one of the three stored here, which the last checks rely on.
    ASSERT_TRUE(strategy->setException(ink("Sky Blue"), middle.data(), 0, nullptr));
    auto shared = boost::make_shared<RSCSpotConversionListModel>(false, false);
    RSCSpotConversionListModel& model = *shared;
    model.setColumns(strategy, {});
    model.insertItems(0, {boost::make_shared<RSCSpotConversionItem>(red, RSCSpotConversionItem::Previous),
                          boost::make_shared<RSCSpotConversionItem>(blue, RSCSpotConversionItem::Previous),
                          boost::make_shared<RSCSpotConversionItem>(leaf, RSCSpotConversionItem::Previous)});
    ColorObjectListView view;
    view.setListModel(shared);
    view.resize(800, 300);
    // The view is sized and shown before clicking because the clicks are aimed at the positions of
    // its header sections.
    view.show();
    const int inStrategy = int(model.columns().size()) - 3, deltaE = inStrategy + 1;
    ASSERT_TRUE(boost::dynamic_pointer_cast<RSCSpotConversionInStrategyColumnDelegate>(
        model.columns()[std::size_t(inStrategy)]));
    const auto shownNames = [&] {
        std::vector<std::string> names;
        // Names are read from the proxy, where sorting rearranges the rows; the list model keeps
        // its insertion order. Column 0 is the name because this model has no check box.
        const QAbstractItemModel* shown = view.proxy();
        for (int r = 0; r < shown->rowCount(); ++r)
            names.push_back(shown->index(r, 0).data().toString().toStdString());
        return names;
    };
    const auto clickHeader = [&](int column) {
        QHeaderView* header = view.horizontalHeader();
        // The middle of the section is hit, since a press near its edge would be taken as the
        // start of a column resize.
        const QPointF at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                         header->height() / 2);
        const QPointF global = header->viewport()->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(header->viewport(), &press);
        // The release carries no pressed buttons, as Qt expects. A header reacts to a click only
        // when press and release fall on the same section, so both events are sent.
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(header->viewport(), &release);
    };
    // The delta E of each row against its strategy's reference.
    std::vector<std::pair<double, std::string>> byDeltaE;
    for (const auto& c : {red, blue, leaf})
        byDeltaE.emplace_back(c->solidModel()->deltaE(RSCSpotConversionItem::Previous), c->ink()->name());
    std::sort(byDeltaE.begin(), byDeltaE.end());
    std::vector<std::string> deltaEOrder;
    for (const auto& [d, name] : byDeltaE)
        deltaEOrder.push_back(name);
    // The three values must differ. With a tie the order of the equal rows would not be fixed, and
    // the descending order need not be the exact reverse of the ascending one.
    ASSERT_LT(byDeltaE[0].first, byDeltaE[1].first);
    ASSERT_LT(byDeltaE[1].first, byDeltaE[2].first);
    std::vector<std::string> deltaEReversed(deltaEOrder.rbegin(), deltaEOrder.rend());

    // Previous values of channel 0 are 0.1 for Sky Blue, 0.35 for Leaf and 0.6 for Deep Red, which
    // gives these two orders.
    const std::vector<std::string> lowFirst{"Sky Blue", "Leaf", "Deep Red"}, highFirst{"Deep Red", "Leaf", "Sky Blue"};
    // clang-format off
    const struct { int column; std::vector<std::string> first, second; } cases[] = {
        {channelColumn(model, 0), lowFirst, highFirst},
        {deltaE, deltaEOrder, deltaEReversed},
    };
    // clang-format on
    for (const auto& c : cases) {
        clickHeader(c.column);
        // The direction has to be read between the clicks, as the second click flips it.
        const Qt::SortOrder firstOrder = view.horizontalHeader()->sortIndicatorOrder();
        const auto once = shownNames();
        clickHeader(c.column);
        const auto twice = shownNames();
        // The header starts either way; whichever it shows, the rows follow it.
        if (firstOrder == Qt::AscendingOrder) {
            EXPECT_EQ(once, c.first) << c.column;
            EXPECT_EQ(twice, c.second) << c.column;
        } else {
            EXPECT_EQ(once, c.second) << c.column;
            EXPECT_EQ(twice, c.first) << c.column;
        }
    }
    // Outside the strategy first, ascending; the strategy's own last.
    view.sortByColumn(inStrategy, Qt::AscendingOrder);
    // Only the position of Sky Blue is checked. The other two both lie outside the strategy and
    // compare equal, so their order among themselves is left open.
    EXPECT_EQ(shownNames().back(), "Sky Blue");
    view.sortByColumn(inStrategy, Qt::DescendingOrder);
    EXPECT_EQ(shownNames().front(), "Sky Blue");
}

TEST_F(RSCSpotConversionsTest, ColumnsMakeTheirOwnItemDelegates)
{
    useStrategy("Map Test");
    auto shared = boost::make_shared<RSCSpotConversionListModel>(false, true);
    auto& model = *shared;
    model.setColumns(strategy, {});
    ColorObjectListView view;
    view.setListModel(shared);
    const auto name = model.columns()[0];
    // The pointer is declared after the view and so deletes the delegate first. A QObject
    // destroyed before its parent leaves the parent's list of children, which rules out a second
    // delete.
    std::unique_ptr<QAbstractItemDelegate> nameDelegate(name->createItemDelegate(&view));
    EXPECT_TRUE(dynamic_cast<RSCSpotConversionNameItemDelegate*>(nameDelegate.get()));
    auto channel = boost::dynamic_pointer_cast<RSCSpotConversionChannelColumnDelegate>(
        model.columns()[std::size_t(channelColumn(model, 0))]);
    ASSERT_TRUE(channel);
    std::unique_ptr<QAbstractItemDelegate> channelDelegate(channel->createItemDelegate(&view));
    auto* spin = dynamic_cast<RSCSpotConversionChannelItemDelegate*>(channelDelegate.get());
    ASSERT_TRUE(spin);
    // The delegate refers back to the column that made it, which is how it knows its channel. Here
    // the column stays alive through the shared pointer.
    EXPECT_EQ(spin->column(), channel.get());
    EXPECT_TRUE(spin->commitOnValueChange());
    // An invalid index is passed on purpose: range, step and alignment must not depend on a cell.
    std::unique_ptr<QWidget> editor(spin->createEditor(&view, QStyleOptionViewItem(), QModelIndex()));
    auto* box = qobject_cast<QDoubleSpinBox*>(editor.get());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->decimals(), 1);
    EXPECT_DOUBLE_EQ(box->minimum(), 0.0);
    // The editor works in percent, so 200 stands for the stored fraction 2.0, the double strike
    // limit. One decimal matches the tenth of a point that counts as an edit.
    EXPECT_DOUBLE_EQ(box->maximum(), 200.0);
    EXPECT_DOUBLE_EQ(box->singleStep(), 0.5);
    EXPECT_TRUE(box->isAccelerated());
    EXPECT_TRUE(box->alignment() & Qt::AlignRight);
    EXPECT_FALSE(channel->headerPixmap().isNull());

    const auto deltaE = model.columns()[model.columns().size() - 2];
    EXPECT_EQ(deltaE->headerPixmapMargin(), 7);
}

// The editor as the program's model feeds it: the cell's text in the user's
// locale ("26,3"), never read as 0, and what the user types taken in either
// decimal sign.
TEST_F(RSCSpotConversionsTest, ChannelEditorOpensAtTheShownValueAndTakesWhatIsTypedInEveryLocale)
{
    useStrategy("Map Test");
    const QLocale locales[] = {QLocale::c(), QLocale(QLocale::German, QLocale::Germany),
                               QLocale(QLocale::French, QLocale::France)};
    for (const QLocale& locale : locales) {
        // The default locale applies to QLocale objects and widgets created afterwards, so it is
        // switched before the model, the view and the editor are built.
        QLocale::setDefault(locale);
        std::vector<double> previous(channels, 0.2), proposed(channels, 0.263);
        auto spot = conversion("Deep Red", previous, proposed);
        auto shared = boost::make_shared<RSCSpotConversionListModel>(false, true);
        shared->setColumns(strategy, {});
        shared->insertItems(0, {boost::make_shared<RSCSpotConversionItem>(spot, RSCSpotConversionItem::New)});
        ColorObjectListView view;
        view.setListModel(shared);
        const int column = channelColumn(*shared, 1);
        ASSERT_GE(column, 0);
        const QModelIndex cell = shared->index(0, column);
        // The edit role delivers formatted text, not a number: 0.263 becomes "26.3" in the C
        // locale and "26,3" in German. Qt's plain string to double conversion accepts only the
        // point and would return 0 for the latter.
        ASSERT_EQ(shared->data(cell, Qt::EditRole).toString(), locale.toString(26.3, 'f', 1));
        auto channel =
            boost::dynamic_pointer_cast<RSCSpotConversionChannelColumnDelegate>(shared->columns()[std::size_t(column)]);
        ASSERT_TRUE(channel);
        std::unique_ptr<QAbstractItemDelegate> delegate(channel->createItemDelegate(&view));
        auto* spin = dynamic_cast<RSCSpotConversionChannelItemDelegate*>(delegate.get());
        ASSERT_TRUE(spin);
        std::unique_ptr<QWidget> editor(spin->createEditor(&view, QStyleOptionViewItem(), cell));
        auto* box = qobject_cast<QDoubleSpinBox*>(editor.get());
        ASSERT_TRUE(box);
        spin->setEditorData(box, cell);
        EXPECT_DOUBLE_EQ(box->value(), 26.3) << locale.name().toStdString();
        EXPECT_EQ(box->text(), locale.toString(26.3, 'f', 1));
        // Committing an untouched editor must write back nothing new; the display rounding must
        // not alter the stored fraction.
        spin->setModelData(box, shared.get(), cell);
        EXPECT_DOUBLE_EQ(spot->solidModel()->values(2).values[1], 0.263) << "opening is no edit";
        const struct
        {
            const char* typed;
            double stored;
        } typings[] = {{"30,5", 0.305}, {"15.5", 0.155}};
        for (const auto& t : typings) {
            // Selecting the whole text first makes the typed keys replace the old number instead
            // of being inserted into it.
            box->selectAll();
            QTest::keyClicks(box, t.typed);
            // Return makes the spin box interpret its text, so the value is settled before
            // setModelData reads it.
            QTest::keyClick(box, Qt::Key_Return);
            spin->setModelData(box, shared.get(), cell);
            EXPECT_NEAR(spot->solidModel()->values(2).values[1], t.stored, 1e-12)
                << locale.name().toStdString() << " " << t.typed;
        }
        // A refused text leaves the value the user last gave.
        box->selectAll();
        QTest::keyClicks(box, "1.000,5");
        spin->setModelData(box, shared.get(), cell);
        // The stored value before this step is 0.155. Just a value above zero is demanded, because
        // how many of these keystrokes are accepted may differ with the locale.
        EXPECT_GT(spot->solidModel()->values(2).values[1], 0.0);
    }
    // The default locale is shared by the whole process, and other tests compare texts such as
    // "20.0" that need the decimal point.
    QLocale::setDefault(QLocale::c());
}

TEST(RSCSpotConversionEdits, MarkChannelsEditedByATenthOfAPercentagePoint)
{
    // clang-format off
    const struct { double value, original; bool edited; } cases[] = {
        {0.2,    0.2,   false},
        {0.2005, 0.2,   false},
        {0.1991, 0.2,   false},
        {0.201,  0.2,   true},
        {0.1989, 0.2,   true},
        {1.5,    0.2,   true},
        {0.0,    0.001, true},
        // A tenth typed over a whole tenth: 9.1 - 9.0 is a hair short of
        // 0.1 in binary, and still an edit.
        {0.091,  0.09,  true},
        {0.226,  0.227, true},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(isChannelValueEdited(c.value, c.original), c.edited) << c.value << " " << c.original;
}

TEST_F(RSCSpotConversionsTest, TakesATenthOfAPercentTypedOverAWholeTenth)
{
    useStrategy("Map Test");
    std::vector<double> previous(channels, 0.2), proposed(channels, 0.09);
    auto spot = conversion("Deep Red", previous, proposed);
    RSCSpotConversionListModel model(false, false);
    model.setColumns(strategy, {});
    model.insertItems(0, {boost::make_shared<RSCSpotConversionItem>(spot, RSCSpotConversionItem::New)});
    const QModelIndex cell = model.index(0, channelColumn(model, 1));
    // setData takes percent and stores a fraction: 9.1 becomes 0.091, one tenth above 0.09.
    ASSERT_TRUE(model.setData(cell, 9.1, Qt::EditRole));
    EXPECT_NEAR(spot->solidModel()->values(2).values[1], 0.091, 1e-12);
    // Spin-box rounding stays no edit.
    ASSERT_TRUE(model.setData(cell, 9.15, Qt::EditRole));
    // 9.15 is only 0.05 points from the stored 9.1. The call still reports success, but the stored
    // fraction does not move.
    EXPECT_NEAR(spot->solidModel()->values(2).values[1], 0.091, 1e-12);
}

TEST_F(RSCSpotConversionsTest, NeverMarksTheOriginalRowOrAChannelWithoutOriginal)
{
    useStrategy("Map Test");
    std::vector<double> previous(channels, 0.2), proposed(channels, 0.6);
    auto spot = conversion("Deep Red", previous, proposed);
    RSCSpotConversionListModel model(false, false);
    model.setColumns(strategy, {});
    model.insertItems(0, {boost::make_shared<RSCSpotConversionItem>(spot, RSCSpotConversionItem::Original),
                          boost::make_shared<RSCSpotConversionItem>(spot, RSCSpotConversionItem::New)});
    for (int c = 0; c < int(channels); ++c) {
        // The index only supplies the row and the channel is passed separately, so column 0 can be
        // used for all channels.
        EXPECT_FALSE(isSpotConversionChannelEdited(model.index(0, 0), c));
        // A conversion made without original values has nothing to compare with.
        EXPECT_EQ(isSpotConversionChannelEdited(model.index(1, 0), c), !spot->solidModel()->values(0).values.empty());
    }
}

TEST_F(RSCSpotConversionsTest, OffersTheDropDownOnlyForUsedMulticolourChannels)
{
    useStrategy("Switched Off");
    const auto outputs = strategy->outputInks();
    const auto forMC = strategy->inksForMC();
    int mc = -1, other = -1;
    // The conditional selects which variable receives the index, so one pass finds a channel of
    // each sort; a later match overwrites an earlier one. Both start at -1, which the asserts
    // below would catch.
    for (std::size_t i = 0; i < outputs.size(); ++i)
        (forMC.count(outputs[i]) ? mc : other) = int(i);
    ASSERT_GE(mc, 0);
    ASSERT_GE(other, 0);
    std::vector<double> used(channels, 0.4), unused(channels, 0.4);
    unused[std::size_t(mc)] = 0.0;
    RSCSpotConversionListModel model(false, true);
    model.setColumns(strategy, {});
    const auto dd = RSCSpotConversionChannelColumnDelegate::DropDown;
    // clang-format off
    const struct { const std::vector<double>* previous; int channel; int flags; bool arrow; } cases[] = {
        {&used,   mc,    dd, true},
        {&used,   mc,    0,  false},
        {&unused, mc,    dd, false},
        {&used,   other, dd, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Both sets get the same numbers, so the answer does not depend on whether the previous or
        // the new values are looked at.
        auto spot = conversion("Deep Red", *c.previous, *c.previous);
        model.clear();
        model.insertItems(0, {boost::make_shared<RSCSpotConversionItem>(spot, RSCSpotConversionItem::New)});
        // Three conditions must hold together: the drop-down flag is given, the channel is a
        // multicolour one and its value is above zero. Each false case breaks exactly one of them.
        EXPECT_EQ(hasSpotConversionDropDown(model.index(0, 0), c.channel, c.flags), c.arrow)
            << c.channel << " " << c.flags;
    }
}

TEST_F(RSCSpotConversionsTest, DeltaECellKeepsItsTextInLineWithAnIcon)
{
    useStrategy("Map Test");
    std::vector<double> previous(channels, 0.3), proposed(channels, 0.3);
    // 150 percent makes the new row a double strike, which brings the warning icon; the previous
    // row at 30 percent has none.
    proposed[0] = 1.5;
    auto spot = conversion("Deep Red", previous, proposed);
    RSCSpotConversionListModel model(false, false);
    model.setColumns(strategy, {});
    model.insertItems(0, {boost::make_shared<RSCSpotConversionItem>(spot, RSCSpotConversionItem::Previous),
                          boost::make_shared<RSCSpotConversionItem>(spot, RSCSpotConversionItem::New)});
    const int deltaE = int(model.columns().size()) - 2;
    const auto column = model.columns()[std::size_t(deltaE)];
    const auto plain = column->data(model.index(0, deltaE), Qt::DecorationRole).value<QPixmap>();
    const auto warned = column->data(model.index(1, deltaE), Qt::DecorationRole).value<QPixmap>();
    // A row without a warning returns a blank pixmap of icon size instead of nothing. The
    // decoration then takes the same room in both rows and the right-aligned texts line up.
    EXPECT_EQ(plain.size(), emptyIconPixmap().size());
    EXPECT_FALSE(warned.isNull());
    EXPECT_EQ(model.data(model.index(0, deltaE), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
}

// The swatches of the name cell: the target colour, and the row's colour
// unless an untouched conversion is left out of the output.
TEST_F(RSCSpotConversionsTest, NameCellPaintsTargetAndConvertedSwatches)
{
    useStrategy("Map Test");
    std::vector<double> previous(channels, 0.0), proposed(channels, 0.0);
    // Previous and new values put full ink on different channels, so painting the swatch from the
    // wrong set would show another colour.
    previous[0] = 1.0;
    proposed[1] = 1.0;
    auto spot = conversion("Deep Red", previous, proposed);
    auto shared = boost::make_shared<RSCSpotConversionListModel>(false, false);
    auto& model = *shared;
    model.setColumns(strategy, {});
    model.insertItems(0, {boost::make_shared<RSCSpotConversionItem>(spot, RSCSpotConversionItem::New)});
    ColorObjectListView view;
    view.setListModel(shared);
    RSCSpotConversionNameItemDelegate delegate(&view);

    // In this format pixel() returns an opaque colour value that can be compared directly with
    // QColor::rgb(). The white fill makes a missing swatch stand out.
    QImage image(250, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 250, 30);
        option.state = QStyle::State_Enabled;
        delegate.paint(&painter, option, model.index(0, 0));
    }
    const auto expected = [](const double* lab) {
        double rgb[3] = {0.0, 0.0, 0.0};
        ColorLibraryContext::instance().labToRgb(lab, rgb, 1);
        // Scales 0..1 to 0..255 by truncation. The factor just below 256 keeps 1.0 at 255 instead
        // of overflowing to 256, and 0.5 becomes 127.
        return QColor(int(rgb[0] * 255.9999), int(rgb[1] * 255.9999), int(rgb[2] * 255.9999)).rgb();
    };
    double target[3], converted[3];
    ASSERT_TRUE(strategy->referenceLab(ink("Deep Red"), target));
    ASSERT_TRUE(strategy->exceptionLab(proposed, converted, nullptr));
    // top = 0 + 30 / 2 - 8 = 7; the squares span x 4..19 and 20..35.
    EXPECT_EQ(image.pixel(4, 7), expected(target));
    // The opposite corner of a 16 pixel square: 4 + 15 = 19 and 7 + 15 = 22. Together with pixel
    // 20 below it pins down the border between the two swatches.
    EXPECT_EQ(image.pixel(19, 22), expected(target));
    EXPECT_EQ(image.pixel(20, 7), expected(converted));
    EXPECT_EQ(image.pixel(35, 22), expected(converted));
    EXPECT_TRUE(showsConvertedSwatch(model.index(0, 0)));
}

TEST_F(RSCSpotConversionsTest, HidesTheConvertedSwatchOnlyForUntouchedNotInOutputExceptions)
{
    useStrategy("Map Test");
    auto spot = boost::make_shared<InkRefinementModel>(&wizard, ink("Deep Red"), 0);
    // Taken as a copy, so it can restore the untouched state after the current values have been
    // changed.
    const auto original = spot->solidModel()->values(0);
    RSCSpotConversionListModel model(false, false);
    model.setColumns(strategy, {});
    model.insertItems(0, {boost::make_shared<RSCSpotConversionItem>(spot, RSCSpotConversionItem::Original)});
    const std::vector<double> exceptionValues(channels, 0.3);
    // clang-format off
    const struct { int exceptionType; bool edited; bool shown; } cases[] = {
        {-1, false, true},
        {0,  false, true},
        {4,  false, false},
        {4,  true,  true},
    };
    // clang-format on
    for (const auto& c : cases) {
        // -1 stands for no exception stored. That case has to come first, because an exception
        // stays in the strategy for the cases after it.
        if (c.exceptionType >= 0)
            ASSERT_TRUE(strategy->setException(ink("Deep Red"), exceptionValues.data(), c.exceptionType, nullptr));
        // The row is of the original kind, yet editing the conversion's current values brings the
        // swatch back for type 4. What counts is whether the conversion was touched, not which set
        // the row shows.
        spot->solidModel()->setCurrentValues(c.edited ? ColorValues{std::vector<double>(channels, 0.9), false}
                                                      : original);
        EXPECT_EQ(showsConvertedSwatch(model.index(0, 0)), c.shown) << c.exceptionType << " " << c.edited;
    }
}

} // namespace
