// The check-measurements widget: the shared check page of the wizards over
// a profile's measurements, whose corrections also go to the profile's
// edit session.
#include "Profiles/CheckMeasurementsWidget.h"

#include "AppServices/InkSetNames.h"
#include "AppServices/LogStreams.h"
#include "AppServices/SignalForwarding.h"
#include "Controller/ColorSettingsControl.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueCoreShared/ProfileAdding.h"
#include "Imported/HueCoreShared/ProfileQueries.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueKernelShared/Measurement.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "Imported/HueMeasureUiShared/Measurement.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Imported/HueToolsShared/ProcEditor.h"
#include "Models/ColorLibraryContext.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Profiles/ProfileLayoutAssignDialog.h"
#include "Profiles/ProfileMeasurementEditSession.h"
#include "View/ColorObjectsLinksDialog.h"
#include "View/TranslatedTexts.h"
#include "WizardParts/CheckProfileMeasurementsPage.h"
#include "WizardParts/RemeasurePatchDialog.h"
#include "Widgets/ScopedConnection.h"

#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace {

// Measures one patch of the profile again; tells where the patch lies in
// the words that fit the chart the profile is known to be printed with.
class ProfilePatchRemeasureDialog : public RemeasurePatchDialog
{
public:
    ProfilePatchRemeasureDialog(QWidget* parent, const boost::shared_ptr<Measure::Model>& model,
                                const std::string& chartName, int layoutType, unsigned int sample,
                                const boost::shared_ptr<TOneMeasurement>& spectral, int condition)
        : RemeasurePatchDialog(parent, model, chartName, sample, spectral, condition)
    {
        // The preview shows the patch where the user will find it: on its
        // chart page, or in the profile's order without a chart.
        view()->setLayoutType(layoutType);
        view()->setPage(page());
        view()->selectSample(int(sample), false, true);
        setSampleDescription(translateToQString("THE SELECTED SAMPLE (LOWERCASE)"),
                             patchPlace(model, chartName, layoutType, page()));
    }

    static QString patchPlace(const boost::shared_ptr<Measure::Model>& model, const std::string& chartName,
                              int layoutType, int page)
    {
        const QString chart = QString::fromUtf8(chartName.c_str());
        if (layoutType != 2)
            return translateToQString("A PRINTED SAMPLE (LOWERCASE)");
        if (model && model->nrPages(2) == 1)
            return translateToQString("CHART '%1' (LOWERCASE)").arg(chart);
        return translateToQString("PAGE %1 OF CHART '%2' (LOWERCASE)").arg(page + 1).arg(chart);
    }
};

class SessionCheckPage : public CheckProfileMeasurementsPage
{
public:
    SessionCheckPage(const std::vector<InkRow>& inkRows, QWidget* parent)
        : CheckProfileMeasurementsPage(inkRows, 0, parent)
    {
        showValuesOfSelectedPatch();
    }

    boost::shared_ptr<Measure::Model> measuredModel() override { return model; }
    std::string chartName() override { return name; }

    // Repairs from the session's editor, which holds the profile's
    // measurements with the changes made so far.
    void repairSelectedPatch() override
    {
        if (!checkEditable())
            return;
        const unsigned int selected = unsigned(view()->selectedSample());
        if (selected == Measure::Sample::sInvalidNr) {
            warn("PLEASE SELECT A PATCH.");
            return;
        }
        Measure::Sample* patch = model ? model->sample(selected) : nullptr;
        std::vector<double> device, weights, used;
        if (patch)
            device = patch->deviceCoordinatesCMSEncoded();
        const std::unique_ptr<TOneMeasurement> repaired(
            session ? session->editor()->InterpolateBadMeasurement(device, weights, used) : nullptr);
        if (!repaired) {
            warn("COULD NOT REPAIR SELECTED MEASUREMENT");
            return;
        }
        replaceSampleMeasurement(selected, repaired.get());
    }

