// A page's measuring, driven through the meter's listening and measuring
// state.
#include "Imported/HueMeasureUiShared/MeasureController.h"

#include "Imported/HueMeasureUiShared/Meter.h"

namespace Measure {

Controller::Controller() = default;

Controller::~Controller()
{
    if (m_active)
        deactivate();
}

void Controller::activate()
{
    m_active = true;
    Meter::instance()->setListenForMeasurement(true);
}

void Controller::deactivate()
{
    m_active = false;
    Meter::instance()->setListenForMeasurement(false);
}

void Controller::stop() { Meter::instance()->setMeasuring(false); }

} // namespace Measure
