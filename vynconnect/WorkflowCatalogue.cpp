// The workflows of a server: the user's list, classification (type and
// state) and the fixed attribute table of a workflow.
#include "vynconnect/ConnectionSlots.h"
#include "vynconnect/ExportGuard.h"
#include "vynconnect/Lookups.h"
#include "vynconnect/VynConnect.h"

#include <algorithm>
#include <cstdio>
#include <climits>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

using namespace vyn;

namespace {

// Answers questions about the workflows of one server: which ones exist, which the user sees, and
// the type, state and attributes of a single one. The exports run inside guarded, directly or
// through the function they forward to, and read ticket parameters through the slot's dll, where 0
// means success. List functions walk workflowIds and filter by name; questions about one workflow
// go through findWorkflow, which fills a Found. Text tables are blocks of fixed-size rows, reached
// through a pointer to the block's start. Nothing is kept here between calls.
constexpr int32_t kWf = KRN_TICKET_WORKFLOW;
constexpr int32_t kPrn = KRN_TICKET_PRINTER;

// The mark may stand anywhere in the name and its case counts: "Proofer-VantrelInternal2" is
// internal, "Proofer-vantrelinternal" is not.
bool isInternalWorkflow(const char* name)
{
    for (const char* mark : {"-VantrelInternal", "Vyn Linearization", "Tressel Linearization", "Vantrel Linearization"})
        if (std::strstr(name, mark))
            return true;
    return false;
}

// An empty list stands both for a server without workflows and for a failed read, so callers
// cannot tell the two apart.
std::vector<int32_t> workflowIds(CDllInterface& d)
{
    int count = d.GetTicketCount(kWf);
    if (count <= 0)
        return {};
    std::vector<int32_t> ids(static_cast<size_t>(count), 0);
    if (d.GetTicketIDs(kWf, ids.data(), count) != 0)
        return {};
    return ids;
}

// The parameter is a reference to an array of exactly 512, so sizeof gives the real capacity; with
// a plain pointer it would give the pointer's size.
bool readName(CDllInterface& d, int32_t id, char (&name)[512])
{
    name[0] = '\0';
    return d.GetStringParameter(kWf, id, "Workflow/Name", name, sizeof name, 0) == 0;
}

// Asks through the export by name, so each call makes its own slot and workflow look-up. A failed
// look-up counts as not connected.
bool connectedToFirstUser(const char* name, const char* server)
{
    bool connected = false;
    return VynConnect_getConnectedToFirstUser(name, &connected, server) == 1 && connected;
}

// Strictly less leaves room for the terminating zero: at size 8 a name of 7 characters fits and
// one of 8 does not. Empty names never fit, so they get no row.
bool fits(const char* name, int size) { return *name && std::strlen(name) < static_cast<size_t>(size); }

// The rows lie back to back from *rows, and rows[1] is never read: row 3 at size 256 starts at
// byte 768. Both factors are widened first so that the product is not computed in int.
char* rowAt(char** rows, int size, int i) { return *rows + static_cast<size_t>(i) * static_cast<size_t>(size); }

// Copies text into a row of `size` bytes, cut to fit.
void putCut(char* row, int size, const char* text)
{
    // Needs size of at least 1, because size - 1 would wrap around for 0; attributes checks this
    // before it gets here.
    size_t n = std::min(std::strlen(text), static_cast<size_t>(size) - 1);
    std::memcpy(row, text, n);
    row[n] = '\0';
}

// Keeps the slot together with the ticket id so that the id is used with the dll it came from. d()
// dereferences the slot unchecked and may be called only after findWorkflow has returned true.
struct Found
{
    SlotUse slot;
    int wf = -1;
    CDllInterface& d() const { return *slot.dll; }
};

// A slot alone is not enough, it must also be connected. Ticket id 0 counts as found; only
// negative ids mean that there is no such workflow.
bool findWorkflow(Found& f, const char* workflow, const char* server)
{
    f.slot = useSlot(server, 0, true);
    if (!f.slot || !f.slot.connected)
        return false;
    f.wf = workflowId(f.slot, workflow);
    return f.wf >= 0;
}

// Gathers all the values first and writes the rows last, so bad arguments or an unknown workflow
// leave both tables untouched. A value whose getter fails becomes an empty text and the result is
// still 14. The caller must provide 14 rows of size bytes in names and in values.
int attributes(const char* fn, bool ui, const char* workflow, char** names, char** values, int size, const char* server)
{
    return guarded(fn, 0, [&] {
        Found f;
        if (!names || !*names || !values || !*values || size <= 0 || !workflow || !findWorkflow(f, workflow, server))
            return 0;
        // clang-format off
        static const char* const plain[14] = {"Configuration", "OutputType",        "Output To",  "Manufacturer",
                                              "ProoferType",   "Resolution",        "ProoferResolution",
                                              "HalftoneMode",  "LinearizationFile", "PaperTray",  "Paper Format",
                                              "PaperWidth",    "PaperHeight",       "Refinement"};
        // Entry i names the same attribute here, in plain and in value, so the three must be
        // reordered together. The labels differ by more than the colon: "Paper Format" becomes
        // "Papersize:".
        static const char* const uiNames[14] = {"Configuration:", "OutputType:",        "Output to:",  "Manufacturer:",
                                                "ProoferType:",   "Resolution:",        "ProoferResolution:",
                                                "HalftoneMode:",  "LinearizationFile:", "PaperTray:",  "Papersize:",
                                                "Paper Width:",   "Paper Height:",      "Refinement:"};
        // clang-format on
        // Getters write up to 512 bytes whatever the row size.
        std::vector<char> buffer(std::max(size, 1024), '\0');
        char* b = buffer.data();
        std::string value[14];
        // The getter runs as the argument, before this body, so b already holds its text when it
        // is copied here.
        auto get = [&](int ok) { return ok == 1 ? std::string(b) : std::string(); };
        value[0] = workflow;
        value[1] = "E Printer";
        value[2] = "Device";
        // The buffer is wiped before each getter that shares it, so text of an earlier getter
        // cannot turn up under the next attribute.
        std::fill(buffer.begin(), buffer.end(), '\0');
        value[3] = get(VynConnect_getVynOption_Manufacturer(workflow, b, server));
        std::fill(buffer.begin(), buffer.end(), '\0');
        value[4] = get(VynConnect_getVynOption_Model(workflow, b, server));
        double x = 0, y = 0;
        // One number stands for both axes, the larger one without its fraction: 720 by 1440 gives
        // "1440". If the read fails the value stays empty.
        if (VynConnect_getResolution(workflow, &x, &y, server) == 1) {
            char t[32];
            std::snprintf(t, sizeof t, "%d", static_cast<int>(std::max(x, y)));
            value[5] = t;
        }
        std::fill(buffer.begin(), buffer.end(), '\0');
        value[6] = get(VynConnect_getVynOption_PRNResolution(workflow, b, server));
        std::fill(buffer.begin(), buffer.end(), '\0');
        value[7] = get(VynConnect_getVynOption_HalftoneMode(workflow, b, server));
        // The path is read whole and then cut to the row.
        std::vector<char> path(2048, '\0');
        if (VynConnect_getVynOption_QlfFile(workflow, path.data(), static_cast<int>(path.size()), server) == 1)
            value[8] = path.data();
        std::fill(buffer.begin(), buffer.end(), '\0');
        value[9] = get(VynConnect_getPaperTray(workflow, b, server));
        char media[512] = "";
        double w = 0, h = 0;
        // Media name, width and height come from one call, so these three values are filled
        // together or stay empty together. Sizes lose their fraction: 609.6 becomes "609".
        if (VynConnect_getMediaset(workflow, media, &w, &h, server) == 1) {
            char t[32];
            value[10] = media;
            std::snprintf(t, sizeof t, "%d", static_cast<int>(w));
            value[11] = t;
            std::snprintf(t, sizeof t, "%d", static_cast<int>(h));
            value[12] = t;
        }
        std::fill(buffer.begin(), buffer.end(), '\0');
        value[13] = get(VynConnect_getRefinement(workflow, b, server));
        // The count must agree with value, plain and uiNames, and with what
        // VynConnect_getNbrAttributes reports.
        for (int i = 0; i < 14; ++i) {
            putCut(rowAt(names, size, i), size, ui ? uiNames[i] : plain[i]);
            putCut(rowAt(values, size, i), size, value[i].c_str());
        }
        return 14;
    });
}

} // namespace

