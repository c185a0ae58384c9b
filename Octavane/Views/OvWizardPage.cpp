/*
 * Stores the wizard's shared work data in a page built without a parent.
 */
#include "Octavane/Views/OvWizardPage.h"

#include "Octavane/OvWizardData.h"

OvWizardPage::OvWizardPage(const boost::shared_ptr<OvWizardData>& data)
    : WizardWithHistoryPage(nullptr), m_wizardData(data)
{}

OvWizardPage::~OvWizardPage() = default;
