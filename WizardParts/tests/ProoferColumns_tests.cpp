#include "WizardParts/ProoferColumns.h"
#include "WizardParts/tests/RefinementFixture.h"

#include "IncompleteWork/IncompleteWorkModel.h"
#include "IncompleteWork/RefineInksRecord.h"
#include "View/ActionLock.h"
#include "View/ColorObjectItem.h"

#include <boost/make_shared.hpp>

#include <QAction>
#include <QBrush>
#include <QStandardItemModel>

namespace {

using RefinementTest::DeviceConnection;
using RefinementTest::makeProofer;

class ProoferColumnsTest : public RefinementTest::RefinementModelTest
{
protected:
    // One row per proofer (null: a row without one).
    QModelIndex row(const boost::shared_ptr<ProoferModel>& proofer)
    {
        auto* item = new QStandardItem;
        if (proofer)
            item->setData(QVariant::fromValue(makeColorObjectItem(proofer)), ColorObjectItemRole);
        m_model.appendRow(item);
        return m_model.index(m_model.rowCount() - 1, 0);
    }
    QStandardItemModel m_model;
};

TEST_F(ProoferColumnsTest, ColumnsHaveTheirTitlesAndWidths)
{
    // clang-format off
    const struct { boost::shared_ptr<ColumnDelegate> column; const char* title; int width; int resize; } cases[] = {
        {boost::make_shared<ProoferNameColumnDelegate>(), "PROOFER NAME", 250, -1},
        {boost::make_shared<ProoferLastRecalibrateColumnDelegate>(), "LAST RECALIBRATED ON", 250, -1},
        {boost::make_shared<ProoferLastSetupStatusColumnDelegate>(), "STATUS", 50, 2},
        {boost::make_shared<ProoferInkSetColumnDelegate>(), "INK SET", 200, -1},
        {boost::make_shared<ProoferOutputProfileColumnDelegate>(), "OUTPUT PROFILE NAME", 300, -1},
        {boost::make_shared<ProoferUnfinishedTasksColumnDelegate>(), "", 24, 2},
        {boost::make_shared<ProoferQlfFileNameColumnDelegate>(), "QLF FILENAME", 120, -1},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(c.column->title(), QString::fromLatin1(c.title));
        EXPECT_EQ(c.column->width(), c.width) << c.title;
        if (c.resize >= 0)
            EXPECT_EQ(c.column->resizeMode(), c.resize) << c.title;
    }
    EXPECT_EQ(ProoferLastSetupStatusColumnDelegate().alignment(), int(Qt::AlignCenter));
    EXPECT_EQ(ProoferOutputProfileColumnDelegate().headerPixmapMargin(), 7);
}

TEST_F(ProoferColumnsTest, SetupTextAndStatusIconFollowTheLastSetup)
{
    // clang-format off
    const struct { const char* name; std::function<void(DeviceConnection&)> set; const char* prefix; const char* icon; }
        cases[] = {
        {"no profile", [](DeviceConnection& c) { c.profile = ""; }, "NO PROFILE ATTACHED", ":/status-new-16h.png"},
        {"history unreadable", [](DeviceConnection& c) { c.station = -1; },
         "ERROR GETTING SETUP DATA FOR THIS PROOFER", ":/status-new-16h.png"},
        {"profiled, no history", [](DeviceConnection&) {}, "PROFILED ON: ", ":/status-ok-16h.png"},
    };
    // clang-format on
    ProoferLastRecalibrateColumnDelegate column;
    for (const auto& c : cases) {
        const QModelIndex index = row(makeProofer(c.set));
        EXPECT_TRUE(column.defaultData(index, Qt::DisplayRole).toString().startsWith(QString::fromLatin1(c.prefix)))
            << c.name << ": " << column.defaultData(index, Qt::DisplayRole).toString().toStdString();
        EXPECT_EQ(prooferSetupStatusPixmapPath(index), QString::fromLatin1(c.icon)) << c.name;
    }
    EXPECT_EQ(prooferSetupStatusPixmapPath(row(nullptr)), QStringLiteral(":/status-new-16h.png"));
    EXPECT_FALSE(column.defaultData(row(nullptr), Qt::DisplayRole).isValid());
}

TEST_F(ProoferColumnsTest, StatusSortPutsRowsWithoutSetupFirst)
{
    ProoferLastSetupStatusColumnDelegate column;
    const QModelIndex none = row(nullptr);
    const QModelIndex unreadable = row(makeProofer([](DeviceConnection& c) { c.station = -1; }));
    const QModelIndex never = row(makeProofer([](DeviceConnection& c) { c.profile = ""; }));
    const QModelIndex profiled = row(makeProofer([](DeviceConnection&) {}));
    const QModelIndex order[] = {none, unreadable, never, profiled};
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b) {
            EXPECT_EQ(column.compare(order[a], order[b]), 1) << a << " before " << b;
            EXPECT_EQ(column.compare(order[b], order[a]), 0) << b << " after " << a;
        }
}

