// The checks an unfinished refine-spot-colours task passes before it is
// resumed: its strategy, ink set and profile, its press configuration and
// the Lab of every saved spot colour must still be what they were.
#pragma once

#include <boost/shared_ptr.hpp>

class InkModel;
class QString;
class QWidget;
class RefineSpotColorRecord;
class RefineSpotColorsRecord;

// Throws std::runtime_error with the message of the first failed check; a
// changed measurement condition of the spectrophotometer only warns over
// parent.
void validateRefineTaskForResume(QWidget* parent, const boost::shared_ptr<RefineSpotColorsRecord>& record);

// The ink of a spot colour the task saved; empty when the ink books no
// longer hold it, with missing set to the page error that names it.
boost::shared_ptr<InkModel> findRecordedInk(const boost::shared_ptr<RefineSpotColorRecord>& entry, QString& missing);
