// Fuzz target of the screen-file readers: any input must end in a block or
// a refusal; a block that was read is downloaded in every placement and
// screens three lines of one and of eight bits per pixel.
#include "dotsim/ScreenDownload.h"
#include "dotsim/ScreenFiles.h"
#include "dotsim/SoftScreen.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    int fd = memfd_create("screen", 0);
    if (fd < 0)
        return 0;
    if (size && write(fd, data, size) != ssize_t(size)) {
        close(fd);
        return 0;
    }
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    // Silence the refusal messages: they go to standard output.
    std::fflush(stdout);
    const int saved = dup(1);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0)
        dup2(null, 1);
    for (int rotate = 0; rotate < 2; ++rotate) {
        screen_block block;
        if (dotsim::readScreenFile(block, path.c_str(), rotate, 0) == 0 && block.header.identification != kCsbRuns) {
            // Every placement of the block: plain, reversed, rotated, both.
            for (int placement = 0; placement < 4; ++placement) {
                screen_descr d;
                dotsim::describeFromBlock(d, block, placement & 1, placement >> 1);
                if (dotsim::screenLoadThreshold(d, 255, nullptr, 0, 0, 0) != 1)
                    continue;
                // One-bit and eight-bit lines, wide enough to wrap the
                // long chains of small screens.
                std::vector<unsigned char> line(1024, 100);
                for (int bps : {1, 8}) {
                    std::vector<uint32_t> words(line.size() * size_t(bps) / 32);
                    dotsim::SoftScreen ss;
                    ss.setup(bps, nullptr);
                    dotsim::OutputLine out{words.data(), 0};
                    for (int y = 0; y < 3; ++y) {
                        ss.lineStart(&out, y, int(line.size()));
                        dotsim::Span span;
                        span.descr = &d;
                        span.source.data = line.data();
                        span.source.count = int(line.size());
                        ss.screenSpan(span, 0, int(line.size()));
                    }
                }
                dotsim::releaseBitTables(d);
            }
        }
        dotsim::releaseScreenBlock(block);
    }
    std::fflush(stdout);
    if (saved >= 0) {
        dup2(saved, 1);
        close(saved);
    }
    if (null >= 0)
        close(null);
    close(fd);
    return 0;
}