extern "C" {

// The return value says whether the workflow could be looked up, *connected holds the answer. A
// workflow without the user therefore gives 1 and false.
int VynConnect_getConnectedToFirstUser(const char* workflow, bool* connected, const char* server)
{
    return guarded("VynConnect_getConnectedToFirstUser", 0, [&] {
        Found f;
        if (!connected || !findWorkflow(f, workflow, server))
            return 0;
        *connected = false;
        // The connected users are read by position; the first position that cannot be read ends
        // the list, and at most 100 are tried.
        for (int pos = 0; pos < 100; ++pos) {
            int32_t user = 0;
            if (f.d().GetIntParameter(kWf, f.wf, "Workflow/ConnectedUser/ID", &user, pos) != 0)
                break;
            // Id 1 is also the user that VynConnect_makeWorkflowForDevice links its new workflows
            // with.
            if (user == 1) {
                *connected = true;
                break;
            }
        }
        return 1;
    });
}

// Row size plays no part here, so this count can be higher than the number of rows
// VynConnect_getWorkflowNames fills: that one also leaves out empty names and names too long for a
// row.
int VynConnect_getNbrWorkflows(const char* server)
{
    return guarded("VynConnect_getNbrWorkflows", 0, [&] {
        SlotUse slot = useSlot(server, 0, true);
        if (!slot || !slot.connected)
            return 0;
        int n = 0;
        for (int32_t id : workflowIds(*slot.dll)) {
            char name[512];
            if (readName(*slot.dll, id, name) && !isInternalWorkflow(name) && connectedToFirstUser(name, server))
                ++n;
        }
        return n;
    });
}

// Sets no row limit, so the block must have room for every name that qualifies. A caller that
// knows its row count can pass it to the bounded variant.
int VynConnect_getWorkflowNames(char** rows, int size, const char* server)
{
    return VynConnect_getWorkflowNamesBounded(rows, size, INT_MAX, server);
}

int VynConnect_getWorkflowNamesBounded(char** rows, int size, int maxRows, const char* server)
{
    return guarded("VynConnect_getWorkflowNames", 0, [&] {
        SlotUse slot = useSlot(server, 0, true);
        if (!slot || !slot.connected || !rows || !*rows || size <= 0)
            return 0;
        int n = 0;
        for (int32_t id : workflowIds(*slot.dll)) {
            // Tested before a row is written, so maxRows of 0 writes nothing.
            if (n >= maxRows)
                break;
            char name[512];
            // The name test comes before the user test because the latter asks the server again. n
            // moves on only when a row is copied, so skipped names leave no gaps.
            if (readName(*slot.dll, id, name) && !isInternalWorkflow(name) && connectedToFirstUser(name, server)
                && fits(name, size))
                std::memcpy(rowAt(rows, size, n++), name, std::strlen(name) + 1);
        }
        return n;
    });
}

int VynConnect_getAllNbrWorkflows(const char* server)
{
    return guarded("VynConnect_getAllNbrWorkflows", 0, [&] {
        SlotUse slot = useSlot(server, 0, true);
        if (!slot || !slot.connected)
            return 0;
        // The ids are counted, not just the tickets, so the result is 0 when the ids cannot be
        // read although the ticket count is positive.
        return slot.dll->GetTicketCount(kWf) > 0 ? static_cast<int>(workflowIds(*slot.dll).size()) : 0;
    });
}

int VynConnect_getAllWorkflowNames(char** rows, int size, const char* server)
{
    return VynConnect_getAllWorkflowNamesBounded(rows, size, INT_MAX, server);
}

// Lists internal workflows and those of other users too, which VynConnect_isQvxConfiguration needs
// to find every taken name.
int VynConnect_getAllWorkflowNamesBounded(char** rows, int size, int maxRows, const char* server)
{
    return guarded("VynConnect_getAllWorkflowNames", 0, [&] {
        SlotUse slot = useSlot(server, 0, true);
        if (!slot || !slot.connected || !rows || !*rows || size <= 0)
            return 0;
        int n = 0;
        for (int32_t id : workflowIds(*slot.dll)) {
            if (n >= maxRows)
                break;
            char name[512];
            if (readName(*slot.dll, id, name) && fits(name, size))
                std::memcpy(rowAt(rows, size, n++), name, std::strlen(name) + 1);
        }
        return n;
    });
}

// Gives 1 when the name is taken, 0 when it is not, and -1 when that cannot be told, which
// includes a server without workflows. Upper and lower case are treated as equal.
int VynConnect_isQvxConfiguration(const char* name, const char* server)
{
    return guarded("VynConnect_isQvxConfiguration", -1, [&] {
        SlotUse slot = useSlot(server, 0, true);
        if (!slot || !slot.connected || !name)
            return -1;
        int n = VynConnect_getAllNbrWorkflows(server);
        if (n <= 0)
            return -1;
        // The block has n rows and n is also passed as the limit, so a workflow added between the
        // two calls cannot be written past its end.
        std::vector<char> block(static_cast<size_t>(n) * 256, '\0');
        char* base = block.data();
        int rows = VynConnect_getAllWorkflowNamesBounded(&base, 256, n, server);
        if (rows <= 0)
            return -1;
        for (int i = 0; i < rows && i < n; ++i)
            if (strcasecmp(base + static_cast<size_t>(i) * 256, name) == 0)
                return 1;
        return 0;
    });
}

// The first matching test decides: 1 for an internal name, 2 for active CMM, 3 for a missing
// printer, 4 for active verify, otherwise 0. An internal workflow with active CMM is thus type 1.
int VynConnect_getWorkflowType(const char* workflow, int* type, const char* server)
{
    return guarded("VynConnect_getWorkflowType", 0, [&] {
        if (!type)
            return 0;
        // Without a slot *type keeps the caller's value; with a slot but an unknown workflow it
        // becomes 0 and the result is 0.
        SlotUse slot = useSlot(server, 0, false);
        if (!slot)
            return 0;
        *type = 0;
        Found f;
        char name[512];
        if (!findWorkflow(f, workflow, server) || !readName(f.d(), f.wf, name))
            return 0;
        if (isInternalWorkflow(name)) {
            *type = 1;
            return 1;
        }
        int32_t cms = 1;
        // A CMM/Active that cannot be read counts as active, so the type is 2 and the call
        // succeeds.
        if (f.d().GetIntParameter(kWf, f.wf, "CMM/Active", &cms, 0) != 0 || cms != 0) {
            *type = 2;
            return 1;
        }
        int printer = workflowPrinterId(f.slot, f.wf);
        if (printer < 0 || printerInfoId(f.slot, printer) < 0) {
            *type = 3;
            return 1;
        }
        int32_t verify = 0;
        if (f.d().GetIntParameter(kWf, f.wf, "Workflow/Verify/Active", &verify, 0) != 0)
            return 0;
        *type = verify == 0 ? 0 : 4;
        return 1;
    });
}

// Reports the first obstacle in the order input, output, printer: with input 1 and output 0 the
// state is 2 and the printer is not asked. State 0 means that all three are 1, but only when the
// call returns 1, since several failures leave 0 there as well.
int VynConnect_getWorkflowState(const char* workflow, int* state, const char* server)
{
    return guarded("VynConnect_getWorkflowState", 0, [&] {
        if (!state)
            return 0;
        SlotUse slot = useSlot(server, 0, false);
        if (!slot)
            return 0;
        *state = 0;
        Found f;
        char name[512];
        if (!findWorkflow(f, workflow, server) || !readName(f.d(), f.wf, name))
            return 0;
        int32_t v = 0;
        if (f.d().GetIntParameter(kWf, f.wf, "Workflow/InputState", &v, 0) != 0)
            return 0;
        if (v != 1) {
            *state = 1;
            return 1;
        }
        if (f.d().GetIntParameter(kWf, f.wf, "Workflow/OutputState", &v, 0) != 0)
            return 0;
        if (v != 1) {
            *state = 2;
            return 1;
        }
        int printer = workflowPrinterId(f.slot, f.wf);
        if (printer < 0 || f.d().GetIntParameter(kPrn, printer, "Output/Prn/Printer/OnlineState", &v, 0) != 0)
            return 0;
        *state = v != 1 ? 3 : 0;
        return 1;
    });
}

// Hands out the stored number as it is. Unlike in VynConnect_getWorkflowType, an unreadable key is
// a failure here and leaves *active alone.
int VynConnect_checkCMS(const char* workflow, int* active, const char* server)
{
    return guarded("VynConnect_checkCMS", 0, [&] {
        Found f;
        int32_t v = 0;
        if (!active || !findWorkflow(f, workflow, server) || f.d().GetIntParameter(kWf, f.wf, "CMM/Active", &v, 0) != 0)
            return 0;
        *active = v;
        return 1;
    });
}

// Returns 1 as soon as the workflow is found. *usable becomes 1 only if it has a linked printer
// with an id of 0 or more whose model can be read and is not negative.
int VynConnect_checkConnectedPrinters(const char* workflow, int* usable, const char* server)
{
    return guarded("VynConnect_checkConnectedPrinters", 0, [&] {
        Found f;
        if (!usable || !findWorkflow(f, workflow, server))
            return 0;
        *usable = 0;
        int32_t printer = -1;
        if (f.d().GetIntParameter(kWf, f.wf, "Workflow/ConnectedPrinter/ID", &printer, 0) != 0)
            return 1;
        int32_t model = -1;
        if (f.d().GetIntParameter(kPrn, printer, "Output/Prn/Printer/Model", &model, 0) == 0 && printer >= 0
            && model >= 0)
            *usable = 1;
        return 1;
    });
}

// Callers can size the tables for VynConnect_getAttributes from this, so it must change together
// with the rows written there.
int VynConnect_getNbrAttributes(const char* server)
{
    return guarded("VynConnect_getNbrAttributes", 0, [&] {
        SlotUse slot = useSlot(server, 0, true);
        return slot && slot.connected ? 14 : 0;
    });
}

int VynConnect_getNbrAttributesUI(const char* server) { return VynConnect_getNbrAttributes(server); }

int VynConnect_getAttributes(const char* workflow, char** names, char** values, int size, const char* server)
{
    return attributes("VynConnect_getAttributes", false, workflow, names, values, size, server);
}

int VynConnect_getAttributesUI(const char* workflow, char** names, char** values, int size, const char* server)
{
    return attributes("VynConnect_getAttributesUI", true, workflow, names, values, size, server);
}

} // extern "C"
