// The accessor exports: one table of every export's answer for each kind of
// configuration (local, workflow of the simulated proof server, no server
// name held, missing workflow, press of the press fixture, missing press,
// a name that is not local under flavour 1), and setters that round-trip
// through the configuration file.
#include "ttessalinconfig/ConfigLibrary.h"
#include "ttessalinconfig/tests/TestSupport.h"

#include "Imported/CommonDefsShared/LogicalNames.h"
#include "Peers/ProofServer/ProofServer.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <vector>

using namespace ttc;
using namespace ttctest;

namespace {

// The local configuration every scenario's file holds.
const char* const kConfigFile = "#RDB 1\n[_internal_]\nNumber of configs = 1\n[Local]\nConfigName = Local\n"
                                "OutputType = Tiff (Screened)\nOutput to = FILE\nFileName = /out/local\n"
                                "Compression = ZIP\nEncoding = Binary\nAntiAlising = 1\nCMS ID = 7\n"
                                "Ink Limit = Limit 280\nPortID = 9101\nMonochrome Output = 1\nSplit Pages = 0\n"
                                "Split Separations = 1\nTiff Preview = 1\nResolution = 1200\n"
                                "ProoferType = HP 5000\nRefinement = Fine\nOutputColorSpace = 5\n";

enum Scenario {
    kLocal,
    kWorkflow,
    kNoServerName,
    kNoWorkflow,
    kPress,
    kNoPress,
    kFlavour1,
    kUnplugged, // a workflow without a usable device
    kScenarios
};

const char* const kScenarioNames[kScenarios] = {"local", "workflow", "no server name", "no workflow",
                                                "press", "no press", "flavour 1",      "unplugged"};

struct Cell
{
    int code;
    const char* value; // the outputs as the row renders them; "?" an untouched output
};

using Call = std::function<int(const char* name, std::string& value)>;

struct Row
{
    const char* name;
    Call call;
    Cell cells[kScenarios];
};

// Renders a text output given a buffer filled with "?".
Call text(int (*f)(const char*, char*))
{
    return [f](const char* name, std::string& value) {
        char buffer[TTESSALIN_TEXT_SIZE];
        std::memset(buffer, 0, sizeof buffer);
        buffer[0] = '?';
        const int r = f(name, buffer);
        value = buffer;
        return r;
    };
}

template <class T>
Call number(int (*f)(const char*, T*), T untouched = T(-99))
{
    return [f, untouched](const char* name, std::string& value) {
        T v = untouched;
        const int r = f(name, &v);
        std::ostringstream s;
        if (v == untouched)
            s << "?";
        else
            s << +v;
        value = s.str();
        return r;
    };
}

Call allocatedText(int (*f)(const char*, char**))
{
    return [f](const char* name, std::string& value) {
        char sentinel = 0;
        char* out = &sentinel;
        const int r = f(name, &out);
        value = out == &sentinel ? "?" : out ? out : "<none>";
        if (out != &sentinel)
            std::free(out);
        return r;
    };
}

Call setter(int (*f)(const char*))
{
    return [f](const char* name, std::string& value) {
        value = "-";
        return f(name);
    };
}

int duplexOf(const char* name, std::string& value)
{
    char duplex = 99;
    int mode = -99;
    const int r = TTESSALIN_Config_Get_Duplex(name, &duplex, &mode);
    value = duplex == 99 ? "?" : std::to_string(duplex) + "," + std::to_string(mode);
    return r;
}

// The four media margins, or "0" when all six are zero.
int marginsOf(const char* name, std::string& value)
{
    double m[6] = {-1, -1, -1, -1, -1, -1};
    const int r = TTESSALIN_Config_Get_VynMediaMargins(name, &m[0], &m[1], &m[2], &m[3], &m[4], &m[5]);
    bool zero = true;
    for (double v : m)
        zero = zero && v == 0.0;
    value = zero       ? "0"
            : m[0] < 0 ? "?"
                       : std::to_string(int(m[2])) + "," + std::to_string(int(m[3])) + "," + std::to_string(int(m[4]))
                             + "," + std::to_string(int(m[5]));
    return r;
}

// clang-format off
const std::vector<Row>& matrix()
{
    static const std::vector<Row> rows = {
        // export                      call                                                     local            workflow              no server name     no workflow   press                   no press        flavour 1     unplugged
        {"OutputTo",            text(TTESSALIN_Config_Get_OutputTo),                {{0, "FILE"},   {0, "DEVICE"},        {0, "DEVICE"},     {-9, "?"},    {0, "DEVICE"},          {-9, "?"},      {-9, "?"},    {0, "DEVICE"}}},
        {"OutputType",          text(TTESSALIN_Config_Get_OutputType),              {{0, "Tiff (Screened)"}, {0, "E Printer"}, {0, "E Printer"}, {-9, "?"}, {0, ""},             {-9, ""},       {-9, "?"},    {0, "E Printer"}}},
        {"Extension",           text(TTESSALIN_Config_Get_Outputfile_Extention),    {{0, "tif"},    {0, "rpf"},           {0, "rpf"},        {-9, "?"},    {0, "pdf"},             {-9, "?"},      {-9, "?"},    {0, "rpf"}}},
        {"OutputFilePath",      text(TTESSALIN_Config_Get_OutputFilePath),          {{0, "/out/local"}, {0, ""},          {-9, "?"},         {-9, "?"},    {-10, "?"},             {-9, "?"},      {-9, "?"},    {0, ""}}},
        {"PortID",              number(TTESSALIN_Config_Get_PortID),                {{0, "9101"},   {0, "0"},             {-9, "?"},         {-9, "?"},    {0, "0"},               {-9, "0"},      {-9, "?"},    {0, "0"}}},
        {"Monochrome",          number(TTESSALIN_Config_Get_Monochrome),            {{0, "1"},      {0, "0"},             {0, "0"},          {-9, "0"},    {0, "0"},               {-9, "0"},      {-9, "0"},    {0, "0"}}},
        {"SplitPage",           number(TTESSALIN_Config_Get_SplitPage),             {{0, "0"},      {0, "1"},             {0, "1"},          {-9, "1"},    {0, "1"},               {-9, "1"},      {-9, "1"},    {0, "1"}}},
        {"Dimlight",            number(TTESSALIN_Config_Get_Dimlight),              {{0, "1"},      {0, "0"},             {0, "0"},          {-9, "0"},    {0, "0"},               {-9, "0"},      {-9, "0"},    {0, "0"}}},
        {"TiffPreview",         number(TTESSALIN_Config_Get_Tiff_Preview),          {{0, "1"},      {0, "0"},             {-9, "?"},         {-9, "?"},    {0, "0"},               {-9, "0"},      {-9, "?"},    {0, "0"}}},
        {"NumberOfInks",        number(TTESSALIN_Config_Get_NumberOfInks),          {{0, "0"},      {0, "4"},             {-16, "0"},        {-9, "0"},    {0, "4"},               {-9, "0"},      {-9, "0"},    {-17, "0"}}},
        {"OutputSpace",         number(TTESSALIN_Config_Get_OutputSpace),           {{0, "5"},      {0, "0"},             {-16, "0"},        {-9, "?"},    {0, "0"},               {-9, "?"},      {-9, "?"},    {0, "0"}}},
        {"Antialias",           number(TTESSALIN_Config_Get_Antialias),             {{0, "1"},      {0, "0"},             {0, "0"},          {-9, "?"},    {0, "0"},               {-9, "0"},      {-9, "?"},    {0, "0"}}},
        {"AntialiasDegree",     number(TTESSALIN_Config_Get_Antialias_Degree),      {{0, "1"},      {0, "1"},             {-9, "?"},         {-9, "?"},    {0, "0"},               {-9, "0"},      {-9, "?"},    {0, "1"}}},
        {"CenterPage",          number<char>(TTESSALIN_Config_Get_Center_Page, char(99)), {{0, "0"}, {0, "0"},            {0, "0"},          {-9, "?"},    {0, "0"},               {-9, "0"},      {-9, "?"},    {0, "0"}}},
        {"CmsID",               number(TTESSALIN_Config_Get_CmsID),                 {{0, "7"},      {0, "-1"},            {-9, "?"},         {-9, "?"},    {0, "3"},               {-9, "?"},      {-9, "?"},    {0, "-1"}}},
        {"Compression",         text(TTESSALIN_Config_Get_Compression),             {{0, "ZIP"},    {0, "LZW"},           {0, "LZW"},        {-9, "?"},    {0, ""},                {-9, ""},       {-9, "?"},    {0, "LZW"}}},
        {"Encoding",            text(TTESSALIN_Config_Get_Encoding),                {{0, "Binary"}, {0, ""},              {-9, "?"},         {-9, "?"},    {0, ""},                {-9, ""},       {-9, "?"},    {0, ""}}},
        {"InkLimit",            text(TTESSALIN_Config_Get_InkLimit),                {{0, "Limit 280"}, {0, ""},           {-9, "?"},         {-9, "?"},    {0, "Limit 300"},       {-9, "?"},      {-9, "?"},    {0, ""}}},
        {"DriverName",          allocatedText(TTESSALIN_Config_Get_DriverName),     {{-12, "?"},    {0, "<none>"},        {-9, "?"},         {-9, "?"},    {0, "<none>"},          {-9, "<none>"}, {-9, "?"},    {0, "<none>"}}},
        {"DriverVersion",       number(TTESSALIN_Config_Get_Driver_Version),        {{0, "0"},      {0, "0"},             {-9, "?"},         {-9, "?"},    {0, "0"},               {-9, "0"},      {-9, "?"},    {0, "0"}}},
        {"VynMediaType",        text(TTESSALIN_Config_Get_VynMediaType),            {{0, ""},       {0, ""},              {-9, "?"},         {-9, "?"},    {0, ""},                {-9, ""},       {-9, "?"},    {0, ""}}},
        {"VynPRNResolution",    text(TTESSALIN_Config_Get_VynPRNResolution),        {{0, ""},       {0, "1440 x 720"},    {-9, "?"},         {-9, "?"},    {0, ""},                {-9, ""},       {-9, "?"},    {-17, "?"}}},
        {"VynRipAndPrint",      number(TTESSALIN_Config_Get_VynRipAndPrint),        {{0, "0"},      {0, "0"},             {-9, "?"},         {-9, "?"},    {0, "0"},               {-9, "0"},      {-9, "?"},    {0, "0"}}},
        {"VynProoferType",      text(TTESSALIN_Config_Get_VynProoferType),          {{0, ""},       {0, "PDF"},           {-16, ""},         {-9, ""},     {0, ""},                {-9, ""},       {-9, ""},     {0, "TIFF"}}},
        {"VynRotationMode",     text(TTESSALIN_Config_Get_VynRotationMode),         {{0, "minimal media consumption"}, {0, "minimal media consumption"}, {-16, ""}, {-9, "?"},  {0, "0"},               {-9, "0"},      {-9, "?"},    {-17, "?"}}},
        {"FTPServerName",       text(TTESSALIN_Config_Get_FTP_ServerName),          {{0, ""},       {0, ""},              {-9, "?"},         {-9, "?"},    {0, ""},                {-9, ""},       {-9, "?"},    {0, ""}}},
        {"IndigoM1",            number(TTESSALIN_Config_Get_HPINDIGO_M1Option),     {{0, "0"},      {0, "0"},             {-9, "?"},         {-9, "?"},    {0, "0"},               {-9, "0"},      {-9, "?"},    {0, "0"}}},
        {"DimensionWidth",      number(TTESSALIN_Config_Get_Device_Dimensions_Width, -99.0), {{0, "0"}, {0, "0"},         {-9, "?"},         {-9, "?"},    {0, "330.2"},           {-9, "?"},      {-9, "?"},    {0, "0"}}},
        {"DimensionUnit",       number(TTESSALIN_Config_Get_Device_Dimensions_Unit), {{0, "0"},     {0, "0"},             {-9, "?"},         {-9, "?"},    {0, "0"},               {-9, "?"},      {-9, "?"},    {0, "0"}}},
        {"Resolution",          number(TTESSALIN_Config_Get_Resolution, -99.0),     {{0, "1200"},   {0, "1440"},          {-16, "0"},        {-9, "?"},    {0, "720"},             {-9, "?"},      {-9, "?"},    {-17, "?"}}},
        {"SupportsDoubleStrike", number(TTESSALIN_Config_Get_SupportsDoubleStrike), {{0, "0"},      {0, "0"},             {0, "0"},          {0, "0"},     {0, "1"},               {-9, "0"},      {0, "1"},     {0, "0"}}},
        {"SupportsWhite",       number(TTESSALIN_Config_Get_SupportsWhite),         {{0, "0"},      {0, "1"},             {0, "0"},          {-9, "0"},    {0, "1"},               {-9, "0"},      {0, "1"},     {0, "0"}}},
        {"PDFVersion",          text(TTESSALIN_Config_Get_PDFVersion),              {{0, ""},       {0, ""},              {-9, "?"},         {-9, "?"},    {0, ""},                {-9, ""},       {-9, "?"},    {0, ""}}},
        {"PPDFileSpec",         text(TTESSALIN_Config_Get_PPDFileSpec),             {{-10, "?"},    {0, ""},              {-9, "?"},         {-9, "?"},    {0, ""},                {-9, ""},       {-9, "?"},    {0, ""}}},
        {"NrPPDSettingsKeys",   number(TTESSALIN_Config_Get_Nr_PPDSettingsKeys),    {{0, "0"},      {0, "0"},             {-9, "?"},         {-9, "?"},    {0, "0"},               {-9, "0"},      {-9, "?"},    {0, "0"}}},
        {"PaperSupply",         number(TTESSALIN_Config_Get_Paper_Supply),          {{0, "1"},      {0, "0"},             {-16, "0"},        {-9, "?"},    {0, "0"},               {-9, "0"},      {-9, "?"},    {-17, "?"}}},
        {"Papertray",           allocatedText(TTESSALIN_Config_Get_Papertray),      {{0, "<none>"}, {0, "<none>"},        {-9, "?"},         {-9, "?"},    {0, "<none>"},          {-9, "<none>"}, {-9, "?"},    {-17, "<none>"}}},
        {"ProoferName",         text(TTESSALIN_Config_Get_ProoferName),             {{0, "Not Specified"}, {0, "Sim Proofer 24"}, {0, ""}, {-9, ""},     {0, "HP Indigo 7800"},  {-9, ""},       {-9, ""},     {-17, ""}}},
        {"ProoferProfile",      text(TTESSALIN_Config_Get_ProoferProfile),          {{0, ""},       {0, "None"},          {-16, ""},         {-9, "?"},    {0, "Press1.icc"},      {-9, "?"},      {-9, "?"},    {-17, "?"}}},
        {"RTLProoferType",      text(TTESSALIN_Config_Get_RTLProoferType),          {{0, "HP 5000"}, {0, ""},             {0, ""},           {-9, ""},     {0, ""},                {-9, ""},       {-9, ""},     {0, ""}}},
        {"Refinement",          text(TTESSALIN_Config_Get_Refinement),              {{0, "Fine"},   {0, ""},              {-9, "?"},         {-9, "?"},    {0, "Press1 Refined"},  {-9, "?"},      {-9, "?"},    {-17, "?"}}},
        {"RefinementState",     number(TTESSALIN_Config_Get_Refinement_State),      {{0, "1"},      {0, "1"},             {-9, "?"},         {-9, "?"},    {0, "?"},               {0, "?"},       {0, "?"},     {-17, "?"}}},
        {"ScreeningAngle",      [](const char* n, std::string& v) { return number<double>([](const char* c, double* a) { return TTESSALIN_Config_Get_Screening_Angle(c, 0, a); }, -99.0)(n, v); },
                                                                                    {{0, "-1"},     {0, "0"},             {0, "0"},          {-9, "0"},    {0, "0"},               {-9, "0"},      {-9, "0"},    {0, "0"}}},
        {"ScreeningDotShape",   text([](const char* c, char* t) { return TTESSALIN_Config_Get_Screening_DotShape(c, 0, t); }),
                                                                                    {{0, ""},       {0, ""},              {0, ""},           {-9, ""},     {-18, ""},              {-9, ""},       {-9, ""},     {0, ""}}},
        {"Duplex",              duplexOf,                                            {{0, "0,0"},    {0, "0,0"},           {0, "0,0"},        {-9, "?"},    {0, "0,0"},             {-9, "0,0"},    {-9, "?"},    {0, "0,0"}}},
        {"DriverNameLength",    number(TTESSALIN_Config_Get_DriverName_Length),      {{-12, "0"},    {0, "0"},             {-9, "?"},         {-9, "?"},    {0, "0"},               {-9, "0"},      {-9, "?"},    {0, "0"}}},
        {"VynLINTicket",        text(TTESSALIN_Config_Get_VynLINTicket),             {{0, ""},       {0, ""},              {-9, "?"},         {-9, "?"},    {0, ""},                {-9, ""},       {-9, "?"},    {0, ""}}},
        {"FTPPassword",         text(TTESSALIN_Config_Get_FTP_Password),             {{0, ""},       {0, ""},              {-9, "?"},         {-9, "?"},    {0, ""},                {-9, ""},       {-9, "?"},    {0, ""}}},
        {"IndigoScreen",        text(TTESSALIN_Config_Get_HPINDIGO_Screen),          {{0, ""},       {0, ""},              {-9, "?"},         {-9, "?"},    {0, ""},                {-9, ""},       {-9, "?"},    {0, ""}}},
        {"ScreeningLPI",        [](const char* n, std::string& v) { return number<double>([](const char* c, double* a) { return TTESSALIN_Config_Get_Screening_LinesPerInch(c, 0, a); }, -99.0)(n, v); },
                                                                                     {{0, "-1"},     {0, "300"},           {0, "300"},        {-9, "300"},  {0, "300"},             {-9, "300"},    {-9, "300"},  {0, "300"}}},
        {"MediaMargins",        marginsOf,                                           {{-9, "0"},     {0, "3,4,5,6"},       {-16, "0"},        {-9, "0"},    {0, "0"},               {-9, "0"},      {-9, "0"},    {-17, "0"}}},
        // setters: -18 for presses, nothing for workflows
        {"SetCompression",      setter([](const char* n) { return TTESSALIN_Config_Set_Compression(n, "RLE"); }),
                                                                                    {{0, "-"},      {0, "-"},             {-9, "-"},         {-9, "-"},    {-18, "-"},             {-9, "-"},      {-9, "-"},    {0, "-"}}},
        {"SetInkLimit",         setter([](const char* n) { return TTESSALIN_Config_Set_InkLimit(n, "L"); }),
                                                                                    {{0, "-"},      {-18, "-"},           {-9, "-"},         {-9, "-"},    {-18, "-"},             {-9, "-"},      {-9, "-"},    {-18, "-"}}},
        {"SetOutputFilePath",   setter([](const char* n) { return TTESSALIN_Config_Set_OutputFilePath(n, "/p"); }),
                                                                                    {{0, "-"},      {-9, "-"},            {-9, "-"},         {-9, "-"},    {-18, "-"},             {-18, "-"},     {-9, "-"},    {-9, "-"}}},
        {"SetResolution",       setter([](const char* n) { return TTESSALIN_Config_Set_Resolution(n, 1440.0); }),
                                                                                    {{0, "-"},      {0, "-"},             {-9, "-"},         {-9, "-"},    {-18, "-"},             {-18, "-"},     {-9, "-"},    {-17, "-"}}},
        {"SetVynMediaType",     setter([](const char* n) { return TTESSALIN_Config_Set_VynMediaType(n, "Glossy"); }),
                                                                                    {{0, "-"},      {-8, "-"},            {-9, "-"},         {-9, "-"},    {-18, "-"},             {-9, "-"},      {-9, "-"},    {-17, "-"}}},
        {"SetMonochrome",       setter([](const char* n) { return TTESSALIN_Config_Set_Monochrome(n, 1); }),         {{0, "-"}, {0, "-"},  {-9, "-"}, {-9, "-"}, {-18, "-"}, {-9, "-"}, {-9, "-"}, {0, "-"}}},
        {"SetCenterPage",       setter([](const char* n) { return TTESSALIN_Config_Set_Center_Page(n, 1); }),        {{0, "-"}, {0, "-"},  {-9, "-"}, {-9, "-"}, {-18, "-"}, {-9, "-"}, {-9, "-"}, {0, "-"}}},
        {"SetCmsID",            setter([](const char* n) { return TTESSALIN_Config_Set_CmsID(n, 4); }),              {{0, "-"}, {0, "-"},  {-9, "-"}, {-9, "-"}, {-18, "-"}, {-9, "-"}, {-9, "-"}, {0, "-"}}},
        {"SetDuplex",           setter([](const char* n) { return TTESSALIN_Config_Set_Duplex(n, 1, 1); }),          {{0, "-"}, {0, "-"},  {-9, "-"}, {-9, "-"}, {-18, "-"}, {-9, "-"}, {-9, "-"}, {0, "-"}}},
        {"SetDriverName",       setter([](const char* n) { return TTESSALIN_Config_Set_DriverName(n, "Drv"); }),     {{0, "-"}, {0, "-"},  {-9, "-"}, {-9, "-"}, {-18, "-"}, {-9, "-"}, {-9, "-"}, {0, "-"}}},
        {"SetFTPSettings",      setter([](const char* n) { return TTESSALIN_Config_Set_FTP_Settings(n, "s", "p", "u", "pw"); }), {{0, "-"}, {0, "-"}, {-9, "-"}, {-9, "-"}, {-18, "-"}, {-9, "-"}, {-9, "-"}, {0, "-"}}},
        {"SetIndigoScreen",     setter([](const char* n) { return TTESSALIN_Config_Set_HPINDIGO_Screen(n, "S"); }),  {{0, "-"}, {0, "-"},  {-9, "-"}, {-9, "-"}, {-18, "-"}, {-9, "-"}, {-9, "-"}, {0, "-"}}},
        {"SetDeviceDimensions", setter([](const char* n) { return TTESSALIN_Config_Set_Device_Dimensions(n, 0, "A4", 1, 1, 0, 0); }), {{0, "-"}, {0, "-"}, {-9, "-"}, {-9, "-"}, {-18, "-"}, {-9, "-"}, {-9, "-"}, {0, "-"}}},
        {"SetPDFVersion",       setter([](const char* n) { return TTESSALIN_Config_Set_PDFVersion(n, "1.7"); }),     {{0, "-"}, {0, "-"},  {-9, "-"}, {-9, "-"}, {-18, "-"}, {-9, "-"}, {-9, "-"}, {0, "-"}}},
        {"SetPPDFileSpec",      setter([](const char* n) { return TTESSALIN_Config_Set_PPDFileSpec(n, "/x.ppd"); }), {{0, "-"}, {0, "-"},  {-9, "-"}, {-9, "-"}, {-18, "-"}, {-9, "-"}, {-9, "-"}, {0, "-"}}},
        {"SetScreeningDGC",     setter([](const char* n) { return TTESSALIN_Config_Set_Screening_DGC(n, 0, "G"); }), {{-10, "-"}, {0, "-"}, {-9, "-"}, {-9, "-"}, {-18, "-"}, {-9, "-"}, {-9, "-"}, {0, "-"}}},
        {"SetOutputSpace",      setter([](const char* n) { return TTESSALIN_Config_Set_OutputSpace(n, 1); }),        {{0, "-"}, {0, "-"},  {-9, "-"}, {-9, "-"}, {-18, "-"}, {-9, "-"}, {-9, "-"}, {0, "-"}}},
        {"AddColor",            setter([](const char* n) { return TTESSALIN_Config_Add_Color(n, "Cyan", nullptr); }), {{0, "-"}, {0, "-"}, {-9, "-"}, {-9, "-"}, {-18, "-"}, {-9, "-"}, {-9, "-"}, {0, "-"}}},
        {"SetProoferName",      setter([](const char* n) { return TTESSALIN_Config_Set_ProoferName(n, "P"); }),      {{0, "-"}, {0, "-"},  {-9, "-"}, {-9, "-"}, {-18, "-"}, {-9, "-"}, {-9, "-"}, {-17, "-"}}},
        {"SetRTLProoferType",   setter([](const char* n) { return TTESSALIN_Config_Set_RTLProoferType(n, "MUTOH"); }), {{0, "-"}, {0, "-"}, {-9, "-"}, {-9, "-"}, {-18, "-"}, {-9, "-"}, {-9, "-"}, {0, "-"}}},
        {"SetVynPRNResolution", setter([](const char* n) { return TTESSALIN_Config_Set_VynPRNResolution(n, "720 x 720"); }), {{0, "-"}, {0, "-"}, {-9, "-"}, {-9, "-"}, {-18, "-"}, {-9, "-"}, {-9, "-"}, {-17, "-"}}},
        {"SetVynSpecific",      setter([](const char* n) { return TTESSALIN_Config_Set_VynSpecificOptions(n, "M", "P", "H", "I", "Me", "Q"); }), {{0, "-"}, {0, "-"}, {-9, "-"}, {-9, "-"}, {-18, "-"}, {-9, "-"}, {-9, "-"}, {-17, "-"}}},
        {"SetOutputSettings",   setter([](const char* n) { return TTESSALIN_Config_Set_Output_Settings(n, "RTL file", "FILE", "/o", "P", "T", 600.0, "LZW", 0, 0); }), {{0, "-"}, {0, "-"}, {-9, "-"}, {-9, "-"}, {-18, "-"}, {-9, "-"}, {-9, "-"}, {-17, "-"}}},
        {"SetLINTicket",        setter([](const char* n) { return TTESSALIN_Config_Set_VynLINTicket(n, "L"); }),     {{0, "-"}, {0, "-"},  {-9, "-"}, {-9, "-"}, {-18, "-"}, {-9, "-"}, {-9, "-"}, {0, "-"}}},
        {"SetPaperSupply",      setter([](const char* n) { return TTESSALIN_Config_Set_Paper_Supply(n, 0); }),
                                                                                    {{0, "-"},      {-8, "-"},            {-9, "-"},         {-9, "-"},    {-18, "-"},             {-9, "-"},      {-9, "-"},    {-8, "-"}}},
    };
    return rows;
}
// clang-format on

class Accessors : public ProofServerTest
{
protected:
    void SetUp() override
    {
        ProofServerTest::SetUp();
        startServer(dataDir() / "accessor-store.tsv");
        spit(dir / "VEXAConfig.cfg", kConfigFile);
    }

