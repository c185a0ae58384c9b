/*
 * Drives the ink mapping section of the strategy editor through its slots, widgets and drag
 * events, then checks three views of the result: the strategy's stored mappings, the list model
 * and the sorted rows on screen. Tests usually load a strategy text with edit(), act, and compare
 * strings built by the stored and shown helpers. Selectors and message boxes are modal and block
 * the action that opens them, so their answer has to be queued before that action. Stored order
 * and shown order differ, so a row number is valid for only one of them.
 */
#include "Strategies/MappingOptionsWidget.h"
#include "Strategies/SEMapInksSection.h"
#include "Strategies/StrategyEditorModel.h"
#include "Strategies/StrategyEditorWidget.h"
#include "Strategies/tests/SectionEditorFixture.h"

#include "Imported/HueCoreShared/CallControl.h"
#include "Imported/HueCoreShared/ColourStrategies.h"
#include "Imported/HueCoreShared/StrategyInks.h"
#include "Models/ContextContents.h"
#include "Models/InkBookModel.h"
#include "Models/InkModel.h"
#include "View/ColorObjectKeys.h"
#include "View/ColorObjectListView.h"
#include "View/ColorObjectsSelectorDialog.h"
#include "View/ColorObjectsSelectorView.h"
#include "View/SelectorSectionListView.h"

#include <QDragEnterEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

QString utf8(const std::string& text) { return QString::fromUtf8(text.c_str()); }

// What a selector dialog showed before the test chose in it.
struct SeenSelector
{
    // Set only once a selector dialog is found, so it stays false when the queued answer met no
    // dialog or another window.
    bool shown = false;
    QString message;
    // The filter's answer (shown disabled) for each probe, in order.
    std::vector<bool> disabled;
};

// Depth-first search that selects each section before trying the pick in the item list, and judges
// success by whether the view then reports a selected object. The depth bounds the recursion, and
// a null collection ends it with false.
bool selectInSections(ColorObjectsSelectorView* view, const ColorObjectWithChildrenModelPtr& collection,
                      const ColorObjectModelPtr& pick, int depth)
{
    for (int i = 0; collection && depth > 0 && i < collection->numChildren(); ++i) {
        const auto section = collection->childCollection(i);
        if (!section)
            continue;
        view->sectionList()->selectSection(section);
        view->itemList()->selectColorObject(pick, false, QAbstractItemView::EnsureVisible);
        if (view->selectedObject() || selectInSections(view, section, pick, depth - 1))
            return true;
    }
    return false;
}

// Answers the next selector: picks the object (null cancels).
void pickInNextSelector(SeenSelector& seen, const ColorObjectModelPtr& pick,
                        const std::vector<ColorObjectModelPtr>& probes = {})
{
    // The zero timer fires once an event loop runs, which is normally the loop of the modal dialog
    // opened next. Call this before the blocking action. The result struct is captured by
    // reference and must outlive the timer, while pick and probes are copied.
    QTimer::singleShot(0, [&seen, pick, probes] {
        auto* dialog = dynamic_cast<ColorObjectsSelectorDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            // Closing whatever modal window is up instead lets the blocked action return, so the
            // test fails rather than hangs.
            ADD_FAILURE() << "no selector dialog is up";
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        seen.shown = true;
        seen.message = dialog->messageLabel()->text();
        const ColorObjectItemFilter filter = dialog->itemFilter();
        // The filter is asked before anything is picked. An empty filter counts as disabling
        // nothing, so each probe then records false.
        for (const auto& probe : probes)
            seen.disabled.push_back(filter && filter(probe));
        if (!pick) {
            dialog->reject();
            return;
        }
        ColorObjectsSelectorView* view = dialog->selectorView();
        view->itemList()->selectColorObject(pick, false, QAbstractItemView::EnsureVisible);
        // The list as first shown is tried before the sections. Depth 2 covers the top sections
        // and the sections directly inside them.
        if (!view->selectedObject() && !selectInSections(view, view->contents(), pick, 2)) {
            // Rejecting after the failure ends the modal loop, so the test can go on to report its
            // other checks.
            ADD_FAILURE() << "the selector does not offer " << pick->name();
            dialog->reject();
            return;
        }
        dialog->accept();
    });
}

