/*
 * Checks the column delegates of the press and configuration lists by asking them for role data
 * directly, without showing a list. Tests append rows to one item model, then read text, brushes
 * and pixmaps through defaultData, the sort order through compare, and the status picture through
 * configurationStatusPixmap. A row may hold a press, a configuration or a null object, and
 * configurationOfIndex turns each into the configuration to show, or into none. Where a status
 * matters, a recording history is installed as the global press history and taken out again at the
 * end of the test.
 */
#include "DigitalPresses/DigitalPressColumns.h"
#include "DigitalPresses/UnfinishedPressTasks.h"
#include "DigitalPresses/tests/ObjectRows.h"
#include "DigitalPresses/tests/PressSessionFixture.h"

#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "View/ColorObjectItem.h"
#include "Widgets/ItemDelegates.h"
#include "Widgets/ListQtModel.h"

#include <QBrush>
#include <QPixmap>
#include <QTableView>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace PressSessionsTest;

class PressColumnsTest : public SessionTest
{
protected:
    // Tests hold several of these indexes at once. A plain QModelIndex is not adjusted when rows
    // move, so new rows have to go below the existing ones.
    QModelIndex row(const boost::shared_ptr<ColorObjectModel>& object) { return appendObjectRow(m_model, object); }
    // An invalid QVariant converts to an empty string, so an isEmpty check on this result covers
    // both "no data" and "empty text".
    static QString display(const ColumnDelegate& column, const QModelIndex& index)
    {
        return column.defaultData(index, Qt::DisplayRole).toString();
    }
    QStandardItemModel m_model;
};

TEST_F(PressColumnsTest, ColumnsHaveTheirTitlesAndWidths)
{
    // clang-format off
    const struct { DigitalPressColumnPtr column; const char* title; int width; } cases[] = {
        {createDigitalPressPrintDimensionsColumnDelegate(), "PRINT DIMENSIONS",   120},
        {createDigitalPressInkTypeColumnDelegate(),         "INK TYPE",           120},
        {createDigitalPressInkLimitationColumnDelegate(),   "INK LIMITATION SET", 150},
        {createDigitalPressProfileColumnDelegate(),         "PROFILE NAME",       200},
        {createDigitalPressInkSetColumnDelegate(),          "INK SET",            120},
        {createDigitalPressScreeningColumnDelegate(),       "SCREENING",          120},
        {createDigitalPressLastActionColumnDelegate(),      "LAST ACTION",        100},
        {createDigitalPressStatusColumnDelegate(),          "STATUS",              50},
        {createDigitalPressSubstrateColumnDelegate(),       "SUBSTRATE",          250},
        {createDigitalPressTypeColumnDelegate(),            "TYPE",               150},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(c.column->title(), c.title);
        EXPECT_EQ(c.column->width(), c.width) << c.title;
    }
}

TEST_F(PressColumnsTest, APressRowShowsItsCurrentConfiguration)
{
    // The qualification is needed: inside its own initializer the local name press already hides
    // the fixture's method.
    const auto press = this->press("WS-1");
    const auto current = press->currentCalibration();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->cmsId(), 2);
    const QModelIndex pressRow = row(press);
    const QModelIndex other = row(configuration("WS-1", 1));
    // A press row resolves to its current configuration, here 2, while a configuration row
    // resolves to itself, here 1, whether or not it is current.
    EXPECT_EQ(configurationOfIndex(pressRow), current);
    EXPECT_EQ(configurationOfIndex(other), configuration("WS-1", 1));
    // A row with a null object and an invalid index both give a null configuration, so callers
    // have to test the result before using it.
    EXPECT_FALSE(configurationOfIndex(row(nullptr)));
    EXPECT_FALSE(configurationOfIndex(QModelIndex()));

    DigitalPressScreeningColumnDelegate screening;
    DigitalPressInkSetColumnDelegate inkSet;
    DigitalPressInkTypeColumnDelegate inkType;
    DigitalPressSubstrateColumnDelegate substrate;
    // Both kinds of row pass through the same expectations: a press row must show exactly what its
    // current configuration would show.
    for (const QModelIndex& index : {pressRow, other}) {
        const auto c = configurationOfIndex(index);
        EXPECT_EQ(display(screening, index).toStdString(), c->screeningDisplayName());
        EXPECT_EQ(display(inkSet, index).toStdString(), c->inkSetName());
        EXPECT_EQ(display(inkType, index).toStdString(), c->inkTypeDisplayName());
        EXPECT_EQ(display(substrate, index).toStdString(), c->substrateDisplayName());
    }
    EXPECT_FALSE(inkType.defaultData(other, Qt::ToolTipRole).isValid());
    DigitalPressTypeColumnDelegate type;
    EXPECT_EQ(display(type, pressRow).toStdString(), press->pressType());
    // The type belongs to the press, so a configuration row leaves this column empty although its
    // press has a type.
    EXPECT_TRUE(display(type, other).isEmpty());
}

