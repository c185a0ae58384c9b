// The front-end database of a link opened on a colour library.
#pragma once

#include "Imported/HueDfeLinkShared/FrontEnd.h"

#include <string>
#include <utility>
#include <vector>

struct CMSDFE_FrontEndPress
{
    std::string id;
    CMSDFEPressInfo info;
    int current = -1;
    std::vector<std::pair<std::string, std::string>> other;
};

struct CMSDFE_FrontEndConfiguration
{
    std::string pressId;
    int cmsId = -1;
    CMSDFEConfigSpec spec;
    std::string profile, inkLimit;
    CMSDFEConnect::PrintingPreferences preferences;
};

struct CMSDFE_FrontEnd
{
    std::string file;
    std::vector<CMSDFE_FrontEndPress> presses;
    std::vector<CMSDFE_FrontEndConfiguration> configurations;
};

// A missing file gives an empty front end that CMSDFE_Save creates.
CMSDFE_FrontEnd* CMSDFE_ReadFrontEnd(const std::string& file);
std::string CMSDFE_FrontEndText(const CMSDFE_FrontEnd& frontEnd);
CMSDFE_FrontEnd* CMSDFE_FrontEndOf(CMSDFE_Link* link);
CMSDFE_FrontEndPress* CMSDFE_FrontEndPressOf(CMSDFE_Link* link, const std::string& pressId);
CMSDFE_FrontEndConfiguration* CMSDFE_FrontEndConfigurationOf(CMSDFE_Link* link, const std::string& pressId, int cmsId);

// Text as an XML attribute value: markup characters as entities, control
// characters as blanks.
std::string CMSDFE_XmlEscaped(const std::string& text);
