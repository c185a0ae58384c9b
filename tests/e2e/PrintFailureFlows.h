// The scenarios of the print-failure flows (PrintFailureFlows_tests.cpp),
// for the wizard tests' driven runs to find by name.
#pragma once

#include "tests/e2e/WizardDriver.h"

#include <string>

namespace e2e {

// The scenario of the name into out; false for a name that is none of them.
bool printFailureScenario(const std::string& name, Scenario* out);

} // namespace e2e
