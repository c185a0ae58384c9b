// The C interface of libttessalinconfig.so: the proofer configurations of
// the configuration file, the proof server's workflows and the presses of
// the press front end, found by name. Results are 0 or a negative error
// code (TTESSALIN_Get_Config_Error gives its text); texts the library
// allocates are released with free().
#pragma once

#define TTESSALIN_EXPORT __attribute__((visibility("default")))

#ifndef __cplusplus
#include <stdbool.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

// ---- constants
TTESSALIN_EXPORT extern const int TTESSALIN_CONFIG_OK;
TTESSALIN_EXPORT extern const int TTESSALIN_CONFIG_ERROR_NO_DIR;
TTESSALIN_EXPORT extern const int TTESSALIN_CONFIG_ERROR_INVALID_PPD;
TTESSALIN_EXPORT extern const int TTESSALIN_CONFIG_ERROR_NO_PRINTER;

TTESSALIN_EXPORT extern const char* const TTESSALIN_CONFIG_RTL_TYPE;
TTESSALIN_EXPORT extern const char* const TTESSALIN_CONFIG_TIFF_SCREENED_TYPE;
TTESSALIN_EXPORT extern const char* const TTESSALIN_CONFIG_TIFF_UNSCREENED_TYPE;
TTESSALIN_EXPORT extern const char* const TTESSALIN_CONFIG_PS_SCREENED_TYPE;
TTESSALIN_EXPORT extern const char* const TTESSALIN_CONFIG_PS_UNSCREENED_TYPE;
TTESSALIN_EXPORT extern const char* const TTESSALIN_CONFIG_LUMISTRAND_TYPE;
TTESSALIN_EXPORT extern const char* const TTESSALIN_CONFIG_GDI_TYPE;
TTESSALIN_EXPORT extern const char* const TTESSALIN_CONFIG_HPINDIGO_TYPE;
TTESSALIN_EXPORT extern const char* const TTESSALIN_CONFIG_PDF_SCREENED_TYPE;
TTESSALIN_EXPORT extern const char* const TTESSALIN_CONFIG_PDF_UNSCREENED_TYPE;

TTESSALIN_EXPORT extern const char* const TTESSALIN_CONFIG_RTL_PROOFERTYPE_HP3500CP;
TTESSALIN_EXPORT extern const char* const TTESSALIN_CONFIG_RTL_PROOFERTYPE_HP2500CP;
TTESSALIN_EXPORT extern const char* const TTESSALIN_CONFIG_RTL_PROOFERTYPE_MUTOH;
TTESSALIN_EXPORT extern const char* const TTESSALIN_CONFIG_RTL_PROOFERTYPE_HP5000;
TTESSALIN_EXPORT extern const char* const TTESSALIN_CONFIG_RTL_PROOFERTYPE_HP5500;
TTESSALIN_EXPORT extern const char* const TTESSALIN_CONFIG_RTL_PROOFERTYPE_SPINJET;
TTESSALIN_EXPORT extern const char* const TTESSALIN_CONFIG_RTL_PROOFERTYPE_COLRPROGA;
TTESSALIN_EXPORT extern const char* const TTESSALIN_CONFIG_RTL_PROOFERTYPE_HP800;

// ---- initialisation and end
TTESSALIN_EXPORT int TTESSALIN_Config_Init_Flavour_Refresh_Connect(int flavour, const char* path, int refresh,
                                                                   int connect);
TTESSALIN_EXPORT int TTESSALIN_Config_Init(void);
TTESSALIN_EXPORT int TTESSALIN_Config_Init_NoConnect(void);
TTESSALIN_EXPORT int TTESSALIN_Config_Init_Path(const char* path);
TTESSALIN_EXPORT int TTESSALIN_Config_Init_Refresh(const char* path, int refresh);
TTESSALIN_EXPORT int TTESSALIN_Config_Init_Flavour(int flavour);
TTESSALIN_EXPORT int TTESSALIN_Config_Init_Flavour_Path(int flavour, const char* path);
TTESSALIN_EXPORT int TTESSALIN_Config_Init_Flavour_Refresh(int flavour, const char* path, int refresh);
TTESSALIN_EXPORT int TTESSALIN_Init_Empty_Config(void);
TTESSALIN_EXPORT int TTESSALIN_Config_End(void);

