/*
 * Tests printing an ink book from choosing the entries to the files in the press's hot folder. The
 * fixture prepares a front end, a book of three inks and the preferences; a request opens the
 * dialog, whose data object links the press tab, the Print button and the chart call. The chart
 * library records its last call, so tests compare what was passed to it instead of reading the
 * PDF. onPrint() and the modal dialogs run events while they wait, so cancels, clicks and answers
 * are queued as zero timers before the blocking call. A finished print is remembered in the
 * preferences, which the fixture saves and restores.
 */
#include "InkBooks/PrintInkBookDialog.h"

#include "InkBooks/PIDPressTab.h"
#include "InkBooks/CalibrationChooser.h"
#include "InkBooks/PrintSelection.h"

#include "Imported/HueChartShared/InkBookChart.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "Models/InkBookModel.h"
#include "Models/InkBooksModel.h"
#include "Models/InkModel.h"
#include "Models/ColorObjectFilters.h"
#include "Models/StrategyModel.h"
#include "Models/tests/PressFixture.h"
#include "Preferences/GeneralPreferences.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "View/SelectAssociateColorObjectDialog.h"
#include "View/TranslatedTexts.h"
#include "WizardParts/StrategyWidgets.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <boost/make_shared.hpp>

#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace {

using Entries = PrintInkBookData::Entries;

// An entry with a place only, without book or ink, is enough for the layout functions. The
// arguments run page, column, row.
InkBookEntryModelPtr entryAt(int page, int column, int row)
{
    return boost::make_shared<InkBookEntryModel>(nullptr, page, column, row, InkModelPtr());
}

Entries entriesAt(std::initializer_list<std::array<int, 3>> places)
{
    Entries entries;
    for (const auto& p : places)
        entries.push_back(entryAt(p[0], p[1], p[2]));
    return entries;
}

// Closes the next modal box and keeps its text.
void answerNextMessageBox(QString* text)
{
    // The timer fires inside the event loop that the box itself runs, so this has to be called
    // before the code that opens the box.
    QTimer::singleShot(0, [text] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            *text = box->text();
            box->accept();
        } else {
            // No box is up yet, so it queues itself again. The string has to outlive this polling,
            // which ends only when a box has been answered.
            answerNextMessageBox(text);
        }
    });
}

// "Print Book" has 2 pages of one column of 7 rows: inks "A" (page 0 row 0),
// "B" (row 1) and "C" (page 1 row 3). Press configuration WS-1 2 prints
// with the profile "Proof Paper".
class PrintInkBookDialogTest : public ModelsTest::PressTest
{
protected:
    // The order matters: the front end file is changed before openFrontEnd() reads it, and the
    // book is written to the library before the model is built again and searched for it.
    void SetUp() override
    {
        PressTest::SetUp();
        // WS-1 2 prints with the ink set of "Proof Paper", which the digital
        // strategy "Offset Simulation" converts to.
        const StrategyModelPtr digital = findStrategyByName("Offset Simulation");
        ASSERT_TRUE(digital && digital->effectiveProfile());
        const int proofSet = TIDB_StandardizeInkSetNumber(digital->effectiveProfile()->inkSetNumber());
        const fs::path frontEnd = fs::path(m_dir) / "cms" / "dfe" / "frontend.ini";
        std::ifstream in(frontEnd);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string from = "[configuration WS-1 2]\ninkset = 2";
        // If the section is not in the file, find() gives npos and replace() throws, so a changed
        // fixture file fails here and not in some later comparison.
        text.replace(text.find(from), from.size(), "[configuration WS-1 2]\ninkset = " + std::to_string(proofSet));
        // The whole text is already in memory, so writing to the same path is fine, and the
        // temporary stream closes before the front end is opened.
        std::ofstream(frontEnd) << text;
        openFrontEnd();
        // A full copy, because a successful print stores press, configuration and strategy, and
        // tests change further preferences.
        m_savedPreferences = *GeneralPreferences::instance();
        ASSERT_EQ(TIDB_CreateInkBook(m_library, "Print Book", TPITDB_ListPit(m_library, nullptr), 2, 7, 1, 1), 0);
        // One ink serves as the colour of all three entries. It is needed until the last one has
        // been added and is then released below.
        TInk* leaf = TIDB_GetInk(m_library, "Spot", "Leaf");
        const struct
        {
            int page, row;
            const char* name;
        } inks[] = {{0, 0, "A"}, {0, 1, "B"}, {1, 3, "C"}};
        for (const auto& ink : inks)
            ASSERT_EQ(TIDB_AddInk(m_library, "Print Book", ink.page, 0, ink.row, leaf, ink.name, false), 0);
        TInk_Kill(leaf);
        // Built after the library was filled, so that the book and its inks are part of the model.
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        book = findInkBook("Print Book");
        ASSERT_TRUE(book);
        // Drops a remembered press, so that a dialog does not start from an earlier print. Tests
        // read this value again to see whether a print was recorded.
        GeneralPreferences::instance()->setPitPressId("");
    }
    // The dialog goes first, while the preferences and models it works with still exist. Saving
    // afterwards also puts the stored preferences back, not just those in memory.
    void TearDown() override
    {
        dialog.reset();
        *GeneralPreferences::instance() = m_savedPreferences;
        GeneralPreferences::save();
        PressTest::TearDown();
    }
    // The new dialog is constructed before the old one is destroyed, as the assignment releases
    // the old one last.
    void open(const PrintInkBookRequest& request) { dialog = std::make_unique<PrintInkBookDialog>(request); }
    // The usual start: the whole book on the one configuration that SetUp() matched with a
    // strategy, so Print is available at once.
    void openForConfiguration()
    {
        open(PrintInkBookRequest::fromConfiguration(configuration("WS-1", 2), {book}, book->occupiedEntries(),
                                                    EntireInkBook));
    }
    // A folder that does not exist gives an empty list, since the error code keeps the iterator
    // from throwing. Names are sorted because a directory is listed in no fixed order.
    std::vector<std::string> filesIn(const fs::path& folder) const
    {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& item : fs::directory_iterator(folder, ec))
            if (item.is_regular_file())
                names.push_back(item.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    InkBookModelPtr book;
    std::unique_ptr<PrintInkBookDialog> dialog;
    // Holds the state from before the test; TearDown() assigns it back as a whole.
    GeneralPreferences m_savedPreferences;
};

} // namespace

