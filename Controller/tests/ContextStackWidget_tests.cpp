/*
 * Feeds a breadcrumb widget with hand-made contexts and checks the links, labels and clicks it
 * produces for stacks of one to three. The fixture owns the contexts and lends raw pointers
 * through stack(n), bottom first, so the last pointer is the active context. Changing a context's
 * fields tells the widget nothing; the tests follow each change with setContextStack(), refresh()
 * or an enter event before they look again. Widgets are found by object name or by their place in
 * the layout, and clicks are sent as events or emitted as signals. The last test uses no widget
 * and reads the English strings file from the source tree.
 */
#include "Controller/ContextController.h"
#include "Controller/ContextStackWidget.h"
#include "Widgets/Labels.h"

#include <QApplication>
#include <QFile>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A context of the breadcrumb: its title, icons and texts are set by the
// test; add() counts.
class CrumbContext : public ContextController
{
public:
    explicit CrumbContext(std::string title) : ContextController(nullptr), name(std::move(title)) {}

    std::string name;
    QPixmap icon;
    QPixmap state;
    std::string stateLine;
    bool adds = false;
    int added = 0;

    std::string title() const override { return name; }
    QPixmap smallIcon() const override { return icon; }
    QPixmap stateIcon() const override { return state; }
    std::string stateText() const override { return stateLine; }
    bool canAdd() const override { return adds; }
    void add() override { ++added; }
};

// A new QPixmap has undefined content until fill(), and it can only be made once the application
// object exists, as the test main arranges before it runs any test.
QPixmap filled(int w, int h, Qt::GlobalColor color)
{
    QPixmap pixmap(w, h);
    pixmap.fill(color);
    return pixmap;
}

// Sends a press and a release straight to the widget, without an enter event, so a test that needs
// the hover behaviour must send that itself. The release carries NoButton as its button state
// because the state describes what is still held afterwards.
void release(QWidget* w, Qt::MouseButton button)
{
    const QPointF at(1, 1);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent up(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &up);
}

class StackWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The order is bottom to top of the stack. The middle title holds markup on purpose, so a
        // link that fails to escape it is noticed.
        for (const char* title : {"INK BOOKS", "Book <b>1</b>", "PANTONE 123"})
            contexts.push_back(std::make_unique<CrumbContext>(title));
        stackWidget.resize(700, 40);
        stackWidget.show();
    }

    // n may be at most 3, the number of contexts made in SetUp(), since the index is not checked.
    // stack(2) gives INK BOOKS and Book, with Book active.
    std::vector<ContextController*> stack(std::size_t n) const
    {
        std::vector<ContextController*> s;
        for (std::size_t i = 0; i < n; ++i)
            s.push_back(contexts[i].get());
        return s;
    }
    // Gives null when no descendant of that type has the name, so tests assert on the result
    // before they use it where absence is possible.
    ActiveContextLabel* label(const char* name) const
    {
        return stackWidget.findChild<ActiveContextLabel*>(QString::fromLatin1(name));
    }
    // The widgets of the layout in order, without the leading spacing.
    std::vector<QWidget*> rowOrder() const
    {
        std::vector<QWidget*> row;
        QLayout* layout = stackWidget.layout();
        // Items that are pure spacing return null from widget() and are skipped, so the positions
        // in the result differ from the layout's own indexes.
        for (int i = 0; i < layout->count(); ++i)
            if (QWidget* w = layout->itemAt(i)->widget())
                row.push_back(w);
        return row;
    }

    // Declared before the widget, so the widget is destroyed first and never outlives the contexts
    // it was given.
    std::vector<std::unique_ptr<CrumbContext>> contexts;
    ContextStackWidget stackWidget{nullptr};
};

} // namespace

