// A measurement of the measurement library: a shared, immutable Lab record.
#include "Imported/HueMeasureUiShared/Measurement.h"

#include "Imported/HueKernelShared/Measurement.h"

namespace Measure {

Measurement::Measurement(const std::shared_ptr<TLABMeasurement>& measurement, const std::string& name)
    : m_measurement(measurement), m_name(name)
{}

LabValue Measurement::lab() const
{
    if (!m_measurement)
        return {};
    double lab[3];
    m_measurement->GetLab(lab);
    return {lab[0], lab[1], lab[2]};
}

} // namespace Measure
