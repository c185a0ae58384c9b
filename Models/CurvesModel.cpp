// The dot-gain curves collection over the curve library's resource list.
#include "Models/CurvesModel.h"

#include "Keywords/SearchCriteria.h"

#include "Models/CollectionRefresh.h"
#include "Models/ColorLibraryContext.h"

#include "AppServices/LogStreams.h"
#include "AppServices/ProcessHandles.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/ToneCurveShared/ToneCurve.h"

#include <cstdlib>

// What the curve models reach while this collection exists.
class CurvesModel::Installed : public CurveCollection
{
public:
    explicit Installed(CurvesModel& owner) : m_owner(owner) { setCurveCollection(this); }
    ~Installed() override
    {
        if (curveCollection() == this)
            setCurveCollection(nullptr);
    }
    CurveModelPtr findCurve(const std::string& name) override { return m_owner.findCurve(name); }
    void refreshCurve(const std::string& name) override { m_owner.refreshCurve(name); }

private:
    CurvesModel& m_owner;
};

CurvesModel::CurvesModel() : ColorObjectGroupModel(std::string()), m_installed(new Installed(*this)) {}

CurvesModel::~CurvesModel() = default;

std::string CurvesModel::doIconPath() const { return ":/SmallCurvesIcon.png"; }

void CurvesModel::fillChildren(Progress*)
{
    CCurveContext* curves = curveLibraryHandle();
    m_listed = curves != nullptr;
    if (!curves)
        return;
    auto present = childrenByKey();
    ColorObjectModelList list{linearCurve()};
    if (char** names = CCurveListResources(curves, 3)) {
        for (char** n = names; *n; ++n) {
            std::string name = *n;
            if (const auto at = name.rfind(".dgc"); at != std::string::npos)
                name.erase(at);
            const Keywords::ObjectKey key = makeCurveKey(name);
            const auto it = present.find(key);
            list.push_back(it != present.end() ? it->second : ColorObjectModelPtr(new CurveModel(name)));
        }
        std::free(names);
    }
    setChildren(list);
}

void CurvesModel::synchronizeKeywordDatabase()
{
    // Without the curve library nothing was listed: the records stay.
    if (!m_listed)
        return;
    Keywords::SearchCriteria criteria;
    criteria.addClassPath(Keywords::ObjectKeyPath{Keywords::escapeLikePattern("Curve")});
    removeStaleDatabaseObjects(children(), criteria);
}

int CurvesModel::numCurves() { return numChildren(); }

CurveModelPtr CurvesModel::curve(int index) { return boost::static_pointer_cast<CurveModel>(child(index)); }

bool CurvesModel::curveExists(const std::string& name)
{
    CCurveContext* curves = curveLibraryHandle();
    const char* root = TCMS_GetCurveRoot(colorLibrary());
    if (!curves || !root || !isValidCurveName(name))
        return false;
    const std::string path = std::string(root) + name + ".dgc";
    CCurveResource* resource = CCurveResourceOpen(curves, path.c_str());
    if (!resource)
        return false;
    CCurveResourceClose(curves, resource);
    return true;
}

CurveModelPtr CurvesModel::findCurve(const std::string& name)
{
    if (name.empty())
        return linearCurve();
    const int n = numCurves();
    for (int i = 0; i < n; ++i)
        if (CurveModelPtr c = curve(i); strcmp_ci(c->curveName().c_str(), name.c_str()) == 0)
            return c;
    if (curveExists(name))
        logErrorStream() << "Failed to find curve which exists: " << name << '\n';
    return CurveModelPtr();
}

CurveModelPtr CurvesModel::refreshCurve(const std::string& name)
{
    return refreshChildNamed<CurveModel>(*this, name, curveExists(name),
                                         [&name] { return CurveModelPtr(new CurveModel(name)); });
}