TEST(InkBookPatchPositions, KeepsTheBookLayoutWithoutEmptyStrips)
{
    struct Case
    {
        const char* name;
        Entries entries;
        int rows, columns, perStrip;
        std::vector<int> positions;
    };
    // The expected values follow from slot = (page * columns + column) * rows + row. For "columns
    // before rows" the slots are (0*2+1)*3+0 = 3 and (1*2+0)*3+1 = 7; the first lands at 3 mod 3 =
    // 0 and the second keeps its distance, 4. For "empty page costs no strip" the slots are 6 and
    // 14, and the unused strip from 7 to 13 is dropped, so 14 becomes 7.
    const Case cases[] = {
        {"rows 0, 1, 6 of 7", entriesAt({{0, 0, 0}, {0, 0, 1}, {0, 0, 6}}), 7, 1, 7, {0, 1, 6}},
        {"empty page costs no strip", entriesAt({{0, 0, 6}, {2, 0, 0}}), 7, 1, 7, {6, 7}},
        {"first lands at slot mod P", entriesAt({{1, 0, 2}}), 7, 1, 4, {1}},
        {"columns before rows", entriesAt({{0, 1, 0}, {1, 0, 1}}), 3, 2, 3, {0, 4}},
        {"not rising", entriesAt({{0, 0, 2}, {0, 0, 1}}), 7, 1, 7, {}},
        {"same slot twice", entriesAt({{0, 0, 2}, {0, 0, 2}}), 7, 1, 7, {}},
        {"missing entry", Entries{entryAt(0, 0, 0), nullptr}, 7, 1, 7, {}},
    };
    // An empty result means that the entries cannot keep their layout: slots have to rise strictly
    // and no entry may be null.
    for (const Case& c : cases)
        EXPECT_EQ(inkBookPatchPositions(c.entries, c.rows, c.columns, c.perStrip), c.positions) << c.name;
}

