// The proof-job built-ins: a script proofs a file on a proof-server
// workflow; the job runs on a proof thread under a time-out watch and its
// outcome is posted back to the host as a script statement.
#pragma once

#include "Imported/plugkit/Plugkit.h"

#include <string>

namespace bltin {

pk_value makeProof(int argc, pk_value* top);
pk_value cancelProof(int argc, pk_value* top);

// The statement that posts a job's outcome (state 4 to 8) to the host.
std::string outcomeStatement(int code, const char* message);

} // namespace bltin
