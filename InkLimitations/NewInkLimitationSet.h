// Making a new ink limitation set for a digital-press configuration: the
// configuration is chosen when none is given, the wizard makes the set and
// the configuration is given it.
#pragma once

#include "Widgets/WizardHistory.h"

#include <boost/shared_ptr.hpp>

class DigitalPressCalibrationModel;
class InkLimitationModel;
class QLineEdit;
class QSpinBox;

class InkLimitationWizard : public WizardWithHistory
{
public:
    // The set is made for the ink set.
    InkLimitationWizard(QWidget* parent, int inkSet);
    ~InkLimitationWizard() override;

    // The set the wizard made; null when it made none.
    boost::shared_ptr<InkLimitationModel> inkLimitation() const { return m_inkLimitation; }

    void done(int result) override;
    void reject() override;

    QLineEdit* nameEdit() const { return m_name; }
    QSpinBox* totalSpinBox() const { return m_total; }

private:
    // Makes the set; false (after telling the user) when the library refused.
    bool makeInkLimitation();

    int m_inkSet;
    QLineEdit* m_name;
    QSpinBox* m_total;
    boost::shared_ptr<InkLimitationModel> m_inkLimitation;
};

// The configuration may be null: the user then chooses one of a press that
// supports ink limitation. The new set, or null when the user cancelled or
// the wizard made none; a failed assignment is reported and keeps the set.
boost::shared_ptr<InkLimitationModel>
createInkLimitationSet(QWidget* parent, boost::shared_ptr<DigitalPressCalibrationModel> configuration);

// The chooser of the configuration; null when the user cancelled.
boost::shared_ptr<DigitalPressCalibrationModel> chooseInkLimitationConfiguration(QWidget* parent);
