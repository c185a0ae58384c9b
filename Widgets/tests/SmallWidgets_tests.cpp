/*
 * Checks the small widgets one at a time by building them on the stack, driving their public
 * methods or sending them input, and reading back texts, sizes, palettes and signal counts. Inner
 * labels are reached through accessors or by object name, so those names are part of what is
 * checked. Tests that read laid-out geometry show the widget and run the event loop first, while
 * others read size hints or call the layout directly. Tests that format numbers set the default
 * locale themselves, because that setting is shared by the whole process.
 */
#include "Widgets/ColorValueWidget.h"
#include "Widgets/DropDownLink.h"
#include "Widgets/ItemPainting.h"
#include "Widgets/Labels.h"
#include "Widgets/SegmentedButton.h"
#include "Widgets/ToolBarWidgetAction.h"
#include "Widgets/WarningWidget.h"
#include "Widgets/WrappingCheckBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QStyle>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Searches the whole tree below the widget and gives null when no label has that name. Most
// callers use the result at once, so a renamed label ends the test run with a crash and not with a
// failed expectation.
QLabel* labelNamed(QWidget& w, const QString& name) { return w.findChild<QLabel*>(name); }

// A check box too narrow for its text wraps it: a layout gives it the
// height of the lines its width needs, it is no wider than the room, and a
// click on any line toggles it, as the keyboard's Space does.
TEST(WrappingCheckBox, WrapsItsTextInANarrowRoomAndEveryLineToggles)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = new WrappingCheckBox(
        QStringLiteral("Only allow proofers with a destination profile that matches the strategy Demo strategy."));
    layout->addWidget(box);
    layout->addStretch(1);
    // A plain check box with the same text gives the measure of one line in the current style and
    // font, so no pixel size is fixed here.
    const int oneLine = QCheckBox(box->text()).sizeHint().height();
    const int wide = QCheckBox(box->text()).sizeHint().width();
    // Half of the one-line width cannot hold the text on one line, whatever the font.
    window.resize(wide / 2, 300);
    window.show();
    QApplication::processEvents();
    EXPECT_LE(box->width(), wide / 2);
    EXPECT_GT(box->height(), oneLine) << "the text takes more than one line";
    EXPECT_GE(box->height(), box->heightForWidth(box->width()));
    // The window's layout takes its least width from this hint. A hint as wide as the full text
    // would keep the window from getting narrow enough to wrap.
    EXPECT_LT(box->minimumSizeHint().width(), wide / 2);
    // The last line's middle, well right of the indicator.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() - oneLine / 2));
    // The click lands half a line above the bottom edge, so it passes only if the clickable area
    // covers the wrapped lines as well as the indicator's line.
    EXPECT_TRUE(box->isChecked());
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_FALSE(box->isChecked());

    // With room for the line, one line.
    window.resize(wide + 100, 300);
    // The new width reaches the box through the layout, so pending events are handled before its
    // height is read.
    QApplication::processEvents();
    EXPECT_EQ(box->heightForWidth(box->width()), oneLine);
    EXPECT_EQ(box->height(), oneLine);
}

