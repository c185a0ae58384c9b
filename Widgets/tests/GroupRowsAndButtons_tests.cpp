#include "Widgets/ColumnDelegate.h"
#include "Widgets/GroupItemDelegate.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/PixmapButton.h"
#include "Widgets/Style.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

// ---- GroupItemDelegate --------------------------------------------------

namespace {

bool anyPixel(const QImage& image, const QRect& area, const std::function<bool(const QColor&)>& test)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(image.pixelColor(x, y)))
                return true;
    return false;
}

bool isTriangleGrey(const QColor& c) { return c == QColor(90, 90, 90); }
bool isDark(const QColor& c) { return c.red() < 100 && c.green() < 100 && c.blue() < 100; }
bool isBlue(const QColor& c) { return c == QColor(Qt::blue); }

struct GroupCell
{
    int flags;
    QString title;
    int slice;
    bool picture;
    int lines;
};

QImage paintGroupCell(const GroupCell& cell)
{
    QStandardItemModel model(1, 1);
    const QModelIndex index = model.index(0, 0);
    model.setData(index, cell.title, Qt::DisplayRole);
    model.setData(index, QBrush(Qt::white), Qt::BackgroundRole);
    model.setData(index, cell.flags, GroupFlagsRole);
    model.setData(index, cell.slice, GroupPixmapSliceRole);
    model.setData(index, cell.lines, BorderLinesRole);
    if (cell.picture) {
        QPixmap picture(10, 3 * rowHeight());
        picture.fill(Qt::blue);
        model.setData(index, picture, GroupPixmapRole);
    }
    QImage image(200, rowHeight(), QImage::Format_ARGB32);
    image.fill(Qt::red);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = image.rect();
    GroupItemDelegate delegate;
    delegate.paint(&painter, option, index);
    return image;
}

} // namespace

