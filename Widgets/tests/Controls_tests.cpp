#include "Widgets/ItemPainting.h"
#include "Widgets/Labels.h"
#include "Widgets/PseudoSegmentedButton.h"
#include "Widgets/Style.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

TEST(ItemPaintState, DefaultsAndStyleState)
{
    const ItemPaintState plain;
    EXPECT_FALSE(plain.selected);
    EXPECT_TRUE(plain.focused);
    EXPECT_TRUE(plain.active);
    ItemPaintState s;
    s.set(true, false, false);
    EXPECT_TRUE(s.selected);
    EXPECT_FALSE(s.focused);
    const ItemPaintState fromStyle =
        ItemPaintState::fromStyleState(QStyle::State_Selected | QStyle::State_Active, nullptr);
    EXPECT_TRUE(fromStyle.selected);
    EXPECT_FALSE(fromStyle.focused);
    EXPECT_TRUE(fromStyle.active);
}

TEST(LineWidget, ThicknessAcrossStretchAlongAndFilledWithItsColour)
{
    LineWidget horizontal(nullptr, Qt::Horizontal);
    EXPECT_EQ(horizontal.color(), QColor(157, 157, 157));
    horizontal.setThickness(3);
    EXPECT_EQ(horizontal.minimumHeight(), 3);
    EXPECT_EQ(horizontal.maximumHeight(), 3);
    EXPECT_EQ(horizontal.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    LineWidget vertical(nullptr, Qt::Vertical);
    EXPECT_EQ(vertical.maximumWidth(), 1);
    EXPECT_EQ(vertical.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);

    horizontal.resize(40, 3);
    horizontal.setColor(QColor(10, 200, 30));
    const QImage image = horizontal.grab().toImage();
    for (const QPoint p : {QPoint(0, 0), QPoint(39, 2), QPoint(20, 1)})
        EXPECT_EQ(image.pixelColor(p), QColor(10, 200, 30));
}

QImage paintOnWhite(const QSize& size, const std::function<void(QPainter&)>& paint)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter);
    painter.end();
    return image;
}

TEST(ItemPainting, ShadowDarkensTowardsTheMiddleAndZeroStepsDrawNothing)
{
    const QImage image =
        paintOnWhite(QSize(60, 60), [](QPainter& p) { drawRectShadow(&p, QRect(20, 20, 20, 20), 0, 0, 5); });
    // Five layers of alpha 15 in the middle, fewer towards the outer ring.
    const int middle = image.pixelColor(30, 30).red();
    const int edge = image.pixelColor(16, 30).red();
    EXPECT_LT(middle, edge);
    EXPECT_LT(edge, 255);
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
    const QImage none =
        paintOnWhite(QSize(20, 20), [](QPainter& p) { drawRectShadow(&p, QRect(5, 5, 10, 10), 0, 0, 0); });
    EXPECT_EQ(none.pixelColor(10, 10), QColor(Qt::white));
}

TEST(ItemPainting, SelectedCaptionSitsOnAHighlightPill)
{
    ItemPaintState selected;
    selected.set(true, true, true);
    QRect bounds;
    const QRect cell(0, 0, 120, 30);
    const QImage image = paintOnWhite(
        cell.size(), [&](QPainter& p) { drawItemText(&p, cell, QStringLiteral("Ink"), selected, &bounds); });
    ASSERT_FALSE(bounds.isEmpty());
    EXPECT_LE(bounds.width(), cell.width());
    // Just left of the text, inside the pill, is the highlight colour.
    EXPECT_EQ(image.pixelColor(bounds.left() - 2, bounds.center().y()), highlightColor());
    // Far from the text nothing is drawn.
    EXPECT_EQ(image.pixelColor(2, bounds.center().y()), QColor(Qt::white));
    EXPECT_EQ(measureItemText(cell.translated(5, 7), QStringLiteral("Ink"), selected), bounds.translated(5, 7));
}