// ---- location of the file
TTESSALIN_EXPORT char* TTESSALIN_Config_Get_VexaConfigPath(void);
TTESSALIN_EXPORT int TTESSALIN_Change_ConfigFile_Spec(const char* fileSpec);
TTESSALIN_EXPORT const char* TTESSALIN_Config_Get_ProoferConfigShare(void);

// ---- errors, type strings, existence
TTESSALIN_EXPORT char* TTESSALIN_Get_Config_Error(int code);
// Copies at most length bytes, zero-filled; no terminator when the text
// fills the destination.
TTESSALIN_EXPORT int TTESSALIN_Get_OutputType_Exported_String(int index, char* destination, int length);
TTESSALIN_EXPORT int TTESSALIN_Config_Check_Configuration_Exist(const char* config);

// ---- list operations. Name buffers hold 256 bytes each; a name is cut to
// 255 bytes and always terminated.
TTESSALIN_EXPORT int TTESSALIN_Config_Get_Number_Of_Configs(void);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_Names(char** names);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_Number_Of_Configs_Of_ConfigFile(void);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_Names_Of_ConfigFile(char** names);
// As the two list calls above, writing at most maxNames rows (of 256
// characters) and answering how many rows they hold, or a negative code.
TTESSALIN_EXPORT int TTESSALIN_Config_Get_Names_Bounded(char** names, int maxNames);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_Names_Of_ConfigFile_Bounded(char** names, int maxNames);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_Number_Of_Configs_Of_Type(const char* outputType);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_Names_Of_Type(const char* outputType, char** names);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_List_Of_ProoferProfilec(char*** profiles);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_Changed_Flag(int* changed);
TTESSALIN_EXPORT int TTESSALIN_Config_Set_Changed_Flag(int changed);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_ConfigSoftwareVersion(double* version);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_ConfigfileVersion(double* version);
TTESSALIN_EXPORT int TTESSALIN_Config_Set_ConfigfileVersion(double version);
TTESSALIN_EXPORT int TTESSALIN_Create_Config(const char* config);
TTESSALIN_EXPORT int TTESSALIN_Delet_Config(const char* config);
// newName holds 256 bytes: "CopyOf" and the name, cut to 255 bytes.
TTESSALIN_EXPORT int TTESSALIN_Duplicate_Config(const char* config, char* newName);
TTESSALIN_EXPORT int TTESSALIN_Rename_Config(const char* oldName, const char* newName);
TTESSALIN_EXPORT int TTESSALIN_Write_Configs_To_File(void);
TTESSALIN_EXPORT int TTESSALIN_Merge_Configurations(const char* target, const char* source, const char* output,
                                                    bool rename);
TTESSALIN_EXPORT int TTESSALIN_Make_Global_Configurations_To_Local(const char* global, const char* output);

// ---- attribute rows: rows[2i] name, rows[2i+1] value, each rowSize bytes
TTESSALIN_EXPORT int TTESSALIN_Get_Number_Of_Attributes(const char* config);
TTESSALIN_EXPORT int TTESSALIN_Get_List_Of_Attributes(const char* config, char** rows, int rowSize);
TTESSALIN_EXPORT int TTESSALIN_Get_Number_Of_UI_List_Attributes(const char* config);
TTESSALIN_EXPORT int TTESSALIN_Get_List_Of_UI_Attributes(const char* config, char** rows, int rowSize);
// As above, writing at most maxPairs name and value rows.
TTESSALIN_EXPORT int TTESSALIN_Get_List_Of_UI_Attributes_Bounded(const char* config, char** rows, int rowSize,
                                                                 int maxPairs);

// ---- output-device check
TTESSALIN_EXPORT int TTESSALIN_Config_Check_Output_Device(const char* config);
TTESSALIN_EXPORT int TTESSALIN_Config_Check_Validity_Configuration(const char* config);