TEST_F(ProoferColumnsTest, StatusSortPutsTheLatestSuccessfulSetupFirst)
{
    // Without a history a proofer's set-up is its output profile's making:
    // "Proof Paper" was made in March 2013, the ICC profile "Offset CMYK"
    // on the day its header gives, the day the settings were built.
    ProoferLastSetupStatusColumnDelegate column;
    const QModelIndex older = row(makeProofer([](DeviceConnection&) {}));
    const QModelIndex newer = row(makeProofer([](DeviceConnection& c) { c.profile = "Offset CMYK"; }));
    ASSERT_EQ(prooferSetupStatusPixmapPath(older), QStringLiteral(":/status-ok-16h.png"));
    ASSERT_EQ(prooferSetupStatusPixmapPath(newer), QStringLiteral(":/status-ok-16h.png"));
    const QString olderText = ProoferLastRecalibrateColumnDelegate().defaultData(older, Qt::DisplayRole).toString();
    ASSERT_TRUE(olderText.startsWith(QStringLiteral("PROFILED ON: ")) && olderText.contains(QStringLiteral("13")))
        << olderText.toStdString();
    EXPECT_EQ(column.compare(newer, older), 1);
    EXPECT_EQ(column.compare(older, newer), 0);
    // One as late as the other sorts before it.
    EXPECT_EQ(column.compare(older, older), 1);
}

TEST_F(ProoferColumnsTest, OutputProfileAndQlfProblemsShowAsWarnings)
{
    // clang-format off
    const struct { const char* name; std::function<void(DeviceConnection&)> set; const char* display;
                   const char* problem; bool gray; } cases[] = {
        {"matching", [](DeviceConnection&) {}, "Proof Paper", "", false},
        {"case only", [](DeviceConnection& c) { c.qlf = "PROOF.QLF"; }, "Proof Paper", "", false},
        {"other qlf", [](DeviceConnection& c) { c.qlf = "other.qlf"; }, "Proof Paper",
         "THE OUTPUT PROFILE HAS A DIFFERENT QLF FILE SET", false},
        {"no qlf in profile", [](DeviceConnection& c) { c.profile = "Offset CMYK"; }, "Offset CMYK",
         "THE OUTPUT PROFILE DOES NOT HAVE AN QLF FILE SET", false},
        {"missing profile", [](DeviceConnection& c) { c.profile = "Gone Paper"; }, "Gone Paper",
         "THE ASSIGNED PROFILE DOES NOT EXIST IN THE DATABASE.", true},
        {"no profile", [](DeviceConnection& c) { c.profile = ""; }, "<NONE>", "", true},
    };
    // clang-format on
    ProoferOutputProfileColumnDelegate column;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QModelIndex index = row(makeProofer(c.set));
        EXPECT_EQ(column.defaultData(index, Qt::DisplayRole).toString(), QString::fromLatin1(c.display));
        EXPECT_EQ(column.defaultData(index, Qt::ToolTipRole).toString(), QString::fromLatin1(c.problem));
        EXPECT_EQ(column.defaultData(index, Qt::ForegroundRole).isValid(), c.gray);
        EXPECT_TRUE(column.defaultData(index, Qt::DecorationRole).isValid());
    }

    ProoferQlfFileNameColumnDelegate qlf;
    const QModelIndex without = row(makeProofer([](DeviceConnection& c) { c.qlf = ""; }));
    EXPECT_EQ(qlf.defaultData(without, Qt::DisplayRole).toString(), QStringLiteral("<NONE>"));
    EXPECT_EQ(qlf.defaultData(without, Qt::ToolTipRole).toString(),
              QStringLiteral("THE PROOFER DOES NOT HAVE AN QLF FILE SET"));
    EXPECT_EQ(qlf.defaultData(without, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::gray));
    const QModelIndex with = row(makeProofer([](DeviceConnection&) {}));
    EXPECT_EQ(qlf.defaultData(with, Qt::DisplayRole).toString(), QStringLiteral("proof.qlf"));
    EXPECT_EQ(qlf.defaultData(with, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::black));
    EXPECT_TRUE(qlf.defaultData(with, Qt::ToolTipRole).toString().isEmpty());
}

