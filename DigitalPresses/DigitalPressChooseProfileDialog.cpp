// The set-profile dialog of a press configuration and how the press
// explorers open it.
#include "DigitalPresses/DigitalPressChooseProfileDialog.h"

#include "DigitalPresses/DigitalPressCalibrateWizard.h"
#include "DigitalPresses/ConfigurationMismatchColumns.h"
#include "DigitalPresses/UnfinishedPressTasks.h"

#include "AppServices/InkSetNames.h"
#include "Controller/ActionBroker.h"
#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "Controller/LibraryController.h"
#include "Controller/SectionExplorers.h"
#include "Controller/WindowController.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "IncompleteWork/IncompleteProfileRecord.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/ProfileModel.h"
#include "Models/ProfilesModel.h"
#include "Preferences/SpectroPreferences.h"
#include "View/LibrarySectionLists.h"
#include "View/ProfileLists.h"
#include "View/TranslatedTexts.h"
#include "View/MainWindow.h"
#include "Controller/ContextArea.h"

#include <QAction>
#include <QIcon>
#include <QMessageBox>

// Lets the user give a press configuration its profile, either by running the calibration wizard
// or by assigning an existing profile. Opening starts in openChooseProfileDialog, which settles
// the questions about unfinished tasks before a dialog is built. The overridden hooks then supply
// the base dialog with the configuration's ink set, filter, columns and texts, while
// createNewProfile and useProfile carry out the two choices. The configuration pointer is shared
// by all of these and may be null, so each hook has a fallback for that. The wizard is reached
// through a replaceable starter function, set here to startCalibrationWizard.
DigitalPressChooseProfileDialog::DigitalPressChooseProfileDialog(
    QWidget* parent, const boost::shared_ptr<DigitalPressCalibrationModel>& configuration)
    : SetProfileForConfigurationDialog(parent, configuration), m_configuration(configuration),
      m_starter(startCalibrationWizard)
{}

DigitalPressChooseProfileDialog::~DigitalPressChooseProfileDialog() = default;

bool DigitalPressChooseProfileDialog::hasUnfinishedTask()
{
    // A missing store, a missing configuration and a missing record all count as no unfinished
    // task. A record that exists but cannot be resumed counts as none too; openChooseProfileDialog
    // warns about that case before the dialog appears.
    IncompleteWorkModel* store = incompleteWorkModel();
    const auto record = store && m_configuration ? store->findIncompleteProfileRecord(m_configuration) : nullptr;
    return record && record->isResumable();
}

// -1 stands for no configuration; profileGroup passes it on unchanged as the ink set.
int DigitalPressChooseProfileDialog::inkSetNumber() { return m_configuration ? m_configuration->inkSet() : -1; }

SetProfileForConfigurationDialog::ProfileFilter DigitalPressChooseProfileDialog::matchFilter()
{
    // The three settings are copied into strings that the filter captures by value, so the filter
    // stays usable after the dialog is gone. It does not notice later changes to the
    // configuration; matchFilter has to be called again for those.
    const std::string substrate = m_configuration ? m_configuration->substrate() : std::string();
    const std::string screening = m_configuration ? m_configuration->screening() : std::string();
    const std::string inkType = m_configuration ? m_configuration->inkType() : std::string();
    return [substrate, screening, inkType](boost::shared_ptr<ColorObjectModel> object) {
        // Objects that are not profiles fail the cast and are filtered out. All three settings
        // must be equal: a profile with the same substrate and ink type but another screening is
        // rejected.
        const auto profile = boost::dynamic_pointer_cast<ProfileModel>(object);
        return profile && profile->substrate() == substrate && profile->screening() == screening
               && profile->inkType() == inkType;
    };
}

QString DigitalPressChooseProfileDialog::filterToolTip()
{
    return translateToQString(
        "THIS OPTION WILL FILTER OUT PROFILES WITH A DIFFERENT SUBSTRATE, SCREENING OR INK TYPE.");
}

std::string DigitalPressChooseProfileDialog::filterTextKey()
{
    // Returned as the untranslated key, unlike the tool tip, which is translated here.
    return "ONLY SHOW PROFILES WITH SETTINGS WHICH MATCH THE CONFIGURATION.";
}

boost::shared_ptr<ColorObjectWithChildrenModel> DigitalPressChooseProfileDialog::profileGroup()
{
    // A press without ink limitation also prints with profiles of larger
    // ink sets, the extra inks left unused.
    const auto press = m_configuration ? m_configuration->press() : boost::shared_ptr<DigitalPressModel>();
    // The second argument is false only when a press is known and supports ink limitation. Without
    // a configuration or press it is true, as for a press without ink limitation.
    return makeProfilesWithInkSetGroup(inkSetNumber(), !(press && press->supportsInkLimitation()));
}

QString DigitalPressChooseProfileDialog::questionText()
{
    return translateToQString("HOW DO YOU WANT TO SET THE PROFILE FOR SUBSTRATE %1?")
        .arg(QString::fromUtf8(m_configuration ? m_configuration->name().c_str() : ""));
}

