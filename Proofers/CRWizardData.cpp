// The wizard's shared data and the session interface of the result views.
#include "Proofers/CRWizardData.h"

#include "Models/ProoferModel.h"

#include "Imported/HueMeasureUiShared/MeasureModel.h"

bool toleranceSwitch(const CAndRTolerances& tolerances, int metric)
{
    switch (metric) {
    case 0: return tolerances.useAverageDE;
    case 1: return tolerances.useMaximumDE;
    case 2: return tolerances.useSubstrateDE;
    case 3: return tolerances.usePrimariesDE;
    case 4: return tolerances.useGreyDE;
    default: return false;
    }
}

RecalibrationResults::~RecalibrationResults() = default;

CRWizardData::CRWizardData(WizardWithHistory* wizard, int mode) : m_wizard(wizard), m_mode(mode) {}

CRWizardData::~CRWizardData() = default;

int CRWizardData::pageId(int stage) const
{
    return stage >= 0 && stage < int(m_pageIds.size()) ? m_pageIds[std::size_t(stage)] : -1;
}

boost::shared_ptr<Measure::Model> CRWizardData::chartModel(bool checkChart) const
{
    return checkChart ? m_checkChart : m_relinearizationChart;
}

void CRWizardData::setChartModel(bool checkChart, const boost::shared_ptr<Measure::Model>& model)
{
    (checkChart ? m_checkChart : m_relinearizationChart) = model;
}
