// Printing a chart on a proofer through the proof server: the temporary
// workflow of the proofer's output device, and the one print step that
// writes the chart's pages into the proofer's hot folder and sends them.
#pragma once

#include <boost/shared_ptr.hpp>

#include <string>

class ChartInstance;
class ProoferModel;
class ProoferPreferencesModel;
class Progress;
class VynWorkflow;

// A temporary proof-server workflow for the proofer's output device with
// the device's workflow settings; empty without a proof-server connection.
boost::shared_ptr<VynWorkflow> makeProoferTemporaryWorkflow(const boost::shared_ptr<ProoferModel>& proofer);

// Writes the chart as PDF pages named fileName into the proofer's hot
// folder, then sends them through the workflow as jobs that wait for the
// printed sheet; progress runs from 20 to 100. A cancel while writing
// removes the pages with the reference file and previews beside them and
// answers false. Throws std::runtime_error with the reason of a failure.
bool sendChartToProofServer(ChartInstance& chart, const ProoferModel& proofer, const std::string& folder,
                            const std::string& fileName, const boost::shared_ptr<ProoferPreferencesModel>& preferences,
                            const boost::shared_ptr<VynWorkflow>& workflow, Progress* progress);