TEST_F(StackWidgetTest, OneContextShowsNoLinkOnlyTheActiveContext)
{
    contexts[0]->icon = filled(16, 12, Qt::red);
    contexts[0]->stateLine = "READ ONLY";
    stackWidget.setContextStack(stack(1));
    EXPECT_TRUE(stackWidget.links().empty());
    ActiveContextLabel* icon = label("ACTIVE CONTEXT ICON");
    ActiveContextLabel* name = label("ACTIVE CONTEXT NAME");
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "INK BOOKS");
    EXPECT_TRUE(name->font().bold());
    EXPECT_EQ(icon->size(), QSize(16, 12)) << "exactly the size of the icon";
    EXPECT_EQ(icon->pixmap().size(), QSize(16, 12));
    EXPECT_EQ(icon->context(), contexts[0].get());
    EXPECT_EQ(name->context(), contexts[0].get());
    const std::vector<QWidget*> row = rowOrder();
    // Without links the row has five widgets: icon at 0, name at 1, state icon at 3 and state text
    // at 4. Each link in front shifts these by one, which gives six widgets for two contexts and
    // seven for three.
    ASSERT_EQ(row.size(), 5u);
    EXPECT_EQ(row[0], icon);
    EXPECT_EQ(row[1], name);
    auto* stateText = qobject_cast<QLabel*>(row[4]);
    ASSERT_NE(stateText, nullptr);
    EXPECT_EQ(stateText->text(), "READ ONLY");
    EXPECT_EQ(stackWidget.layout()->spacing(), 6);
}

TEST_F(StackWidgetTest, ThreeContextsShowTwoLinksBottomUpEachFollowedByTheSeparator)
{
    contexts[2]->state = filled(10, 10, Qt::yellow);
    stackWidget.setContextStack(stack(3));
    ASSERT_EQ(stackWidget.links().size(), 2u);
    // Only the two lower contexts become links; the third is shown by the name label.
    const char* titles[] = {"INK BOOKS", "Book <b>1</b>"};
    for (std::size_t i = 0; i < 2; ++i) {
        ContextWidget* link = stackWidget.links()[i];
        EXPECT_EQ(link->link()->objectName(), QString::fromUtf8(titles[i])) << i;
        EXPECT_EQ(link->link()->toolTip(), "BACK TO " + QString::fromUtf8(titles[i])) << i;
        const QList<QLabel*> labels = link->findChildren<QLabel*>();
        // The separator is expected as the second label among the link's children, after the link
        // label itself, so the order in which they are created matters.
        ASSERT_EQ(labels.size(), 2) << i;
        EXPECT_EQ(labels[1]->text(), ">") << i;
    }
    // Only the visible text is escaped: <b> has to appear there as &lt;b&gt;, while the object
    // name and tool tip checked above keep the title as it is.
    EXPECT_TRUE(stackWidget.links()[1]->link()->text().contains("&lt;b&gt;")) << "a title is no markup";
    const std::vector<QWidget*> row = rowOrder();
    ASSERT_EQ(row.size(), 7u);
    EXPECT_EQ(row[0], stackWidget.links()[0]);
    EXPECT_EQ(row[1], stackWidget.links()[1]);
    EXPECT_EQ(row[2], label("ACTIVE CONTEXT ICON"));
    EXPECT_EQ(label("ACTIVE CONTEXT NAME")->text(), "PANTONE 123");
    auto* stateIcon = qobject_cast<QLabel*>(row[5]);
    ASSERT_NE(stateIcon, nullptr);
    EXPECT_EQ(stateIcon->pixmap().size(), QSize(10, 10));

    std::vector<ContextController*> clicked;
    QObject::connect(&stackWidget, &ContextStackWidget::contextClicked,
                     [&](ContextController* c) { clicked.push_back(c); });
    // The signal is emitted by hand, which skips hit-testing the rich text. What is checked is
    // which context each link reports, not the string passed along.
    Q_EMIT stackWidget.links()[0]->link()->linkActivated("INK BOOKS");
    Q_EMIT stackWidget.links()[1]->link()->linkActivated("Book <b>1</b>");
    EXPECT_EQ(clicked, (std::vector<ContextController*>{contexts[0].get(), contexts[1].get()}));
    EXPECT_EQ(stackWidget.contextStack(), stack(3));
}