TEST_F(PressColumnsTest, ProfileAndInkLimitShowWhatIsMissingInGrey)
{
    // The two columns vary independently. WS-1 1 lacks both values, WS-1 2 has both, and OTHER-2 5
    // has a profile on a press that takes no ink limitation, which reads differently from a
    // limitation that is merely not set.
    DigitalPressInkLimitationColumnDelegate limit;
    DigitalPressProfileColumnDelegate profile;
    // clang-format off
    const struct { const char* press; int cms; const char* limitText; bool limitGrey; bool noProfile; } cases[] = {
        {"WS-1",    1, "<NONE>",           true,  true},
        {"WS-1",    2, "Limit 300",        false, false},
        {"OTHER-2", 5, "<NOT APPLICABLE>", true,  false},
    };
    // clang-format on
    for (const auto& c : cases) {
        const QModelIndex index = row(configuration(c.press, c.cms));
        EXPECT_EQ(display(limit, index), c.limitText) << c.cms;
        // Without a foreground value the variant yields a default QBrush, which differs from the
        // grey one. The comparison is therefore false both for "no brush" and for another colour.
        EXPECT_EQ(limit.defaultData(index, Qt::ForegroundRole).value<QBrush>() == QBrush(Qt::gray), c.limitGrey)
            << c.cms;
        const auto model = profileOfIndex(index);
        EXPECT_EQ(!model, c.noProfile) << c.cms;
        EXPECT_EQ(display(profile, index), model ? QString::fromStdString(model->name()) : QString("<NONE>"));
        EXPECT_EQ(profile.defaultData(index, Qt::ForegroundRole).value<QBrush>() == QBrush(Qt::gray), c.noProfile);
    }
    // A row without any configuration still reads as a missing profile here, whereas the print
    // dimensions column stays empty for such a row.
    EXPECT_EQ(display(profile, row(nullptr)), "<NONE>");
}

TEST_F(PressColumnsTest, OnlyTheCurrentConfigurationCarriesTheFlag)
{
    DigitalPressSubstrateColumnDelegate substrate;
    const QPixmap current = substrate.defaultData(row(configuration("WS-1", 2)), Qt::DecorationRole).value<QPixmap>();
    const QPixmap other = substrate.defaultData(row(configuration("WS-1", 3)), Qt::DecorationRole).value<QPixmap>();
    // The place holder has to be a real pixmap of icon size, since a view reserves room for a
    // decoration only when it gets one. Pixel (8, 8) is the middle of the 16 by 16 area.
    EXPECT_EQ(other.size(), QSize(16, 16));
    EXPECT_EQ(other.toImage().pixelColor(8, 8).alpha(), 0) << "a transparent place holder";
    EXPECT_FALSE(current.isNull());
    EXPECT_NE(current.toImage().pixelColor(8, 8).alpha(), 0);
    EXPECT_FALSE(substrate.defaultData(row(press("WS-1")), Qt::DecorationRole).isValid()) << "not on a press row";
}

