// Proofer configuration record: defaults, keys of the configuration file,
// setters and queries.
#include "ttessalinconfig/TConfig.h"

#include "Imported/CommonDefsShared/FileSpec.h"
#include "Imported/CommonDefsShared/LogicalNames.h"
#include "Imported/Platform/DataProtection.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace ttc {

// ---- secrets

void Secret::set(const char* text)
{
    value = text ? Text(text) : std::nullopt;
    stored.clear();
    unreadable = false;
}

bool Secret::apply(const std::string& storedValue)
{
    std::string secret;
    switch (platform::unprotectSecret(storedValue, secret)) {
    case platform::UnprotectResult::Secret:
        value = secret;
        stored = storedValue;
        unreadable = false;
        return true;
    case platform::UnprotectResult::NotTagged:
        value = secret;
        stored.clear();
        unreadable = false;
        return true;
    case platform::UnprotectResult::Failed: break;
    }
    // Kept as stored, so that writing the file does not lose it.
    value.reset();
    stored = storedValue;
    unreadable = true;
    return false;
}

std::optional<std::string> Secret::storedForm() const
{
    if (!stored.empty())
        return stored;
    if (!value)
        return std::string();
    return platform::protectSecret(*value);
}

// ---- record

TConfig::TConfig() { outputPath = temporaryFolder(); }

namespace {

int setText(Text& field, int& changed, const char* value, const char* first, const char* second)
{
    if (!value) {
        std::fputs(first, stdout);
        if (second)
            std::fputs(second, stdout);
        return -1;
    }
    field = value;
    changed = 1;
    return 0;
}

} // namespace

#define TTC_TEXT_SETTER(method, field, first, second)                                                                  \
    int TConfig::method(const char* v) { return setText(field, changed, v, first, second); }

TTC_TEXT_SETTER(Set_Config_Name, configName, "Error in function Set_Config_Name\n",
                "Name of the configuration is not initialized \n")
TTC_TEXT_SETTER(Set_Output_Type, outputType, "Error in function Set_Output_Type\n",
                "Output type name is not initialized\n")
TTC_TEXT_SETTER(Set_Output_FilePath, outputPath, "Error in function Set_Output_FilePath\n",
                "Name of the output path is not initialized \n")
TTC_TEXT_SETTER(Set_Proofer_Name, prooferName, "Error in function Set_Proofer_Name\n",
                "Name of the printer is not initialized \n")
TTC_TEXT_SETTER(Set_Proofer_Type, prooferType, "Error in function Set_Proofer_Type\n",
                "RTL proofertype is not initialized\n")
TTC_TEXT_SETTER(Set_Proofer_Profile, prooferProfile, "Error in function Set_Proofer_Profile\n",
                "Name of the proofer profile is not initialized \n")
TTC_TEXT_SETTER(Set_Compression, compression, "Error in function Set_Compression\n",
                "The compression mode is not initialized\n")
TTC_TEXT_SETTER(Set_Encoding, encoding, "Error in function Set_Encoding\n", nullptr)
TTC_TEXT_SETTER(Set_Indigo_RipTiffPath, ripTiffPath, "Error in function Set_Indigo_RipTiffPath\n",
                "The RipTiffPath is not initialized \n")
TTC_TEXT_SETTER(Set_Indigo_PressTiffPath, pressTiffPath, "Error in function Set_Indigo_PressTiffPath\n",
                "The PressTiffPath is not initialized \n")
TTC_TEXT_SETTER(Set_Indigo_Screen, indigoScreen, "Error in function Set_Indigo_Screen\n",
                "The IndigoScreen is not initialized \n")
TTC_TEXT_SETTER(Set_Indigo_JobLut, indigoJobLut, "Error in function Set_Indigo_JobLut\n",
                "The IndigoJobLUT is not initialized \n")
TTC_TEXT_SETTER(Set_PDFVersion, pdfVersion, "Error in function Set_PDFVersion\n",
                "The PDFVersion is not initialized \n")
TTC_TEXT_SETTER(Set_PRNResolution, prnResolution, "Error in function Set_PRNResolution\n",
                "The PRNResolution value is not initialized \n")
TTC_TEXT_SETTER(Set_Manufacture, manufacturer, "Error in function Set_Manufacture\n",
                "The Manufacture value is not initialized \n")
TTC_TEXT_SETTER(Set_HalftoneMode, halftoneMode, "Error in function Set_HalftoneMode\n",
                "The HalftoneMode value is not initialized \n")
TTC_TEXT_SETTER(Set_InkType, inkType, "Error in function Set_InkType\n", "The InkType value is not initialized \n")
TTC_TEXT_SETTER(Set_MediaType, mediaType, "Error in function Set_MediaType\n",
                "The MediaType value is not initialized \n")
