// How a press configuration gets its profile: measured anew with the
// calibration wizard, the unfinished calibration resumed, or an existing
// profile of its ink set assigned.
#pragma once

#include "WizardParts/SetProfileForConfigurationDialog.h"

#include <functional>

class DigitalPressCalibrationModel;

class DigitalPressChooseProfileDialog : public SetProfileForConfigurationDialog
{
public:
    using WizardStarter =
        std::function<int(QWidget*, const boost::shared_ptr<DigitalPressCalibrationModel>&, bool inlineMeasurement)>;

    DigitalPressChooseProfileDialog(QWidget* parent,
                                    const boost::shared_ptr<DigitalPressCalibrationModel>& configuration);
    ~DigitalPressChooseProfileDialog() override;

    // What creating or resuming runs; the calibration wizard by default.
    void setWizardStarter(WizardStarter starter) { m_starter = std::move(starter); }

    bool useProfile(const boost::shared_ptr<ProfileModel>& profile) override;

protected:
    bool hasUnfinishedTask() override;
    int inkSetNumber() override;
    ProfileFilter matchFilter() override;
    QString filterToolTip() override;
    std::string filterTextKey() override;
    // The standard columns with the configuration-mismatch warnings.
    std::vector<boost::shared_ptr<ColumnDelegate>> profileColumns() override;
    boost::shared_ptr<ColorObjectWithChildrenModel> profileGroup() override;
    QString questionText() override;
    void createNewProfile() override;

private:
    boost::shared_ptr<DigitalPressCalibrationModel> m_configuration;
    WizardStarter m_starter;
};

// Opens the dialog window-modally after the questions about the
// configuration's unfinished tasks; null when the user declined.
DigitalPressChooseProfileDialog*
openChooseProfileDialog(QWidget* parent, const boost::shared_ptr<DigitalPressCalibrationModel>& configuration);

// The set-profile verb of the press explorers: the same questions, then
// the dialog, open window-modally and deleted when closed; null when the
// user declined.
DigitalPressChooseProfileDialog*
chooseProfileForConfiguration(QWidget* parent, const boost::shared_ptr<DigitalPressCalibrationModel>& configuration);