TEST_F(StackWidgetTest, ARebuildReplacesTheLinksAndTheirConnections)
{
    stackWidget.setContextStack(stack(3));
    // The old link is used again after the rebuild, so this relies on the widget deferring the
    // deletion instead of deleting at once. Being still alive, it also cannot share its address
    // with the new link.
    ContextWidget* old = stackWidget.links()[0];
    std::vector<ContextController*> clicked;
    QObject::connect(&stackWidget, &ContextStackWidget::contextClicked,
                     [&](ContextController* c) { clicked.push_back(c); });
    stackWidget.setContextStack(stack(2));
    ASSERT_EQ(stackWidget.links().size(), 1u);
    EXPECT_NE(stackWidget.links()[0], old);
    Q_EMIT old->link()->linkActivated("INK BOOKS");
    EXPECT_TRUE(clicked.empty()) << "the old link's connection is gone";
    QApplication::processEvents();
    // processEvents() alone does not deliver deferred deletions posted outside a running event
    // loop, so they are sent explicitly. Only after that does the search for children find one
    // link instead of the old ones too.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(stackWidget.findChildren<ContextWidget*>().size(), 1);
    EXPECT_EQ(rowOrder().size(), 6u);
}

TEST_F(StackWidgetTest, RefreshShowsChangedTitlesWithoutANewStack)
{
    stackWidget.setContextStack(stack(2));
    // Both positions are changed, the link and the active context, to show that refresh() reads
    // every title of the stack again.
    contexts[0]->name = "LIVE INK BOOKS";
    contexts[1]->name = "Book 2";
    stackWidget.refresh();
    EXPECT_EQ(label("ACTIVE CONTEXT NAME")->text(), "Book 2");
    ASSERT_EQ(stackWidget.links().size(), 1u);
    EXPECT_EQ(stackWidget.links()[0]->link()->objectName(), "LIVE INK BOOKS");
}

TEST_F(StackWidgetTest, ActiveContextIsClickableOnlyWhileItCanAdd)
{
    contexts[0]->icon = filled(16, 16, Qt::blue);
    stackWidget.setContextStack(stack(1));
    ActiveContextLabel* name = label("ACTIVE CONTEXT NAME");
    ActiveContextLabel* icon = label("ACTIVE CONTEXT ICON");
    EXPECT_FALSE(name->hasPointingHand());
    release(name, Qt::LeftButton);
    EXPECT_EQ(contexts[0]->added, 0);

    contexts[0]->adds = true;
    // The cursor follows when the pointer enters the label.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), name->mapToGlobal(QPointF(1, 1)));
    // canAdd() has changed without any notice to the label, so the enter event is what makes it
    // ask again and show the hand.
    QApplication::sendEvent(name, &enter);
    EXPECT_TRUE(name->hasPointingHand());
    EXPECT_EQ(name->cursor().shape(), Qt::PointingHandCursor);
    release(name, Qt::RightButton);
    EXPECT_EQ(contexts[0]->added, 0) << "the right button adds nothing";
    release(name, Qt::LeftButton);
    EXPECT_EQ(contexts[0]->added, 1);

    // Setting the same stack again is enough for the icon to notice canAdd(), with no enter event.
    // Its click then raises the count from 1 to 2.
    stackWidget.setContextStack(stack(1));
    EXPECT_TRUE(icon->hasPointingHand());
    release(icon, Qt::LeftButton);
    EXPECT_EQ(contexts[0]->added, 2);

    contexts[0]->adds = false;
    stackWidget.refresh();
    EXPECT_FALSE(name->hasPointingHand());
    EXPECT_FALSE(icon->hasPointingHand());
    // A cleared WA_SetCursor means the label's own cursor was removed, not replaced by an arrow,
    // so the label inherits its parent's cursor again.
    EXPECT_FALSE(name->testAttribute(Qt::WA_SetCursor));
}

TEST(ContextStackWidget, TheLinksToolTipHasAnEnglishText)
{
    QFile strings(QString::fromUtf8(ZQ_SOURCE_DIR)
                  + "/../ChromacoreAssistant/Resources/Localization/en/Chromaplan.strings");
    ASSERT_TRUE(strings.open(QIODevice::ReadOnly));
    // The match covers a whole line, with the tab between key and text and a line feed at both
    // ends. An entry on the very first line or with other line endings would not be found.
    EXPECT_TRUE(strings.readAll().contains("\nBACK TO %1\tBack to %1\n"));
}
