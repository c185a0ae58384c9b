// The presses a press-file link knows; shared by the readers of the file.
#pragma once

#include "Imported/HueDfeLinkShared/DfeLink.h"

#include <string>
#include <utility>
#include <vector>

struct CMSDFE_Press
{
    std::string fullName;
    int id = -1;
    int cms = -1;
    CMSDFE_PressInfo info;
    std::string inkLimit, profile;
    // Keys of the press file not read into the fields above, in file order.
    std::vector<std::pair<std::string, std::string>> other;
};

// The press-file link lives beside the colour-library link of DfeLink.cpp.
struct CMSDFE_PressList
{
    std::vector<CMSDFE_Press> presses;
};

// The press of an identifier (and CMS identifier, unless it is negative).
const CMSDFE_Press* CMSDFE_PressById(CMSDFE_Link* link, int id, int cms);