TEST(InkBookStripLabels, NumbersStripsByPageAndColumnOrByCount)
{
    using Labels = std::vector<std::pair<int, int>>;
    // Three runs of equal page and column: two entries on page 0 column 0, then one on page 0
    // column 1 and one on page 2 column 0.
    const Entries twoColumns = entriesAt({{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {2, 0, 0}});
    // Page and column are counted from 1 in the labels, so page 2 column 0 becomes 3 and 1.
    EXPECT_EQ(inkBookStripLabels(twoColumns, 3, true), (Labels{{1, 1}, {1, 2}, {3, 1}}));
    // Counted strips carry 0 as their second number, which no column label has, as columns start
    // at 1.
    EXPECT_EQ(inkBookStripLabels(twoColumns, 3, false), (Labels{{1, 0}, {2, 0}, {3, 0}}));
    // More runs than strips, or unusable numbers: counted strips.
    EXPECT_EQ(inkBookStripLabels(twoColumns, 2, true), (Labels{{1, 0}, {2, 0}}));
    EXPECT_EQ(inkBookStripLabels(entriesAt({{-1, 0, 0}}), 1, true), (Labels{{1, 0}}));
}

TEST_F(PrintInkBookDialogTest, StrategiesOfTheConfigurationAndPrintGating)
{
    openForConfiguration();
    PIDPressTab* tab = dialog->pressTab();
    // The labels have no accessors, so they are found by their object names.
    const auto label = [&](const char* name) { return tab->findChild<QLabel*>(QString::fromLatin1(name))->text(); };
    EXPECT_EQ(label("CONFIGURATION SELECTOR - PRESS TEXT"), QStringLiteral("Press One (PS1)"));
    EXPECT_EQ(label("CONFIGURATION SELECTOR - PROFILE TEXT"), QStringLiteral("Proof Paper"));
    EXPECT_EQ(label("SELECTLINK"), QStringLiteral("<a href=selectLink>") + translateToQString("SELECT") + "</a>");
    EXPECT_EQ(dialog->tabWidget()->tabText(0), translateToQString("PRESS"));

    // Every listed strategy fits the configuration; the data holds the shown one.
    StrategyComboBox* combo = tab->strategyComboBox();
    ASSERT_GT(combo->count(), 0);
    EXPECT_TRUE(combo->isEnabled());
    EXPECT_TRUE(strategyFitsConfigurationFilter(configuration("WS-1", 2))(combo->currentStrategy()));
    // The data has to follow the box from the start, since printing takes the strategy from the
    // data and not from the widget.
    EXPECT_EQ(dialog->data()->strategy(), combo->currentStrategy());
    EXPECT_TRUE(dialog->printButton()->isEnabled());

    // Changing the data alone has to switch the button, without any action in the dialog.
    dialog->data()->setEntries({});
    EXPECT_FALSE(dialog->printButton()->isEnabled());
    dialog->data()->setEntries(book->occupiedEntries());
    EXPECT_TRUE(dialog->printButton()->isEnabled());

    // A configuration of another profile lists other strategies, or none.
    tab->setConfiguration(configuration("WS-1", 1));
    // No strategy is left to choose, so the data loses its strategy as well and Print goes off
    // although entries are still there.
    EXPECT_FALSE(combo->isEnabled());
    EXPECT_FALSE(dialog->data()->strategy());
    EXPECT_FALSE(dialog->printButton()->isEnabled());
    // Without a configuration there are no device settings to edit, and the press text has to be
    // cleared, not left over from the last one.
    tab->setConfiguration(nullptr);
    EXPECT_FALSE(tab->printSettingsButton()->isEnabled());
    EXPECT_TRUE(label("CONFIGURATION SELECTOR - PRESS TEXT").isEmpty());
}

TEST_F(PrintInkBookDialogTest, PrintWritesTheChartAndHandsItToTheHotFolder)
{
    openForConfiguration();
    dialog->data()->setPatchesPerStrip(2);
    dialog->data()->setExpectedDeltaE(true);
    const std::string strategy = dialog->data()->strategy()->name();
    // Returns only when the chart has been made and handed over, so result and files can be
    // checked right away.
    dialog->onPrint();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);

    const TInkBookChartCall call = TCMS_InkBookChartLastCall();
    EXPECT_EQ(call.chartPath, (fs::path(m_hot) / "cold" / "Print Ink Book Chart").string());
    EXPECT_EQ(call.logoFileName, "Logo File Name");
    EXPECT_EQ(call.numPatches, 3);
    // Three patches at two to a strip need two strips, the second one partly filled.
    EXPECT_EQ(call.numStrips, 2);
    EXPECT_EQ(call.patchesPerStrip, 2);
    EXPECT_EQ(call.patchNames, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(call.stripLabels, (std::vector<std::pair<int, int>>{{1, 0}, {2, 0}}));
    EXPECT_EQ(call.patchWidth, 42.0);
    EXPECT_EQ(call.styleCount, 3);
    // Step and repeat was not set here and comes from the preference, so the expected margin
    // depends on it: 0 with it, 10 without.
    EXPECT_EQ(call.margins[0], dialog->data()->stepAndRepeat() ? 0.0 : 10.0);
    EXPECT_FALSE(call.hasExtra);
    // Every patch needs exactly one value for each output ink of the call.
    for (const auto& values : call.patchValues)
        EXPECT_EQ(static_cast<int>(values.size()), call.numOutputInks);

    // The PDF left the cold folder for the press, with its ticket.
    EXPECT_TRUE(filesIn(fs::path(m_hot) / "cold").empty());
    const auto sent = filesIn(fs::path(m_hot) / "pdf");
    // Two files are expected, the PDF and its ticket. The names are sorted, so the first of them
    // is the PDF.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[0].find(".pdf"), std::string::npos);

    GeneralPreferences* preferences = GeneralPreferences::instance();
    // Written by the successful print; the failing and cancelled prints below check that they
    // leave this untouched.
    EXPECT_EQ(preferences->pitPressId(), "WS-1");
    EXPECT_EQ(preferences->pitCmsId(), 2);
    EXPECT_EQ(preferences->pitStrategyName(), strategy);

    // A later dialog from the ink book comes back to that configuration and strategy.
    open(PrintInkBookRequest::fromInkBooks({book}, book->occupiedEntries(), EntireInkBook));
    EXPECT_EQ(dialog->data()->configuration(), configuration("WS-1", 2));
    EXPECT_EQ(dialog->data()->strategy()->name(), strategy);
}

TEST_F(PrintInkBookDialogTest, TooLargeChartIsReportedAndTheDialogStaysUsable)
{
    openForConfiguration();
    dialog->data()->setPatchesPerStrip(40); // 40 x 20 mm is taller than the press's sheet
    QString message;
    // Queued before the print, because the box opens while onPrint() is running or waiting and
    // would otherwise never be closed.
    answerNextMessageBox(&message);
    dialog->onPrint();
    EXPECT_EQ(message, translateToQString("THERE WAS AN ERROR WHEN ATTEMPTING TO PRINT: %1")
                           .arg(translateToQString("CHART DIMENSIONS ARE TOO LARGE FOR THIS PRESS")));
    // A failure must not close the dialog with success: the tabs and the button work again, so the
    // user can correct the strip length and retry.
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(dialog->tabWidget()->isEnabled());
    EXPECT_TRUE(dialog->printButton()->isEnabled());
    EXPECT_TRUE(dialog->statusLabel()->text().isEmpty());
    EXPECT_TRUE(GeneralPreferences::instance()->pitPressId().empty());
}

TEST_F(PrintInkBookDialogTest, CancelDuringPrintRemovesTheChartAndCloses)
{
    openForConfiguration();
    // Shown first, otherwise the check that it is no longer visible would hold from the start.
    dialog->show();
    // Fires while onPrint() waits. At that moment reject() only asks for the cancel and changes
    // the status text; the dialog closes once the work has ended. With the dialog as context, the
    // timer is dropped if the dialog goes first.
    QTimer::singleShot(0, dialog.get(), [this] {
        dialog->reject();
        EXPECT_EQ(dialog->statusLabel()->text(), translateToQString("PRINTING WAS CANCELLED, CLEANING UP..."));
    });
    dialog->onPrint();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->isVisible());
    // Neither the unfinished chart nor a file for the press may stay behind.
    EXPECT_TRUE(filesIn(fs::path(m_hot) / "cold").empty());
    EXPECT_TRUE(filesIn(fs::path(m_hot) / "pdf").empty());
    EXPECT_TRUE(GeneralPreferences::instance()->pitPressId().empty());
}