class MapInksTest : public StrategiesTest::SectionEditorTest
{
protected:
    SEMapInksSection* edit(const std::string& text, bool editing = true)
    {
        openEditor("Proof Paper", text, editing, 1);
        return section();
    }
    // The cast is unchecked, so the ink mapping section must stay at index 1, the same index that
    // edit() passes to openEditor. The section is looked up on each call, so nothing is cached
    // when a test calls edit() twice.
    SEMapInksSection* section() const { return static_cast<SEMapInksSection*>(m_editor->sections()[1]); }
    StrategyModelPtr strategy() const { return section()->model()->strategy(); }

    // "MAP|INK BOOK|TO|INK BOOK" per shown row.
    std::vector<std::string> shownRows() const
    {
        // The leading :: is needed because this member hides the free function of the same name.
        return ::StrategiesTest::shownRows(section()->listView()->proxy(), 4);
    }
    std::vector<std::string> storedInkMappings() const
    {
        // Gives one "book/ink>book/ink" string per mapping in stored order, using internal book
        // names such as "process" and not the shown "Process Colours".
        std::vector<std::string> out;
        for (int i = 0; i < TCMS_ColTransfGetNumberOfInkMapping(strategy()->handle()); ++i) {
            const char *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
            // EXPECT is used because the ASSERT macros return without a value and would not
            // compile in a function that returns a vector.
            EXPECT_EQ(TCMS_ColTransfGetInkMapping(strategy()->handle(), i, &a, &b, &c, &d), 0);
            out.push_back(std::string(a) + "/" + b + ">" + c + "/" + d);
        }
        return out;
    }
    std::vector<std::string> storedBookMappings() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < TCMS_ColTransfGetNumberOfInkBookMapping(strategy()->handle()); ++i) {
            // The six fields are source book, target book, start text, its replacement, end text
            // and its replacement. Start "Sky " with the other three rule fields empty therefore
            // prints as "Spot>process[Sky >|>]".
            std::string f[6];
            EXPECT_EQ(
                TCMS_ColTransfGetInkBookMapping(strategy()->handle(), i, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5]), 0);
            out.push_back(f[0] + ">" + f[1] + "[" + f[2] + ">" + f[3] + "|" + f[4] + ">" + f[5] + "]");
        }
        return out;
    }
    void selectShownRows(std::initializer_list<int> rows)
    {
        ::StrategiesTest::selectShownRows(section()->listView(), rows);
    }
    // Sends a drag of the objects into the list; true when it was accepted.
    bool dragIn(const std::vector<ColorObjectModelPtr>& objects, bool drop = false)
    {
        ColorObjectKeyArray keys;
        for (const auto& object : objects)
            keys.push_back(makeColorObjectKey(object));
        ColorObjectKeyArrayMimeData data(keys);
        QWidget* viewport = section()->listView()->viewport();
        // The events are sent synchronously, so the mime data on the stack outlives their
        // handling.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        const bool accepted = enter.isAccepted();
        // The result is the answer to the enter event, whether or not a drop follows. Without a
        // drop, a leave event ends the drag, so one call does not run into the next.
        if (drop) {
            // A drop that opens a selector blocks inside this call until the dialog closes, so
            // queue the answer before calling dragIn.
            QDropEvent dropEvent(QPointF(10, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &dropEvent);
        } else {
            QDragLeaveEvent leave;
            QApplication::sendEvent(viewport, &leave);
        }
        return accepted;
    }
};

// Loads as four mappings. The model holds Spot book, Live Colours book, Leaf, Deep Red at 0 to 3.
// The view sorts them to Live Colours, Spot Colours, Deep Red, Leaf, so shown row 1 is the Spot
// book and shown row 3 is Leaf. In a book mapping, "Sky >>>" is the start text "Sky " followed by
// three empty rule fields.
const char* const kMappings = "mappings=Spot/Leaf>process/green;Spot/Deep Red>process/magenta\n"
                              "bookmappings=Spot>process>Sky >>>;Live Colours>Spot>Live >>>\n";

