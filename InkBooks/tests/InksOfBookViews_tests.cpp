/*
 * Tests how the inks of a book are sorted, copied and dropped in the list and icon views. The
 * fixture writes a small writable book into the library, builds the database model from it and
 * offers helpers that wrap objects as drag data and play a drag with its question answered. Data
 * runs from the keys through a view's viewport to its model, which asks, copies into the parent
 * book and announces the copies by signal. The tests check names, positions and the number of
 * occupied places in the book.
 */
#include "InkBooks/InkCopy.h"
#include "InkBooks/InksOfBookViews.h"

#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkBookModel.h"
#include "Models/InkModel.h"
#include "Models/tests/ColourSettingsFixture.h"
#include "View/ColorObjectKeys.h"
#include "View/TranslatedTexts.h"
#include "View/tests/ModalScript.h"
#include "Widgets/SortFilterProxyQtModel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMessageBox>

#include <boost/make_shared.hpp>

#include <array>
#include <memory>
#include <optional>

namespace {

class InksOfBookTest : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ColourSettingsTest::SetUp();
        ASSERT_EQ(TIDB_CreateInkBook(m_library, "Target", TPITDB_ListPit(m_library, nullptr), 1, 4, 4, 1), 0);
        // The book and its inks go into the library before the database model is created, so that
        // findInkBook can find "Target". The ink fetched here stays with the caller: it is added
        // twice under different names and then released with TInk_Kill.
        TInk* leaf = TIDB_GetInk(m_library, "Spot", "Leaf");
        // Stored out of name order: position order puts "B Second" after "Z First".
        ASSERT_EQ(TIDB_AddInk(m_library, "Target", 0, 1, 0, leaf, "B Second", false), 0);
        // The three numbers are page, column and row, as the keys in the sorting test show. 0, 0,
        // 2 comes before the 0, 1, 0 of "B Second" because the column counts before the row.
        ASSERT_EQ(TIDB_AddInk(m_library, "Target", 0, 0, 2, leaf, "Z First", false), 0);
        TInk_Kill(leaf);
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        target = findInkBook("Target");
        ASSERT_TRUE(target);
        leafInk = findInk("Spot", "Leaf");
        skyInk = findInk("Spot", "Sky Blue");
        ASSERT_TRUE(leafInk && skyInk);
    }
    static std::unique_ptr<ColorObjectKeyArrayMimeData> keysOf(const std::vector<ColorObjectModelPtr>& objects)
    {
        ColorObjectKeyArray keys;
        for (const auto& object : objects)
            keys.push_back(makeColorObjectKey(object));
        return std::make_unique<ColorObjectKeyArrayMimeData>(keys);
    }
    static bool enter(QWidget* viewport, const QMimeData* data)
    {
        QDragEnterEvent event(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
        return event.isAccepted();
    }
    // Drops with the question answered by button; the names of the copies
    // announced, one list per announcement.
    static void drop(QWidget* viewport, const QMimeData* data, QMessageBox::StandardButton button, QString* asked)
    {
        // The script has to be in place before the drop, since the message box blocks inside
        // sendEvent() until it is answered. It notes title and text first, then clicks; the string
        // stays untouched if no box opens, and done() fails.
        ModalScript script({{isModal<QMessageBox>(), [button, asked](QWidget* w) {
                                 auto* box = static_cast<QMessageBox*>(w);
                                 *asked = box->windowTitle() + "|" + box->text();
                                 box->button(button)->click();
                             }}});
        // A real drag enters first; the drop follows the accepted entry.
        EXPECT_TRUE(enter(viewport, data));
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
        EXPECT_TRUE(script.done());
    }
    static std::vector<std::string> namesOf(const std::vector<InkModelPtr>& inks)
    {
        std::vector<std::string> out;
        for (const auto& ink : inks)
            out.push_back(ink->name());
        return out;
    }

    InkBookModelPtr target;
    InkModelPtr leafInk, skyInk;
};

