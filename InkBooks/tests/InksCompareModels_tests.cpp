/*
 * Tests the ink comparison list as a model of ink pairs and as the view that draws them. The first
 * fixture loads a library and looks up three inks; tests feed them in through addInks or addPairs
 * and read them back as pairs, rows, entries or drag data. A pair takes two neighbouring rows, so
 * pair i is rows 2i and 2i + 1, and an empty pair closes the list. The second fixture puts a view
 * on such a model, sends it events and checks the model or the view's signal.
 */
#include "InkBooks/InksCompareListView.h"
#include "InkBooks/InksCompareModels.h"

#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkBookModel.h"
#include "Models/InkLookups.h"
#include "Models/InkModel.h"
#include "Models/tests/ColourSettingsFixture.h"
#include "View/ColorObjectKeys.h"
#include "Widgets/ListQtModel.h"

#include <QApplication>
#include <QDropEvent>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <boost/make_shared.hpp>

#include <memory>

namespace {

class CompareModelsTest : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, because m_library is read on the next line. The database
        // model must exist before findInk is called, and the last check lets the tests use the
        // three pointers without testing for null.
        ColourSettingsTest::SetUp();
        ColorLibraryContext::instance().setLabToRgbLink(ModelsTest::displayLink(m_library, "sRGB"));
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        leaf = findInk("Spot", "Leaf");
        sky = findInk("Spot", "Sky Blue");
        red = findInk("Spot", "Deep Red");
        ASSERT_TRUE(leaf && sky && red);
    }
    static std::vector<boost::shared_ptr<ColorObjectModel>> objects(std::initializer_list<InkModelPtr> inks)
    {
        return {inks.begin(), inks.end()};
    }
    // Row by row: the display name of each item, "-" for an empty one.
    static std::vector<std::string> rows(const InksComparePairListModel& model)
    {
        std::vector<std::string> out;
        const auto list = model.itemListModel();
        for (int row = 0; row < list->rowCount(); ++row) {
            const auto item = list->itemOf(list->index(row, 0));
            out.push_back(item->hasInk ? item->displayName().toStdString() : "-");
        }
        return out;
    }
    InkModelPtr leaf, sky, red;
};

using Rows = std::vector<std::string>;