void DigitalPressChooseProfileDialog::createNewProfile()
{
    // The wizard gets the dialog's parent instead of the dialog itself. openChooseProfileDialog
    // makes the dialog delete itself on closing, and a wizard that was its child would be
    // destroyed along with it.
    QWidget* parent = parentWidget();
    // The discard choice counts only when there is an unfinished profile. Resuming skips both
    // questions below and leaves inlineMeasurement false.
    const bool resume = hasUnfinishedProfile() && !discardUnfinishedProfile();
    bool inlineMeasurement = false;
    if (!resume) {
        // The user can still decide to keep the earlier task when asked; then nothing is started
        // and the dialog's work ends here.
        if (hasUnfinishedProfile() && removeUnfinishedProfile(this, m_configuration, AskFirst) == UnfinishedTaskKept)
            return;
        const auto press = m_configuration ? m_configuration->press() : nullptr;
        if (press && press->supportsInlineMeasurement()) {
            // The answer comes back through the reference argument, while the return value tells
            // whether to go on. Without preferences, or when the question returns false, no wizard
            // starts. A press that cannot measure inline skips the question and goes on with
            // false.
            SpectroPreferences* prefs = SpectroPreferences::instance();
            if (!prefs || !prefs->askInlineMeasurement(inlineMeasurement))
                return;
        }
    }
    if (m_starter)
        m_starter(parent, m_configuration, inlineMeasurement);
}

bool DigitalPressChooseProfileDialog::useProfile(const boost::shared_ptr<ProfileModel>& profile)
{
    // Nothing is changed unless both the profile and the configuration exist; false tells the
    // caller that no profile was assigned.
    if (!profile || !m_configuration)
        return false;
    m_configuration->setProfile(profile);
    profile->markRecentlyUsed();
    return true;
}

DigitalPressChooseProfileDialog*
openChooseProfileDialog(QWidget* parent, const boost::shared_ptr<DigitalPressCalibrationModel>& configuration)
{
    if (!configuration)
        return nullptr;
    IncompleteWorkModel* store = incompleteWorkModel();
    const auto profileRecord = store ? store->findIncompleteProfileRecord(configuration) : nullptr;
    // There are three cases. A record that cannot be resumed only brings a warning, and the dialog
    // still opens. A resumable record brings no message here, because the dialog itself offers to
    // resume. Without a profile record, a task of another kind must be confirmed first.
    if (profileRecord && !profileRecord->isResumable()) {
        QMessageBox::warning(
            parent, translateToQString("MESSAGE"),
            translateToQString(
                "THERE IS AN UNFINISHED PROFILE FOR THE PRESS CONFIGURATION WHICH IS NOT SUPPORTED BY THIS VERSION "
                "OF THE SOFTWARE.")
                + "\n\n"
                + translateToQString(
                    "TO RESUME THE SESSION YOU MUST USE THE VERSION OF THE SOFTWARE IN WHICH IT WAS CREATED.")
                + "\n\n"
                + translateToQString(
                    "IF YOU COMPLETE A NEW SESSION OR SAVE AND QUIT THE UNFINISHED SESSION WILL BE DELETED."),
            QMessageBox::Ok);
    } else if (!profileRecord) {
        // Reached only without a profile record, so a task found here is of another kind.
        if (const auto other = unfinishedTaskOfConfiguration(configuration)) {
            const QString text =
                translateToQString("THERE IS AN UNFINISHED %1 TASK FOR THIS CONFIGURATION, SAVED ON %2.")
                    .arg(translateToQString(other->title().c_str()),
                         formatRecordDateTime(other->creationDate(), true, 0))
                + "\n\n" + translateToQString("CREATING A NEW PROFILE OR SAVING AN UNFINISHED PROFILE WILL DELETE IT.")
                + "\n\n" + translateToQString("DO YOU WANT TO CONTINUE?");
            // No is the default button, and any answer other than Yes gives up, so pressing Enter
            // by habit cannot put the other task at risk.
            if (QMessageBox::question(parent, translateToQString("WARNING"), text, QMessageBox::Yes | QMessageBox::No,
                                      QMessageBox::No)
                != QMessageBox::Yes)
                return nullptr;
        }
    }
    auto* dialog = new DigitalPressChooseProfileDialog(parent, configuration);
    // Called on the finished object, so that virtual calls made during the set-up reach the
    // overrides of this class; from the base constructor they would not.
    dialog->setUp();
    // The dialog frees itself when closed, so the returned pointer must not be used after that.
    // open() returns at once, which means callers get the pointer while the dialog is still
    // showing.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

std::vector<boost::shared_ptr<ColumnDelegate>> DigitalPressChooseProfileDialog::profileColumns()
{
    // The mismatch columns are made for this dialog's configuration, so their warnings compare
    // each profile with that one.
    return createProfileColumnDelegates(configurationMismatchColumns(m_configuration));
}

DigitalPressChooseProfileDialog*
chooseProfileForConfiguration(QWidget* parent, const boost::shared_ptr<DigitalPressCalibrationModel>& configuration)
{
    return openChooseProfileDialog(parent, configuration);
}
