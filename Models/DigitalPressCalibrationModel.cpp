// Configurations of a digital press: what the front end keeps of them, the
// assignment of a profile or an ink limitation with its device history,
// their status and their printing preferences.
#include "AppServices/TextLookup.h"
#include "Models/DigitalPressCalibrationModel.h"

#include "Models/ColorObjectDatabaseModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/InkLimitationModel.h"
#include "Models/InkLimitationsModel.h"
#include "Models/InkSetNames.h"
#include "Models/ModelTexts.h"
#include "Models/PressDeviceHistory.h"
#include "Models/ProfilesModel.h"

#include "AppServices/LogStreams.h"
#include "AppServices/ProcessHandles.h"

#include "Keywords/DateTime.h"
#include "Keywords/Exception.h"

#include "Imported/HueDfeLinkShared/FrontEnd.h"

#include <ostream>

Keywords::ObjectKey digitalPressCalibrationKey(const std::string& pressId, int cmsId)
{
    return Keywords::ObjectKey({"DigitalPressCalibration"}, {pressId, std::to_string(cmsId)});
}

std::string configurationText(const std::string& substrate, int inkSet)
{
    return modelTextOrDefault(substrate) + "," + inkSetName(inkSet, 1);
}

DigitalPressCalibrationModel::DigitalPressCalibrationModel(DigitalPressModel* press, const std::string& pressId,
                                                           int cmsId)
    : ColorObjectModel(digitalPressCalibrationKey(pressId, cmsId)), m_press(press), m_pressId(pressId), m_cmsId(cmsId)
{
    const CMSDFEConnect::PrintingPreferences stored =
        CMSDFE_GetPrintingPreferences(frontEndConnectionHandle(), m_pressId, m_cmsId);
    m_preferences.setFromPress(stored.mirror, stored.magentaOne, stored.whiteUnderprint, stored.rotation, 0);
}

DigitalPressCalibrationModel::~DigitalPressCalibrationModel() = default;

boost::shared_ptr<DigitalPressModel> DigitalPressCalibrationModel::press() const
{
    return m_press ? boost::static_pointer_cast<DigitalPressModel>(m_press->shared_from_this())
                   : boost::shared_ptr<DigitalPressModel>();
}

bool DigitalPressCalibrationModel::isCurrent() const { return m_press && m_press->currentCalibration().get() == this; }

int DigitalPressCalibrationModel::inkSet() const
{
    return CMSDFE_GetConfigSpec(frontEndConnectionHandle(), m_pressId, m_cmsId).inkSet;
}

std::string DigitalPressCalibrationModel::substrate() const
{
    return CMSDFE_GetConfigSpec(frontEndConnectionHandle(), m_pressId, m_cmsId).substrate;
}

std::string DigitalPressCalibrationModel::screening() const
{
    return CMSDFE_GetConfigSpec(frontEndConnectionHandle(), m_pressId, m_cmsId).screening;
}

std::string DigitalPressCalibrationModel::inkType() const
{
    return CMSDFE_GetConfigSpec(frontEndConnectionHandle(), m_pressId, m_cmsId).inkType;
}

std::string DigitalPressCalibrationModel::substrateDisplayName() const { return modelTextOrDefault(substrate()); }
std::string DigitalPressCalibrationModel::screeningDisplayName() const { return modelTextOrDefault(screening()); }
std::string DigitalPressCalibrationModel::inkTypeDisplayName() const { return modelTextOrDefault(inkType()); }
std::string DigitalPressCalibrationModel::inkSetName() const { return ::inkSetName(inkSet(), 1); }

std::string DigitalPressCalibrationModel::configurationText() const
{
    return ::configurationText(substrate(), inkSet());
}

std::pair<double, double> DigitalPressCalibrationModel::printDimensions(bool* lowered) const
{
    return m_press ? m_press->printDimensions(substrate(), lowered) : std::pair<double, double>(-1.0, -1.0);
}

bool DigitalPressCalibrationModel::isMagentaOneAvailable() const
{
    if (!m_press || !m_press->supportsMagentaOne())
        return false;
    return screening().find("Rainbow") == std::string::npos && inkSet() != 0;
}

namespace {

bool isUnassigned(const std::string& name) { return name.empty() || name == "None"; }

} // namespace

ProfileModelPtr DigitalPressCalibrationModel::profile() const
{
    const std::string name = CMSDFE_GetProfile(frontEndConnectionHandle(), m_pressId, m_cmsId);
    if (isUnassigned(name))
        return ProfileModelPtr();
    const ColorObjectDatabaseModelPtr& root = colorObjectDatabaseModel();
    ProfileModelPtr found = root ? root->profiles()->findProfile(name) : ProfileModelPtr();
    if (!found)
        logErrorStream() << "Could not find profile: " << name << '\n';
    return found;
}

std::string DigitalPressCalibrationModel::inkLimitationName() const
{
    const std::string name = CMSDFE_GetInkLimit(frontEndConnectionHandle(), m_pressId, m_cmsId);
    return isUnassigned(name) ? std::string() : name;
}

InkLimitationModelPtr DigitalPressCalibrationModel::inkLimitation() const
{
    const std::string name = inkLimitationName();
    if (name.empty())
        return InkLimitationModelPtr();
    const ColorObjectDatabaseModelPtr& root = colorObjectDatabaseModel();
    InkLimitationModelPtr found =
        root && root->inkLimitations() ? root->inkLimitations()->findInkLimitation(name) : InkLimitationModelPtr();
    if (!found)
        logErrorStream() << "Could not find ink limitation: " << name << '\n';
    return found;
}

void DigitalPressCalibrationModel::setInkLimitation(const InkLimitationModelPtr& limitation)
{
    assign(Assigned::InkLimitation, limitation ? limitation->nameRef() : std::string());
}