// ---- accessors of one configuration, found by name among the local
// configurations, the proof server's workflows and the presses. A char*
// output holds TTESSALIN_TEXT_SIZE bytes unless its comment says
// otherwise; every text written is cut to fit and terminated. char** and
// void** outputs are allocated with malloc and released with free().
#define TTESSALIN_TEXT_SIZE 512
#define TTESSALIN_SHORT_TEXT_SIZE 256
// The list of TTESSALIN_Config_Get_All_Resolutions holds this many bytes.
#define TTESSALIN_RESOLUTIONS_SIZE 1024

// output destination, type and paths
TTESSALIN_EXPORT int TTESSALIN_Config_Get_OutputTo(const char* config, char* text);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_OutputType(const char* config, char* text);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_Outputfile_Extention(const char* config, char* text);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_OutputFilePath(const char* config, char* path);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_Path(const char* config, char* path);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_PortID(const char* config, int* port);
TTESSALIN_EXPORT int TTESSALIN_Config_Set_OutputFilePath(const char* config, const char* path);
TTESSALIN_EXPORT int TTESSALIN_Config_Set_Output_Settings(const char* config, const char* outputType,
                                                          const char* outputTo, const char* outputPath,
                                                          const char* prooferName, const char* rtlProoferType,
                                                          double resolution, const char* compression, int antialias,
                                                          int splitSeparations);

// output flags
TTESSALIN_EXPORT int TTESSALIN_Config_Get_Monochrome(const char* config, int* value);
TTESSALIN_EXPORT int TTESSALIN_Config_Set_Monochrome(const char* config, int value);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_SplitPage(const char* config, int* value);
TTESSALIN_EXPORT int TTESSALIN_Config_Set_SplitPage(const char* config, int value);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_Dimlight(const char* config, int* value);
TTESSALIN_EXPORT int TTESSALIN_Config_Set_Dimlight(const char* config, int value);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_Tiff_Preview(const char* config, int* value);
TTESSALIN_EXPORT int TTESSALIN_Config_Set_Tiff_Preview(const char* config, int value);

// inks and output colour space
TTESSALIN_EXPORT int TTESSALIN_Config_Get_NameAndGroupOfInks(const char* config, int* count, char*** names,
                                                             char*** books);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_NumberOfInks(const char* config, int* count);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_OutputSpace(const char* config, int* space);
TTESSALIN_EXPORT int TTESSALIN_Config_Set_OutputSpace(const char* config, int space);
TTESSALIN_EXPORT int TTESSALIN_Config_Add_Color(const char* config, const char* name, const char* group);

// screening of a colour
TTESSALIN_EXPORT int TTESSALIN_Config_Get_Screening_Angle(const char* config, int colour, double* angle);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_Screening_LinesPerInch(const char* config, int colour, double* lpi);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_Screening_DotShape(const char* config, int colour, char* dotShape);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_Screening_DGC(const char* config, int colour, char* dgc);
TTESSALIN_EXPORT int TTESSALIN_Config_Set_Screening_DGC(const char* config, int colour, const char* dgc);
TTESSALIN_EXPORT int TTESSALIN_Config_Set_Screening_Params(const char* config, int colour, double lpi, double angle,
                                                           const char* dotShape, const char* dgc);

// rendering options and colour-management identifiers
TTESSALIN_EXPORT int TTESSALIN_Config_Get_Antialias(const char* config, int* antialias);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_Antialias_Degree(const char* config, int* degree);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_Center_Page(const char* config, char* centre);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_CmsID(const char* config, int* cmsId);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_Compression(const char* config, char* text);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_Encoding(const char* config, char* text);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_InkLimit(const char* config, char* text);
TTESSALIN_EXPORT int TTESSALIN_Config_Set_Center_Page(const char* config, char centre);
TTESSALIN_EXPORT int TTESSALIN_Config_Set_CmsID(const char* config, int cmsId);
TTESSALIN_EXPORT int TTESSALIN_Config_Set_Compression(const char* config, const char* text);
TTESSALIN_EXPORT int TTESSALIN_Config_Set_Encoding(const char* config, const char* text);
TTESSALIN_EXPORT int TTESSALIN_Config_Set_InkLimit(const char* config, const char* text);

