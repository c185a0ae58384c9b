// One measurement as the measurement library hands it to the programs: the
// kernel library's Lab measurement (with its spectrum when known) and the
// name the instrument gave the sample. A chart's samples keep their measured
// Lab values in the same type, set without a kernel record.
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

    bool isEmpty() const { return !m_valid; }
    // Empty for an empty measurement.
    LabValue lab() const;
    const std::string& name() const { return m_name; }
    // Null when the values were set without a kernel record.
    const std::shared_ptr<TLABMeasurement>& labMeasurement() const { return m_measurement; }

    // The measured Lab values, null while the measurement is not valid.
    const double* measurement() const { return m_valid ? m_lab : nullptr; }
    void set(const double lab[3]);
    void clear();

private:
    std::shared_ptr<TLABMeasurement> m_measurement;
    std::string m_name;
    bool m_valid = false;
    double m_lab[3] = {0, 0, 0};
};

} // namespace Measure

Q_DECLARE_METATYPE(Measure::Measurement)
