// The print function of the wizards' proof print pages: the chart pages go
// to the proofer as jobs of a temporary workflow, one after the other, on
// the print page's progress; a failure becomes the error the page shows.
#pragma once

#include "WizardParts/PrintPage.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class ProoferPreferencesModel;
class VynWorkflow;

// Meant to run on a worker thread (the feedback print runs it in the
// background): each job's end is announced on the GUI thread.
PrintFunction makeChartProofPrintFunction(boost::shared_ptr<VynWorkflow> workflow, std::vector<std::string> chartFiles,
                                          boost::shared_ptr<ProoferPreferencesModel> preferences);