// By keys alone: Tab to Print, Space prints; a Return or Space pressed while
// the chart is made and handed over (the key of the print once more) does
// not cancel it, and the print goes through.
TEST_F(PrintInkBookDialogTest, ByKeysTheKeyThatPrintedNeverCancelsThePrint)
{
    // A button is clicked by Space on release, so both halves of the key are sent. The events go
    // straight to the widget, without needing input from the window system.
    const auto press = [](QWidget* widget, Qt::Key key) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(widget, &down);
        QApplication::sendEvent(widget, &up);
    };
    for (const Qt::Key again : {Qt::Key_Return, Qt::Key_Space}) {
        SCOPED_TRACE(again == Qt::Key_Return ? "Return meanwhile" : "Space meanwhile");
        openForConfiguration();
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        // The application has no focus widget while its window is not active, so the dialog's own
        // one is used in that case.
        const auto keyboard = [this] {
            return QApplication::focusWidget() ? QApplication::focusWidget() : dialog->focusWidget();
        };
        // The bound ends the search when Print cannot be reached by Tab, and the assertion below
        // then reports it.
        for (int tabs = 0; tabs < 40 && keyboard() != dialog->printButton(); ++tabs)
            press(keyboard() ? keyboard() : dialog.get(), Qt::Key_Tab);
        ASSERT_EQ(keyboard(), dialog->printButton());
        bool printingMeanwhile = false;
        // Queued before the print is started, so it runs during it. The disabled tabs are taken as
        // proof that the second key really fell into the print.
        QTimer::singleShot(0, dialog.get(), [&] {
            printingMeanwhile = !dialog->tabWidget()->isEnabled();
            // The focus is looked up again, because it may have moved when the controls were
            // disabled for the print.
            press(keyboard() ? keyboard() : dialog.get(), again);
        });
        press(dialog->printButton(), Qt::Key_Space);
        EXPECT_TRUE(printingMeanwhile);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(filesIn(fs::path(m_hot) / "pdf").size(), 2u);
        // The files are removed so that the second round also finds exactly two.
        for (const auto& folder : {fs::path(m_hot) / "pdf", fs::path(m_hot) / "cold"})
            for (const auto& file : filesIn(folder))
                fs::remove(folder / file);
    }
}

