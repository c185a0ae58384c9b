/*
 * Drives the keywords window and its name dialogs by clicking their buttons against a keywords
 * database in a temporary folder, then compares the stored keywords with the listed and selected
 * ones. A modal dialog blocks the click that opens it, so a test first builds a ModalScript whose
 * steps answer the dialogs in order, then clicks, then checks what the steps recorded. One fixture
 * works with the database alone; a second one also loads the colour objects, to see that a change
 * reaches the objects carrying the keyword.
 */
#include "ModalScript.h"

#include "View/KeywordsList.h"
#include "View/KeywordsManagerDialog.h"
#include "View/TranslatedTexts.h"

#include "Models/ColorObjectDatabaseModel.h"
#include "Models/DeviceLinkModel.h"
#include "Models/KeywordsDatabase.h"
#include "Models/KeywordsManager.h"
#include "Models/tests/ColourSettingsFixture.h"

#include "Widgets/PseudoSegmentedButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "TestColorObjectModel.h"

namespace {

using Names = std::set<std::string>;

// Asks the service and not the dialog, so that a test can tell a change in the database from a
// change in the displayed list.
Names storedKeywords()
{
    Names names;
    KeywordsManager::instance().listKeywords(names);
    return names;
}

std::vector<std::string> listedKeywords(const KeywordsManagerDialog& dialog)
{
    std::vector<std::string> names;
    // The qualified call reaches the Qt item model that holds the rows. The view's own model()
    // hides it and returns another object, the one that knows the columns.
    QAbstractItemModel* rows = dialog.view()->QTableView::model();
    for (int row = 0; row < rows->rowCount(); ++row)
        names.push_back(rows->index(row, 0).data().toString().toStdString());
    return names;
}

// selectedRows() gives one index per fully selected row, in column 0, so a name appears once
// however many columns the view has.
std::vector<std::string> selectedKeywords(const KeywordsManagerDialog& dialog)
{
    std::vector<std::string> names;
    for (const QModelIndex& index : dialog.view()->selectionModel()->selectedRows())
        names.push_back(index.data().toString().toStdString());
    return names;
}

// Buttons are found by object name, which is the untranslated key, so the lookups don't depend on
// the language of the button texts.
QPushButton* button(QWidget* parent, const char* name) { return parent->findChild<QPushButton*>(name); }
QToolButton* plus(QWidget* dialog) { return dialog->findChild<QToolButton*>("KEYWORDS PLUS BUTTON"); }
QToolButton* minus(QWidget* dialog) { return dialog->findChild<QToolButton*>("KEYWORDS MINUS BUTTON"); }

// Selects through the selection model, without mouse events. ClearAndSelect drops the previous row
// first; a name that isn't listed leaves the selection as it was.
void selectRow(KeywordsManagerDialog& dialog, const std::string& name)
{
    QAbstractItemModel* rows = dialog.view()->QTableView::model();
    for (int row = 0; row < rows->rowCount(); ++row)
        if (rows->index(row, 0).data().toString().toStdString() == name)
            dialog.view()->selectionModel()->select(rows->index(row, 0),
                                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Steps for the name dialogs and the message boxes.
ModalScript::Step typeAndPress(const char* text, const char* buttonName)
{
    // The strings are captured as bare pointers and read only when the dialog appears, so they
    // must outlive the script, as literals do.
    return {isModal<QDialog>(), [text, buttonName](QWidget* w) {
                // A message box is a QDialog as well, so this step can meet one. It has no name
                // field, and looking for one would give null.
                if (dynamic_cast<QMessageBox*>(w))
                    return;
                w->findChild<QLineEdit*>("KEYWORD NAME EDIT")->setText(QString::fromUtf8(text));
                button(w, buttonName)->click();
            }};
}

// Records the box's title, texts and the window it stood on (null for a box
// of no parent).
ModalScript::Step answerBox(std::vector<std::string>* texts, QMessageBox::StandardButton answer,
                            std::vector<QWidget*>* windows = nullptr)
{
    // The vectors are filled while the click under test is still running, so they must live longer
    // than the script that holds this step.
    return {isModal<QMessageBox>(), [texts, answer, windows](QWidget* w) {
                auto* box = static_cast<QMessageBox*>(w);
                // The three parts are joined with bars. A box without informative text therefore
                // ends in a bar, which the expected strings in the tests repeat.
                texts->push_back(box->windowTitle().toStdString() + "|" + box->text().toStdString() + "|"
                                 + box->informativeText().toStdString());
                // window() climbs from the parent to its top-level window, so a box placed on a
                // child widget still reports the dialog around it.
                if (windows)
                    windows->push_back(box->parentWidget() ? box->parentWidget()->window() : nullptr);
                // button() returns null for a standard button the box doesn't have, so the answer
                // must be one that the box offers.
                box->button(answer)->click();
            }};
}

// Gives each test an empty database in a folder of its own. The test framework builds a new
// fixture per test, so the recorded boxes and windows start empty too.
class KeywordsDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes the framework skip the test body, so no test goes on
        // without its folder and database.
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(KeywordsDatabase::initialize(m_dir.path().toStdString(), nullptr));
    }
    // Runs before the fixture's members are destroyed, so the database is closed by the time m_dir
    // removes the folder. One test has closed it already, so shutdown() has to bear a second call.
    void TearDown() override { KeywordsDatabase::shutdown(); }

    // Zero from addKeyword means success. A failed ASSERT leaves only this helper; the calling
    // test is marked as failed but continues.
    static void add(const Names& names)
    {
        for (const auto& n : names)
            ASSERT_EQ(KeywordsManager::instance().addKeyword(n), 0) << n;
    }

    QTemporaryDir m_dir;
    std::vector<std::string> boxes;
    std::vector<QWidget*> boxWindows;
};

TEST_F(KeywordsDialogTest, ListsEveryKeywordInByteOrderWithNothingSelected)
{
    add({"blue", "Red", "apple", "Zinc"});
    KeywordsManagerDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), translateToQString("EDIT KEYWORDS"));
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_TRUE(dialog.windowFlags() & Qt::CustomizeWindowHint);
    EXPECT_EQ(dialog.size(), QSize(380, 420));
    // Byte order puts capitals before small letters: "Red" and "Zinc" come before "apple" and
    // "blue".
    EXPECT_EQ(listedKeywords(dialog), (std::vector<std::string>{"Red", "Zinc", "apple", "blue"}));
    EXPECT_TRUE(selectedKeywords(dialog).empty());
    EXPECT_FALSE(button(&dialog, "RENAME KEYWORD...")->isEnabled());
    EXPECT_FALSE(minus(&dialog)->isEnabled());
    EXPECT_TRUE(plus(&dialog)->isEnabled());
    EXPECT_EQ(dialog.view()->QTableView::model()->headerData(0, Qt::Horizontal).toString(),
              translateToQString("KEYWORD"));
    EXPECT_EQ(dialog.view()->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(dialog.view()->model()->columns().at(0)->width(), 220);

    selectRow(dialog, "apple");
    EXPECT_EQ(dialog.currentKeyword(), "apple");
    EXPECT_TRUE(button(&dialog, "RENAME KEYWORD...")->isEnabled());
    EXPECT_TRUE(minus(&dialog)->isEnabled());
    dialog.view()->selectionModel()->clearSelection();
    // The buttons follow the selection and not currentKeyword(), which still has a name at this
    // point.
    EXPECT_FALSE(minus(&dialog)->isEnabled());
    EXPECT_EQ(dialog.currentKeyword(), "apple"); // kept until another single selection
}