    // Initialises the library for a scenario and gives the name to ask for.
    const char* enter(Scenario s)
    {
        switch (s) {
        case kNoServerName: EXPECT_EQ(TTESSALIN_Config_Init_NoConnect(), 0); return "Proof Semimatte";
        case kPress:
        case kNoPress:
            EXPECT_EQ(TTESSALIN_Config_Init_Flavour_Path(3, (dataDir() / "presses.ini").c_str()), 0);
            return s == kPress ? "press 1 (offset)" : "Nowhere";
        case kFlavour1:
            spit(scratch / "VEXAConfig.cfg", kConfigFile);
            EXPECT_EQ(TTESSALIN_Config_Init_Flavour_Path(1, scratch.c_str()), 0);
            return "Proof Semimatte";
        default: EXPECT_EQ(TTESSALIN_Config_Init(), 0);
        }
        switch (s) {
        case kLocal: return "LOCAL";
        case kWorkflow: return "proof semimatte";
        case kUnplugged: return "Unplugged";
        default: return "Nowhere";
        }
    }
    void leave()
    {
        // Nothing is written: the scenarios share one file.
        if (state().list)
            state().list->listChanged = 0, state().list->configs.front().changed = 0;
        while (state().initCount > 0)
            TTESSALIN_Config_End();
        state().list.reset();
    }
};

} // namespace

