// The model of one digital press of the press front end: its names, kind,
// features, print dimensions and hot folder, asked afresh of the front end
// for every question; its children are the models of its configurations,
// of which one is current. Beside it the digital-presses collection.
#pragma once

#include "Models/ColorObjectFilters.h"
#include "Models/ColorObjectGroupModel.h"

#include <string>
#include <utility>
#include <vector>

class DigitalPressCalibrationModel;
class StrategyModel;
struct CMSDFEPressInfo;
using DigitalPressCalibrationModelPtr = boost::shared_ptr<DigitalPressCalibrationModel>;

class DigitalPressModel : public ColorObjectWithChildrenAsVectorModel
{
public:
    explicit DigitalPressModel(const std::string& pressId);
    ~DigitalPressModel() override;

    const std::string& pressId() const { return m_pressId; }

    std::string pressName() const;
    std::string pressServerName() const;
    std::string dfeServerName() const;
    std::string pressType() const;
    // 0 durst, 1 epson, 2 hp, 3 another or unknown.
    int vendor() const;
    // By model and variant of an hp press: 0 ws20000, 1 ws30000, 2 ws6000,
    // 3 ws6000/ws6600, 4 ws4500, 5 ws4500/ws4600, 6 any other.
    int hpModel() const;
    std::string hotfolderUrl() const;
    // The hot folder as a local path; raises std::runtime_error when the
    // URL cannot be resolved.
    std::string hotfolderPath() const;
    int maxInkStations() const;
    // The default dimensions, each lowered to the substrate's limit; -1 and
    // -1 when the press information cannot be read.
    std::pair<double, double> printDimensions(const std::string& substrate, bool* lowered) const;
    std::pair<double, double> defaultPrintDimensions() const;
    bool supportsInlineMeasurement() const;
    bool supportsEpm() const;
    bool supportsInkLimitation() const;
    bool supportsWhiteUnderprint() const;
    bool supportsDoubleStrike() const;
    bool supportsMagentaOne() const;
    bool supportsRotation() const;
    bool supportsMirror() const;

    int calibrationCount();
    DigitalPressCalibrationModelPtr calibration(int index);
    DigitalPressCalibrationModelPtr calibrationById(int cmsId);
    DigitalPressCalibrationModelPtr findCalibrationBySubstrate(const std::string& substrate, int inkSet);
    DigitalPressCalibrationModelPtr currentCalibration();
    bool setCurrentCalibration(const DigitalPressCalibrationModelPtr& calibration);
    bool blocksCalibrationChange() const { return false; }

    bool isDigitalPress() const override;
    void fillChildren(Progress* progress) override;
    void synchronizeKeywordDatabase() override;

protected:
    std::string doName() const override;
    std::string doIconPath() const override;
    std::string doTypeName() const override;

private:
    bool readInfo(CMSDFEPressInfo& info) const;
    // A support flag; logs the text and the identifier when the
    // information cannot be read.
    bool supports(bool CMSDFEPressInfo::*flag, const char* failure) const;

    const std::string m_pressId;
};
using DigitalPressModelPtr = boost::shared_ptr<DigitalPressModel>;

Keywords::ObjectKey makeDigitalPressKey(const std::string& pressId);

class DigitalPressesModel : public ColorObjectGroupModel
{
public:
    DigitalPressesModel();

    int numPresses();
    DigitalPressModelPtr press(int index);
    // Compared without regard to case; null when none.
    DigitalPressModelPtr findPress(const std::string& pressId);
    // The presses that support the black-free EPM mode, inline measurement
    // or ink limitation, each in collection order.
    std::vector<DigitalPressModelPtr> epmPresses();
    std::vector<DigitalPressModelPtr> inlineMeasurementPresses();
    std::vector<DigitalPressModelPtr> inkLimitationPresses();

    void fillChildren(Progress* progress) override;
    void synchronizeKeywordDatabase() override;

protected:
    std::string doIconPath() const override;

private:
    std::vector<DigitalPressModelPtr> pressesThat(bool (DigitalPressModel::*test)() const);

    bool m_listingComplete = false;
};

DigitalPressModelPtr findDigitalPress(const std::string& pressId);
DigitalPressCalibrationModelPtr findPressCalibration(const std::string& pressId, int cmsId);
// The configuration whose assigned profile is the strategy's effective
// profile, preferring a current one; the exclude filter drops candidates.
DigitalPressCalibrationModelPtr findCalibrationForStrategy(const boost::shared_ptr<StrategyModel>& strategy,
                                                           const ColorObjectFilter& exclude);