// Needs no fixture: both dialogs can be built and read without an open database.
TEST(KeywordNameDialogs, AreTopLevelWithTranslatedTexts)
{
    AddKeywordDialog add;
    RenameKeywordDialog rename;
    // clang-format off
    const struct { QDialog* dialog; const char* title; const char* prompt; const char* name; } cases[] = {
        {&add,    "ADD KEYWORD",    "CHOOSE A NAME FOR THE NEW KEYWORD", "NAME:"},
        {&rename, "RENAME KEYWORD", nullptr,                             "NEW NAME:"},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(c.dialog->parent(), nullptr);
        EXPECT_EQ(c.dialog->windowTitle(), translateToQString(c.title));
        EXPECT_FALSE(c.dialog->windowFlags() & Qt::WindowContextHelpButtonHint);
        const QString prompt = c.dialog->findChild<QLabel*>("KEYWORD PROMPT")->text();
        // A null prompt in the table stands for an empty label. The rename prompt contains the
        // keyword's name, so there is no text for it until a keyword is being renamed.
        EXPECT_EQ(prompt, c.prompt ? translateToQString(c.prompt) : QString()) << c.title;
        // It is enough that one of the labels bears the caption; the test leaves open which one.
        bool nameShown = false;
        for (QLabel* label : c.dialog->findChildren<QLabel*>())
            nameShown = nameShown || label->text() == translateToQString(c.name);
        EXPECT_TRUE(nameShown) << c.title;
        EXPECT_EQ(button(c.dialog, "OK")->text(), translateToQString("OK"));
        EXPECT_EQ(button(c.dialog, "CANCEL")->text(), translateToQString("CANCEL"));
        EXPECT_TRUE(c.dialog->findChild<QLineEdit*>("KEYWORD NAME EDIT")->text().isEmpty());
    }
}

