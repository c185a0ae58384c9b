// Choosing a proofer's output profile.
#include "Proofers/ProoferChooseProfileDialog.h"

#include "Proofers/CheckAndRecalibrateLaunch.h"

#include "AppServices/LocalDateTime.h"
#include "AppServices/OffGuiThread.h"
#include "Models/ProfileModel.h"
#include "Models/ProoferModel.h"
#include "View/ProfileListColumns.h"
#include "View/ProfileLists.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ColumnDelegate.h"

#include <QMessageBox>
#include <QPointer>

namespace {

std::string serverNameOf(const ProoferModel& proofer)
{
    const auto& connection = proofer.connectionModel();
    return connection ? connection->serverName() : std::string();
}

} // namespace

ProoferChooseProfileDialog::ProoferChooseProfileDialog(QWidget* parent, const boost::shared_ptr<ProoferModel>& proofer)
    : SetProfileForConfigurationDialog(parent, proofer), m_proofer(proofer), m_clock(getLocalDateTime)
{
    m_recalibrate = [this] { openCheckAndRecalibrateWizard(parentWidget(), m_proofer); };
}

ProoferChooseProfileDialog::~ProoferChooseProfileDialog() = default;

int ProoferChooseProfileDialog::inkSetNumber() { return m_proofer ? m_proofer->inkSetNumber() : -1; }

SetProfileForConfigurationDialog::ProfileFilter ProoferChooseProfileDialog::matchFilter()
{
    const std::string qlf = m_proofer ? m_proofer->qlfFileName() : std::string();
    return [qlf](boost::shared_ptr<ColorObjectModel> object) {
        const auto profile = boost::dynamic_pointer_cast<ProfileModel>(object);
        return profile && profile->qlfName() == qlf;
    };
}

std::string ProoferChooseProfileDialog::filterTextKey() { return "ONLY SHOW PROFILES WITH MATCHING LINEARIZATION."; }

std::vector<boost::shared_ptr<ColumnDelegate>> ProoferChooseProfileDialog::profileColumns()
{
    // Every profile listed is of the proofer's ink set, so the column that
    // matters is the linearisation each was made with; it takes the place
    // of the ink set, right after the second base column.
    const std::vector<boost::shared_ptr<ColumnDelegate>> base = SetProfileForConfigurationDialog::profileColumns();
    std::vector<boost::shared_ptr<ColumnDelegate>> columns;
    for (std::size_t i = 0; i < base.size(); ++i) {
        if (!dynamic_cast<const ProfileInkSetColumnDelegate*>(base[i].get()))
            columns.push_back(base[i]);
        if (i == 1)
            columns.push_back(createProfileQlfColumnDelegate());
    }
    if (base.size() < 2)
        columns.push_back(createProfileQlfColumnDelegate());
    return columns;
}

void ProoferChooseProfileDialog::createNewProfile()
{
    ProoferProfilingWizard wizard(parentWidget(), m_proofer);
    wizard.exec();
}

bool ProoferChooseProfileDialog::useProfile(const boost::shared_ptr<ProfileModel>& profile)
{
    if (!profile || !m_proofer)
        return false;
    const LocalDateTime created = profile->creationDate();
    // Registering, assigning and restoring ask the proof server: the
    // window's events go on while it is waited for, and may close the
    // dialog, which is then not touched again.
    const QPointer<ProoferChooseProfileDialog> self(this);
    {
        const KeepGuiEventsGoing registering;
        m_proofer->registerDevice();
    }
    if (!self)
        return false;
    const auto current = m_proofer->outputProfile();
    if (current && (profile == current || profile->isSameObject(*current))) {
        QMessageBox::warning(this, translateToQString("MESSAGE"),
                             translateToQString("THIS PROFILE IS ALREADY SELECTED."), QMessageBox::Ok);
        return false;
    }
    LocalDateTime recalibrated;
    int kind = 0;
    bool within = false;
    const bool found =
        m_proofer->lastSetupItem(recalibrated, kind, within, profile,
                                 {ProoferModel::Check, ProoferModel::Recalibration, ProoferModel::Relinearization});
    // Held here: the dialog, and its own hold, may go while the server is
    // waited for.
    const boost::shared_ptr<ProoferModel> proofer = m_proofer;
    const auto assign = [&] {
        {
            const KeepGuiEventsGoing assigning;
            proofer->setOutputProfile(profile);
        }
        if (proofer->outputProfile() == profile)
            profile->markRecentlyUsed();
    };
    if (found && kind >= ProoferModel::Check && kind <= ProoferModel::Relinearization && within) {
        const bool restore =
            QMessageBox::warning(
                this, translateToQString("WARNING"),
                translateToQString("THERE IS A RECENT RECALIBRATION FOR THIS PROFILE. DO YOU WANT TO RESTORE IT?"),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
            == QMessageBox::Yes;
        if (!self)
            return false;
        if (restore) {
            const KeepGuiEventsGoing restoring;
            proofer->restoreSetupForProfile(profile);
        } else {
            assign();
            recalibrated = LocalDateTime();
        }
    } else {
        assign();
    }
    if (!self)
        return false;
    // The proof server refused the profile or did not answer: told, and the
    // dialog stays for another try or another choice.
    if (m_proofer->outputProfile() != profile) {
        const QString reason = translateReplacingToQString("THE PROOF SERVER %1 DID NOT TAKE IT OR DID NOT ANSWER",
                                                           Placeholder("%1", serverNameOf(*m_proofer)), std::string());
        QMessageBox::warning(
            this, translateToQString("ERROR"),
            translateToQString("ERROR ASSIGNING PROFILE '%1' TO CONFIGURATION '%2' (%3)")
                .arg(QString::fromStdString(profile->name()), QString::fromStdString(m_proofer->name()), reason),
            QMessageBox::Ok);
        return false;
    }
    LocalDateTime limit;
    if (m_clock && m_clock(limit))
        limit.minusSeconds(1209600);
    else
        limit = LocalDateTime();
    const char* madeFor = profile->prooferName();
    const bool otherProofer = (madeFor ? std::string(madeFor) : std::string()) != m_proofer->prooferName();
    if (recalibrated < limit && (created < limit || otherProofer)
        && QMessageBox::warning(
               this, translateToQString("WARNING"),
               translateToQString(
                   "THERE IS NO RECENT RECALIBRATION FOR THIS PROFILE ON THIS PROOFER. DO YOU WANT TO RECALIBRATE?"),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
               == QMessageBox::Yes
        && m_recalibrate)
        m_recalibrate();
    return true;
}

ProoferProfilingWizard::ProoferProfilingWizard(QWidget* parent, const boost::shared_ptr<ProoferModel>&)
    : WizardWithHistory(parent)
{}
