// What one link holds: the colour library it was opened on, a press file's
// presses, or the front-end database of a colour-settings folder.
#pragma once

#include <memory>
#include <string>

struct TCMSLibrary;
struct CMSDFE_PressList;
struct CMSDFE_FrontEnd;

CMSDFE_PressList* CMSDFE_ReadPressFile(const char* path);
void CMSDFE_FreePressFile(CMSDFE_PressList* list);
void CMSDFE_FreeFrontEnd(CMSDFE_FrontEnd* frontEnd);
// The text without blanks, tabs and carriage returns around it.
std::string CMSDFE_Trim(const std::string& text);

struct CMSDFE_Link
{
    std::shared_ptr<TCMSLibrary> library;
    int ioMode = 0;
    CMSDFE_PressList* presses = nullptr; // of a link opened on a press file
    CMSDFE_FrontEnd* frontEnd = nullptr; // of a link opened on a colour library
};