TEST(ItemPainting, LongCaptionIsCutWithAnEllipsis)
{
    const QRect cell(0, 0, 60, 20);
    const ItemPaintState plain;
    const QRect bounds = measureItemText(cell, QStringLiteral("A very long caption of an ink book"), plain);
    EXPECT_LE(bounds.width(), cell.width());
    EXPECT_GT(bounds.width(), 0);
}

TEST(ItemPainting, WrapsWordsAndShortensAWordThatIsTooWide)
{
    QFont bold;
    bold.setPointSize(defaultFontPointSize());
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    QStringList words = {"one", "two", "three"};
    const QString all = nextTextLine(metrics, 1000, words);
    EXPECT_EQ(all, QStringLiteral("one two three"));
    EXPECT_TRUE(words.isEmpty());

    const int width = metrics.boundingRect(QStringLiteral("one two")).width() + 14;
    words = {"one", "two", "three"};
    EXPECT_EQ(nextTextLine(metrics, width, words), QStringLiteral("one two"));
    EXPECT_EQ(words, QStringList({"three"}));

    words = {"Supercalifragilistic", "x"};
    const QString shortened = nextTextLine(metrics, 60, words);
    EXPECT_TRUE(shortened.contains(QChar(0x2026))) << shortened.toStdString();
    EXPECT_EQ(words, QStringList({"x"}));
    QStringList none;
    EXPECT_EQ(nextTextLine(metrics, 60, none), QString());
}

TEST(ItemPainting, BadgesAreAtLeastCircles)
{
    ItemPaintState plain;
    const QPixmap one = makeNumberBadge(1, plain, QColor(100, 144, 223), Qt::gray, false, 0);
    QFont bold;
    bold.setPointSize(defaultFontPointSize());
    bold.setBold(true);
    const int h = QFontMetrics(bold).boundingRect(QStringLiteral("1")).height();
    // Inner width at least the text height; margin 6 and border 1 around it.
    EXPECT_EQ(one.height(), h + 2 + 2);
    EXPECT_EQ(one.width(), std::max({QFontMetrics(bold).boundingRect(QStringLiteral("1")).width(), 10, h}) + 14);
    const QPixmap compact = makeNumberBadge(1, plain, QColor(100, 144, 223), Qt::gray, true, 0);
    EXPECT_EQ(compact.height(), h + 2);
    EXPECT_EQ(compact.width(), std::max({QFontMetrics(bold).boundingRect(QStringLiteral("1")).width(), 7, h}) + 2);
    // The fill is the active colour in the pill's middle row, left part.
    const QImage image = one.toImage();
    EXPECT_EQ(image.pixelColor(image.width() / 2 - (image.width() / 2 - 3), image.height() / 2), QColor(100, 144, 223));
}

TEST(ItemPainting, GroupIconOfANullPixmapIsTheBackground)
{
    const QPixmap background(QStringLiteral(":/GroupBackgroundIcon.png"));
    ASSERT_FALSE(background.isNull());
    EXPECT_EQ(groupIcon(QPixmap()).size(), background.size());
    QPixmap icon(10, 12);
    icon.fill(Qt::red);
    const QPixmap group = groupIcon(icon);
    EXPECT_EQ(group.size(), QSize(26, 28));
    EXPECT_EQ(group.toImage().pixelColor(8, 8), QColor(Qt::red));
}

TEST(ItemPainting, SelectionFramesByStyle)
{
    ItemPaintState focused;
    focused.set(true, true, true);
    const QImage glow =
        paintOnWhite(QSize(60, 60), [&](QPainter& p) { drawSelectionFrame(&p, QRect(20, 20, 20, 20), focused, 0, 6); });
    EXPECT_NE(glow.pixelColor(16, 30), QColor(Qt::white));
    EXPECT_EQ(glow.pixelColor(10, 30), QColor(Qt::white));
    const QImage heavy =
        paintOnWhite(QSize(60, 60), [&](QPainter& p) { drawSelectionFrame(&p, QRect(20, 20, 20, 20), focused, 1, 0); });
    EXPECT_NE(heavy.pixelColor(12, 30), QColor(Qt::white)); // the W piece
    const QImage nothing =
        paintOnWhite(QSize(60, 60), [&](QPainter& p) { drawSelectionFrame(&p, QRect(20, 20, 20, 20), focused, 7, 6); });
    EXPECT_EQ(nothing.pixelColor(16, 30), QColor(Qt::white));
}