TEST(GroupItemDelegate, PaintsHeaderRowsPictureSlicesAndLines)
{
    struct Case
    {
        GroupCell cell;
        bool triangle;
        bool title;
        bool slice;
    };
    const int first = GroupFirstRow;
    // clang-format off
    const Case cases[] = {
        {{first,                       "Warm", 0, false, 0}, true,  true,  false},
        {{first | GroupCollapsed,      "Warm", 0, false, 1}, true,  true,  false},
        {{first | GroupNotCollapsible, "Warm", 0, false, 2}, false, true,  false},
        {{first,                       "",     1, true,  3}, false, false, true},
        {{0,                           "Warm", 2, true,  0}, false, false, true},
        {{0,                           "Warm", 0, true,  0}, false, false, false},
        {{0,                           "Warm", -1, true, 0}, false, false, false},
        {{0,                           "Warm", 1, false, 0}, false, false, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        const QImage image = paintGroupCell(c.cell);
        const std::string what = std::to_string(c.cell.flags) + "/" + c.cell.title.toStdString() + "/"
                                 + std::to_string(c.cell.slice) + "/" + std::to_string(c.cell.lines);
        EXPECT_EQ(anyPixel(image, QRect(4, 0, 9, rowHeight()), isTriangleGrey), c.triangle) << what;
        EXPECT_EQ(anyPixel(image, QRect(30, 2, 150, rowHeight() - 4), isDark), c.title) << what;
        EXPECT_EQ(isBlue(image.pixelColor(22, 8)), c.slice) << what;
        EXPECT_FALSE(anyPixel(image, QRect(30, 0, 10, 1), isBlue)) << what;
        // Background, right edge and the lines the bits ask for.
        EXPECT_EQ(image.pixelColor(190, 10), QColor(Qt::white)) << what;
        EXPECT_EQ(image.pixelColor(199, 10), borderColor()) << what;
        EXPECT_EQ(image.pixelColor(190, 0) == gridLineColor(), (c.cell.lines & 1) != 0) << what;
        EXPECT_EQ(image.pixelColor(190, rowHeight() - 1) == gridLineColor(), (c.cell.lines & 2) != 0) << what;
    }
}

TEST(GroupItemDelegate, SizeGrowsByOnePixelPerLineAndSeventeenInWidth)
{
    QStandardItemModel model(1, 1);
    const QModelIndex index = model.index(0, 0);
    model.setData(index, "Warm", Qt::DisplayRole);
    QStyleOptionViewItem option;
    GroupItemDelegate delegate;
    QStyledItemDelegate plain;
    const QSize base = plain.sizeHint(option, index);
    for (const auto& [lines, extra] : {std::pair{0, 0}, {1, 1}, {2, 1}, {3, 2}}) {
        model.setData(index, lines, BorderLinesRole);
        EXPECT_EQ(delegate.sizeHint(option, index), QSize(base.width() + 17, base.height() + extra)) << lines;
    }
}

TEST(GroupColumnDelegate, HasItsCellsPaintedByTheGroupDelegate)
{
    GroupColumnDelegate column;
    QWidget view;
    QAbstractItemDelegate* delegate = column.createItemDelegate(&view);
    EXPECT_NE(dynamic_cast<GroupItemDelegate*>(delegate), nullptr);
    EXPECT_EQ(delegate->parent(), &view);
}

// ---- PixmapButton -------------------------------------------------------

namespace {

QPixmap solid(const QColor& colour, QSize size = QSize(16, 16))
{
    QPixmap pixmap(size);
    pixmap.fill(colour);
    return pixmap;
}

QColor centre(const QPixmap& pixmap) { return pixmap.toImage().pixelColor(8, 8); }

void enter(QWidget& widget)
{
    QEnterEvent event(QPointF(4, 4), QPointF(4, 4), widget.mapToGlobal(QPointF(4, 4)));
    QApplication::sendEvent(&widget, &event);
}

void mouse(QWidget& widget, QEvent::Type type, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(8, 8), widget.mapToGlobal(QPointF(8, 8)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

void leave(QWidget& widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&widget, &event);
}

} // namespace

TEST(PixmapButton, DerivesSevenStatePixmapsByTinting)
{
    PixmapButton button(solid(Qt::white));
    EXPECT_EQ(button.size(), QSize(16, 16));
    EXPECT_EQ(button.minimumSize(), button.maximumSize());
    // Source-over of black at alpha a on white leaves 255 - a (within rounding).
    struct Case
    {
        int state;
        int centreGrey;
        int cornerGrey;
    };
    // clang-format off
    const Case cases[] = {
        {0, 255, 255}, {1, 191, 191}, {2, 255, 191}, {3, 127, 127},
        {4, 127, 95},  {5, 95, 95},   {6, 255, 255},
    };
    // clang-format on
    for (const Case& c : cases) {
        const QPixmap pixmap = button.pixmapForState(c.state);
        ASSERT_FALSE(pixmap.isNull()) << c.state;
        EXPECT_NEAR(centre(pixmap).red(), c.centreGrey, 1) << c.state;
        EXPECT_NEAR(pixmap.toImage().pixelColor(0, 0).red(), c.cornerGrey, 1) << c.state;
    }
    // The outline runs along all four edges.
    for (const QPoint corner : {QPoint(15, 0), QPoint(0, 15), QPoint(15, 15)})
        EXPECT_NEAR(button.pixmapForState(2).toImage().pixelColor(corner).red(), 191, 1);
    EXPECT_TRUE(button.pixmapForState(7).isNull());
    EXPECT_NEAR(centre(darkenedPixmap(solid(Qt::white))).red(), 191, 1);
    EXPECT_NEAR(centre(button.pixmapForState(6)).red(), 255, 1);
    PixmapButton dark(solid(Qt::black));
    EXPECT_NEAR(centre(dark.pixmapForState(6)).red(), 64, 1);
}

TEST(PixmapButton, ChoosesTheStateFromHoverPressCheckAndEnable)
{
    PixmapButton button(solid(Qt::white));
    button.setCheckable(true);
    button.setChecked(true);
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button, 60000));
    // The platform may put the pointer over the new window: start outside.
    leave(button);
    EXPECT_EQ(button.currentState(), 3);
    enter(button);
    EXPECT_EQ(button.currentState(), 4);
    mouse(button, QEvent::MouseButtonPress, Qt::LeftButton);
    EXPECT_EQ(button.currentState(), 5);
    leave(button);
    EXPECT_EQ(button.currentState(), 3);
    mouse(button, QEvent::MouseButtonRelease, Qt::NoButton);

    button.setChecked(false);
    enter(button);
    EXPECT_EQ(button.currentState(), 2);
    mouse(button, QEvent::MouseButtonPress, Qt::LeftButton);
    EXPECT_EQ(button.currentState(), 1);
    button.hide();
    button.show();
    EXPECT_EQ(button.currentState(), 0);
    QApplication::processEvents();
    leave(button);

    button.setChecked(true);
    button.setEnabled(false);
    EXPECT_EQ(button.currentState(), 6);
}

TEST(PixmapButton, PaintsTheChosenStateAndKeepsCustomPixmapsUntilTheNextSetPixmap)
{
    PixmapButton button(solid(Qt::white));
    button.setStatePixmap(0, solid(Qt::green));
    EXPECT_EQ(centre(button.grab()), QColor(Qt::green));
    button.setStatePixmap(2, solid(Qt::yellow));
    EXPECT_EQ(centre(button.pixmapForState(2)), QColor(Qt::yellow));
    button.setPixmap(solid(Qt::white, QSize(20, 10)));
    EXPECT_EQ(button.size(), QSize(20, 10));
    EXPECT_NE(button.pixmapForState(2).toImage().pixelColor(8, 8), QColor(Qt::yellow));

    button.setPixmap(QPixmap());
    EXPECT_TRUE(button.pixmap().isNull());
    EXPECT_TRUE(button.pixmapForState(1).isNull());
}