TEST_F(Accessors, AnswerForEveryKindOfConfigurationAsTheTableSays)
{
    for (int s = 0; s < kScenarios; ++s) {
        for (const Row& row : matrix()) {
            const char* name = enter(static_cast<Scenario>(s));
            std::string value;
            testing::internal::CaptureStdout();
            const int code = row.call(name, value);
            testing::internal::GetCapturedStdout();
            const Cell& want = row.cells[s];
            EXPECT_EQ(code, want.code) << row.name << " / " << kScenarioNames[s];
            EXPECT_EQ(value, want.value) << row.name << " / " << kScenarioNames[s];
            leave();
        }
    }
}

TEST_F(Accessors, WorkflowsAnswerFromTheProofServer)
{
    ASSERT_EQ(TTESSALIN_Config_Init(), 0);
    double m[6] = {-1, -1, -1, -1, -1, -1};
    ASSERT_EQ(TTESSALIN_Config_Get_VynMediaMargins("Proof Semimatte", &m[0], &m[1], &m[2], &m[3], &m[4], &m[5]), 0);
    EXPECT_DOUBLE_EQ(m[2], 3.0);
    EXPECT_DOUBLE_EQ(m[3], 4.0);
    EXPECT_DOUBLE_EQ(m[4], 5.0);
    EXPECT_DOUBLE_EQ(m[5], 6.0);
    EXPECT_EQ(TTESSALIN_Config_Get_VynMediaMargins("Unplugged", &m[0], &m[1], &m[2], &m[3], &m[4], &m[5]), -17);
    // Margins never come from a local configuration.
    EXPECT_EQ(TTESSALIN_Config_Get_VynMediaMargins("Local", &m[0], &m[1], &m[2], &m[3], &m[4], &m[5]), -9);
    EXPECT_DOUBLE_EQ(m[2], 0.0);

    int count = -1;
    char** names = nullptr;
    char** books = nullptr;
    ASSERT_EQ(TTESSALIN_Config_Get_NameAndGroupOfInks("Proof Semimatte", &count, &names, &books), 0);
    ASSERT_EQ(count, 4);
    EXPECT_STREQ(names[0], "Cyan");
    EXPECT_STREQ(names[3], "Black");
    freeInks(count, names, books);
    EXPECT_EQ(TTESSALIN_Config_Get_NameAndGroupOfInks("Unplugged", &count, &names, &books), -17);

    ASSERT_EQ(TTESSALIN_Config_Set_Output_Settings("Proof Semimatte", "x", "FILE", "/o", "P", "T", 720.0, "LZW", 1, 0),
              0);
    EXPECT_EQ(TTESSALIN_Config_Set_Output_Settings("Unplugged", "x", "FILE", "/o", "P", "T", 720.0, "LZW", 1, 0), -17);

    int all = 0;
    char list[TTESSALIN_RESOLUTIONS_SIZE] = {};
    ASSERT_EQ(TTESSALIN_Config_Get_All_Resolutions(&all, list), 0);
    // Workflows count only with equal resolutions: not 1440 x 720, but 720 x 720.
    EXPECT_EQ(all, 2);
    EXPECT_STREQ(list, "1200|720");

    char path[TTESSALIN_TEXT_SIZE] = {};
    ASSERT_EQ(TTESSALIN_Config_Get_Path("Proof Semimatte", path), 0);
    EXPECT_EQ(std::string(path), "\\\\" + server->serverName() + "\\ProofFolder");

    char manufacturer[TTESSALIN_TEXT_SIZE], model[TTESSALIN_TEXT_SIZE], halftone[TTESSALIN_TEXT_SIZE],
        ink[TTESSALIN_TEXT_SIZE] = "?", media[TTESSALIN_TEXT_SIZE] = "?", qlf[TTESSALIN_TEXT_SIZE];
    ASSERT_EQ(
        TTESSALIN_Config_Get_VynSpecificOptions("Proof Semimatte", manufacturer, model, halftone, ink, media, qlf), 0);
    EXPECT_STREQ(model, "Sim Proofer 24");
    EXPECT_STREQ(ink, "");
    EXPECT_STREQ(media, "");

    // Setters that touch nothing on the server answer 0 and change nothing here.
    EXPECT_EQ(TTESSALIN_Config_Set_VynRipAndPrint("Proof Semimatte", 1), 0);
    EXPECT_EQ(TTESSALIN_Config_Set_OutputSpace("Proof Semimatte", 3), 0);
    EXPECT_EQ(TTESSALIN_Config_Set_RTLProoferType("Proof Semimatte", "MUTOH"), 0);
    EXPECT_FALSE(state().list->Is_Changed());
}

