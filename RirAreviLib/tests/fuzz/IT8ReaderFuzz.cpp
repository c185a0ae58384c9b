// Fuzz target of the IT8/CGATS readers: every reader of the record runs on
// the input, which must end in a result or one of the documented errors;
// anything else (a crash, a sanitizer report, another exception) is a fault.

#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/cgats/IT8Data.h"
#include "RirAreviLib/cgats/ReferenceColorModes.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

// The caught types are swallowed. Another exception type leaves this function, passes through the
// fuzz entry point and ends the process, which the fuzzer records as a finding.
template <class Call>
void expectDocumentedOutcome(Call call)
{
    try {
        call();
    } catch (eColorCtrlErrors) {
    } catch (const std::out_of_range&) {
    } catch (const std::length_error&) {
    }
}

template <class Writer>
void readAs(const std::string& path)
{
    expectDocumentedOutcome([&] {
        IT8Data record;
        std::vector<typename Writer::Value> list;
        record.readReferenceColors<Writer>(path.c_str(), list);
        // std::abort raises no exception, so the wrapper around this lambda cannot swallow a wrong
        // count. A reader that throws skips this check.
        if (int(list.size()) != record.numberOfSets)
            std::abort();
    });
}

// Works on whatever readFile left behind, be it filled, half filled or empty. The calls without
// the wrapper must not throw at all, even for an index outside the record.
void exerciseRecord(const IT8Data& record)
{
    bool flags[16] = {};
    findReferenceColorModes(record, &flags[0], &flags[1], &flags[2], &flags[3], &flags[4], &flags[5], &flags[6],
                            &flags[7], &flags[8], &flags[9], &flags[10], &flags[11], &flags[12], &flags[13], &flags[14],
                            &flags[15]);
    // Caps the work per input. Both ends of the loop are inclusive: 3 sets give indexes -1 to 3,
    // one outside on each side, while above 64 sets the upper index stays inside the record.
    const int sets = std::min<int>(record.numberOfSets, 64);
    for (int set = -1; set <= sets; ++set) {
        for (int field = -1; field <= int(record.fieldColumn.size()); ++field)
            expectDocumentedOutcome([&] { (void)record.getCell(set, field); });
        for (int c = -1; c <= 8; ++c) {
            (void)record.getChannelValue(set, c);
            (void)record.getRGBValue(set, c);
            (void)record.getLabValue(set, c);
        }
        expectDocumentedOutcome([&] { (void)record.getChartColor(set); });
        expectDocumentedOutcome([&] { (void)record.getLabColor(set, record.labColumn[0], record.labColumn[1], 99); });
        expectDocumentedOutcome([&] { (void)record.getRGBColor(set, record.rgbColumn[0], -1, 1 << 30); });
        for (const auto& entry : record.fieldColumn)
            (void)record.getExtraChannel(set, entry.first);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The readers take a path: hand them an in-memory file.
    const int fd = memfd_create("it8fuzz", 0);
    if (fd < 0)
        return 0;
    std::size_t written = 0;
    // write may take fewer bytes than asked, so the loop goes on from where it stopped. After an
    // error the readers get the part written so far.
    while (written < size) {
        const ssize_t n = write(fd, data + written, size - written);
        if (n <= 0)
            break;
        written += std::size_t(n);
    }
    // Opening this path gives each reader its own position at the start of the data, although the
    // writes left fd at the end. fd has to stay open until the last reader is done.
    const std::string path = "/proc/self/fd/" + std::to_string(fd);

    {
        IT8Data record;
        expectDocumentedOutcome([&] { record.readFile(path.c_str()); });
        exerciseRecord(record);
        std::vector<std::string> custom;
        expectDocumentedOutcome([&] { (void)record.readHeader(path.c_str(), custom); });
    }
    readAs<RirAreviLib::ref::CMYKWriter>(path);
    readAs<RirAreviLib::ref::CMYKOWriter>(path);
    readAs<RirAreviLib::ref::CMYKOGWriter>(path);
    readAs<RirAreviLib::ref::CMYKRGBWriter>(path);
    readAs<RirAreviLib::ref::LabWriter>(path);
    readAs<RirAreviLib::ref::RGBWriter>(path);
    readAs<RirAreviLib::ref::SpotColorWriter>(path);
    expectDocumentedOutcome([&] {
        IT8Data record;
        std::vector<ChartColor> list;
        record.readReferenceChartColors(path.c_str(), list);
    });
    close(fd);
    return 0;
}
