#include "View/ColorObjectIcons.h"

#include "ColorObjectTestModels.h"

#include "View/ColorObjectItem.h"

#include "Widgets/IconListView.h"
#include "Widgets/Labels.h"

#include <QImage>
#include <QLayout>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <gtest/gtest.h>

using RowTest::object;

namespace {

// Draws plain coloured pictures so that the chosen one can be told apart.
class ProbeDelegate : public ColorObjectIconItemDelegate
{
public:
    using ColorObjectIconItemDelegate::ColorObjectIconItemDelegate;

    QPixmap largePixmap(const ColorObjectItem&) const override { return filled(large, Qt::red); }
    QPixmap smallPixmap(const ColorObjectItem&) const override { return filled(small, Qt::blue); }

    QSize large{126, 126};
    QSize small{16, 16};

private:
    static QPixmap filled(QSize size, Qt::GlobalColor color)
    {
        QPixmap pixmap(size);
        pixmap.fill(color);
        return pixmap;
    }
};

QImage paintedIcon(const ColorObjectIconItemDelegate& delegate, const QModelIndex& index, const QRect& area)
{
    QImage image(200, 200, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    delegate.paintIcon(&painter, option, index, area);
    return image;
}

int countPixels(const QImage& image, QRgb rgb)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == rgb;
    return count;
}

} // namespace

TEST(ColorObjectIconItemDelegate, BothIconDelegatesAreFramedAndOutlineTheItemUnderTheMouse)
{
    IconListView view;
    const ColorObjectIconItemDelegate icons(&view);
    const ColorObjectIconIndexWidgetDelegate widgets(&view);
    EXPECT_TRUE(icons.framed());
    EXPECT_TRUE(icons.hoverEffect());
    EXPECT_TRUE(widgets.framed());
    EXPECT_TRUE(widgets.hoverEffect());
}