TEST_F(Accessors, PressesAnswerFromThePressFile)
{
    ASSERT_EQ(TTESSALIN_Config_Init_Flavour_Path(3, (dataDir() / "presses.ini").c_str()), 0);
    int count = -1;
    char** names = nullptr;
    char** books = nullptr;
    ASSERT_EQ(TTESSALIN_Config_Get_NameAndGroupOfInks("Press 1 (Offset)", &count, &names, &books), 0);
    ASSERT_EQ(count, 4);
    EXPECT_STREQ(names[1], "Magenta");
    EXPECT_STREQ(books[1], "Process");
    freeInks(count, names, books);
    // A press without an ink set.
    EXPECT_EQ(TTESSALIN_Config_Get_NameAndGroupOfInks("Press 2 (Bare)", &count, &names, &books), -10);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(names, nullptr);
    int inks = -1;
    EXPECT_EQ(TTESSALIN_Config_Get_NumberOfInks("Press 2 (Bare)", &inks), -10);

    int standard = -1, unit = -1;
    char* format = nullptr;
    double width = 0, height = 0;
    ASSERT_EQ(TTESSALIN_Config_Get_Device_Dimensions("Press 1 (Offset)", &standard, &format, &width, &height, &unit),
              0);
    EXPECT_EQ(std::string(format), "User Defined");
    std::free(format);
    EXPECT_DOUBLE_EQ(width, 330.2);
    EXPECT_DOUBLE_EQ(height, 482.6);
    int custom = -1;
    ASSERT_EQ(TTESSALIN_Config_Get_Paper_Size("Press 1 (Offset)", &custom, &format, &height, &width, &unit), 0);
    EXPECT_EQ(custom, 0);
    std::free(format);
    EXPECT_DOUBLE_EQ(height, 482.6);

    // A press without resolutions has none; the list holds the other's.
    double resolution = -1;
    EXPECT_EQ(TTESSALIN_Config_Get_Resolution("Press 2 (Bare)", &resolution), -10);
    EXPECT_DOUBLE_EQ(resolution, -1);
    int all = 0;
    char list[TTESSALIN_RESOLUTIONS_SIZE] = {};
    ASSERT_EQ(TTESSALIN_Config_Get_All_Resolutions(&all, list), 0);
    EXPECT_EQ(all, 1);
    EXPECT_STREQ(list, "720");

    for (auto setter : {+[] { return TTESSALIN_Config_Set_Monochrome("Press 1 (Offset)", 1); },
                        +[] { return TTESSALIN_Config_Set_Duplex("Press 1 (Offset)", 1, 1); },
                        +[] { return TTESSALIN_Config_Set_PDFVersion("Press 1 (Offset)", "1.4"); },
                        +[] { return TTESSALIN_Config_Set_Papertray("Press 1 (Offset)", "T"); },
                        +[] { return TTESSALIN_Config_Add_Color("Press 1 (Offset)", "Cyan", nullptr); }})
        EXPECT_EQ(setter(), -18);
}
