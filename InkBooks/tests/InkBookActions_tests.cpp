/*
 * Runs the name checks, renames, link searches and removals of inks and ink books against the
 * fixture's library. The tests look at what an action returns, at what the models and the library
 * hold afterwards, and at the library's call journal, which shows the calls an action made or left
 * out. An action that opens a modal dialog does not return until the dialog closes, so whatever
 * answers it is armed before the action is called: a ModalScript for message boxes, a polling
 * timer for the links dialog. The journal starts empty in a test body, because the fixture clears
 * it after building the database model.
 */
#include "InkBooks/InkBookActions.h"

#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkBookModel.h"
#include "Models/InkBooksModel.h"
#include "Models/InkModel.h"
#include "Models/tests/ColourSettingsFixture.h"
#include "View/ColorObjectsLinksDialog.h"
#include "View/TranslatedTexts.h"
#include "View/tests/ModalScript.h"
#include "AppServices/Progress.h"

#include "AppServices/tests/EventLoop.h"
#include "View/ProgressDialog.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QLabel>
#include <QMessageBox>
#include <QWidget>

#include <algorithm>

namespace {

// What a message box showed, and the button that closed it.
struct Box
{
    // Both stay empty when no box came up, and the tests read that as a silent check.
    QString title, text;
};

// Builds one script step: a predicate that waits for a modal message box and an action that
// records and closes it. The step keeps a reference to seen, so the Box has to outlive the script;
// the tests declare it first.
ModalScript::Step answer(Box& seen, QMessageBox::StandardButton button)
{
    return {isModal<QMessageBox>(), [&seen, button](QWidget* w) {
                auto* box = static_cast<QMessageBox*>(w);
                // The texts are taken before the click, because the click closes the box and lets
                // the blocked action go on. The button has to be one the box offers, since
                // QMessageBox::button() returns null for one it lacks.
                seen = {box->windowTitle(), box->text()};
                box->button(button)->click();
            }};
}

// Acts on the links dialog once it is up. Finding links runs on a worker
// behind a progress dialog first, which takes long on a busy machine: the
// poll waits for the links dialog itself, however long that takes.
class WhenLinksDialog
{
public:
    // Starts polling at once, so an object is created just before the call that will block. The
    // ticks arrive through the event loop that runs while that call waits.
    explicit WhenLinksDialog(std::function<void(ColorObjectsLinksDialog*)> act) : m_act(std::move(act))
    {
        m_timer.setInterval(10);
        // The lambda holds a bare this. The timer is a member, so the connection ends when the
        // object does.
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        // While the progress dialog is the active modal widget, or none is, the cast gives null
        // and the next tick tries again.
        if (auto* dialog = dynamic_cast<ColorObjectsLinksDialog*>(modal)) {
            // Stopped before acting, so m_act runs once even if it lets further events through.
            m_timer.stop();
            m_act(dialog);
        }
    }

    std::function<void(ColorObjectsLinksDialog*)> m_act;
    QTimer m_timer;
};

// Adds the database model, an empty call journal and a parent window for the dialogs to the
// colour-settings fixture.
class InkBookActionsTest : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ColourSettingsTest::SetUp();
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        // Comes last, so calls made while the model was built do not count as calls of the action
        // under test.
        TIDB_ClearCallJournal();
    }
    // Gives the journal lines that begin with prefix, in the order the calls were made.
    // "TIDB_RemoveBook" picks "TIDB_RemoveBook Scratch", and "TIDB_" picks every call so named.
    static std::vector<std::string> journal(const std::string& prefix)
    {
        std::vector<std::string> lines;
        for (const auto& l : TIDB_CallJournal())
            if (l.rfind(prefix, 0) == 0)
                lines.push_back(l);
        return lines;
    }
    QWidget window;
};

