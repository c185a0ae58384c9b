#include "Widgets/ExtendedHeaderView.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/tests/TestItems.h"

#include <QPixmap>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace testitems;

namespace {

// A table view over a list model with a given set of column titles, using the
// extended header.
struct HeaderFixture
{
    explicit HeaderFixture(const std::vector<QString>& titles) : header(new ExtendedHeaderView(Qt::Horizontal, &view))
    {
        ListQtModel::Columns columns;
        for (const QString& title : titles) {
            boost::shared_ptr<ColumnDelegate> column(new ColumnDelegate);
            column->setTitle(title);
            columns.push_back(column);
        }
        model.setColumns(columns);
        model.appendItem(item("a"));
        view.setHorizontalHeader(header);
        view.setModel(&model);
        view.setSortingEnabled(true);
        for (int i = 0; i < static_cast<int>(titles.size()); ++i)
            header->resizeSection(i, 100);
        view.resize(400, 200);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view, 60000));
    }

    QPoint at(int section, int offset) const
    {
        return QPoint(header->sectionViewportPosition(section) + offset, header->height() / 2);
    }

    QTableView view;
    ListQtModel model;
    ExtendedHeaderView* header;
};

TEST(ExtendedHeaderView, AnswersDefaultsForSectionsWithoutRecord)
{
    HeaderFixture f({"ONE"});
    EXPECT_EQ(f.header->sectionDecoration(0), 0);
    EXPECT_FALSE(f.header->isSectionChecked(0));
    EXPECT_TRUE(f.header->sectionToolTip(5).isEmpty());
    EXPECT_TRUE(f.header->hasMouseTracking());
    EXPECT_TRUE(f.header->stretchLastSection());
    EXPECT_EQ(f.header->hoverSection(), -1);
}

TEST(ExtendedHeaderView, CheckBoxZoneTogglesInsteadOfSorting)
{
    HeaderFixture f({"ONE", "TWO"});
    f.header->setSectionDecoration(1, ExtendedHeaderView::CheckBoxDecoration);
    f.view.sortByColumn(0, Qt::AscendingOrder);
    std::vector<std::pair<int, bool>> checks;
    f.header->sectionChecked.connect([&](int section, bool checked) { checks.emplace_back(section, checked); });

    struct Case
    {
        int offset;
        bool toggles;
    };
    for (const Case c : {Case{3, true}, Case{15, true}, Case{16, false}, Case{50, false}}) {
        SCOPED_TRACE(c.offset);
        f.view.sortByColumn(0, Qt::AscendingOrder);
        const std::size_t before = checks.size();
        QTest::mouseClick(f.header->viewport(), Qt::LeftButton, {}, f.at(1, c.offset));
        EXPECT_EQ(checks.size() - before, c.toggles ? 1u : 0u);
        EXPECT_EQ(f.header->sortIndicatorSection(), c.toggles ? 0 : 1) << "only a click outside the box sorts";
    }
    EXPECT_EQ(checks, (std::vector<std::pair<int, bool>>{{1, true}, {1, false}}));
    EXPECT_FALSE(f.header->isSectionChecked(1));
}

TEST(ExtendedHeaderView, DropDownZoneReportsTheSectionsBottomLeftCorner)
{
    HeaderFixture f({"ONE", "TWO"});
    f.header->setSectionDecoration(1, ExtendedHeaderView::DropDownDecoration);
    std::vector<std::pair<int, QPoint>> clicks;
    f.header->dropDownClicked.connect([&](int section, const QPoint& p) { clicks.emplace_back(section, p); });
    QTest::mouseClick(f.header->viewport(), Qt::LeftButton, {}, f.at(1, 2));
    QTest::mouseClick(f.header->viewport(), Qt::LeftButton, {}, f.at(1, 17));
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].first, 1);
    EXPECT_EQ(clicks[0].second,
              f.header->mapToGlobal(QPoint(f.header->sectionViewportPosition(1), f.header->height())));
    EXPECT_FALSE(QPixmap(":/HeaderDropDown.png").isNull());
    EXPECT_FALSE(QPixmap(":/HeaderDropDownMouseOver.png").isNull());
}

TEST(ExtendedHeaderView, ToolTipWaitsOnDecoratedSectionsOnly)
{
    HeaderFixture f({"ONE", "TWO"});
    f.header->setSectionToolTip(0, "ONLY A TIP");
    f.header->setSectionPixmap(1, QPixmap(), 4, false);
    f.header->setSectionToolTip(1, "TIP OF TWO");
    QTest::mouseMove(f.header->viewport(), f.at(0, 50));
    EXPECT_FALSE(f.header->isToolTipPending());
    QTest::mouseMove(f.header->viewport(), f.at(1, 50));
    EXPECT_EQ(f.header->hoverSection(), 1);
    EXPECT_TRUE(f.header->isToolTipPending());
    EXPECT_EQ(f.header->pendingToolTipText(), QString("TIP OF TWO"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.header->isToolTipPending(); }, 60000));
}