TEST(ColorValueWidget, NamesLabelsAndShowsFormattedValues)
{
    // Pins the decimal sign to a point; under a locale with a decimal comma the expected texts
    // below would not match.
    QLocale::setDefault(QLocale::c());
    LabValueWidget lab(nullptr, ColorValueWidget::TitleOptions{QStringLiteral("MEASUREMENT"), 0, 1}, Qt::Vertical);
    ASSERT_EQ(lab.valueLabels().size(), 5u);
    EXPECT_EQ(labelNamed(lab, QStringLiteral("CHANNEL LABEL 1"))->text(), QStringLiteral("L:"));
    EXPECT_EQ(labelNamed(lab, QStringLiteral("CHANNEL LABEL 5"))->text(), QStringLiteral("H:"));
    EXPECT_NE(labelNamed(lab, QStringLiteral("CHANNEL ICON 3")), nullptr);
    EXPECT_NE(labelNamed(lab, QStringLiteral("UNIT LABEL 2")), nullptr);
    // Rows are counted from 0 in valueLabels() but from 1 in the object names, so index 0 is the
    // label whose name ends in 1.
    EXPECT_EQ(lab.valueLabels()[0]->objectName(), QStringLiteral("CHANNEL VALUE TEXT 1"));
    EXPECT_EQ(lab.valueLabels()[0]->minimumWidth(), 30);

    // Each value tries one rounding case to one decimal: 12.345 gives 12.3, -0.04 rounds to zero
    // and must lose its sign, 99.96 carries over to 100.0, and -1.25 goes away from zero to -1.3.
    const double values[] = {12.345, -0.04, 3.0, 99.96, -1.25};
    lab.setValues(values, nullptr);
    const char* expected[] = {"12.3", "0.0", "3.0", "100.0", "-1.3"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(lab.valueLabels()[std::size_t(i)]->text(), QString::fromLatin1(expected[i])) << i;
    // Without values, the second argument fills all the value labels; with that null too, as
    // further down, they become empty.
    lab.setValues(nullptr, "-");
    for (QLabel* value : lab.valueLabels())
        EXPECT_EQ(value->text(), QStringLiteral("-"));
    lab.setValues(nullptr, nullptr);
    for (QLabel* value : lab.valueLabels())
        EXPECT_EQ(value->text(), QString());
    lab.setAllSecondaryTexts(QStringLiteral("%"));
    EXPECT_EQ(labelNamed(lab, QStringLiteral("UNIT LABEL 4"))->text(), QStringLiteral("%"));
}

TEST(ColorValueWidget, TitleAndLineFollowTheTitleText)
{
    ColorValueWidget widget(nullptr, 2, ColorValueWidget::TitleOptions{}, Qt::Horizontal);
    // isVisible() is false for any child of a window not yet shown, so without this call the
    // checks for a hidden title would pass for the wrong reason.
    widget.show();
    EXPECT_FALSE(widget.titleLabel()->isVisible());
    EXPECT_FALSE(widget.titleLine()->isVisible());
    EXPECT_EQ(widget.valueLabels()[0]->minimumWidth(), 35);
    widget.setTitle(QStringLiteral("TARGET"));
    EXPECT_TRUE(widget.titleLabel()->isVisible());
    EXPECT_TRUE(widget.titleLine()->isVisible());
    EXPECT_EQ(widget.titleLabel()->maximumWidth(), 80);
    EXPECT_TRUE(widget.titleLabel()->font().bold());
    // An empty title hides the line but leaves the old text in the label, so the label's text
    // alone does not tell whether a title is set.
    widget.setTitle(QString());
    EXPECT_FALSE(widget.titleLine()->isVisible());
    EXPECT_EQ(widget.titleLabel()->text(), QStringLiteral("TARGET"));
}

TEST(ColorValueWidget, HorizontalLineBelowGoesUnderTheValueRow)
{
    ColorValueWidget widget(nullptr, 1, ColorValueWidget::TitleOptions{QStringLiteral("T"), 1, 0}, Qt::Horizontal);
    // The line is expected inside a nested widget with a grid of its own. If its parent is the
    // outer widget, the null stops the test at the assertion.
    auto* grid = qobject_cast<QGridLayout*>(
        widget.titleLine()->parentWidget() == &widget ? nullptr : widget.titleLine()->parentWidget()->layout());
    ASSERT_NE(grid, nullptr);
    // getItemPosition() leaves these untouched when the line is not in the grid, so the starting
    // values would then fail the checks on row and span.
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(widget.titleLine()), &row, &column, &rowSpan, &columnSpan);
    EXPECT_EQ(row, 4);
    EXPECT_EQ(columnSpan, 4);
}

