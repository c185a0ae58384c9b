/*
 * Checks the editor section for a strategy's input and output profiles: linking them, choosing new
 * ones, and the extra inks kept in the output. A profile change takes two steps, first setting it
 * in the profile field and then calling the change method, which may ask the user and either
 * writes the strategy or puts the field back. Tests therefore compare field, strategy and modified
 * mark after each change. Message boxes are modal, so the answer is always prepared before the
 * call that opens one.
 */
#include "Strategies/SEInputOutputSection.h"
#include "Strategies/StrategyEditorModel.h"
#include "Strategies/StrategyEditorWidget.h"
#include "Strategies/tests/StrategiesFixture.h"

#include "Models/ContextContents.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "View/ColorObjectItem.h"
#include "View/ColorObjectsSelectorDialog.h"
#include "View/ColorObjectsSelectorView.h"
#include "View/ProfileSelectorWidget.h"
#include "Widgets/PseudoSegmentedButton.h"
#include "Widgets/Labels.h"
#include "View/TranslatedTexts.h"
#include "WizardParts/InksListWidget.h"
#include "WizardParts/InksSelectorWidget.h"

#include "Imported/HueCoreShared/StrategyInks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

#include <memory>

namespace {

// Holds one editor together with its strategy, so a test can compare what the section shows with
// what the strategy really contains.
class InputOutputSectionTest : public StrategiesTest::StrategiesTest
{
protected:
    // Returns the section of the new editor. The pointer is valid until the next call, which
    // destroys that editor, so tests that open a second strategy assign the result again.
    SEInputOutputSection* edit(const std::string& name, const std::string& text, bool editing = true)
    {
        const StrategyModelPtr strategy = addStrategy(name, text);
        EXPECT_TRUE(strategy) << name;
        m_strategy = strategy;
        m_editor.reset(new StrategyEditorWidget(nullptr, m_contextModel, strategy));
        if (editing)
            m_editor->startEditing();
        // An unchecked cast that relies on this section being the first in the editor.
        return static_cast<SEInputOutputSection*>(m_editor->sections()[0]);
    }
    int outputInkRows(SEInputOutputSection* section) const
    {
        // Counts the rows on display and not the inks of a profile, so it shows whether the list
        // was refreshed.
        return section->outputInksSelector()->inksList->model()->rowCount();
    }