// Works on the library calls alone, with a private copy of a strategy and no editor.
TEST_F(MapInksTest, InkBookMappingCallsStoreAnyRuleTextAndMapInksThroughTheRules)
{
    TColTransf* s = TCMS_ColTransfDBNewCopy("linear");
    ASSERT_TRUE(s);
    // Rule texts may hold the characters that separate fields in the strategy text, and line
    // breaks too. They must come back unchanged.
    EXPECT_EQ(TCMS_ColTransfAddInkBookMapping(s, "Spot", "process", "a;b>c", "%x=", "\n end", ""), 0);
    std::string f[6];
    ASSERT_EQ(TCMS_ColTransfGetInkBookMapping(s, 0, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5]), 0);
    EXPECT_EQ(std::vector<std::string>(f, f + 6),
              (std::vector<std::string>{"Spot", "process", "a;b>c", "%x=", "\n end", ""}));
    EXPECT_EQ(TCMS_ColTransfRemoveInkBookMapping(s, 0), 0);
    // The list is empty after the first removal, so index 0 is now out of range and must be
    // refused.
    EXPECT_NE(TCMS_ColTransfRemoveInkBookMapping(s, 0), 0);
    // Unlike rule text, an ink name with a semicolon is refused, and so is an empty source book.
    // The count below shows that the refused ink mapping left nothing behind.
    EXPECT_NE(TCMS_ColTransfAddInkMapping(s, "Spot", "Le;af", "process", "green"), 0);
    EXPECT_NE(TCMS_ColTransfAddInkBookMapping(s, "", "process", "", "", "", ""), 0);
    EXPECT_EQ(TCMS_ColTransfGetNumberOfInkMapping(s), 0);

    // For "Sky Blue" the start "Sky" becomes "Sea" and the end " Blue" becomes " Green", which
    // gives "Sea Green" in the book Other.
    ASSERT_EQ(TCMS_ColTransfAddInkBookMapping(s, "Spot", "Other", "Sky", "Sea", " Blue", " Green"), 0);
    ASSERT_EQ(TCMS_ColTransfAddInkMapping(s, "Spot", "Leaf", "process", "green"), 0);
    struct Case
    {
        const char* book;
        const char* ink;
        const char* mapped;
    };
    // clang-format off
    const Case cases[] = {
        {"Spot",    "Leaf",      "process/green"},  // the ink mapping wins
        {"Spot",    "Sky Blue",  "Other/Sea Green"},
        {"Spot",    "Deep Red",  "Other/Deep Red"},  // no rule matches: same name
        {"process", "cyan",      "process/cyan"},   // unmapped
    };
    // clang-format on
    for (const Case& c : cases) {
        std::string book, ink;
        ASSERT_EQ(TCMS_ColTransfMapInk(s, c.book, c.ink, &book, &ink), 0);
        EXPECT_EQ(book + "/" + ink, c.mapped) << c.ink;
    }
    TCMS_ColTransfKill(s);
}