// Where a label draws its text: left-aligned captions from their contents'
// left edge, right-aligned values up to their contents' right edge.
int textLeft(const QLabel* label)
{
    // contentsRect() is relative to the label itself; moving it by the label's position gives
    // parent coordinates, in which caption and value can be compared as long as both have the same
    // parent.
    const QRect contents = label->contentsRect().translated(label->pos());
    // QRect::right() is the last pixel inside, hence the 1 added. Contents from 10 to 39 with a
    // text 22 wide start the text at 39 + 1 - 22 = 18.
    if (label->alignment() & Qt::AlignRight)
        return contents.right() + 1 - label->fontMetrics().horizontalAdvance(label->text());
    return contents.left();
}

// Gives the first pixel after the text, so the start of one text minus this value is the number of
// empty pixels between the two.
int textRight(const QLabel* label) { return textLeft(label) + label->fontMetrics().horizontalAdvance(label->text()); }

TEST(ColorValueWidget, EveryCaptionKeepsAGapBeforeItsValueInRows)
{
    QLocale::setDefault(QLocale::c());
    struct Case
    {
        const char* what;
        // One value for each row from top to bottom, the last one beside the caption "H:".
        double values[5];
    };
    // The widest value of the column used to fill it from edge to edge and
    // touch its caption ("H:270.0").
    const Case cases[] = {
        {"hue widest", {52.1, 3.4, -2.0, 4.0, 270.0}},
        {"lightness widest", {100.0, 0.0, 0.0, 0.0, 0.0}},
        {"negative widest", {50.0, -128.0, 12.0, 128.1, 315.5}},
        {"all short", {1.0, 2.0, 3.0, 4.0, 5.0}},
    };
    // Fewer pixels than this read as one word.
    const int kVisibleGap = 3;
    for (const Case& c : cases) {
        // A fresh widget for each case keeps column widths reached with earlier values from hiding
        // a gap that is too small.
        LabValueWidget lab(nullptr, ColorValueWidget::TitleOptions{QStringLiteral("SAMPLE"), 0, 1}, Qt::Vertical);
        lab.setValues(c.values, nullptr);
        lab.show();
        // adjustSize() gives the widget its preferred size for the values just set, and the event
        // loop then settles the labels' positions before they are measured.
        lab.adjustSize();
        QApplication::processEvents();
        for (int k = 1; k <= 5; ++k) {
            const QLabel* caption = labelNamed(lab, QStringLiteral("CHANNEL LABEL %1").arg(k));
            const QLabel* value = labelNamed(lab, QStringLiteral("CHANNEL VALUE TEXT %1").arg(k));
            // A caption text ending at pixel 20 and a value starting at 23 leave exactly 3, the
            // least that passes. The captions are in the message because a failure depends on the
            // row.
            EXPECT_GE(textLeft(value) - textRight(caption), kVisibleGap)
                << c.what << ": " << caption->text().toStdString() << value->text().toStdString();
            // The value is whole in its label.
            EXPECT_GE(textLeft(value), value->x() + value->contentsRect().left()) << c.what << " row " << k;
        }
    }
}

// A row squeezed to the widget's least size still shows every figure whole,
// whichever arrangement and whatever the value's width: the 30 and 35 pixel
// columns hold "12.3" but not "-128.0".
TEST(ColorValueWidget, AValueWiderThanItsColumnIsNotCutAtTheLeastSize)
{
    QLocale::setDefault(QLocale::c());
    const double values[5] = {100.0, -128.0, 127.5, 181.0, 359.9};
    for (const Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
        LabValueWidget lab(nullptr, ColorValueWidget::TitleOptions{}, orientation);
        lab.setValues(values, nullptr);
        lab.show();
        // The least size hint is the tightest size the widget claims to work at, so a hint that
        // ignores the current texts shows up here as a cut figure.
        lab.resize(lab.minimumSizeHint());
        QApplication::processEvents();
        for (QLabel* value : lab.valueLabels()) {
            // Compares the drawn width of the text with the contents of the label, not with its
            // outer width, so margins cannot hide a cut digit.
            const int needed = value->fontMetrics().horizontalAdvance(value->text());
            EXPECT_GE(value->contentsRect().width(), needed)
                << value->text().toStdString() << (orientation == Qt::Vertical ? " in a column" : " in a row");
        }
    }
}

