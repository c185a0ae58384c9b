/*
 * Runs the real dialog through a subclass that answers its virtual questions from plain fields and
 * records what the dialog asks it to do. makeDialog fills those fields and then calls setUp, so
 * the answers are in place when the widgets are built. A test then picks radio buttons by object
 * name, selects rows by profile name and continues. What follows shows up in created or used, in
 * the dialog's result and in its visibility.
 */
#include "WizardParts/SetProfileForConfigurationDialog.h"
#include "WizardParts/tests/RefinementFixture.h"

#include "Models/ColorObjectDatabaseModel.h"
#include "Models/ProfileModel.h"
#include "Models/ProfilesModel.h"
#include "View/ColorObjectItem.h"
#include "View/ColorObjectListView.h"

#include <QApplication>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class TestSetProfileDialog : public SetProfileForConfigurationDialog
{
public:
    using SetProfileForConfigurationDialog::discardUnfinishedProfile;
    using SetProfileForConfigurationDialog::SetProfileForConfigurationDialog;

    // The overrides below read these fields at the time of each call, so a value set after setUp
    // reaches only later calls.
    bool unfinished = false;
    int inkSet = 0;
    std::string matchingName = "Offset CMYK";
    int created = 0;
    std::vector<std::string> used;
    // Close makes useProfile return true, StayOpen makes it return false and Throw makes it raise
    // an error. The enum has no name, so a test that stores an answer spells its type with
    // decltype.
    enum {
        Close,
        StayOpen,
        Throw
    } answer = Close;
    // Set by a test whose new profile's work closes and deletes the dialog,
    // as a wizard's event loop may.
    std::unique_ptr<TestSetProfileDialog>* deletedWhileCreating = nullptr;

protected:
    bool hasUnfinishedTask() override { return unfinished; }
    int inkSetNumber() override { return inkSet; }
    ProfileFilter matchFilter() override
    {
        // The filter holds this dialog's address and reads matchingName on each call: it follows
        // later changes of the name, and must not be called once the dialog is gone.
        return [this](const boost::shared_ptr<ColorObjectModel>& model) { return model->name() == matchingName; };
    }
    std::string filterTextKey() override { return "ONLY SHOW MATCHING PROFILES."; }
    void createNewProfile() override
    {
        // Counted first, because the reset below may destroy this object; no member may be touched
        // after it.
        ++created;
        if (deletedWhileCreating)
            deletedWhileCreating->reset();
    }
    bool useProfile(const boost::shared_ptr<ProfileModel>& profile) override
    {
        // Recorded before the answer is looked at, so an attempt that throws is in the list too.
        used.push_back(profile ? profile->name() : "<none>");
        if (answer == Throw)
            throw std::runtime_error("device busy");
        return answer == Close;
    }
};

class SetProfileTest : public RefinementTest::RefinementModelTest
{
protected:
    std::unique_ptr<TestSetProfileDialog> makeDialog(bool unfinished, const std::string& matching = "Offset CMYK")
    {
        auto configuration = colorObjectDatabaseModel()->profiles()->findProfile("Proof Paper");
        auto dialog = std::make_unique<TestSetProfileDialog>(nullptr, configuration);
        dialog->unfinished = unfinished;
        dialog->matchingName = matching;
        // The ink set is taken from 'Offset CMYK' itself, so that this profile suits the dialog
        // whatever name the filter looks for. The fixture must hold the profile, as the result is
        // used at once.
        dialog->inkSet = colorObjectDatabaseModel()->profiles()->findProfile("Offset CMYK")->inkSetNumber();
        dialog->setUp();
        return dialog;
    }
    // Gives null when no button has this object name; the tests use that to show that a choice is
    // not offered.
    static QRadioButton* radio(QDialog& dialog, const char* key) { return dialog.findChild<QRadioButton*>(key); }
    static std::vector<std::string> listed(TestSetProfileDialog& dialog)
    {
        std::vector<std::string> names;
        // The qualified call takes the item model as the Qt base class returns it, whatever the
        // list view itself declares as model.
        QAbstractItemModel* model = dialog.listView()->QAbstractItemView::model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const ColorObjectItemPtr item = colorObjectItemFromIndex(model->index(row, 0));
            names.push_back(item && item->colorObject() ? item->colorObject()->name() : "?");
        }
        // Sorted, so that the comparisons do not depend on the order of the rows.
        std::sort(names.begin(), names.end());
        return names;
    }
    static void selectRow(TestSetProfileDialog& dialog, const std::string& name)
    {
        QAbstractItemModel* model = dialog.listView()->QAbstractItemView::model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const ColorObjectItemPtr item = colorObjectItemFromIndex(model->index(row, 0));
            // Without a matching row the selection stays as it was. Each match replaces the
            // selection before it, so of two equal names the later row would remain.
            if (item && item->colorObject()->name() == name)
                dialog.listView()->selectionModel()->select(model->index(row, 0), QItemSelectionModel::ClearAndSelect
                                                                                      | QItemSelectionModel::Rows);
        }
    }
};