// Compares both orders for the same strategy: the proxy sorts by name within each kind, while the
// model keeps the stored order.
TEST_F(MapInksTest, ListsBookMappingsFirstInNameOrderWithTheirCells)
{
    edit(kMappings);
    const std::vector<std::string> expected = {
        "<COMPLETE INK BOOK>|Live Colours|<COMPLETE INK BOOK>|Spot Colours",
        "<COMPLETE INK BOOK>|Spot Colours|<COMPLETE INK BOOK>|Process Colours",
        "Deep Red|Spot Colours|magenta|Process Colours",
        "Leaf|Spot Colours|green|Process Colours",
    };
    EXPECT_EQ(shownRows(), expected);
    // The list model keeps the strategy's order: books first.
    const auto model = section()->listModel();
    ASSERT_EQ(model->size(), 4);
    // For a book mapping, name() gives the book's display name, although the first column shows
    // the fixed "<COMPLETE INK BOOK>" text.
    EXPECT_EQ(model->mappingAt(0)->name(SourceEnd), "Spot Colours");
    EXPECT_EQ(model->mappingAt(2)->name(SourceEnd), "Leaf");
    // Two source inks, Leaf and Deep Red, and two source books, Spot and Live Colours. Targets are
    // not counted.
    EXPECT_EQ(model->sourceInks().size(), 2u);
    EXPECT_EQ(model->sourceInkBooks().size(), 2u);

    const QAbstractItemModel* shown = section()->listView()->proxy();
    // The icon belongs to the object columns 0 and 2; the book column beside the source has none.
    EXPECT_TRUE(shown->index(0, 0).data(Qt::DecorationRole).isValid());
    EXPECT_TRUE(shown->index(3, 2).data(Qt::DecorationRole).isValid());
    EXPECT_FALSE(shown->index(0, 1).data(Qt::DecorationRole).isValid());
    EXPECT_EQ(shown->headerData(0, Qt::Horizontal).toString(), QStringLiteral("MAP"));
    EXPECT_EQ(shown->headerData(2, Qt::Horizontal).toString(), QStringLiteral("      TO"));
    EXPECT_EQ(shown->headerData(3, Qt::Horizontal).toString(), QStringLiteral("INK BOOK"));
}

TEST_F(MapInksTest, EmptyOrNullStrategiesGiveEmptyListsAndMissingBooksStillShow)
{
    edit("");
    EXPECT_TRUE(shownRows().empty());
    MappingListModel model;
    model.load(nullptr);
    EXPECT_EQ(model.size(), 0);

    // A book that cannot be found is still listed under its stored name, so the user can see the
    // mapping.
    edit("bookmappings=Gone Book>Spot>>>>\nmappings=Gone Book/Gone>Spot/Leaf\n");
    const auto rows = shownRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], "<COMPLETE INK BOOK>|Gone Book|<COMPLETE INK BOOK>|Spot Colours");
    // Cuts the row at its second bar, so only the target cells are compared and the text shown for
    // the missing source ink is left open.
    EXPECT_EQ(rows[1].substr(rows[1].find('|', rows[1].find('|') + 1)), "|Leaf|Spot Colours");
}