TEST(ColorValueWidget, InactiveRowsAreGreyAndBadIndexesIgnored)
{
    LabValueWidget lab(nullptr, ColorValueWidget::TitleOptions{}, Qt::Vertical);
    // Row 0 is the row whose names end in 1; its caption, value and unit all turn grey, while the
    // next row keeps its colour.
    lab.setLabelActive(0, false);
    for (const char* name : {"CHANNEL LABEL 1", "CHANNEL VALUE TEXT 1", "UNIT LABEL 1"})
        EXPECT_EQ(labelNamed(lab, QString::fromLatin1(name))->palette().color(QPalette::WindowText), QColor(Qt::gray))
            << name;
    EXPECT_NE(labelNamed(lab, QStringLiteral("CHANNEL LABEL 2"))->palette().color(QPalette::WindowText),
              QColor(Qt::gray));
    // The widget has rows 0 to 4, so 5, -1 and 7 lie outside. These calls must return without
    // touching a label.
    lab.setLabelActive(5, false);
    lab.setChannelText(-1, QStringLiteral("x"));
    lab.setRowVisible(7, false);
    lab.setRowVisible(1, false);
    // isHidden() tells whether this label itself was hidden. isVisible() would be false here in
    // any case, since the window is never shown.
    EXPECT_TRUE(labelNamed(lab, QStringLiteral("CHANNEL LABEL 2"))->isHidden());
    QPixmap icon(6, 6);
    // A pixmap brings a margin of 4 on the right and 1 above and below; a null pixmap takes the
    // margins away again, so an empty icon claims no space.
    lab.setRowPixmap(0, icon);
    EXPECT_EQ(labelNamed(lab, QStringLiteral("CHANNEL ICON 1"))->contentsMargins(), QMargins(0, 1, 4, 1));
    lab.setRowPixmap(0, QPixmap());
    EXPECT_EQ(labelNamed(lab, QStringLiteral("CHANNEL ICON 1"))->contentsMargins(), QMargins(0, 0, 0, 0));
}

TEST(SegmentedButton, FirstButtonReportsOnceProgramSelectionsNever)
{
    SegmentedButton segmented;
    std::vector<int> clicks;
    // Collects the reported indexes in order, so the checks can tell a missing report from a
    // doubled one.
    segmented.clicked.connect([&](int index) { clicks.push_back(index); });
    EXPECT_EQ(segmented.currentIndex(), -1);
    QPixmap even(24, 16), odd(25, 16);
    even.fill(Qt::black);
    odd.fill(Qt::black);
    // The first button selects itself and reports index 0. The buttons after it are added
    // silently, so the count of reports stays at 1.
    segmented.addButton(even);
    EXPECT_EQ(clicks, std::vector<int>({0}));
    EXPECT_EQ(segmented.currentIndex(), 0);
    // An even pixmap width such as 24 needs no extra padding; the odd width 25 gets one pixel on
    // the right, as a later test shows.
    EXPECT_TRUE(segmented.control()->styleSheet().contains(QStringLiteral("padding-right:0px")));
    segmented.addButton(odd);
    segmented.addButton(odd);
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(segmented.count(), 3);

    // A selection made by code changes the index but must not report, or a listener that sets the
    // index itself would be called again.
    segmented.setCurrentIndex(2);
    EXPECT_EQ(segmented.currentIndex(), 2);
    EXPECT_EQ(clicks.size(), 1u);
    // With three buttons the valid indexes are 0 to 2, so 3 is ignored and the selection stays on
    // 2.
    segmented.setCurrentIndex(3);
    EXPECT_EQ(segmented.currentIndex(), 2);

    // findChildren() lists direct children in the order they were added, which is why position 1
    // in this list stands for button index 1.
    const auto buttons = segmented.control()->findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 3);
    buttons[1]->click();
    EXPECT_EQ(clicks, std::vector<int>({0, 1}));
    // The metric is asked of the button's own style with the button passed along, since a style
    // may answer differently for each widget.
    EXPECT_EQ(segmented.currentIndex(), 1);
    // Pressing does not move the icon.
    EXPECT_EQ(buttons[1]->style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, nullptr, buttons[1]), 0);
    EXPECT_EQ(buttons[1]->style()->pixelMetric(QStyle::PM_ButtonShiftVertical, nullptr, buttons[1]), 0);

    segmented.setButtonEnabled(2, false);
    EXPECT_FALSE(buttons[2]->isEnabled());
    segmented.setButtonToolTip(0, QStringLiteral("List"));
    EXPECT_EQ(buttons[0]->toolTip(), QStringLiteral("List"));
    EXPECT_TRUE(segmented.caption()->isHidden());
    segmented.setCaption(QStringLiteral("VIEW"));
    EXPECT_FALSE(segmented.caption()->isHidden());
}

