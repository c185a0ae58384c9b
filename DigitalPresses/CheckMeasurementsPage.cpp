#include "DigitalPresses/CheckMeasurementsPage.h"

#include "DigitalPresses/InlineMeasurementSessions.h"
#include "DigitalPresses/UnfinishedPressTasks.h"

#include "AppServices/Progress.h"
#include "AppServices/TextUtilities.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "Widgets/ScopedConnection.h"
#include "IncompleteWork/IncompleteProfileRecord.h"
#include "Models/InkLookups.h"
#include "View/NameRules.h"
#include "View/WidgetFactories.h"
#include "Widgets/Style.h"

#include <boost/make_shared.hpp>

// ---- check measurements

CheckMeasurementsPage::CheckMeasurementsPage(const DPCWizardDataPtr& data)
    : CheckProfileMeasurementsPage(inksOfInkSet(data ? data->inkSetNumber() : -1),
                                   data && data->inlineMeasurement() ? PressMeasuredMode : 0,
                                   data ? data->wizard() : nullptr),
      m_data(data)
{}

CheckMeasurementsPage::~CheckMeasurementsPage() = default;

boost::shared_ptr<Measure::Model> CheckMeasurementsPage::measuredModel()
{
    return m_data ? m_data->measureModel() : nullptr;
}

std::string CheckMeasurementsPage::chartName() { return m_data ? m_data->chartPath() : std::string(); }

bool CheckMeasurementsPage::validatePage() { return true; }

int CheckMeasurementsPage::nextId() const { return DPCPageIds::SelectProfileNamePageId; }

bool CheckMeasurementsPage::autoAdvanceOnResume()
{
    const auto record = m_data ? m_data->resumedRecord() : nullptr;
    return record && wizard() && wizard()->currentId() < record->pageId;
}
