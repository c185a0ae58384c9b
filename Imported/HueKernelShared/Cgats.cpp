// CGATS reading through Little CMS's IT8 parser, bounded in size.
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/WideFileShared/WideFile.h"

#include <lcms2.h>

#include <algorithm>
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
    ReadRows(it8);
    valid_ = true;
    cmsIT8Free(it8);
}

namespace {

bool isProcessField(const std::string& field)
{
    return field != "SAMPLE_ID" && field != "SAMPLE_NAME" && field.rfind("LAB_", 0) != 0 && field.rfind("XYZ_", 0) != 0
           && field.rfind("SPECTRAL_", 0) != 0 && field.rfind("D_", 0) != 0;
}

} // namespace

void TCgats::ReadRows(void* handle)
{
    cmsHANDLE it8 = handle;
    char** names = nullptr;
    const int fields = cmsIT8EnumDataFormat(it8, &names);
    std::vector<int> columns;
    for (int f = 0; f < fields; ++f)
        if (names && names[f] && isProcessField(names[f]))
            columns.push_back(f);
    processColors_ = int(columns.size());
    const int l = cmsIT8FindDataFormat(it8, "LAB_L");
    const int a = cmsIT8FindDataFormat(it8, "LAB_A");
    const int b = cmsIT8FindDataFormat(it8, "LAB_B");
    hasLab_ = l >= 0 && a >= 0 && b >= 0;
    if (hasLab_) {
        columns.push_back(l);
        columns.push_back(a);
        columns.push_back(b);
    }
    for (int row = 0; row < patches_; ++row) {
        std::vector<double> values;
        for (int column : columns)
            values.push_back(cmsIT8GetDataRowColDbl(it8, row, column));
        rows_.push_back(std::move(values));
    }
}

int TCgats::GetNrProcessColors(int set) const { return set == 0 ? processColors_ : 0; }

int TCgats::GetNrSamples(int set) const { return set == 0 ? int(rows_.size()) : 0; }

int TCgats::GetCoordinates(int set, int sample, double* values) const
{
    if (set != 0 || sample < 0 || sample >= int(rows_.size()) || !values)
        return -1;
    std::copy_n(rows_[std::size_t(sample)].begin(), processColors_, values);
    return 0;
}

int TCgats::GetLab(int set, int sample, double* lab) const
{
    if (set != 0 || sample < 0 || sample >= int(rows_.size()) || !hasLab_ || !lab)
        return -1;
    std::copy_n(rows_[std::size_t(sample)].begin() + processColors_, 3, lab);
    return 0;
}

int TCgats::AddLayoutInfo(int rows, int columns, int pages, int instrument, double, double, double, double, int, int,
                          int inkSet, int, const char* originator)
{
    if (!valid_)
        return -1;
    // Keywords go right after the first line (the file identifier), where
    // any CGATS reader looks for header keywords.
    const std::size_t eol = text_.find('\n');
    if (eol == std::string::npos)
        return -1;
    std::string header;
    const auto keyword = [&header](const char* name, int value) {
        header += std::string("KEYWORD \"") + name + "\"\n" + name + ' ' + std::to_string(value) + '\n';
    };
    keyword("LAYOUT_ROWS", rows);
    keyword("LAYOUT_COLUMNS", columns);
    keyword("LAYOUT_PAGES", pages);
    keyword("LAYOUT_INSTRUMENT", instrument);
    if (inkSet >= 0 && text_.find("\nINK_SET") == std::string::npos)
        keyword("INK_SET", inkSet);
    if (originator && *originator) {
        std::string quoted;
        for (const char* c = originator; *c; ++c)
            quoted += (*c == '"' || *c == '\n') ? ' ' : *c;
        header += "ORIGINATOR \"" + quoted + "\"\n";
    }
    const std::string previous = text_;
    text_.insert(eol + 1, header);
    Parse();
    if (!valid_) {
        text_ = previous;
        Parse();
        return -1;
    }
    return 0;
}

int TCgats::SaveAs(const char* path) const
{
    if (!path || !valid_)
        return -1;
    return write_file_atomically_utf8(path, text_);
}
