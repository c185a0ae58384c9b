// Job tickets: creating a job for a print file (in a workflow or on its own)
// with its first keys in one ordered multi-write, starting, aborting and
// deleting jobs.
#include "KrnConnect/KrnConnection.h"
#include "KrnConnect/KrnLog.h"
#include "KrnConnect/KrnParameterList.h"
#include "KrnConnect/KrnSlots.h"

#include <chrono>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>

namespace krn {

namespace {

// Only a failed attempt that has a successor is followed by the 100 ms pause, so ten failures
// sleep 900 ms in total.
constexpr int kCreateAttempts = 10;

// The preview name: the file name without its last four characters (when
// something remains), "_", the job id, then "_%04d.jpg" for the server to
// fill in. A path without any folder keeps its extension.
std::string previewName(const std::string& path, int32_t jobId)
{
    // Both separators count, since the path may come in either style. For job 12, "/in/scan.tif"
    // gives "scan_12_%04d.jpg", while a bare "scan.tif" gives "scan.tif_12_%04d.jpg".
    auto cut = path.find_last_of("\\/");
    std::string base;
    if (cut == std::string::npos) {
        base = path;
    } else {
        base = path.substr(cut + 1);
        // Exactly four characters go, whatever they are: "scan.tiff" leaves "scan.", and a name of
        // four characters or fewer is kept whole.
        if (base.size() > 4)
            base.resize(base.size() - 4);
    }
    return base + "_" + std::to_string(jobId) + "_%04d.jpg";
}

// Shared entry check of the slots: true means the caller must return without touching the client
// library. The call is tested first, so conn->access is read only on a record that was entered.
// The line goes through "%s", so a percent sign in it is never taken as a format.
bool lost(const ClientCall& call, KrnConnection* conn, const char* line)
{
    if (call && conn->access)
        return false;
    writeLogLine(0, conn, "%s", line);
    return true;
}

// Reads one integer key. A missing table entry and a refused read both yield the fallback, so a
// caller cannot tell them from a key that really holds that value.
int32_t readInt(ComPanelTicketAccess& a, int32_t type, int32_t id, const char* key, int32_t fallback)
{
    int32_t v = fallback;
    // On a refusal the fallback is returned rather than v, because the library may have written to
    // v before it failed.
    if (!a.getParameter || !a.getParameter(a.handle, type, id, key, 2, &v, -1))
        return fallback;
    return v;
}

// False covers both a table without setParameter and a refused write. The library gets the address
// of the local copy, which is valid only during the call.
bool setInt(ComPanelTicketAccess& a, int32_t type, int32_t id, const char* key, int32_t v)
{
    return a.setParameter && a.setParameter(a.handle, type, id, key, 2, &v, -1);
}

} // namespace

// Returns the new job id, or -109.
int32_t createJobTicketWithRetries(KrnConnection* conn, const char* path, int32_t workflow)
{
    // Precondition: the caller holds an entered ClientCall and has checked access through lost();
    // neither is tested again here.
    ComPanelTicketAccess& a = *conn->access;
    int32_t id = -1;
    ComPanelTicket* job = nullptr;
    for (int attempt = 1; attempt <= kCreateAttempts; ++attempt) {
        job = a.newTicket ? a.newTicket(a.handle, KRN_TICKET_JOB, &id) : nullptr;
        // Both results are needed: a ticket without a valid id could not be addressed later, and
        // an id without a ticket gives nothing to write through.
        if (job && id >= 0)
            break;
        job = nullptr;
        writeLogLine(0, conn, "KrnCreateJob: newTicket failed, id %d, attempt %d\n", id, attempt);
        // The last failure returns here, so the code after the loop is reached only through the
        // break, with job set and id at least 0.
        if (attempt == kCreateAttempts)
            return KRN_ERR_JOB_CREATE;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    writeLogLine(2, conn, "KrnCreateJob: Create job ID %d\n", id);

    // Everything for the job is collected here first and handed over in one call at the end. The
    // append order is the order of the write, so moving a block changes the sequence the job
    // ticket receives.
    KrnParameterList list;
    list.appendString("Input/Filename", path);
    // The cast keeps the low 32 bits of the time, so 2147483648 seconds is stored as -2147483648;
    // a reader has to treat the value as unsigned.
    list.appendInt("Job/Identification/TicketCreationTime",
                   static_cast<int32_t>(static_cast<uint32_t>(std::time(nullptr))));
    list.appendInt("Workflow/PreviewType", 9021);
    // The name contains the job id, so it can only be built once newTicket has succeeded. The
    // temporary string dies with this statement, so the list must not keep the pointer.
    list.appendString("Output/Preview/Filename", previewName(path, id).c_str());
    list.appendInt("Job/Identification/Status", 1);
    // Workflow 0 counts as a real workflow and takes this branch; slotCreateJob passes -1 to get
    // the other one.
    if (workflow >= 0) {
        list.appendInt("Job/Identification/WorkflowID", workflow);
        ComPanelTicket* wf = nullptr;
        // A ticket that cannot be opened is left out and the job is still created; the same holds
        // for the printer, system and user tickets below.
        if (a.ticketOperation && a.ticketOperation(a.handle, KRN_TICKET_WORKFLOW, workflow, COMPANEL_OP_OPEN, &wf)
            && wf)
            list.copyTicketInto(*wf);
        // -1 stands for a workflow without a connected printer as well as for a failed read; in
        // both cases no printer ticket is copied.
        int32_t printer = readInt(a, KRN_TICKET_WORKFLOW, workflow, "Workflow/ConnectedPrinter/ID", -1);
        ComPanelTicket* pt = nullptr;
        if (printer != -1 && a.ticketOperation
            && a.ticketOperation(a.handle, KRN_TICKET_PRINTER, printer, COMPANEL_OP_OPEN, &pt) && pt)
            list.copyTicketInto(*pt);
    } else {
        // Without a workflow ticket to copy from, the job gets these fixed values instead.
        list.appendInt("CMM/Active", -1);
        list.appendInt("Job/Identification/WorkflowID", 0);
        list.appendInt("Workflow/DeleteInputFiles", 0);
        list.appendInt("Workflow/DeleteOutputFiles", 1);
        list.appendInt("Workflow/Processing/Priority", 0);
        list.appendInt("Input/PageCount", 1);
    }
    ComPanelTicket* system = nullptr;
    if (a.ticketOperation && a.ticketOperation(a.handle, KRN_TICKET_SYSTEM, 0, COMPANEL_OP_OPEN, &system) && system)
        list.copyTicketInto(*system);
    list.appendInt("Job/Identification/UserID", 1);
    ComPanelTicket* user = nullptr;
    if (a.ticketOperation && a.ticketOperation(a.handle, KRN_TICKET_USER, 0, COMPANEL_OP_OPEN, &user) && user)
        list.copyTicketInto(*user);

    // The keys collected above reach the job only here, so a missing entry or a refused write
    // fails the whole creation.
    if (!job->SetMultiParameter || !job->SetMultiParameter(job->handle, list.entries())) {
        writeLogLine(0, conn, "KrnCreateJob: SetMultiParameter failed for job %d\n", id);
        return KRN_ERR_JOB_CREATE;
    }
    // Read back for the log only; the value does not influence the result.
    int32_t user1 = readInt(a, KRN_TICKET_JOB, id, "Job/Identification/UserID", -1);
    writeLogLine(2, conn, "KrnCreateJob: GetIntParameter for job %d returned %d\n", id, user1);
    return id;
}

// Creates a job in an existing workflow. Exceptions end in the catch block as -121, because this
// function is called through a C table and must not let them out.
int slotCreateJobInWorkflow(KrnConnection* conn, const char* file, int32_t workflowId, int32_t* jobId)
{
    try {
        writeLogLine(2, conn, "CreateJobInWorkflow: Tiff file %s\n", file ? file : "");
        // Lives until the try block is left, so a logout on another thread cannot let the library
        // go in the middle of the creation.
        const ClientCall call(conn);
        if (lost(call, conn, "CreateJobInWorkflow: Connection lost\n"))
            return KRN_ERR_CONNECTION_LOST;
        ComPanelTicketAccess& a = *conn->access;
        ComPanelTicket* wf = nullptr;
        // Opened only to prove that the workflow exists: a bad id ends with -113 before any job
        // ticket is made. createJobTicketWithRetries opens it again for copying.
        if (!a.ticketOperation || !a.ticketOperation(a.handle, KRN_TICKET_WORKFLOW, workflowId, COMPANEL_OP_OPEN, &wf)
            || !wf) {
            writeLogLine(0, conn, "KrnCreateJob: Cannot open workflow ticket %d\n", workflowId);
            return KRN_ERR_WORKFLOW_OPEN;
        }
        int32_t id = createJobTicketWithRetries(conn, file ? file : "", workflowId);
        // Written on failure too, so the caller's variable then holds -109. After a lost
        // connection or an unopenable workflow it is left untouched.
        if (jobId)
            *jobId = id;
        if (id < 0) {
            writeLogLine(0, conn, "KrnCreateJob: Cannot create job ticket\n");
            return KRN_ERR_JOB_CREATE;
        }
        writeLogLine(2, conn, "JobTicket %d initialized\n", id);
        return KRN_OK;
    } catch (...) {
        writeLogLine(0, conn, "CreateJobInWorkflow: unknown exception\n");
        return KRN_ERR_EXCEPTION;
    }
}

// Creates a job outside any chosen workflow, then a printer ticket of its own, and links the two.
int slotCreateJob(KrnConnection* conn, const char* file, int32_t* jobId, int32_t* printerId)
{
    try {
        writeLogLine(2, conn, "KrnCreateJob: Tiff file %s\n", file ? file : "");
        const ClientCall call(conn);
        if (lost(call, conn, "KrnCreateJob: Connection lost\n"))
            return KRN_ERR_CONNECTION_LOST;
        ComPanelTicketAccess& a = *conn->access;
        int32_t id = createJobTicketWithRetries(conn, file ? file : "", -1);
        if (jobId)
            *jobId = id;
        if (id < 0) {
            writeLogLine(0, conn, "KrnCreateJob: Cannot create job ticket\n");
            return KRN_ERR_JOB_CREATE;
        }
        writeLogLine(0, conn, "KrnCreateJob: Created job ticket ID %d\n", id);
        int32_t printer = -1;
        // A refused create may have written to printer, so it is set back to -1. The job is kept
        // and the function goes on without a printer ticket.
        if (!a.ticketOperation
            || !a.ticketOperation(a.handle, KRN_TICKET_PRINTER, COMPANEL_NEW_ID, COMPANEL_OP_CREATE, &printer))
            printer = -1;
        if (printerId)
            *printerId = printer;
        writeLogLine(0, conn, "KrnCreateJob: Created printer ticket ID %d\n", printer);
        ComPanelTicket* job = nullptr;
        // Both ids have already been passed out at this point, so a caller that gets -110 still
        // knows which tickets exist.
        if (!a.ticketOperation(a.handle, KRN_TICKET_JOB, id, COMPANEL_OP_OPEN, &job) || !job) {
            writeLogLine(0, conn, "KrnCreateJob: Cannot open job ticket, printer ticket %d\n", printer);
            return KRN_ERR_JOB_OPEN;
        }
        int32_t online = 1;
        if (job->setParameter)
            job->setParameter(job->handle, "Output/Prn/Printer/OnlineState", 2, &online, -1);
        // The printer is entered in the job and in workflow 0, the workflow id such a job carries.
        // A later slotCreateJobInWorkflow with workflow 0 reads that key and copies this printer's
        // ticket.
        setInt(a, KRN_TICKET_JOB, id, "Workflow/ConnectedPrinter/ID", printer);
        setInt(a, KRN_TICKET_WORKFLOW, 0, "Workflow/ConnectedPrinter/ID", printer);
        writeLogLine(2, conn, "JobTicket %d initialized\n", id);
        return KRN_OK;
    } catch (...) {
        writeLogLine(0, conn, "CreateJob: unknown exception\n");
        return KRN_ERR_EXCEPTION;
    }
}

int slotAbortJob(KrnConnection* conn, int32_t jobId)
{
    try {
        writeLogLine(2, conn, "KrnAbortJob: Jobticket %d\n", jobId);
        const ClientCall call(conn);
        if (lost(call, conn, "KrnAbortJob: Connection lost\n"))
            return KRN_ERR_CONNECTION_LOST;
        // Zero-initialised, so fields not set here reach the server as 0.
        ComPanelRemoteBlock b{};
        b.ticketId = jobId;
        b.ticketType = KRN_TICKET_JOB;
        int rc = conn->com.remoteOperation(conn->session, "remote.job.abort", sizeof b, &b);
        writeLogLine(2, conn, "KrnAbortJob returned %d\n", rc);
        // Only a negative result is a failure; 0 and positive values both become KRN_OK.
        return rc < 0 ? KRN_ERR_ABORT : KRN_OK;
    } catch (...) {
        writeLogLine(0, conn, "AbortJob: unknown exception\n");
        return KRN_ERR_EXCEPTION;
    }
}

// A job that was never started must not be reported as started: a lost
// connection or a refused write is a failure.
int slotPrintJob(KrnConnection* conn, int32_t jobId)
{
    try {
        writeLogLine(2, conn, "KrnPrintJob: Jobticket %d\n", jobId);
        const ClientCall call(conn);
        if (lost(call, conn, "KrnPrintJob: Connection lost\n"))
            return KRN_ERR_CONNECTION_LOST;
        ComPanelTicketAccess& a = *conn->access;
        // Set before the status, because writing status 0 is what starts the job and the key
        // should be in place by then. Its failure is only logged.
        bool fromHost = setInt(a, KRN_TICKET_JOB, jobId, "Job/FromVantrel", 1);
        bool started = setInt(a, KRN_TICKET_JOB, jobId, "Job/Identification/Status", 0);
        if (!started) {
            writeLogLine(0, conn, "KrnPrintJob: Jobticket %d could not be started\n", jobId);
            // setInt does not say why a write failed, so the connection state is read anew: still
            // connected gives -107, dropped since the entry check gives -120.
            return isConnected(conn) ? KRN_ERR_WRITE : KRN_ERR_CONNECTION_LOST;
        }
        if (!fromHost)
            writeLogLine(0, conn, "Error in setting key %s.\n", "Job/FromVantrel");
        return KRN_OK;
    } catch (...) {
        writeLogLine(0, conn, "PrintJob: unknown exception\n");
        return KRN_ERR_EXCEPTION;
    }
}

int slotDeleteJob(KrnConnection* conn, int32_t jobId)
{
    try {
        writeLogLine(2, conn, "KrnDeleteJob: Jobticket %d\n", jobId);
        const ClientCall call(conn);
        if (lost(call, conn, "KrnDeleteJob: Connection lost\n"))
            return KRN_ERR_CONNECTION_LOST;
        // Done before the delete request, so notifications the deletion causes no longer find this
        // job's own callback entry.
        removeStatusCallback(conn, jobId);
        // Decides the kind of delete. A failed read also gives -1 and so leads to the plain one.
        int32_t parent = readInt(*conn->access, KRN_TICKET_JOB, jobId, "General/ParentID", -1);
        int rc;
        if (parent == -1) {
            ComPanelRemoteBlock b{};
            b.ticketId = jobId;
            b.ticketType = KRN_TICKET_JOB;
            rc = conn->com.remoteOperation(conn->session, "remote.job.delete", sizeof b, &b);
            writeLogLine(2, conn, "KrnDeleteJob job %d returned %d\n", jobId, rc);
        } else {
            // A nested job is deleted through its parent: for job 41 with parent 40 the block
            // carries parentId 40, count 1 and childId 41.
            ComPanelNestedDeleteBlock b{};
            b.size = COMPANEL_NESTED_DELETE_BLOCK_SIZE;
            b.parentId = parent;
            b.ticketType = KRN_TICKET_JOB;
            b.count = 1;
            b.childId = jobId;
            rc = conn->com.remoteOperation(conn->session, "remote.nesting.job.delete", sizeof b, &b);
            writeLogLine(2, conn, "KrnDeleteJob delete nesting %d, job %d, returned %d\n", parent, jobId, rc);
        }
        return rc < 0 ? KRN_ERR_DELETE : KRN_OK;
    } catch (...) {
        writeLogLine(0, conn, "DeleteJob: unknown exception\n");
        return KRN_ERR_EXCEPTION;
    }
}

} // namespace krn