// Tests the comparison directly on a hand-built model, without the view's proxy.
TEST_F(MapInksTest, MappingOrderPutsBookMappingsFirstAndIgnoresCase)
{
    const auto book = [](const char* name) {
        // The targets are null on purpose: ordering has to work from the source end alone.
        return ItemModelPtr(new InkBookMappingItem(findInkBookOrPlaceholder(name), nullptr, "", "", "", ""));
    };
    const auto ink = [](const char* name) {
        return ItemModelPtr(new InkMappingItem(findOrCreateInkModel("Nowhere", name, false), nullptr));
    };
    MappingListModel model;
    model.setColumns(makeMappingColumns());
    // The indices in the cases refer to this order: 0 apple, 1 Spot book, 2 Apple, 3 Live Colours
    // book, 4 Banana.
    model.append({ink("apple"), book("Spot"), ink("Apple"), book("Live Colours"), ink("Banana")});
    struct Case
    {
        // Pairs are tested in both directions where it matters. apple and Apple give false both
        // ways, which is how a less-than relation says they are equal.
        int left, right;
        bool less;
    };
    // clang-format off
    const Case cases[] = {
        {1, 0, true}, {0, 1, false},   // book mapping before ink mapping
        {3, 1, true}, {1, 3, false},   // Live Colours < Spot Colours
        {0, 2, false}, {2, 0, false},  // apple == Apple
        {0, 4, true},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(mappingLessThan(model.index(c.left, 0), model.index(c.right, 0)), c.less) << c.left << c.right;
}

TEST_F(MapInksTest, ReadOnlyHidesActionsOffersNoContextAndIgnoresDropsAndClicks)
{
    edit(kMappings, false);
    EXPECT_TRUE(section()->actionButton()->isHidden());
    EXPECT_FALSE(m_contextModel->contents());
    EXPECT_TRUE(section()->listView()->isReadOnly());
    EXPECT_FALSE(section()->listView()->isPointingCursorEnabled());
    // Sky Blue is an unmapped ink that an editable section accepts, so only the read-only state
    // can refuse it here.
    EXPECT_FALSE(dragIn({findInk("Spot", "Sky Blue")}));
    int activations = 0;
    section()->listView()->inkMappingEndActivated.connect([&](const InkMappingItemPtr&, MappingEnd) { ++activations; });
    // Shown row 3 is the Leaf ink mapping and column 2 its target, so the ink signal is the one
    // that would fire.
    section()->listView()->onDoubleClicked(section()->listView()->proxy()->index(3, 2));
    EXPECT_EQ(activations, 0);

    // The same editor is switched to editing, which must bring back the button, the pointing
    // cursor and the context contents without reopening it.
    m_editor->startEditing();
    EXPECT_FALSE(section()->actionButton()->isHidden());
    EXPECT_TRUE(section()->listView()->isPointingCursorEnabled());
    const auto contents = m_contextModel->contents();
    ASSERT_TRUE(contents);
    ASSERT_EQ(contents->numChildren(), 2);
}

// What counts is whether the object is already the source of a mapping. Being a target, as green
// and the process book are, does not block it.
TEST_F(MapInksTest, AcceptsOneUnmappedInkOrBookByDrag)
{
    edit(kMappings);
    struct Case
    {
        const char* what;
        std::vector<ColorObjectModelPtr> objects;
        bool accepted;
    };
    // In the two-ink case neither ink is a source, so the number of objects alone causes the
    // refusal. No case drops anything, so the mappings stay the same from one case to the next.
    const Case cases[] = {
        {"source ink", {findInk("Spot", "Leaf")}, false},
        {"target-only ink", {findInk("process", "green")}, true},
        {"unmapped ink", {findInk("Spot", "Sky Blue")}, true},
        {"two inks", {findInk("Spot", "Sky Blue"), findInk("process", "cyan")}, false},
        {"profile", {profile("Offset CMYK")}, false},
        {"mapped book", {findInkBook("Spot")}, false},
        {"target-only book", {findInkBook("process")}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dragIn(c.objects), c.accepted) << c.what;
}

TEST_F(MapInksTest, DroppingAnInkAddsTheChosenMappingAndSelectsIt)
{
    edit(kMappings);
    SeenSelector seen;
    // Despite its name, the variable holds Graded Grey, which has no mapping yet.
    const InkModelPtr sky = findInk("Spot", "Graded Grey");
    pickInNextSelector(seen, findInk("process", "cyan"), {sky, findInk("process", "cyan")});
    ASSERT_TRUE(dragIn({sky}, true));
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.message, QStringLiteral("SELECT MAPPING FOR INK %1:").arg(utf8(sky->name())));
    // The dropped ink is disabled as its own target, while cyan can be chosen.
    EXPECT_EQ(seen.disabled, (std::vector<bool>{true, false}));
    // The new mapping is last in the strategy but sorts between Deep Red and Leaf, so it appears
    // at shown row 3. The selection has to follow the mapping to that row.
    EXPECT_EQ(storedInkMappings().back(), "Spot/Graded Grey>process/cyan");
    // Appended last, shown in its sorted place.
    EXPECT_EQ(shownRows()[3], "Graded Grey|Spot Colours|cyan|Process Colours");
    EXPECT_TRUE(section()->model()->isModified());
    const QModelIndexList selected = section()->listView()->selectionModel()->selectedRows(0);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.front().data().toString(), utf8(sky->name()));
}

