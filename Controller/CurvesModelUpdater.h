// Keeps the curves collection in step with the curve folders while some
// view needs live curves. One updater at most exists: it lives while
// somebody holds it, watches the curve folders meanwhile, and after each
// change on disk reloads the collection, reads every curve again and tells
// its listeners.
#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>

class CurvesModelUpdater
{
public:
    // The live updater, else a new one.
    static boost::shared_ptr<CurvesModelUpdater> instance();
    ~CurvesModelUpdater();

    boost::signals2::signal<void()> curvesUpdated;

    // Reloads the curves collection and each curve, then signals; nothing
    // at all without a collection.
    void reload();

    CurvesModelUpdater(const CurvesModelUpdater&) = delete;
    CurvesModelUpdater& operator=(const CurvesModelUpdater&) = delete;

private:
    CurvesModelUpdater();

    boost::signals2::scoped_connection m_changed;
};
