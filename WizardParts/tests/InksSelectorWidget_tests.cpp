/*
 * Tests the ink list and the ink selector through real Qt events, button signals and modal
 * dialogs, comparing both the inks held and the order of the signals sent. The helpers turn inks
 * into name lists, drag payloads and synthetic drag events, while SignalLog records a selector's
 * signals as strings. Inks come from the fixture by name, so the expected values depend on the
 * inks and books it supplies. Where a selector is filled beforehand, the log is attached or
 * cleared afterwards, so that the setup's own changed signal stays out of the comparison.
 */
#include "WizardParts/InksListWidget.h"
#include "WizardParts/InksSelectorWidget.h"
#include "WizardParts/tests/RefinementFixture.h"

#include "Models/InkBookModel.h"
#include "View/ColorObjectKeys.h"
#include "View/ColorObjectListView.h"
#include "View/ColorObjectsSelectorDialog.h"
#include "View/ColorObjectsSelectorView.h"
#include "View/ViewHelpers.h"
#include "Widgets/PseudoSegmentedButton.h"
#include "Widgets/WidgetHolder.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>

namespace {

using RefinementTest::RefinementModelTest;
using Inks = InksSelectorWidget::Inks;

// A null ink turns into a placeholder, so a list that holds one fails its comparison with readable
// text instead of being dereferenced.
std::vector<std::string> inkNames(const Inks& inks)
{
    std::vector<std::string> out;
    for (const auto& i : inks)
        out.push_back(i ? i->name() : "<null>");
    return out;
}

// Each row is selected by its own call and added to the selection, so the order of the rows is the
// order of selecting, and two rows cause two selection changes.
void selectRows(ColorObjectListView* view, std::initializer_list<int> rows)
{
    for (int row : rows)
        view->selectionModel()->select(view->QAbstractItemView::model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// The event goes to the viewport because that is where an item view, as a scroll area, receives
// its drags. A type other than DragEnter is sent as a drop. The result tells whether a handler
// accepted the event.
bool sendDrag(ColorObjectListView* view, QEvent::Type type, const QMimeData* data)
{
    const QPoint at(10, 10);
    if (type == QEvent::DragEnter) {
        QDragEnterEvent event(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &event);
        return event.isAccepted();
    }
    QDropEvent event(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &event);
    return event.isAccepted();
}

// The payload carries keys rather than the models themselves. Mime data is a QObject and can't be
// copied, so the return has to stay a single temporary that is built directly in the caller's
// variable.
ColorObjectKeyArrayMimeData keysOf(const Inks& objects)
{
    ColorObjectKeyArray keys;
    for (const auto& o : objects)
        keys.push_back(makeColorObjectKey(o));
    return ColorObjectKeyArrayMimeData(keys);
}

// What the selector's signals reported, in order.
struct SignalLog
{
    explicit SignalLog(InksSelectorWidget& w)
        : a(w.inksAdded.connect([this](const Inks& i) { events.push_back("added " + join(i)); })),
          r(w.inksRemoved.connect([this](const Inks& i) { events.push_back("removed " + join(i)); })),
          c(w.changed.connect([this] { events.push_back("changed"); }))
    {}
    // Leaf and Sky Blue give "[Leaf,Sky Blue]" and no inks give "[]", so a signal with an empty
    // list still differs from no signal at all.
    static std::string join(const Inks& inks)
    {
        std::string text;
        for (const auto& n : inkNames(inks))
            text += (text.empty() ? "" : ",") + n;
        return "[" + text + "]";
    }
    // Declared before the connections, so it exists before a slot can write to it and is destroyed
    // after they are disconnected.
    std::vector<std::string> events;
    boost::signals2::scoped_connection a, r, c;
};

using Events = std::vector<std::string>;

// Ink list

TEST_F(RefinementModelTest, InksListShowsNameAndOptionallyInkBookColumns)
{
    // clang-format off
    const struct { bool withBook; std::vector<const char*> titles; std::vector<int> widths; } cases[] = {
        {false, {"NAME"},             {150}},
        {true,  {"NAME", "INK BOOK"}, {150, 200}},
    };
    // clang-format on
    for (const auto& c : cases) {
        InksListWidget list(nullptr, c.withBook);
        const auto& columns = list.listModel()->columns();
        // A different count has to end the test here, because the loop uses the column number as
        // index into titles and widths.
        ASSERT_EQ(columns.size(), c.titles.size()) << c.withBook;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            EXPECT_EQ(columns[i]->title(), QString::fromLatin1(c.titles[i]));
            EXPECT_EQ(columns[i]->width(), c.widths[i]);
        }
        EXPECT_EQ(list.frameStyle(), 1);
        EXPECT_TRUE(list.isCopySource());
        EXPECT_FALSE(list.isPasteTarget());
    }
}

TEST_F(RefinementModelTest, InksListReportsSelectionInSelectionOrder)
{
    InksListWidget list(nullptr, true);
    EXPECT_TRUE(list.selectedInks().empty());
    int reported = 0;
    boost::signals2::scoped_connection c = list.inkSelectionChanged.connect([&] { ++reported; });
    list.setInks({ink("Deep Red"), ink("Sky Blue"), ink("Leaf")});
    ASSERT_EQ(list.QAbstractItemView::model()->rowCount(), 3);
    // The second column shows the name of the book the ink belongs to, which is why the list is
    // made with the book column.
    EXPECT_EQ(list.QAbstractItemView::model()->index(1, 1).data().toString(), QStringLiteral("Spot Colours"));
    // The last row is selected before the first, so the result must be Leaf, Deep Red; row order
    // would give the reverse.
    selectRows(&list, {2, 0});
    EXPECT_EQ(reported, 2);
    EXPECT_EQ(inkNames(list.selectedInks()), (std::vector<std::string>{"Leaf", "Deep Red"}));
    list.setInks({});
    EXPECT_EQ(list.QAbstractItemView::model()->rowCount(), 0);
    EXPECT_TRUE(list.selectedInks().empty());
}

// Ink selector

TEST_F(RefinementModelTest, NewSelectorIsEditableWithItsColumnsAndButtonRow)
{
    InksSelectorWidget selector;
    EXPECT_FALSE(selector.isReadOnly());
    EXPECT_FALSE(selector.exclusionFilter());
    const auto& columns = selector.listView()->listModel()->columns();
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0]->title(), QStringLiteral("NAME"));
    EXPECT_EQ(columns[0]->width(), 150);
    EXPECT_EQ(columns[1]->title(), QStringLiteral("INK BOOK"));
    EXPECT_EQ(columns[1]->width(), 200);
    EXPECT_EQ(selector.listView()->frameStyle(), 1);
    ASSERT_TRUE(selector.plusMinusButton());
    EXPECT_FALSE(selector.plusMinusButton()->isHidden());
    // The button sits inside a holder, and the holder's top margin of 4 makes the gap to the list,
    // since the layout's own spacing is 0.
    auto* holder = dynamic_cast<WidgetHolder<PlusMinusButton>*>(selector.plusMinusButton()->parentWidget());
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->holderLayout()->contentsMargins(), QMargins(0, 4, 0, 0));
    auto* layout = qobject_cast<QVBoxLayout*>(selector.layout());
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->spacing(), 0);
    EXPECT_EQ(layout->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(layout->itemAt(1)->alignment(), Qt::AlignLeft);
    // Editable from the start: drops and paste work before any switch.
    EXPECT_TRUE(selector.listView()->isPasteTarget());
    EXPECT_TRUE(selector.listView()->acceptDrops());
}

