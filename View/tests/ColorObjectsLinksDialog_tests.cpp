/*
 * Tests the view and dialog that show which library objects refer to the given ones. The objects
 * here return fixed references and count the questions, so the tests can compare the resulting
 * tree and also see how often the library was asked. One object gets a header, several get a list
 * whose selection decides what the tree shows. The dialog tests drive nested event loops, with a
 * scripted click in one and a timer that cancels the progress dialog in the other.
 */
#include "View/ColorObjectsLinksDialog.h"
#include "View/ColorObjectItem.h"
#include "View/ColorObjectListView.h"
#include "View/ColorObjectTreeView.h"
#include "View/ProgressDialog.h"
#include "View/TranslatedTexts.h"
#include "View/tests/ModalScript.h"

#include "Models/ColorObjectModel.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/ListView.h"
#include "Widgets/TreeQtModel.h"
#include "Widgets/TreeView.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTimer>
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// An object whose referencing objects are given; counts how often the
// library is asked.
class LinkedObject : public ColorObjectModel
{
public:
    // Decides the answers of isInk and isProfile; Other says no to both and stands for the
    // strategies.
    enum Kind {
        Ink,
        Profile,
        Other
    };
    LinkedObject(const std::string& name, Kind kind)
        : ColorObjectModel(Keywords::ObjectKey({"Test"}, {name})), m_name(name), m_kind(kind)
    {}
    bool isInk() const override { return m_kind == Ink; }
    bool isProfile() const override { return m_kind == Profile; }
    // Counts first, then waits if a flag is set. The wait ends after 6000 steps of 10 ms, about a
    // minute, so a test that never releases it still finishes.
    ColorObjectModelList referencingObjects() const override
    {
        ++asked;
        if (blockUntil)
            for (int i = 0; i < 6000 && !blockUntil->load(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return references;
    }

    ColorObjectModelList references;
    // Mutable because a const method counts, and atomic because the walk can ask from another
    // thread while the test's timers keep running.
    mutable std::atomic<int> asked{0};
    // Null means answer at once. The flag is not owned and must outlive any walk that may still
    // read it.
    std::atomic<bool>* blockUntil = nullptr;

protected:
    std::string doName() const override { return m_name; }

private:
    std::string m_name;
    Kind m_kind;
};

using LinkedPtr = boost::shared_ptr<LinkedObject>;

LinkedPtr make(const std::string& name, LinkedObject::Kind kind)
{
    return boost::make_shared<LinkedObject>(name, kind);
}

// The tree's rows as "name" with children indented by two blanks.
void collect(const TreeNode& node, int depth, QStringList& out)
{
    // Writes a parent before its children, so the flat list keeps the shape of the tree.
    for (int i = 0; i < node.childCount(); ++i) {
        const auto child = node.child(i);
        const auto item = boost::dynamic_pointer_cast<ColorObjectItem>(child->item());
        out << QString(depth * 2, QLatin1Char(' ')) + QString::fromStdString(item->colorObject()->name());
        collect(*child, depth + 1, out);
    }
}

QStringList treeRows(const ColorObjectsLinksView& view)
{
    QStringList out;
    collect(*view.treeModel()->rootNode(), 0, out);
    return out;
}

// Two profiles referenced by strategies, one strategy shared.
struct Library
{
    LinkedPtr s1 = make("Strategy 1", LinkedObject::Other);
    LinkedPtr s2 = make("Strategy 2", LinkedObject::Other);
    LinkedPtr s3 = make("Strategy 3", LinkedObject::Other);
    LinkedPtr p1 = make("Profile A", LinkedObject::Profile);
    LinkedPtr p2 = make("Profile B", LinkedObject::Profile);
    LinkedPtr ink = make("Cyan", LinkedObject::Ink);
    Library()
    {
        // Strategy 2 hangs under both profiles, which gives a combined tree a duplicate to drop.
        // The ink reaches strategies 1 and 2 only through profile A, which gives its tree a second
        // level.
        p1->references = {s1, s2};
        p2->references = {s2, s3};
        ink->references = {p1, s3};
    }
};

void selectRows(ColorObjectsLinksView& view, std::initializer_list<int> rows)
{
    auto* selection = view.listView()->selectionModel();
    // Starts from nothing so that exactly the given rows end up selected; the loop then adds them
    // one by one.
    selection->clearSelection();
    for (int row : rows)
        selection->select(selection->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

} // namespace

TEST(ColorObjectsLinksView, OneInkShowsItsHeaderAndEveryLevelOfReferences)
{
    Library lib;
    ColorObjectsLinksView view(nullptr, {lib.ink});
    // A single object leaves nothing to choose from, so there is no list view and the header names
    // the object instead.
    EXPECT_EQ(view.listView(), nullptr);
    ASSERT_NE(view.headerWidget(), nullptr);
    const auto labels = view.headerWidget()->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 4);
    EXPECT_EQ(labels[0]->text(), translateToQString("INK"));
    EXPECT_EQ(labels[1]->pixmap().size(), QSize(13, 13));
    EXPECT_EQ(labels[1]->pixmap().toImage().pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(labels[2]->text(), "Cyan");
    EXPECT_EQ(labels[3]->text(), translateToQString("CANNOT BE DELETED BECAUSE IT IS REFERENCED IN THE LIBRARY IN:"));
    // The ink is referenced by profile A and strategy 3, and profile A in turn by strategies 1 and
    // 2, which appear one level deeper.
    EXPECT_EQ(treeRows(view), (QStringList{"Profile A", "  Strategy 1", "  Strategy 2", "Strategy 3"}));
    EXPECT_FALSE(view.isCancelled());
    EXPECT_EQ(view.treeModel()->columnCount(), 3);
    EXPECT_EQ(view.treeModel()->headerData(0, Qt::Horizontal).toString(), translateToQString("REFERENCING ITEM NAME"));
}

TEST(ColorObjectsLinksView, ShowsAMissingReferencingObjectGrey)
{
    Library lib;
    // Set before the view is built, so the walk already meets the object as missing.
    lib.s3->setFlag(ColorObjectModel::Missing, true);
    ColorObjectsLinksView view(nullptr, {lib.p2});
    ASSERT_EQ(treeRows(view), (QStringList{"Strategy 2", "Strategy 3"}));
    const auto model = view.treeModel();
    EXPECT_FALSE(model->data(model->index(0, 0), Qt::ForegroundRole).isValid());
    EXPECT_EQ(model->data(model->index(1, 0), Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::gray));
}

TEST(ColorObjectsLinksView, SeveralProfilesListTheAllEntryAndShowEachReferenceOnce)
{
    Library lib;
    ColorObjectsLinksView view(nullptr, {lib.p1, lib.p2});
    ASSERT_NE(view.listView(), nullptr);
    // Two profiles plus the leading entry for all of them, so list row 1 is profile A and row 2 is
    // profile B.
    ASSERT_EQ(view.objects().size(), 3u);
    EXPECT_EQ(view.objects()[0]->name(), "<" + translateToQString("ALL REFERENCED PROFILES").toStdString() + ">");
    EXPECT_EQ(view.listModel()->headerData(0, Qt::Horizontal).toString(),
              translateToQString("PROFILE") + " " + translateToQString("NAME"));
    EXPECT_EQ(view.listModel()->columnCount(), 2);
    const auto selected = view.listView()->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0].row(), 0);
    // The two profiles give 1, 2 and 2, 3; strategy 2 is kept where it comes up first and dropped
    // the second time.
    EXPECT_EQ(treeRows(view), (QStringList{"Strategy 1", "Strategy 2", "Strategy 3"}));
    // One row: only its references, without the visited set.
    selectRows(view, {2});
    EXPECT_EQ(treeRows(view), (QStringList{"Strategy 2", "Strategy 3"}));
    // Strategy 2 under profile B is a node of its own, asked once now.
    const int askedForStrategy2 = lib.s2->asked.load();
    // One question came from the combined tree and one from profile B's own. The number is kept so
    // that the last check can show that later selections add none.
    EXPECT_EQ(askedForStrategy2, 2);
    selectRows(view, {1, 2});
    EXPECT_EQ(treeRows(view), (QStringList{"Strategy 1", "Strategy 2", "Strategy 3"}));
    // Strategy 1 belongs to profile A alone, so its presence shows that the entry for all still
    // counts when another row is selected with it.
    selectRows(view, {0, 2});
    EXPECT_EQ(treeRows(view), (QStringList{"Strategy 1", "Strategy 2", "Strategy 3"}));
    // The library was asked once per node, whatever the selections.
    EXPECT_EQ(lib.p1->asked.load(), 1);
    EXPECT_EQ(lib.p2->asked.load(), 1);
    EXPECT_EQ(lib.s2->asked.load(), askedForStrategy2);
}

TEST(ColorObjectsLinksView, ListHeightFollowsTheNumberOfEntries)
{
    // The entry for all adds a row: nine profiles make ten rows and meet the cap of 250, while
    // eight make nine rows and get a fixed height with equal minimum and maximum.
    std::vector<boost::shared_ptr<ColorObjectModel>> nine, eight;
    for (int i = 0; i < 9; ++i)
        nine.push_back(make("P" + std::to_string(i), LinkedObject::Profile));
    eight.assign(nine.begin(), nine.begin() + 8);
    ColorObjectsLinksView ten(nullptr, nine);
    EXPECT_EQ(ten.listView()->maximumHeight(), 250);
    ColorObjectsLinksView fitted(nullptr, eight);
    EXPECT_EQ(fitted.listView()->minimumHeight(), fitted.listView()->maximumHeight());
}

TEST(ColorObjectsLinksView, InkBookColumnOnlyForInksWhenAsked)
{
    Library lib;
    auto ink2 = make("Magenta", LinkedObject::Ink);
    ColorObjectsLinksView inks(nullptr, {lib.ink, ink2});
    EXPECT_EQ(inks.objects()[0]->name(), "<" + translateToQString("ALL REFERENCED INKS").toStdString() + ">");
    inks.setShowInkBooks(true);
    EXPECT_EQ(inks.listModel()->columnCount(), 3);
    inks.setShowInkBooks(false);
    EXPECT_EQ(inks.listModel()->columnCount(), 2);
    ColorObjectsLinksView profiles(nullptr, {lib.p1, lib.p2});
    // The request is ignored for profiles, and the list keeps its two columns.
    profiles.setShowInkBooks(true);
    EXPECT_EQ(profiles.listModel()->columnCount(), 2);
}

TEST(ColorObjectsLinksView, ListPaneGetsItsHeightWhenShown)
{
    std::vector<boost::shared_ptr<ColorObjectModel>> profiles;
    // Twelve profiles make thirteen rows, well past the nine for which the test above expects a
    // fixed height, so the list can take the height asked for.
    for (int i = 0; i < 12; ++i)
        profiles.push_back(make("P" + std::to_string(i), LinkedObject::Profile));
    ColorObjectsLinksView view(nullptr, profiles);
    view.resize(500, 400);
    // Asked for before the first show, and checked after it, when the splitter has laid out its
    // panes.
    view.setListPaneHeight(110);
    view.show();
    const auto sizes = view.findChild<QSplitter*>()->sizes();
    ASSERT_EQ(sizes.size(), 2);
    EXPECT_EQ(sizes[0], 110);
}

TEST(ColorObjectsLinksDialog, ShowsMessageAndClosesWithItsOneButton)
{
    Library lib;
    ColorObjectsLinksDialog dialog(nullptr, {lib.p1}, Qt::Sheet);
    EXPECT_EQ(dialog.objectName(), "COLOR OBJECTS LINKS DIALOG");
    EXPECT_EQ(dialog.windowTitle(), translateToQString("CHROMAPLAN"));
    EXPECT_EQ(dialog.linksView()->treeView()->objectName(), "LINKS DIALOG ITEM TREE VIEW");
    // The dialog is not shown yet, so isVisible would be false in any case; isHidden tells whether
    // the label itself was hidden.
    EXPECT_TRUE(dialog.messageLabel()->isHidden());
    dialog.setMessageText("Referenced");
    EXPECT_FALSE(dialog.messageLabel()->isHidden());
    dialog.setMessageText("");
    EXPECT_TRUE(dialog.messageLabel()->isHidden());
    const auto buttons = dialog.findChild<QDialogButtonBox*>()->buttons();
    ASSERT_EQ(buttons.size(), 1);
    // Prepared first because execIfLinked blocks in its own event loop; the script clicks the
    // button from inside that loop.
    ModalScript script({{isModal<ColorObjectsLinksDialog>(), [&](QWidget*) { buttons[0]->click(); }}});
    EXPECT_TRUE(dialog.execIfLinked(false));
    EXPECT_TRUE(script.done());
    // The call returned true although the result is Rejected: its answer says that the dialog was
    // shown, not how it was closed.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(ColorObjectsLinksDialog, ACancelledFirstWalkIsNeverShown)
{
    Library lib;
    std::atomic<bool> release{false};
    lib.ink->blockUntil = &release;
    // The progress dialog appears after a second; cancel it then.
    QTimer poll;
    poll.setInterval(20);
    // Runs while the dialog's constructor is still waiting for the walk, so the cancel arrives
    // before the constructor returns.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* progress = qobject_cast<ProgressDialog*>(QApplication::activeModalWidget())) {
            // Cancel comes before the release. The other way round, the walk could end normally
            // first and there would be nothing left to cancel.
            progress->reject();
            release = true;
        }
    });
    poll.start();
    ColorObjectsLinksDialog dialog(nullptr, {lib.ink}, Qt::Sheet);
    poll.stop();
    // Set once more in case no progress dialog came up, so that a walk still waiting ends at once.
    release = true;
    EXPECT_TRUE(dialog.linksView()->isCancelled());
    EXPECT_TRUE(treeRows(*dialog.linksView()).isEmpty());
    // The ink has references, but a cancelled walk counts as nothing to show, so the call returns
    // without opening the dialog.
    EXPECT_FALSE(dialog.execIfLinked(true));
    EXPECT_FALSE(dialog.isVisible());
}

TEST(ColorObjectsLinksSorting, ComparesNamesAndTypesWithoutRegardToCase)
{
    QStandardItemModel model(2, 1);
    model.setData(model.index(0, 0),
                  colorObjectItemVariant(boost::make_shared<ColorObjectItem>(make("alpha", LinkedObject::Other))),
                  ColorObjectItemRole);
    model.setData(model.index(1, 0),
                  colorObjectItemVariant(boost::make_shared<ColorObjectItem>(make("Beta", LinkedObject::Other))),
                  ColorObjectItemRole);
    const QModelIndex first = model.index(0, 0);
    const QModelIndex second = model.index(1, 0);
    // By character code "B" (66) comes before "a" (97), so this order holds only when case is
    // ignored.
    EXPECT_TRUE(lessThanByName(first, second));
    EXPECT_FALSE(lessThanByName(second, first));
    // Both objects are of the same class and kind; equal type names must not count as less, or
    // sorting would have no consistent order.
    EXPECT_FALSE(lessThanByTypeName(first, second));
    // An index without an object gives false instead of failing.
    EXPECT_FALSE(lessThanByName(first, QModelIndex()));
}
