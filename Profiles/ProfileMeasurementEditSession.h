// The edit session of one profile's measurements: repaired or re-measured
// patches collect in a profile editor until the session writes them into
// the profile or throws them away.
#pragma once

#include "AppServices/Signals.h"

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

class ProfileModel;
class TProcEditor;

namespace Measure {
class Measurement;
}

class ProfileMeasurementEditSession : boost::noncopyable
{
public:
    boost::signals2::signal<void(bool)> modifiedChanged;
    boost::signals2::signal<void()> reverted;

    explicit ProfileMeasurementEditSession(const boost::shared_ptr<ProfileModel>& profile);
    ~ProfileMeasurementEditSession();

    boost::shared_ptr<ProfileModel> profile() const { return m_profile; }
    boost::shared_ptr<TProcEditor> editor() const { return m_editor; }

    // Hands the measurement of a sample to the editor; the session becomes
    // modified.
    void setSample(unsigned int sample, const Measure::Measurement& measurement);
    bool isModified() const { return m_modified; }
    void setModified(bool modified);
    // Writes the changes into the profile and marks it edited; throws
    // std::runtime_error, staying modified, when the editor cannot save.
    void save();
    // Drops every change.
    void revert();

private:
    boost::shared_ptr<ProfileModel> m_profile;
    bool m_modified = false;
    boost::shared_ptr<TProcEditor> m_editor;
};
