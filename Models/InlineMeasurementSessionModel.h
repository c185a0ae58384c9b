// The task records' questions about open inline measurement sessions, asked
// by session key of the process-wide map of open sessions, and the session
// key made from a UUID text.
#pragma once

#include "Models/InlineMeasurementSession.h"

#include <string>

// A session with the given key, not yet open.
InlineMeasurementSessionModelPtr makeInlineMeasurementSession(const std::string& key);
// Puts the session into the map of open sessions under its key.
void openInlineMeasurementSession(const InlineMeasurementSessionModelPtr& session);
void closeInlineMeasurementSession(const std::string& key);
InlineMeasurementSessionModelPtr findInlineMeasurementSessionModel(const std::string& key);
bool isInlineMeasurementSessionOpen(const std::string& key);

// The session key of a UUID text: its bytes as 32-bit little-endian words
// (nine for the 36-character form), combined with exclusive or, in decimal.
std::string inlineSessionKeyOf(const std::string& uuidText);