    void remeasureSelectedPatch() override
    {
        // The context menu's entry reaches here too: a profile that may not
        // be corrected is not measured.
        if (!canCorrectPatches() || !checkEditable())
            return;
        const unsigned int selected = unsigned(view()->selectedSample());
        if (selected == Measure::Sample::sInvalidNr) {
            warn("PLEASE SELECT A PATCH.");
            return;
        }
        // The instrument and the chart page to preview, asked for when the
        // profile does not name them.
        ProfileLayoutAssignDialog dialog(this);
        dialog.setMessageText(translateToQString("PLEASE SELECT A LAYOUT TO PREVIEW THE CHART PAGE WHEN MEASURING."));
        ProfileSettingsResult settings;
        const int resolved = resolveProfileSettings(dialog, profile, &settings);
        if (resolved == 2)
            return;
        int layoutType = view()->layoutType();
        if (resolved == 0) {
            // The chosen chart becomes the model's chart layout as when the
            // layout view is asked for; a chart the model refuses leaves the
            // patch placed in the profile's order.
            if (model && !model->hasLayoutType(2) && model->addLayout(2, settings.chartName) != 0)
                logErrorStream() << "Could not add layout " << settings.chartName << " to the measurements of profile: "
                                 << (profile ? profile->profileName() : std::string()) << std::endl;
            else
                layoutType = 2;
            if (settings.saveInProfile)
                saveSettingsInProfile(settings);
        }
        TProc* handle = profile ? profile->handle() : nullptr;
        boost::shared_ptr<TOneMeasurement> spectral;
        if (handle && session && TCMS_ProcIsIlluminantIndependent(handle))
            spectral = session->editor()->GetSample(selected);
        const int condition =
            handle
                ? Measure::Meter::getMeasurementConditionFromGuiName(nonNull(TCMS_ProcGetMeasurementCondition(handle)))
                : -1;
        ProfilePatchRemeasureDialog remeasure(this, model, name, layoutType, selected, spectral, condition);
        remeasure.setWindowModality(Qt::WindowModal);
        if (remeasure.measure() && remeasure.result() == QDialog::Accepted) {
            const std::unique_ptr<TOneMeasurement> taken = storedMeasurementOf(remeasure.measurement());
            replaceSampleMeasurement(selected, taken.get());
        }
    }

    boost::shared_ptr<Measure::Model> model;
    std::string name;
    boost::shared_ptr<ProfileModel> profile;
    boost::shared_ptr<ProfileMeasurementEditSession> session;

protected:
    // The measurements of a profile come in the profile's order; the chart
    // they were printed in is asked for once, and kept with the profile
    // when the user wishes so.
    bool prepareChartLayout() override
    {
        if (!model || model->hasLayoutType(2))
            return true;
        if (!profile)
            return false;
        ProfileLayoutAssignDialog dialog(this);
        ProfileSettingsResult settings;
        if (resolveProfileSettings(dialog, profile, &settings) != 0)
            return false;
        if (model->addLayout(2, settings.chartName) != 0) {
            viewComboBox()->setCurrentIndex(viewComboBox()->findData(1));
            warn("THE PROFILE COULD NOT BE DISPLAYED IN THE SELECTED LAYOUT.");
            return false;
        }
        if (settings.saveInProfile)
            saveSettingsInProfile(settings);
        return true;
    }

    bool canCorrectPatches() const override
    {
        return profile && !profile->isWriteProtected() && !profile->isICCProfile()
               && !(profile->handle() && TCMS_ProcIsXYZDevProc(profile->handle()));
    }

    // The four corrections follow the patch the view has selected.
    void updateCorrectionControls(bool) override
    {
        const unsigned int selected = unsigned(view()->selectedSample());
        Measure::Sample* patch = model && selected != Measure::Sample::sInvalidNr ? model->sample(selected) : nullptr;
        const bool enabled = canCorrectPatches() && patch && !patch->deviceCoordinates().empty();
        for (QAction* action : {repairAction(), measureAgainAction()})
            action->setEnabled(enabled);
        for (QPushButton* button : {repairButton(), measureAgainButton()})
            button->setEnabled(enabled);
    }

