// Print device information of press configurations, proofers and of no
// device.
#include "Models/PrintDeviceInfo.h"

#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/ProoferModel.h"

PrintDeviceInfo::~PrintDeviceInfo() = default;

namespace {

class DigitalPressDeviceInfo : public PrintDeviceInfo
{
public:
    explicit DigitalPressDeviceInfo(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration)
        : m_configuration(configuration)
    {}
    double printWidth() const override { return dimensions().first; }
    double printHeight() const override { return dimensions().second; }
    bool supportsDoubleStrike() const override
    {
        const DigitalPressModelPtr press = m_configuration ? m_configuration->press() : DigitalPressModelPtr();
        return press && press->supportsDoubleStrike();
    }

private:
    std::pair<double, double> dimensions() const
    {
        return m_configuration ? m_configuration->printDimensions() : std::pair<double, double>(-1.0, -1.0);
    }

    const boost::shared_ptr<DigitalPressCalibrationModel> m_configuration;
};

class ProoferDeviceInfo : public PrintDeviceInfo
{
public:
    explicit ProoferDeviceInfo(const boost::shared_ptr<ProoferModel>& proofer) : m_proofer(proofer) {}
    double printWidth() const override { return dimensions().first; }
    double printHeight() const override { return dimensions().second; }
    bool supportsDoubleStrike() const override { return false; }

private:
    std::pair<double, double> dimensions() const
    {
        return m_proofer ? m_proofer->outputDeviceDimensions() : std::pair<double, double>(0.0, 0.0);
    }

    const boost::shared_ptr<ProoferModel> m_proofer;
};

class DummyPrintDeviceInfo : public PrintDeviceInfo
{
public:
    DummyPrintDeviceInfo(double width, double height, bool doubleStrike)
        : m_width(width), m_height(height), m_doubleStrike(doubleStrike)
    {}
    double printWidth() const override { return m_width; }
    double printHeight() const override { return m_height; }
    bool supportsDoubleStrike() const override { return m_doubleStrike; }

private:
    const double m_width, m_height;
    const bool m_doubleStrike;
};

} // namespace

PrintDeviceInfoPtr makePrintDeviceInfo(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration)
{
    return PrintDeviceInfoPtr(new DigitalPressDeviceInfo(configuration));
}

PrintDeviceInfoPtr makePrintDeviceInfo(const boost::shared_ptr<ProoferModel>& proofer)
{
    return PrintDeviceInfoPtr(new ProoferDeviceInfo(proofer));
}

PrintDeviceInfoPtr makeDummyPrintDeviceInfo(double width, double height, bool supportsDoubleStrike)
{
    return PrintDeviceInfoPtr(new DummyPrintDeviceInfo(width, height, supportsDoubleStrike));
}