TEST_F(InksOfBookTest, EntriesAndRowsSortByPageColumnAndRow)
{
    // clang-format off
    struct Case { int p1, c1, r1, p2, c2, r2; bool less; };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 1, true}, {0, 0, 3, 0, 1, 0, true}, {0, 3, 3, 1, 0, 0, true},
        {1, 0, 0, 0, 3, 3, false}, {0, 1, 1, 0, 1, 1, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The entries carry no ink, so the order rests on the position alone. Page outranks column
        // and column outranks row: 0/0/3 comes before 0/1/0, and 1/0/0 after 0/3/3. Equal
        // positions must give false, as sorting needs a strict order.
        const auto a = boost::make_shared<InkBookEntryModel>(target.get(), c.p1, c.c1, c.r1, InkModelPtr());
        const auto b = boost::make_shared<InkBookEntryModel>(target.get(), c.p2, c.c2, c.r2, InkModelPtr());
        EXPECT_EQ(inkBookEntryLessThan(a, b), c.less) << c.p1 << c.c1 << c.r1 << " " << c.p2 << c.c2 << c.r2;
    }

    // The comparison and the order by key (each row's key taken once per
    // sort) put the rows alike.
    using Order = SortFilterProxyQtModel::NaturalLessThan;
    for (const Order& order : {Order(&inkBookPositionLessThan), Order(NaturalKeyOrder(&inkBookPositionKey))}) {
        auto model = boost::make_shared<InksIconListModel>();
        model->setParentModel(target);
        InksIconListView view(nullptr);
        view.setSourceModel(model);
        view.setLessThan(order);
        // This is the sorted model the view shows, not the source model, so its row numbers are
        // those on screen. Names alone would put "B Second" first.
        const QAbstractItemModel* shown = view.QListView::model();
        ASSERT_EQ(shown->rowCount(), 2);
        EXPECT_EQ(shown->index(0, 0).data(Qt::DisplayRole).toString(), QStringLiteral("Z First"));
        EXPECT_EQ(shown->index(1, 0).data(Qt::DisplayRole).toString(), QStringLiteral("B Second"));
        EXPECT_EQ(inkBookPositionKey(shown->index(0, 0)), (std::array<int, 3>{0, 0, 2}));
        EXPECT_EQ(inkBookPositionKey(shown->index(1, 0)), (std::array<int, 3>{0, 1, 0}));
        // A row without an ink has no key and sorts first.
        EXPECT_EQ(inkBookPositionKey(QModelIndex()), std::nullopt);
        EXPECT_TRUE(inkBookPositionLessThan(QModelIndex(), shown->index(0, 0)));
        EXPECT_FALSE(inkBookPositionLessThan(shown->index(0, 0), QModelIndex()));
        EXPECT_FALSE(inkBookPositionLessThan(QModelIndex(), QModelIndex()));
        EXPECT_FALSE(inkBookPositionLessThan(shown->index(1, 0), shown->index(0, 0)));
    }
}

TEST_F(InksOfBookTest, CopiesTakeTheProposedNamesOrUniqueOnes)
{
    // Names are matched with the inks by index. An empty one keeps the ink's own name, so Leaf
    // stays "Leaf" and Sky Blue becomes "Ocean".
    const std::vector<std::string> names{"", "Ocean"};
    const auto copies = copyInksIntoInkBook(nullptr, target, {leafInk, skyInk}, &names);
    EXPECT_EQ(namesOf(copies), (std::vector<std::string>{"Leaf", "Ocean"}));
    // Copying the book's own ink again gives it a free name.
    const auto again = copyInksIntoInkBook(nullptr, target, {copies[0]}, nullptr);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_NE(again[0]->name(), "Leaf");
    // 2 inks from SetUp, 2 copies and 1 repeated copy make 5. The calls below, one without inks
    // and one without a book, return an empty list.
    EXPECT_EQ(target->numOccupiedPositions(), 5);
    EXPECT_TRUE(copyInksIntoInkBook(nullptr, target, {}, nullptr).empty());
    EXPECT_TRUE(copyInksIntoInkBook(nullptr, nullptr, {leafInk}, nullptr).empty());
    // At a position: the first copy lands there.
    const auto placed = copyInksIntoInkBookAt(nullptr, target, {skyInk}, nullptr, 0, 3, 3);
    ASSERT_EQ(placed.size(), 1u);
    const auto entry = placed[0]->positionInBook();
    ASSERT_TRUE(entry);
    // Column and row are checked in one number: 3 * 10 + 3 = 33. The page is not part of it.
    EXPECT_EQ(entry->column() * 10 + entry->row(), 33);
}

