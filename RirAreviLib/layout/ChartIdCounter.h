#pragma once
// Chart identifiers of the iSis layouts: eight hex digits from the host's
// IPv4 address (bytes in network order read as a little-endian word, zeros
// padded behind) and two from a one-byte counter file "kqrstcid.dat" in the
// temporary folder (ZQ_TMP, else TMPDIR, else /tmp), e.g. "A01A8C0005".
//
// The counter file is opened without following symbolic links, must be a
// regular file owned by the user, and its byte is read and rewritten in place
// (before any further bytes are cut off) under an exclusive lock, so
// concurrent charts never read the same value. A missing or unusable file
// starts from a random byte; a failed write is ignored.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

// 0 with the address of the first non-loopback IPv4 interface that is up,
// -1 (address untouched) when there is none.
int32_t getLocalHostAddress(uint32_t& address);

// Everything a chart identifier depends on; tests replace the parts.
struct ChartIdSources
{
    std::function<int32_t(uint32_t&)> hostAddress = getLocalHostAddress;
    std::filesystem::path tempFolder; // empty: the counter is not kept
    std::function<uint32_t()> random; // 0..32767; empty: own generator
};

// The folder the counter file lives in: ZQ_TMP, else TMPDIR, else /tmp.
std::filesystem::path chartIdTempFolder();

// Next identifier; advances the counter file.
std::string makeChartIdentifier(const ChartIdSources& sources);

// Sources of the running system, with the host-address source that
// setChartIdHostAddressSource installed (test seam, process-wide; null
// restores the real one).
ChartIdSources defaultChartIdSources();
void setChartIdHostAddressSource(int32_t (*source)(uint32_t&));

// Pseudo-random number 0..32767 from the library's own generator, seeded
// once from the system's entropy source; safe from any thread.
uint32_t chartIdRandom();
