// What the device that will print a chart can take: its print dimensions
// and whether it prints colour values above 100 %. The chart-building steps
// ask it without knowing which kind of device is behind it.
#pragma once

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

class DigitalPressCalibrationModel;
class ProoferModel;

class PrintDeviceInfo : boost::noncopyable
{
public:
    virtual ~PrintDeviceInfo();
    virtual double printWidth() const = 0;
    virtual double printHeight() const = 0;
    virtual bool supportsDoubleStrike() const = 0;
};
using PrintDeviceInfoPtr = boost::shared_ptr<PrintDeviceInfo>;

// A press configuration: its print dimensions and its press's double
// strike, asked afresh each time (-1, -1 and false when the press
// information cannot be read).
PrintDeviceInfoPtr makePrintDeviceInfo(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration);
// A proofer: the dimensions the proof-server connection keeps for its
// output device (0, 0 when it has no record of it); never double strike.
PrintDeviceInfoPtr makePrintDeviceInfo(const boost::shared_ptr<ProoferModel>& proofer);
// Fixed values, for printing without a device.
PrintDeviceInfoPtr makeDummyPrintDeviceInfo(double width, double height, bool supportsDoubleStrike);
