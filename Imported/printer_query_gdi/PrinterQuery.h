// Driver information of an installed printer: driver name, version and its
// settings (DEVMODE) block, from the printer registry of devprinter.
#pragma once

// driverName holds 350 bytes. 0 on success, -1 for an unknown printer.
int Get_Driver_Info(const char* printer, char* driverName, int* version, int* settingsSize);
// Copies the settings block (settingsSize bytes of Get_Driver_Info); 0 or -1.
int Get_Driver_Devmode(const char* printer, unsigned char* devmode);

// The printable area of a printer for a paper (the stand-in knows one area
// per printer; paperName and paperSource are accepted for the caller's
// sake): width and height in millimetres. 0, or -1 for an unknown printer
// or one without an imageable area.
int PRINTERINFOGDI_Get_Imageable_Area(const char* printer, const char* paperName, int paperSource, double* width,
                                      double* height);
