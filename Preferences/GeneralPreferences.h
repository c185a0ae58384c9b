// Program-wide general settings, kept at the top level of the program's
// INI settings store. Setters change memory only; save() persists.
#pragma once

#include "Preferences/CAndRTolerances.h"

#include <functional>
#include <string>
#include <vector>

// The notification lives in the source file; a caller that keeps the
// connection includes <boost/signals2/connection.hpp>.
namespace boost::signals2 {
class connection;
}

class GeneralPreferences
{
public:
    GeneralPreferences();

    static GeneralPreferences* instance();
    static void load();
    static void save();
    static std::string defaultChartFont();

    // The process-wide notification that save() raises, after writing every
    // key, when it changed the stored units. Views that show lengths connect
    // to it; disconnecting (or a scoped connection ending) ends the listening.
    class UnitsChangedSignal
    {
    public:
        boost::signals2::connection connect(std::function<void()> slot);
        void operator()() const;
    };
    static UnitsChangedSignal& unitsChanged();

    // Where the installed font names come from; an empty list skips the
    // chart-font check. Until the font list exists the provider is empty.
    using FontListProvider = std::function<std::vector<std::string>()>;
    static void setSystemFontListProvider(FontListProvider provider);

    // "units": display length units, 0 decimal (millimetres or centimetres),
    // 1 imperial (inches).
    int units() const { return m_units; }
    void setUnits(int v) { m_units = v; }
    bool randomize() const { return m_randomize; }
    void setRandomize(bool v) { m_randomize = v; }
    std::string conversionPostfix() const { return m_conversionPostfix; }
    void setConversionPostfix(std::string v) { m_conversionPostfix = std::move(v); }
    std::string chartFont() const { return m_chartFont; }
    void setChartFont(std::string v) { m_chartFont = std::move(v); }
    // The chart font when it is installed (or nothing is known), else empty.
    std::string availableChartFont() const;
    // The stored folder, or the user's desktop folder when none is stored.
    std::string jobFolderPath() const;
    void setJobFolderPath(std::string v) { m_jobFolderPath = std::move(v); }
    std::string csvFolderPath() const { return m_csvFolderPath; }
    void setCsvFolderPath(std::string v) { m_csvFolderPath = std::move(v); }
    std::string importFolderPath() const { return m_importFolderPath; }
    void setImportFolderPath(std::string v) { m_importFolderPath = std::move(v); }
    std::string exportFolderPath() const { return m_exportFolderPath; }
    void setExportFolderPath(std::string v) { m_exportFolderPath = std::move(v); }
    std::string preferredInkBook() const { return m_preferredInkBook; }
    void setPreferredInkBook(std::string v) { m_preferredInkBook = std::move(v); }
    std::string pitStrategyName() const { return m_pitStrategyName; }
    void setPitStrategyName(std::string v) { m_pitStrategyName = std::move(v); }
    std::string pitPressId() const { return m_pitPressId; }
    void setPitPressId(std::string v) { m_pitPressId = std::move(v); }
    bool pitUseMultiPage() const { return m_pitUseMultiPage; }
    void setPitUseMultiPage(bool v) { m_pitUseMultiPage = v; }
    double rscOutOfGamutDeltaE() const { return m_rscOutOfGamutDeltaE; }
    void setRscOutOfGamutDeltaE(double v) { m_rscOutOfGamutDeltaE = v; }
    double rscOnTargetDeltaE() const { return m_rscOnTargetDeltaE; }
    void setRscOnTargetDeltaE(double v) { m_rscOnTargetDeltaE = v; }
    double riOutOfGamutDeltaE() const { return m_riOutOfGamutDeltaE; }
    void setRiOutOfGamutDeltaE(double v) { m_riOutOfGamutDeltaE = v; }
    double riOnTargetDeltaE() const { return m_riOnTargetDeltaE; }
    void setRiOnTargetDeltaE(double v) { m_riOnTargetDeltaE = v; }
    int calibrationLife() const { return m_calibrationLife; }
    void setCalibrationLife(int v) { m_calibrationLife = v; }
    int pitCmsId() const { return m_pitCmsId; }
    void setPitCmsId(int v) { m_pitCmsId = v; }
    bool enableExtraLogging() const { return m_enableExtraLogging; }
    void setEnableExtraLogging(bool v) { m_enableExtraLogging = v; }
    bool enableLogWindow() const { return m_enableLogWindow; }
    void setEnableLogWindow(bool v) { m_enableLogWindow = v; }
    bool startUpMaximized() const { return m_startUpMaximized; }
    void setStartUpMaximized(bool v) { m_startUpMaximized = v; }
    bool conversionCopy() const { return m_conversionCopy; }
    void setConversionCopy(bool v) { m_conversionCopy = v; }
    bool detectInkBookCorruption() const { return m_detectInkBookCorruption; }
    void setDetectInkBookCorruption(bool v) { m_detectInkBookCorruption = v; }
    std::string compareInksFolderPath() const { return m_compareInksFolderPath; }
    void setCompareInksFolderPath(std::string v) { m_compareInksFolderPath = std::move(v); }
    CAndRTolerances checkAndRecalibrateTolerances() const { return m_checkAndRecalibrateTolerances; }
    void setCheckAndRecalibrateTolerances(const CAndRTolerances& v) { m_checkAndRecalibrateTolerances = v; }
    int octavaneWorkflow() const { return m_octavaneWorkflow; }
    void setOctavaneWorkflow(int v) { m_octavaneWorkflow = v; }
    std::string octavaneCurveset() const { return m_octavaneCurveset; }
    void setOctavaneCurveset(std::string v) { m_octavaneCurveset = std::move(v); }
    std::string octavaneImportMeasurementsPath() const { return m_octavaneImportMeasurementsPath; }
    void setOctavaneImportMeasurementsPath(std::string v) { m_octavaneImportMeasurementsPath = std::move(v); }
    bool fillPage() const { return m_fillPage; }
    void setFillPage(bool v) { m_fillPage = v; }
    std::string saveMeasurementsPath() const { return m_saveMeasurementsPath; }
    void setSaveMeasurementsPath(std::string v) { m_saveMeasurementsPath = std::move(v); }
    std::string saveChartsPath() const { return m_saveChartsPath; }
    void setSaveChartsPath(std::string v) { m_saveChartsPath = std::move(v); }