TEST_F(RefinementModelTest, AddAndRemoveCompareKeysAndEmitChangedOnce)
{
    InksSelectorWidget selector;
    SignalLog log(selector);
    selector.setInks({ink("Deep Red")});
    // Setting the inks reports a change but no addition.
    EXPECT_EQ(log.events, (Events{"changed"}));
    log.events.clear();

    // Another model of the same ink counts as present.
    const auto sameKey = boost::make_shared<InkModel>(nullptr, ink("Deep Red")->key(), nullptr);
    // False means that not all inks were taken: Deep Red is already held under the same key. The
    // other two are still appended in the order given.
    EXPECT_FALSE(selector.addInks({sameKey, ink("Leaf"), ink("Sky Blue")}));
    EXPECT_EQ(inkNames(selector.inks()), (std::vector<std::string>{"Deep Red", "Leaf", "Sky Blue"}));
    EXPECT_TRUE(selector.addInks({}));
    // One changed for each call, even for the empty one, which counts as a full success. Neither
    // call sends inksAdded; that signal shows up in the tests for drop, paste and the plus button.
    EXPECT_EQ(log.events, (Events{"changed", "changed"}));
    log.events.clear();

    // Screen Green isn't held, so the result is false, yet Leaf is removed all the same.
    EXPECT_FALSE(selector.removeInks({ink("Screen Green"), ink("Leaf")}));
    EXPECT_EQ(inkNames(selector.inks()), (std::vector<std::string>{"Deep Red", "Sky Blue"}));
    EXPECT_TRUE(selector.removeInks({ink("Sky Blue")}));
    EXPECT_EQ(log.events, (Events{"changed", "changed"}));
    EXPECT_EQ(selector.listView()->QAbstractItemView::model()->rowCount(), 1);
}

