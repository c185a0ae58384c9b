// Digital presses: the press model, the digital-presses collection and the
// look-ups of presses and configurations.
#include "AppServices/TextLookup.h"
#include "Models/DigitalPressModel.h"

#include "Models/ColorObjectDatabaseModel.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/ModelTexts.h"
#include "Models/StrategyModel.h"

#include "AppServices/LogStreams.h"
#include "AppServices/PathHelpers.h"
#include "AppServices/ProcessHandles.h"

#include "Keywords/SearchCriteria.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueDfeLinkShared/FrontEnd.h"

#include <algorithm>
#include <cctype>
#include <ostream>
#include <stdexcept>

namespace {

std::string lowerCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

Keywords::ObjectKey makeDigitalPressKey(const std::string& pressId)
{
    return Keywords::ObjectKey({"DigitalPress"}, {pressId});
}

DigitalPressModel::DigitalPressModel(const std::string& pressId)
    : ColorObjectWithChildrenAsVectorModel(makeDigitalPressKey(pressId)), m_pressId(pressId)
{}

DigitalPressModel::~DigitalPressModel() = default;

bool DigitalPressModel::readInfo(CMSDFEPressInfo& info) const
{
    info = CMSDFEPressInfo();
    return CMSDFE_GetPressInfo(frontEndConnectionHandle(), m_pressId, &info) == 0;
}

std::string DigitalPressModel::pressName() const
{
    CMSDFEPressInfo info;
    if (readInfo(info))
        return info.pressName;
    // The line is ended here so that it cannot run into the next entry.
    logErrorStream() << "CMSDFE_GetPressInfo() failed on press ID " << m_pressId << '\n';
    return std::string();
}

std::string DigitalPressModel::pressServerName() const
{
    CMSDFEPressInfo info;
    return readInfo(info) ? info.pressServerName : std::string();
}

std::string DigitalPressModel::dfeServerName() const
{
    CMSDFEPressInfo info;
    return readInfo(info) ? info.dfeServerName : std::string();
}

std::string DigitalPressModel::pressType() const
{
    CMSDFEPressInfo info;
    return readInfo(info) ? info.vendor + " " + info.model : std::string();
}

int DigitalPressModel::vendor() const
{
    CMSDFEPressInfo info;
    if (!readInfo(info))
        return 3;
    const std::string v = lowerCase(info.vendor);
    return v == "durst" ? 0 : v == "epson" ? 1 : v == "hp" ? 2 : 3;
}

int DigitalPressModel::hpModel() const
{
    CMSDFEPressInfo info;
    if (!readInfo(info))
        return 6;
    const std::string model = lowerCase(info.model), variant = lowerCase(info.modelVariant);
    if (vendor() != 2)
        return 6;
    if (model == "ws20000")
        return 0;
    if (model == "ws30000")
        return 1;
    if (model == "ws6000")
        return variant == "ws6600" ? 3 : 2;
    if (model == "ws4500")
        return variant == "ws4600" ? 5 : 4;
    return 6;
}

std::string DigitalPressModel::hotfolderUrl() const
{
    CMSDFEPressInfo info;
    if (readInfo(info))
        return info.hotFolderUrl;
    logErrorStream() << "Could not get PressInfo for press: " << m_pressId << '\n';
    return std::string();
}

std::string DigitalPressModel::hotfolderPath() const
{
    const std::string url = hotfolderUrl();
    std::string path;
    if (!toUncPath(url, path)) {
        logErrorStream() << "Could not get UNC path from File URL: " << url << '\n';
        throw std::runtime_error("Error resolving hotfolder File URL");
    }
    return path;
}

int DigitalPressModel::maxInkStations() const
{
    CMSDFEPressInfo info;
    if (!readInfo(info)) {
        logErrorStream() << "Could not get PressInfo for press: " << m_pressId << '\n';
        return 0;
    }
    std::size_t most = 0;
    for (const auto& station : info.inkStations)
        most = std::max(most, station.size());
    return static_cast<int>(most);
}

std::pair<double, double> DigitalPressModel::printDimensions(const std::string& substrate, bool* lowered) const
{
    CMSDFEPressInfo info;
    if (!readInfo(info))
        return {-1.0, -1.0};
    std::pair<double, double> dimensions(info.defaultFirst, info.defaultSecond);
    bool smaller = false;
    const auto limit = info.substrateLimits.find(substrate);
    if (limit != info.substrateLimits.end()) {
        if (limit->second.first < dimensions.first) {
            dimensions.first = limit->second.first;
            smaller = true;
        }
        if (limit->second.second < dimensions.second) {
            dimensions.second = limit->second.second;
            smaller = true;
        }
    }
    if (lowered)
        *lowered = smaller;
    return dimensions;
}

std::pair<double, double> DigitalPressModel::defaultPrintDimensions() const
{
    CMSDFEPressInfo info;
    if (!readInfo(info)) {
        logErrorStream() << "Could not get PressInfo for press: " << m_pressId << '\n';
        return {-1.0, -1.0};
    }
    return {info.defaultFirst, info.defaultSecond};
}

bool DigitalPressModel::supports(bool CMSDFEPressInfo::*flag, const char* failure) const
{
    CMSDFEPressInfo info;
    if (readInfo(info))
        return info.*flag;
    logErrorStream() << failure << m_pressId << '\n';
    return false;
}

bool DigitalPressModel::supportsInlineMeasurement() const
{
    return supports(&CMSDFEPressInfo::inlineMeasurement, "CMSDFE_GetPressInfo failed for PressID: ");
}

bool DigitalPressModel::supportsEpm() const
{
    return supports(&CMSDFEPressInfo::epm, "Could not get check if EPM is supported for press: ");
}

bool DigitalPressModel::supportsInkLimitation() const
{
    return supports(&CMSDFEPressInfo::inkLimitation, "Could not get check if Ink Limitation is supported for press: ");
}

bool DigitalPressModel::supportsWhiteUnderprint() const
{
    return supports(&CMSDFEPressInfo::whiteUnderprint, "Could not get PressInfo for press: ");
}

bool DigitalPressModel::supportsDoubleStrike() const
{
    return supports(&CMSDFEPressInfo::doubleStrike, "Could not get PressInfo for press: ");
}

bool DigitalPressModel::supportsMagentaOne() const
{
    return supports(&CMSDFEPressInfo::magentaOne, "Could not get PressInfo for press: ");
}

bool DigitalPressModel::supportsRotation() const
{
    return supports(&CMSDFEPressInfo::rotation, "Could not get PressInfo for press: ");
}

bool DigitalPressModel::supportsMirror() const
{
    return supports(&CMSDFEPressInfo::mirror, "Could not get PressInfo for press: ");
}

int DigitalPressModel::calibrationCount() { return numChildren(); }

DigitalPressCalibrationModelPtr DigitalPressModel::calibration(int index)
{
    return boost::dynamic_pointer_cast<DigitalPressCalibrationModel>(child(index));
}

DigitalPressCalibrationModelPtr DigitalPressModel::calibrationById(int cmsId)
{
    for (int i = 0; i < calibrationCount(); ++i)
        if (DigitalPressCalibrationModelPtr c = calibration(i); c && c->cmsId() == cmsId)
            return c;
    return DigitalPressCalibrationModelPtr();
}

DigitalPressCalibrationModelPtr DigitalPressModel::findCalibrationBySubstrate(const std::string& substrate, int inkSet)
{
    for (int i = 0; i < calibrationCount(); ++i)
        if (DigitalPressCalibrationModelPtr c = calibration(i);
            c && c->substrate() == substrate && c->inkSet() == inkSet)
            return c;
    return DigitalPressCalibrationModelPtr();
}

DigitalPressCalibrationModelPtr DigitalPressModel::currentCalibration()
{
    DigitalPressCalibrationModelPtr current =
        calibrationById(CMSDFE_GetCurrentCMSID(frontEndConnectionHandle(), m_pressId));
    if (!current && calibrationCount() > 0)
        return calibration(0);
    return current;
}

bool DigitalPressModel::setCurrentCalibration(const DigitalPressCalibrationModelPtr& calibration)
{
    // Names are read before a line is begun: reading one may log a line.
    if (calibration && calibration->press().get() != this) {
        const std::string calibrationName = calibration->name(), pressName = name();
        logErrorStream() << "DigitalPressModel::setCurrentCalibration() calibration: " << calibrationName
                         << " does not belong to press: " << pressName << '\n';
        return false;
    }
    const int id = calibration ? calibration->cmsId() : -1;
    if (CMSDFE_SetCurrentCMSID(frontEndConnectionHandle(), m_pressId, id) != 0) {
        const std::string pressName = name();
        logErrorStream() << "CMSDFE_SetCurrentCMSID() failed on press: " << pressName << " with CMS id: " << id << '\n';
        return false;
    }
    if (CMSDFE_Save(frontEndConnectionHandle()) != 0) {
        logErrorStream() << "CMSDFE_Save() failed" << '\n';
        return false;
    }
    if (calibration)
        calibration->notifyChanged();
    notifyChanged();
    return true;
}

bool DigitalPressModel::isDigitalPress() const { return true; }

std::string DigitalPressModel::doName() const
{
    const std::string server = pressServerName();
    const std::string bracket = server.empty() ? "DFE: " + dfeServerName() : server;
    return pressName() + " (" + bracket + ")";
}

std::string DigitalPressModel::doIconPath() const { return ":/SmallDigitalPressIcon.png"; }

std::string DigitalPressModel::doTypeName() const { return localizeKey("DIGITAL PRESS"); }

void DigitalPressModel::fillChildren(Progress*)
{
    auto present = childrenByKey();
    ColorObjectModelList configurations;
    for (int id : CMSDFE_GetListOfCMSIDs(frontEndConnectionHandle(), m_pressId)) {
        const auto it = present.find(digitalPressCalibrationKey(m_pressId, id));
        configurations.push_back(it != present.end()
                                     ? it->second
                                     : ColorObjectModelPtr(new DigitalPressCalibrationModel(this, m_pressId, id)));
    }
    setChildren(configurations);
}

void DigitalPressModel::synchronizeKeywordDatabase()
{
    Keywords::SearchCriteria criteria;
    criteria.addClassPath(Keywords::ObjectKeyPath{Keywords::escapeLikePattern("DigitalPressCalibration")});
    criteria.addContainerPath(Keywords::ObjectKeyPath{Keywords::escapeLikePattern(m_pressId)});
    removeStaleDatabaseObjects(children(), criteria);
}

DigitalPressesModel::DigitalPressesModel() : ColorObjectGroupModel(localizeKey("DIGITAL PRESSES")) {}

std::string DigitalPressesModel::doIconPath() const { return ":/SmallDigitalPressesIcon.png"; }

DigitalPressModelPtr DigitalPressesModel::press(int index)
{
    return boost::dynamic_pointer_cast<DigitalPressModel>(child(index));
}

int DigitalPressesModel::numPresses() { return numChildren(); }

std::vector<DigitalPressModelPtr> DigitalPressesModel::pressesThat(bool (DigitalPressModel::*test)() const)
{
    std::vector<DigitalPressModelPtr> presses;
    for (int i = 0; i < numChildren(); ++i)
        if (DigitalPressModelPtr p = press(i); p && ((*p).*test)())
            presses.push_back(p);
    return presses;
}

std::vector<DigitalPressModelPtr> DigitalPressesModel::epmPresses()
{
    return pressesThat(&DigitalPressModel::supportsEpm);
}

std::vector<DigitalPressModelPtr> DigitalPressesModel::inlineMeasurementPresses()
{
    return pressesThat(&DigitalPressModel::supportsInlineMeasurement);
}

std::vector<DigitalPressModelPtr> DigitalPressesModel::inkLimitationPresses()
{
    return pressesThat(&DigitalPressModel::supportsInkLimitation);
}

DigitalPressModelPtr DigitalPressesModel::findPress(const std::string& pressId)
{
    for (int i = 0; i < numChildren(); ++i)
        if (DigitalPressModelPtr p = press(i); p && strcmp_ci(p->pressId().c_str(), pressId.c_str()) == 0)
            return p;
    return DigitalPressModelPtr();
}

void DigitalPressesModel::fillChildren(Progress*)
{
    std::vector<std::string> ids;
    m_listingComplete = CMSDFE_GetListOfPresses(frontEndConnectionHandle(), &ids) == 0;
    auto present = childrenByKey();
    ColorObjectModelList presses;
    for (const auto& id : ids) {
        const auto it = present.find(makeDigitalPressKey(id));
        presses.push_back(it != present.end() ? it->second : ColorObjectModelPtr(new DigitalPressModel(id)));
    }
    setChildren(presses);
}

void DigitalPressesModel::synchronizeKeywordDatabase()
{
    Keywords::SearchCriteria criteria;
    criteria.addClassPath(Keywords::ObjectKeyPath{Keywords::escapeLikePattern("DigitalPress")});
    removeStaleDatabaseObjects(children(), criteria, m_listingComplete);
}

DigitalPressModelPtr findDigitalPress(const std::string& pressId)
{
    const ColorObjectDatabaseModelPtr& root = colorObjectDatabaseModel();
    return root ? root->digitalPresses()->findPress(pressId) : DigitalPressModelPtr();
}

DigitalPressCalibrationModelPtr findPressCalibration(const std::string& pressId, int cmsId)
{
    DigitalPressModelPtr press = findDigitalPress(pressId);
    return press ? press->calibrationById(cmsId) : DigitalPressCalibrationModelPtr();
}

DigitalPressCalibrationModelPtr findCalibrationForStrategy(const boost::shared_ptr<StrategyModel>& strategy,
                                                           const ColorObjectFilter& exclude)
{
    const ColorObjectDatabaseModelPtr& root = colorObjectDatabaseModel();
    if (!root || !strategy)
        return DigitalPressCalibrationModelPtr();
    auto fits = [&](const DigitalPressCalibrationModelPtr& c) {
        if (!c)
            return false;
        const ProfileModelPtr assigned = c->profile();
        const ProfileModelPtr effective = strategy->effectiveProfile();
        return assigned && effective && assigned->isSameObject(*effective) && (exclude.empty() || !exclude(c));
    };
    DigitalPressCalibrationModelPtr current, first;
    const auto& presses = root->digitalPresses();
    for (int i = 0; i < presses->numChildren(); ++i) {
        DigitalPressModelPtr press = presses->press(i);
        if (!press)
            continue;
        if (!current) {
            DigitalPressCalibrationModelPtr c = press->currentCalibration();
            if (fits(c)) {
                current = c;
                if (!first)
                    first = c;
            }
        }
        if (!first)
            for (int k = 0; k < press->calibrationCount() && !first; ++k)
                if (fits(press->calibration(k)))
                    first = press->calibration(k);
    }
    return current ? current : first;
}
