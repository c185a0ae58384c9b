// Loading and saving the general settings group.
#include "Preferences/GeneralPreferences.h"
#include "Preferences/SettingsValues.h"

#include <QSettings>
#include <QStandardPaths>

#include <boost/signals2/signal.hpp>

#include <algorithm>
#include <memory>

namespace {

GeneralPreferences::FontListProvider& fontListProvider()
{
    static GeneralPreferences::FontListProvider provider;
    return provider;
}

std::vector<std::string> systemFontList()
{
    const auto& p = fontListProvider();
    return p ? p() : std::vector<std::string>();
}

} // namespace

GeneralPreferences::GeneralPreferences() = default;

GeneralPreferences* GeneralPreferences::instance()
{
    static std::shared_ptr<GeneralPreferences> object;
    if (!object) {
        object = std::make_shared<GeneralPreferences>();
        object->loadFromStore();
    }
    return object.get();
}

void GeneralPreferences::load() { instance()->loadFromStore(); }

void GeneralPreferences::save() { instance()->saveToStore(); }

std::string GeneralPreferences::defaultChartFont() { return "ArialUnicodeMS"; }

namespace {

boost::signals2::signal<void()>& unitsChangedSignal()
{
    static boost::signals2::signal<void()> signal;
    return signal;
}

} // namespace

GeneralPreferences::UnitsChangedSignal& GeneralPreferences::unitsChanged()
{
    static UnitsChangedSignal notification;
    return notification;
}

boost::signals2::connection GeneralPreferences::UnitsChangedSignal::connect(std::function<void()> slot)
{
    return unitsChangedSignal().connect(std::move(slot));
}

void GeneralPreferences::UnitsChangedSignal::operator()() const { unitsChangedSignal()(); }

void GeneralPreferences::setSystemFontListProvider(FontListProvider provider)
{
    fontListProvider() = std::move(provider);
}

std::string GeneralPreferences::availableChartFont() const
{
    const auto fonts = systemFontList();
    if (fonts.empty() || std::find(fonts.begin(), fonts.end(), m_chartFont) != fonts.end())
        return m_chartFont;
    return std::string();
}

std::string GeneralPreferences::jobFolderPath() const
{
    if (!m_jobFolderPath.empty())
        return m_jobFolderPath;
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toUtf8().toStdString();
}

void GeneralPreferences::loadFromStore()
{
    QSettings s;
    m_units = preferences_detail::storedInt(s, "units", 0);
    m_randomize = s.value("randomize", true).toBool();
    m_conversionPostfix = preferences_detail::storedString(s, "ConversionPostfix", "_Digital");
    m_chartFont = preferences_detail::storedString(s, "ChartFont", "ArialUnicodeMS");
    m_jobFolderPath = preferences_detail::storedString(s, "JobFolderPath", "");
    m_csvFolderPath = preferences_detail::storedString(s, "CSVFolderPath", "");
    m_importFolderPath = preferences_detail::storedString(s, "ImportFolderPath", "");
    m_exportFolderPath = preferences_detail::storedString(s, "ExportFolderPath", "");
    m_preferredInkBook = preferences_detail::storedString(s, "PreferredInkBook", "designer");
    m_pitStrategyName = preferences_detail::storedString(s, "PITStrategyName", "");
    m_pitPressId = preferences_detail::storedString(s, "PITPressID", "");
    m_pitUseMultiPage = s.value("PITUseMultiPage", false).toBool();
    m_rscOutOfGamutDeltaE = preferences_detail::storedDouble(s, "RSCOutOfGamutDeltaE", 2.0);
    m_rscOnTargetDeltaE = preferences_detail::storedDouble(s, "RSCOnTargetDeltaE", 1.5);
    m_riOutOfGamutDeltaE = preferences_detail::storedDouble(s, "RIOutOfGamutDeltaE", 2.0);
    m_riOnTargetDeltaE = preferences_detail::storedDouble(s, "RIOnTargetDeltaE", 1.5);
    m_calibrationLife = preferences_detail::storedInt(s, "CalibrationLife", 31);
    m_pitCmsId = preferences_detail::storedInt(s, "PITCMSID", 0);
    m_enableExtraLogging = s.value("EnableExtraLogging", false).toBool();
    m_enableLogWindow = s.value("EnableLogWindow", false).toBool();
    m_startUpMaximized = s.value("StartUpMaximized", false).toBool();
    m_conversionCopy = s.value("ConversionCopy", true).toBool();
    m_detectInkBookCorruption = s.value("DetectInkBookCorruption", true).toBool();
    m_compareInksFolderPath = preferences_detail::storedString(s, "CompareInksFolderPath", "");
    m_octavaneWorkflow = preferences_detail::storedInt(s, "OctavaneWorkflow", 3);
    m_octavaneCurveset = preferences_detail::storedString(s, "OctavaneCurveset", "");
    m_octavaneImportMeasurementsPath = preferences_detail::storedString(s, "OctavaneImportMeasurementsPath", "");
    m_fillPage = s.value("FillPage", true).toBool();
    m_saveMeasurementsPath = preferences_detail::storedString(s, "SaveMeasurementsPath", "");
    m_saveChartsPath = preferences_detail::storedString(s, "SaveChartsPath", "");

    CAndRTolerances t;
    t.differenceFunction = preferences_detail::storedInt(s, "CRDifferenceFuntion", 0);
    t.relinearizationDeltaH = preferences_detail::storedDouble(s, "CRRelinearizationDeltaH", 4.0);
    t.relinearizationDeltaE = preferences_detail::storedDouble(s, "CRRelinearizationDeltaE", 4.0);
    t.useAverageDE = s.value("CRUseAverageDE", true).toBool();
    t.averageDE = preferences_detail::storedDouble(s, "CRAverageDE", 2.0);
    t.useMaximumDE = s.value("CRUseMaximumDE", true).toBool();
    t.maximumDE = preferences_detail::storedDouble(s, "CRMaximumDE", 4.0);
    t.useSubstrateDE = s.value("CRUseSubstrateDE", true).toBool();
    t.substrateDE = preferences_detail::storedDouble(s, "CRSubstrateDE", 1.0);
    t.usePrimariesDE = s.value("CRUsePrimariesDE", true).toBool();
    t.primariesDE = preferences_detail::storedDouble(s, "CRPrimariesDE", 2.0);
    t.useGreyDE = s.value("CRUseGreyDE", true).toBool();
    t.greyDE = preferences_detail::storedDouble(s, "CRGreyDE", 2.0);
    t.maxNrInlineCycli = preferences_detail::storedInt(s, "MaxNrInlineCycli", 3);
    m_checkAndRecalibrateTolerances = t;

    const auto fonts = systemFontList();
    if (!fonts.empty() && std::find(fonts.begin(), fonts.end(), m_chartFont) == fonts.end())
        m_chartFont = fonts.front();
}