TEST_F(RefinementModelTest, MinusRemovesSelectedRowsAndReportsThemInSelectionOrder)
{
    InksSelectorWidget selector;
    selector.setInks({ink("Deep Red"), ink("Sky Blue"), ink("Leaf"), ink("Screen Green"), ink("Graded Grey"),
                      findInk("process", "cyan")});
    SignalLog log(selector);
    // Rows 2 and 3 adjoin and row 5 stands apart. Once two rows above it are gone, the last one
    // has moved from 5 to 3, so a removal that kept using the old row numbers would miss it.
    selectRows(selector.listView(), {2, 3, 5});
    // Read before the click, since the removal takes these rows out of the view. The order comes
    // from the selection model, so the test doesn't assume one.
    const Inks picked = [&] {
        Inks out;
        for (const auto& index : selector.listView()->selectionModel()->selectedRows(0))
            out.push_back(colorObjectFromIndex(index));
        return out;
    }();
    selector.plusMinusButton()->minusClicked();
    EXPECT_EQ(log.events, (Events{"removed " + SignalLog::join(picked), "changed"}));
    const Inks left = selector.inks();
    EXPECT_EQ(left.size(), 3u);
    for (const auto& p : picked)
        EXPECT_EQ(std::count(left.begin(), left.end(), p), 0) << p->name();

    // Nothing selected: nothing happens.
    log.events.clear();
    // The slot is called directly here. With no selection it sends no signal at all, not even an
    // empty removal.
    selector.onMinusClicked();
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(selector.inks().size(), 3u);
}