TEST_F(PrintInkBookDialogTest, PrintSelectionChoosesEntriesAndMode)
{
    const InkModelPtr a = book->inkByName("A"), b = book->inkByName("B"), c = book->inkByName("C");
    ASSERT_TRUE(a && b && c);
    // The guard ends a watch that no dialog answered.
    struct Seen
    {
        std::vector<std::string> inks;
        int mode = -1;
        bool opened = false;
        QObject guard;
    };
    const auto watch = [](Seen* seen) {
        // The print functions block in a modal dialog, so the watch is queued before them and runs
        // inside the dialog's loop, reads its data and rejects it. With guard as context the timer
        // ends together with Seen.
        QTimer::singleShot(0, &seen->guard, [seen] {
            if (auto* d = dynamic_cast<PrintInkBookDialog*>(QApplication::activeModalWidget())) {
                seen->opened = true;
                seen->mode = d->data()->selectionMode();
                for (const auto& entry : d->data()->entries())
                    seen->inks.push_back(entry->ink()->inkName());
                d->reject();
            }
        });
    };
    using Names = std::vector<std::string>;
    {
        Seen seen;
        watch(&seen);
        printSelectedInks(nullptr, {c, a});
        // The order given by the caller is kept, here C before A, and a part of the inks counts as
        // a selection.
        EXPECT_EQ(seen.inks, (Names{"C", "A"}));
        EXPECT_EQ(seen.mode, InkSelection);
    }
    {
        Seen seen;
        watch(&seen);
        printSelectedInks(nullptr, {a, b, c});
        EXPECT_EQ(seen.inks, (Names{"A", "B", "C"}));
        // All three inks in the order of the book count as the entire book, though they were
        // passed one by one.
        EXPECT_EQ(seen.mode, EntireInkBook);
    }
    {
        Seen seen;
        watch(&seen);
        // Entries of page 1 before page 0 reach the dialog in book order.
        printSelectedInkBookEntries(nullptr, {c->positionInBook(), b->positionInBook()});
        EXPECT_EQ(seen.inks, (Names{"B", "C"}));
        EXPECT_EQ(seen.mode, InkSelection);
    }
    {
        Seen seen;
        watch(&seen);
        // The only entry, at row 5, has no ink, so there is nothing to print and no dialog may
        // open.
        printSelectedInkBookEntries(nullptr,
                                    {boost::make_shared<InkBookEntryModel>(book.get(), 0, 0, 5, InkModelPtr())});
        EXPECT_FALSE(seen.opened);
    }
    {
        Seen seen;
        watch(&seen);
        printSelectedInkBooks(nullptr, {book});
        EXPECT_EQ(seen.inks, (Names{"A", "B", "C"}));
        EXPECT_EQ(seen.mode, EntireInkBook);
    }
    // One book leaves nothing to choose, so it comes back without a question; a dialog here would
    // block, as no timer is set to answer it.
    EXPECT_EQ(chooseInkBookToPrint(nullptr, {book}), book);
}

