// The checks an unfinished refine-spot-colours task passes before it is
// resumed: its strategy, ink set and profile, its press configuration and
// the Lab of every saved spot colour must still be what they were.
#pragma once

#include <boost/shared_ptr.hpp>

class QWidget;
class RefineSpotColorsRecord;

// Throws std::runtime_error with the message of the first failed check; a
// changed measurement condition of the spectrophotometer only warns over
// parent.
void validateRefineTaskForResume(QWidget* parent, const boost::shared_ptr<RefineSpotColorsRecord>& record);