TEST_F(KeywordsDialogTest, ShowsAnEmptyListWhileTheDatabaseIsClosed)
{
    // Closing comes before the dialog is built, so it is the first filling of the list that has to
    // cope without a database.
    KeywordsDatabase::shutdown();
    KeywordsManagerDialog dialog;
    EXPECT_TRUE(listedKeywords(dialog).empty());
}

TEST_F(KeywordsDialogTest, ValidatesNamesWithOneWarningEach)
{
    // The duplicate case needs a stored "red" to clash with. The cases also show that tabs and
    // line breaks at either end count as spaces, while a blank inside "two words" is allowed.
    add({"red"});
    // clang-format off
    const struct { std::string name; const char* warning; } cases[] = {
        {"",        "PLEASE ENTER A NAME"},
        {" red",    "KEYWORDS CANNOT START OR WND WITH SPACES."},
        {"red\t",   "KEYWORDS CANNOT START OR WND WITH SPACES."},
        {"\nx",     "KEYWORDS CANNOT START OR WND WITH SPACES."},
        {"x\r",     "KEYWORDS CANNOT START OR WND WITH SPACES."},
        {"a,b",     "KEYWORDS CANNOT CONTAIN COMMAS."},
        {"red",     "A KEYWORD WITH THE SAME NAME ALREADY EXISTS"},
        {"blue",    nullptr},
        {"two words", nullptr},
    };
    // clang-format on
    for (const auto& c : cases) {
        std::vector<std::string> texts;
        // The step is set up for valid names as well and then stays unused, so done() isn't
        // checked here; the number of recorded texts tells the cases apart.
        ModalScript script({answerBox(&texts, QMessageBox::Ok)});
        const bool valid = validateKeywordName(nullptr, c.name);
        EXPECT_EQ(valid, c.warning == nullptr) << c.name;
        if (c.warning) {
            ASSERT_EQ(texts.size(), 1u) << c.name;
            EXPECT_EQ(texts[0], translateToQString("MESSAGE").toStdString() + "|"
                                    + translateToQString(c.warning).toStdString() + "|")
                << c.name;
        } else {
            EXPECT_TRUE(texts.empty()) << c.name;
        }
    }
}