TEST(ColorObjectIconItemDelegate, SizesIconsByKindWidthAndZoom)
{
    IconListView view;
    view.setZoomModel(boost::shared_ptr<RangeValueModel>(new RangeValueModel(0.25, 4, 0.5)));
    ColorObjectIconItemDelegate delegate(&view);
    QStandardItemModel rows;
    const InkModelPtr ink = RowTest::rgbInk("Red");
    RowTest::fillRows(rows, {ink, RowTest::entry(ink), object("Profile")});
    struct Case
    {
        int row;
        int width;
        QSize size;
    };
    // clang-format off
    const Case cases[] = {
        {0, -1, {37, 37}},   {1, -1, {42, 42}},   {2, -1, {63, 63}},
        {0, 100, {100, 100}}, {1, 100, {100, 100}}, {2, 100, {100, 100}},
        {2, 50, {50, 50}},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(delegate.iconSize(rows.index(c.row, 0), c.width), c.size) << c.row << " " << c.width;
    EXPECT_TRUE(delegate.framed());
    EXPECT_FALSE(delegate.showReadOnlyBadge());
}

TEST(ColorObjectIconItemDelegate, InksFillTheIconAreaOthersFallBackToTheSmallIcon)
{
    QListView view;
    ProbeDelegate delegate(&view);
    QStandardItemModel rows;
    RowTest::fillRows(rows, {RowTest::rgbInk("Red"), object("Profile")});

    // The ink's large picture is stretched over the whole area.
    delegate.large = QSize(10, 10);
    EXPECT_EQ(countPixels(paintedIcon(delegate, rows.index(0, 0), QRect(0, 0, 100, 100)), qRgb(255, 0, 0)), 10000);

    // A large icon too big for the area: the small one, centred.
    delegate.large = QSize(126, 126);
    const QImage small = paintedIcon(delegate, rows.index(1, 0), QRect(0, 0, 100, 100));
    EXPECT_EQ(countPixels(small, qRgb(255, 0, 0)), 0);
    EXPECT_EQ(countPixels(small, qRgb(0, 0, 255)), 256);
    EXPECT_EQ(small.pixel(42, 42), qRgb(0, 0, 255));
    EXPECT_EQ(small.pixel(57, 57), qRgb(0, 0, 255));
    EXPECT_EQ(small.pixel(41, 41), qRgb(255, 255, 255));

    // Neither fits: the area stays empty.
    const QImage none = paintedIcon(delegate, rows.index(1, 0), QRect(0, 0, 10, 10));
    EXPECT_EQ(countPixels(none, qRgb(255, 255, 255)), 200 * 200);

    // A large icon that fits is drawn itself.
    delegate.large = QSize(20, 20);
    EXPECT_EQ(countPixels(paintedIcon(delegate, rows.index(1, 0), QRect(0, 0, 100, 100)), qRgb(255, 0, 0)), 400);
}

TEST(ColorObjectIconItemDelegate, ReadOnlyBadgeOnlyWhereItFitsWithAMargin)
{
    QListView view;
    ProbeDelegate delegate(&view);
    delegate.large = QSize(1, 1);
    QStandardItemModel rows;
    RowTest::fillRows(rows, {object("Locked", RowTest::Plain, ColorObjectModel::WriteProtected), object("Open")});
    const QPixmap badge(QStringLiteral(":/ReadOnlyIcon.png"));
    ASSERT_FALSE(badge.isNull());
    const QRect area(0, 0, 100, 100);
    const QImage without = paintedIcon(delegate, rows.index(0, 0), area);
    delegate.setShowReadOnlyBadge(true);
    const QImage with = paintedIcon(delegate, rows.index(0, 0), area);
    EXPECT_NE(with, without);
    // The badge sits in the bottom-left corner.
    EXPECT_EQ(with.copy(0, 0, 100, 100 - badge.height() - 1), without.copy(0, 0, 100, 100 - badge.height() - 1));
    // Not write-protected: no badge.
    EXPECT_EQ(paintedIcon(delegate, rows.index(1, 0), area), without);
    // An area exactly as large as the badge gets none.
    const QRect exact(0, 0, badge.width(), badge.height());
    delegate.setShowReadOnlyBadge(false);
    const QImage exactWithout = paintedIcon(delegate, rows.index(0, 0), exact);
    delegate.setShowReadOnlyBadge(true);
    EXPECT_EQ(paintedIcon(delegate, rows.index(0, 0), exact), exactWithout);
}

TEST(ColorObjectIconItemDelegate, FramesInkBookEntriesWhiteAndLabelsWithTheName)
{
    QListView view;
    ColorObjectIconItemDelegate delegate(&view);
    QStandardItemModel rows;
    const InkModelPtr ink = RowTest::rgbInk("Green");
    RowTest::fillRows(
        rows, {RowTest::entry(ink), object("Profile"), object("Gone", RowTest::Plain, ColorObjectModel::Missing)});
    EXPECT_EQ(delegate.frameColor(rows.index(0, 0)), QColor(Qt::white));
    EXPECT_NE(delegate.frameColor(rows.index(1, 0)), QColor(Qt::white));
    EXPECT_EQ(delegate.frameColor(rows.index(2, 0)), QColor(Qt::gray));
    EXPECT_EQ(delegate.caption(rows.index(1, 0)), QStringLiteral("Profile"));
}

TEST(ColorObjectIconIndexWidget, ShowsTheDetailsOfItsRow)
{
    QListView view;
    ColorObjectIconIndexWidgetDelegate delegate(&view);
    bool growWidth = true;
    bool growHeight = true;
    EXPECT_EQ(delegate.indexWidgetGeometry(&growWidth, &growHeight), QSize(250, 250));
    EXPECT_FALSE(growWidth);
    EXPECT_FALSE(growHeight);

    QStandardItemModel rows;
    RowTest::fillRows(rows, {object("Coated")});
    EXPECT_EQ(delegate.caption(rows.index(0, 0)), QStringLiteral("Coated"));
    std::unique_ptr<IconIndexWidget> widget(delegate.createIndexWidget(&view, &delegate, rows.index(0, 0)));
    ASSERT_TRUE(dynamic_cast<ColorObjectIconIndexWidget*>(widget.get()));
    widget->setIndex(rows.index(0, 0), false);
    EXPECT_EQ(widget->findChild<QLabel*>(QStringLiteral("name"))->text(), QStringLiteral("Coated"));
    EXPECT_EQ(widget->findChild<QLabel*>(QStringLiteral("type"))->text(), QStringLiteral("OUTPUT PROFILE"));
    EXPECT_TRUE(widget->findChild<QLabel*>(QStringLiteral("description"))->wordWrap());
    EXPECT_EQ(widget->layout()->contentsMargins(), QMargins(16, 16, 16, 16));
    // Captions and heading are field names, not translated.
    QStringList texts;
    for (const QLabel* label : widget->findChildren<QLabel*>())
        texts << label->text();
    for (const char* caption : {"name", "type", "modified", "keywords", "description"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(caption))) << caption;
}

TEST(ColorObjectIconPictures, EveryAccessorLoadsItsPicture)
{
    // clang-format off
    const std::pair<const char*, QPixmap (*)()> accessors[] = {
        {"smallInkBook", smallInkBookPixmap},         {"bigInkBook", bigInkBookPixmap},
        {"smallInkBooks", smallInkBooksPixmap},       {"smallProfiles", smallProfilesPixmap},
        {"smallDeviceLinks", smallDeviceLinksPixmap}, {"smallProofers", smallProofersPixmap},
        {"smallStrategies", smallStrategiesPixmap},   {"smallDigitalPresses", smallDigitalPressesPixmap},
        {"smallInkLimitationSet", smallInkLimitationSetPixmap},
        {"addLabInkTool", addLabInkToolPixmap},       {"measureInkTool", measureInkToolPixmap},
        {"listView", listViewPixmap},                 {"groupedListView", groupedListViewPixmap},
        {"iconView", iconViewPixmap},                 {"groupedIconView", groupedIconViewPixmap},
        {"disclosureClosed", disclosureTriangleClosedPixmap},
        {"disclosureOpen", disclosureTriangleOpenPixmap},
        {"plusMinusMinus", plusMinusMinusPixmap},     {"plusMinusPlus", plusMinusPlusPixmap},
    };
    // clang-format on
    for (const auto& [name, accessor] : accessors)
        EXPECT_FALSE(accessor().isNull()) << name;
    EXPECT_EQ(bigInkBookPixmap().size(), QSize(126, 126));
    // Four distinct drop-down arrows.
    const QImage plain = miniDropDownPixmap(false, false).toImage();
    const QImage hover = miniDropDownPixmap(false, true).toImage();
    const QImage selected = miniDropDownPixmap(true, false).toImage();
    const QImage both = miniDropDownPixmap(true, true).toImage();
    for (const QImage* image : {&plain, &hover, &selected, &both})
        EXPECT_FALSE(image->isNull());
    EXPECT_NE(plain, hover);
    EXPECT_NE(plain, selected);
    EXPECT_NE(selected, both);
    EXPECT_NE(hover, both);
}