TEST_F(PressColumnsTest, StatusOrderPutsRowsWithoutConfigurationFirst)
{
    // A calibrated configuration with its profile is in order (status 0).
    ModelsTest::RecordingPressHistory history;
    history.status = 0;
    // The global keeps a bare pointer to a local object, hence the reset to null before the test
    // ends.
    setPressDeviceHistory(&history);
    DigitalPressStatusColumnDelegate status;
    const QModelIndex none = row(nullptr);
    const QModelIndex unprofiled = row(configuration("WS-1", 1));
    const QModelIndex profiled = row(configuration("WS-1", 2));
    // The order expected below rests on the profiled row having the lower status, so this is
    // established first.
    ASSERT_LT(configurationOfIndex(profiled)->profileStatus(), configurationOfIndex(unprofiled)->profileStatus());
    // compare works as a "less than", not as a three-way result: 1 means the left row comes first,
    // 0 means it does not. Two equal rows must give 0 both ways, as sorting needs a strict order.
    EXPECT_EQ(status.compare(none, unprofiled), 1);
    EXPECT_EQ(status.compare(unprofiled, none), 0);
    EXPECT_EQ(status.compare(none, none), 0);
    EXPECT_EQ(status.compare(profiled, unprofiled), 1);
    EXPECT_EQ(status.compare(unprofiled, profiled), 0);
    setPressDeviceHistory(nullptr);
}

TEST_F(PressColumnsTest, PrintDimensionsFollowTheDisplayUnit)
{
    DigitalPressPrintDimensionsColumnDelegate dimensions;
    const QModelIndex index = row(configuration("WS-1", 1));
    // The expected text is built with the same formatter, so the check holds for whichever unit is
    // in force.
    EXPECT_EQ(display(dimensions, index), formatPrintDimensions(configuration("WS-1", 1)->printDimensions()));
    EXPECT_TRUE(display(dimensions, row(nullptr)).isEmpty());
}

TEST_F(PressColumnsTest, StatusIconFollowsTheConfigurationStatus)
{
    ModelsTest::RecordingPressHistory history;
    setPressDeviceHistory(&history);
    // QPixmap has no equality operator, so pictures are compared as images, by their pixels.
    const auto picture = [](const char* path) { return QPixmap(QString::fromLatin1(path)).toImage(); };
    // WS-1 2 has a profile, so the history decides; WS-1 1 has none (new).
    // clang-format off
    const struct { int historyStatus; int cms; const char* path; } cases[] = {
        {0, 2, ":/status-ok-16h.png"},
        {2, 2, ":/status-nok-16h.png"},
        {7, 2, nullptr},
        {0, 1, ":/status-new-16h.png"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The first three cases use the same configuration with statuses 0, 2 and 7, so a picture
        // remembered from an earlier call would fail here.
        history.status = c.historyStatus;
        const QPixmap shown = configurationStatusPixmap(row(configuration("WS-1", c.cms)));
        if (c.path) {
            // Two null images compare equal, so a wrong resource path could pass unnoticed without
            // this check.
            ASSERT_FALSE(shown.isNull()) << c.path;
            EXPECT_EQ(shown.toImage(), picture(c.path)) << c.path;
        } else {
            EXPECT_TRUE(shown.isNull()) << c.historyStatus;
        }
    }
    // Group headers, empty rows and invalid indexes show nothing.
    history.status = 0;
    const QModelIndex header = row(configuration("WS-1", 2));
    // The row still holds a configuration that gave the ok picture above; only the group flags now
    // suppress it.
    m_model.setData(header, 4 | 1, GroupFlagsRole);
    EXPECT_TRUE(configurationStatusPixmap(header).isNull());
    EXPECT_TRUE(configurationStatusPixmap(row(nullptr)).isNull());
    EXPECT_TRUE(configurationStatusPixmap(QModelIndex()).isNull());
    // The column draws through its own item delegate.
    QTableView view;
    // Declared after the view and so destroyed before it: a QObject deleted first leaves its
    // parent's child list and is not deleted a second time. The delegate also has to outlive the
    // temporary column that made it.
    std::unique_ptr<QAbstractItemDelegate> delegate(
        createDigitalPressStatusColumnDelegate()->createItemDelegate(&view));
    EXPECT_NE(dynamic_cast<AlignedIconItemDelegate*>(delegate.get()), nullptr);
    setPressDeviceHistory(nullptr);
}

} // namespace