    // A correction is added as a type-1 measurement; the session gets what
    // the patch then shows.
    void replaceSampleMeasurement(unsigned int sample, const TOneMeasurement* measurement) override
    {
        if (!measurement || !model)
            return;
        model->addMeasurement(sample, 1, Measure::Measurement(*measurement, std::string()), true, "");
        showSampleValues(sample);
        Measure::Sample* patch = model->sample(sample);
        if (session && patch)
            session->setSample(sample, *patch->measurement(view()->measurementType()));
    }

private:
    static const char* nonNull(const char* text) { return text ? text : ""; }

    // The instrument and chart the user chose, kept with the profile.
    void saveSettingsInProfile(const ProfileSettingsResult& settings)
    {
        TProc* handle = profile ? profile->handle() : nullptr;
        if (!handle || settings.chartName.empty())
            return;
        if (!settings.spectrophotometerFromProfile)
            TCMS_ProcSetSpectrophotometerName(handle, settings.spectrophotometerName.c_str());
        TCMS_ProcSetChartName(handle, settings.chartName.c_str());
        const std::string profileName = nonNull(TCMS_ProcGetName(handle));
        if (TCMS_ProcSave(handle, profileName.c_str(), true, nullptr, nullptr) != 0) {
            logErrorStream() << "TCMS_ProcSave() failed for profile: " << profileName << std::endl;
            return;
        }
        const ColorSettingsControl* control = ColorSettingsControl::instance();
        if (TCMSDB_ProcFlush(control ? control->cmsLibrary() : colorLibrary()) != 0)
            logErrorStream() << "TCMSDB_ProcFlush() failed for profile: " << profileName << std::endl;
    }

    void warn(const char* key)
    {
        QMessageBox::warning(this, translateToQString("CHROMAPLAN"), translateToQString(key), QMessageBox::Ok);
    }

    // A profile other objects refer to is never edited.
    bool checkEditable()
    {
        if (!profile || !profile->isReferenced())
            return true;
        ColorObjectsLinksDialog links(this, {profile}, Qt::WindowFlags());
        links.setMessageText(translateToQString(
            "THIS PROFILE CANNOT BE EDITED BECAUSE IT IS REFERENCED FROM OTHER ITEMS IN THE DATABASE:"));
        links.execIfLinked(false);
        return false;
    }
};

} // namespace

boost::shared_ptr<Measure::Model> profileMeasurementModel(const boost::shared_ptr<ProfileModel>& profile)
{
    const std::string path =
        profile ? TCMSDB_ProcMeasurementPath(colorLibrary(), profile->profileName().c_str()) : std::string();
    // In the profile's own order, without the chart layout; read as a chart
    // only while the measuring library is not started.
    boost::shared_ptr<Measure::Model> model =
        profile ? Measure::Model::newFromProfile(profile->profileName()) : nullptr;
    if (!model)
        model = Measure::Model::newFromLayout(path, std::string());
    if (model->loadError())
        return model;
    const TCgats measurements(path.c_str());
    for (int page = 0; page < model->nrPages(1); ++page) {
        int missing = 0;
        model->loadPageMeasurementsFromCgats(measurements, page, missing, std::string());
    }
    return model;
}

