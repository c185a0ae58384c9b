// The two inputs a peer controls: bytes for the data stream and text for the
// human-readable reader. Each entry takes one input and must neither crash,
// hang nor leak, whatever the bytes.
#pragma once

#include <cstddef>
#include <cstdint>

void FuzzBinaryUnpacking(const uint8_t* data, size_t size);
void FuzzHumanReadableReading(const uint8_t* data, size_t size);
