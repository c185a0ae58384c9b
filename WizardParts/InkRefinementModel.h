// One spot colour (ink) of a refinement run: its round-trip delta E through
// the strategy's profile, the out-of-gamut test, and the ink values at which
// the refinement of the ink starts.
#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <vector>

class ColorObjectModel;
class InkModel;
class InksRefinementWizardModel;
class RefineSolidModel;
class RefineTintsModel;

struct InkInitialValues
{
    // One value per output channel of the strategy, in its order.
    std::vector<double> values;
    bool flag = true;
};

class InkRefinementModel
{
public:
    enum Kind {
        Solid = 0,
        Tint = 1
    };

    // A tint item.
    InkRefinementModel(InksRefinementWizardModel* model, const boost::shared_ptr<InkModel>& ink);
    // A solid item; extra goes unchanged to its solid model.
    InkRefinementModel(InksRefinementWizardModel* model, const boost::shared_ptr<InkModel>& ink, std::int32_t extra);
    // A solid item whose initial, applied and current values are values.
    InkRefinementModel(InksRefinementWizardModel* model, const boost::shared_ptr<InkModel>& ink,
                       const std::vector<double>& values);
    ~InkRefinementModel();
    InkRefinementModel(const InkRefinementModel&) = delete;
    InkRefinementModel& operator=(const InkRefinementModel&) = delete;

    boost::signals2::signal<void()> changed;

    InksRefinementWizardModel* wizardModel() const { return m_wizardModel; }
    int kind() const { return m_kind; }
    boost::shared_ptr<InkModel> ink() const { return m_ink; }
    boost::shared_ptr<RefineSolidModel> solidModel() const { return m_solidModel; }
    boost::shared_ptr<RefineTintsModel> tintsModel() const { return m_tintsModel; }

    boost::shared_ptr<ColorObjectModel> strategy() const;
    double deltaE(const double* first, const double* second) const;
    // Whether the strategy has an exception for the ink.
    bool hasStrategyException() const;
    // How far the ink's colour moves on its way into the profile's device
    // values and back; computed once, -1 while it cannot be.
    double roundTripDeltaE();
    bool isOutOfGamut();
    InkInitialValues initialValues();

private:
    InksRefinementWizardModel* m_wizardModel;
    int m_kind;
    boost::shared_ptr<InkModel> m_ink;
    boost::shared_ptr<RefineSolidModel> m_solidModel;
    boost::shared_ptr<RefineTintsModel> m_tintsModel;
    double m_roundTrip = -1.0;
};
