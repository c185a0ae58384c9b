// The base of the step pages of the section processing wizard: the work
// data every page shares and the fixed height of each page's top panel of
// instructions and controls.
#pragma once

#include "Widgets/WizardHistory.h"

#include <boost/shared_ptr.hpp>

class OvWizardData;

class OvWizardPage : public WizardWithHistoryPage
{
public:
    // Without a parent: the wizard adopts the page when it installs it.
    explicit OvWizardPage(const boost::shared_ptr<OvWizardData>& data);
    ~OvWizardPage() override;

    boost::shared_ptr<OvWizardData> wizardData() const { return m_wizardData; }
    static int topPanelHeight() { return 220; }

private:
    boost::shared_ptr<OvWizardData> m_wizardData;
};
