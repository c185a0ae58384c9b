// One measurement as the measurement library hands it to the programs: the
// kernel library's Lab measurement (with its spectrum when known) and the
// name the instrument gave the sample. A chart's samples keep their measured
// Lab values in the same type, set without a kernel record.
#pragma once

#include "Imported/HueMeasureUiShared/ColorValues.h"

#include <QMetaType>

#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>
#include <vector>

class TLABMeasurement;
class TOneMeasurement;
struct TCMSLibrary;

namespace Measure {

class Measurement
{
public:
    Measurement() = default;
    Measurement(const std::shared_ptr<TLABMeasurement>& measurement, const std::string& name);
    // A measurement of a stored one (Lab under D50, 2 degrees, with its
    // spectrum when it has one).
    Measurement(const TOneMeasurement& measurement, const std::string& name);

    bool empty() const { return !m_valid; }
    // Empty for an empty measurement.
    LabValue lab() const;
    const std::string& name() const { return m_name; }
    // Null when the values were set without a kernel record.
    const std::shared_ptr<TLABMeasurement>& labMeasurement() const { return m_measurement; }

    // The measured Lab values, null while the measurement is not valid.
    const double* measurement() const { return m_valid ? m_lab : nullptr; }
    void set(const double lab[3]);
    void clear();

    // Device values of the sample the measurement was taken of.
    void setDeviceValues(const std::vector<double>& values) { m_device = values; }
    const std::vector<double>& deviceValues() const { return m_device; }
    // The reflectance spectrum: the kernel record's, else one made by
    // upgradeToSpectralMeasurement; empty when none.
    const std::vector<double>& spectrum() const;
    // Keeps the reference with the measurement and, when the measurement
    // has no spectrum of its own, gives it one of the measured colour (the
    // reference's spectrum corrected to the reading where the reference has
    // one, see reflectanceForLab); the Lab values stay those measured.
    // False for an empty measurement or reference. The library is accepted
    // and not used here.
    bool upgradeToSpectralMeasurement(const boost::shared_ptr<TCMSLibrary>& library, const Measurement& reference);
    const std::shared_ptr<const Measurement>& reference() const { return m_reference; }

private:
    std::shared_ptr<TLABMeasurement> m_measurement;
    std::string m_name;
    bool m_valid = false;
    double m_lab[3] = {0, 0, 0};
    std::vector<double> m_device;
    std::vector<double> m_spectrum;
    std::shared_ptr<const Measurement> m_reference;
};

} // namespace Measure

Q_DECLARE_METATYPE(Measure::Measurement)