TEST_F(RefinementModelTest, ReadOnlySelectorTakesNothingAndHidesItsButtons)
{
    InksSelectorWidget selector;
    selector.setInks({ink("Deep Red")});
    selector.setReadOnly(true);
    EXPECT_TRUE(selector.isReadOnly());
    EXPECT_EQ(selector.listView()->selectionMode(), QAbstractItemView::NoSelection);
    EXPECT_FALSE(selector.listView()->isPasteTarget());
    EXPECT_FALSE(selector.listView()->acceptDrops());
    // The holder is hidden, not just the button, so its margin goes too. isHidden() is used
    // because the selector is never shown here, and isVisible() would be false in either state.
    EXPECT_TRUE(selector.plusMinusButton()->parentWidget()->isHidden());
    const auto keys = keysOf({ink("Leaf")});
    EXPECT_FALSE(sendDrag(selector.listView(), QEvent::DragEnter, &keys));
    // The drop is sent although the enter was refused, so the drop handler has to hold back by
    // itself; the count of 1 shows that it did.
    sendDrag(selector.listView(), QEvent::Drop, &keys);
    EXPECT_EQ(selector.inks().size(), 1u);
    // A second switch to the same state changes nothing.
    selector.setReadOnly(true);
    EXPECT_EQ(selector.listView()->selectionMode(), QAbstractItemView::NoSelection);

    selector.setReadOnly(false);
    EXPECT_EQ(selector.listView()->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_TRUE(selector.listView()->isPasteTarget());
    EXPECT_FALSE(selector.plusMinusButton()->parentWidget()->isHidden());
}

TEST_F(RefinementModelTest, DropsTakeOnlyInksNeitherListedNorExcluded)
{
    InksSelectorWidget selector;
    selector.setInks({ink("Deep Red")});
    selector.setExclusionFilter([](const boost::shared_ptr<ColorObjectModel>& o) { return o->name() == "Leaf"; });
    // The book is a colour object but no ink, which makes it a payload the selector has to sort
    // out.
    const auto book = ink("Deep Red")->inkBook();
    ASSERT_TRUE(book);
    // clang-format off
    const struct { Inks dragged; bool accepted; } drags[] = {
        {{book},                         false}, // no ink
        {{ink("Deep Red")},              false}, // already listed
        {{ink("Leaf")},                  false}, // excluded
        {{book, ink("Leaf"), ink("Sky Blue")}, true},
    };
    // clang-format on
    for (const auto& d : drags) {
        // Held in a variable because the event keeps just a pointer to the mime data.
        const auto keys = keysOf(d.dragged);
        // One usable ink is enough for the enter to be accepted: in the last case the book and
        // Leaf drop out and Sky Blue remains.
        EXPECT_EQ(sendDrag(selector.listView(), QEvent::DragEnter, &keys), d.accepted) << SignalLog::join(d.dragged);
    }
    SignalLog log(selector);
    // Of the four, the book is no ink, Leaf is excluded and Deep Red is already listed, so Sky
    // Blue alone is added and reported. The last enter above was accepted, as it would be before a
    // real drop.
    const auto keys = keysOf({book, ink("Leaf"), ink("Sky Blue"), ink("Deep Red")});
    EXPECT_TRUE(sendDrag(selector.listView(), QEvent::Drop, &keys));
    EXPECT_EQ(inkNames(selector.inks()), (std::vector<std::string>{"Deep Red", "Sky Blue"}));
    EXPECT_EQ(log.events, (Events{"added [Sky Blue]", "changed"}));
}

TEST_F(RefinementModelTest, WithoutPredicateNothingIsExcludedAndFilteredPasteStillReports)
{
    InksSelectorWidget selector;
    EXPECT_FALSE(selector.isExcluded(ink("Leaf")));
    EXPECT_TRUE(selector.listView()->canPasteAny());
    SignalLog log(selector);
    selector.listView()->pasteObjects({ink("Leaf")});
    EXPECT_EQ(inkNames(selector.inks()), (std::vector<std::string>{"Leaf"}));
    // Everything filtered out: the empty addition is still reported.
    selector.listView()->pasteObjects({ink("Leaf")});
    EXPECT_EQ(log.events, (Events{"added [Leaf]", "changed", "added []", "changed"}));
}

TEST_F(RefinementModelTest, PlusAddsChosenInksNotYetHeld)
{
    InksSelectorWidget selector;
    selector.setSelectorMessage(QStringLiteral("CHOOSE"));
    SignalLog log(selector);

    // Cancelled: nothing changes and nothing is reported.
    QString message;
    // The timer has to be set before the click handler, which blocks in the dialog's own event
    // loop; that loop then runs the lambda. The message is copied out because the dialog is in
    // reach only from there.
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<ColorObjectsSelectorDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        message = dialog->messageLabel()->text();
        dialog->reject();
    });
    selector.onPlusClicked();
    EXPECT_EQ(message, QStringLiteral("CHOOSE"));
    EXPECT_TRUE(log.events.empty());

    Inks picked;
    // The inner lambda captures by reference. That holds because it runs inside onPlusClicked(),
    // before this call returns. The selection is read before accept(), while the dialog is still
    // open.
    auto chooseTwo = [&] {
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<ColorObjectsSelectorDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            selectRows(dialog->selectorView()->itemList(), {0, 1});
            picked = dialog->selectorView()->selectedObjects();
            dialog->accept();
        });
        selector.onPlusClicked();
    };
    chooseTwo();
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_EQ(selector.inks(), picked);
    EXPECT_EQ(log.events, (Events{"added " + SignalLog::join(picked), "changed"}));

    // The same instances again: nothing is added and nothing reported.
    log.events.clear();
    // The same first two rows are chosen again. Unlike a paste in which everything is filtered
    // out, this sends no empty addition.
    chooseTwo();
    EXPECT_EQ(selector.inks().size(), 2u);
    EXPECT_TRUE(log.events.empty());
}

} // namespace
