// The last page of the check-and-recalibrate wizard: what the run did.
#pragma once

#include "Proofers/CRRefinementViews.h"

class QLabel;

class CRSummaryPage : public CRWizardPage
{
public:
    explicit CRSummaryPage(CRWizardData* data);
    ~CRSummaryPage() override;

    void initializePage() override;
    int nextId() const override { return -1; }

private:
    QLabel* m_text;
};