// A check returns 0 for an accepted name, 1 for one refused with a box closed by OK, and 2 when
// that box was cancelled. The name the book has now passes first, but the same name in other
// letter case, "SPOT" for "Spot", counts as taken. Tabs and line ends are refused with the same
// text as spaces.
TEST_F(InkBookActionsTest, NameChecksFollowTheRulesInOrder)
{
    const InkBookModelPtr spot = findInkBook("Spot");
    const InkModelPtr leaf = findInk("Spot", "Leaf");
    ASSERT_TRUE(spot && leaf);
    using Check = std::function<int(QWidget*, const std::string&)>;
    const Check book = [&](QWidget* p, const std::string& n) { return validateInkBookRename(p, spot, n); };
    const Check newBook = [](QWidget* p, const std::string& n) { return validateNewInkBookName(p, n); };
    const Check ink = [&](QWidget* p, const std::string& n) { return validateInkRename(p, leaf, n); };
    // The name put in for %1 is the one typed, not the one stored: "spot" is reported as 'spot'
    // although the book is called "Spot".
    const char* dupBook = "AN INK BOOK WITH THE NAME '%1' ALREADY EXISTS. PLEASE CHOOSE A DIFFERENT NAME.";
    // clang-format off
    const struct { const char* what; Check check; std::string name; bool ok; int result; const char* title; QString text; } cases[] = {
        {"same book",     book,    "Spot",          true,  0, "",                ""},
        {"empty book",    book,    "",              true,  1, "RENAME INK BOOK", "PLEASE ENTER A NAME"},
        {"spaced book",   book,    " Spot2",        false, 2, "MESSAGE",         "INK BOOK NAMES CANNOT START OR END WITH SPACES."},
        {"tab book",      book,    "Spot2\t",       true,  1, "MESSAGE",         "INK BOOK NAMES CANNOT START OR END WITH SPACES."},
        {"case of own",   book,    "SPOT",          true,  1, "RENAME INK BOOK", QString(dupBook).replace("%1", "SPOT")},
        {"taken book",    book,    "process",       false, 2, "RENAME INK BOOK", QString(dupBook).replace("%1", "process")},
        {"free book",     book,    "a/b:*?",        true,  0, "",                ""},
        // The list shows books by their shown names: another book's is taken,
        // the book's own and one just past another's are not.
        {"shown by other", book,   "process colours", true, 1, "RENAME INK BOOK", QString(dupBook).replace("%1", "process colours")},
        {"own shown name", book,   "Spot Colours",  true,  0, "",                ""},
        {"past a shown",  book,    "Process Colours 2", true, 0, "",             ""},
        {"new empty",     newBook, "",              true,  1, "CREATE INK BOOK", "PLEASE ENTER A NAME"},
        {"new taken",     newBook, "spot",          true,  1, "CREATE INK BOOK", QString(dupBook).replace("%1", "spot")},
        {"new free",      newBook, "Fresh",         true,  0, "",                ""},
        {"new shown",     newBook, "SPOT COLOURS",  true,  1, "CREATE INK BOOK", QString(dupBook).replace("%1", "SPOT COLOURS")},
        {"new past shown", newBook, "Spot Colours 2", true, 0, "",               ""},
        {"same ink",      ink,     "Leaf",          true,  0, "",                ""},
        {"empty ink",     ink,     "",              false, 2, "MESSAGE",         "PLEASE ENTER A NAME"},
        {"spaced ink",    ink,     "Leaf\n",        true,  1, "MESSAGE",         "INK NAMES CANNOT START OR END WITH SPACES."},
        {"taken ink",     ink,     "sky blue",      true,  1, "MESSAGE",         "AN INK WITH THE NAME 'sky blue' ALREADY EXISTS. PLEASE CHOOSE A DIFFERENT NAME."},
        {"ink of other",  ink,     "cyan",          true,  0, "",                ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        // A new Box for each case, so a silent check cannot pass on the texts of the case before.
        Box seen;
        // For an accepted name no box comes and the step stays unused; the empty title and text
        // then prove the silence.
        ModalScript script({answer(seen, c.ok ? QMessageBox::Ok : QMessageBox::Cancel)});
        EXPECT_EQ(c.check(&window, c.name), c.result) << c.what;
        EXPECT_EQ(seen.title, QString::fromLatin1(c.title)) << c.what;
        EXPECT_EQ(seen.text, c.text) << c.what;
    }
}

// With a null parent an empty or taken name gives 2 without a box, the value a cancelled box
// gives. A name with outer spaces still shows its box, and the OK click turns it into 1.
TEST_F(InkBookActionsTest, NewBookNameWithoutWindowIsRefusedSilentlyExceptForSpaces)
{
    // clang-format off
    const struct { std::string name; int result; bool shown; } cases[] = {
        {"",       2, false},
        {"Spot",   2, false},
        {" Fresh", 1, true},
        {"Fresh",  0, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        Box seen;
        ModalScript script({answer(seen, QMessageBox::Ok)});
        EXPECT_EQ(validateNewInkBookName(nullptr, c.name), c.result) << c.name;
        EXPECT_EQ(!seen.text.isEmpty(), c.shown) << c.name;
    }
}

TEST_F(InkBookActionsTest, RefusesToRenameABookWithReferencedInks)
{
    const InkBookModelPtr spot = findInkBook("Spot");
    ASSERT_TRUE(spot);
    int changes = 0;
    // Declared after changes, so the connection is cut before the counter it refers to goes away.
    boost::signals2::scoped_connection c = spot->changed.connect([&](const ColorObjectModel&) { ++changes; });
    // The unchanged name is turned down before the library is asked for anything, as the empty
    // journal shows.
    EXPECT_FALSE(renameInkBook(&window, spot, "Spot", true));
    EXPECT_TRUE(journal("TIDB_").empty());

    // No ink of the book may be referenced; the fixture's strategies refer
    // to some, so the rename is refused with the links dialog.
    bool linksShown = false;
    {
        // The poller lives in its own block around the one call it serves. Rejecting the dialog
        // lets renameInkBook() return, and linksShown sits outside the block so it can be read
        // afterwards.
        WhenLinksDialog links([&](ColorObjectsLinksDialog* dialog) {
            linksShown = true;
            dialog->reject();
        });
        EXPECT_FALSE(renameInkBook(&window, spot, "Spot Renamed", true));
    }
    EXPECT_TRUE(linksShown);
    EXPECT_EQ(spot->bookName(), "Spot");
    EXPECT_EQ(changes, 0);
}

// A name the library refuses is told with the library's reason after the
// model's text, and the book keeps its name; the longest name a book can
// have is taken.
TEST_F(InkBookActionsTest, ARenameTheLibraryRefusesSaysWhy)
{
    // A book without inks has nothing that could be referenced, so the links check cannot be what
    // refuses the rename.
    ASSERT_EQ(TIDB_CreateInkBook(colorLibrary(), "Empty Book", TPITDB_ListPit(colorLibrary(), nullptr), 4, 4, 4, 1), 0);
    // The book was made directly in the library, past the model. The refresh makes the collection
    // take it in, so that findInkBook() can return it.
    colorObjectDatabaseModel()->inkBooks()->refreshInkBook("Empty Book");
    const InkBookModelPtr book = findInkBook("Empty Book");
    ASSERT_TRUE(book);
    Progress progress;
    // 300 bytes break the limit of 255 on the name itself, which is reported before the file name
    // is considered.
    EXPECT_EQ(renameInkBookTask(book, std::string(300, 'n'), false, &progress),
              translateToQString("ERROR RENAMING INK BOOK: %1")
                  .arg(translateToQString("COULD NOT CREATE INK BOOK")
                       + ": an ink book name holds at most 255 bytes, and this one has 300"));
    EXPECT_EQ(book->bookName(), "Empty Book");
    EXPECT_EQ(TIDB_BookExists(colorLibrary(), "Empty Book"), 1);
    // 200 bytes are within the 255 of a name, but a slash cannot stand in a file name and takes
    // three bytes there: 200 x 3 = 600, over the 200 allowed.
    EXPECT_EQ(renameInkBookTask(book, std::string(200, '/'), false, &progress),
              translateToQString("ERROR RENAMING INK BOOK: %1")
                  .arg(translateToQString("COULD NOT CREATE INK BOOK")
                       + ": the ink book name is too long for its file: a file name holds at most 200 bytes of it, "
                         "where each character that no file name holds takes three"));
    // Plain letters take one byte each in the file name, so 200 of them land exactly on the limit
    // and are accepted.
    const std::string longest(200, 'n');
    EXPECT_TRUE(renameInkBookTask(book, longest, false, &progress).isEmpty());
    EXPECT_EQ(book->bookName(), longest);
}

TEST_F(InkBookActionsTest, RenameBookTaskReportsTranslatedModelErrors)
{
    ASSERT_EQ(TIDB_CreateInkBook(colorLibrary(), "Empty Book", TPITDB_ListPit(colorLibrary(), nullptr), 4, 4, 4, 1), 0);
    colorObjectDatabaseModel()->inkBooks()->refreshInkBook("Empty Book");
    const InkBookModelPtr book = findInkBook("Empty Book");
    ASSERT_TRUE(book);
    Progress progress;
    // The first 24 characters end with the colon, so the prefix is fixed here and the reason after
    // it is left open.
    EXPECT_EQ(renameInkBookTask(book, "Spot", true, &progress).left(24), QStringLiteral("ERROR RENAMING INK BOOK:"));
    // Progress reaches its end on a failed rename too.
    EXPECT_EQ(progress.value(), 100.0);
    EXPECT_EQ(book->bookName(), "Empty Book");

    // The same book through the whole action with its window: without references no links dialog
    // comes, so nothing has to be armed to close one.
    EXPECT_TRUE(renameInkBook(&window, book, "Full Book", true));
    EXPECT_EQ(book->bookName(), "Full Book");
    // Both names are asked for, since a rename that copied the book and left the old one behind
    // would pass the first check alone.
    EXPECT_EQ(TIDB_BookExists(colorLibrary(), "Full Book"), 1);
    EXPECT_EQ(TIDB_BookExists(colorLibrary(), "Empty Book"), 0);

    // A cancelled task changes nothing and reports nothing.
    Progress cancelled;
    cancelled.cancel();
    // An empty string is also what a successful rename returns, so the book's name has to be
    // looked at to tell the two apart.
    EXPECT_TRUE(renameInkBookTask(book, "Other", false, &cancelled).isEmpty());
    EXPECT_EQ(book->bookName(), "Full Book");
}

TEST_F(InkBookActionsTest, RenamesAnInkUnlessItIsReferenced)
{
    const InkModelPtr leaf = findInk("Spot", "Leaf");
    ASSERT_TRUE(leaf);
    // The test rests on the fixture leaving Leaf unreferenced and, further down, on Sky Blue being
    // referenced; the asserts stop it if that changes.
    ASSERT_TRUE(leaf->referencingObjects().empty());
    EXPECT_TRUE(renameInk(&window, leaf, "Leaf Two", true));
    EXPECT_EQ(leaf->inkName(), "Leaf Two");
    // Asks the library itself, as the model could show the new name without having stored it. The
    // ink handed out is released with TInk_Kill().
    TInk* stored = TIDB_GetInk(colorLibrary(), "Spot", "Leaf Two");
    EXPECT_TRUE(stored);
    TInk_Kill(stored);

    const InkModelPtr sky = findInk("Spot", "Sky Blue");
    ASSERT_TRUE(sky);
    ASSERT_FALSE(sky->referencingObjects().empty());
    QString message;
    {
        WhenLinksDialog links([&](ColorObjectsLinksDialog* dialog) {
            // The label is read before reject(), while the dialog is sure to exist.
            message = dialog->messageLabel()->text();
            dialog->reject();
        });
        // Even for an ink just made, links are looked at.
        EXPECT_FALSE(renameInk(&window, sky, "Sky", false));
    }
    EXPECT_EQ(message, QStringLiteral("THE SELECTED INK CANNOT BE RENAMED BECAUSE IT IS REFERENCED FROM OTHER ITEMS IN "
                                      "THE DATABASE:"));
    EXPECT_EQ(sky->inkName(), "Sky Blue");
}

// The rename runs on the GUI thread under its progress dialog, which
// processes events at each update: a user's click on another button of the
// window (one that would take the ink away) given during it waits until the
// rename has ended, then comes.
TEST_F(InkBookActionsTest, AClickGivenWhileAnInkIsRenamedWaitsUntilTheRenameHasEnded)
{
    const InkModelPtr leaf = findInk("Spot", "Leaf");
    ASSERT_TRUE(leaf);
    auto* remove = new QPushButton("Remove", &window);
    // Serves as flag and evidence: empty until the click is handled, then the name the ink had at
    // that moment.
    std::string nameWhenClicked;
    QObject::connect(remove, &QPushButton::clicked, [&] { nameWhenClicked = leaf->inkName(); });
    window.show();
    bool given = false, clickedDuring = false;
    QTimer round;
    // An interval of 0 fires in each round of event processing, so the handler gets its turn
    // whenever the progress dialog lets events run.
    round.setInterval(0);
    QObject::connect(&round, &QTimer::timeout, [&] {
        // A progress dialog under the window is the sign that the rename is still going on; rounds
        // before or after it are ignored.
        if (!window.findChild<ProgressDialog*>())
            return;
        // The dialog may run many rounds, but the click is given in the first one and the later
        // ones just watch.
        if (!given) {
            given = true;
            QTest::mouseClick(remove, Qt::LeftButton);
        }
        // Checked in the round of the click as well, so a click handled at once is caught. Once
        // true it stays true.
        clickedDuring = clickedDuring || !nameWhenClicked.empty();
    });
    round.start();
    EXPECT_TRUE(renameInk(&window, leaf, "Leaf Two", true));
    round.stop();
    // Without a round of events no click would have been given, and the next check would pass
    // without having tested anything.
    ASSERT_TRUE(given) << "the rename ran no round of events under its dialog";
    EXPECT_FALSE(clickedDuring) << "the click ran inside the rename";
    EXPECT_TRUE(waitUntil([&] { return !nameWhenClicked.empty(); })) << "the held click did not come after";
    // "Leaf" here would mean the handler ran before the new name was set.
    EXPECT_EQ(nameWhenClicked, "Leaf Two");
    window.hide();
}

// Books are sorted into those that can be deleted and the linked inks that hold the others back;
// inks into linked and free ones.
TEST_F(InkBookActionsTest, LinkChecksSortBooksAndInks)
{
    const InkBookModelPtr spot = findInkBook("Spot"), process = findInkBook("process");
    ASSERT_TRUE(spot && process);
    Progress progress;
    InkBookList deletable;
    InkModelList linked;
    findLinkedInkBooksTask({spot, process}, &progress, deletable, linked);
    EXPECT_EQ(progress.value(), 100.0);
    ASSERT_FALSE(linked.empty());
    for (const auto& ink : linked)
        EXPECT_TRUE(ink->isReferenced()) << ink->name();
    // Spot contains the referenced Sky Blue, and one linked ink is enough to keep the book off the
    // deletable list.
    EXPECT_EQ(std::count(deletable.begin(), deletable.end(), spot), 0);

    InkModelList linkedInks, free;
    // The linked list comes first here and the free one second, the reverse of the order
    // findLinkedInkBooksTask() takes.
    findLinkedInksTask({findInk("Spot", "Leaf"), findInk("Spot", "Sky Blue")}, &progress, linkedInks, free);
    ASSERT_EQ(linkedInks.size(), 1u);
    EXPECT_EQ(linkedInks[0]->inkName(), "Sky Blue");
    ASSERT_EQ(free.size(), 1u);
    EXPECT_EQ(free[0]->inkName(), "Leaf");

    // Cancelled: the out lists stay as they were.
    Progress cancelled;
    cancelled.cancel();
    // One list starts filled and one empty: clearing the first would give a size of 0, appending
    // to it 2, and the second would show an added ink.
    InkModelList keptLinked{findInk("Spot", "Leaf")}, keptFree;
    findLinkedInksTask({findInk("Spot", "Sky Blue")}, &cancelled, keptLinked, keptFree);
    EXPECT_EQ(keptLinked.size(), 1u);
    EXPECT_TRUE(keptFree.empty());
}

TEST_F(InkBookActionsTest, RemovingBooksRecordsReadOnlyBooksAndRefreshesTheCollection)
{
    ASSERT_EQ(TIDB_CreateInkBook(colorLibrary(), "Scratch", TPITDB_ListPit(colorLibrary(), nullptr), 4, 4, 4, 1), 0);
    const auto books = colorObjectDatabaseModel()->inkBooks();
    books->refreshInkBook("Scratch");
    const InkBookModelPtr scratch = findInkBook("Scratch"), process = findInkBook("process");
    ASSERT_TRUE(scratch && process);
    TIDB_ClearCallJournal();
    Progress progress;
    // The read-only book is put first, to show that its failure does not keep the one after it
    // from being removed.
    const InkActionFailures failures = removeInkBooksTask(books, {process, scratch}, &progress);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].first, process);
    EXPECT_EQ(failures[0].second, QStringLiteral("INK BOOK IS READ ONLY"));
    // One journal line: the read-only book was sorted out before the library was asked to remove
    // it.
    EXPECT_EQ(journal("TIDB_RemoveBook"), (std::vector<std::string>{"TIDB_RemoveBook Scratch"}));
    EXPECT_EQ(TIDB_BookExists(colorLibrary(), "Scratch"), 0);
    // The refresh is posted to the GUI thread, where this test runs the task.
    QCoreApplication::processEvents();
    EXPECT_FALSE(findInkBook("Scratch"));
    EXPECT_EQ(progress.value(), 100.0);
}

