// Fuzz target of the PDF ink reader: any input must end in the inks read
// or a refusal (std::runtime_error), within bounds small enough that the
// seeds of deep page trees and expanding streams meet them.
#include "Imported/HueChartShared/PdfInks.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const int fd = memfd_create("job.pdf", 0);
    if (fd < 0)
        return 0;
    if (size && write(fd, data, size) != ssize_t(size)) {
        close(fd);
        return 0;
    }
    huechart::PdfInkLimits limits;
    limits.maxVisits = 100000;
    limits.maxPageTreeDepth = 64;
    limits.maxPageTreeNodes = 100000;
    limits.maxExpandedBytes = std::size_t(4) << 20;
    try {
        for (const auto& ink : huechart::readPdfInks("/proc/self/fd/" + std::to_string(fd), limits)) {
            // What is read is a name that may be shown and stored.
            for (char c : ink.name)
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                    std::abort();
        }
    } catch (const std::runtime_error&) {
    }
    close(fd);
    return 0;
}