TEST(ExtendedHeaderView, LongTitleIsElidedAndBecomesTheToolTip)
{
    const QString title = "A TITLE FAR TOO LONG FOR ITS NARROW SECTION";
    HeaderFixture f({title, "TWO"});
    f.header->setSectionPixmap(0, QPixmap(), 0, false);
    f.header->resizeSection(0, 60);
    f.header->grab();
    EXPECT_EQ(f.header->sectionFullTitle(0), title);
    QTest::mouseMove(f.header->viewport(), f.at(0, 30));
    EXPECT_EQ(f.header->pendingToolTipText(), title);
    // Painting turns the model's header text back on.
    EXPECT_EQ(f.model.headerData(0, Qt::Horizontal).toString(), title);
}

TEST(ExtendedHeaderView, SortIndicatorKeepsEighteenPixelsFreeAtTheRight)
{
    HeaderFixture f({"ONE", "TWO"});
    QPixmap red(10, 10);
    red.fill(Qt::red);
    f.header->setSectionPixmap(0, red, 0, true);
    f.view.sortByColumn(1, Qt::AscendingOrder);
    QImage unsorted = f.header->grab().toImage();
    const int end = f.header->sectionViewportPosition(0) + 99;
    EXPECT_EQ(unsorted.pixelColor(end - 1 - 5, f.header->height() / 2), QColor(Qt::red));
    f.view.sortByColumn(0, Qt::AscendingOrder);
    QImage sorted = f.header->grab().toImage();
    EXPECT_EQ(sorted.pixelColor(end - 18 - 1 - 5, f.header->height() / 2), QColor(Qt::red));
    EXPECT_NE(sorted.pixelColor(end - 1 - 5, f.header->height() / 2), QColor(Qt::red));
}

// A section as wide as its title's room shows its whole title, whatever
// stands beside it: a pixmap on either side, a check box, a drop-down arrow,
// the sort mark.
TEST(ExtendedHeaderView, TitleRoomHoldsTheWholeTitleBesideItsDecorations)
{
    const QString title = "Proofer name";
    QPixmap icon(16, 16);
    icon.fill(Qt::transparent);
    // clang-format off
    const struct { const char* name; int kind; int margin; bool rightAligned; bool sorted; } cases[] = {
        {"plain",                    ExtendedHeaderView::NoDecoration,       0, false, false},
        {"sorted",                   ExtendedHeaderView::NoDecoration,       0, false, true},
        {"pixmap left, sorted",      ExtendedHeaderView::PixmapDecoration,   4, false, true},
        {"pixmap right, sorted",     ExtendedHeaderView::PixmapDecoration,   7, true,  true},
        {"check box",                ExtendedHeaderView::CheckBoxDecoration, 0, false, false},
        {"drop-down arrow, sorted",  ExtendedHeaderView::DropDownDecoration, 0, false, true},
    };
    // clang-format on
    for (const auto& c : cases) {
        HeaderFixture f({title, "OTHER"});
        if (c.kind == ExtendedHeaderView::PixmapDecoration)
            f.header->setSectionPixmap(0, icon, c.margin, c.rightAligned);
        else if (c.kind != ExtendedHeaderView::NoDecoration)
            f.header->setSectionDecoration(0, c.kind);
        else
            f.header->setSectionToolTip(0, "a record, so that an elided title is kept");
        f.view.sortByColumn(c.sorted ? 0 : 1, Qt::AscendingOrder);
        f.header->setSortIndicatorShown(true);
        EXPECT_GE(f.header->sectionSizeHint(0), f.header->titleRoom(0)) << c.name;
        f.header->resizeSection(0, f.header->titleRoom(0));
        f.header->grab();
        EXPECT_EQ(f.header->sectionFullTitle(0), "") << c.name << ": elided at " << f.header->sectionSize(0);
        // One pixel less elides it: the room is no more than it needs.
        f.header->resizeSection(0, f.header->titleRoom(0) - 1);
        f.header->grab();
        EXPECT_EQ(f.header->sectionFullTitle(0), title) << c.name;
    }
    // The sort mark's room goes to the sorted section only.
    HeaderFixture f({title, title});
    f.header->setSortIndicatorShown(true);
    f.view.sortByColumn(0, Qt::AscendingOrder);
    EXPECT_EQ(f.header->titleRoom(0), f.header->titleRoom(1) + 18);
    EXPECT_EQ(f.header->sectionSizeHint(0), f.header->titleRoom(0));
    EXPECT_LT(f.header->sectionSizeHint(1), f.header->sectionSizeHint(0));
}

} // namespace