TEST_F(InkBookActionsTest, FailedRemovalIsRecordedWithTheLibraryReasonAndStillRefreshes)
{
    const auto books = colorObjectDatabaseModel()->inkBooks();
    ASSERT_EQ(TIDB_CreateInkBook(colorLibrary(), "Scratch", TPITDB_ListPit(colorLibrary(), nullptr), 4, 4, 4, 1), 0);
    books->refreshInkBook("Scratch");
    const InkBookModelPtr scratch = findInkBook("Scratch");
    ASSERT_TRUE(scratch);
    // Makes the library's removal fail with a text of its own, which has to arrive unchanged as
    // the recorded reason.
    TIDB_FailCall("TIDB_RemoveBook", 1);
    Progress progress;
    const InkActionFailures failures = removeInkBooksTask(books, {scratch}, &progress);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].second, QStringLiteral("TIDB_RemoveBook failed as the test asked"));
    EXPECT_TRUE(findInkBook("Scratch"));
}

TEST_F(InkBookActionsTest, RemovingInksSavesEachBookOnceInOrderAndSkipsReadOnlyInks)
{
    const InkModelPtr leaf = findInk("Spot", "Leaf"), green = findInk("Spot", "Screen Green"),
                      cyan = findInk("process", "cyan");
    ASSERT_TRUE(leaf && green && cyan);
    const InkBookModelPtr spot = findInkBook("Spot");
    const int before = TIDB_GetNumberOfInks(colorLibrary(), "Spot");
    Progress progress;
    // The two Spot inks stand on both sides of a process ink. Saving at each change of book would
    // flush Spot twice; one flush shows the inks are gathered by book.
    const InkActionFailures failures = removeInksAndSaveBooks({leaf, cyan, green}, &progress);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].first, cyan);
    EXPECT_EQ(failures[0].second, QStringLiteral("INK IS READ ONLY"));
    EXPECT_EQ(journal("TIDB_FlushBook"), (std::vector<std::string>{"TIDB_FlushBook Spot"}));
    // Leaf and Screen Green are gone from the library, and the failed cyan between them did not
    // stop the second.
    EXPECT_EQ(TIDB_GetNumberOfInks(colorLibrary(), "Spot"), before - 2);
    EXPECT_FALSE(spot->inkByName("Leaf"));
}

