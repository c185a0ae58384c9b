// A measurement of the measurement library: a shared Lab record, or Lab
// values of a chart's sample.
#include "Imported/HueMeasureUiShared/Measurement.h"

#include "Imported/HueKernelShared/Measurement.h"

namespace Measure {

Measurement::Measurement(const std::shared_ptr<TLABMeasurement>& measurement, const std::string& name)
    : m_measurement(measurement), m_name(name)
{
    if (m_measurement) {
        m_measurement->GetLab(m_lab);
        m_valid = true;
    }
}

LabValue Measurement::lab() const
{
    if (!m_valid)
        return {};
    return {m_lab[0], m_lab[1], m_lab[2]};
}

void Measurement::set(const double lab[3])
{
    m_measurement.reset();
    for (int i = 0; i < 3; ++i)
        m_lab[i] = lab[i];
    m_valid = true;
}

void Measurement::clear()
{
    m_measurement.reset();
    m_valid = false;
}

} // namespace Measure