// Windows driver settings and duplex
TTESSALIN_EXPORT int TTESSALIN_Config_Get_DriverName(const char* config, char** driver);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_DriverName_Length(const char* config, int* length);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_Driver_Settings(const char* config, void** settings, int* count);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_Driver_Version(const char* config, int* version);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_Duplex(const char* config, char* duplex, int* mode);
TTESSALIN_EXPORT int TTESSALIN_Config_Set_DriverName(const char* config, const char* driver);
TTESSALIN_EXPORT int TTESSALIN_Config_Set_Driver_Settings(const char* config, int count, const void* settings);
TTESSALIN_EXPORT int TTESSALIN_Config_Set_Driver_Version(const char* config, int version);
TTESSALIN_EXPORT int TTESSALIN_Config_Set_Duplex(const char* config, char duplex, int mode);
TTESSALIN_EXPORT int TTESSALIN_Get_Copies_From_Driver_Settings(const char* config);
TTESSALIN_EXPORT int TTESSALIN_Get_Greyscale_From_Driver_Settings(const char* config);
TTESSALIN_EXPORT double TTESSALIN_Get_Scale_From_Driver_Settings(const char* config);

// proof-server options
TTESSALIN_EXPORT int TTESSALIN_Config_Get_VynLINTicket(const char* config, char* ticket);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_VynMediaType(const char* config, char* mediaType);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_VynPRNResolution(const char* config, char* resolution);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_VynPaperTray(const char* config, char* tray);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_VynRipAndPrint(const char* config, int* ripAndPrint);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_VynProoferType(const char* config, char* type);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_VynRotationMode(const char* config, char* rotation);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_VynMediaMargins(const char* config, double* horizontal, double* vertical,
                                                          double* left, double* top, double* right, double* bottom);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_VynSpecificOptions(const char* config, char* manufacturer, char* model,
                                                             char* halftoneMode, char* inkType, char* mediaType,
                                                             char* qlfFile);
TTESSALIN_EXPORT int TTESSALIN_Config_Set_VynLINTicket(const char* config, const char* ticket);
TTESSALIN_EXPORT int TTESSALIN_Config_Set_VynMediaType(const char* config, const char* mediaType);
TTESSALIN_EXPORT int TTESSALIN_Config_Set_VynPRNResolution(const char* config, const char* resolution);
TTESSALIN_EXPORT int TTESSALIN_Config_Set_VynPaperTray(const char* config, const char* tray);
TTESSALIN_EXPORT int TTESSALIN_Config_Set_VynRipAndPrint(const char* config, int ripAndPrint);
TTESSALIN_EXPORT int TTESSALIN_Config_Set_VynSpecificOptions(const char* config, const char* manufacturer,
                                                             const char* model, const char* halftoneMode,
                                                             const char* inkType, const char* mediaType,
                                                             const char* qlfFile);

// FTP and HP Indigo settings
TTESSALIN_EXPORT int TTESSALIN_Config_Get_FTP_ServerName(const char* config, char* server);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_FTP_Path(const char* config, char* folder);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_FTP_Login(const char* config, char* user);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_FTP_Password(const char* config, char* password);
TTESSALIN_EXPORT int TTESSALIN_Config_Set_FTP_Settings(const char* config, const char* server, const char* folder,
                                                       const char* user, const char* password);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_HPINDIGO_RipTiffPath(const char* config, char* folder);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_HPINDIGO_PressTiffPath(const char* config, char* folder);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_HPINDIGO_Screen(const char* config, char* screen);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_HPINDIGO_JobLUT(const char* config, char* jobLut);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_HPINDIGO_M1Option(const char* config, int* m1);
TTESSALIN_EXPORT int TTESSALIN_Config_Set_HPINDIGO_RipTiffPath(const char* config, const char* folder);
TTESSALIN_EXPORT int TTESSALIN_Config_Set_HPINDIGO_PressTiffPath(const char* config, const char* folder);
TTESSALIN_EXPORT int TTESSALIN_Config_Set_HPINDIGO_Screen(const char* config, const char* screen);
TTESSALIN_EXPORT int TTESSALIN_Config_Set_HPINDIGO_JobLUT(const char* config, const char* jobLut);
TTESSALIN_EXPORT int TTESSALIN_Config_Set_HPINDIGO_M1Option(const char* config, int m1);