TTC_TEXT_SETTER(Set_PaperTray, paperTray, "Error in function Set_PaperTray\n",
                "The PaperTray value is not initialized \n")
TTC_TEXT_SETTER(Set_QlfFile, qlfFile, "Error in function Set_QlfFile\n", "The QlfFile value is not initialized \n")
TTC_TEXT_SETTER(Set_LINTicket, linTicket, "Error in function Set_LINTicket\n",
                "The LINTicket value is not initialized \n")
TTC_TEXT_SETTER(Set_PRNTicket, prnTicket, "Error in function Set_PRNTicket\n",
                "The PRNTicket value is not initialized \n")
TTC_TEXT_SETTER(Set_Refinement, refinement, "Error in function Set_Refinement\n",
                "The refinement value is not initialized \n")
TTC_TEXT_SETTER(Set_InkLimit, inkLimit, "Error in function Set_InkLimit\n", "The ink limit value is not initialized \n")
#undef TTC_TEXT_SETTER

namespace {

int setSecret(Secret& secret, int& changed, const char* v, const char* first, const char* second)
{
    if (!v) {
        std::fputs(first, stdout);
        std::fputs(second, stdout);
        return -1;
    }
    // An unchanged password keeps its stored form.
    if (!(secret.value && *secret.value == v))
        secret.set(v);
    changed = 1;
    return 0;
}

} // namespace

int TConfig::Set_PDFOpenPassword(const char* v)
{
    return setSecret(pdfOpenPassword, changed, v, "Error in function Set_PDFOpenPassword\n",
                     "The sPDFOpenPassword is not initialized \n");
}

int TConfig::Set_PDFPermissionPassword(const char* v)
{
    return setSecret(pdfPermissionPassword, changed, v, "Error in function Set_PDFPermissionPassword\n",
                     "The PDFPermissionPassword is not initialized \n");
}

int TConfig::Set_FTP_Password(const char* v)
{
    return setSecret(ftpPassword, changed, v, "Error in function Set_FTP_Password\n",
                     "The FTP password is not initialized \n");
}

const char* TConfig::Output_To_Text(int to)
{
    switch (to) {
    case 1: return "DEVICE";
    case 2: return "FTP";
    default: return "FILE";
    }
}

int TConfig::Set_Output_To(const char* v)
{
    if (!v) {
        std::fputs("Error in function Set_Output_To: output mode is not initialized\n", stdout);
        return -1;
    }
    for (int to = 0; to <= 2; ++to)
        if (equalsCi(v, Output_To_Text(to)))
            outputTo = to;
    return 0;
}

int TConfig::Set_Output_To(int v)
{
    outputTo = v;
    if (v < 0 || v > 2)
        std::fputs("Error : invalid number for the output mode\n", stdout);
    return 0;
}

int TConfig::Set_Duplex(bool on, int mode)
{
    duplex = on;
    duplexMode = mode;
    changed = 1;
    return 0;
}

int TConfig::Set_PPDFileSpec(const char* path)
{
    if (!path || !*path) {
        std::fputs("Error : new ppd filespec is an empty string\n", stdout);
        return -1;
    }
    try {
        ppdFileSpec = path;
    } catch (const std::bad_alloc&) {
        std::printf("Error while setting the PPD filespec to new value %s\n", path);
        return -1;
    }
    return 0;
}

int TConfig::Set_PPDSettings(int count, const char* const* pairs)
{
    if (!pairs) {
        std::fputs("Error : PPD setting is an empty array\n", stdout);
        return -1;
    }
    try {
        Text folder, file;
        Split_PPDFileSpec(folder, file);
        std::string name;
        try {
            name = configName.value_or(std::string()) + "_" + file.value_or(std::string());
            if (name.size() > 255)
                name.resize(255);
            ppdSettingsName = name;
        } catch (const std::bad_alloc&) {
            std::printf("Error while setting the PPD Setting key to a new value %s\n", name.c_str());
            return -1;
        }
        return ppdSettings.Set(ppdSettingsName, count, pairs) == 0 ? 0 : -1;
    } catch (...) {
        std::fputs("Unhandled exception when setting new value for PPD Settings\n", stdout);
        return -1;
    }
}

int TConfig::Set_Screening_Params(int colour, double lpi, double angle, const char* dot, const char* dgc)
{
    return colours.Set_Screening(colour, lpi, angle, dot, dgc);
}

int TConfig::Set_Screening_DGC(int colour, const char* dgc)
{
    const int result = colours.Set_DGC(colour, dgc);
    changed = 1;
    return result;
}

int TConfig::Set_Device_Dimensions(double height, double width, int unit)
{
    return paper.Set_Dimensions(height, width, unit);
}

// ---- keys of the configuration file

