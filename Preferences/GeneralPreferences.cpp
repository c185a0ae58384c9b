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
    m_units = s.value("units", 0).toInt();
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
    m_rscOutOfGamutDeltaE = s.value("RSCOutOfGamutDeltaE", 2.0).toDouble();
    m_rscOnTargetDeltaE = s.value("RSCOnTargetDeltaE", 1.5).toDouble();
    m_riOutOfGamutDeltaE = s.value("RIOutOfGamutDeltaE", 2.0).toDouble();
    m_riOnTargetDeltaE = s.value("RIOnTargetDeltaE", 1.5).toDouble();
    m_calibrationLife = s.value("CalibrationLife", 31).toInt();
    m_pitCmsId = s.value("PITCMSID", 0).toInt();
    m_enableExtraLogging = s.value("EnableExtraLogging", false).toBool();
    m_enableLogWindow = s.value("EnableLogWindow", false).toBool();
    m_startUpMaximized = s.value("StartUpMaximized", false).toBool();
    m_conversionCopy = s.value("ConversionCopy", true).toBool();
    m_detectInkBookCorruption = s.value("DetectInkBookCorruption", true).toBool();
    m_compareInksFolderPath = preferences_detail::storedString(s, "CompareInksFolderPath", "");
    m_octavaneWorkflow = s.value("OctavaneWorkflow", 3).toInt();
    m_octavaneCurveset = preferences_detail::storedString(s, "OctavaneCurveset", "");
    m_octavaneImportMeasurementsPath = preferences_detail::storedString(s, "OctavaneImportMeasurementsPath", "");
    m_fillPage = s.value("FillPage", true).toBool();
    m_saveMeasurementsPath = preferences_detail::storedString(s, "SaveMeasurementsPath", "");
    m_saveChartsPath = preferences_detail::storedString(s, "SaveChartsPath", "");

    CAndRTolerances t;
    t.differenceFunction = s.value("CRDifferenceFuntion", 0).toInt();
    t.relinearizationDeltaH = s.value("CRRelinearizationDeltaH", 4.0).toDouble();
    t.relinearizationDeltaE = s.value("CRRelinearizationDeltaE", 4.0).toDouble();
    t.useAverageDE = s.value("CRUseAverageDE", true).toBool();
    t.averageDE = s.value("CRAverageDE", 2.0).toDouble();
    t.useMaximumDE = s.value("CRUseMaximumDE", true).toBool();
    t.maximumDE = s.value("CRMaximumDE", 4.0).toDouble();
    t.useSubstrateDE = s.value("CRUseSubstrateDE", true).toBool();
    t.substrateDE = s.value("CRSubstrateDE", 1.0).toDouble();
    t.usePrimariesDE = s.value("CRUsePrimariesDE", true).toBool();
    t.primariesDE = s.value("CRPrimariesDE", 2.0).toDouble();
    t.useGreyDE = s.value("CRUseGreyDE", true).toBool();
    t.greyDE = s.value("CRGreyDE", 2.0).toDouble();
    t.maxNrInlineCycli = s.value("MaxNrInlineCycli", 3).toInt();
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
    }
    if (unitsDiffer)
        unitsChanged()();
}