// device dimensions and resolutions
TTESSALIN_EXPORT int TTESSALIN_Config_Get_Device_Dimensions(const char* config, int* standardFormat, char** paperFormat,
                                                            double* width, double* height, int* unit);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_Device_Dimensions_Width(const char* config, double* width);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_Device_Dimensions_Height(const char* config, double* height);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_Device_Dimensions_Unit(const char* config, int* unit);
TTESSALIN_EXPORT int TTESSALIN_Config_Set_Device_Dimensions(const char* config, int selection, const char* paperFormat,
                                                            double height, double width, int unit, int rollFed);
// list: TTESSALIN_RESOLUTIONS_SIZE bytes; values that do not fit are left out.
TTESSALIN_EXPORT int TTESSALIN_Config_Get_All_Resolutions(int* count, char* list);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_Resolution(const char* config, double* resolution);
TTESSALIN_EXPORT int TTESSALIN_Config_Set_Resolution(const char* config, double resolution);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_SupportsDoubleStrike(const char* config, int* supported);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_SupportsWhite(const char* config, int* supported);

// PDF options
TTESSALIN_EXPORT int TTESSALIN_Config_Get_PDFSpecificOptions(const char* config, int* openRequired, char* openPassword,
                                                             int* permissionRequired, char* permissionPassword,
                                                             int* printingAllowed, int* changeAllowed);
TTESSALIN_EXPORT int TTESSALIN_Config_Set_PDFSpecificOptions(const char* config, int openRequired,
                                                             const char* openPassword, int permissionRequired,
                                                             const char* permissionPassword, int printingAllowed,
                                                             int changeAllowed);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_PDFVersion(const char* config, char* version);
TTESSALIN_EXPORT int TTESSALIN_Config_Set_PDFVersion(const char* config, const char* version);

// PPD file and settings; the file specification holds TTESSALIN_SHORT_TEXT_SIZE bytes,
// the settings list 2 x count buffers of length bytes.
TTESSALIN_EXPORT int TTESSALIN_Config_Get_PPDFileSpec(const char* config, char* fileSpec);
TTESSALIN_EXPORT int TTESSALIN_Config_Set_PPDFileSpec(const char* config, const char* fileSpec);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_Nr_PPDSettingsKeys(const char* config, int* count);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_PPDSettings(const char* config, char** list, int length);
TTESSALIN_EXPORT int TTESSALIN_Config_Set_PPDSettings(const char* config, int count, const char** list);

// paper size, supply and tray
TTESSALIN_EXPORT int TTESSALIN_Config_Get_Paper_Size(const char* config, int* customSize, char** paperFormat,
                                                     double* height, double* width, int* unit);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_Paper_Supply(const char* config, int* supply);
TTESSALIN_EXPORT int TTESSALIN_Config_Set_Paper_Supply(const char* config, int supply);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_Papertray(const char* config, char** tray);
TTESSALIN_EXPORT int TTESSALIN_Config_Set_Papertray(const char* config, const char* tray);

// proofer name (TTESSALIN_SHORT_TEXT_SIZE bytes), profile, RTL proofer type, refinement
TTESSALIN_EXPORT int TTESSALIN_Config_Get_ProoferName(const char* config, char* proofer);
TTESSALIN_EXPORT int TTESSALIN_Config_Set_ProoferName(const char* config, const char* proofer);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_ProoferProfile(const char* config, char* profile);
TTESSALIN_EXPORT int TTESSALIN_Config_Set_ProoferProfile(const char* config, const char* profile);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_RTLProoferType(const char* config, char* type);
TTESSALIN_EXPORT int TTESSALIN_Config_Set_RTLProoferType(const char* config, const char* type);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_Refinement(const char* config, char* refinement);
TTESSALIN_EXPORT int TTESSALIN_Config_Set_Refinement(const char* config, const char* refinement);
TTESSALIN_EXPORT int TTESSALIN_Config_Get_Refinement_State(const char* config, int* state);

#ifdef __cplusplus
}
#endif