TEST_F(ProoferColumnsTest, InkSetWithoutNumberIsGray)
{
    ProoferInkSetColumnDelegate column;
    const QModelIndex unknown = row(makeProofer([](DeviceConnection& c) { c.inkSet = -1; }));
    EXPECT_EQ(column.defaultData(unknown, Qt::DisplayRole).toString(), QStringLiteral("<UNKNOWN>"));
    EXPECT_EQ(column.defaultData(unknown, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::gray));
    const QModelIndex known = row(makeProofer([](DeviceConnection&) {}));
    EXPECT_FALSE(column.defaultData(known, Qt::ForegroundRole).isValid());
}

TEST_F(ProoferColumnsTest, ProoferWithoutUnfinishedTaskShowsNoBadge)
{
    ProoferUnfinishedTasksColumnDelegate column;
    const QModelIndex a = row(makeProofer([](DeviceConnection&) {}));
    EXPECT_TRUE(column.defaultData(a, Qt::ToolTipRole).toString().isEmpty());
    EXPECT_TRUE(column.defaultData(a, Qt::DecorationRole).isValid());
    EXPECT_EQ(column.compare(a, a), 0);
    EXPECT_FALSE(column.defaultData(a, Qt::DisplayRole).isValid());
}

TEST_F(ProoferColumnsTest, UnfinishedTaskBadgesTheColumnAndTheAction)
{
    std::filesystem::create_directories(m_dir / "tasks" / "w");
    ASSERT_TRUE(initIncompleteWorkModel((m_dir / "tasks").string(), nullptr));
    const auto proofer = makeProofer([](DeviceConnection&) {});
    const auto other = makeProofer([](DeviceConnection& c) { c.station = 5; });
    auto record = boost::make_shared<RefineInksRecord>(-1, 0, Keywords::DateTime(2024, 5, 6, 70));
    record->StationId = proofer->stationId();
    record->CmsId = proofer->deviceId();
    record->StrategyName = "Offset to Proof";
    incompleteWorkModel()->storeRefineInksRecord(ProoferLookup{[] { return 0; }, [] { return 0; }}, record, {}, {});

    ProoferUnfinishedTasksColumnDelegate column;
    const QModelIndex with = row(proofer), without = row(other);
    EXPECT_EQ(column.defaultData(with, Qt::ToolTipRole).toString(), QStringLiteral("UNFINISHED REFINE INKS TASK."));
    EXPECT_EQ(column.defaultData(with, Qt::DecorationRole).value<QPixmap>().toImage(),
              unfinishedTaskBadge(*record).toImage());
    EXPECT_TRUE(column.defaultData(without, Qt::ToolTipRole).toString().isEmpty());
    EXPECT_EQ(column.compare(without, with), 1);
    EXPECT_EQ(column.compare(with, without), 0);

    QAction action(QStringLiteral("Refine"));
    action.setToolTip(QStringLiteral("Refine inks"));
    {
        const auto lock = ActionLock::acquire(&action);
        ASSERT_TRUE(lock);
        markUnfinishedRefineInksTask(*lock, other);
        EXPECT_EQ(action.toolTip(), QStringLiteral("Refine inks"));
        markUnfinishedRefineInksTask(*lock, proofer);
        EXPECT_EQ(action.toolTip(), QStringLiteral("Refine inks\nUNFINISHED REFINE INKS TASK."));
    }
    // The lock gives the action back as it was.
    EXPECT_EQ(action.toolTip(), QStringLiteral("Refine inks"));
    resetIncompleteWorkModel();
}

} // namespace
