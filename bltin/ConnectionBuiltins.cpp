// The built-ins of libvynconnectbltin.so: the proof-server connection
// interface as functions of the host's script language.
#include "bltin/ProofJobs.h"
#include "bltin/ScriptArgs.h"
#include "vynconnect/VynConnect.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace bltin {
namespace {

// Stands in for the server wherever a script gives none, and is the fixed server of the built-ins
// that take no server argument at all.
constexpr const char* kDefault = "";
// Used both to lay out a RowBlock and as the row length given to the library. The two must agree,
// or row(k) would look in the wrong place.
constexpr int kRowSize = 512;

// The raw value, for type checks with isString or isInt before s or i reads the same argument as
// text or integer.
pk_value a(pk_value* top, int k) { return top[-k]; }
const char* s(pk_value* top, int k) { return text(top[-k]); }
int i(pk_value* top, int k) { return integer(top[-k]); }

// Rows of one caller block, as the list calls fill them.
struct RowBlock
{
    // The pointer is taken from data, so data has to be declared before first: members are
    // initialised in the order of their declaration.
    explicit RowBlock(int n) : data(size_t(n) * kRowSize, '\0'), first(data.data()) {}
    std::vector<char> data;
    // The list calls want a pointer to a pointer. They are given the address of this one, which
    // leads to the whole block, and not an array with a pointer for each row. A copied RowBlock
    // would still point into the original.
    char* first;
    // Row k starts at byte k * 512, so row 2 starts at 1024, and ends at its first terminator. A
    // row that was never written is empty because the block starts zeroed.
    std::string row(int k) const { return std::string(data.data() + size_t(k) * kRowSize); }
};

// Count first, then fill: the fill is told how many rows there are, so a
// list that grew in between cannot write past them.
pk_value listOf(int n, const std::function<int(char**, int)>& fill)
{
    // A failed count and an empty list both become an empty array, so scripts can loop over the
    // result without a test but cannot tell the two apart.
    if (n <= 0)
        return arr_obj(0, nil_obj());
    RowBlock rows(n);
    int filled = fill(&rows.first, n);
    std::vector<std::string> names;
    // A negative result of the fill ends the loop at once and gives an empty array, and one above
    // n is capped at the rows that exist.
    for (int k = 0; k < filled && k < n; ++k)
        names.push_back(rows.row(k));
    return stringArray(names);
}

// The count is tested before the argument is read, since top[-1] is not an argument when there are
// none. A first argument that is not a string is treated like a missing one.
const char* optionalServer(int argc, pk_value* top) { return argc >= 1 && isString(a(top, 1)) ? s(top, 1) : kDefault; }

// The library reports success as non-zero and these scripts expect 0 for it: 1 becomes 0, and 0
// becomes 1.
pk_value inverted(int r) { return intResult(r != 0 ? 0 : 1); }
// The value counts only when the call returned more than zero; zero and negative results both give
// -1.
pk_value positiveValue(int r, int value) { return intResult(r > 0 ? value : -1); }

// Gives 0 for no local server, 2 when the version text is exactly "7.0" and 1 for any other
// version, so "7.0.1" gives 1.
pk_value isLocalProofServerInstalled(int, pk_value*)
{
    char version[256] = "";
    if (VynConnect_IsLocalProofServerInstalled(version) == 0)
        return intResult(0);
    return intResult(std::strcmp(version, "7.0") == 0 ? 2 : 1);
}
pk_value setAllowOld(int, pk_value* top)
{
    VynConnect_SetAllowConnectionToOldLocalProofServer(pk_true(a(top, 1)));
    return nil_obj();
}
pk_value init(int argc, pk_value* top)
{
    if (argc < 2 || !isString(a(top, 1)) || !isInt(a(top, 2)))
        return badArguments("VynConnect_init");
    // The third argument chooses among the connection calls. When it is missing or not an integer,
    // variant 0 is used, so calls with two arguments keep working.
    int variant = argc >= 3 && isInt(a(top, 3)) ? i(top, 3) : 0;
    switch (variant) {
    case 0: return intResult(VynConnect_init(s(top, 1), i(top, 2)));
    // This variant passes only the server; the second argument must still be an integer for the
    // check above, though it is not used.
    case 1: return intResult(VynConnect_initWithCheck(s(top, 1)));
    case 2: return intResult(VynConnect_initSecure(s(top, 1), i(top, 2)));
    // An unknown variant returns 0 without calling the library.
    default: return intResult(0);
    }
}
// Returns 0 in every case, so the script gets no report on how the closing went.
pk_value end(int, pk_value* top)
{
    VynConnect_end(s(top, 1));
    return intResult(0);
}
pk_value connectionIsValid(int, pk_value* top) { return intResult(VynConnect_connectionIsValid(s(top, 1)) ? 1 : 0); }
// Scripts give the server as the first argument while the library takes it last, hence s(top, 2)
// ahead of s(top, 1) here and in many built-ins below. Only a result above zero is a yes; negative
// codes become 0.
pk_value isQvxConfiguration(int, pk_value* top)
{
    return intResult(VynConnect_isQvxConfiguration(s(top, 2), s(top, 1)) > 0 ? 1 : 0);
}
// Counts on the default server only. getWorkflowNames accepts a server, so its list can have
// another length than this number.
pk_value getNbrWorkflows(int, pk_value*) { return intResult(VynConnect_getNbrWorkflows(kDefault)); }
pk_value getWorkflowNames(int argc, pk_value* top)
{
    const char* server = optionalServer(argc, top);
    // The count and the fill ask the same server. The lambda may capture by reference because
    // listOf runs it before returning.
    return listOf(VynConnect_getNbrWorkflows(server),
                  [&](char** rows, int n) { return VynConnect_getWorkflowNamesBounded(rows, kRowSize, n, server); });
}
pk_value getAllWorkflowNames(int argc, pk_value* top)
{
    const char* server = optionalServer(argc, top);
    return listOf(VynConnect_getAllNbrWorkflows(server),
                  [&](char** rows, int n) { return VynConnect_getAllWorkflowNamesBounded(rows, kRowSize, n, server); });
}
pk_value getWorkflowID(int, pk_value* top) { return intResult(VynConnect_getWorkflowID(s(top, 2), s(top, 1))); }
// The argument has to be a string but is not passed on, so the count does not depend on it.
pk_value getNbrAttributes(int argc, pk_value* top)
{
    if (argc != 1 || !isString(a(top, 1)))
        return badArguments("VynConnect_getNbrAttributes");
    return intResult(VynConnect_getNbrAttributesUI(kDefault));
}
pk_value getAttributes(int argc, pk_value* top)
{
    if (argc != 1 || !isString(a(top, 1)))
        return badArguments("VynConnect_getAttributes");
    int n = VynConnect_getNbrAttributesUI(kDefault);
    pk_value result = arr_obj(2, nil_obj());
    pk_value* pair = pk_array_elements(result);
    // Even without attributes the script gets a pair, of two empty arrays, so it can index the
    // result without testing for nil.
    if (n <= 0) {
        pair[0] = arr_obj(0, nil_obj());
        pair[1] = arr_obj(0, nil_obj());
        return result;
    }
    RowBlock names(n), values(n);
    int filled = VynConnect_getAttributesUI(s(top, 1), &names.first, &values.first, kRowSize, kDefault);
    // Both arrays have n elements from the start, so when fewer rows were filled the rest stays
    // nil: with n = 5 and 3 filled, elements 3 and 4 are nil. Names and values share their index.
    pair[0] = arr_obj(n, nil_obj());
    pair[1] = arr_obj(n, nil_obj());
    for (int k = 0; k < n && k < filled; ++k) {
        pk_array_elements(pair[0])[k] = textResult(names.row(k).c_str());
        pk_array_elements(pair[1])[k] = textResult(values.row(k).c_str());
    }
    return result;
}
pk_value getWorkflowType(int, pk_value* top)
{
    int v = 0;
    // The call is a statement of its own because the order in which function arguments are
    // evaluated is not fixed: written inside positiveValue(...), v might be read before the
    // library had set it. The next two built-ins do the same.
    int r = VynConnect_getWorkflowType(s(top, 2), &v, s(top, 1));
    return positiveValue(r, v);
}
pk_value getWorkflowState(int, pk_value* top)
{
    int v = 0;
    int r = VynConnect_getWorkflowState(s(top, 2), &v, s(top, 1));
    return positiveValue(r, v);
}
pk_value getNesting(int, pk_value* top)
{
    int v = 0;
    int r = VynConnect_getNesting(s(top, 2), &v, s(top, 1));
    return positiveValue(r, v);
}
// Nil when the call does not return more than zero, otherwise an array of the two numbers in the
// library's order.
pk_value getMirror(int, pk_value* top)
{
    int first = 0, second = 0;
    if (VynConnect_getMirror(s(top, 2), &first, &second, s(top, 1)) <= 0)
        return nil_obj();
    pk_value r = arr_obj(2, nil_obj());
    pk_array_elements(r)[0] = intResult(first);
    pk_array_elements(r)[1] = intResult(second);
    return r;
}
// Creates a workflow and returns the name the library wrote for it, or nil. The creation and the
// link to a user are separate calls, so a failure in the second has to undo the first.
pk_value makeWorkflowForDevice(int, pk_value* top)
{
    const char* server = s(top, 1);
    char name[256] = "";
    if (VynConnect_makeWorkflowForDevice(s(top, 2), name, server, "") == 0)
        return nil_obj();
    int id = VynConnect_getWorkflowID(name, server);
    // Without a usable ID the link cannot be tried, and a link result of 0 is a failure. In both
    // cases the new workflow is deleted again, so the script never gets nil while an unlinked
    // workflow stays behind unnoticed.
    if (id < 0 || VynConnect_linkWorkflowWithUser(id, 1, server) == 0) {
        VynConnect_deleteWorkflow(name, server);
        return nil_obj();
    }
    return textResult(name);
}
pk_value deleteWorkflow(int, pk_value* top) { return inverted(VynConnect_deleteWorkflow(s(top, 2), s(top, 1))); }
pk_value qualityOutputSettingExists(int, pk_value* top)
{
    return intResult(VynConnect_qualityOutputSettingExists(s(top, 2), s(top, 3), s(top, 1)));
}
pk_value qlfExists(int, pk_value* top) { return intResult(VynConnect_QlfExists(s(top, 2), s(top, 1))); }
pk_value qualityOutputSettingAndQlfMatch(int, pk_value* top)
{
    return intResult(VynConnect_qualityOutputSettingAndQlfMatch(s(top, 2), s(top, 3), s(top, 4), s(top, 1)));
}
pk_value modelAndQlfMatch(int, pk_value* top)
{
    return intResult(VynConnect_modelAndQlfMatch(s(top, 2), s(top, 3), s(top, 1)));
}
// A failed search gives an empty text, not nil as the device getters below do, so scripts test the
// result for emptiness.
pk_value findQualityOutputSetting(int, pk_value* top)
{
    std::vector<char> setting(2048, '\0');
    if (VynConnect_FindQualityOutputSetting_forQlf(s(top, 2), setting.data(), s(top, 3), s(top, 1)) == 0)
        return textResult("");
    return textResult(setting.data());
}
pk_value makeQualitySetting(int, pk_value* top)
{
    return intResult(VynConnect_makeQualitySetting_forDeviceModel(s(top, 2), s(top, 3), s(top, 4), s(top, 1)));
}
pk_value getOutputDeviceNames(int, pk_value* top)
{
    const char* server = s(top, 1);
    return listOf(VynConnect_getNbrOutputDevices(server), [&](char** rows, int n) {
        return VynConnect_getOutputDeviceNamesBounded(rows, kRowSize, n, server);
    });
}
pk_value getOutputDevice(int, pk_value* top)
{
    char device[256] = "";
    if (VynConnect_getOutputDeviceName(s(top, 2), device, sizeof device, s(top, 1)) == 0)
        return nil_obj();
    // The length runs up to the terminator and not to the size of the buffer, so the script's
    // string has no trailing zeros.
    return cstr_obj(static_cast<int>(std::strlen(device)), device);
}
pk_value getOutputDeviceNbrInks(int, pk_value* top)
{
    int n = 0;
    // A failed call gives 0, which a script cannot tell from a device that reports no inks.
    return intResult(VynConnect_getOutputDeviceNbrInks(s(top, 2), &n, s(top, 1)) == 0 ? 0 : n);
}
pk_value getQlfFile(int, pk_value* top)
{
    char file[256] = "";
    if (VynConnect_getVynOption_QlfFile_onOutputDevice(s(top, 2), file, sizeof file, s(top, 1)) == 0)
        return nil_obj();
    return textResult(file);
}
// Goes through inverted, so 0 means the file was set and 1 that it was not.
pk_value setQlfFile(int, pk_value* top)
{
    return inverted(VynConnect_setVynOption_QlfFile_onOutputDevice(s(top, 2), s(top, 3), s(top, 1)));
}
pk_value getModel(int, pk_value* top)
{
    char model[256] = "";
    if (VynConnect_getVynOption_Model_onOutputDevice(s(top, 2), model, s(top, 1)) == 0)
        return nil_obj();
    return textResult(model);
}
// The text also when the call fails (then empty or partly written).
template <int (*Get)(const char*, char*, const char*)>
pk_value deviceText(int, pk_value* top)
{
    char value[512] = "";
    Get(s(top, 2), value, s(top, 1));
    // The result of the call is ignored and the text returned in any case, so the terminator is
    // forced here: a partly written buffer must still end within its 512 bytes.
    value[sizeof value - 1] = '\0';
    return textResult(value);
}
pk_value setRefinement(int, pk_value* top)
{
    return inverted(VynConnect_setRefinement_onOutputDevice(s(top, 2), s(top, 3), s(top, 1)));
}
pk_value setProfile(int, pk_value* top)
{
    return inverted(VynConnect_setVantrelProfile_onOutputDevice(s(top, 2), s(top, 3), s(top, 1)));
}
// The library's result is passed on as it is, unlike in the two setters above, which turn it
// round. Scripts have to read the return values differently.
pk_value setQualitySetting(int, pk_value* top)
{
    return intResult(VynConnect_setQualitySetting_onOutputDevice(s(top, 2), s(top, 3), s(top, 1)));
}
pk_value hasInlineMeasurement(int, pk_value* top)
{
    // Only a result of exactly 65 is a yes; any other value, a failure code included, gives 0.
    return intResult(VynConnect_getMeasurementDevice_onOutputDevice(s(top, 2), s(top, 1)) == 65 ? 1 : 0);
}
pk_value getVantrelID(int, pk_value* top) { return intResult(VynConnect_getVantrelID(s(top, 2), s(top, 1))); }
// A third convention beside inverted and the raw results: 0 for success and -1 for failure.
pk_value setVantrelID(int, pk_value* top)
{
    return intResult(VynConnect_setVantrelID(s(top, 2), i(top, 3), s(top, 1)) != 0 ? 0 : -1);
}
// The table entry marks no argument as a string, and this one must be an integer, so the type is
// checked here. The job is looked for on the default server.
pk_value deleteJob(int argc, pk_value* top)
{
    if (argc != 1 || !isInt(a(top, 1)))
        return badArguments("VynConnect_deleteJob");
    return intResult(VynConnect_deleteJob(i(top, 1), kDefault));
}
pk_value createJob(int argc, pk_value* top)
{
    if (argc != 2 || !isString(a(top, 1)) || !isString(a(top, 2)))
        return badArguments("VynConnect_createJob");
    return intResult(VynConnect_createJob(s(top, 1), s(top, 2), kDefault));
}
pk_value resetJobOptions(int argc, pk_value* top)
{
    if (argc != 1 || !isInt(a(top, 1)))
        return badArguments("VynConnect_resetJobOptions");
    int jobId = i(top, 1);
    // A job number of zero or less is answered with 0 without asking the library.
    return intResult(jobId > 0 ? VynConnect_resetJobOptions(jobId, kDefault) : 0);
}

// The entries pass through guarded except makeProof, which catches its own exceptions. An S in an
// entry stands at the position of an argument read as a string, and ANY goes with built-ins that
// look at the count themselves or ignore their arguments.
#define G(f) &guarded<&f>
// clang-format off
const pk_entry kTable[] = {
    entry("VynConnect_IsLocalProofServerInstalled", ANY, G(isLocalProofServerInstalled)),
    entry("VynConnect_SetAllowConnectionToOldLocalProofServer", 1, G(setAllowOld)),
    entry("VynConnect_init", ANY, G(init)),
    entry("VynConnect_end", 1, G(end), S),
    entry("VynConnect_connectionIsValid", 1, G(connectionIsValid), S),
    entry("VynConnect_isQvxConfiguration", 2, G(isQvxConfiguration), S, S),
    entry("VynConnect_getNbrWorkflows", 0, G(getNbrWorkflows)),
    entry("VynConnect_getWorkflowNames", ANY, G(getWorkflowNames)),
    entry("VynConnect_getAllWorkflowNames", ANY, G(getAllWorkflowNames)),
    entry("VynConnect_getWorkflowID", 2, G(getWorkflowID), S, S),
    entry("VynConnect_getNbrAttributes", 1, G(getNbrAttributes), S),
    entry("VynConnect_getAttributes", 1, G(getAttributes), S),
    entry("VynConnect_makeProof", ANY, makeProof),
    entry("VynConnect_cancelProof", 2, G(cancelProof), S),
    entry("VynConnect_getWorkflowType", 2, G(getWorkflowType), S, S),
    entry("VynConnect_getWorkflowState", 2, G(getWorkflowState), S, S),
    entry("VynConnect_getNesting", 2, G(getNesting), S, S),
    entry("VynConnect_getMirror", 2, G(getMirror), S, S),
    entry("VynConnect_makeWorkflowForDevice", 2, G(makeWorkflowForDevice), S, S),
    entry("VynConnect_deleteWorkflow", 2, G(deleteWorkflow), S, S),
    entry("VynConnect_qualityOutputSettingExists", 3, G(qualityOutputSettingExists), S, S, S),
    entry("VynConnect_QlfExists", 2, G(qlfExists), S, S),
    entry("VynConnect_qualityOutputSettingAndQlfMatch", 4, G(qualityOutputSettingAndQlfMatch), S, S, S, S),
    entry("VynConnect_modelAndQlfMatch", 3, G(modelAndQlfMatch), S, S, S),
    entry("VynConnect_FindQualityOutputSetting_forQlf", 3, G(findQualityOutputSetting), S, S, S),
    entry("VynConnect_makeQualitySetting_forDeviceModel", 4, G(makeQualitySetting), S, S, S, S),
    entry("VynConnect_getOutputDeviceNames", 1, G(getOutputDeviceNames), S),
    entry("VynConnect_getOutputDevice", 2, G(getOutputDevice), S, S),
    entry("VynConnect_getOutputDeviceNbrInks", 2, G(getOutputDeviceNbrInks), S, S),
    entry("VynConnect_getVynOption_QlfFile_onOutputDevice", 2, G(getQlfFile), S, S),
    entry("VynConnect_setVynOption_QlfFile_onOutputDevice", 3, G(setQlfFile), S, S, S),
    entry("VynConnect_getVynOption_Model_onOutputDevice", 2, G(getModel), S, S),
    entry("VynConnect_getRefinement_onOutputDevice", 2, G(deviceText<VynConnect_getRefinement_onOutputDevice>), S, S),
    entry("VynConnect_setRefinement_onOutputDevice", 3, G(setRefinement), S, S, S),
    entry("VynConnect_getVantrelProfile_onOutputDevice", 2, G(deviceText<VynConnect_getVantrelProfile_onOutputDevice>), S, S),
    entry("VynConnect_setVantrelProfile_onOutputDevice", 3, G(setProfile), S, S, S),
    entry("VynConnect_getQualitySetting_onOutputDevice", 2, G(deviceText<VynConnect_getQualitySetting_onOutputDevice>), S, S),
    entry("VynConnect_setQualitySetting_onOutputDevice", 3, G(setQualitySetting), S, S, S),
    entry("VynConnect_getOutputDeviceHasInlineMeasurement", 2, G(hasInlineMeasurement), S, S),
    entry("VynConnect_getVantrelID", 2, G(getVantrelID), S, S),
    entry("VynConnect_setVantrelID", 3, G(setVantrelID), S, S),
    entry("VynConnect_deleteJob", 1, G(deleteJob)),
    entry("VynConnect_createJob", 2, G(createJob), S, S),
    entry("VynConnect_resetJobOptions", 1, G(resetJobOptions)),
    pk_entry{},
};
// clang-format on
#undef G
// 44 built-ins and the closing empty entry; the number has to follow every change to the table.
static_assert(sizeof kTable / sizeof kTable[0] == 45);

} // namespace
} // namespace bltin

// The table has static storage, so the pointer stays valid as long as the library is loaded.
extern "C" BLTIN_EXPORT const pk_entry* vynconnectbltin() { return bltin::kTable; }