TEST_F(KeywordsDialogTest, AddKeepsTheNameDialogOpenUntilTheNameIsValid)
{
    add({"red"});
    KeywordsManagerDialog dialog;
    std::string title;
    // The steps run in this order inside the single click below: the taken name is confirmed, the
    // warning is dismissed, and the name dialog is met again and given a free name. The click
    // returns only after that.
    ModalScript script({
        {isModal<AddKeywordDialog>(),
         [&](QWidget* w) {
             title = w->windowTitle().toStdString();
             w->findChild<QLineEdit*>("KEYWORD NAME EDIT")->setText("red");
             button(w, "OK")->click();
         }},
        answerBox(&boxes, QMessageBox::Ok),
        {isModal<AddKeywordDialog>(),
         [](QWidget* w) {
             // The refused name is still in the field, so the user can correct it instead of
             // typing it again.
             EXPECT_EQ(w->findChild<QLineEdit*>("KEYWORD NAME EDIT")->text(), "red");
             w->findChild<QLineEdit*>("KEYWORD NAME EDIT")->setText("green");
             button(w, "OK")->click();
         }},
    });
    plus(&dialog)->click();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(title, translateToQString("ADD KEYWORD").toStdString());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(translateToQString("A KEYWORD WITH THE SAME NAME ALREADY EXISTS").toStdString()),
              std::string::npos);
    EXPECT_EQ(storedKeywords(), (Names{"green", "red"}));
    EXPECT_EQ(listedKeywords(dialog), (std::vector<std::string>{"green", "red"}));
    // The added keyword ends up selected although no row was selected before, and this is what
    // enables both buttons.
    EXPECT_EQ(selectedKeywords(dialog), std::vector<std::string>{"green"});
    EXPECT_EQ(dialog.currentKeyword(), "green");
    EXPECT_TRUE(button(&dialog, "RENAME KEYWORD...")->isEnabled());
    EXPECT_TRUE(minus(&dialog)->isEnabled());
}

TEST_F(KeywordsDialogTest, CancelledNameDialogsChangeNothing)
{
    add({"red"});
    KeywordsManagerDialog dialog;
    {
        // "blue" would be a valid name, so only the CANCEL button keeps it out of the database.
        ModalScript script({typeAndPress("blue", "CANCEL")});
        plus(&dialog)->click();
        EXPECT_TRUE(script.done());
    }
    selectRow(dialog, "red");
    {
        ModalScript script({{isModal<RenameKeywordDialog>(), [](QWidget* w) {
                                 auto* field = w->findChild<QLineEdit*>("KEYWORD NAME EDIT");
                                 EXPECT_EQ(field->text(), "red");
                                 // The old name is preselected, so that typing replaces it at
                                 // once.
                                 EXPECT_EQ(field->selectedText(), "red");
                                 field->setText("crimson");
                                 // reject() is what the Escape key triggers, so this covers a way
                                 // out other than the CANCEL button.
                                 static_cast<QDialog*>(w)->reject();
                             }}});
        button(&dialog, "RENAME KEYWORD...")->click();
        EXPECT_TRUE(script.done());
    }
    EXPECT_EQ(storedKeywords(), Names{"red"});
}

TEST_F(KeywordsDialogTest, RenamingToTheSameNameClosesWithoutWarning)
{
    add({"red"});
    KeywordsManagerDialog dialog;
    selectRow(dialog, "red");
    QString prompt;
    ModalScript script({{isModal<RenameKeywordDialog>(), [&](QWidget* w) {
                             EXPECT_EQ(w->windowTitle(), translateToQString("RENAME KEYWORD"));
                             prompt = w->findChild<QLabel*>("KEYWORD PROMPT")->text();
                             // The field still holds "red", which is stored and would count as a
                             // duplicate in validateKeywordName(). The rename has to let the
                             // unchanged name pass before that check can warn.
                             button(w, "OK")->click();
                         }}});
    button(&dialog, "RENAME KEYWORD...")->click();
    EXPECT_TRUE(script.done());
    // The quoted keyword stands between two separately translated parts, so a language can put
    // words before it, after it or both.
    EXPECT_EQ(prompt, translateToQString("CHOOSE A NEW NAME FOR KEYWORD (BEFORE KEYWORD)") + "'red'"
                          + translateToQString("CHOOSE A NEW NAME FOR KEYWORD (AFTER KEYWORD)"));
    EXPECT_EQ(storedKeywords(), Names{"red"});
}

