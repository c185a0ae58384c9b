// Per-run print settings of a print device (underprint, rotation) and of a
// proofer (how to go on after a job, preview, extra vertical margin).
// Plain values, shared by pointer; no signals.
#pragma once

#include <boost/shared_ptr.hpp>

class DevicePreferencesModel
{
public:
    DevicePreferencesModel() = default;
    DevicePreferencesModel(bool underprint, int rotation) : m_set(true), m_underprint(underprint), m_rotation(rotation)
    {}
    virtual ~DevicePreferencesModel();

    void assign(bool underprint, int rotation);
    bool underprint() const { return m_underprint; }
    // 0 none, 1 90 degrees, 2 180 degrees, 3 270 degrees.
    int rotation() const { return m_rotation; }
    bool isSet() const { return m_set; }
    // Width and height trade places (90 or 270 degrees).
    bool isQuarterTurn() const { return m_rotation == 1 || m_rotation == 3; }
    static boost::shared_ptr<DevicePreferencesModel> createUnset();

protected:
    bool m_set = false;

private:
    bool m_underprint = false;
    int m_rotation = 0;
};

class ProoferPreferencesModel : public DevicePreferencesModel
{
public:
    ProoferPreferencesModel() = default;
    ProoferPreferencesModel(bool underprint, int rotation, bool generatePreview, int resumeCondition,
                            double verticalMargin);

    void assign(bool underprint, int rotation, bool generatePreview, int resumeCondition, double verticalMargin);
    // 1: wait until the job is printed; anything else: go on once previewed.
    int resumeCondition() const { return m_resumeCondition; }
    bool generatePreview() const { return m_generatePreview; }
    double verticalMargin() const { return m_verticalMargin; }
    void clearSet() { m_set = false; }
    static boost::shared_ptr<ProoferPreferencesModel> createUnset();

private:
    int m_resumeCondition = 0;
    bool m_generatePreview = false;
    double m_verticalMargin = 0.0;
};