TEST(SegmentedButton, OddFirstPixmapPadsOnTheRight)
{
    SegmentedButton segmented;
    QPixmap odd(25, 16);
    segmented.addButton(odd);
    EXPECT_TRUE(segmented.control()->styleSheet().contains(QStringLiteral("padding-right:1px")));
}

TEST(WarningWidget, IconFollowsTheWarningAndMessagesHaveNone)
{
    WarningWidget warning;
    // The window has to be visible before the icon's isVisible() can say anything about the
    // warning.
    warning.show();
    EXPECT_FALSE(warning.iconLabel()->isVisible());
    warning.setWarning(QStringLiteral("The ink book is write-protected."));
    EXPECT_TRUE(warning.hasWarning());
    EXPECT_TRUE(warning.iconLabel()->isVisible());
    // Kept for the comparison further down, where the same sentence is shown as a plain message;
    // with equal text, the icon accounts for the greater width.
    const int withIcon = warning.sizeHint().width();
    warning.setWarning(QString());
    EXPECT_FALSE(warning.hasWarning());
    EXPECT_FALSE(warning.iconLabel()->isVisible());
    warning.setMessage(QStringLiteral("The ink book is write-protected."));
    EXPECT_FALSE(warning.hasWarning());
    EXPECT_FALSE(warning.iconLabel()->isVisible());
    EXPECT_EQ(warning.label()->text(), QStringLiteral("The ink book is write-protected."));
    EXPECT_GT(withIcon, warning.sizeHint().width());

    const QFontMetrics metrics(warning.label()->font());
    warning.setMinimumLines(3);
    // Three line heights plus two line spacings: with a height of 15 and a spacing of 16 that is
    // 45 + 32 = 77 pixels.
    EXPECT_EQ(warning.minimumHeight(), 3 * metrics.height() + 2 * metrics.lineSpacing());
    // Zero lines is ignored and leaves the earlier minimum in place; it does not reset the height.
    warning.setMinimumLines(0);
    EXPECT_EQ(warning.minimumHeight(), 3 * metrics.height() + 2 * metrics.lineSpacing());
}

// A page with size hints fixed by the test, so the stack's answers depend on neither font nor
// style. The least hint is half the preferred one: 200 by 40 gives 100 by 20.
class HintWidget : public QWidget
{
public:
    explicit HintWidget(QSize hint) : m_hint(hint) {}
    QSize sizeHint() const override { return m_hint; }
    QSize minimumSizeHint() const override { return m_hint / 2; }

private:
    QSize m_hint;
};

