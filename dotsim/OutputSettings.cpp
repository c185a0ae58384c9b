// The output settings of a job from its proofer configuration: output
// module and form, destination, paper, PostScript/PDF/press options and the
// screen of every output colour.
#include "dotsim/OutputJob.h"

#include "dotsim/Feedback.h"
#include "dotsim/OutputNames.h"
#include "dotsim/ProofJob.h"

#include "Imported/CommonDefsShared/LogicalNames.h"
#include "Imported/ToneCurveShared/ToneCurve.h"
#include "Imported/WideFileShared/WideFile.h"
#include "Imported/anydict/AnyDict.h"
#include "ttessalinconfig/TTessalinConfig.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

namespace dotsim {
namespace {

// The configuration library answers this when it does not know the name.
constexpr int kConfigNotFound = -16;
// Paths on this system are joined with "/".
constexpr char kSeparator = '/';

template <std::size_t N>
void copyText(char (&out)[N], const std::string& text)
{
    std::size_t n = std::min(text.size(), N - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

void copyName(char* out, const std::string& text)
{
    std::size_t n = std::min(text.size(), kOutputNameSize - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

char* ownedCopy(const std::string& text) { return strdup(text.c_str()); }

bool validUtf8(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int more = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xe ? 2 : (c >> 3) == 0x1e ? 3 : -1;
        if (more < 0 || i + more >= text.size() + (more == 0 ? 1 : 0))
            return false;
        for (int k = 1; k <= more; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80)
                return false;
        i += more + 1;
    }
    return true;
}

// The library's text of an error code (handed out with malloc).
std::string configError(int code)
{
    char* text = TTESSALIN_Get_Config_Error(code);
    std::string result = text ? text : "";
    std::free(text);
    return result;
}

bool equalsNoCase(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

struct OutputType
{
    const char* text;
    const char* module;
    int bits;
    int kind;
    int copyLimit;
};

// clang-format off
const OutputType kOutputTypes[] = {
    {"Tiff (Screened)",   "QrnoutTiffcmyk.dll", 1, 2,  1},
    {"Windows Printer",   "Qrnoutgdi.dll",      8, 8,  100000},
    {"RTL file",          "QrnoutHP.dll",       1, 1,  1},
    {"Tiff (Unscreened)", "QrnoutTiffcmyk.dll", 8, 3,  1},
    {"E Printer",         "QrnoutTiffcmyk.dll", 8, 12, 1},
    {"PCL file",          "QrnoutPCL.dll",      1, 7,  1},
    {"PS (Screened)",     "qrnoutodl_cmyk.dll", 1, 4,  100000},
    {"PS (Unscreened)",   "qrnoutodl_cmyk.dll", 8, 5,  100000},
    {"PDF (Screened)",    "qrnoutodl_cmyk.dll", 1, 10, 1},
    {"PDF (Unscreened)",  "qrnoutodl_cmyk.dll", 8, 11, 1},
    {"HP Indigo",         "Qrnout_Generic.dll", 8, 9,  100000},
};
// clang-format on

// Ends the configuration library once on every return.
struct ConfigSession
{
    ConfigSession() = default;
    ConfigSession(const ConfigSession&) = delete;
    ConfigSession& operator=(const ConfigSession&) = delete;
    ~ConfigSession() { TTESSALIN_Config_End(); }
};

// The steps of fillOutputJob on one configuration.
class Filler
{
public:
    Filler(const std::string& config, OutputJob* s, const extra_dotsim_options* extra)
        : name_(config), c_(name_.c_str()), s_(s), extra_(extra)
    {}

    // A step's text with the configuration's name in the place of its "%s".
    std::string named(const char* text) const
    {
        std::string line = text;
        if (const std::size_t at = line.find("%s"); at != std::string::npos)
            line.replace(at, 2, c_);
        return line;
    }
    // The step's ERR line, then the library's text of the code.
    int fail(int code, const char* format, ...) ZQ_PRINTF_FORMAT(3, 4)
    {
        va_list args;
        va_start(args, format);
        vlogf(FEEDBACK_ERROR, 0, format, args);
        va_end(args);
        logf(FEEDBACK_ERROR, 0, "%s\n", configError(code).c_str());
        return -1;
    }
    // Getters that the host's extra options stand in for when the
    // configuration is unknown.
    bool fromExtra(int code) const { return code == kConfigNotFound && extra_; }

    const char* c_str() const { return c_; }

    // A text setting into field (256 bytes); on failure two WAR lines, the
    // first naming the setting (a format of the configuration's name), and
    // the default.
    void textOr(int (*get)(const char*, char*), const char* failure, char* field, const char* fallback)
    {
        char text[TTESSALIN_TEXT_SIZE] = "";
        std::string value = fallback;
        if (int rc = get(c_, text); rc != 0) {
            logf(FEEDBACK_WARNING, 0, "%s", named(failure).c_str());
            logf(FEEDBACK_WARNING, 0, "%s\n", configError(rc).c_str());
        } else {
            value = text;
        }
        std::size_t n = std::min<std::size_t>(value.size(), 255);
        std::memcpy(field, value.data(), n);
        field[n] = '\0';
    }

    int outputType(int monochromeBlack);
    int outputFolder(char* outputName);
    int paper();
    int destination(char* outputName);
    int postScript(char* outputName);
    void pdf();
    int outputFile(char* outputName, const std::string& extension);
    int coldFolder(char* outputName);
    int screens(int useDgc);

private:
    std::string name_;
    const char* c_;
    OutputJob* s_;
    const extra_dotsim_options* extra_;
};

int Filler::outputType(int monochromeBlack)
{
    char type[TTESSALIN_TEXT_SIZE] = "";
    if (int rc = TTESSALIN_Config_Get_OutputType(c_, type); rc != 0)
        return fail(rc, "Error getting Output type in '%s'\n", c_);
    for (const auto& row : kOutputTypes) {
        if (!equalsNoCase(type, row.text))
            continue;
        copyText(s_->moduleFile, row.module);
        s_->bitsPerSample = row.bits;
        s_->outputKind = row.kind;
        s_->copyLimit = row.copyLimit;
    }
    switch (s_->outputKind) {
    case 8: {
        if (s_->colourCount < 1)
            s_->colourCount = 4;
        void* settings = nullptr;
        int count = 0;
        if (int rc = TTESSALIN_Config_Get_Driver_Settings(c_, &settings, &count); rc != 0) {
            std::free(settings);
            return fail(rc, "Error getting driver settings for the configuration '%s'\n", c_);
        }
        s_->driverSettings = settings;
        s_->driverSettingsSize = count;
        break;
    }
    case 12: {
        char text[TTESSALIN_TEXT_SIZE] = "";
        int rc = TTESSALIN_Config_Get_VynProoferType(c_, text);
        if (fromExtra(rc))
            copyText(s_->vynProoferType, extra_->outputType);
        else if (rc != 0)
            return fail(rc, "Error getting type of Vyn proofer\n");
        else
            copyText(s_->vynProoferType, text);
        if (equalsNoCase(s_->vynProoferType, "PDF")) {
            copyText(s_->moduleFile, "qrnoutodl_cmyk.dll");
            s_->monochromeOutput = 0;
            copyText(s_->encoding, "Binary");
            copyText(s_->pdfVersion, "PDF 1.4 - Acrobat 5.0");
            s_->pdfOpenPasswordRequired = 0;
            s_->pdfOpenPassword[0] = '\0';
            s_->pdfPermissionPasswordRequired = 0;
            s_->pdfPermissionPassword[0] = '\0';
            s_->pdfPrintPermission = 0;
        }
        text[0] = '\0';
        rc = TTESSALIN_Config_Get_VynRotationMode(c_, text);
        if (fromExtra(rc))
            copyText(s_->vynRotationMode, extra_->rotationMode);
        else if (rc != 0)
            return fail(rc, "Error getting rotation of Vyn proofer\n");
        else
            copyText(s_->vynRotationMode, text);
        double h = 0, v = 0;
        rc = TTESSALIN_Config_Get_VynMediaMargins(c_, &h, &v, &s_->vynMarginLeft, &s_->vynMarginTop,
                                                  &s_->vynMarginRight, &s_->vynMarginBottom);
        if (fromExtra(rc)) {
            s_->vynMarginLeft = extra_->marginLeft;
            s_->vynMarginTop = extra_->marginTop;
            s_->vynMarginRight = extra_->marginRight;
            s_->vynMarginBottom = extra_->marginBottom;
        } else if (rc != 0) {
            return fail(rc, "Error getting margins of Vyn proofer\n");
        }
        break;
    }
    case 4:
    case 5:
        if (monochromeBlack) {
            s_->monochromeOutput = 1;
        } else {
            int mono = 0;
            if (int rc = TTESSALIN_Config_Get_Monochrome(c_, &mono); rc != 0) {
                logf(FEEDBACK_ERROR, 0, "Configuration '%s' is invalid (%s)\n", c_, configError(rc).c_str());
                return -1;
            }
            s_->monochromeOutput = mono ? 1 : 0;
        }
        break;
    case 9: {
        char folder[TTESSALIN_TEXT_SIZE] = "";
        if (int rc = TTESSALIN_Config_Get_HPINDIGO_RipTiffPath(c_, folder); rc != 0)
            return fail(rc, "Cannot get 'Indigo Images' path of configuration %s\n", c_);
        s_->indigoRipTiffPath = ownedCopy(folder);
        folder[0] = '\0';
        int rc = TTESSALIN_Config_Get_HPINDIGO_PressTiffPath(c_, folder);
        if (rc == 0)
            rc = TTESSALIN_Config_Get_HPINDIGO_M1Option(c_, &s_->indigoM1);
        if (rc != 0)
            return fail(rc, "Error getting 'HPIndigo Press Tiff Path' for the configuration '%s'\n", c_);
        s_->indigoPressTiffPath = ownedCopy(folder);
        break;
    }
    default: break;
    }
    return 0;
}

int Filler::outputFolder(char* outputName)
{
    char path[TTESSALIN_TEXT_SIZE] = "";
    if (int rc = TTESSALIN_Config_Get_Path(c_, path); rc != 0)
        return fail(rc, "Cannot get output path of configuration %s\n", c_);
    std::string name = outputName;
    std::size_t cut = name.rfind(kSeparator);
    if (cut == std::string::npos) {
        s_->outputFolder = ownedCopy(path);
        if (!s_->outputFolder) {
            logf(FEEDBACK_ERROR, 0, "Error while copy output file to hotfolder\n");
            return -1;
        }
        std::string folder = path;
        if (folder.empty() || folder.back() != kSeparator)
            folder += kSeparator;
        std::string full = folder + name;
        if (full.size() >= kOutputNameSize) {
            logf(FEEDBACK_ERROR, 0, "Error while copy output file to hotfolder\n");
            return -1;
        }
        copyName(outputName, full);
    } else {
        s_->outputFolder = ownedCopy(name.substr(0, cut));
        if (!s_->outputFolder) {
            logf(FEEDBACK_ERROR, 0, "Error while copy output file to hotfolder\n");
            return -1;
        }
    }
    return 0;
}

int Filler::paper()
{
    int rc = TTESSALIN_Config_Get_Resolution(c_, &s_->resolution);
    if (fromExtra(rc))
        s_->resolution = extra_->resolution;
    else if (rc != 0)
        return fail(rc, "Cannot get resolution of configuration '%s'\n", c_);

    char duplex[TTESSALIN_TEXT_SIZE] = "";
    int mode = 0;
    if ((rc = TTESSALIN_Config_Get_Duplex(c_, duplex, &mode)) != 0)
        return fail(rc, "Error while getting duplex option of configuration '%s'\n", c_);
    s_->duplex = duplex[0] ? 1 : 0;
    s_->shortSideDuplex = mode;

    char centre = 0;
    if ((rc = TTESSALIN_Config_Get_Center_Page(c_, &centre)) != 0)
        return fail(rc, "Error while getting center page option in '%s '\n", c_);
    s_->centerPage = centre ? 1 : 0;

    int custom = 0, unit = 0;
    char* format = nullptr;
    double height = 0, width = 0;
    rc = TTESSALIN_Config_Get_Paper_Size(c_, &custom, &format, &height, &width, &unit);
    if (fromExtra(rc)) {
        std::free(format);
        format = nullptr;
        height = extra_->paperHeight;
        width = extra_->paperWidth;
        unit = 0;
    } else if (rc != 0) {
        std::free(format);
        return fail(rc, "Error in TTESSALIN_Config_Get_Paper_Size in '%s'\n", c_);
    }
    s_->paperName = format && *format ? ownedCopy(format) : nullptr;
    std::free(format);
    const double factor = unit == 2 ? 25.4 : unit == 1 ? 10.0 : 1.0;
    s_->paperHeight = height * factor / 25.4;
    s_->paperWidth = width * factor / 25.4;
    s_->paperUnit = 2;

    rc = TTESSALIN_Config_Get_Paper_Supply(c_, &s_->paperSupply);
    if (fromExtra(rc))
        s_->paperSupply = extra_->paperSupply;
    else if (rc != 0)
        return fail(rc, "Error getting Paper supply in '%s'\n", c_);
    return 0;
}

int Filler::destination(char* outputName)
{
    char to[TTESSALIN_TEXT_SIZE] = "";
    if (int rc = TTESSALIN_Config_Get_OutputTo(c_, to); rc != 0)
        return fail(rc, "Error getting 'Output to' for the configuration '%s'\n", c_);
    char proofer[TTESSALIN_TEXT_SIZE] = "";
    if (equalsNoCase(to, "FILE")) {
        s_->outputTo = OUTPUT_TO_FILE;
        s_->toFile = 1;
        copyText(s_->deviceName, outputName);
        if (TTESSALIN_Config_Get_ProoferName(c_, proofer) == 0 && proofer[0])
            copyText(s_->deviceName, proofer);
    } else if (equalsNoCase(to, "DEVICE")) {
        s_->outputTo = OUTPUT_TO_DEVICE;
        s_->toFile = 0;
        if (int rc = TTESSALIN_Config_Get_ProoferName(c_, proofer); rc != 0)
            return fail(rc, "Error getting proofer name for the configuration '%s'\n", c_);
        copyText(s_->deviceName, proofer);
    } else if (equalsNoCase(to, "FTP")) {
        s_->outputTo = OUTPUT_TO_FTP;
        s_->toFile = 1;
        // Blanks in the file part only: the folder is the configuration's.
        for (char* name : {outputName, s_->outputFile}) {
            if (!name)
                continue;
            char* file = std::strrchr(name, kSeparator);
            for (char* p = file ? file : name; *p; ++p)
                if (*p == ' ')
                    *p = '_';
        }
        if (!outputName[0]) {
            logf(FEEDBACK_ERROR, 0, "Error while copy-ing output filename %s to device setting\n", outputName);
            return -1;
        }
        copyText(s_->deviceName, outputName);
        if (s_->outputKind == 8) {
            if (int rc = TTESSALIN_Config_Get_ProoferName(c_, proofer); rc != 0)
                return fail(rc, "Error getting Proofer name for the configuration '%s'\n", c_);
            copyText(s_->deviceName, proofer);
        }
        char text[TTESSALIN_TEXT_SIZE] = "";
        const struct
        {
            int (*get)(const char*, char*);
            char* field;
            const char* failure;
        } ftp[] = {
            {TTESSALIN_Config_Get_FTP_ServerName, s_->ftpServer,
             "Error getting FTP server name for the configuration '%s'\n"},
            {TTESSALIN_Config_Get_FTP_Path, s_->ftpPath, "Error getting Output File path for the configuration '%s'\n"},
            {TTESSALIN_Config_Get_FTP_Login, s_->ftpLogin, "Error getting FTP login for the configuration '%s'\n"},
            {TTESSALIN_Config_Get_FTP_Password, s_->ftpPassword,
             "Error getting FTP Password for the configuration '%s'\n"},
        };
        for (const auto& item : ftp) {
            text[0] = '\0';
            int rc = item.get(c_, text);
            if (rc != 0) {
                explicit_bzero(text, sizeof text);
                return fail(rc, "%s", named(item.failure).c_str());
            }
            std::size_t n = std::min<std::size_t>(std::strlen(text), 255);
            std::memcpy(item.field, text, n);
            item.field[n] = '\0';
        }
        explicit_bzero(text, sizeof text);
    }
    return 0;
}

int Filler::postScript(char* outputName)
{
    textOr(TTESSALIN_Config_Get_Encoding, "Error getting 'Encoding' for the configuration '%s'\n", s_->encoding,
           "Ascii85");
    if (s_->outputTo == OUTPUT_TO_DEVICE) {
        if (printerPpdFile(s_->deviceName, s_->ppdFile, sizeof s_->ppdFile) != 0) {
            logf(FEEDBACK_ERROR, 0, "Error while getting PPD filespec for the proofer %s\n", s_->deviceName);
            s_->ppdFile[0] = '\0';
        }
    } else {
        char spec[TTESSALIN_TEXT_SIZE] = "";
        if (int rc = TTESSALIN_Config_Get_PPDFileSpec(c_, spec); rc != 0)
            return fail(rc, "Error getting PPDFileSpec for the configuration '%s'\n", c_);
        copyText(s_->ppdFile, spec);
    }
    if (!s_->ppdFile[0])
        logf(FEEDBACK_ERROR, 0, "No PPD filespec specified for configuration %s \n", c_);
    char* tray = nullptr;
    if (TTESSALIN_Config_Get_Papertray(c_, &tray) == 0 && tray)
        copyText(s_->paperTray, tray);
    std::free(tray);
    if (s_->outputTo == OUTPUT_TO_FILE) {
        if (coldFolder(outputName) != 0)
            return -1;
    } else {
        std::free(s_->outputFile);
        s_->outputFile = ownedCopy(outputName);
        if (!s_->outputFile) {
            logf(FEEDBACK_ERROR, 0, "Error while allocating memory for temporary filename \n");
            return -1;
        }
    }

    int count = 0;
    if (int rc = TTESSALIN_Config_Get_Nr_PPDSettingsKeys(c_, &count); rc != 0)
        return fail(rc, "Error getting number for PPD Settings key for the configuration '%s'\n", c_);
    if (count <= 0)
        return 0;
    std::vector<std::vector<char>> entries(2 * static_cast<std::size_t>(count), std::vector<char>(256, '\0'));
    std::vector<char*> list;
    for (auto& entry : entries)
        list.push_back(entry.data());
    if (int rc = TTESSALIN_Config_Get_PPDSettings(c_, list.data(), 256); rc != 0)
        return fail(rc, "Error getting PPD Settings for the configuration '%s'\n", c_);
    auto* dict = new CStringKeyDict;
    for (int i = 0; i < count; ++i)
        (*dict)[list[2 * i]] = list[2 * i + 1];
    s_->ppdOptions = dict;
    return 0;
}

void Filler::pdf()
{
    textOr(TTESSALIN_Config_Get_Encoding, "Error getting 'Encoding' for the configuration '%s'\n", s_->encoding,
           "Binary");
    textOr(TTESSALIN_Config_Get_PDFVersion, "Error getting 'PDFVersion' for the configuration '%s'\n", s_->pdfVersion,
           "PDF 1.4 - Acrobat 5.0");
    char open[TTESSALIN_TEXT_SIZE] = "", permission[TTESSALIN_TEXT_SIZE] = "";
    int changes = 0;
    int rc = TTESSALIN_Config_Get_PDFSpecificOptions(c_, &s_->pdfOpenPasswordRequired, open,
                                                     &s_->pdfPermissionPasswordRequired, permission,
                                                     &s_->pdfPrintPermission, &changes);
    if (rc != 0) {
        logf(FEEDBACK_WARNING, 0, "Error getting 'PDFSpecificOptions' for the configuration '%s'\n", c_);
        logf(FEEDBACK_WARNING, 0, "%s\n", configError(rc).c_str());
        s_->pdfOpenPasswordRequired = 0;
        s_->pdfPermissionPasswordRequired = 0;
        s_->pdfPrintPermission = 0;
        s_->pdfOpenPassword[0] = '\0';
        s_->pdfPermissionPassword[0] = '\0';
    } else {
        copyText(s_->pdfOpenPassword, open);
        copyText(s_->pdfPermissionPassword, permission);
    }
    explicit_bzero(open, sizeof open);
    explicit_bzero(permission, sizeof permission);
}

// Modules write into "<folder>/cold" so that a half-written file never sits
// where the destination is watched.
int Filler::coldFolder(char* outputName)
{
    std::string name = outputName;
    std::size_t cut = name.rfind(kSeparator);
    if (cut == std::string::npos || cut == 0)
        return -1;
    std::string folder = name.substr(0, cut) + kSeparator + "cold";
    std::string full = folder + kSeparator + name.substr(cut + 1);
    if (full.size() >= kOutputNameSize) {
        logf(FEEDBACK_ERROR, 0, "Error while copy output file to hotfolder\n");
        return -1;
    }
    std::free(s_->coldFolder);
    s_->coldFolder = ownedCopy(folder);
    if (mkdir_utf8(folder.c_str()) != 0 && errno != EEXIST) {
        logf(FEEDBACK_ERROR, 0, "Cannot create folder %s\n", folder.c_str());
        return -1;
    }
    copyName(outputName, full);
    std::free(s_->outputFile);
    s_->outputFile = ownedCopy(full);
    return 0;
}

int Filler::outputFile(char* outputName, const std::string& extension)
{
    switch (s_->outputKind) {
    case 1:
    case 10:
    case 11:
        if (s_->outputTo == OUTPUT_TO_FILE)
            return coldFolder(outputName);
        std::free(s_->outputFile);
        s_->outputFile = ownedCopy(outputName);
        if (!s_->outputFile) {
            logf(FEEDBACK_ERROR, 0, "Error while allocating memory for temporary filename \n");
            return -1;
        }
        return 0;
    case 2:
    case 3:
        if (s_->dimlightMode == 0) {
            if (coldFolder(outputName) != 0)
                return -1;
            char unique[kOutputNameSize] = "";
            if (makeUniqueOutputName(outputName, unique, extension.c_str()) != 0)
                return -1;
            copyName(outputName, unique);
            std::free(s_->outputFile);
            s_->outputFile = ownedCopy(unique);
            copyText(s_->deviceName, outputName);
            return 0;
        }
        [[fallthrough]];
    case 12:
        // Written in place: the module itself splits or hands the file on.
        std::free(s_->coldFolder);
        s_->coldFolder = ownedCopy(outputName);
        std::free(s_->outputFile);
        s_->outputFile = ownedCopy(outputName);
        copyText(s_->deviceName, outputName);
        return 0;
    default: return 0;
    }
}

int Filler::screens(int useDgc)
{
    CCurveContext* curves = CCurveInit();
    if (!curves) {
        logf(FEEDBACK_ERROR, 0, "Error while initializing the ccurve library\n");
        return -2;
    }
    char root[256] = "";
    int rc = CCurveGetRootDir(curves, root, 255);
    CCurveExit(curves);
    if (rc != 0) {
        logf(FEEDBACK_ERROR, 0, "Cannot get the root directory of DGC resources\n");
        return -2;
    }

    int inks = 3;
    rc = TTESSALIN_Config_Get_NumberOfInks(c_, &inks);
    if (fromExtra(rc))
        inks = extra_->inkCount;
    else if (rc != 0)
        return fail(rc, "Error getting 'NumberOfInks' for the configuration '%s'\n", c_);
    if (inks < 1)
        return fail(rc, "Error getting 'NumberOfInks' for the configuration '%s'\n", c_);
    if (s_->colourCount < 1)
        s_->colourCount = inks;
    s_->screenInfo =
        static_cast<ScreenInfo*>(std::calloc(static_cast<std::size_t>(s_->colourCount), sizeof(ScreenInfo)));
    if (!s_->screenInfo) {
        logf(FEEDBACK_ERROR, 0, "Error while allocating array of screen information\n");
        return -2;
    }
    for (int i = 0; i < s_->colourCount; ++i) {
        ScreenInfo& info = s_->screenInfo[i];
        const int ink = i % inks;
        char text[TTESSALIN_TEXT_SIZE] = "";
        if ((rc = TTESSALIN_Config_Get_Screening_LinesPerInch(c_, ink, &info.linesPerInch)) != 0)
            return fail(rc, "Error getting 'Screening_LinesPerInch' for the configuration '%s'\n", c_);
        if ((rc = TTESSALIN_Config_Get_Screening_DotShape(c_, ink, text)) != 0)
            return fail(rc, "Error getting 'Screening_DotShape' for the configuration '%s'\n", c_);
        copyText(info.dotShape, text);
        if ((rc = TTESSALIN_Config_Get_Screening_Angle(c_, ink, &info.angle)) != 0)
            return fail(rc, "Error getting 'Screening_Angle' for the configuration '%s'\n", c_);
        info.dgcFile[0] = '\0';
        if (useDgc == 1 && i < inks) {
            text[0] = '\0';
            if ((rc = TTESSALIN_Config_Get_Screening_DGC(c_, ink, text)) != 0)
                return fail(rc, "Error getting 'Screening_DGC' for the configuration '%s'\n", c_);
            if (text[0] && !equalsNoCase(text, "<None>"))
                copyText(info.dgcFile, std::string(root) + kSeparator + text);
        }
        logf(FEEDBACK_INFO, 1, "Screen info used: Angle:%g LPI:%g Dot:%s  DGC:%s\n", info.angle, info.linesPerInch,
             info.dotShape, info.dgcFile);
        info.resolution = s_->resolution;
    }
    return 0;
}

} // namespace

// Texts from older tickets may still be in the 8-bit code page (taken as
// Latin-1 here); valid UTF-8 stays as it is.
std::string toUtf8(const std::string& text)
{
    if (text.empty() || validUtf8(text))
        return text;
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xc0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3f));
        }
    }
    return out;
}

int outputTypeCode(const char* text)
{
    for (const auto& row : kOutputTypes)
        if (text && equalsNoCase(text, row.text))
            return row.kind;
    return 0;
}

int initConfigurationLibrary()
{
    std::string indigo;
    if (lognamOr("ZQ_FLAVOUR_IS_INDIGO") == "1" && lognam("zq_data_ravelo", indigo))
        return TTESSALIN_Config_Init_Flavour_Path(1, (indigo + kSeparator + "VexaIndigoConfig").c_str());
    return TTESSALIN_Config_Init_Flavour(0);
}

int fillOutputJob(const char* configName, char* outputName, int monochromeBlack, OutputJob* settings, int useDgc,
                  int /*scaleToFit*/, const extra_dotsim_options* extraOptions)
{
    if (int rc = initConfigurationLibrary(); rc != 0) {
        logf(FEEDBACK_ERROR, 0, "Following error occured: %s\n", configError(rc).c_str());
        return -1;
    }
    ConfigSession session;
    settings->dimlightMode = 0;
    if (int rc = TTESSALIN_Config_Check_Output_Device(configName ? configName : ""); rc != 0) {
        logf(FEEDBACK_ERROR, 0, "Configuration '%s' is invalid (%s)\n", configName ? configName : "",
             configError(rc).c_str());
        return -1;
    }
    copyName(outputName, toUtf8(outputName));
    if (!configName || !*configName) {
        logf(FEEDBACK_ERROR, 0, "Invalid configuration name\n");
        return -1;
    }
    Filler config(toUtf8(configName), settings, extraOptions);
    const char* c = config.c_str();
    if (int rc = config.outputType(monochromeBlack); rc != 0)
        return rc;
    if (int rc = config.outputFolder(outputName); rc != 0)
        return rc;

    char extension[TTESSALIN_TEXT_SIZE] = "";
    if (int rc = TTESSALIN_Config_Get_Outputfile_Extention(c, extension); rc != 0)
        return config.fail(rc, "Cannot get output file extention of configuration %s\n", c);
    char unique[kOutputNameSize] = "";
    if (makeUniqueOutputName(outputName, unique, extension) != 0)
        return -1;
    logf(FEEDBACK_INFO, 0, "Output filename : %s\n", unique);
    copyName(outputName, unique);
    settings->outputFile = ownedCopy(unique);
    settings->finalOutputName = ownedCopy(unique);

    int dimlight = 0;
    if (int rc = TTESSALIN_Config_Get_Dimlight(c, &dimlight); rc != 0) {
        logf(FEEDBACK_ERROR, 0, "Error ocured while getting the Dimlight option (%s)\n", configError(rc).c_str());
        logf(FEEDBACK_ERROR, 0, "Dimlight option will be set to zero in order to be able to continue\n");
        dimlight = 0;
    }
    settings->dimlightMode = dimlight;

    if (int rc = config.paper(); rc != 0)
        return rc;
    if (int rc = config.destination(outputName); rc != 0)
        return rc;
    if (settings->outputKind == 4 || settings->outputKind == 5) {
        if (int rc = config.postScript(outputName); rc != 0)
            return rc;
    }
    if (settings->outputKind == 10 || settings->outputKind == 11)
        config.pdf();
    if (int rc = config.outputFile(outputName, extension); rc != 0)
        return rc;

    char text[TTESSALIN_TEXT_SIZE] = "";
    if (settings->outputKind != 9) {
        if (int rc = TTESSALIN_Config_Get_RTLProoferType(c, text); rc != 0)
            return config.fail(rc, "Error getting RTLProoferType for the configuration '%s'\n", c);
        copyText(settings->rtlProoferType, text);
        text[0] = '\0';
        if (int rc = TTESSALIN_Config_Get_Compression(c, text); rc != 0)
            return config.fail(rc, "Error getting 'Compression' for the configuration '%s'\n", c);
        copyText(settings->compression, text);
    }
    if (int rc = TTESSALIN_Config_Get_Antialias(c, &settings->antialias); rc != 0)
        return config.fail(rc, "Error getting 'Antialias' for the configuration '%s'\n", c);

    if (int rc = config.screens(useDgc); rc != 0)
        return rc;

    text[0] = '\0';
    int rc = TTESSALIN_Config_Get_ProoferProfile(c, text);
    if (config.fromExtra(rc))
        copyText(settings->prooferProfile, extraOptions->prooferProfile);
    else if (rc != 0)
        return config.fail(rc, "Error getting 'ProoferProfile' for the configuration '%s'\n", c);
    else
        copyText(settings->prooferProfile, text);
    return 0;
}

void releaseOutputJob(OutputJob* s)
{
    for (char** text :
         {&s->finalOutputName, &s->outputFile, &s->outputFolder, &s->paperName, &s->coldFolder, &s->indigoRipTiffPath,
          &s->indigoPressTiffPath, &s->indigoJobComment, &s->indigoLut, &s->indigoScreen}) {
        std::free(*text);
        *text = nullptr;
    }
    std::free(s->screenInfo);
    s->screenInfo = nullptr;
    std::free(s->outputInks);
    s->outputInks = nullptr;
    std::free(s->driverSettings);
    s->driverSettings = nullptr;
    delete s->ppdOptions;
    s->ppdOptions = nullptr;
    explicit_bzero(s->ftpPassword, sizeof s->ftpPassword);
    explicit_bzero(s->pdfOpenPassword, sizeof s->pdfOpenPassword);
    explicit_bzero(s->pdfPermissionPassword, sizeof s->pdfPermissionPassword);
}

} // namespace dotsim