TEST_F(KeywordsDialogTest, RenamesAnUnassignedKeywordWithoutAsking)
{
    add({"red", "blue"});
    KeywordsManagerDialog dialog;
    selectRow(dialog, "red");
    // "blue" is taken, so the first OK brings the warning and then the name dialog again, where
    // "scarlet" passes. A question about assigned items would be a box too and would have come
    // before the first name dialog.
    ModalScript script({typeAndPress("blue", "OK"), answerBox(&boxes, QMessageBox::Ok), typeAndPress("scarlet", "OK")});
    button(&dialog, "RENAME KEYWORD...")->click();
    EXPECT_TRUE(script.done());
    ASSERT_EQ(boxes.size(), 1u); // only the duplicate's warning
    EXPECT_EQ(storedKeywords(), (Names{"blue", "scarlet"}));
    // The selection follows the keyword to its new name.
    EXPECT_EQ(selectedKeywords(dialog), std::vector<std::string>{"scarlet"});
}

TEST_F(KeywordsDialogTest, DeletingAnUnassignedKeywordAsksNothing)
{
    add({"red", "blue"});
    KeywordsManagerDialog dialog;
    selectRow(dialog, "red");
    // No script is set up, because no dialog may open here: a question would block this click with
    // nobody to answer it.
    minus(&dialog)->click();
    EXPECT_EQ(storedKeywords(), Names{"blue"});
    EXPECT_EQ(listedKeywords(dialog), std::vector<std::string>{"blue"});
    // No neighbouring row takes over the selection, so both buttons are disabled although "blue"
    // is still listed.
    EXPECT_TRUE(selectedKeywords(dialog).empty());
    EXPECT_FALSE(minus(&dialog)->isEnabled());
    EXPECT_FALSE(button(&dialog, "RENAME KEYWORD...")->isEnabled());
}

TEST_F(KeywordsDialogTest, ChangingAnAssignedKeywordAsksFirst)
{
    add({"red"});
    auto object = makeNamedColorObject("Cyan");
    // Putting the keyword on a colour object is what makes it assigned; with the keyword merely
    // stored, the dialog would ask nothing.
    ASSERT_EQ(object->addKeywords({"red"}, false), 0);
    KeywordsManagerDialog dialog;
    selectRow(dialog, "red");
    const std::string title = translateToQString("CHROMAPLAN").toStdString();
    const std::string assigned = translateToQString("THIS KEYWORD IS ASSIGNED TO ONE OR MORE ITEMS").toStdString();
    {
        ModalScript script({answerBox(&boxes, QMessageBox::No, &boxWindows)});
        minus(&dialog)->click();
        EXPECT_TRUE(script.done());
    }
    {
        // The question comes before the name dialog. After No the rename ends there, so the script
        // has no step for typing a name.
        ModalScript script({answerBox(&boxes, QMessageBox::No, &boxWindows)});
        button(&dialog, "RENAME KEYWORD...")->click();
        EXPECT_TRUE(script.done());
    }
    EXPECT_EQ(storedKeywords(), Names{"red"});
    {
        ModalScript script({answerBox(&boxes, QMessageBox::Yes, &boxWindows)});
        minus(&dialog)->click();
        EXPECT_TRUE(script.done());
    }
    EXPECT_TRUE(storedKeywords().empty());
    // Each question stands on the keywords window.
    EXPECT_EQ(boxWindows, std::vector<QWidget*>(3, &dialog));
    // One entry per click, in order: delete, rename, delete. The notice about assigned items is
    // the main text each time, and the question itself is the informative text.
    const std::vector<std::string> expected = {
        title + "|" + assigned + "|" + translateToQString("ARE YOU SURE YOU WANT TO DELETE THE KEYWORD").toStdString(),
        title + "|" + assigned + "|" + translateToQString("ARE YOU SURE YOU WANT TO RENAME THE KEYWORD").toStdString(),
        title + "|" + assigned + "|" + translateToQString("ARE YOU SURE YOU WANT TO DELETE THE KEYWORD").toStdString(),
    };
    EXPECT_EQ(boxes, expected);
}

