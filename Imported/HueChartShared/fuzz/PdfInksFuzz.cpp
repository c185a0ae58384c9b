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
            // separator, no format character (bidirectional controls,
            // zero-width characters, tags, ...).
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
            for (std::size_t i = 0; i < ink.name.size();) {
                const unsigned char lead = u[i];
                const int follow = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
                unsigned long code = lead & (follow == 3 ? 0x07 : follow == 2 ? 0x0F : follow == 1 ? 0x1F : 0x7F);
                for (int k = 1; k <= follow && i + std::size_t(k) < ink.name.size(); ++k)
                    code = (code << 6) | (u[i + std::size_t(k)] & 0x3F);
                i += std::size_t(follow) + 1;
                if (code == 0xAD || (code >= 0x600 && code <= 0x605) || code == 0x6DD || code == 0x70F
                    || (code >= 0x890 && code <= 0x891) || code == 0x8E2 || code == 0x180E
                    || (code >= 0x200B && code <= 0x200F) || (code >= 0x2060 && code <= 0x206F) || code == 0xFEFF
                    || (code >= 0xFFF9 && code <= 0xFFFB) || code == 0x110BD || code == 0x110CD
                    || (code >= 0x13430 && code <= 0x1343F) || (code >= 0x1BCA0 && code <= 0x1BCA3)
                    || (code >= 0x1D173 && code <= 0x1D17A) || (code >= 0xE0000 && code <= 0xE007F))
                    std::abort();
            }
        }
    } catch (const std::runtime_error&) {
    }
    close(fd);
    return 0;
}
