// The layout kind of a chart, read from the keywords of its header.
#include "Imported/HueKernelShared/CgatsLayoutKind.h"

#include "Imported/HueKernelShared/Cgats.h"

#include <cstdlib>
#include <string>

bool TCgatsIsVantrelLayout(const TCgats& chart)
{
    if (!chart.IsValid())
        return false;
    static const std::string kKeyword = "LAYOUT_INSTRUMENT";
    const std::string& text = chart.GetText();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        // Only the header counts: the data block may hold any text.
        if (text.compare(start, 10, "BEGIN_DATA") == 0)
            return false;
        if (text.compare(start, kKeyword.size(), kKeyword) == 0 && start + kKeyword.size() < end
            && (text[start + kKeyword.size()] == ' ' || text[start + kKeyword.size()] == '\t'))
            return std::atoi(text.substr(start + kKeyword.size(), end - start - kKeyword.size()).c_str()) == 1;
        start = end + 1;
    }
    return false;
}
