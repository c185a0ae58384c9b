// The root of the model tree: one per process, owning one collection per
// kind of colour object, and finding the model of any object key.
#pragma once

#include "Models/ColorObjectGroupModel.h"

#include <utility>

class CurvesModel;
class DeviceLinksModel;
class DigitalPressesModel;
class InkBooksModel;
class InkLimitationsModel;
class LayoutsModel;
class ProfilesModel;
class ProofersModel;
class StrategiesModel;
class ColorObjectDatabaseModel;
using ColorObjectDatabaseModelPtr = boost::shared_ptr<ColorObjectDatabaseModel>;

class ColorObjectDatabaseModel : public ColorObjectGroupModel
{
public:
    ColorObjectDatabaseModel();
    ~ColorObjectDatabaseModel() override;

    const boost::shared_ptr<InkBooksModel>& inkBooks() const { return m_inkBooks; }
    const boost::shared_ptr<ProfilesModel>& profiles() const { return m_profiles; }
    const boost::shared_ptr<DeviceLinksModel>& deviceLinks() const { return m_deviceLinks; }
    const boost::shared_ptr<StrategiesModel>& strategies() const { return m_strategies; }
    const boost::shared_ptr<ProofersModel>& proofers() const { return m_proofers; }
    const boost::shared_ptr<DigitalPressesModel>& digitalPresses() const { return m_digitalPresses; }
    // The curves and the layouts are owned here but are none of the
    // children, so views of the root and a deep load leave them out.
    const boost::shared_ptr<CurvesModel>& curves() const { return m_curves; }
    const boost::shared_ptr<InkLimitationsModel>& inkLimitations() const { return m_inkLimitations; }
    const boost::shared_ptr<LayoutsModel>& layouts() const { return m_layouts; }

    void fillChildren(Progress* progress) override;
    // The model of the key and its index in its collection, or (null, 0).
    std::pair<ColorObjectModelPtr, int> findColorObject(const Keywords::ObjectKey& key);
    // The models of the keyword-database objects the criteria select; a
    // failing or closed database gives the models found so far.
    void findColorObjects(const Keywords::SearchCriteria& criteria, ColorObjectModelList& out);

private:
    boost::shared_ptr<InkBooksModel> m_inkBooks;
    boost::shared_ptr<ProfilesModel> m_profiles;
    boost::shared_ptr<DeviceLinksModel> m_deviceLinks;
    boost::shared_ptr<StrategiesModel> m_strategies;
    boost::shared_ptr<DigitalPressesModel> m_digitalPresses;
    boost::shared_ptr<ProofersModel> m_proofers;
    boost::shared_ptr<CurvesModel> m_curves;
    boost::shared_ptr<InkLimitationsModel> m_inkLimitations;
    boost::shared_ptr<LayoutsModel> m_layouts;
};

// Creates the root once the colour-management library is started (and the
// keyword database open, unless createWithoutKeywords); true when it exists.
bool createColorObjectDatabaseModel(bool createWithoutKeywords);
const ColorObjectDatabaseModelPtr& colorObjectDatabaseModel();
void releaseColorObjectDatabaseModel();