TEST_F(InksOfBookTest, ViewsTakeDragsWithACopyableInkForAWritableBookOnly)
{
    auto listModel = boost::make_shared<InksListModel>();
    listModel->setParentModel(target);
    InksListView list(nullptr);
    list.setListModel(listModel);
    auto iconModel = boost::make_shared<InksIconListModel>();
    iconModel->setParentModel(target);
    InksIconListView icons(nullptr);
    icons.setSourceModel(iconModel);

    // A book cannot be copied as an ink, but it does not spoil the drag: one ink among the objects
    // is enough.
    const auto mixed = keysOf({findInkBook("Spot"), leafInk});
    const auto booksOnly = keysOf({findInkBook("Spot")});
    // clang-format off
    struct Case { const char* what; const QMimeData* data; bool accepted; };
    const Case cases[] = {{"books and an ink", mixed.get(), true}, {"books only", booksOnly.get(), false}};
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(enter(list.viewport(), c.data), c.accepted) << c.what;
        EXPECT_EQ(enter(icons.viewport(), c.data), c.accepted) << c.what;
    }
    const InkBookModelPtr process = findInkBook("process");
    ASSERT_TRUE(process && process->isWriteProtected());
    // Switching the parent is enough for the views to refuse the same drag they took before; they
    // are not given a new model.
    listModel->setParentModel(process);
    iconModel->setParentModel(process);
    EXPECT_FALSE(enter(list.viewport(), mixed.get()));
    EXPECT_FALSE(enter(icons.viewport(), mixed.get()));
    // Inks of a write-protected book cannot be renamed as icons.
    EXPECT_FALSE(icons.QListView::model()->flags(icons.QListView::model()->index(0, 0)) & Qt::ItemIsEditable);
    // Back at the writable book the same model allows renaming again, so the flag has to follow
    // the current parent.
    iconModel->setParentModel(target);
    EXPECT_TRUE(icons.QListView::model()->flags(icons.QListView::model()->index(0, 0)) & Qt::ItemIsEditable);
}

TEST_F(InksOfBookTest, DropsCopyOnlyAfterYesAndAnnounceTheCopies)
{
    auto listModel = boost::make_shared<InksListModel>();
    listModel->setParentModel(target);
    InksListView list(nullptr);
    list.setListModel(listModel);
    list.resize(400, 300);
    auto iconModel = boost::make_shared<InksIconListModel>();
    iconModel->setParentModel(target);
    InksIconListView icons(nullptr);
    icons.setSourceModel(iconModel);
    icons.resize(400, 300);
    list.show();
    icons.show();
    QApplication::processEvents();

    std::vector<std::vector<std::string>> announced;
    boost::signals2::scoped_connection a =
        listModel->inksCopied.connect([&](const auto& inks) { announced.push_back(namesOf(inks)); });
    boost::signals2::scoped_connection b =
        iconModel->inksCopied.connect([&](const auto& inks) { announced.push_back(namesOf(inks)); });

    ColorObjectKeyArray keys{makeColorObjectKey(findInkBook("Spot")), makeColorObjectKey(skyInk)};
    // Value 0 of a key is the name proposed for the copy. The book key beside it gets no copy,
    // which is why a Yes adds 1 occupied position and not more.
    keys[1]->setValue(0, QStringLiteral("Lagoon"));
    ColorObjectKeyArrayMimeData data(keys);
    const QString question =
        translateToQString("MESSAGE") + "|" + translateToQString("ARE YOU SURE YOU WANT TO COPY THESE INKS?");
    // clang-format off
    struct Case { QWidget* viewport; QMessageBox::StandardButton answer; std::size_t announcements; int occupied; };
    // The cases build on one another and must run in this order. No leaves the 2 inks from SetUp;
    // the first Yes makes 3 and the second 4, while the announcements, counted over both models,
    // go from 0 to 1 to 2.
    const Case cases[] = {
        {list.viewport(), QMessageBox::No, 0, 2},
        {icons.viewport(), QMessageBox::No, 0, 2},
        {list.viewport(), QMessageBox::Yes, 1, 3},
        {icons.viewport(), QMessageBox::Yes, 2, 4},
    };
    // clang-format on
    for (const Case& c : cases) {
        QString asked;
        drop(c.viewport, &data, c.answer, &asked);
        EXPECT_EQ(asked, question);
        EXPECT_EQ(announced.size(), c.announcements);
        EXPECT_EQ(target->numOccupiedPositions(), c.occupied);
    }
    ASSERT_EQ(announced.size(), 2u);
    EXPECT_EQ(announced[0], (std::vector<std::string>{"Lagoon"}));
    ASSERT_EQ(announced[1].size(), 1u);
    // "Lagoon" was taken by the copy made through the list view, so the second copy of the same
    // data must get another name.
    EXPECT_NE(announced[1][0], "Lagoon");
    // Without a book or without inks nothing is copied.
    listModel->setParentModel(boost::shared_ptr<ColorObjectWithChildrenModel>());
    // No ModalScript is set up to answer a question here, so both calls must return false without
    // asking. The first has an ink but no book to copy into, the second a book to copy into but no
    // ink.
    EXPECT_FALSE(listModel->dropMimeData(&data, Qt::CopyAction, -1, -1, QModelIndex()));
    const auto booksOnly = keysOf({findInkBook("Spot")});
    EXPECT_FALSE(iconModel->dropMimeData(booksOnly.get(), Qt::CopyAction, -1, -1, QModelIndex()));
}

} // namespace
