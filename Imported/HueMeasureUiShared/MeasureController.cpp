// A page's measuring, acting on the meter's listening and measuring state.
#include "Imported/HueMeasureUiShared/MeasureController.h"

#include "Imported/HueMeasureUiShared/Meter.h"

namespace Measure {

Controller::Controller() = default;

Controller::~Controller()
{
    if (m_active)
        deactivate();
}

void Controller::activate() { m_active = true; }

void Controller::deactivate()
{
    m_active = false;
    Meter::instance()->setListenForMeasurement(false);
}

void Controller::stop() { Meter::instance()->setMeasuring(false); }

} // namespace Measure
