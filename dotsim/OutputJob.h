// The output settings of a job: which output module writes the proof and in
// which form, where the result goes, on which paper and with which screens.
// One plain record, zero-filled before fillOutputJob runs.
#pragma once

#include <cstdint>

class CStringKeyDict;

// The host's extra options, read only where the configuration library does
// not know the named configuration.
struct extra_dotsim_options
{
    double resolution;
    double paperHeight;
    double paperWidth;
    double marginLeft;
    double marginRight;
    double marginTop;
    double marginBottom;
    int32_t outputColourSpace;
    int32_t inkCount;
    int32_t paperSupply;
    char prooferProfile[256];
    char outputType[16];
    char rotationMode[32];
    char inkNames[1024];
    char inkGroups[1024];
};

struct OutputInk
{
    char name[120];
    char group[128];
};
static_assert(sizeof(OutputInk) == 248);

struct ScreenInfo
{
    double angle;
    double linesPerInch;
    double resolution;
    char dotShape[256];
    char dgcFile[256];
};

// Output destinations.
enum OutputTo : int32_t {
    OUTPUT_TO_FILE = 0,
    OUTPUT_TO_DEVICE = 1,
    OUTPUT_TO_FTP = 2
};

struct OutputJob
{
    char moduleFile[256];
    int32_t bitsPerSample;
    char deviceName[256];
    char rtlProoferType[256];
    double resolution;
    int32_t colourCount;
    int32_t outputColourSpace;
    OutputInk* outputInks;
    ScreenInfo* screenInfo;
    char prooferProfile[256];
    char compression[256];
    char encoding[256];
    int32_t antialias;
    int32_t outputTo;
    int32_t toFile;
    char* outputFile;
    char ftpServer[256];
    char ftpPath[256];
    char ftpLogin[256];
    char ftpPassword[256];
    int32_t dimlightMode;
    int32_t outputKind;
    char* coldFolder;
    char* outputFolder;
    char* finalOutputName;
    unsigned char duplex;
    int32_t shortSideDuplex;
    unsigned char centerPage;
    unsigned char monochromeOutput;
    int32_t variableData;
    int32_t splitPages;
    double paperHeight;
    double paperWidth;
    int32_t paperUnit;
    int32_t paperSupply;
    char* paperName;
    double ppdPaperHeight;
    double ppdPaperWidth;
    char ppdFile[256];
    char paperTray[256];
    int32_t driverSettingsSize;
    void* driverSettings;
    char* indigoRipTiffPath;
    char* indigoPressTiffPath;
    int32_t indigoM1;
    int32_t indigoPrintPriority;
    int32_t indigoRetain;
    bool indigoPutInHold;
    char* indigoJobComment;
    char* indigoLut;
    char* indigoScreen;
    char pdfVersion[256];
    int32_t pdfOpenPasswordRequired;
    char pdfOpenPassword[256];
    int32_t pdfPermissionPasswordRequired;
    char pdfPermissionPassword[256];
    int32_t pdfPrintPermission;
    char embeddedProfile[512];
    char vynRotationMode[256];
    double vynMarginLeft;
    double vynMarginTop;
    double vynMarginRight;
    double vynMarginBottom;
    char vynProoferType[256];
    int32_t copyLimit;
    CStringKeyDict* ppdOptions;
};

namespace dotsim {

// Opens the configuration library in the flavour of this installation.
int initConfigurationLibrary();

// Fills settings from the configuration configName; outputName (256 bytes)
// is rewritten in place to the file the output module writes. 0, -1 for a
// configuration or file-name failure, -2 for a curve-library or memory
// failure.
int fillOutputJob(const char* configName, char* outputName, int monochromeBlack, OutputJob* settings, int useDgc,
                  int scaleToFit, const extra_dotsim_options* extraOptions);

// Releases what fillOutputJob and the job allocated in settings and clears
// the passwords it holds.
void releaseOutputJob(OutputJob* settings);

} // namespace dotsim
