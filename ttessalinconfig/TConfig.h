// One proofer configuration: where and how a proof is output. A plain value
// type with deep copies; the list (TConfigArray.h) owns the records.
#pragma once

#include "ttessalinconfig/ColourList.h"
#include "ttessalinconfig/ConfigText.h"
#include "ttessalinconfig/DriverSettings.h"
#include "ttessalinconfig/PpdSettings.h"

#include <istream>
#include <ostream>

struct RDB;
struct RDB_CURSOR;

namespace ttc {

// Output-type texts.
namespace type {
inline constexpr const char* kRtl = "RTL file";
inline constexpr const char* kTiffScreened = "Tiff (Screened)";
inline constexpr const char* kTiffUnscreened = "Tiff (Unscreened)";
inline constexpr const char* kPsScreened = "PS (Screened)";
inline constexpr const char* kPsUnscreened = "PS (Unscreened)";
inline constexpr const char* kLumistrand = "LUMISTRAND output";
inline constexpr const char* kGdi = "Windows Printer";
inline constexpr const char* kHpIndigo = "HP Indigo";
inline constexpr const char* kPdfScreened = "PDF (Screened)";
inline constexpr const char* kPdfUnscreened = "PDF (Unscreened)";
inline constexpr const char* kPcl = "PCL file";
inline constexpr const char* kEPrinter = "E Printer";
inline constexpr const char* kDigitalPress = "Digital Press";
} // namespace type

// A password with the protected form it was read in. The stored form is
// kept while the password is unchanged, so a read and a write give the same
// bytes; it is dropped by every change.
struct Secret
{
    Text value;
    std::string stored;
    bool unreadable = false; // protected, but not with this machine's key

    void set(const char* text);
    // Reads a stored value; false when it is protected but cannot be read.
    bool apply(const std::string& storedValue);
    // The form to store; nullopt when it cannot be protected.
    std::optional<std::string> storedForm() const;
};

struct TConfig
{
    Text configName;
    Text outputType = std::string(type::kRtl);
    int outputTo = 0;
    int outputColorSpace = 0;
    Text outputPath;
    Text ppdFileSpec;
    Text ppdSettingsName;
    Text prooferName = std::string("Not Specified");
    int portId = 9100;
    int monochrome = 0;
    Text prooferType;
    double resolution = 600.0;
    Text compression;
    Text encoding;
    int antialias = 0;
    int splitSeparations = 0;
    int splitPages = 1;
    ColourList colours;
    Text prooferProfile;
    bool duplex = false;
    int duplexMode = 0;
    bool centrePage = false;
    DriverSettings driverSettings;
    PpdSettings ppdSettings;
    Text ftpServer;
    Text ftpPath;
    Text ftpLogin;
    Secret ftpPassword;
    PaperRecord paper;
    int tiffPreview = 0;
    Text ripTiffPath;
    Text pressTiffPath;
    int indigoM1 = 0;
    Text indigoScreen;
    Text indigoJobLut;
    Text pdfVersion;
    int pdfOpenRequired = 0;
    Secret pdfOpenPassword;
    int pdfPermissionRequired = 0;
    Secret pdfPermissionPassword;
    int pdfPrintingAllowed = 0;
    int pdfChangeAllowed = 0;
    Text prnResolution;
    Text manufacturer;
    Text rpfFolder;
    Text halftoneMode;
    Text inkType;
    Text mediaType;
    Text paperTray;
    Text qlfFile;
    Text linTicket;
    Text prnTicket;
    int ripAndPrint = 0;
    Text refinement;
    Text inkLimit;
    int cmsId = -1;
    int changed = 0;

    TConfig();

    // ---- reading
    void Apply_Key(const std::string& key, const std::string& value, const Text& folder);
    // The items of the scanner's current topic; sidePath is the driver
    // side file, ppdDatabase the PPD-settings database. 0 or -1.
    int Apply_Driver_And_Colour_Items(RDB_CURSOR* cursor, const Text& folder, const Text& sidePath,
                                      const Text& ppdDatabase);
    // One block of the line format. 0 or -1.
    int Read_Text_Items(std::istream& in, const Text& folder);

    // ---- writing: false when the database refused an item or a secret
    // could not be protected (the file is then not replaced).
    bool Write_Items(RDB* db, std::ostream* driverStream, const std::string& folder, const std::string& ppdDatabase);

    // ---- setters (texts: -1 with the two-line complaint for none)
    int Set_Config_Name(const char* v);
    int Set_Output_Type(const char* v);
    int Set_Output_FilePath(const char* v);
    int Set_Proofer_Name(const char* v);
    int Set_Proofer_Type(const char* v);
    int Set_Proofer_Profile(const char* v);
    int Set_Compression(const char* v);
    int Set_Encoding(const char* v);
    int Set_Indigo_RipTiffPath(const char* v);
    int Set_Indigo_PressTiffPath(const char* v);
    int Set_Indigo_Screen(const char* v);
    int Set_Indigo_JobLut(const char* v);
    int Set_PDFVersion(const char* v);
    int Set_PDFOpenPassword(const char* v);
    int Set_PDFPermissionPassword(const char* v);
    int Set_FTP_Password(const char* v);
    int Set_PRNResolution(const char* v);
    int Set_Manufacture(const char* v);
    int Set_HalftoneMode(const char* v);
    int Set_InkType(const char* v);
    int Set_MediaType(const char* v);
    int Set_PaperTray(const char* v);
    int Set_QlfFile(const char* v);
    int Set_LINTicket(const char* v);
    int Set_PRNTicket(const char* v);
    int Set_Refinement(const char* v);
    int Set_InkLimit(const char* v);
    int Set_Output_To(const char* v);
    int Set_Output_To(int v);
    int Set_Duplex(bool on, int mode);
    int Add_Color(const char* name, const char* group) { return colours.Add_Color(name, group); }
    int Set_PPDFileSpec(const char* path);
    int Set_PPDSettings(int count, const char* const* pairs);
    int Set_Screening_Params(int colour, double lpi, double angle, const char* dot, const char* dgc);
    int Set_Screening_DGC(int colour, const char* dgc);
    int Set_Device_Dimensions(double height, double width, int unit);

    // ---- queries
    static const char* Output_To_Text(int outputTo);
    // The output file's extension; -1 without an output type.
    int Get_Extension(std::string& extension) const;
    bool Is_Type(const char* t) const { return equalsCi(outputType, t); }
    bool Is_EPrinter() const { return Is_Type(type::kEPrinter); }
    bool Is_Gdi() const { return Is_Type(type::kGdi); }
    bool Is_Pdf() const { return Is_Type(type::kPdfScreened) || Is_Type(type::kPdfUnscreened); }
    bool Is_PostScript() const { return Is_Type(type::kPsScreened) || Is_Type(type::kPsUnscreened); }
    bool Is_Tiff() const { return Is_Type(type::kTiffScreened) || Is_Type(type::kTiffUnscreened); }
    bool Has_PPDFileSpec() const { return ppdFileSpec && !ppdFileSpec->empty(); }
    // ppdFileSpec split at its last separator; false for an empty spec.
    bool Split_PPDFileSpec(Text& folder, Text& file) const;
    bool Is_Valid_For_Flavour(int flavour) const;
    static int Canonical_Output_Type(const char* text, char* buffer, int capacity);
    static std::string DGC_File(const std::string& screening);

    // ---- attribute rows: 2 texts per row into rows[2i], rows[2i+1]
    int Get_Attributes(char** rows, int max) const;
    int Get_Number_Of_Attributes() const;
};

} // namespace ttc
