// The output set-up of a job: the ticket's configuration read into the
// output settings and the output module started for it.
#pragma once

class CDictContainerFactory;
class CStringKeyDict;
struct FeedbackContext;
struct OutputJob;
struct OutputModule;
struct TessalinMergeTicket;
struct TessalinTicket;
struct extra_dotsim_options;

namespace dotsim {

// Characters a file name cannot carry (folder separators, drive colon,
// wildcards, quotes, pipes, vertical tab) become "_", in place.
void sanitiseOutputName(char* name);

// One proof ticket: settings (zero-filled by the caller) from its
// configuration, the module started. 0 or -1.
int setUpJobOutput(const TessalinTicket* ticket, OutputJob* settings, OutputModule* module,
                   CStringKeyDict** jobSettings, CDictContainerFactory* factory, const FeedbackContext* feedback,
                   const extra_dotsim_options* extraOptions);
// The same for a merge ticket.
int setUpMergeOutput(const TessalinMergeTicket* ticket, OutputJob* settings, OutputModule* module,
                     CStringKeyDict** jobSettings, CDictContainerFactory* factory, const FeedbackContext* feedback);

} // namespace dotsim
