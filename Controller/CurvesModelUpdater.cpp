// The process's one curves updater, over the curve-editor control's folder
// watching.
#include "Controller/CurvesModelUpdater.h"

#include "Controller/TonalisControl.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/CurveModel.h"
#include "Models/CurvesModel.h"

#include <boost/weak_ptr.hpp>

namespace {

boost::weak_ptr<CurvesModelUpdater>& current()
{
    static boost::weak_ptr<CurvesModelUpdater> updater;
    return updater;
}

} // namespace

boost::shared_ptr<CurvesModelUpdater> CurvesModelUpdater::instance()
{
    if (boost::shared_ptr<CurvesModelUpdater> live = current().lock())
        return live;
    boost::shared_ptr<CurvesModelUpdater> made(new CurvesModelUpdater);
    current() = made;
    return made;
}

// Without the control (the program always makes it first) the updater
// never hears of a change but reloads when asked.
CurvesModelUpdater::CurvesModelUpdater()
{
    if (TonalisControl* control = TonalisControl::instance()) {
        m_changed = control->curvesChanged.connect([this] { reload(); });
        control->setWatching(true);
    }
}

CurvesModelUpdater::~CurvesModelUpdater()
{
    if (TonalisControl* control = TonalisControl::instance())
        control->setWatching(false);
}

void CurvesModelUpdater::reload()
{
    const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel();
    if (!database || !database->curves())
        return;
    const boost::shared_ptr<CurvesModel> curves = database->curves();
    curves->loadChildren(true, nullptr, nullptr);
    const int n = curves->numChildren();
    for (int i = 0; i < n; ++i)
        if (const CurveModelPtr curve = boost::dynamic_pointer_cast<CurveModel>(curves->child(i)))
            curve->reload();
    curvesUpdated();
}
