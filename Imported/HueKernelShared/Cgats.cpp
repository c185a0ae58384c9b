// CGATS reading through Little CMS's IT8 parser, bounded in size.
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueKernelShared/LabSpace.h"
#include "Imported/WideFileShared/WideFile.h"

#include <lcms2.h>

#include <fstream>
#include <iterator>
#include <sys/stat.h>

TCgats::TCgats(const char* path)
{
    struct stat st
    {};
    errorText_ = "Could not read CGATS file";
    if (!path || ::stat(path, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > (16 << 20))
        return;
    std::ifstream in(path, std::ios::binary);
    text_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad() || text_.size() != std::size_t(st.st_size))
        return;
    Parse();
}

TCgats TCgats::FromText(const std::string& text)
{
    TCgats chart;
    chart.errorText_ = "Could not read CGATS file";
    if (text.empty() || text.size() > (16u << 20))
        return chart;
    chart.text_ = text;
    chart.Parse();
    return chart;
}

void TCgats::Parse()
{
    cmsHANDLE it8 = cmsIT8LoadFromMem(nullptr, text_.data(), cmsUInt32Number(text_.size()));
    if (!it8) {
        errorText_ = "Not a CGATS file";
        return;
    }
    errorText_.clear();
    double sets = cmsIT8GetPropertyDbl(it8, "NUMBER_OF_SETS");
    patches_ = sets > 0 && sets < 1e6 ? int(sets) : 0;
    if (cmsIT8GetProperty(it8, "INK_SET"))
        inkSet_ = int(cmsIT8GetPropertyDbl(it8, "INK_SET"));
    // The rows as far as the table holds them.
    const char* const device[] = {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"};
    const char* const lab[] = {"LAB_L", "LAB_A", "LAB_B"};
    const char* const xyz[] = {"XYZ_X", "XYZ_Y", "XYZ_Z"};
    auto column = [&](const char* field) { return cmsIT8FindDataFormat(it8, field); };
    const double d50[3] = {0.9642, 1.0, 0.8249};
    for (int row = 0; row < patches_; ++row) {
        Sample sample;
        for (int i = 0; i < 4; ++i)
            if (column(device[i]) >= 0)
                sample.device[size_t(i)] = cmsIT8GetDataRowColDbl(it8, row, column(device[i]));
        if (column(lab[0]) >= 0 && column(lab[1]) >= 0 && column(lab[2]) >= 0) {
            double values[3];
            for (int i = 0; i < 3; ++i)
                values[i] = cmsIT8GetDataRowColDbl(it8, row, column(lab[i]));
            TLabSpace(d50).LabToXYZ(values, sample.xyz.data());
            sample.hasXyz = true;
        } else if (column(xyz[0]) >= 0 && column(xyz[1]) >= 0 && column(xyz[2]) >= 0) {
            for (int i = 0; i < 3; ++i)
                sample.xyz[size_t(i)] = cmsIT8GetDataRowColDbl(it8, row, column(xyz[i])) / 100.0;
            sample.hasXyz = true;
        }
        samples_.push_back(sample);
    }
    valid_ = true;
    cmsIT8Free(it8);
}

bool TCgats::GetCoordinates(int table, int sample, double values[4]) const
{
    if (table != 0 || sample < 0 || sample >= int(samples_.size()) || !values)
        return false;
    for (int i = 0; i < 4; ++i)
        values[i] = samples_[size_t(sample)].device[size_t(i)];
    return true;
}

TOneMeasurement* TCgats::GetMeasurement(int table, int sample, int, int, const TMeasGeom&) const
{
    if (table != 0 || sample < 0 || sample >= int(samples_.size()) || !samples_[size_t(sample)].hasXyz)
        return nullptr;
    return new TOneMeasurement(TOneMeasurement::FromXYZ(samples_[size_t(sample)].xyz.data()));
}

int TCgats::SaveAs(const char* path) const
{
    if (!path || !valid_)
        return -1;
    return write_file_atomically_utf8(path, text_);
}