TEST_F(MapInksTest, AddingFromTheButtonsDisablesMappedSourcesAndACancelChangesNothing)
{
    edit(kMappings);
    SeenSelector first, second;
    // A null pick cancels. Leaf and Deep Red are disabled because they are already sources, and
    // Sky Blue stays available.
    pickInNextSelector(first, nullptr,
                       {findInk("Spot", "Leaf"), findInk("Spot", "Deep Red"), findInk("Spot", "Sky Blue")});
    section()->onAddInkMappingClicked();
    EXPECT_EQ(first.message, QStringLiteral("SELECT AN INK TO MAP:"));
    EXPECT_EQ(first.disabled, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(storedInkMappings().size(), 2u);
    // Cancelling must not mark the strategy as modified.
    EXPECT_FALSE(section()->model()->isModified());

    SeenSelector target;
    pickInNextSelector(second, findInkBook("Live Colours"), {findInkBook("Spot"), findInkBook("process")});
    section()->onAddInkBookMappingClicked();
    EXPECT_EQ(second.message, QStringLiteral("SELECT AN INK BOOK TO MAP:"));
    // The Spot book is already a source and is disabled; process is only a target and is offered.
    EXPECT_EQ(second.disabled, (std::vector<bool>{true, false}));
    // The second selector (the target) was not answered: it is cancelled.
    EXPECT_EQ(storedBookMappings().size(), 2u);
}

TEST_F(MapInksTest, ChangingAnEndRemovesAndAppendsTheMapping)
{
    edit(kMappings);
    // Model row 2 and shown row 3 are the same Leaf mapping, which is why the click below uses
    // another row number.
    const auto leaf = boost::dynamic_pointer_cast<InkMappingItem>(section()->listModel()->mappingAt(2));
    ASSERT_TRUE(leaf);
    ASSERT_EQ(leaf->name(SourceEnd), "Leaf");
    SeenSelector seen;
    pickInNextSelector(seen, findInk("process", "black"));
    section()->listView()->onHotSpotClicked(section()->listView()->proxy()->index(3, 2), HotSpotInfo());
    EXPECT_TRUE(seen.shown);
    // Leaf was stored first and is now last, because a change removes the old mapping and appends
    // the new one. The shown row does not move, since sorting goes by the source name.
    EXPECT_EQ(storedInkMappings(),
              (std::vector<std::string>{"Spot/Deep Red>process/magenta", "Spot/Leaf>process/black"}));
    EXPECT_EQ(shownRows().back(), "Leaf|Spot Colours|black|Process Colours");
    EXPECT_TRUE(section()->model()->isModified());
}

TEST_F(MapInksTest, DoubleClickReportsTheEndOfTheColumn)
{
    edit(kMappings);
    std::vector<int> ends;
    // Drops the slots already connected, so a double click reaches only the recorder below and no
    // other reaction to the signal runs.
    section()->listView()->inkBookMappingEndActivated.disconnect_all_slots();
    section()->listView()->inkBookMappingEndActivated.connect(
        [&](const InkBookMappingItemPtr&, MappingEnd end) { ends.push_back(end); });
    for (int column = 0; column < 4; ++column)
        section()->listView()->onDoubleClicked(section()->listView()->proxy()->index(0, column));
    // The first two columns belong to the source end and the last two to the target end, so the
    // book cell acts like the object cell beside it.
    EXPECT_EQ(ends, (std::vector<int>{SourceEnd, SourceEnd, TargetEnd, TargetEnd}));
}

// The options are meant for exactly one selected book mapping. One ink mapping, two books or no
// selection hides them.
TEST_F(MapInksTest, OptionsFollowTheSelectionAndWriteEditedRules)
{
    edit(kMappings);
    MappingOptionsWidget* options = section()->optionsWidget();
    // The editor is shown so that the options widget can become visible along with its parents.
    m_editor->show();
    selectShownRows({1});
    ASSERT_FALSE(options->isHidden());
    EXPECT_EQ(options->title(), QStringLiteral("MAPPING OPTIONS \"Spot Colours\" to \"Process Colours\""));
    auto* start = options->findChild<QLineEdit*>(QStringLiteral("REPLACE START EDIT"));
    ASSERT_TRUE(start);
    EXPECT_EQ(start->text(), QStringLiteral("Sky "));
    EXPECT_TRUE(section()->actionButton()->buttonAt(2)->isEnabled());

    start->setText(QStringLiteral("Sea "));
    options->findChild<QLineEdit*>(QStringLiteral("REPLACE END WITH EDIT"))->setText(QStringLiteral(" X"));
    // QLineEdit::setText does not emit editingFinished, so the commit is called by hand. Both
    // fields are set first and go into one change.
    options->onEditingFinished();
    // The rewritten Spot mapping moves behind Live Colours. Start "Sea " is replaced by nothing
    // and the empty end text by " X".
    EXPECT_EQ(storedBookMappings(),
              (std::vector<std::string>{"Live Colours>Spot[Live >|>]", "Spot>process[Sea >|> X]"}));
    EXPECT_TRUE(section()->model()->isModified());

    selectShownRows({2});
    EXPECT_TRUE(options->isHidden());
    selectShownRows({0, 1});
    EXPECT_TRUE(options->isHidden());
    selectShownRows({});
    EXPECT_FALSE(section()->actionButton()->buttonAt(2)->isEnabled());
}

// Leaving commits whatever the visible options hold, even when no text was edited.
TEST_F(MapInksTest, LeavingWithVisibleOptionsWritesTheMappingAgainUnlessReadOnly)
{
    edit(kMappings);
    m_editor->show();
    selectShownRows({1});
    EXPECT_TRUE(section()->canLeave());
    EXPECT_EQ(storedBookMappings().back(), "Spot>process[Sky >|>]");
    // Spot was stored first; finding Live Colours in front proves that the mapping was removed and
    // appended again, which also marks the strategy as modified.
    EXPECT_EQ(storedBookMappings().front(), "Live Colours>Spot[Live >|>]");
    EXPECT_TRUE(section()->model()->isModified());

    edit(kMappings, false);
    m_editor->show();
    selectShownRows({1});
    ASSERT_TRUE(section()->optionsWidget()->isVisible());
    EXPECT_TRUE(section()->optionsWidget()->findChild<QLineEdit*>(QStringLiteral("REPLACE START EDIT"))->isReadOnly());
    EXPECT_TRUE(section()->canLeave());
    // In read-only mode the stored order is untouched, so Spot is still first.
    EXPECT_EQ(storedBookMappings().front(), "Spot>process[Sky >|>]");
    EXPECT_FALSE(section()->model()->isModified());
}

// A change removes the old mapping before adding the new one, so a failed add must be followed by
// putting the old one back.
TEST_F(MapInksTest, AFailedChangeKeepsTheOldMappingAndWarns)
{
    edit(kMappings);
    m_editor->show();
    selectShownRows({1});
    // Only the first add fails, so the later add that restores the old mapping succeeds.
    TCMS_FailCall("TCMS_ColTransfAddInkBookMapping", 1);
    ::StrategiesTest::SeenBox box;
    ::StrategiesTest::answerNextMessageBox(box, QMessageBox::Ok);
    section()->optionsWidget()->findChild<QLineEdit*>(QStringLiteral("REPLACE START EDIT"))->setText("Other");
    section()->optionsWidget()->onEditingFinished();
    // Lifts the forced failure straight after the action, so it cannot reach later calls.
    TCMS_FailCall("TCMS_ColTransfAddInkBookMapping", 0);
    EXPECT_EQ(box.title, QStringLiteral("MESSAGE"));
    EXPECT_EQ(box.text, QStringLiteral("CHANGE INK BOOK MAPPING FAILED"));
    // The old rule text is back, but at the end of the list, because restoring appends it.
    EXPECT_EQ(storedBookMappings(), (std::vector<std::string>{"Live Colours>Spot[Live >|>]", "Spot>process[Sky >|>]"}));
    EXPECT_EQ(section()->listModel()->sourceInkBooks().size(), 2u);
}

TEST_F(MapInksTest, RemovesTheSelectedMappingsAndWarnsAboutThoseThatStay)
{
    edit(kMappings);
    // Selects the Live Colours book, Deep Red and Leaf.
    selectShownRows({0, 2, 3});
    // The second ink removal fails. Deep Red goes and Leaf stays, so the user is warned while the
    // removals that worked are kept.
    TCMS_FailCall("TCMS_ColTransfRemoveInkMapping", 2);
    ::StrategiesTest::SeenBox box;
    ::StrategiesTest::answerNextMessageBox(box, QMessageBox::Ok);
    section()->onRemoveMappingsClicked();
    TCMS_FailCall("TCMS_ColTransfRemoveInkMapping", 0);
    EXPECT_EQ(box.text, QStringLiteral("IT WAS NOT POSSIBLE TO REMOVE ALL THE SELECTED MAPPINGS."));
    EXPECT_EQ(shownRows(),
              (std::vector<std::string>{"<COMPLETE INK BOOK>|Spot Colours|<COMPLETE INK BOOK>|Process Colours",
                                        "Leaf|Spot Colours|green|Process Colours"}));
    EXPECT_EQ(storedInkMappings(), (std::vector<std::string>{"Spot/Leaf>process/green"}));
    EXPECT_EQ(storedBookMappings().size(), 1u);
    EXPECT_TRUE(section()->model()->isModified());
}

// Every ink of the book gets a row, including those that no ink mapping names.
TEST_F(MapInksTest, PreviewListsEveryInkOfTheBookWithItsMappedInk)
{
    edit(kMappings);
    PreviewInkBookMappingsDialog dialog(strategy(), findInkBook("Spot"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("INK MAPPINGS FOR Spot Colours"));
    EXPECT_TRUE(dialog.listView()->isReadOnly());
    // Keyed by source ink name, so the comparison does not depend on the order of the rows.
    std::map<std::string, std::string> rows;
    for (int row = 0; row < dialog.listModel()->size(); ++row) {
        const auto item = dialog.listModel()->mappingAt(row);
        rows[item->ink(SourceEnd)->inkName()] =
            item->ink(TargetEnd)->bookName() + "/" + item->ink(TargetEnd)->inkName();
    }
    // Leaf and Deep Red follow their ink mappings. Sky Blue loses "Sky " and the remaining "Blue"
    // shows as the process ink blue. Graded Grey and Screen Green match no rule and keep their
    // names.
    const std::map<std::string, std::string> expected = {
        {"Deep Red", "process/magenta"},          {"Graded Grey", "process/Graded Grey"}, {"Leaf", "process/green"},
        {"Screen Green", "process/Screen Green"}, {"Sky Blue", "process/blue"},
    };
    EXPECT_EQ(rows, expected);

    // A placeholder for an unknown book has no inks to list, so the preview is empty.
    PreviewInkBookMappingsDialog empty(strategy(), findInkBookOrPlaceholder("Gone Book"));
    EXPECT_EQ(empty.listModel()->size(), 0);
}

TEST_F(MapInksTest, PreviewButtonCommitsTheEditsFirst)
{
    edit(kMappings);
    m_editor->show();
    selectShownRows({1});
    auto* options = section()->optionsWidget();
    // The edit is left uncommitted: the test never calls onEditingFinished here, so the stored
    // "Deep " has to come from the button.
    options->findChild<QLineEdit*>(QStringLiteral("REPLACE START EDIT"))->setText(QStringLiteral("Deep "));
    QString title;
    // Queued before the click because click() does not return until the preview closes. If no
    // dialog comes up, the title stays empty and the check below fails.
    QTimer::singleShot(0, [&title] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            title = dialog->windowTitle();
            dialog->accept();
        }
    });
    options->findChild<QPushButton*>(QStringLiteral("PREVIEW"))->click();
    EXPECT_EQ(title, QStringLiteral("INK MAPPINGS FOR Spot Colours"));
    EXPECT_EQ(storedBookMappings().back(), "Spot>process[Deep >|>]");
}

} // namespace