namespace {

// The data folder for PPD files when the configuration file's folder is not
// known; messages only on a server.
Text ppdDataFolder()
{
    const bool server = !lognamOr("ZQ_SERVER").empty();
    const auto folder = dataFolder();
    if (!folder) {
        if (server) {
            std::fputs("Environment var ZQ_TESSALIN_CONFIGURATION, nor ZQ_DATA_TESSALIN is set\n", stdout);
            std::fputs("Error while getting Tessalin data directory \n", stdout);
        }
        return std::nullopt;
    }
    return folder;
}

} // namespace

void TConfig::Apply_Key(const std::string& key, const std::string& value, const Text& folder)
{
    struct IntField
    {
        const char* key;
        int TConfig::*field;
    };
    static const IntField ints[] = {
        {"OutputColorSpace", &TConfig::outputColorSpace},
        {"PortID", &TConfig::portId},
        {"Monochrome Output", &TConfig::monochrome},
        {"AntiAlising", &TConfig::antialias},
        {"Split Separations", &TConfig::splitSeparations},
        {"Split Pages", &TConfig::splitPages},
        {"Duplex Mode", &TConfig::duplexMode},
        {"Tiff Preview", &TConfig::tiffPreview},
        {"Indigo M1", &TConfig::indigoM1},
        {"PDF Open Rqd", &TConfig::pdfOpenRequired},
        {"PDF Permission Rqd", &TConfig::pdfPermissionRequired},
        {"PDF Printing Allowed", &TConfig::pdfPrintingAllowed},
        {"PDF Change Allowed", &TConfig::pdfChangeAllowed},
        {"RipAndPrint", &TConfig::ripAndPrint},
        {"CMS ID", &TConfig::cmsId},
    };
    struct TextField
    {
        const char* key;
        Text TConfig::*field;
    };
    static const TextField texts[] = {
        {"ConfigName", &TConfig::configName},
        {"OutputType", &TConfig::outputType},
        {"FileName", &TConfig::outputPath},
        {"output path", &TConfig::outputPath},
        {"PPD Settings", &TConfig::ppdSettingsName},
        {"ProoferType", &TConfig::prooferType},
        {"Compression", &TConfig::compression},
        {"Encoding", &TConfig::encoding},
        {"FTP Server", &TConfig::ftpServer},
        {"FTP Path", &TConfig::ftpPath},
        {"FTP Login", &TConfig::ftpLogin},
        {"RipTiffPath", &TConfig::ripTiffPath},
        {"PresTiffPath", &TConfig::pressTiffPath},
        {"Indigo Screen", &TConfig::indigoScreen},
        {"Indigo Job LUT", &TConfig::indigoJobLut},
        {"PDF Version", &TConfig::pdfVersion},
        {"PRNResolution", &TConfig::prnResolution},
        {"Manufacturer", &TConfig::manufacturer},
        {"RPFFolder", &TConfig::rpfFolder},
        {"HalftoneMode", &TConfig::halftoneMode},
        {"InkType", &TConfig::inkType},
        {"MediaType", &TConfig::mediaType},
        {"PaperTray", &TConfig::paperTray},
        {"QlfFile", &TConfig::qlfFile},
        {"LINTicket", &TConfig::linTicket},
        {"PRNTicket", &TConfig::prnTicket},
        {"Refinement", &TConfig::refinement},
    };
    for (const auto& f : ints)
        if (equalsCi(key, f.key)) {
            this->*f.field = leadingInt(value);
            return;
        }
    for (const auto& f : texts)
        if (equalsCi(key, f.key)) {
            this->*f.field = value;
            return;
        }
    if (equalsCi(key, "Resolution")) {
        resolution = leadingDouble(value);
    } else if (equalsCi(key, "Duplex")) {
        duplex = leadingInt(value) != 0;
    } else if (equalsCi(key, "Centre Page")) {
        centrePage = leadingInt(value) != 0;
    } else if (equalsCi(key, "Output to")) {
        outputTo = equalsCi(value, "DEVICE") ? 1 : equalsCi(value, "FTP") ? 2 : 0;
    } else if (equalsCi(key, "ProoferName")) {
        prooferName = value;
        const std::string computer = computerName();
        if (!computer.empty() && value.size() > 2 && value[0] == '\\' && value[1] == '\\') {
            const auto sep = value.find('\\', 2);
            if (sep != std::string::npos && sep + 1 < value.size() && equalsCi(value.substr(2, sep - 2), computer))
                prooferName = value.substr(sep + 1);
        }
    } else if (equalsCi(key, "PPD Filespec")) {
        if (value.empty())
            return;
        Text base;
        try {
            base = folder;
        } catch (const std::bad_alloc&) {
            return;
        }
        if (!base) {
            try {
                base = ppdDataFolder();
            } catch (const std::bad_alloc&) {
                std::fputs("Can duplicate the Tessalin data-directory name\n", stdout);
                return;
            }
            if (!base)
                return;
            if (base->empty()) {
                std::fputs("Tessalin data directory is not initialized\n", stdout);
                return;
            }
        }
        try {
            ppdFileSpec = joinPath(joinPath(*base, "printers"), fileNamePart(value));
        } catch (const std::bad_alloc&) {
            std::fputs("Error while allocating memory for PPD filespec name \n", stdout);
        }
    } else if (equalsCi(key, "Ink Limit") || equalsCi(key, "ProoferProfile")) {
        const auto decoded = decodeName(value);
        if (!decoded) {
            std::printf("Error : the name of %s does not fit its buffer and is not read\n", key.c_str());
            return;
        }
        (equalsCi(key, "Ink Limit") ? inkLimit : prooferProfile) = *decoded;
    } else if (equalsCi(key, "FTP Password") || equalsCi(key, "PDF Open Password")
               || equalsCi(key, "PDF Permission Password")) {
        Secret& secret = equalsCi(key, "FTP Password")        ? ftpPassword
                         : equalsCi(key, "PDF Open Password") ? pdfOpenPassword
                                                              : pdfPermissionPassword;
        if (!secret.apply(value))
            std::printf("Error : the stored %s of configuration %s cannot be decrypted on this computer\n", key.c_str(),
                        configName.value_or(std::string()).c_str());
    }
}

