#pragma once
// Moves a finished chart page into place without replacing a file that
// already stands at the target; false when it cannot.
#include <string>

bool moveChartFile(const std::string& from, const std::string& to);
