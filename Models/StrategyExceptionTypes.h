// The program's code for the option of a strategy exception and its
// mapping onto the colour-management library's options; the measured Lab
// of an exception.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

using ExceptionType = std::int32_t;

// -1 -> 0, 0 -> 4, 1 -> 6, 2 -> 10, 3 -> 13, 4 -> 8, 5 -> 9, 6 -> 13,
// 7 -> 12, anything else -> 4.
int toColTransfInkOption(ExceptionType type);
// The reverse; a library option outside the table logs
// "Unrecognised exception type: " and gives 8.
ExceptionType fromColTransfInkOption(int option);
// Whether an exception of the type carries explicit ink values.
bool exceptionTypeHasCustomValues(ExceptionType type);

struct ExceptionMeasuredLab
{
    std::vector<double> lab = std::vector<double>(3, 0.0); // L*, a*, b*
    int kind = 1;                                          // 0 measured Lab present, 1 none
};

// The Lab of output-ink values of which some exceed 1.0 (double strike):
// the values are split into layers of at most 100 % each (layer j holds
// what lies above j), each layer and the bare paper are converted by toLab
// (device values, 1.0 = no ink), and the layers' colours are combined.
// layers, when given, receives each layer's device values. False when a
// conversion fails.
using DeviceToLab = std::function<bool(const std::vector<double>& device, double* lab)>;
bool layeredInkValuesToLab(const std::vector<double>& values, const DeviceToLab& toLab, double* lab,
                           std::vector<std::vector<double>>* layers = nullptr);