TEST_F(InkBookActionsTest, CancelledRemovalKeepsWhatWasRemovedAndStillSaves)
{
    const InkModelPtr leaf = findInk("Spot", "Leaf"), green = findInk("Spot", "Screen Green");
    ASSERT_TRUE(leaf && green);
    Progress progress;
    // Cancel as soon as the first ink is being deleted.
    boost::signals2::scoped_connection c = progress.connectTextSet([&](const std::string& text) {
        // The task sets this text while it works on an ink, so the cancel falls inside the loop
        // and not before it.
        if (text.find("DELETING INK") != std::string::npos)
            progress.cancel();
    });
    removeInksAndSaveBooks({leaf, green}, &progress);
    // The library was already changed when the cancel came, so the book is flushed all the same.
    EXPECT_EQ(journal("TIDB_FlushBook"), (std::vector<std::string>{"TIDB_FlushBook Spot"}));
    TInk* kept = TIDB_GetInk(colorLibrary(), "Spot", "Screen Green");
    EXPECT_TRUE(kept);
    TInk_Kill(kept);
}

TEST_F(InkBookActionsTest, DeletionAsksFirstInSingularOrPlural)
{
    const InkModelPtr leaf = findInk("Spot", "Leaf"), green = findInk("Spot", "Screen Green");
    // clang-format off
    const struct { InkModelList inks; const char* question; } cases[] = {
        {{leaf},        "ARE YOU SURE YOU WANT TO DELETE THE SELECTED INK?"},
        {{leaf, green}, "ARE YOU SURE YOU WANT TO DELETE THE SELECTED INKS?"},
    };
    // clang-format on
    for (const auto& c : cases) {
        Box seen;
        ModalScript script({answer(seen, QMessageBox::No)});
        // deleteInks() reports nothing back, so the recorded question and the untouched library
        // are the evidence.
        deleteInks(&window, c.inks);
        EXPECT_EQ(seen.title, QStringLiteral("MESSAGE"));
        EXPECT_EQ(seen.text, QString::fromLatin1(c.question));
    }
    Box seen;
    ModalScript script({answer(seen, QMessageBox::No)});
    deleteInkBooks(&window, colorObjectDatabaseModel()->inkBooks(), {findInkBook("Spot")});
    EXPECT_EQ(seen.text, QStringLiteral("ARE YOU SURE YOU WANT TO DELETE THE SELECTED INK BOOK?"));
    // The journal is not cleared between the calls, so this one check covers all three refused
    // deletions.
    EXPECT_TRUE(journal("TIDB_").empty());
    EXPECT_TRUE(findInk("Spot", "Leaf"));
}

TEST_F(InkBookActionsTest, DeletingInksAfterYesRemovesThemAndSavesTheBook)
{
    const InkModelPtr leaf = findInk("Spot", "Leaf");
    Box seen;
    ModalScript script({answer(seen, QMessageBox::Yes)});
    deleteInks(&window, {leaf});
    // Makes sure the question was asked, and that the inks were not removed without it.
    EXPECT_TRUE(script.done());
    EXPECT_EQ(journal("TIDB_FlushBook"), (std::vector<std::string>{"TIDB_FlushBook Spot"}));
    TInk* gone = TIDB_GetInk(colorLibrary(), "Spot", "Leaf");
    EXPECT_FALSE(gone);
}

} // namespace