TEST(ResizingStackedWidget, SizeFollowsThePageOnTop)
{
    ResizingStackedWidget stack;
    stack.addWidget(new HintWidget(QSize(200, 40)));
    stack.addWidget(new HintWidget(QSize(50, 300)));
    // The first page added becomes the current one, so the stack answers for it without a call to
    // setCurrentIndex().
    EXPECT_EQ(stack.sizeHint(), QSize(200, 40));
    EXPECT_EQ(stack.minimumSizeHint(), QSize(100, 20));
    stack.setCurrentIndex(1);
    EXPECT_EQ(stack.sizeHint(), QSize(50, 300));
    stack.setFollowHeight(false);
    EXPECT_EQ(stack.sizeHint().width(), 50);
    // The qualified call skips the overrides, so this is the bare frame's height. With the height
    // no longer followed, only the width still comes from the page.
    EXPECT_EQ(stack.sizeHint().height(), stack.QFrame::sizeHint().height());
}

TEST(SquareWidgetHolder, CentresTheLargestSquare)
{
    SquareWidgetHolder holder(nullptr, 0);
    auto* plot = new QWidget;
    holder.setWidget(plot);
    // The widget was made without a parent, so it is the holder that adopts it and deletes it in
    // the end.
    EXPECT_EQ(plot->parentWidget(), &holder);
    SingleItemSquareLayout* layout = holder.squareLayout();
    // The layout is called directly, without a visible window. In 200 by 100 the side is 100 and
    // the left edge (200 - 100) / 2 = 50.
    layout->setGeometry(QRect(0, 0, 200, 100));
    EXPECT_EQ(plot->geometry(), QRect(50, 0, 100, 100));
    EXPECT_EQ(layout->squareGeometry(), QRect(50, 0, 100, 100));
    // Moves the widget by hand as a marker: if the next call laid it out again, this odd rectangle
    // would be gone.
    plot->setGeometry(1, 1, 5, 5);
    layout->setGeometry(QRect(0, 0, 200, 100)); // the same rectangle: nothing happens
    EXPECT_EQ(plot->geometry(), QRect(1, 1, 5, 5));
    // A tall rectangle centres the other way: side 100 and top (300 - 100) / 2 = 100.
    layout->setGeometry(QRect(0, 0, 100, 300));
    EXPECT_EQ(plot->geometry(), QRect(0, 100, 100, 100));

    auto* second = new QWidget(&holder);
    // The layout holds one item, so a widget offered while the place is taken is not accepted, and
    // the count stays at 1.
    layout->offerWidget(second);
    EXPECT_EQ(layout->itemAt(0)->widget(), plot);
    EXPECT_EQ(layout->count(), 1);
    EXPECT_EQ(layout->itemAt(1), nullptr);
    EXPECT_TRUE(layout->expandingDirections() & Qt::Vertical);
    EXPECT_FALSE(layout->hasHeightForWidth());
    holder.setWidget(nullptr);
    EXPECT_EQ(layout->count(), 0);
    EXPECT_EQ(SingleItemSquareLayout::staticMetaObject.className(), QByteArray("SingleItemSquareLayout"));

    SquareWidgetHolder margined(nullptr, 10);
    auto* inner = new QWidget;
    margined.setWidget(inner);
    margined.squareLayout()->setGeometry(QRect(0, 0, 200, 100));
    // The margin is taken from the side once in all, not once per edge: 100 - 10 = 90.
    EXPECT_EQ(inner->geometry().width(), 90);
}

