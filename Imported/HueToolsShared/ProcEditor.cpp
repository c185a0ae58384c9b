// The measurement editor over a chart's CGATS measurements.
#include "Imported/HueToolsShared/ProcEditor.h"

#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueKernelShared/LabSpace.h"
#include "Imported/HueKernelShared/Measurement.h"

#include <lcms2.h>

#include <boost/make_shared.hpp>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const double kD50[3] = {0.9642, 1.0, 0.8249};

bool isDeviceField(const char* name)
{
    static const char* const prefixes[] = {"CMYK_", "RGB_", "PC", "D_", "INK"};
    for (const char* prefix : prefixes)
        if (std::strncmp(name, prefix, std::strlen(prefix)) == 0)
            return true;
    return false;
}

} // namespace

TProcEditor::TProcEditor(const TCgats& measurements, const boost::shared_ptr<TCMSLibrary>&)
{
    const std::string& text = measurements.GetText();
    if (!measurements.IsValid() || text.empty())
        return;
    cmsHANDLE it8 = cmsIT8LoadFromMem(nullptr, text.data(), cmsUInt32Number(text.size()));
    if (!it8)
        return;
    char** names = nullptr;
    const int fields = cmsIT8EnumDataFormat(it8, &names);
    std::vector<int> device, spectral;
    int l = -1, a = -1, b = -1;
    for (int f = 0; f < fields; ++f) {
        const char* name = names[f];
        if (std::strcmp(name, "LAB_L") == 0)
            l = f;
        else if (std::strcmp(name, "LAB_A") == 0)
            a = f;
        else if (std::strcmp(name, "LAB_B") == 0)
            b = f;
        else if (std::strncmp(name, "SPECTRAL_", 9) == 0)
            spectral.push_back(f);
        else if (isDeviceField(name))
            device.push_back(f);
    }
    m_spectral = !spectral.empty();
    const int rows = int(cmsIT8GetPropertyDbl(it8, "NUMBER_OF_SETS"));
    const auto number = [&](int row, int field) {
        const char* value = cmsIT8GetDataRowCol(it8, row, field);
        return value ? std::atof(value) : 0.0;
    };
    for (int row = 0; row < rows && row < 1000000; ++row) {
        Entry entry;
        for (int f : device)
            entry.device.push_back(number(row, f) / 100.0);
        if (m_spectral) {
            std::vector<double> reflectance;
            for (int f : spectral)
                reflectance.push_back(number(row, f));
            entry.measurement = boost::make_shared<TOneMeasurement>(TOneMeasurement::FromSpectrum(reflectance));
        } else if (l >= 0 && a >= 0 && b >= 0) {
            const double lab[3] = {number(row, l), number(row, a), number(row, b)};
            double xyz[3];
            TLabSpace(kD50).LabToXYZ(lab, xyz);
            entry.measurement = boost::make_shared<TOneMeasurement>(TOneMeasurement::FromXYZ(xyz));
        }
        m_samples.push_back(std::move(entry));
    }
    cmsIT8Free(it8);
}

TProcEditor::~TProcEditor() = default;

boost::shared_ptr<TOneMeasurement> TProcEditor::GetSample(unsigned int index) const
{
    return index < m_samples.size() ? m_samples[index].measurement : nullptr;
}

void TProcEditor::SetSample(unsigned int index, TOneMeasurement* measurement)
{
    boost::shared_ptr<TOneMeasurement> owned(measurement);
    if (index < m_samples.size())
        m_samples[index].measurement = std::move(owned);
}

TOneMeasurement* TProcEditor::InterpolateBadMeasurement(const std::vector<double>& device, std::vector<double>& weights,
                                                        std::vector<double>& used) const
{
    weights.clear();
    used.clear();
    double sum[3] = {0, 0, 0}, total = 0.0;
    for (std::size_t i = 0; i < m_samples.size(); ++i) {
        const Entry& entry = m_samples[i];
        if (!entry.measurement || entry.device.size() != device.size() || device.empty())
            continue;
        double distance = 0.0;
        for (std::size_t c = 0; c < device.size(); ++c)
            distance += (entry.device[c] - device[c]) * (entry.device[c] - device[c]);
        // The bad patch itself (and any repeat of it) says nothing.
        if (distance < 1e-12)
            continue;
        double lab[3];
        entry.measurement->GetLab(0, 0, kD50, lab);
        const double weight = 1.0 / distance;
        for (int k = 0; k < 3; ++k)
            sum[k] += weight * lab[k];
        total += weight;
        weights.push_back(weight);
        used.push_back(double(i));
    }
    if (total <= 0.0)
        return nullptr;
    const double lab[3] = {sum[0] / total, sum[1] / total, sum[2] / total};
    double xyz[3];
    TLabSpace(kD50).LabToXYZ(lab, xyz);
    return new TOneMeasurement(TOneMeasurement::FromXYZ(xyz));
}
