// The check-measurements widget: the shared check page of the wizards over
// a profile's measurements, whose corrections also go to the profile's
// edit session.
#include "Profiles/CheckMeasurementsWidget.h"

#include "Imported/HueCoreShared/ProfileQueries.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueKernelShared/Measurement.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "Imported/HueMeasureUiShared/Measurement.h"
#include "Imported/HueToolsShared/ProcEditor.h"
#include "Models/ColorLibraryContext.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Profiles/ProfileLayoutAssignDialog.h"
#include "Profiles/ProfileMeasurementEditSession.h"
#include "View/ColorObjectsLinksDialog.h"
#include "View/TranslatedTexts.h"
#include "WizardParts/CheckProfileMeasurementsPage.h"
#include "Widgets/ScopedConnection.h"

#include <QMessageBox>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace {

class SessionCheckPage : public CheckProfileMeasurementsPage
{
public:
    SessionCheckPage(const std::vector<boost::shared_ptr<InkModel>>& inks, QWidget* parent)
        : CheckProfileMeasurementsPage(inks, 0, parent)
    {}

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
        // The editor keeps device values as fractions, the model in percent.
        std::vector<double> device, weights, used;
        if (patch)
            for (const double percent : patch->device())
                device.push_back(percent / 100.0);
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
        if (!checkEditable())
            return;
        // The instrument and the chart page to preview, asked for when the
        // profile does not name them.
        ProfileLayoutAssignDialog dialog(this);
        dialog.setMessageText(translateToQString("PLEASE SELECT A LAYOUT TO PREVIEW THE CHART PAGE WHEN MEASURING."));
        ProfileSettingsResult settings;
        if (resolveProfileSettings(dialog, profile, &settings) == 2)
            return;
        if (settings.saveInProfile && profile && !settings.chartName.empty()) {
            TProc* handle = profile->handle();
            if (!settings.spectrophotometerFromProfile)
                TCMS_ProcSetSpectrophotometerName(handle, settings.spectrophotometerName.c_str());
            TCMS_ProcSetChartName(handle, settings.chartName.c_str());
        }
        CheckProfileMeasurementsPage::remeasureSelectedPatch();
    }

    boost::shared_ptr<Measure::Model> model;
    std::string name;
    boost::shared_ptr<ProfileModel> profile;
    boost::shared_ptr<ProfileMeasurementEditSession> session;

protected:
    bool canCorrectPatches() const override
    {
        return profile && !profile->isWriteProtected() && !profile->isICCProfile()
               && !(profile->handle() && TCMS_ProcIsXYZDevProc(profile->handle()));
    }

    void replaceSampleMeasurement(unsigned int sample, const TOneMeasurement* measurement) override
    {
        CheckProfileMeasurementsPage::replaceSampleMeasurement(sample, measurement);
        if (measurement && session)
            session->setSample(sample, Measure::Measurement(*measurement, std::string()));
    }

private:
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
    boost::shared_ptr<Measure::Model> model = Measure::Model::newFromLayout(path, std::string());
    if (model->loadError())
        return model;
    const TCgats measurements(path.c_str());
    for (int page = 0; page < model->nrPages(1); ++page) {
        int missing = 0;
        model->loadPageMeasurementsFromCgats(measurements, page, missing, std::string());
    }
    return model;
}

CheckMeasurementsWidget::CheckMeasurementsWidget(QWidget* parent, int, const std::string& chartName,
                                                 const boost::shared_ptr<Measure::Model>& model, int flags,
                                                 const boost::shared_ptr<ProfileMeasurementEditSession>& session)
    : QWidget(parent), m_profile(session ? session->profile() : nullptr), m_session(session), m_model(model),
      m_chartName(chartName)
{
    auto* page = new SessionCheckPage(m_profile ? m_profile->inks() : std::vector<InkModelPtr>(), this);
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
    m_page->onShown();
}

void CheckMeasurementsWidget::reloadModel()
{
    m_model = profileMeasurementModel(m_profile);
    static_cast<SessionCheckPage*>(m_page)->model = m_model;
    reset();
}
