// CGATS reading through Little CMS's IT8 parser, bounded in size.
#include "Imported/HueKernelShared/Cgats.h"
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
    valid_ = true;
    cmsIT8Free(it8);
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
