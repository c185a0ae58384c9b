// The four entry points of the renderer and the keep-ticket switch. No
// exception leaves them: whatever escapes a render is an ERR line and -1.
#include "dotsim/EntryPoints.h"

#include "dotsim/Feedback.h"
#include "dotsim/JobRun.h"
#include "dotsim/OutputSetup.h"

#include "Imported/CommonDefsShared/FileSpec.h"
#include "Imported/CommonDefsShared/LogicalNames.h"
#include "Imported/WideFileShared/WideFile.h"
#include "Imported/tessalinticket/TessalinTicket.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace dotsim {

namespace {

constexpr const char* kVersion = "DOTSIM  12.0.2";

template <typename Render>
int guarded(Render render)
{
    try {
        return render();
    } catch (const std::exception& e) {
        logf(FEEDBACK_ERROR, 0, "%s\n", *e.what() ? e.what() : "Tessalin internal error");
    } catch (...) {
        logf(FEEDBACK_ERROR, 0, "Tessalin internal error\n");
    }
    return -1;
}

void identify()
{
    logf(FEEDBACK_INFO, 0, "DOTSim identification: %s (%s)\n", kVersion, __DATE__);
    logf(FEEDBACK_INFO, 0, "Proofing started... \n");
}

} // namespace

int keepTicket(const void* ticket, bool merge)
{
    std::string text;
    if (!getenv_utf8("ZQ_TESSALIN_KEEP_TICKET", text))
        return 0;
    const int value = std::atoi(text.c_str());
    if (value <= 0)
        return value;
    std::string folder;
    // The folders are logical names: the process's own definitions count.
    if (!lognam("ZQ_TESSALIN_TMP", folder) && !lognam("ZQ_TMP", folder)) {
        logf(FEEDBACK_WARNING, 0,
             "Environment variables ZQ_TESSALIN_TMP or ZQ_TMP is not set\nTicket will not be written to a file");
        return value;
    }
    char config[256] = "", output[256] = "";
    if (merge)
        TESSALINTICKET_Get_Merge_Config_Option(static_cast<const TessalinMergeTicket*>(ticket), config, sizeof config,
                                               output, sizeof output);
    else
        TESSALINTICKET_Get_Config_Option(static_cast<const TessalinTicket*>(ticket), config, sizeof config, output,
                                         sizeof output);
    sanitiseOutputName(output);
    std::string name = fparse(output, "nam");
    // Nothing of a name may climb out of the folder.
    if (name.empty() || name == "." || name == "..")
        name = "ticket";
    const std::string path = folder + "/" + name + (merge ? ".mct" : ".tct");
    const int rc = merge
                       ? TESSALINTICKET_Write_MergeTicket(static_cast<const TessalinMergeTicket*>(ticket), path.c_str())
                       : TESSALINTICKET_Write_Ticket(static_cast<const TessalinTicket*>(ticket), path.c_str());
    if (rc == 0)
        logf(FEEDBACK_INFO, 1, "Ticket has been written to a file: %s\n", path.c_str());
    else
        logf(FEEDBACK_WARNING, 0, "Could not write ticket to a file\n");
    return value;
}

} // namespace dotsim

using namespace dotsim;

extern "C" int DotSim(char* ticketPath, void* feedback)
{
    return guarded([&] {
        TESSALINFEEDBACK_Init(feedback);
        TessalinTicket* ticket = TESSALINTICKET_New_Ticket();
        if (!ticket) {
            logf(FEEDBACK_ERROR, 0, "Error while creating the ticket object \n");
            return -1;
        }
        if (TESSALINTICKET_Read_Ticket(ticket, ticketPath) != 0) {
            logf(FEEDBACK_ERROR, 0, "Error while reading ticket from file %s\n", ticketPath ? ticketPath : "");
            TESSALINTICKET_Delete_Ticket(ticket);
            return -1;
        }
        const int result = DotSimTicketObj(ticket, feedback, nullptr);
        TESSALINTICKET_Delete_Ticket(ticket);
        return result;
    });
}

extern "C" int DotSimMerge(char* mergeTicketPath, void* feedback)
{
    return guarded([&] {
        TESSALINFEEDBACK_Init(feedback);
        TessalinMergeTicket* merge = TESSALINTICKET_Open_MergeTicket(mergeTicketPath);
        if (!merge) {
            logf(FEEDBACK_ERROR, 0, "Error while reading ticket from file %s\n",
                 mergeTicketPath ? mergeTicketPath : "");
            return -1;
        }
        const int result = DotSimTicketObjMerge(merge, feedback);
        TESSALINTICKET_Delete_MergeTicket(merge);
        return result;
    });
}

extern "C" int DotSimTicketObj(void* ticket, void* feedback, extra_dotsim_options* extra)
{
    return guarded([&] {
        TESSALINFEEDBACK_Init(feedback);
        identify();
        if (!ticket)
            return -1;
        const auto* t = static_cast<const TessalinTicket*>(ticket);
        if (keepTicket(t, false) == 2) {
            logf(FEEDBACK_INFO, 0,
                 "Since ZQ_TESSALIN_KEEP_TICKET logical is set to 2, Only ticket is generated, no proof.\n");
            return 0;
        }
        const auto* context = static_cast<const FeedbackContext*>(feedback);
        const int result = TESSALINTICKET_Get_Separated_Output(t) ? renderSeparated(t, context, extra)
                                                                  : renderComposite(t, context, extra);
        std::fflush(stdout);
        return result;
    });
}

extern "C" int DotSimTicketObjMerge(void* mergeTicket, void* feedback)
{
    return guarded([&] {
        TESSALINFEEDBACK_Init(feedback);
        identify();
        if (!mergeTicket)
            return -1;
        const auto* m = static_cast<const TessalinMergeTicket*>(mergeTicket);
        if (keepTicket(m, true) == 2) {
            logf(FEEDBACK_INFO, 0,
                 "Since ZQ_TESSALIN_KEEP_TICKET logical is set to 2, Only ticket is generated, no proof.\n");
            return 0;
        }
        const auto* context = static_cast<const FeedbackContext*>(feedback);
        const int result = TESSALINTICKET_Get_Merge_Separated_Output(m) ? renderMergedSeparated(m, context)
                                                                        : renderMergedComposite(m, context);
        std::fflush(stdout);
        return result;
    });
}
