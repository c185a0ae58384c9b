// The proofer's answers to the set-profile dialog: the profiles of its ink
// set, optionally only those made with its paper linearisation, and what
// choosing one does: the profile assigned (or a recent recalibration with
// it restored), and a recalibration offered when none is recent.
#pragma once

#include "WizardParts/SetProfileForConfigurationDialog.h"
#include "Widgets/WizardHistory.h"

#include <functional>

struct LocalDateTime;
class ProoferModel;

class ProoferChooseProfileDialog : public SetProfileForConfigurationDialog
{
public:
    ProoferChooseProfileDialog(QWidget* parent, const boost::shared_ptr<ProoferModel>& proofer);
    ~ProoferChooseProfileDialog() override;

    // What useProfile runs to recalibrate; the wizard by default.
    void setRecalibrate(std::function<void()> recalibrate) { m_recalibrate = std::move(recalibrate); }
    // The current local time; replaceable for tests.
    void setClock(std::function<bool(LocalDateTime&)> clock) { m_clock = std::move(clock); }

    bool useProfile(const boost::shared_ptr<ProfileModel>& profile) override;

protected:
    bool hasUnfinishedTask() override { return false; }
    int inkSetNumber() override;
    ProfileFilter matchFilter() override;
    std::string filterTextKey() override;
    // The profile columns without the ink set (every profile listed is of
    // the proofer's), with the linearisation file after the second one.
    std::vector<boost::shared_ptr<ColumnDelegate>> profileColumns() override;
    void createNewProfile() override;

private:
    boost::shared_ptr<ProoferModel> m_proofer;
    std::function<void()> m_recalibrate;
    std::function<bool(LocalDateTime&)> m_clock;
};

// The wizard opened to profile a proofer anew; it has no pages here.
class ProoferProfilingWizard : public WizardWithHistory
{
public:
    ProoferProfilingWizard(QWidget* parent, const boost::shared_ptr<ProoferModel>& proofer);
};
