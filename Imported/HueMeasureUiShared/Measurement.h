// One measurement as the measurement library hands it to the programs: the
// kernel library's Lab measurement (with its spectrum when known) and the
// name the instrument gave the sample.
#pragma once

#include "Imported/HueMeasureUiShared/ColorValues.h"

#include <QMetaType>

#include <memory>
#include <string>

class TLABMeasurement;

namespace Measure {

class Measurement
{
public:
    Measurement() = default;
    Measurement(const std::shared_ptr<TLABMeasurement>& measurement, const std::string& name);

    bool isEmpty() const { return !m_measurement; }
    // Empty for an empty measurement.
    LabValue lab() const;
    const std::string& name() const { return m_name; }
    const std::shared_ptr<TLABMeasurement>& labMeasurement() const { return m_measurement; }

private:
    std::shared_ptr<TLABMeasurement> m_measurement;
    std::string m_name;
};

} // namespace Measure

Q_DECLARE_METATYPE(Measure::Measurement)