TEST_F(CompareModelsTest, NewModelHasOneEmptyPairAndAddedInksGoBeforeIt)
{
    InksComparePairListModel model(2);
    EXPECT_EQ(model.size(), 1);
    EXPECT_EQ(rows(model), (Rows{"-", "-"}));
    EXPECT_EQ(*model.formula(), 2);

    // clang-format off
    const struct { std::vector<boost::shared_ptr<ColorObjectModel>> inks; Rows added; } cases[] = {
        {objects({leaf}),            {"Leaf", "-"}},
        {objects({leaf, sky}),       {"Leaf", "Sky Blue"}},
        {objects({leaf, sky, red}),  {"Leaf", "-", "Sky Blue", "-", "Deep Red", "-"}},
        {{},                         {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Two inks are put side by side in one pair, while one or three inks each start a pair
        // with an empty second half. Three inks therefore give 3 * 2 rows, plus 2 for the empty
        // pair, 8 in all. An empty list adds nothing.
        InksComparePairListModel m(0);
        m.addInks(c.inks);
        Rows expected = c.added;
        expected.insert(expected.end(), {"-", "-"});
        EXPECT_EQ(rows(m), expected) << c.inks.size();
        EXPECT_TRUE(m.pair(m.size() - 1)->isEmpty());
        // Every pair shares the model's formula.
        for (int i = 0; i < m.size(); ++i)
            EXPECT_EQ(m.pair(i)->formula(), m.formula());
    }
}

TEST_F(CompareModelsTest, DeltaEOnlyForFullPairsWithTheSharedFormula)
{
    // Formula 0 is the plain Euclidean distance in Lab, as the sum below shows. The second addInks
    // call lands behind the first pair, so the list is (Leaf, Sky Blue), (Deep Red, -), (-, -) and
    // pair 1 is the half-filled one.
    InksComparePairListModel model(0);
    model.addInks(objects({leaf, sky}));
    model.addInks(objects({red}));
    const auto full = model.pair(0), half = model.pair(1);
    const auto a = leaf->lab(), b = sky->lab();
    EXPECT_NEAR(full->deltaE(),
                std::sqrt(std::pow(a[0] - b[0], 2) + std::pow(a[1] - b[1], 2) + std::pow(a[2] - b[2], 2)), 1e-6);
    // Kept as a number before the formula changes. Writing through the shared pointer is enough to
    // change the result for a pair that already exists. A pair without two inks gives -1, which no
    // real distance can be.
    const double cie76 = full->deltaE();
    *model.formula() = 2;
    EXPECT_NE(full->deltaE(), cie76);
    EXPECT_EQ(half->deltaE(), -1.0);
    full->secondItem()->clear();
    EXPECT_EQ(full->deltaE(), -1.0);
}

TEST_F(CompareModelsTest, CompactingDropsEmptyPairsAndKeepsOneAtTheEnd)
{
    // Both halves of pair 0 get cleared, so compactPairs() removes it. The half-filled pair stays,
    // which moves Deep Red up to row 0.
    InksComparePairListModel model(0);
    model.addInks(objects({leaf, sky}));
    model.addInks(objects({red}));
    model.pair(0)->firstItem()->clear();
    model.pair(0)->secondItem()->clear();
    model.compactPairs();
    EXPECT_EQ(rows(model), (Rows{"Deep Red", "-", "-", "-"}));

    // A filled last pair gets an empty one behind it with its expansion.
    model.pair(1)->firstItem()->setInk(leaf, false, false);
    // Collapsing must come before compactPairs(), where the new last pair takes over this state.
    // Deep Red, Leaf and the new empty pair make the size 3.
    model.pair(1)->setExpanded(false);
    model.compactPairs();
    ASSERT_EQ(model.size(), 3);
    EXPECT_FALSE(model.pair(2)->isExpanded());
    EXPECT_TRUE(model.pair(2)->isEmpty());

    model.clear();
    model.compactPairs();
    EXPECT_EQ(rows(model), (Rows{"-", "-"}));
}

TEST_F(CompareModelsTest, ItemsNameAndDescribeTheirInks)
{
    InksComparePairListModel model(0);
    model.addInks(objects({leaf}));
    const auto item = model.pair(0)->firstItem();
    const auto empty = model.pair(0)->secondItem();
    EXPECT_EQ(empty->displayName(), QString());
    EXPECT_EQ(empty->kindText(), QString());
    EXPECT_EQ(item->displayName(), QStringLiteral("Leaf"));
    EXPECT_EQ(item->kindText(), QStringLiteral("Spot Colours"));
    EXPECT_EQ(item->lab[0], 60);
    EXPECT_TRUE(item->color.isValid());
    // A custom name takes the place of the ink's own name in displayName(), and containsName()
    // goes by the result: once the item is called "Mine", "Leaf" is no longer found.
    item->setName(QStringLiteral("Mine"));
    EXPECT_EQ(item->displayName(), QStringLiteral("Mine"));
    EXPECT_TRUE(model.containsName(QStringLiteral("Mine")));
    EXPECT_FALSE(model.containsName(QStringLiteral("Leaf")));

    const double lab[3] = {50, 10, -10};
    // clang-format off
    const struct { InkModelPtr ink; bool measured; bool isLab; const char* kind; } kinds[] = {
        {leaf,                   true,  false, "MEASURED"},
        {leaf,                   false, true,  "LAB INK"},
        {labInkModel(lab, "L1"), false, false, "<UNREGISTERED>"},
    };
    // clang-format on
    for (const auto& k : kinds) {
        // The flags decide before the ink does: the same Leaf reads "MEASURED" or "LAB INK"
        // depending on them. With both flags off, an ink built from bare Lab values reads
        // "<UNREGISTERED>", where Leaf above gave "Spot Colours".
        item->setInk(k.ink, k.measured, k.isLab);
        // setInk() must drop the custom name, or the new ink would show under the old one. The
        // first pass proves it, because the name is still "Mine" when it starts.
        EXPECT_TRUE(item->name.isNull());
        EXPECT_EQ(item->kindText(), QString::fromLatin1(k.kind));
    }
}

TEST_F(CompareModelsTest, EntriesComeFromFilledPairsAndGoBackAsPairs)
{
    // After the changes the pairs are (Leaf, -), (Deep Red as "Custom", -), (-, -). pairEntries()
    // leaves out the empty last pair, hence 2 entries, but keeps half-filled ones, with a null ink
    // and an empty name in the second half.
    InksComparePairListModel model(0);
    model.addInks(objects({leaf, sky}));
    model.addInks(objects({red}));
    model.pair(0)->secondItem()->clear();
    model.pair(1)->firstItem()->setName(QStringLiteral("Custom"));
    const InksComparePairEntries entries = model.pairEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].first.ink, leaf);
    EXPECT_FALSE(entries[0].first.hasName);
    EXPECT_EQ(entries[0].first.name, "Leaf");
    EXPECT_FALSE(entries[0].second.ink);
    EXPECT_EQ(entries[0].second.name, "");
    EXPECT_TRUE(entries[1].first.hasName);
    EXPECT_EQ(entries[1].first.name, "Custom");

    const double lab[3] = {50, 10, -10};
    InksComparePairEntries back = entries;
    // An empty entry in the middle shows that addPairs() skips it: 4 entries go in, 3 become
    // pairs, and the empty pair at the end brings the size back to 4.
    back.push_back({});
    const InkModelPtr typed = labInkModel(lab, "Typed");
    back.push_back({{typed, false, "", true}, {}});
    InksComparePairListModel other(0);
    other.addPairs(back);
    ASSERT_EQ(other.size(), 4);
    EXPECT_EQ(other.pair(0)->firstItem()->ink(), leaf);
    EXPECT_FALSE(other.pair(0)->secondItem()->hasInk);
    EXPECT_EQ(other.pair(1)->firstItem()->ink(), red);
    // The stored custom name is not applied: a rebuilt ink carries it.
    EXPECT_EQ(other.pair(1)->firstItem()->name, QString());
    EXPECT_EQ(other.pair(2)->firstItem()->ink(), typed);
    EXPECT_TRUE(other.pair(3)->isEmpty());
    EXPECT_TRUE(other.pair(2)->firstItem()->isMeasured);
    EXPECT_TRUE(other.pair(2)->firstItem()->isLab);
    EXPECT_FALSE(other.pair(0)->firstItem()->isLab);
}

