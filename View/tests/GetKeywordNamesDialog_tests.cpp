/*
 * Checks a dialog that offers the stored keywords in an editable combo box and turns the box's
 * text into a set of names. The fixture opens a keyword database in a temporary folder and fills
 * it with three names, and closes it after each test. The last test uses no fixture because it
 * needs the database closed.
 */
#include "View/GetKeywordNamesDialog.h"

#include "Models/KeywordsDatabase.h"
#include "Models/KeywordsManager.h"

#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using Names = std::set<std::string>;

class KeywordNamesDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(KeywordsDatabase::initialize(m_dir.path().toStdString(), nullptr));
        // Added out of order and in mixed case, so that the sorted list the dialog offers cannot
        // come from the order of entry.
        for (const char* name : {"matte", "Coated", "gloss"})
            ASSERT_EQ(KeywordsManager::instance().addKeyword(name), 0);
    }
    // The database is shared by the process and has to be closed here: the next SetUp opens its
    // own, and the folder is deleted with the fixture right after.
    void TearDown() override { KeywordsDatabase::shutdown(); }

    QTemporaryDir m_dir;
};

QStringList items(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

} // namespace

TEST_F(KeywordNamesDialogTest, OffersEveryKeywordInOrderAfterThePreset)
{
    GetKeywordNamesDialog adding("ADD", "PROMPT", {});
    EXPECT_EQ(items(adding.comboBox()), (QStringList{"Coated", "gloss", "matte"}));
    EXPECT_EQ(adding.comboBox()->currentText(), "Coated") << "the first keyword for adding";
    EXPECT_TRUE(adding.comboBox()->isEditable());
    EXPECT_EQ(adding.comboBox()->insertPolicy(), QComboBox::InsertAtTop);
    ASSERT_NE(adding.comboBox()->completer(), nullptr);
    EXPECT_EQ(adding.comboBox()->completer()->caseSensitivity(), Qt::CaseInsensitive);
    EXPECT_EQ(adding.comboBox()->completer()->completionMode(), QCompleter::UnfilteredPopupCompletion);

    // The preset is joined in sorted order, not in the order given, and becomes an extra first
    // entry. Its names are still listed singly below it.
    GetKeywordNamesDialog removing("REMOVE", "PROMPT", {"matte", "gloss"});
    EXPECT_EQ(items(removing.comboBox()), (QStringList{"gloss, matte", "Coated", "gloss", "matte"}));
    EXPECT_EQ(removing.comboBox()->currentText(), "gloss, matte") << "the preset for removing";
    EXPECT_EQ(removing.windowTitle(), "REMOVE");
    EXPECT_EQ(removing.parentWidget(), nullptr);
    EXPECT_FALSE(removing.windowFlags() & Qt::WindowContextHelpButtonHint);
}

TEST_F(KeywordNamesDialogTest, SplitsTheTextIntoTrimmedNonEmptyNames)
{
    // clang-format off
    const struct { const char* text; Names names; } cases[] = {
        {" matte ,, gloss ", {"gloss", "matte"}},
        {"",                 {}},
        {" , , ",            {}},
        {"new one",          {"new one"}},
    };
    // clang-format on
    GetKeywordNamesDialog dialog("T", "P", {});
    // " matte ,, gloss " shows the rules together: split at commas, trim each part, drop the empty
    // one. Blanks inside a name stay, as in "new one".
    for (const auto& c : cases) {
        dialog.comboBox()->setEditText(QString::fromUtf8(c.text));
        EXPECT_EQ(dialog.keywordNames(), c.names) << c.text;
    }
}

TEST_F(KeywordNamesDialogTest, OkAcceptsAndCancelRejectsWithTranslatedTexts)
{
    GetKeywordNamesDialog dialog("T", "PROMPT TEXT", {});
    EXPECT_EQ(dialog.okButton()->text(), "OK");
    EXPECT_EQ(dialog.cancelButton()->text(), "CANCEL");
    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains("PROMPT TEXT"));
    EXPECT_TRUE(labels.contains("KEYWORD:"));
    // The dialog is never shown; each click sets the result directly, so Cancel can replace the
    // earlier Accepted.
    dialog.okButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    dialog.cancelButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(KeywordNamesDialog, TakesTypedNamesWhileTheDatabaseIsClosed)
{
    ASSERT_FALSE(KeywordsDatabase::isInitialized());
    GetKeywordNamesDialog dialog("T", "P", {"kept"});
    // With no database to read, the preset is the single entry, and its text still yields names.
    EXPECT_EQ(items(dialog.comboBox()), QStringList{"kept"});
    EXPECT_EQ(dialog.keywordNames(), Names{"kept"});
}