CheckMeasurementsWidget::CheckMeasurementsWidget(QWidget* parent, int inkSet, const std::string& chartName,
                                                 const boost::shared_ptr<Measure::Model>& model, int flags,
                                                 const boost::shared_ptr<ProfileMeasurementEditSession>& session)
    : QWidget(parent), m_profile(session ? session->profile() : nullptr), m_session(session), m_model(model),
      m_chartName(chartName)
{
    // One value row per letter of the ink set; none when the set names none.
    const char* abbreviations = TIDB_GetInkAbbreviationsInInkSet(inkSet);
    std::vector<CheckProfileMeasurementsPage::InkRow> inkRows;
    if (abbreviations && *abbreviations) {
        const std::vector<std::array<double, 3>> colours = inkDisplayColors(inkSet);
        for (const char* letter = abbreviations; *letter; ++letter) {
            CheckProfileMeasurementsPage::InkRow row{std::string(1, *letter), std::nullopt};
            if (inkRows.size() < colours.size())
                row.rgb = colours[inkRows.size()];
            inkRows.push_back(row);
        }
    } else {
        logErrorStream() << "Error in CheckMeasurementsWidget: couldn't get abbreviations from ink set" << std::endl;
    }
    auto* page = new SessionCheckPage(inkRows, this);
    page->measureAgainButton()->setObjectName("MEASURE PATCH AGAIN...");
    // Bit 0 of flags: the patches show the measurement as it stands (type
    // 0), corrections included; else the measured one (type 4).
    page->view()->setMeasurementType(2, (flags & 1) ? 0 : 4, "", "");
    // Measuring again is offered exactly when repairing is; with neither
    // there is no menu to show on the view.
    QAction* repair = page->repairAction();
    QAction* measureAgain = page->measureAgainAction();
    // Ctrl+R repairs only while the focus is in this widget, not anywhere
    // in the main window.
    repair->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    Measure::View* view = page->view();
    const auto followRepair = [repair, measureAgain, view] {
        measureAgain->setEnabled(repair->isEnabled());
        view->setContextMenuPolicy(repair->isEnabled() ? Qt::CustomContextMenu : Qt::NoContextMenu);
    };
    followRepair();
    sigfwd::connect(repair, &QAction::changed, view, followRepair);
    // No wizard buttons to name here: the page's instruction stays hidden.
    page->instructionLabel()->hide();
    {
        // The profile's own patch order comes first and is shown first.
        QComboBox* views = page->viewComboBox();
        const QSignalBlocker blocker(views);
        views->clear();
        views->addItem(QIcon(), translateToQString("PROFILE"), 1);
        views->addItem(translateToQString("LAYOUT"), 2);
        views->setCurrentIndex(0);
    }
    // The chart pages are fitted into the view; the profile's order comes
    // back at the zoom the user left it with. Runs after the page's own
    // handler, which keeps the scaling as it was.
    sigfwd::connect(page->viewComboBox(), qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
        // A refused chart layout has put the selector back meanwhile.
        if (index != m_page->viewComboBox()->currentIndex())
            return;
        Measure::View* shown = m_page->view();
        if (m_page->viewComboBox()->itemData(index).toInt() == 2) {
            m_savedScaling = shown->scalingMode() == 0 ? shown->scaling() : 0.0;
            shown->setScalingMode(1);
        } else if (m_savedScaling > 0.0) {
            shown->setScaling(m_savedScaling);
        } else {
            shown->setScalingMode(1);
        }
    });
    page->model = model;
    page->name = chartName;
    page->session = session;
    page->profile = m_profile;
    m_page = page;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);
    if (session)
        m_revertedConnection = makeScopedConnection(session->reverted.connect([this] { reloadModel(); }));
    if (flags & 4)
        reset();
}

CheckMeasurementsWidget::~CheckMeasurementsWidget() = default;

void CheckMeasurementsWidget::reset()
{
    m_page->initializePage();
    Measure::View* view = m_page->view();
    view->selectSample(1, false, true);
    m_page->showSampleValues(1);
    view->horizontalScrollBar()->setValue(0);
    view->verticalScrollBar()->setValue(0);
    // The few patches of a profile of up to four inks fill the view; more
    // inks make patches too small to tell apart when fitted.
    if (m_profile && m_profile->numInks() <= 4) {
        view->setScalingMode(1);
        m_savedScaling = 0.0;
    } else {
        m_savedScaling = view->scaling();
    }
}

void CheckMeasurementsWidget::reloadModel()
{
    m_model = profileMeasurementModel(m_profile);
    static_cast<SessionCheckPage*>(m_page)->model = m_model;
    reset();
}