// ---- queries

int TConfig::Get_Extension(std::string& extension) const
{
    extension.clear();
    if (!outputType)
        return -1;
    struct Row
    {
        const char* type;
        const char* extension;
    };
    static const Row rows[] = {
        {type::kRtl, "rtl"},           {type::kTiffScreened, "tif"}, {type::kTiffUnscreened, "tif"},
        {type::kHpIndigo, "tif"},      {type::kPsScreened, "ps"},    {type::kPsUnscreened, "ps"},
        {type::kPcl, "pcl"},           {type::kGdi, "prn"},          {type::kPdfScreened, "pdf"},
        {type::kPdfUnscreened, "pdf"}, {type::kEPrinter, "rpf"},
    };
    if (Is_Type(type::kLumistrand)) {
        extension = tiffPreview ? "tif" : "rtl";
        return 0;
    }
    for (const auto& r : rows)
        if (Is_Type(r.type)) {
            extension = r.extension;
            break;
        }
    return 0;
}

bool TConfig::Split_PPDFileSpec(Text& folder, Text& file) const
{
    folder.reset();
    file.reset();
    if (!ppdFileSpec || ppdFileSpec->empty()) {
        std::fputs("No ppd filespec initialized \n", stdout);
        return false;
    }
    const std::string& spec = *ppdFileSpec;
    const auto sep = spec.find_last_of("/\\");
    if (sep == std::string::npos || sep == 0) {
        file = spec;
        return true;
    }
    folder = spec.substr(0, sep);
    file = spec.substr(sep + 1);
    return true;
}

bool TConfig::Is_Valid_For_Flavour(int flavour) const
{
    static const char* const proofer[] = {
        type::kRtl,        type::kTiffScreened, type::kTiffUnscreened, type::kPsScreened,    type::kPsUnscreened,
        type::kLumistrand, type::kGdi,          type::kPdfScreened,    type::kPdfUnscreened, type::kEPrinter};
    if (flavour < 1)
        for (const char* t : proofer)
            if (Is_Type(t))
                return true;
    if ((flavour < 0 || flavour == 1) && Is_Type(type::kHpIndigo))
        return true;
    return false;
}

int TConfig::Canonical_Output_Type(const char* text, char* buffer, int capacity)
{
    if (!text || !buffer)
        return -1;
    static const char* const known[] = {type::kRtl,          type::kTiffScreened, type::kTiffUnscreened,
                                        type::kPsScreened,   type::kLumistrand,   type::kHpIndigo,
                                        type::kDigitalPress, type::kGdi,          type::kPdfScreened,
                                        type::kPdfUnscreened};
    for (const char* k : known)
        if (std::strcmp(k, text) == 0) {
            if (capacity < static_cast<int>(std::strlen(k)) + 1)
                return -2;
            copyBounded(buffer, static_cast<std::size_t>(capacity), k);
            return 0;
        }
    return -3;
}

std::string TConfig::DGC_File(const std::string& screening)
{
    if (screening.empty())
        return screening;
    if (screening == "<None>")
        return {};
    const std::string folder = lognamOr("ZQ_DATA_DGC");
    if (folder.empty() && !lognamOr("ZQ_SERVER").empty())
        std::fputs("Error : Environment var for DGC files is not set!\n", stdout);
    return joinPath(folder, screening + ".scrdgc");
}

} // namespace ttc