std::string DigitalPressCalibrationModel::profileDisplayName() const
{
    const ProfileModelPtr assigned = profile();
    return assigned ? assigned->name() : localizeKey("<NONE>");
}

void DigitalPressCalibrationModel::setProfile(const ProfileModelPtr& profile)
{
    assign(Assigned::Profile, profile ? profile->profileName() : std::string());
}

void DigitalPressCalibrationModel::setInkLimitationName(const std::string& name)
{
    assign(Assigned::InkLimitation, name);
}

void DigitalPressCalibrationModel::assign(Assigned what, const std::string& name)
{
    auto fail = [&](const char* prefix) {
        throw Exceptions::Exception(prefix + name + "' for CMSID " + std::to_string(m_cmsId));
    };
    CMSDFE_Link* link = frontEndConnectionHandle();
    const bool profile = what == Assigned::Profile;
    if ((profile ? CMSDFE_SetProfile(link, m_pressId, m_cmsId, name)
                 : CMSDFE_SetInkLimit(link, m_pressId, m_cmsId, name))
        != 0)
        fail("Error setting profile '");
    if (CMSDFE_Save(link) != 0)
        fail("Error saving DFE database when setting profile '");
    PressDeviceHistory& history = pressDeviceHistory();
    const std::string fullName = profile ? std::string() : CMSDFE_GetFullPressName(link, m_pressId, m_cmsId);
    const int station = history.stationId();
    const std::vector<std::string> actions = history.actionNames();
    if (!history.devicePresent(station, m_cmsId))
        history.addDevice(station, m_cmsId);
    const auto actionName = [&](PressDeviceHistory::Action a) {
        return static_cast<std::size_t>(a) < actions.size() ? actions[a] : std::string();
    };
    const int added = profile ? history.addHistoryItem(station, m_cmsId, actionName(PressDeviceHistory::Calibrate),
                                                       m_pressId, name, CMSDFE_GetInkLimit(link, m_pressId, m_cmsId))
                              : history.addHistoryItem(station, m_cmsId, actionName(PressDeviceHistory::InkLimit),
                                                       fullName, CMSDFE_GetProfile(link, m_pressId, m_cmsId), name);
    if (added != 0)
        fail("Error updating device history when setting profile '");
    if (history.save(1) != 0)
        fail("Error saving device database when setting profile '");
    notifyChanged();
    if (isCurrent())
        m_press->notifyChanged();
}

int DigitalPressCalibrationModel::profileStatus() const
{
    if (!profile())
        return 1;
    return pressDeviceHistory().calibrationHistoryStatus(m_cmsId);
}

std::string DigitalPressCalibrationModel::profileStatusText() const
{
    switch (profileStatus()) {
    case 0: return localizeKey("PROFILE SET");
    case 1: return localizeKey("PROFILE NOT SET");
    case 2: return localizeKey("PROFILE REQUIRES VERIFICATION");
    default: return std::string();
    }
}

namespace {

Keywords::DateTime dayOf(bool found, const LocalDateTime& date)
{
    if (!found)
        return Keywords::DateTime();
    return Keywords::DateTime(static_cast<std::uint32_t>(date.year), static_cast<std::uint32_t>(date.month),
                              static_cast<std::uint32_t>(date.day), 0);
}

} // namespace

Keywords::DateTime DigitalPressCalibrationModel::lastHistoryDate() const
{
    LocalDateTime date;
    return dayOf(pressDeviceHistory().lastHistoryItemDate(m_cmsId, date), date);
}

Keywords::DateTime DigitalPressCalibrationModel::lastCalibrationDate() const
{
    if (!profile())
        return Keywords::DateTime();
    LocalDateTime date;
    return dayOf(pressDeviceHistory().lastHistoryActionDate(m_cmsId, PressDeviceHistory::Calibrate, date), date);
}

Keywords::DateTime DigitalPressCalibrationModel::lastRecalibrationDate() const
{
    LocalDateTime date;
    return dayOf(pressDeviceHistory().lastHistoryActionDate(m_cmsId, PressDeviceHistory::Recalibrate, date), date);
}

Keywords::DateTime DigitalPressCalibrationModel::lastCheckDate() const
{
    LocalDateTime date;
    return dayOf(pressDeviceHistory().lastHistoryActionDate(m_cmsId, PressDeviceHistory::Check, date), date);
}

int DigitalPressCalibrationModel::setPrintingPreferences(bool mirror, bool magentaOne, bool whiteUnderprint,
                                                         int rotation)
{
    m_preferences.setFromPress(mirror, magentaOne, whiteUnderprint, rotation, 0);
    CMSDFEConnect::PrintingPreferences stored;
    stored.magentaOne = isMagentaOneAvailable() && m_preferences.magentaOne();
    stored.whiteUnderprint = m_preferences.whiteUnderprint();
    stored.mirror = m_preferences.mirror();
    stored.rotation = m_preferences.rotate();
    CMSDFE_SetPrintingPreferences(frontEndConnectionHandle(), m_pressId, m_cmsId, stored);
    return CMSDFE_Save(frontEndConnectionHandle());
}

bool DigitalPressCalibrationModel::isDigitalPressCalibration() const { return true; }

std::string DigitalPressCalibrationModel::doName() const
{
    const std::string pressName = m_press ? m_press->name() : std::string();
    return substrateDisplayName() + " - " + pressName;
}

std::string DigitalPressCalibrationModel::doIconPath() const { return ":/SmallDigitalPressCalibrationIcon.png"; }

std::string DigitalPressCalibrationModel::doTypeName() const { return localizeKey("DIGITAL PRESS CONFIGURATION"); }