    // Comes before the editor so that it is still alive while the editor is destroyed.
    boost::shared_ptr<ColorObjectContextModel> m_contextModel{new ColorObjectContextModel};
    std::unique_ptr<StrategyEditorWidget> m_editor;
    StrategyModelPtr m_strategy;
};

// The three texts cover the states of the chain: equal profiles are linked, a missing destination
// means automatic output, and different profiles have no link to show.
const char* const kSame = "type=3\nsource=Offset CMYK\ndestination=Offset CMYK\n";
const char* const kAutomatic = "type=3\nsource=Offset CMYK\n";
const char* const kToProof = "type=3\nsource=Offset CMYK\ndestination=Proof Paper\n";

// A session without a strategy has nothing to write a profile into: the
// change says it failed, and the editor goes on.
TEST_F(InputOutputSectionTest, WithoutAStrategyAChangeSaysItFailed)
{
    m_editor.reset(new StrategyEditorWidget(nullptr, m_contextModel, nullptr));
    auto* section = static_cast<SEInputOutputSection*>(m_editor->sections()[0]);
    const struct
    {
        bool input;
        const char* text;
    } cases[] = {{true, "SETTING INPUT PROFILE FAILED"}, {false, "SETTING OUTPUT PROFILE FAILED"}};
    for (const auto& c : cases) {
        ::StrategiesTest::SeenBox seen;
        ::StrategiesTest::answerNextMessageBox(seen, QMessageBox::Ok);
        // True here means that the editor may go on, not that a profile was set; the failure is
        // told by the message alone.
        EXPECT_TRUE(c.input ? section->changeInputProfile(true) : section->changeOutputProfile(true)) << c.text;
        EXPECT_TRUE(seen.shown) << c.text;
        EXPECT_EQ(seen.title, translateToQString("MESSAGE"));
        EXPECT_EQ(seen.text, translateToQString(c.text));
        EXPECT_FALSE(m_editor->model()->isModified()) << c.text;
    }
}

TEST_F(InputOutputSectionTest, SameProfilesShowTheLinkedChainOnlyWhileEditing)
{
    // Opened read-only: the profiles count as linked, but the button is hidden because there is
    // nothing to click.
    SEInputOutputSection* section = edit("Same", kSame, false);
    EXPECT_EQ(section->sectionTitle(), "INPUT/OUTPUT");
    EXPECT_EQ(section->inputProfileEdit()->profile(), profile("Offset CMYK"));
    EXPECT_EQ(section->outputProfileEdit()->profile(), profile("Offset CMYK"));
    EXPECT_TRUE(section->chainButton()->isLinked());
    EXPECT_TRUE(section->chainButton()->isHidden());
    EXPECT_EQ(section->chainButton()->objectName(), QStringLiteral("CHAIN BUTTON"));

    // The old pointer went away with its editor, so the section is fetched anew.
    section = edit("Same editing", kSame);
    EXPECT_FALSE(section->chainButton()->isHidden());
    EXPECT_EQ(section->chainButton()->toolTip(),
              QStringLiteral("THE INPUT AND OUTPUT PROFILES ARE LINKED. CLICK HERE UNLINK THEM."));
    // Kept before the click, so that the picture of the other state can be compared with it.
    const QImage linked = section->chainButton()->pixmap().toImage();
    // Clicking only toggles the button; the strategy keeps its profiles.
    section->chainButton()->click();
    EXPECT_FALSE(section->chainButton()->isLinked());
    EXPECT_EQ(section->chainButton()->toolTip(),
              QStringLiteral("THE INPUT AND OUTPUT PROFILES ARE NOT LINKED. CLICK HERE TO LINK THEM."));
    EXPECT_NE(section->chainButton()->pixmap().toImage(), linked);
    // Unlinking changes how later profile changes behave and nothing in the strategy, so the
    // editor is not marked as modified either.
    EXPECT_EQ(m_strategy->destinationProfileOrNull(), profile("Offset CMYK"));
    EXPECT_FALSE(m_editor->isModified());
}

TEST_F(InputOutputSectionTest, WithoutOutputProfileShowsAutomaticAndTheInputInks)
{
    SEInputOutputSection* section = edit("Automatic", kAutomatic);
    EXPECT_FALSE(section->outputProfileEdit()->profile());
    EXPECT_EQ(section->outputProfileEdit()->emptyText(), QStringLiteral("<AUTOMATIC>"));
    EXPECT_TRUE(section->chainButton()->isHidden());
    // With automatic output the input profile's inks stand in for the missing output ones.
    EXPECT_EQ(outputInkRows(section), profile("Offset CMYK")->numInks());
    // Rules out that the comparison above held only because both counts were 0.
    EXPECT_GT(outputInkRows(section), 0);

    section = edit("To proof", kToProof);
    EXPECT_EQ(outputInkRows(section), profile("Proof Paper")->numInks());
    // Hidden even while editing, because the two profiles differ.
    EXPECT_TRUE(section->chainButton()->isHidden());
}

TEST_F(InputOutputSectionTest, OffersCompletePrintProfilesOfFourToSevenInks)
{
    SEInputOutputSection* section = edit("Filter", kToProof);
    struct Case
    {
        const char* name;
        bool offered;
    };
    // clang-format off
    const Case cases[] = {
        {"Offset CMYK",    true},
        {"Proof Paper",    true},
        {"Octavane Press", true},
        {"sRGB",           false}, // a monitor profile of three channels
        {"Unused Press",   false}, // incomplete
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(section->isSelectableProfile(profile(c.name)), c.offered) << c.name;
    // The filter gets generic colour objects, so it has to refuse null and objects that are no
    // profile, such as a strategy.
    EXPECT_FALSE(section->isSelectableProfile(boost::shared_ptr<ColorObjectModel>()));
    EXPECT_FALSE(section->isSelectableProfile(m_strategy));
}

// An extra output ink has no list of its own in the strategy: it is an exception with option 1.
// Adding and removing therefore has to respect exceptions of other kinds on the same ink.
TEST_F(InputOutputSectionTest, ExtraOutputInksAreKeepInOutputExceptions)
{
    SEInputOutputSection* section = edit("Extra", kToProof);
    const InkModelPtr sky = findOrCreateInkModel("Spot", "Sky Blue", false);
    const InkModelPtr red = findOrCreateInkModel("Spot", "Deep Red", false);
    // Count the signals, to show that a refused change sends none.
    int added = 0, removed = 0;
    m_editor->model()->extraInksAdded.connect([&](const SEInputOutputSection::Inks&) { ++added; });
    m_editor->model()->extraInksRemoved.connect([&](const SEInputOutputSection::Inks&) { ++removed; });

    section->onExtraInksAdded({sky});
    // A negative index means that the ink has no exception.
    const int skyIndex = m_strategy->exceptionInkIndex(sky);
    ASSERT_GE(skyIndex, 0);
    EXPECT_EQ(m_strategy->exceptionOption(skyIndex), 1);
    EXPECT_EQ(added, 1);
    EXPECT_TRUE(m_editor->isModified());

    // An ink with an exception of another kind is neither added nor removed.
    ASSERT_TRUE(m_strategy->setException(red, nullptr, 4, nullptr));
    struct Case
    {
        bool add;
        InkModelPtr ink;
        const char* warning;
    };
    // clang-format off
    const Case cases[] = {
        {true,  sky, "ADDING EXTRA OUTPUT INKS FAILED"},
        {true,  red, "ADDING EXTRA OUTPUT INKS FAILED"},
        {false, red, "REMOVING EXTRA OUTPUT INKS FAILED"},
    };
    // clang-format on
    for (const Case& c : cases) {
        ::StrategiesTest::SeenBox seen;
        ::StrategiesTest::answerNextMessageBox(seen, QMessageBox::Ok);
        if (c.add)
            section->onExtraInksAdded({c.ink});
        else
            section->onExtraInksRemoved({c.ink});
        EXPECT_TRUE(seen.shown) << c.warning;
        EXPECT_EQ(seen.title, QStringLiteral("MESSAGE"));
        EXPECT_EQ(seen.text, QString::fromLatin1(c.warning));
    }
    // Still 1 and 0 after three refused calls: the signals follow a change, not an attempt.
    EXPECT_EQ(added, 1);
    EXPECT_EQ(removed, 0);
    const int redIndex = m_strategy->exceptionInkIndex(red);
    ASSERT_GE(redIndex, 0);
    EXPECT_EQ(m_strategy->exceptionOption(redIndex), 4);

    section->onExtraInksRemoved({sky});
    EXPECT_EQ(removed, 1);
    EXPECT_LT(m_strategy->exceptionInkIndex(sky), 0);
    // Removing an ink without exception fails; an empty list succeeds.
    EXPECT_FALSE(section->removeExtraOutputInks({sky}));
    EXPECT_TRUE(section->addExtraOutputInks({}));
}

// Runs the path a user takes: the selector opens its dialog, reports the picked inks to the
// section, and the section writes them into the strategy.
TEST_F(InputOutputSectionTest, ExtraInksSelectorChangesTheStrategyThroughItsButtons)
{
    SEInputOutputSection* section = edit("Extra buttons", kToProof);
    InksSelectorWidget* selector = section->extraInksSelector();
    ASSERT_TRUE(selector);
    const struct
    {
        QObject* object;
        const char* name;
    } names[] = {
        {selector->listView(), "EXTRA OUTPUT INKS LIST VIEW"},
        {selector->plusMinusButton(), "ADD/REMOVE EXTRA OUTPUT INKS BUTTON"},
    };
    for (const auto& n : names)
        EXPECT_EQ(n.object->objectName(), QString::fromLatin1(n.name));
    ASSERT_TRUE(selector->selectorContext());
    EXPECT_EQ(selector->selectorContext()->name, "select extra output inks");
    // isVisibleTo() answers whether the button would show if the selector did, which works without
    // opening the editor on screen.
    EXPECT_TRUE(selector->plusMinusButton()->isVisibleTo(selector));

    std::vector<boost::shared_ptr<ColorObjectModel>> picked;
    // Has to be queued before onPlusClicked(), which returns only when the selector dialog is
    // closed.
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<ColorObjectsSelectorDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        ColorObjectListView* list = dialog->selectorView()->itemList();
        // The qualified call takes the model from the Qt base class, which is the one whose
        // indexes the selection model works with.
        list->selectionModel()->select(list->QAbstractItemView::model()->index(0, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Read before accepting, while the dialog and its selection still exist.
        picked = dialog->selectorView()->selectedObjects();
        dialog->accept();
    });
    selector->onPlusClicked();
    // Also catches the case in which the callback gave up early: ASSERT inside it leaves the
    // callback only, and the list would be empty.
    ASSERT_EQ(picked.size(), 1u);
    const InkModelPtr ink = boost::dynamic_pointer_cast<InkModel>(picked[0]);
    ASSERT_TRUE(ink);
    const int index = m_strategy->exceptionInkIndex(ink);
    ASSERT_GE(index, 0);
    EXPECT_EQ(m_strategy->exceptionOption(index), 1);
    EXPECT_TRUE(m_editor->isModified());
    // Inks that are already exceptions are not offered again.
    ASSERT_TRUE(selector->exclusionFilter());
    EXPECT_TRUE(selector->isExcluded(ink));

    selector->listView()->selectionModel()->select(selector->listView()->QAbstractItemView::model()->index(0, 0),
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Acts on the row selected just above, so the selection has to come first.
    selector->onMinusClicked();
    EXPECT_LT(m_strategy->exceptionInkIndex(ink), 0);
    EXPECT_TRUE(selector->inks().empty());
}

TEST_F(InputOutputSectionTest, RefusedExtraInkLeavesTheListAsTheStrategyHoldsIt)
{
    SEInputOutputSection* section = edit("Extra refused", kToProof);
    const InkModelPtr red = findOrCreateInkModel("Spot", "Deep Red", false);
    // Gives the ink an exception of another kind, which makes the section refuse it as an extra
    // ink.
    ASSERT_TRUE(m_strategy->setException(red, nullptr, 4, nullptr));
    InksSelectorWidget* selector = section->extraInksSelector();
    // Puts the ink into the visible list only, as a pick would, while the strategy does not have
    // it as an extra ink.
    selector->addInks({red});
    ASSERT_EQ(selector->inks().size(), 1u);
    ::StrategiesTest::SeenBox seen;
    ::StrategiesTest::answerNextMessageBox(seen, QMessageBox::Ok);
    section->onExtraInksAdded({red});
    EXPECT_TRUE(seen.shown);
    // The list goes from one ink to none: after a refusal it is filled again from the strategy, so
    // it never shows an ink that was not taken.
    EXPECT_TRUE(selector->inks().empty());
}

TEST_F(InputOutputSectionTest, ReadOnlySessionHidesTheExtraInksButton)
{
    SEInputOutputSection* section = edit("Extra read-only", kToProof, false);
    EXPECT_FALSE(section->extraInksSelector()->plusMinusButton()->isVisibleTo(section->extraInksSelector()));
    EXPECT_TRUE(section->extraInksSelector()->isReadOnly());
}

TEST_F(InputOutputSectionTest, ReadOnlySessionOffersNothingInTheSidePanels)
{
    SEInputOutputSection* section = edit("Panels", kToProof, false);
    EXPECT_TRUE(section->turnOffLink()->isHidden());
    EXPECT_EQ(section->turnOffLink()->objectName(), QStringLiteral("TURN OFF CHANNELS BUTTON"));
    // Looked up from the editor by type and name, so these names must stay as they are for code
    // that finds the lists this way.
    ASSERT_TRUE(m_editor->findChild<ColorObjectListView*>(QStringLiteral("EXTRA OUTPUT INKS LIST VIEW")));
    ASSERT_TRUE(m_editor->findChild<InksListWidget*>(QStringLiteral("INPUT PROFILE INKS LIST VIEW")));
    ASSERT_TRUE(m_editor->findChild<InksListWidget*>(QStringLiteral("OUTPUT PROFILE INKS LIST VIEW")));
    EXPECT_EQ(section->inputProfileEdit()->objectName(), QStringLiteral("INPUT PROFILE EDIT"));
    EXPECT_EQ(section->outputProfileEdit()->objectName(), QStringLiteral("OUTPUT PROFILE EDIT"));
    EXPECT_EQ(section->outputProfileEdit()->dialogMessage(), QStringLiteral("SELECT AN OUTPUT PROFILE:"));
    EXPECT_FALSE(section->outputProfileEdit()->hasClearInMenu());
    // A read-only session puts nothing into the side panels, since nothing there could be dragged
    // or picked for it.
    EXPECT_FALSE(m_contextModel->contents());
}

TEST_F(InputOutputSectionTest, EditingOffersTheInksThenTheOutputProfilesInTheSidePanels)
{
    edit("Panels editing", kToProof);
    const auto contents = m_contextModel->contents();
    ASSERT_TRUE(contents);
    // Two groups are expected while editing, with the inks first.
    ASSERT_EQ(contents->numChildren(), 2);
    const ColorObjectModelPtr inks = contents->child(0);
    ASSERT_TRUE(inks);
    EXPECT_EQ(inks->name(), "INKS");
}

// Clicks the button of the next modal box that carries the object name,
// keeping the box's text.
void clickInNextBox(const char* button, QString& text)
{
    // The text is captured by reference and written later, so the caller's string has to live
    // until the box was answered.
    QTimer::singleShot(0, [button, &text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no box for " << button;
            return;
        }
        // Read before the click, because the box may be gone afterwards.
        text = box->text();
        auto* found = box->findChild<QAbstractButton*>(QString::fromLatin1(button));
        if (!found) {
            ADD_FAILURE() << "no button " << button;
            // Closes the box even though the test has failed; otherwise its event loop would never
            // end and the test would hang.
            box->reject();
            return;
        }
        found->click();
    });
}

TEST_F(InputOutputSectionTest, NewInputProfileWithAnExceptionAsksBeforeDeletingIt)
{
    SEInputOutputSection* section = edit("Input", kToProof);
    const InkModelPtr red = findOrCreateInkModel("Spot", "Deep Red", false);
    // Deep Red has to be an ink of the new input profile, for only then does the change conflict
    // with this exception.
    ASSERT_TRUE(m_strategy->setException(red, nullptr, 4, nullptr));
    const QString question = QStringLiteral("THIS STRATEGY CONTAINS MAPPINGS OR EXCEPTIONS FOR INKS IN THE NEW INPUT "
                                            "PROFILE. DO YOU WANT TO CONTINUE AND DELETE THESE EXCEPTIONS AND "
                                            "MAPPINGS?");
    // Changes the field alone; the strategy still has its old profile until the change method is
    // called.
    section->inputProfileEdit()->setProfile(profile("Octavane Press"));
    ::StrategiesTest::SeenBox seen;
    ::StrategiesTest::answerNextMessageBox(seen, QMessageBox::No);
    EXPECT_FALSE(section->changeInputProfile(true));
    EXPECT_EQ(seen.text, question);
    EXPECT_EQ(seen.title, QStringLiteral("WARNING"));
    // Answering no puts the field back as well, so it does not show a profile the strategy does
    // not have.
    EXPECT_EQ(section->inputProfileEdit()->profile(), profile("Offset CMYK"));
    EXPECT_EQ(m_strategy->sourceProfileOrNull(), profile("Offset CMYK"));
    EXPECT_GE(m_strategy->exceptionInkIndex(red), 0);
    EXPECT_FALSE(m_editor->isModified());

    int changes = 0;
    m_editor->model()->strategyChanged.connect([&] { ++changes; });
    // Has to be set again, because the refusal above put the old profile back.
    section->inputProfileEdit()->setProfile(profile("Octavane Press"));
    ::StrategiesTest::SeenBox yes;
    ::StrategiesTest::answerNextMessageBox(yes, QMessageBox::Yes);
    EXPECT_TRUE(section->changeInputProfile(true));
    EXPECT_TRUE(yes.shown);
    EXPECT_EQ(m_strategy->sourceProfileOrNull(), profile("Octavane Press"));
    EXPECT_LT(m_strategy->exceptionInkIndex(red), 0);
    // The new profile and the deleted exception are announced together, so listeners refresh once
    // and never see a half-done change.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(m_editor->isModified());
}

// A new output profile also replaces the settings that depend on it, and the two cases expect
// opposite values so that a default left untouched would be noticed.
TEST_F(InputOutputSectionTest, OutputProfileSetsBlackGenerationAndResetsTheChannels)
{
    struct Case
    {
        const char* output;
        int blackGeneration;
        bool useB2A;
    };
    // clang-format off
    const Case cases[] = {
        {"Offset CMYK", 0, true},  // an ICC profile
        {"Proof Paper", 3, false}, // six inks of its own
    };
    // clang-format on
    for (const Case& c : cases) {
        SEInputOutputSection* section = edit(std::string("Output ") + c.output, kAutomatic);
        const InkModelPtr black = m_strategy->profileInks().back();
        // Stores a channel choice first; without it the later check for an empty list would hold
        // even if nothing was reset.
        ASSERT_TRUE(m_strategy->setInksForMC({black}, false, nullptr));
        section->outputProfileEdit()->setProfile(profile(c.output));
        EXPECT_TRUE(section->changeOutputProfile(true)) << c.output;
        EXPECT_EQ(m_strategy->destinationProfileOrNull(), profile(c.output));
        EXPECT_TRUE(m_strategy->inksForMC().empty()) << c.output;
        EXPECT_EQ(TCMS_ColTransfGetBlackGeneration(m_strategy->handle()), c.blackGeneration) << c.output;
        EXPECT_EQ(TCMS_ColTransfGetProcessUseB2A(m_strategy->handle()), c.useB2A) << c.output;
        EXPECT_EQ(outputInkRows(section), profile(c.output)->numInks());
        EXPECT_TRUE(m_editor->isModified());
    }
}

TEST_F(InputOutputSectionTest, LinkedProfilesFollowEachOther)
{
    SEInputOutputSection* section = edit("Linked", kSame);
    ASSERT_TRUE(section->chainButton()->isLinked());
    // Only the input is set here. While the chain is linked the output has to follow in the
    // strategy and in its field, and the pair stays linked because both are equal again.
    section->inputProfileEdit()->setProfile(profile("Proof Paper"));
    EXPECT_TRUE(section->changeInputProfile(true));
    EXPECT_EQ(m_strategy->sourceProfileOrNull(), profile("Proof Paper"));
    EXPECT_EQ(m_strategy->destinationProfileOrNull(), profile("Proof Paper"));
    EXPECT_EQ(section->outputProfileEdit()->profile(), profile("Proof Paper"));
    EXPECT_TRUE(section->chainButton()->isLinked());
    EXPECT_FALSE(section->chainButton()->isHidden());
}

TEST_F(InputOutputSectionTest, IncompatibleInkSetCancelledPutsTheOutputBack)
{
    SEInputOutputSection* section = edit("Incompatible", kToProof);
    // The exception is what makes the question necessary: its values belong to the ink set of the
    // old output profile.
    ASSERT_TRUE(m_strategy->setException(findOrCreateInkModel("Spot", "Sky Blue", false), nullptr, 1, nullptr));
    section->outputProfileEdit()->setProfile(profile("Offset CMYK"));
    QString text;
    // Finds the button by object name, for a box whose buttons are named by the program.
    clickInNextBox("CANCEL", text);
    EXPECT_FALSE(section->changeOutputProfile(true));
    EXPECT_EQ(text, QStringLiteral("THE NEW OUTPUT PROFILE HAS AN INCOMPATIBLE INK SET. EXCEPTIONS WITH CONVERSION "
                                   "VALUES WILL BE RECALCULATED. DO YOU WANT TO CONTINUE?"));
    // Cancelling has to undo the field too, leaving field and strategy on the same profile and the
    // editor unmodified.
    EXPECT_EQ(section->outputProfileEdit()->profile(), profile("Proof Paper"));
    EXPECT_EQ(m_strategy->destinationProfileOrNull(), profile("Proof Paper"));
    EXPECT_FALSE(m_editor->isModified());
}

} // namespace
