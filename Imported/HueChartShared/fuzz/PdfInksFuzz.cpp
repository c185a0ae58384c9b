// Fuzz target of the PDF ink reader: any input must end in the inks read
// or a refusal (std::runtime_error), within bounds small enough that the
// seeds (deep and wide page trees, expanding streams, long or crafted
// cross-reference chains, many object streams) meet them.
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
    limits.maxPageTreeNodes = 1000;
    limits.maxExpandedBytes = std::size_t(4) << 20;
    limits.maxCrossReferenceSections = 64;
    limits.maxObjects = 100000;
    limits.maxObjectStreams = 100;
    limits.maxPackedValues = 100000;
    try {
        for (const auto& ink : huechart::readPdfInks("/proc/self/fd/" + std::to_string(fd), limits)) {
            // What is read is a name that may be shown and stored: no
            // control character, none of C1 (NEL), no line or paragraph
            // separator, no bidirectional control.
            for (char c : ink.name)
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                    std::abort();
            const auto* u = reinterpret_cast<const unsigned char*>(ink.name.data());
            for (std::size_t i = 0; i + 1 < ink.name.size(); ++i) {
                const unsigned char third = i + 2 < ink.name.size() ? u[i + 2] : 0;
                if ((u[i] == 0xC2 && u[i + 1] <= 0x9F) || (u[i] == 0xD8 && u[i + 1] == 0x9C)
                    || (u[i] == 0xE2 && u[i + 1] == 0x80 && (third == 0x8E || third == 0x8F))
                    || (u[i] == 0xE2 && u[i + 1] == 0x80 && third >= 0xA8 && third <= 0xAE)
                    || (u[i] == 0xE2 && u[i + 1] == 0x81 && third >= 0xA6 && third <= 0xA9))
                    std::abort();
            }
        }
    } catch (const std::runtime_error&) {
    }
    close(fd);
    return 0;
}