void GeneralPreferences::saveToStore() const
{
    bool unitsDiffer = false;
    {
        QSettings s;
        unitsDiffer = s.value("units").toInt() != m_units;
        const auto q = preferences_detail::toStored;
        s.setValue("units", m_units);
        s.setValue("randomize", m_randomize);
        s.setValue("ConversionPostfix", q(m_conversionPostfix));
        s.setValue("ChartFont", q(m_chartFont));
        s.setValue("JobFolderPath", q(jobFolderPath()));
        s.setValue("CSVFolderPath", q(m_csvFolderPath));
        s.setValue("ImportFolderPath", q(m_importFolderPath));
        s.setValue("ExportFolderPath", q(m_exportFolderPath));
        s.setValue("PreferredInkBook", q(m_preferredInkBook));
        s.setValue("PITStrategyName", q(m_pitStrategyName));
        s.setValue("PITPressID", q(m_pitPressId));
        s.setValue("PITUseMultiPage", m_pitUseMultiPage);
        s.setValue("RSCOutOfGamutDeltaE", m_rscOutOfGamutDeltaE);
        s.setValue("RSCOnTargetDeltaE", m_rscOnTargetDeltaE);
        s.setValue("RIOutOfGamutDeltaE", m_riOutOfGamutDeltaE);
        s.setValue("RIOnTargetDeltaE", m_riOnTargetDeltaE);
        s.setValue("CalibrationLife", m_calibrationLife);
        s.setValue("PITCMSID", m_pitCmsId);
        s.setValue("EnableExtraLogging", m_enableExtraLogging);
        s.setValue("EnableLogWindow", m_enableLogWindow);
        s.setValue("StartUpMaximized", m_startUpMaximized);
        s.setValue("ConversionCopy", m_conversionCopy);
        s.setValue("DetectInkBookCorruption", m_detectInkBookCorruption);
        s.setValue("CompareInksFolderPath", q(m_compareInksFolderPath));
        s.setValue("OctavaneWorkflow", m_octavaneWorkflow);
        s.setValue("OctavaneCurveset", q(m_octavaneCurveset));
        s.setValue("OctavaneImportMeasurementsPath", q(m_octavaneImportMeasurementsPath));
        s.setValue("FillPage", m_fillPage);
        s.setValue("SaveMeasurementsPath", q(m_saveMeasurementsPath));
        s.setValue("SaveChartsPath", q(m_saveChartsPath));
        const CAndRTolerances& t = m_checkAndRecalibrateTolerances;
        s.setValue("CRDifferenceFuntion", t.differenceFunction);
        s.setValue("CRRelinearizationDeltaH", t.relinearizationDeltaH);
        s.setValue("CRRelinearizationDeltaE", t.relinearizationDeltaE);
        s.setValue("CRUseAverageDE", t.useAverageDE);
        s.setValue("CRAverageDE", t.averageDE);
        s.setValue("CRUseMaximumDE", t.useMaximumDE);
        s.setValue("CRMaximumDE", t.maximumDE);
        s.setValue("CRUseSubstrateDE", t.useSubstrateDE);
        s.setValue("CRSubstrateDE", t.substrateDE);
        s.setValue("CRUsePrimariesDE", t.usePrimariesDE);
        s.setValue("CRPrimariesDE", t.primariesDE);
        s.setValue("CRUseGreyDE", t.useGreyDE);
        s.setValue("CRGreyDE", t.greyDE);
        s.setValue("MaxNrInlineCycli", t.maxNrInlineCycli);
        preferences_detail::keepUnreadValues(s);
    }
    if (unitsDiffer)
        unitsChanged()();
}