    // Reads or writes this object from or to the settings store.
    void loadFromStore();
    void saveToStore() const;

private:
    int m_units = 0;
    bool m_randomize = true;
    std::string m_conversionPostfix;
    std::string m_chartFont = "ArialUnicodeMS";
    std::string m_jobFolderPath;
    std::string m_csvFolderPath;
    std::string m_importFolderPath;
    std::string m_exportFolderPath;
    std::string m_preferredInkBook = "designer";
    std::string m_pitStrategyName;
    std::string m_pitPressId;
    bool m_pitUseMultiPage = false;
    double m_rscOutOfGamutDeltaE = 2.0;
    double m_rscOnTargetDeltaE = 1.5;
    double m_riOutOfGamutDeltaE = 2.0;
    double m_riOnTargetDeltaE = 1.5;
    int m_calibrationLife = 31;
    int m_pitCmsId = 0;
    bool m_enableExtraLogging = false;
    bool m_enableLogWindow = false;
    bool m_startUpMaximized = false;
    bool m_conversionCopy = true;
    bool m_detectInkBookCorruption = true;
    std::string m_compareInksFolderPath;
    CAndRTolerances m_checkAndRecalibrateTolerances;
    int m_octavaneWorkflow = 3;
    std::string m_octavaneCurveset;
    std::string m_octavaneImportMeasurementsPath;
    bool m_fillPage = true;
    std::string m_saveMeasurementsPath;
    std::string m_saveChartsPath;
};
