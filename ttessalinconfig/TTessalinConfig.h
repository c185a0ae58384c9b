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

// ---- output-device check
TTESSALIN_EXPORT int TTESSALIN_Config_Check_Output_Device(const char* config);
TTESSALIN_EXPORT int TTESSALIN_Config_Check_Validity_Configuration(const char* config);

#ifdef __cplusplus
}
#endif