TEST_F(KeywordsDialogTest, ReportsARefusedChangeAndKeepsTheList)
{
    add({"red"});
    KeywordsManagerDialog dialog;
    selectRow(dialog, "red");
    // Another window deletes the keyword meanwhile: the service refuses.
    ASSERT_EQ(KeywordsManager::instance().deleteKeyword("red"), 0);
    {
        ModalScript script({answerBox(&boxes, QMessageBox::Ok, &boxWindows)});
        // The dialog hasn't followed the outside deletion: "red" is still listed and selected, so
        // the button is enabled and the refusal comes only from the service.
        minus(&dialog)->click();
        EXPECT_TRUE(script.done());
    }
    {
        // "crimson" is free and passes validation, so the refusal shows up only after the name
        // dialog was confirmed.
        ModalScript script({typeAndPress("crimson", "OK"), answerBox(&boxes, QMessageBox::Ok, &boxWindows)});
        button(&dialog, "RENAME KEYWORD...")->click();
        EXPECT_TRUE(script.done());
    }
    EXPECT_EQ(boxWindows, std::vector<QWidget*>(2, &dialog));
    const std::string title = translateToQString("CHROMAPLAN").toStdString();
    EXPECT_EQ(boxes, (std::vector<std::string>{
                         title + "|" + translateToQString("COULD NOT DELETE KEYWORD").toStdString() + "|",
                         title + "|" + translateToQString("COULD NOT RENAME KEYWORD").toStdString() + "|",
                     }));
    // The row and the current keyword stay after both refusals, although the database no longer
    // holds "red".
    EXPECT_EQ(listedKeywords(dialog), std::vector<std::string>{"red"});
    EXPECT_EQ(dialog.currentKeyword(), "red");
}

// With the colour objects loaded: the objects that carry a keyword show the
// change at once.
class KeywordsOfObjectsTest : public ModelsTest::ColourSettingsTest
{
protected:
    // The base fixture is set up first, since the database is placed in a subfolder of its m_dir;
    // the colour objects are loaded last, with the database already open.
    void SetUp() override
    {
        ModelsTest::ColourSettingsTest::SetUp();
        ASSERT_TRUE(KeywordsDatabase::initialize((m_dir / "cms").string(), nullptr));
        ASSERT_TRUE(createColorObjectDatabaseModel(false));
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the colour objects are released while the database is still
        // open, and the base fixture goes last.
        releaseColorObjectDatabaseModel();
        KeywordsDatabase::shutdown();
        ModelsTest::ColourSettingsTest::TearDown();
    }
};

TEST_F(KeywordsOfObjectsTest, RenamingAKeywordReloadsTheObjectsThatCarryIt)
{
    auto links = colorObjectDatabaseModel()->deviceLinks();
    // Two links are needed, one with "draft" and one without, both sharing "press". The ASSERT
    // stops the test before it asks for a link that isn't there.
    ASSERT_GE(links->numDeviceLinks(), 2);
    auto carrying = links->deviceLink(0);
    auto other = links->deviceLink(1);
    ASSERT_EQ(carrying->addKeywords({"draft", "press"}, false), 0);
    ASSERT_EQ(other->addKeywords({"press"}, false), 0);
    KeywordsManagerDialog dialog;
    selectRow(dialog, "draft");
    std::vector<std::string> boxes;
    // "draft" is assigned, so the question comes first and the name dialog opens only after Yes.
    ModalScript script({answerBox(&boxes, QMessageBox::Yes), typeAndPress("final", "OK")});
    button(&dialog, "RENAME KEYWORD...")->click();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(boxes.size(), 1u);
    // The test reloads nothing itself: the object it already holds must show the new name. "final"
    // sorts before "press", just as "draft" did.
    EXPECT_EQ(carrying->keywordsText(), "final, press");
    EXPECT_EQ(other->keywordsText(), "press");

    selectRow(dialog, "press");
    ModalScript deleting({answerBox(&boxes, QMessageBox::Yes)});
    // Both links carry "press", so this one deletion has to reach both of them.
    minus(&dialog)->click();
    EXPECT_TRUE(deleting.done());
    EXPECT_EQ(carrying->keywordsText(), "final");
    // "press" was the only keyword of this link, so its text becomes empty.
    EXPECT_EQ(other->keywordsText(), "");
}

} // namespace
