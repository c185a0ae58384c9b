// The measured patches of one profile, page by page or in the profile's
// order, with the repair and re-measuring of bad patches. Every correction
// goes into the measurement model shown and into the profile's measurement
// edit session.
#pragma once

#include <QWidget>

#include <boost/shared_ptr.hpp>

#include <string>

class CheckProfileMeasurementsPage;
class ProfileMeasurementEditSession;
class ProfileModel;
class ScopedConnection;

namespace Measure {
class Model;
}

class CheckMeasurementsWidget : public QWidget
{
public:
    // Bit 0 of flags: the patches show their measurement with corrections
    // (else as measured); bit 2 (4): the widget shows the model at once.
    CheckMeasurementsWidget(QWidget* parent, int inkSet, const std::string& chartName,
                            const boost::shared_ptr<Measure::Model>& model, int flags,
                            const boost::shared_ptr<ProfileMeasurementEditSession>& session);
    ~CheckMeasurementsWidget() override;

    // Shows the model; called by the owner once after construction.
    void reset();

    CheckProfileMeasurementsPage* page() const { return m_page; }
    boost::shared_ptr<Measure::Model> model() const { return m_model; }

private:
    // After the session threw its changes away: the profile's measurements
    // as stored.
    void reloadModel();

    boost::shared_ptr<ProfileModel> m_profile;
    boost::shared_ptr<ProfileMeasurementEditSession> m_session;
    boost::shared_ptr<Measure::Model> m_model;
    std::string m_chartName;
    CheckProfileMeasurementsPage* m_page = nullptr;
    boost::shared_ptr<ScopedConnection> m_revertedConnection;
    // The zoom of the profile's order while the chart pages are shown; 0
    // while the profile's order was shown fitted.
    double m_savedScaling = 0.0;
};

// The profile's stored measurements as a measurement model; a model
// without samples when the profile has none.
boost::shared_ptr<Measure::Model> profileMeasurementModel(const boost::shared_ptr<ProfileModel>& profile);