// Constructed directly, since makeDialog would call setUp: title, object name and window flags
// have to come from the constructor alone.
TEST_F(SetProfileTest, ConstructsAsASheetWithItsTitle)
{
    TestSetProfileDialog dialog(nullptr, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "SET PROFILE");
    EXPECT_EQ(dialog.objectName(), "SET PROFILE");
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::Sheet));
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    EXPECT_EQ(dialog.profilePanel(), nullptr) << "no widgets before setUp";
}

TEST_F(SetProfileTest, ChoicesWithoutAnUnfinishedProfile)
{
    auto dialog = makeDialog(false);
    ASSERT_TRUE(radio(*dialog, "CREATE NEW PROFILE"));
    EXPECT_EQ(radio(*dialog, "RESUME UNFINISHED PROFILE"), nullptr);
    EXPECT_EQ(radio(*dialog, "DELETE UNFINISHED PROFILE AND CREATE A NEW PROFILE"), nullptr);
    EXPECT_TRUE(radio(*dialog, "CREATE NEW PROFILE")->isChecked());
    EXPECT_FALSE(dialog->profilePanel()->isEnabled());
    EXPECT_FALSE(dialog->matchingFilterCheckBox()->isEnabled());
    EXPECT_EQ(dialog->matchingFilterCheckBox()->objectName(), "ONLY SHOW MATCHING PROFILES.");
    EXPECT_EQ(dialog->listView()->objectName(), "SET PROFILE DIALOG LIST VIEW");
    EXPECT_TRUE(dialog->findChild<QWidget*>("PROFILE SEARCH WIDGET"));
    radio(*dialog, "USE EXISTING PROFILE")->setChecked(true);
    EXPECT_TRUE(dialog->profilePanel()->isEnabled());
    EXPECT_TRUE(dialog->matchingFilterCheckBox()->isEnabled());
    // Without an unfinished profile there is nothing to discard, so the answer is false for this
    // choice and for the new profile below.
    EXPECT_FALSE(dialog->discardUnfinishedProfile());
    radio(*dialog, "CREATE NEW PROFILE")->setChecked(true);
    EXPECT_FALSE(dialog->profilePanel()->isEnabled());
    EXPECT_FALSE(dialog->discardUnfinishedProfile());
}

TEST_F(SetProfileTest, AnUnfinishedProfileIsResumedUnlessAnotherChoiceIsMade)
{
    auto dialog = makeDialog(true);
    QRadioButton* resume = radio(*dialog, "RESUME UNFINISHED PROFILE");
    QRadioButton* createNew = radio(*dialog, "DELETE UNFINISHED PROFILE AND CREATE A NEW PROFILE");
    QRadioButton* useExisting = radio(*dialog, "USE EXISTING PROFILE");
    ASSERT_TRUE(resume && createNew && useExisting);
    // Together with the three buttons found above, a count of three rules out a further plain
    // 'CREATE NEW PROFILE' button.
    EXPECT_EQ(dialog->findChildren<QRadioButton*>().size(), 3);
    EXPECT_TRUE(resume->isChecked());
    EXPECT_FALSE(dialog->discardUnfinishedProfile());
    struct Step
    {
        QRadioButton* choice;
        bool discard;
        bool panelEnabled;
    };
    // Resume is chosen again after each of the other two, so the discard answer must fall back to
    // false and not merely turn true once. Creating and using an existing profile both discard,
    // but only the latter enables the panel.
    for (const Step& step : {Step{createNew, true, false}, Step{resume, false, false}, Step{useExisting, true, true},
                             Step{resume, false, false}}) {
        step.choice->setChecked(true);
        EXPECT_EQ(dialog->discardUnfinishedProfile(), step.discard) << step.choice->objectName().toStdString();
        EXPECT_EQ(dialog->profilePanel()->isEnabled(), step.panelEnabled);
    }
}