// A widget put in place of the held one takes the square already worked
// out, where the plot before it stood, not a square laid out anew inside
// that square (which would sit at its corner, and smaller by the margin).
TEST(SquareWidgetHolder, AnExchangedWidgetTakesTheSquareOfTheOneBefore)
{
    for (const int margin : {0, 8}) {
        SquareWidgetHolder holder(nullptr, margin);
        holder.setWidget(new QWidget);
        SingleItemSquareLayout* layout = holder.squareLayout();
        layout->setGeometry(QRect(0, 0, 200, 100));
        const QRect square = layout->squareGeometry();
        // Half the margin lies on each edge: with 8 the square starts at 54, 4 and has a side of
        // 92.
        ASSERT_EQ(square, QRect(50 + margin / 2, 0 + margin / 2, 100 - margin, 100 - margin)) << margin;

        auto* next = new QWidget;
        holder.setWidget(next);
        EXPECT_EQ(next->geometry(), square) << margin;
        EXPECT_EQ(layout->squareGeometry(), square) << margin;
        // The holder's own rectangle again changes nothing.
        layout->setGeometry(QRect(0, 0, 200, 100));
        EXPECT_EQ(next->geometry(), square) << margin;
    }
}

TEST(DropDownLink, OpensItsMenuFromTheLinkAndAnnouncesIt)
{
    DropDownLink link(QStringLiteral("All inks"), QStringLiteral("menu"));
    EXPECT_EQ(link.linkLabel()->text(), QStringLiteral("<a href=menu>All inks</a>"));
    int announced = 0;
    link.aboutToShowMenu.connect([&] { ++announced; });
    QAction action(QStringLiteral("Red"));
    // QAction detaches itself from its widgets when destroyed. The action is declared after the
    // link, so it goes first and leaves no stale entry.
    link.addAction(&action);
    link.addSeparator();
    EXPECT_EQ(link.menu()->actions().size(), 2);
    // Emits the label's signal in place of a real click. The menu must open without blocking, or
    // the checks that follow would not run until it was closed.
    Q_EMIT link.linkLabel()->linkActivated(QStringLiteral("menu"));
    EXPECT_TRUE(link.menu()->isVisible());
    EXPECT_EQ(announced, 1);
    link.menu()->close();
}

TEST(ToolBarActions, ButtonFollowsItsActionAndWidgetsAppearOnlyInToolBars)
{
    QAction action(QStringLiteral("Print"));
    int triggered = 0;
    QObject::connect(&action, &QAction::triggered, [&] { ++triggered; });
    ToolBarActionButton button(&action, nullptr, true);
    EXPECT_EQ(button.text(), QStringLiteral("Print"));
    EXPECT_EQ(button.toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(button.popupMode(), QToolButton::MenuButtonPopup);
    action.setText(QStringLiteral("Print again"));
    action.setEnabled(false);
    EXPECT_EQ(button.text(), QStringLiteral("Print again"));
    EXPECT_FALSE(button.isEnabled());
    // click() does nothing on a disabled button, so the action is enabled again first; the button
    // must follow it for the trigger to arrive.
    action.setEnabled(true);
    button.click();
    EXPECT_EQ(triggered, 1);

    // Counts the runs of the factory. The label it makes gets the tool bar as its parent, and the
    // count must rise for a tool bar but stay at 1 for the menu.
    int made = 0;
    ToolBarWidgetAction widgetAction(QStringLiteral("Zoom"), nullptr, [&](ToolBarWidgetAction*, QToolBar* bar) {
        ++made;
        return new QLabel(QStringLiteral("zoom"), bar);
    });
    QToolBar bar;
    bar.addAction(&widgetAction);
    EXPECT_EQ(made, 1);
    QMenu menu;
    menu.addAction(&widgetAction);
    menu.popup(QPoint(0, 0));
    EXPECT_EQ(made, 1);
    menu.close();
    // With an empty factory there is no widget to make. Adding the action to a tool bar must still
    // work, and asking for the widget gives null.
    ToolBarWidgetAction empty(nullptr, ToolBarWidgetAction::Factory());
    QToolBar other;
    other.addAction(&empty);
    EXPECT_EQ(empty.createToolBarWidget(&empty, &other), nullptr);
}

} // namespace
