// The built-ins of libttessalinconfigbltin.so: the proofer configuration
// interface as functions of the host's script language.
#include "bltin/ScriptArgs.h"
#include "ttessalinconfig/TTessalinConfig.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace bltin {
namespace {

// The library writes names of up to 255 characters and their terminator.
constexpr size_t kNameRow = 256;
// The single-text getters receive only a pointer and no length, so every buffer handed to them
// must have this full size.
constexpr size_t kText = 256;
// Attribute rows are buffers of 1400 characters; the library is asked for
// rows of 350, so a row always fits its buffer.
constexpr int kAttributeRow = 1400;
// Must stay at or below kAttributeRow: the row pointers lie 1400 bytes apart, and a larger row
// size would let one row run into the next.
constexpr int kAttributeRowSize = 350;

// Argument k of a call counts from 1 and sits k places below top, so the first argument is top[-1]
// and the second top[-2]. The integer reader below follows the same rule.
const char* s(pk_value* top, int k) { return text(top[-k]); }
int i(pk_value* top, int k) { return integer(top[-k]); }

// Rows of names, each its own buffer as the list calls expect.
struct NameRows
{
    // Needs n >= 0, since a negative n converted to size_t would ask for an enormous block;
    // nameList tests for that first. The storage starts zeroed, so a row the library leaves
    // untouched reads as an empty name.
    explicit NameRows(int n) : storage(size_t(n) * kNameRow, '\0'), rows(size_t(n))
    {
        // Row k starts k * 256 bytes into the block: row 2 begins at byte 512.
        for (int k = 0; k < n; ++k)
            rows[size_t(k)] = storage.data() + size_t(k) * kNameRow;
    }
    // The pointers in rows lead into this block, so it must not be resized once they are set, and
    // a copied NameRows would still point into the original's storage.
    std::vector<char> storage;
    std::vector<char*> rows;
};

// Count first, then fill at most that many rows: a list that grew in
// between cannot write past them.
pk_value nameList(int n, int (*fill)(char**, int))
{
    // A negative count is a failure and gives the script the integer -1, while a count of zero
    // goes on and gives an empty array. A script can therefore tell "no names" from "could not
    // ask".
    if (n < 0)
        return intResult(-1);
    NameRows rows(n);
    // With no rows there is nothing to point the library at, so the fill is left out and counts as
    // zero names.
    int filled = n > 0 ? fill(rows.rows.data(), n) : 0;
    if (filled < 0)
        return intResult(-1);
    std::vector<std::string> names;
    // Both bounds matter. If the count was 3 and the fill reports 5, only rows 0 to 2 exist and
    // are read; if it reports 2, the third row is left out of the result.
    for (int k = 0; k < filled && k < n; ++k)
        names.emplace_back(rows.rows[size_t(k)]);
    return stringArray(names);
}

// A reader of one text into a buffer of 256 characters.
using TextGetter = int (*)(const char*, char*);
// The getter is a template argument, so each library function gets a built-in of its own with the
// plain signature the table needs, and no state has to be carried along. Failure is the integer -1
// and success a text, so the type of the result tells them apart.
template <TextGetter Get>
pk_value textOrMinusOne(int, pk_value* top)
{
    char value[kText] = "";
    if (Get(s(top, 1), value) != 0)
        return intResult(-1);
    return textResult(value);
}
// Same pattern as textOrMinusOne, but a failed read gives nil. Which of the two a table entry uses
// is visible to scripts, so swapping them changes what callers have to test for.
template <TextGetter Get>
pk_value textOrNil(int, pk_value* top)
{
    char value[kText] = "";
    if (Get(s(top, 1), value) != 0)
        return nil_obj();
    return textResult(value);
}
using IntGetter = int (*)(const char*, int*);
// Failure and a stored value of -1 look the same to the script, as both come back as the integer
// -1.
template <IntGetter Get>
pk_value intOrMinusOne(int, pk_value* top)
{
    int value = 0;
    return Get(s(top, 1), &value) != 0 ? intResult(-1) : intResult(value);
}
// A failed read gives 0 here. The table uses this for the two "supports" queries, so a
// configuration that cannot be read is reported as lacking the feature.
template <IntGetter Get>
pk_value intOrZero(int, pk_value* top)
{
    int value = 0;
    return Get(s(top, 1), &value) != 0 ? intResult(0) : intResult(value);
}
using TextSetter = int (*)(const char*, const char*);
// Any non-zero library code is reduced to -1, so the script learns that the call failed but not
// why.
template <TextSetter Set>
pk_value setTextOrMinusOne(int, pk_value* top)
{
    return Set(s(top, 1), s(top, 2)) != 0 ? intResult(-1) : intResult(0);
}
// Unlike setTextOrMinusOne this hands the library's own code to the script unchanged, whatever its
// value.
template <TextSetter Set>
pk_value setTextResult(int, pk_value* top)
{
    return intResult(Set(s(top, 1), s(top, 2)));
}

// Nil means success here and an integer is the error code, the opposite of getters that return a
// value on success. The script's two arguments go to the first and third parameters; the middle
// one is passed as null.
pk_value initFlavour(int, pk_value* top)
{
    int r = TTESSALIN_Config_Init_Flavour_Refresh(i(top, 1), nullptr, i(top, 2));
    return r == 0 ? nil_obj() : intResult(r);
}
// Follows initFlavour: nil on success, otherwise the library's code.
pk_value end(int, pk_value*)
{
    int r = TTESSALIN_Config_End();
    return r == 0 ? nil_obj() : intResult(r);
}
// Uses the host's own notion of truth, so the argument need not be an integer, and reduces it to 1
// or 0 for the library.
pk_value setChangedFlag(int, pk_value* top)
{
    TTESSALIN_Config_Set_Changed_Flag(pk_true(top[-1]) ? 1 : 0);
    return nil_obj();
}
pk_value getNames(int, pk_value*)
{
    return nameList(TTESSALIN_Config_Get_Number_Of_Configs(), TTESSALIN_Config_Get_Names_Bounded);
}
// The count and the fill must belong to the same list, because the count decides how many rows are
// allocated for the fill.
pk_value getNamesOfConfigFile(int, pk_value*)
{
    return nameList(TTESSALIN_Config_Get_Number_Of_Configs_Of_ConfigFile(),
                    TTESSALIN_Config_Get_Names_Of_ConfigFile_Bounded);
}
// Success is a float and failure the integer -1, so a script can separate them by type.
pk_value getResolution(int, pk_value* top)
{
    double value = 0.0;
    return TTESSALIN_Config_Get_Resolution(s(top, 1), &value) != 0 ? intResult(-1) : flt_obj(value);
}
pk_value setOutputFilePath(int, pk_value* top)
{
    return TTESSALIN_Config_Set_OutputFilePath(s(top, 1), s(top, 2)) != 0 ? intResult(-1) : intResult(0);
}
pk_value setOutputSpace(int, pk_value* top)
{
    return TTESSALIN_Config_Set_OutputSpace(s(top, 1), i(top, 2)) != 0 ? intResult(-1) : intResult(0);
}
pk_value setScreenDGC(int, pk_value* top)
{
    return TTESSALIN_Config_Set_Screening_DGC(s(top, 1), i(top, 2), s(top, 3)) != 0 ? intResult(-1) : intResult(0);
}
pk_value getOutputSpecs(int, pk_value* top)
{
    const char* config = s(top, 1);
    char type[kText] = "";
    // This call alone decides whether the built-in fails. Its result is checked before anything
    // else is read, and a failure returns -1 in place of the array.
    if (TTESSALIN_Config_Get_OutputType(config, type) != 0)
        return intResult(-1);
    char to[kText] = "", path[kText] = "", proofer[kText] = "", rtl[kText] = "", compression[kText] = "";
    char ftpServer[kText] = "", ftpPath[kText] = "", ftpLogin[kText] = "", ftpPassword[kText] = "";
    double resolution = 0.0;
    int antialias = 0, dimlight = 0;
    // The results of this and the following reads are not checked. A value the library does not
    // write keeps its initial state, an empty text or 0, so the array has the same shape whichever
    // settings are present.
    TTESSALIN_Config_Get_OutputTo(config, to);
    TTESSALIN_Config_Get_Path(config, path);
    TTESSALIN_Config_Get_ProoferName(config, proofer);
    TTESSALIN_Config_Get_RTLProoferType(config, rtl);
    TTESSALIN_Config_Get_Resolution(config, &resolution);
    TTESSALIN_Config_Get_Compression(config, compression);
    TTESSALIN_Config_Get_Antialias(config, &antialias);
    TTESSALIN_Config_Get_Dimlight(config, &dimlight);
    TTESSALIN_Config_Get_FTP_ServerName(config, ftpServer);
    TTESSALIN_Config_Get_FTP_Path(config, ftpPath);
    TTESSALIN_Config_Get_FTP_Login(config, ftpLogin);
    TTESSALIN_Config_Get_FTP_Password(config, ftpPassword);
    // Scripts address these values by position, so the order is part of the interface. Elements 0
    // to 12 are set below and element 13 keeps the nil the array was created with.
    pk_value r = arr_obj(14, nil_obj());
    pk_value* e = pk_array_elements(r);
    e[0] = textResult(type);
    e[1] = textResult(to);
    e[2] = textResult(path);
    e[3] = textResult(proofer);
    e[4] = textResult(rtl);
    e[5] = flt_obj(resolution);
    // The positions differ from the order of the reads above: antialias is element 6 and
    // compression element 7, although compression is read first.
    e[6] = intResult(antialias);
    e[7] = textResult(compression);
    e[8] = intResult(dimlight);
    e[9] = textResult(ftpServer);
    e[10] = textResult(ftpPath);
    e[11] = textResult(ftpLogin);
    e[12] = textResult(ftpPassword);
    return r;
}
pk_value setPdfVersion(int, pk_value* top)
{
    return TTESSALIN_Config_Set_PDFVersion(s(top, 1), s(top, 2)) != 0 ? intResult(-1) : intResult(0);
}
pk_value getDeviceDimensions(int, pk_value* top)
{
    int flag = 0, unit = 0;
    // The library allocates this text and the built-in frees it. It starts as null so that the
    // free below is harmless when the library sets nothing.
    char* sizeName = nullptr;
    double width = 0.0, height = 0.0;
    int r = TTESSALIN_Config_Get_Device_Dimensions(s(top, 1), &flag, &sizeName, &width, &height, &unit);
    // The name is copied and the library's text freed before the result is looked at, so the
    // failure path does not leak it. A null name becomes an empty one.
    std::string name = sizeName ? sizeName : "";
    std::free(sizeName);
    if (r != 0)
        return intResult(-1);
    pk_value a = arr_obj(5, nil_obj());
    pk_value* e = pk_array_elements(a);
    // The library's flag is turned round: 0 gives the script 1, and any other value gives 0.
    e[0] = intResult(flag == 0 ? 1 : 0);
    e[1] = textResult(name.c_str());
    // Height goes before width, the reverse of the library's order. A width of 210 and a height of
    // 297 come back as element 2 = 297 and element 3 = 210.
    e[2] = flt_obj(height);
    e[3] = flt_obj(width);
    e[4] = intResult(unit);
    return a;
}
// Registered with ANY, so the count and the types are checked here. The count is tested first,
// because reading top[-7] of a shorter call would touch something that is not an argument.
// Arguments 4 to 6 may be integers or floats.
pk_value setDeviceDimensions(int argc, pk_value* top)
{
    auto a = [&](int k) { return top[-k]; };
    auto isNumber = [](pk_value v) { return isInt(v) || pk_type(v) == PK_TYPE_FLOAT; };
    if (argc < 7 || !isString(a(1)) || !isInt(a(2)) || !isString(a(3)) || !isNumber(a(4)) || !isNumber(a(5))
        || !isNumber(a(6)) || !isInt(a(7)))
        return badArguments("TTESSALIN_Config_Set_Device_Dimensions");
    // The sixth argument is accepted as a float but passed as an integer, cut toward zero: 2.9
    // becomes 2.
    TTESSALIN_Config_Set_Device_Dimensions(s(top, 1), i(top, 2), s(top, 3), number(a(4)), number(a(5)),
                                           static_cast<int>(number(a(6))), i(top, 7));
    return intResult(0);
}
// A configuration whose type cannot be read counts as not being a Windows printer, so this gives 0
// and never -1. The comparison ignores case.
pk_value isWindowsPrinter(int, pk_value* top)
{
    char type[kText] = "";
    if (TTESSALIN_Config_Get_OutputType(s(top, 1), type) != 0)
        return intResult(0);
    return intResult(strcasecmp(type, TTESSALIN_CONFIG_GDI_TYPE) == 0 ? 1 : 0);
}
pk_value getNameAndGroupOfInks(int, pk_value* top)
{
    int n = 0;
    char** names = nullptr;
    char** groups = nullptr;
    int r = TTESSALIN_Config_Get_NameAndGroupOfInks(s(top, 1), &n, &names, &groups);
    std::vector<std::string> inkNames, groupNames;
    // Names and groups are copied in step, and only when both lists exist, so the two arrays end
    // up equally long. A null entry becomes an empty text rather than being skipped, which keeps
    // ink k and group k at the same index.
    for (int k = 0; k < n && names && groups; ++k) {
        inkNames.emplace_back(names[k] ? names[k] : "");
        groupNames.emplace_back(groups[k] ? groups[k] : "");
    }
    // The lists are the library's allocations; they are ours to free.
    for (int k = 0; k < n; ++k) {
        // Each list is tested on its own, since one may have been delivered without the other. The
        // entries have to be freed before the arrays that hold their pointers, and all of it
        // happens before the result is tested, so a failed call is cleaned up too.
        if (names)
            std::free(names[k]);
        if (groups)
            std::free(groups[k]);
    }
    std::free(names);
    std::free(groups);
    if (r != 0)
        return intResult(-1);
    pk_value a = arr_obj(2, nil_obj());
    // The groups come first and the ink names second, the reverse of the order in the built-in's
    // name.
    pk_array_elements(a)[0] = stringArray(groupNames);
    pk_array_elements(a)[1] = stringArray(inkNames);
    return a;
}
pk_value setOutputSpecs(int, pk_value*) { return intResult(0); }
pk_value createConfig(int, pk_value* top)
{
    return TTESSALIN_Create_Config(s(top, 1)) != 0 ? intResult(-1) : intResult(0);
}
pk_value writeConfigs(int, pk_value*) { return TTESSALIN_Write_Configs_To_File() != 0 ? intResult(-1) : intResult(0); }
pk_value setConfigurationSettings(int argc, pk_value* top)
{
    auto a = [&](int k) { return top[-k]; };
    // The count comes first in the chain, so with fewer than ten arguments none of the later
    // positions is read. Arguments 9 and 10 must be integers and 7 may be an integer or a float.
    bool ok = argc >= 10 && isInt(a(9)) && isInt(a(10)) && (isInt(a(7)) || pk_type(a(7)) == PK_TYPE_FLOAT);
    // The remaining positions must be strings. Once ok is false the short circuit keeps the loop
    // from reading further arguments.
    for (int k : {1, 2, 3, 4, 5, 6, 8})
        ok = ok && argc >= k && isString(a(k));
    if (!ok)
        return badArguments("TTESSALIN_Set_Configuration_Settings");
    TTESSALIN_Config_Set_Output_Settings(s(top, 1), s(top, 2), s(top, 3), s(top, 4), s(top, 5), s(top, 6), number(a(7)),
                                         s(top, 8), i(top, 9), i(top, 10));
    return intResult(0);
}
pk_value addColor(int, pk_value* top)
{
    TTESSALIN_Config_Add_Color(s(top, 1), s(top, 2), s(top, 3));
    return intResult(0);
}
pk_value setScreeningParams(int argc, pk_value* top)
{
    auto a = [&](int k) { return top[-k]; };
    // Argument 3 is the angle and must be an integer; argument 4 is the ruling and may be a float.
    // A call with 45 and 150.5 in those places reaches the library as 150.5 followed by 45.0.
    if (argc < 6 || !isString(a(1)) || !isInt(a(2)) || !isInt(a(3)) || !(isInt(a(4)) || pk_type(a(4)) == PK_TYPE_FLOAT)
        || !isString(a(5)) || !isString(a(6)))
        return badArguments("TTESSALIN_Config_Set_Screening_Params");
    // The angle comes as a whole number; the library takes the screen
    // ruling before the angle.
    TTESSALIN_Config_Set_Screening_Params(s(top, 1), i(top, 2), number(a(4)), static_cast<double>(i(top, 3)), s(top, 5),
                                          s(top, 6));
    return intResult(0);
}
pk_value setCmsId(int, pk_value* top) { return intResult(TTESSALIN_Config_Set_CmsID(s(top, 1), i(top, 2))); }
pk_value getListOfAttributes(int, pk_value* top)
{
    const char* config = s(top, 1);
    int n = TTESSALIN_Get_Number_Of_UI_List_Attributes(config);
    // No attributes and a failed count are treated alike: a message and nil, not an empty array.
    if (n <= 0) {
        std::printf("Error while getting the number of attributes for configuration %s\n", config);
        std::fflush(stdout);
        return nil_obj();
    }
    // Name and value rows alternate; the library writes at most the pairs
    // counted, each cut to the row size it is given.
    std::vector<char*> rows;
    // Only a failed allocation is caught here and turned into nil with a message of its own;
    // another exception would leave the function.
    try {
        rows.resize(size_t(n) * 2);
    } catch (const std::bad_alloc&) {
        std::printf("Error while allocating the list of configurations attributes \n");
        std::fflush(stdout);
        return nil_obj();
    }
    std::vector<char> storage;
    try {
        // Two rows per attribute, one for the name and one for the value: 10 attributes take 20
        // rows, or 28000 bytes.
        storage.resize(size_t(n) * 2 * kAttributeRow, '\0');
    } catch (const std::bad_alloc&) {
        std::printf("error while allocating memory to hold the configuration attributes \n");
        std::fflush(stdout);
        return nil_obj();
    }
    // Row k begins at byte k * 1400, so the storage must have its final size before this loop
    // runs.
    for (size_t k = 0; k < rows.size(); ++k)
        rows[k] = storage.data() + k * kAttributeRow;
    // The last argument counts pairs, not rows: with n = 10 the library may use all 20 rows.
    int m = TTESSALIN_Get_List_Of_UI_Attributes_Bounded(config, rows.data(), kAttributeRowSize, n);
    if (m < 0) {
        std::printf("Error while getting list of configuration attributes \n");
        std::fflush(stdout);
        return nil_obj();
    }
    std::vector<std::string> flat;
    // Pair k occupies rows 2k and 2k + 1, so pair 3 is read from rows 6 and 7. The script receives
    // one flat array of name, value, name, value, with two elements per pair.
    for (int k = 0; k < m && k < n; ++k) {
        flat.emplace_back(rows[size_t(2 * k)]);
        flat.emplace_back(rows[size_t(2 * k + 1)]);
    }
    return stringArray(flat);
}
pk_value deleteConfig(int, pk_value* top)
{
    return TTESSALIN_Delet_Config(s(top, 1)) != 0 ? intResult(-1) : intResult(0);
}
// The library call fills six texts at once, so all six buffers must be supplied although only the
// last is returned.
pk_value getVynQlfFile(int, pk_value* top)
{
    char o1[kText] = "", o2[kText] = "", o3[kText] = "", o4[kText] = "", o5[kText] = "", file[kText] = "";
    TTESSALIN_Config_Get_VynSpecificOptions(s(top, 1), o1, o2, o3, o4, o5, file);
    // The call's result is not checked, so the terminator is set here to keep textResult from
    // reading past the buffer.
    file[kText - 1] = '\0';
    return textResult(file);
}

// Wraps a built-in in guarded and takes its address. A function template with a single argument
// fits as it stands, but a comma inside the angle brackets would split the macro's argument in
// two.
#define G(f) &guarded<&f>
// clang-format off
const pk_entry kTable[] = {
    entry("TTESSALIN_Config_Init_Flavour", 2, G(initFlavour)),
    entry("TTESSALIN_Config_End", 0, G(end)),
    entry("TTESSALIN_Config_Set_Changed_Flag", 1, G(setChangedFlag)),
    entry("TTESSALIN_Config_Get_Names", 0, G(getNames)),
    entry("TTESSALIN_Config_Get_Names_Of_ConfigFile", 0, G(getNamesOfConfigFile)),
    entry("TTESSALIN_Config_Get_Resolution", 1, G(getResolution), S),
    entry("TTESSALIN_Config_Get_SupportsWhite", 1, G(intOrZero<TTESSALIN_Config_Get_SupportsWhite>), S),
    entry("TTESSALIN_Config_Get_SupportsDoubleStrike", 1, G(intOrZero<TTESSALIN_Config_Get_SupportsDoubleStrike>), S),
    entry("TTESSALIN_Config_Get_OutputType", 1, G(textOrMinusOne<TTESSALIN_Config_Get_OutputType>), S),
    entry("TTESSALIN_Config_Get_ProoferProfile", 1, G(textOrMinusOne<TTESSALIN_Config_Get_ProoferProfile>), S),
    entry("TTESSALIN_Config_Get_OutputSpace", 1, G(intOrMinusOne<TTESSALIN_Config_Get_OutputSpace>), S),
    entry("TTESSALIN_Config_Get_OutputFilePath", 1, G(textOrMinusOne<TTESSALIN_Config_Get_OutputFilePath>), S),
    entry("TTESSALIN_Config_Set_OutputFilePath", 2, G(setOutputFilePath), S, S),
    entry("TTESSALIN_Config_Get_FTP_ServerName", 1, G(textOrMinusOne<TTESSALIN_Config_Get_FTP_ServerName>), S),
    entry("TTESSALIN_Config_Set_ProoferProfile", 2, G(setTextOrMinusOne<TTESSALIN_Config_Set_ProoferProfile>), S, S),
    entry("TTESSALIN_Config_Set_OutputSpace", 2, G(setOutputSpace), S),
    entry("TTESSALIN_Config_Set_ScreenDGC", 3, G(setScreenDGC), S, 0, S),
    entry("TTESSALIN_Config_Get_Output_Specs", 1, G(getOutputSpecs), S),
    entry("TTESSALIN_Config_Set_PDFVersion", 2, G(setPdfVersion), S, S),
    entry("TTESSALIN_Config_Get_Device_Dimensions", 1, G(getDeviceDimensions), S),
    entry("TTESSALIN_Config_Set_Device_Dimensions", ANY, G(setDeviceDimensions)),
    entry("TTESSALIN_Config_Is_Sheet_Fed", 1, G(intOrMinusOne<TTESSALIN_Config_Get_Paper_Supply>), S),
    entry("TTESSALIN_Config_Is_Windows_Printer", 1, G(isWindowsPrinter), S),
    entry("TTESSALIN_Config_Get_Number_Of_Output_Colors", 1, G(intOrMinusOne<TTESSALIN_Config_Get_NumberOfInks>), S),
    entry("TTESSALIN_Config_Get_NameAndGroupOfInks", 1, G(getNameAndGroupOfInks), S),
    entry("TTESSALIN_Config_Set_Output_Specs", 1, G(setOutputSpecs), S),
    entry("TTESSALIN_Create_Config", 1, G(createConfig), S),
    entry("TTESSALIN_Write_Configs_To_File", 0, G(writeConfigs)),
    entry("TTESSALIN_Set_Configuration_Settings", ANY, G(setConfigurationSettings)),
    entry("TTESSALIN_Config_Add_Color", 3, G(addColor), S, S, S),
    entry("TTESSALIN_Config_Set_Screening_Params", ANY, G(setScreeningParams)),
    entry("TTESSALIN_Config_Get_Refinement", 1, G(textOrNil<TTESSALIN_Config_Get_Refinement>), S),
    entry("TTESSALIN_Config_Set_Refinement", 2, G(setTextResult<TTESSALIN_Config_Set_Refinement>), S, S),
    entry("TTESSALIN_Config_Get_InkLimit", 1, G(textOrNil<TTESSALIN_Config_Get_InkLimit>), S),
    entry("TTESSALIN_Config_Set_InkLimit", 2, G(setTextResult<TTESSALIN_Config_Set_InkLimit>), S, S),
    entry("TTESSALIN_Config_Get_CmsID", 1, G(intOrMinusOne<TTESSALIN_Config_Get_CmsID>), S),
    entry("TTESSALIN_Config_Set_CmsID", 2, G(setCmsId), S),
    entry("TTESSALIN_Config_Get_HPINDIGO_Screen", 1, G(textOrMinusOne<TTESSALIN_Config_Get_HPINDIGO_Screen>), S),
    entry("TTESSALIN_Config_Get_HPINDIGO_JobLUT", 1, G(textOrMinusOne<TTESSALIN_Config_Get_HPINDIGO_JobLUT>), S),
    entry("TTESSALIN_Get_List_Of_Attributes", 1, G(getListOfAttributes), S),
    entry("TTESSALIN_Delet_Config", 1, G(deleteConfig), S),
    entry("TTESSALIN_Config_Get_VynQlfFile", 1, G(getVynQlfFile), S),
    entry("TTESSALIN_Config_Get_VynProoferType", 1, G(textOrNil<TTESSALIN_Config_Get_VynProoferType>), S),
    entry("TTESSALIN_Config_Get_VynRotationMode", 1, G(textOrNil<TTESSALIN_Config_Get_VynRotationMode>), S),
    pk_entry{},
};
// clang-format on
#undef G
// 44 built-ins and the empty entry that ends the table. Adding or removing an entry means changing
// this number as well.
static_assert(sizeof kTable / sizeof kTable[0] == 45);

} // namespace
} // namespace bltin

// C linkage keeps the exported name unmangled, so it can be looked up by name in the loaded
// library. The pointer carries no length; the empty last entry marks the end of the table.
extern "C" BLTIN_EXPORT const pk_entry* ttessalinconfigbltin() { return bltin::kTable; }