TEST(ElidingLabel, ElidesOnlyWhenTheTextDoesNotFit)
{
    ElidingLabel label(QStringLiteral("Proofer calibration"), nullptr);
    label.setContentsMargins(0, 0, 0, 0);
    const int exact = label.fontMetrics().horizontalAdvance(label.text());
    label.resize(exact, 20);
    label.grab();
    EXPECT_EQ(label.toolTip(), QString());
    label.resize(exact - 1, 20);
    label.grab();
    EXPECT_EQ(label.toolTip(), QStringLiteral("Proofer calibration"));
    label.resize(exact + 10, 20);
    label.grab();
    EXPECT_EQ(label.toolTip(), QString());
    EXPECT_EQ(label.elideMode(), Qt::ElideRight);
    label.setElideMode(Qt::ElideMiddle);
    EXPECT_EQ(label.elideMode(), Qt::ElideMiddle);
}

// The rich text as the label reads it: the shown text and the link target.
std::pair<QString, QString> readLink(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    QString href;
    for (QTextBlock b = document.begin(); b.isValid() && href.isEmpty(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor()) {
                href = it.fragment().charFormat().anchorHref();
                break;
            }
    return {document.toPlainText(), href};
}

TEST(HyperLink, EscapesTheTextKeepingItsBlanksAndTheTargetWithUnderscoresAndTurnsPlainWhenDisabled)
{
    HyperLink link(nullptr, QStringLiteral("Inks & Books"), QStringLiteral("open book"));
    EXPECT_EQ(link.text(), QStringLiteral("<a href=open_book>Inks &amp; Books</a>"));
    EXPECT_EQ(readLink(link.text()), std::make_pair(QStringLiteral("Inks & Books"), QStringLiteral("open_book")));
    // clang-format off
    const struct { const char* text; const char* target; const char* html; const char* shown; const char* href; } cases[] = {
        {"a<b",                  "x\"y", "<a href=x&quot;y>a&lt;b</a>",                 "a<b",                  "x\"y"},
        {"All Color Strategies", "all",  "<a href=all>All Color Strategies</a>",       "All Color Strategies", "all"},
        {"open it",              "a b>c", "<a href=a_b&gt;c>open it</a>",              "open it",              "a_b>c"},
    };
    // clang-format on
    for (const auto& c : cases) {
        const QString html = linkHtml(QString::fromUtf8(c.text), QString::fromUtf8(c.target));
        EXPECT_EQ(html, QString::fromUtf8(c.html)) << c.text;
        EXPECT_EQ(readLink(html), std::make_pair(QString::fromUtf8(c.shown), QString::fromUtf8(c.href))) << c.text;
    }
    QString activated;
    QObject::connect(&link, &QLabel::linkActivated, [&](const QString& target) { activated = target; });
    Q_EMIT link.linkActivated(QStringLiteral("open_book"));
    EXPECT_EQ(activated, QStringLiteral("open_book"));

    // Disabled, the text reads as given, blanks and all, underlined.
    link.setEnabled(false);
    EXPECT_EQ(link.text(), QStringLiteral("Inks & Books"));
    EXPECT_EQ(link.textFormat(), Qt::PlainText);
    EXPECT_TRUE(link.font().underline());
    link.setEnabled(true);
    EXPECT_EQ(link.text(), QStringLiteral("<a href=open_book>Inks &amp; Books</a>"));
    EXPECT_TRUE(link.font().underline());
}

struct SetCase
{
    int width;
    int buttons;
    QSize size;
    int secondX;
};

class ButtonSetSizes : public ::testing::TestWithParam<SetCase>
{};

TEST_P(ButtonSetSizes, NeighboursOverlapByOnePixel)
{
    const SetCase c = GetParam();
    ButtonSet set;
    EXPECT_EQ(set.size(), QSize(0, 0));
    if (c.width != 26)
        set.setButtonWidth(c.width);
    QPixmap pixmap(10, 10);
    pixmap.fill(Qt::black);
    for (int i = 0; i < c.buttons; ++i)
        set.addButton(pixmap);
    EXPECT_EQ(set.minimumSize(), c.size);
    EXPECT_EQ(set.maximumSize(), c.size);
    if (c.buttons > 1) {
        EXPECT_EQ(set.buttonGeometry(1), QRect(c.secondX, 0, c.width, 22));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, ButtonSetSizes, ::testing::Values(
    SetCase{26, 1, QSize(26, 22), 0},
    SetCase{26, 3, QSize(76, 22), 25},
    SetCase{30, 2, QSize(59, 22), 29}));
// clang-format on

TEST(ButtonSet, ExclusiveSetChecksTheFirstWhenTheSecondArrives)
{
    ButtonSet set;
    set.setExclusive(true);
    QPixmap pixmap(8, 8);
    set.addButton(pixmap);
    EXPECT_EQ(set.checkedIndex(), -1);
    set.addButton(pixmap);
    EXPECT_EQ(set.checkedIndex(), 0);
    EXPECT_TRUE(set.buttonAt(1)->isCheckable());
    EXPECT_EQ(set.buttonAt(1)->iconSize(), QSize(8, 8));
    EXPECT_EQ(set.buttonAt(-1), nullptr);
    EXPECT_EQ(set.buttonAt(2), nullptr);
    EXPECT_EQ(set.buttonGeometry(2), QRect());
}

TEST(PseudoSegmentedButton, ReportsClicksAndKeepsCaptionHiddenUntilSet)
{
    PseudoSegmentedButton row(nullptr, Qt::AlignHCenter);
    QPixmap pixmap(8, 8);
    row.addButton(pixmap);
    row.addButton(pixmap);
    std::vector<int> clicks;
    row.clicked.connect([&](int index) { clicks.push_back(index); });
    row.buttonAt(1)->click();
    row.buttonAt(0)->click();
    EXPECT_EQ(clicks, std::vector<int>({1, 0}));
    EXPECT_TRUE(row.caption()->isHidden());
    row.setCaption(QStringLiteral("ADD"));
    EXPECT_FALSE(row.caption()->isHidden());
    EXPECT_EQ(row.caption()->text(), QStringLiteral("ADD"));
    EXPECT_EQ(row.layout()->spacing(), 3);
    row.setButtonEnabled(5, false);
    row.setButtonToolTip(-1, QStringLiteral("x"));
    row.setCheckedIndex(9);
    row.setButtonEnabled(1, false);
    EXPECT_FALSE(row.buttonAt(1)->isEnabled());

    PseudoSegmentedButton left(nullptr, Qt::AlignLeft);
    QWidget reference;
    auto* plain = new QVBoxLayout(&reference);
    EXPECT_EQ(left.layout()->spacing(), plain->spacing());
}

TEST(PlusMinusButton, PlusAndMinusSignals)
{
    PlusMinusButton pair;
    int plus = 0, minus = 0;
    pair.plusClicked.connect([&] { ++plus; });
    pair.minusClicked.connect([&] { ++minus; });
    pair.setButtonObjectNames(QStringLiteral("INKS PLUS BUTTON"), QStringLiteral("INKS MINUS BUTTON"));
    pair.findChild<QToolButton*>(QStringLiteral("INKS PLUS BUTTON"))->click();
    pair.findChild<QToolButton*>(QStringLiteral("INKS MINUS BUTTON"))->click();
    pair.findChild<QToolButton*>(QStringLiteral("INKS MINUS BUTTON"))->click();
    EXPECT_EQ(plus, 1);
    EXPECT_EQ(minus, 2);
    pair.setMinusEnabled(false);
    EXPECT_FALSE(pair.buttonAt(1)->isEnabled());
    EXPECT_TRUE(pair.buttonAt(0)->isEnabled());
}

} // namespace
