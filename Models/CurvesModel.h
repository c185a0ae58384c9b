// The collection of the dot-gain curves of the curve store, the linear
// curve first. It is owned by the root but is none of its children.
#pragma once

#include "Models/ColorObjectGroupModel.h"
#include "Models/CurveModel.h"

#include <memory>

class CurvesModel : public ColorObjectGroupModel
{
public:
    CurvesModel();
    ~CurvesModel() override;

    int numCurves();
    CurveModelPtr curve(int index);
    // "" gives the linear curve; other names compare without regard to
    // case; null when none.
    CurveModelPtr findCurve(const std::string& name);
    // After a curve was stored or deleted: its model, or null (its child
    // dropped).
    CurveModelPtr refreshCurve(const std::string& name);
    static bool curveExists(const std::string& name);

    void fillChildren(Progress* progress) override;
    void synchronizeKeywordDatabase() override;

protected:
    std::string doIconPath() const override;

private:
    class Installed;
    std::unique_ptr<Installed> m_installed;
    // Whether the last fill could ask the curve library at all.
    bool m_listed = false;
};
