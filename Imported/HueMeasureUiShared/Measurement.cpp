// A measurement of the measurement library: a shared Lab record, or Lab
// values of a chart's sample.
#include "Imported/HueMeasureUiShared/Measurement.h"

#include "Imported/HueKernelShared/Measurement.h"
#include "Imported/HueMeasureUiShared/ReadingSpectrum.h"

namespace Measure {

Measurement::Measurement(const std::shared_ptr<TLABMeasurement>& measurement, const std::string& name)
    : m_measurement(measurement), m_name(name)
{
    if (m_measurement) {
        m_measurement->GetLab(m_lab);
        m_valid = true;
    }
}

Measurement::Measurement(const TOneMeasurement& measurement, const std::string& name) : m_name(name)
{
    const double d50[3] = {0.9642, 1.0, 0.8249};
    measurement.GetLab(TCMS_ILLUMINANT_D50, TCMS_OBSERVER_2DEG, d50, m_lab);
    if (const double* spectrum = measurement.GetSpectralData())
        m_spectrum.assign(spectrum, spectrum + measurement.GetNrSpectralBands());
    m_valid = true;
}

const std::vector<double>& Measurement::spectrum() const
{
    if (m_measurement && !m_measurement->GetSpectrum().empty())
        return m_measurement->GetSpectrum();
    return m_spectrum;
}

bool Measurement::upgradeToSpectralMeasurement(const boost::shared_ptr<TCMSLibrary>&, const Measurement& reference)
{
    if (!m_valid || reference.empty())
        return false;
    // A reading without a spectrum gets one of its own colour, in the
    // reference's form where it has one; the reference's spectrum itself
    // would be of another colour than the reading. A colour no reflectance
    // reaches stays a reading of Lab values.
    if (spectrum().empty())
        if (const std::optional<std::vector<double>> made = reflectanceForLab(m_lab, reference.spectrum()))
            m_spectrum = *made;
    // The reference's own reference is of no use here; keep the chain short.
    auto kept = std::make_shared<Measurement>(reference);
    kept->m_reference.reset();
    m_reference = std::move(kept);
    return true;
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