TEST_F(PrintInkBookDialogTest, LayoutOptionsReachTheChart)
{
    // Settings first, then what the chart call has to contain. The patch array holds width, height
    // and label height.
    struct Case
    {
        int style;
        bool stepAndRepeat, preserve;
        double threshold;
        double patch[3];
        int styleCount;
        double margin;
        int patches, strips;
        std::vector<int> inGamut;
    };
    // "C" sits 9 slots after "B" (page 1 row 3 of 7 rows): with 7 patches
    // per strip it lands on the second strip, slot 10.
    // clang-format off
    const Case cases[] = {
        {0, false, false, 1e9,  {42.0, 20.0, 9.0}, 3, 10.0, 3,  1, {1, 1, 1}},
        {1, true,  false, -0.5, {30.0, 7.0, 3.0},  2, 0.0,  3,  1, {0, 0, 0}},
        {0, false, true,  1e9,  {42.0, 20.0, 9.0}, 3, 10.0, 11, 2, {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Names the failing case by its options: style 1 with step and repeat and without kept
        // layout shows as 110.
        SCOPED_TRACE(c.style * 100 + c.stepAndRepeat * 10 + c.preserve);
        // The threshold decides the gamut marks: with 1e9 every expected difference is below it
        // and all inks count as inside, with -0.5 even a difference of 0 is above it and all count
        // as outside.
        GeneralPreferences::instance()->setRscOutOfGamutDeltaE(c.threshold);
        openForConfiguration();
        PrintInkBookData& data = *dialog->data();
        data.setLayoutStyle(c.style);
        data.setStepAndRepeat(c.stepAndRepeat);
        data.setPreserveLayout(c.preserve);
        data.setPatchesPerStrip(7);
        data.setMarkOutOfGamut(true);
        dialog->onPrint();
        ASSERT_EQ(dialog->result(), QDialog::Accepted);
        const TInkBookChartCall call = TCMS_InkBookChartLastCall();
        EXPECT_EQ(call.patchWidth, c.patch[0]);
        EXPECT_EQ(call.patchHeight, c.patch[1]);
        EXPECT_EQ(call.labelHeight, c.patch[2]);
        EXPECT_EQ(call.styleCount, c.styleCount);
        for (const double margin : call.margins)
            EXPECT_EQ(margin, c.margin);
        EXPECT_EQ(call.stepAndRepeat, c.stepAndRepeat);
        EXPECT_EQ(call.numPatches, c.patches);
        // The kept layout reaches slot 10, which makes 11 patches on two strips of 7, though only
        // three of them carry an ink. Without it the three patches fit on one strip.
        EXPECT_EQ(call.numStrips, c.strips);
        EXPECT_EQ(call.inGamut, c.inGamut);
        EXPECT_EQ(call.markOutOfGamut, 1);
        if (c.preserve) {
            // Slots 0, 1 and 10 hold A, B and C; slot 2 is one of the gaps, which are passed as
            // not present and with a gamut mark of 0.
            EXPECT_EQ(call.patchNames[10], "C");
            EXPECT_FALSE(call.patchPresent[2]);
        }
    }
}

TEST_F(PrintInkBookDialogTest, PressTabStartsFromRequestOrLastPrint)
{
    GeneralPreferences* preferences = GeneralPreferences::instance();
    const auto fitting = configuration("WS-1", 2);
    const Entries entries = book->occupiedEntries();

    // A request from a press configuration ignores the remembered one.
    preferences->setPitPressId("OTHER-2");
    preferences->setPitCmsId(5);
    openForConfiguration();
    EXPECT_EQ(dialog->data()->configuration(), fitting);

    // From the ink book the remembered configuration comes back; a strategy
    // that no longer exists is not preselected.
    preferences->setPitPressId("WS-1");
    preferences->setPitCmsId(2);
    preferences->setPitStrategyName("No Such Strategy");
    open(PrintInkBookRequest::fromInkBooks({book}, entries, EntireInkBook));
    EXPECT_EQ(dialog->data()->configuration(), fitting);
    // The unknown name is passed over and the data takes whatever strategy the box shows, so the
    // two never disagree.
    EXPECT_EQ(dialog->data()->strategy(), dialog->pressTab()->strategyComboBox()->currentStrategy());
    // The job's device settings start from those of the configuration that was found.
    EXPECT_EQ(dialog->data()->printingPreferences()->rotate(), fitting->printingPreferences().rotate());

    // A configuration that is gone leaves the tab without one; the request's
    // press only preselects the chooser.
    preferences->setPitCmsId(99);
    PrintInkBookRequest request = PrintInkBookRequest::fromInkBooks({book}, entries, EntireInkBook);
    request.press = press("OTHER-2");
    open(request);
    EXPECT_FALSE(dialog->data()->configuration());
    EXPECT_FALSE(dialog->printButton()->isEnabled());
    preferences->setPitPressId("");
    open(request);
    EXPECT_FALSE(dialog->data()->configuration());
    // With no configuration set, the data answers with its stored press, which here is the one
    // from the request.
    EXPECT_EQ(dialog->data()->press(), press("OTHER-2"));
}

TEST_F(PrintInkBookDialogTest, SelectLinkOffersTheFirstPressCurrentConfiguration)
{
    open(PrintInkBookRequest::fromInkBooks({book}, book->occupiedEntries(), EntireInkBook));
    ASSERT_FALSE(dialog->data()->configuration());
    // Without a registered chooser the link opens nothing.
    registerCalibrationChooserFactory(CalibrationChooserFactory());
    dialog->pressTab()->onSelectLink();
    EXPECT_FALSE(dialog->data()->configuration());

    // The digital-presses module registers the real chooser; here a plain
    // press-and-configuration chooser stands in, recording its arguments.
    StrategyModelPtr askedStrategy;
    // Both start with the opposite of the expected value, so a factory that was never called fails
    // the checks below.
    bool askedHidden = true;
    int askedMode = 0;
    // The factory keeps references to the locals above, so it must not stay registered once this
    // test returns.
    registerCalibrationChooserFactory(
        [&](const StrategyModelPtr& strategy, bool hideFilterOption, int mode, QWidget* parent) {
            askedStrategy = strategy;
            askedHidden = hideFilterOption;
            askedMode = mode;
            auto chooser = std::make_unique<SelectAssociateColorObjectDialog>(parent);
            chooser->setGroupChoice(colorObjectDatabaseModel()->digitalPresses(), QString(), QString());
            return chooser;
        });
    // Declared after those locals, it is destroyed before them, and it unregisters also when an
    // assertion leaves the test early.
    struct Unregister
    {
        ~Unregister() { registerCalibrationChooserFactory(CalibrationChooserFactory()); }
    } unregister;
    QString message;
    QTimer::singleShot(0, [&message] {
        if (auto* chooser = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            for (QLabel* label : chooser->findChildren<QLabel*>())
                if (label->text() == translateToQString("SELECT A DIGITAL PRESS CONFIGURATION TO PRINT TO:"))
                    message = label->text();
            // Accepted without picking anything, so the result is what the chooser had
            // preselected.
            chooser->accept();
        }
    });
    // Read before the link is used, because the configuration chosen there can change the strategy
    // shown in the box.
    const StrategyModelPtr strategyBefore = dialog->pressTab()->strategyComboBox()->currentStrategy();
    dialog->pressTab()->onSelectLink();
    EXPECT_FALSE(message.isEmpty());
    EXPECT_EQ(askedMode, 1);
    EXPECT_EQ(askedStrategy, strategyBefore);
    EXPECT_FALSE(askedHidden);
    // WS-1 is the first press; its configuration 2 is the current one.
    EXPECT_EQ(dialog->data()->configuration(), configuration("WS-1", 2));
    EXPECT_TRUE(dialog->pressTab()->printSettingsButton()->isEnabled());
    EXPECT_TRUE(dialog->printButton()->isEnabled());

    // Cancelling the chooser changes nothing.
    QTimer::singleShot(0, [] {
        if (auto* chooser = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            chooser->reject();
    });
    dialog->pressTab()->onSelectLink();
    EXPECT_EQ(dialog->data()->configuration(), configuration("WS-1", 2));

    // PRINT SETTINGS edits the job's own copy of the configuration's settings.
    const PrintingPreferencesPtr before = dialog->data()->printingPreferences();
    ASSERT_TRUE(before);
    bool edited = false;
    // Looks at the name of the modal dialog to make sure that the settings came up, then leaves it
    // by rejecting.
    QTimer::singleShot(0, [&edited] {
        if (auto* settings = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            edited = settings->objectName() == QStringLiteral("DEVICE PREFERENCES DIALOG");
            settings->reject();
        }
    });
    dialog->pressTab()->printSettingsButton()->click();
    EXPECT_TRUE(edited);
    EXPECT_EQ(dialog->data()->printingPreferences(), before);
    // Choosing the same configuration again keeps that copy.
    dialog->pressTab()->setConfiguration(configuration("WS-1", 2));
    EXPECT_EQ(dialog->data()->printingPreferences(), before);
}

TEST_F(PrintInkBookDialogTest, InkWithOwnValuesCountsAsInGamutWithoutExpectedDeltaE)
{
    const StrategyModelPtr strategy = findStrategyByName("Offset Simulation");
    const InkModelPtr a = book->inkByName("A");
    ASSERT_TRUE(strategy && a);
    // One value of 0.5 for each value an exception takes, and at least one, so that data() points
    // at something.
    const std::vector<double> values(static_cast<size_t>(std::max(strategy->exceptionValueCount(), 1)), 0.5);
    ASSERT_TRUE(strategy->setException(a, values.data(), 1, nullptr));
    ASSERT_EQ(strategy->exceptionOption(strategy->exceptionInkIndex(a)), 1);
    // With a limit of 0 any positive expected difference would put an ink outside, so only the
    // rule for own values can keep A inside.
    GeneralPreferences::instance()->setRscOutOfGamutDeltaE(0.0);

    openForConfiguration();
    // The exception was stored in this strategy, so the dialog has to print with the same one for
    // the test to mean anything.
    ASSERT_EQ(dialog->data()->strategy(), strategy);
    dialog->data()->setExpectedDeltaE(true);
    dialog->data()->setMarkOutOfGamut(true);
    dialog->onPrint();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    const TInkBookChartCall call = TCMS_InkBookChartLastCall();
    ASSERT_EQ(call.patchNames.front(), "A");
    // An ink with its own values has no expected difference, which is passed as -1, while the
    // option itself stays on for the chart.
    EXPECT_EQ(call.expectedDeltaEs.front(), -1.0);
    EXPECT_EQ(call.inGamut.front(), 1);
    EXPECT_EQ(call.expectedDeltaE, 1);
}

// '+' for an ink of the strategy's effective profile that its multicolour
// separation uses, '-' for one it keeps out; this strategy keeps none out.
TEST_F(PrintInkBookDialogTest, InkMaskMarksEveryProfileInkTheSeparationUses)
{
    openForConfiguration();
    const StrategyModelPtr strategy = dialog->data()->strategy();
    ASSERT_TRUE(strategy && strategy->effectiveProfile());
    // The precondition of the expected mask: with no ink listed here none is kept out, so the mask
    // is one '+' for each ink of the profile.
    ASSERT_TRUE(strategy->inksForMC().empty());
    dialog->onPrint();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    const TInkBookChartCall call = TCMS_InkBookChartLastCall();
    EXPECT_TRUE(call.hasInkMask);
    EXPECT_EQ(call.inkMask, std::string(strategy->profileInks().size(), '+'));
}

// The application's exit asked while the chart is made: the making is
// waited for to its end, and the chart is not sent to the press for a run
// that is ending, but cleaned up as a cancelled one is.
TEST_F(PrintInkBookDialogTest, AnExitAskedWhileTheChartIsMadeSendsNothingToThePressAndLeavesNoChart)
{
    openForConfiguration();
    dialog->show();
    // Two timers, one inside the other: the first starts the print from within exec(), the second
    // fires while that print waits and asks for the exit.
    QTimer::singleShot(0, qApp, [this] {
        QTimer::singleShot(0, dialog.get(), [] { QCoreApplication::exit(10); });
        dialog->onPrint();
    });
    // exec() can return only after onPrint() has, since the print runs inside its loop. The code
    // 10 tells this exit from an ordinary end.
    EXPECT_EQ(QCoreApplication::exec(), 10);
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(filesIn(fs::path(m_hot) / "cold").empty());
    EXPECT_TRUE(filesIn(fs::path(m_hot) / "pdf").empty()) << "the chart went to the press";
    EXPECT_TRUE(GeneralPreferences::instance()->pitPressId().empty());
}

// A failure told while the print still waits for its worker: Print stays
// off while its box is up, and a click on it then starts no second print
// inside the first; once the print has ended the dialog is usable again.
TEST_F(PrintInkBookDialogTest, AFailureToldDuringThePrintLeavesPrintOffUntilThePrintHasEnded)
{
    openForConfiguration();
    dialog->data()->setPatchesPerStrip(40); // 40 x 20 mm is taller than the press's sheet
    dialog->show();
    int boxes = 0;
    // Starts as true, so the check fails when no box ever came up.
    bool printOnDuringBox = true;
    // Every box is answered; its timers go with this context.
    QObject context;
    // The function queues itself again through a reference to itself, so it has to stay alive as
    // long as timers can fire.
    std::function<void()> answer = [&] {
        QTimer::singleShot(0, &context, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // No box yet: look again on the next turn of the event loop.
            if (!box) {
                answer();
                return;
            }
            ++boxes;
            // Read before accept(), while the box is still up.
            if (boxes == 1)
                printOnDuringBox = dialog->printButton()->isEnabled();
            box->accept();
            // Queued again before the click below, so that the box of a wrongly started second
            // print would be counted and closed instead of blocking the test.
            answer();
            // A user's click on Print right after the first box, while the
            // print may still be under way.
            if (boxes == 1)
                dialog->printButton()->click();
        });
    };
    answer();
    dialog->onPrint();
    // The failure may also come once the print has ended.
    for (int round = 0; round < 1000 && boxes == 0; ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    // Each failing print tells its failure once, so a second box would mean that the click started
    // another print.
    EXPECT_EQ(boxes, 1) << "a second print ran inside the first";
    EXPECT_FALSE(printOnDuringBox);
    // The click must have no effect, but the lock may not last either: both controls are back once
    // the print is over.
    EXPECT_TRUE(dialog->tabWidget()->isEnabled());
    EXPECT_TRUE(dialog->printButton()->isEnabled());
}