TEST_F(SetProfileTest, TheCheckBoxSwitchesBetweenMatchingAndAllCompleteProfiles)
{
    // The CMYK profiles of the settings: one complete, none that matches.
    auto dialog = makeDialog(false, "nothing matches");
    radio(*dialog, "USE EXISTING PROFILE")->setChecked(true);
    // The list is empty before the box is touched and fills when it is unchecked, so the matching
    // filter is on from the start.
    EXPECT_TRUE(listed(*dialog).empty());
    dialog->matchingFilterCheckBox()->setChecked(false);
    const std::vector<std::string> all = listed(*dialog);
    EXPECT_EQ(all, (std::vector<std::string>{"Offset CMYK"}));
    for (const std::string& name : all)
        EXPECT_TRUE(colorObjectDatabaseModel()->profiles()->findProfile(name)->isComplete()) << name;
    dialog->matchingFilterCheckBox()->setChecked(true);
    EXPECT_TRUE(listed(*dialog).empty());

    // Here the choice stays on creating a new profile: the list is filled even while its panel is
    // disabled.
    auto matching = makeDialog(false);
    EXPECT_EQ(listed(*matching), (std::vector<std::string>{"Offset CMYK"}));
}

TEST_F(SetProfileTest, ContinueCreatesOrAssignsAsChosen)
{
    {
        auto dialog = makeDialog(false);
        // The preselected choice is to create a new profile, so accepting at once must create
        // exactly one.
        dialog->accept();
        EXPECT_EQ(dialog->created, 1);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
    }
    {
        auto dialog = makeDialog(false);
        radio(*dialog, "USE EXISTING PROFILE")->setChecked(true);
        dialog->accept();
        EXPECT_TRUE(dialog->used.empty()) << "nothing selected: closes without assigning";
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
    }
    struct Case
    {
        decltype(TestSetProfileDialog::answer) answer;
        bool closes;
    };
    for (const Case& c : {Case{TestSetProfileDialog::Close, true}, Case{TestSetProfileDialog::StayOpen, false}}) {
        auto dialog = makeDialog(false);
        // The outcome is read from isVisible, and a dialog never shown would look closed in both
        // cases.
        dialog->show();
        radio(*dialog, "USE EXISTING PROFILE")->setChecked(true);
        selectRow(*dialog, "Offset CMYK");
        dialog->answer = c.answer;
        // A double click on a row is CONTINUE.
        QAbstractItemView* view = dialog->listView();
        // Emitting the signal by hand does not select a row as a mouse press would, hence
        // selectRow before it. Row 0 is the only one listed.
        Q_EMIT view->doubleClicked(view->model()->index(0, 0));
        EXPECT_EQ(dialog->used, (std::vector<std::string>{"Offset CMYK"}));
        EXPECT_EQ(dialog->isVisible(), !c.closes);
        EXPECT_EQ(dialog->created, 0);
    }
}

TEST_F(SetProfileTest, ADialogDeletedWhileItsNewProfileIsMadeIsNotTouchedAgain)
{
    auto dialog = makeDialog(false);
    // Hands createNewProfile the very pointer that owns the dialog, so the reset there deletes the
    // dialog in the middle of accept.
    dialog->deletedWhileCreating = &dialog;
    TestSetProfileDialog* raw = dialog.get();
    raw->accept(); // under the address sanitizer, a use after free if touched
    // An empty pointer proves that the deletion really took place during accept.
    EXPECT_FALSE(dialog);
}

TEST_F(SetProfileTest, AFailedAssignmentIsReportedAndCloses)
{
    auto dialog = makeDialog(false);
    radio(*dialog, "USE EXISTING PROFILE")->setChecked(true);
    selectRow(*dialog, "Offset CMYK");
    dialog->answer = TestSetProfileDialog::Throw;
    // The title starts with a text so that an empty one at the end can only come from a box that
    // was seen.
    QString text, title = "unset";
    QWidget* window = nullptr;
    // Queued before the click, because the message box keeps click from returning: the timer fires
    // in the box's own event loop, notes what it shows and closes it. Without a box the variables
    // keep their first values.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            text = box->text();
            title = box->windowTitle();
            window = box->parentWidget() ? box->parentWidget()->window() : nullptr;
            box->accept();
        }
    });
    dialog->findChild<QPushButton*>("CONTINUE")->click();
    EXPECT_EQ(text, "ERROR ASSIGNING PROFILE 'Offset CMYK' TO CONFIGURATION 'Proof Paper' (device busy)");
    EXPECT_TRUE(title.isEmpty());
    EXPECT_EQ(window, nullptr) << "a box of its own, over no window";
    // The failed assignment does not keep the dialog open: once the box is dismissed it ends as
    // accepted.
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

} // namespace