TEST_F(CompareModelsTest, RowsCarryFlagsTextsAndDragKeysOfFilledItemsOnly)
{
    InksComparePairListModel model(0);
    model.addInks(objects({leaf, sky}));
    model.pair(0)->firstItem()->setName(QStringLiteral("Mine"));
    model.pair(0)->secondItem()->isMeasured = true;
    const auto list = model.itemListModel();
    const QModelIndex filled = list->index(0, 0), empty = list->index(2, 0);
    EXPECT_TRUE(list->flags(filled) & Qt::ItemIsEditable);
    EXPECT_TRUE(list->flags(filled) & Qt::ItemIsDragEnabled);
    EXPECT_FALSE(list->flags(empty) & Qt::ItemIsEditable);
    EXPECT_FALSE(list->flags(empty) & Qt::ItemIsDragEnabled);
    EXPECT_TRUE(list->flags(empty) & Qt::ItemIsSelectable);
    EXPECT_EQ(list->data(filled, Qt::EditRole).toString(), QStringLiteral("Mine"));
    EXPECT_EQ(list->data(filled, Qt::ToolTipRole).toString(), QStringLiteral("Mine"));
    EXPECT_FALSE(list->data(filled, Qt::DisplayRole).isValid());
    EXPECT_EQ(list->data(filled, Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    const auto item = model.pair(0)->firstItem();
    EXPECT_EQ(list->data(filled, Qt::WhatsThisRole).toString(),
              QStringLiteral("Mine Spot Colours Lab { 60, -45, 40} RGB { %1, %2, %3} -1")
                  .arg(item->color.red())
                  .arg(item->color.green())
                  .arg(item->color.blue()));
    EXPECT_EQ(list->mimeTypes(), QStringList{QStringLiteral("Chromaplan/ColorObjectKeyArray")});

    // The rows are passed as 1, 2, 0. The keys follow the order of the indexes, not of the rows,
    // and the empty row gives no key, which leaves Sky Blue, then Leaf. mimeData() hands a new
    // object to the caller, so the unique_ptr owns it.
    std::unique_ptr<QMimeData> data(list->mimeData({list->index(1, 0), empty, filled}));
    const ColorObjectKeyArrayMimeData* keys = colorObjectKeyArrayOf(data.get());
    ASSERT_TRUE(keys);
    ASSERT_EQ(keys->keys().size(), 2u);
    // clang-format off
    const struct { InkModelPtr ink; QString name; bool hasName, measured, lab; } expected[] = {
        {sky,  "Sky Blue", false, true,  false},
        {leaf, "Mine",     true,  false, false},
    };
    // clang-format on
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& key = keys->keys()[i];
        EXPECT_EQ(key->colorObject(), expected[i].ink);
        // The values travel by position: 0 is the shown name, 1 whether it is a custom one, 2
        // measured, 3 Lab. Code that writes or reads a key must keep to these numbers.
        EXPECT_EQ(key->value(0).toString(), expected[i].name);
        EXPECT_EQ(key->value(1).toBool(), expected[i].hasName);
        EXPECT_EQ(key->value(2).toBool(), expected[i].measured);
        EXPECT_EQ(key->value(3).toBool(), expected[i].lab);
    }
}

class CompareViewTest : public CompareModelsTest
{
protected:
    void SetUp() override
    {
        CompareModelsTest::SetUp();
        model = boost::make_shared<InksComparePairListModel>(0);
        view = std::make_unique<InksCompareListView>();
        view->resize(400, 600);
        view->setPairModel(model);
        view->show();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the view goes while its model is alive, and
        // both go before the base fixture does.
        view.reset();
        model.reset();
        CompareModelsTest::TearDown();
    }
    QModelIndex row(int r) const { return view->QListView::model()->index(r, 0); }
    void click(const QPoint& at, Qt::KeyboardModifiers modifiers)
    {
        // Mouse events of a scroll area arrive at its viewport, so the point is in viewport
        // coordinates, the same ones visualRect() returns. sendEvent() is synchronous, which lets
        // the events live on the stack.
        QMouseEvent press(QEvent::MouseButtonPress, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, modifiers);
        QApplication::sendEvent(view->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, modifiers);
        QApplication::sendEvent(view->viewport(), &release);
    }
    // Plays a drag onto the top of the list and returns whether the view emitted inkDropped. The
    // name, if asked for, is the first of the four values sent with the ink, and stays as it was
    // when no signal comes.
    bool drop(const QMimeData* data, QVariant* name = nullptr)
    {
        bool dropped = false;
        boost::signals2::scoped_connection c = view->inkDropped.connect(
            [&](const InkModelPtr&, QDropEvent*, const QVariant& n, const QVariant&, const QVariant&, const QVariant&) {
                dropped = true;
                if (name)
                    *name = n;
            });
        QDragEnterEvent enter(QPoint(50, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &enter);
        const bool accepted = enter.isAccepted();
        // Sent even after a refused entry: the comparison below then proves that a refused drag
        // emits nothing when dropped.
        QDropEvent event(QPointF(50, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &event);
        EXPECT_EQ(dropped, accepted);
        return dropped;
    }

    InksComparePairListModelPtr model;
    std::unique_ptr<InksCompareListView> view;
};

TEST_F(CompareViewTest, ShowsEachPairAsTwoCellsOfItsHeight)
{
    // One full pair and the empty one give 2 * 2 = 4 rows. QRect::bottom() is the last pixel
    // inside the rectangle, so a cell that follows without a gap starts at bottom() + 1: with top
    // 0 and height 75, bottom is 74 and the next top 75.
    model->addInks(objects({leaf, sky}));
    EXPECT_EQ(view->objectName(), QStringLiteral("INKS COMPARE LIST VIEW"));
    EXPECT_EQ(view->editTriggers(), QAbstractItemView::SelectedClicked);
    ASSERT_EQ(view->QListView::model()->rowCount(), 4);
    EXPECT_EQ(view->visualRect(row(0)).height(), 75);
    EXPECT_EQ(view->visualRect(row(1)).top(), view->visualRect(row(0)).bottom() + 1);
    EXPECT_NEAR(view->visualRect(row(0)).width(), view->viewport()->width(), 1);
}

TEST_F(CompareViewTest, TriangleTogglesOnePairOrWithControlEveryPair)
{
    // Both pairs start expanded. The Control click closes the two of them, and a cell shrinks from
    // 75 to 30 pixels. The plain click then opens the pair under the pointer and leaves the other
    // closed; its position is worked out again because the heights have changed.
    model->addInks(objects({leaf}));
    const QPoint triangle = view->visualRect(row(0)).topLeft() + QPoint(8, 8);
    click(triangle, Qt::ControlModifier);
    EXPECT_FALSE(model->pair(0)->isExpanded());
    EXPECT_FALSE(model->pair(1)->isExpanded());
    EXPECT_EQ(view->visualRect(row(0)).height(), 30);
    click(view->visualRect(row(0)).topLeft() + QPoint(8, 8), Qt::NoModifier);
    EXPECT_TRUE(model->pair(0)->isExpanded());
    EXPECT_FALSE(model->pair(1)->isExpanded());
    // A press in the disclosure column selects nothing.
    EXPECT_TRUE(view->selectionModel()->selectedIndexes().isEmpty());
}

TEST_F(CompareViewTest, TakesExactlyOneDroppedInkWithTheCellsValues)
{
    ColorObjectKeyArrayMimeData one({makeColorObjectKey(leaf)});
    // The start value matters: if the slot never wrote to it, "unset" would remain, which is a
    // valid value, and the check for an invalid one would fail.
    QVariant name = QStringLiteral("unset");
    EXPECT_TRUE(drop(&one, &name));
    EXPECT_FALSE(name.isValid()); // from an ink book: no values

    ColorObjectKeyArrayMimeData two({makeColorObjectKey(leaf), makeColorObjectKey(sky)});
    EXPECT_FALSE(drop(&two));
    ColorObjectKeyArrayMimeData book({makeColorObjectKey(boost::shared_ptr<ColorObjectModel>(leaf->inkBook()))});
    EXPECT_FALSE(drop(&book));

    model->addInks(objects({sky}));
    model->pair(0)->firstItem()->setName(QStringLiteral("Mine"));
    std::unique_ptr<QMimeData> cell(model->itemListModel()->mimeData({model->itemListModel()->index(0, 0)}));
    EXPECT_TRUE(drop(cell.get(), &name));
    EXPECT_EQ(name.toString(), QStringLiteral("Mine"));
}

TEST_F(CompareViewTest, EmptyCellShowsTheDropHintAndBubbleDash)
{
    model->addInks(objects({leaf}));
    auto* delegate = view->compareDelegate();
    QImage image(300, 75, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 300, 75);
        option.state = QStyle::State_Enabled;
        delegate->paint(&painter, option, row(1));
    }
    // The grey placeholder swatch of the empty second cell.
    const int tw = QPixmap(QStringLiteral(":/DisclosureTriangleOpenIcon.png")).width();
    // The sample point is counted from the width of the triangle icon, because the swatch lies to
    // the right of it. With an icon 16 pixels wide, for example, x would be 36.
    EXPECT_EQ(image.pixelColor(tw + 20, 30), QColor(220, 220, 220));
    EXPECT_EQ(model->pair(0)->firstItem()->cachedDeltaE, -1.0);
    EXPECT_EQ(model->pair(0)->secondItem()->cachedDeltaE, -1.0);
    EXPECT_FALSE(QPixmap(QStringLiteral(":/GreyBubble.png")).isNull());
    EXPECT_FALSE(QPixmap(QStringLiteral(":/DisclosureTriangleOpenIcon_dark.png")).isNull());
}

// The bubble holds its text whole, from a small difference to one of three
// digits, in the English text and in the key the lookup falls back on.
TEST_F(CompareViewTest, TheDeltaEBubbleHoldsItsWholeText)
{
    const QPixmap bubble(QStringLiteral(":/GreyBubble.png"));
    // A missing picture gives a null pixmap of width and height 0, and the room below would become
    // -10, so the test stops here.
    ASSERT_FALSE(bubble.isNull());
    QFont bold;
    bold.setPointSize(10);
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // The text starts 10 pixels in; the round end leaves half the height.
    const int room = bubble.width() - 10 - bubble.height() / 2;
    for (const char* text : {"dE: 0.4", "dE: 12.3", "dE: 100.0", "DE: 100.0"})
        EXPECT_LE(metrics.horizontalAdvance(QString::fromLatin1(text)), room) << text;
}

TEST_F(CompareViewTest, RenamingInPlaceSetsAndClearsTheCustomName)
{
    model->addInks(objects({leaf}));
    auto* delegate = view->compareDelegate();
    EXPECT_TRUE(delegate->onLabelEdited(row(0), QStringLiteral("Fresh")));
    EXPECT_EQ(model->pair(0)->firstItem()->displayName(), QStringLiteral("Fresh"));
    // An empty text removes the custom name instead of storing it, and displayName() falls back to
    // the ink's own name.
    EXPECT_TRUE(view->QListView::model()->setData(row(0), QString(), Qt::EditRole));
    EXPECT_EQ(model->pair(0)->firstItem()->displayName(), QStringLiteral("Leaf"));
    EXPECT_FALSE(delegate->onLabelEdited(QModelIndex(), QStringLiteral("x")));
}

} // namespace
