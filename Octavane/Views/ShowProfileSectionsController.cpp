// The sections context of an extended-gamut profile.
#include "Octavane/Views/ShowProfileSectionsController.h"

#include "AppServices/LogStreams.h"
#include "AppServices/PathHelpers.h"
#include "AppServices/Resources.h"
#include "AppServices/TextLookup.h"
#include "Controller/ActionBroker.h"
#include "Controller/ContextArea.h"
#include "Controller/WindowController.h"
#include "Imported/HueCoreShared/OctavaneCharts.h"
#include "Imported/HueCoreShared/ProcessColours.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueCoreShared/ProfileQueries.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueKernelShared/Measurement.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "Models/ColorLibraryContext.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Octavane/OvWizardData.h"
#include "Octavane/OvnSection.h"
#include "Octavane/Views/OctavaneProfileEditorModel.h"
#include "Octavane/Views/OvSaveCurvesDialog.h"
#include "Octavane/Views/ShowProfileSectionsWidget.h"
#include "Preferences/GeneralPreferences.h"
#include "Profiles/ProfileMeasurementView.h"
#include "View/ColorObjectItem.h"
#include "View/LibrarySectionLists.h"
#include "View/MainWindow.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>

#include <array>
#include <cerrno>
#include <memory>
#include <vector>

namespace {

constexpr int kWavelengthCount = 36;

// The sample list of a chart, released with its rows.
struct SampleList
{
    int samples = 0;
    int channels = 0;
    double** values = nullptr;
    ~SampleList()
    {
        for (int s = 0; s < samples && values; ++s)
            delete[] values[s];
        delete[] values;
    }
};

} // namespace

std::string unsynchronizedExportPath(const std::string& exportFolder, const std::string& profileName)
{
    const std::string name = profileName + "_unsynchronized";
    return exportFolder.empty() ? name : appendPath(exportFolder, name);
}

std::string sectionsOpenFailureText(const boost::shared_ptr<ProfileModel>& profile, const std::string& reason)
{
    const std::string name = profile ? profile->profileName() : std::string();
    std::string text = localizeReplace1(
        "COULD NOT OPEN THE SECTIONS OF THE OCTAVANE PROFILE '%1':", Placeholder("%1", name), std::string());
    bool explained = false;
    if (profile) {
        std::vector<std::string> missing;
        for (const auto& ink : profile->inks())
            if (ink && ink->isMissing())
                missing.push_back(ink->bookName().empty() ? ink->inkName() : ink->bookName() + "/" + ink->inkName());
        if (!missing.empty()) {
            std::string names;
            for (const auto& ink : missing)
                names += (names.empty() ? "" : ", ") + ink;
            const Placeholder inks("%1", names);
            if (missing.size() == 1)
                text += "\n"
                        + localizeReplace1("ITS INK %1 IS NOT IN THE INK LIBRARY. ADD THE INK TO ONE OF THE INK BOOKS.",
                                           inks, std::string());
            else
                text += "\n"
                        + localizeReplace1("ITS INKS %1 ARE NOT IN THE INK LIBRARY. ADD THE INKS TO THE INK BOOKS.",
                                           inks, std::string());
            explained = true;
        }
        if (profile->inkSetNumber() < 0) {
            text +=
                "\n"
                + localizeKey(
                    "ITS INKS FORM NONE OF THE OCTAVANE INK SETS. CHOOSE NEW OCTAVANE PROFILE TO MAKE ONE ON AN INK SET.");
            explained = true;
        }
        if (!incompleteWorkModel() || !incompleteWorkModel()->findOctavaneProfileRecord(profile)) {
            text +=
                "\n"
                + localizeKey(
                    "ITS SECTION DATA ARE NOT AMONG THE TASK RECORDS OF THESE COLOR SETTINGS. IMPORT THE PROFILE AGAIN FROM A FILE EXPORTED WITH ITS SECTION DATA.");
            explained = true;
        }
    }
    if (!explained)
        text +=
            "\n" + localizeReplace1("ITS SECTION DATA COULD NOT BE READ: %1", Placeholder("%1", reason), std::string());
    return text;
}

ShowProfileSectionsController::ShowProfileSectionsController(Controller* parent)
    : ProfileSectionsContext(parent),
      m_saveFileDialog([](QWidget* p, const QString& caption, const QString& path, const QString& filter) {
          return QFileDialog::getSaveFileName(p, caption, path, filter);
      })
{}

ShowProfileSectionsController::~ShowProfileSectionsController() { removeViews(); }

QWidget* ShowProfileSectionsController::dialogParent() const
{
    WindowController* window = windowController();
    if (!window)
        return nullptr;
    if (m_sectionsWidget)
        return m_sectionsWidget;
    return window->mainWindow();
}

bool ShowProfileSectionsController::openProfile(const boost::shared_ptr<ProfileModel>& profile)
{
    try {
        m_editorModel = makeOctavaneProfileEditorModel(profile);
    } catch (const std::exception& e) {
        logErrorStream() << "Error in ShowProfileSectionsController::openProfile(): " << e.what() << std::endl;
        QMessageBox::warning(dialogParent(), translateToQString("MESSAGE"),
                             QString::fromStdString(sectionsOpenFailureText(profile, e.what())), QMessageBox::Ok);
        m_editorModel.reset();
    }
    return bool(m_editorModel);
}

std::string ShowProfileSectionsController::title() const { return localizeKey("SECTIONS"); }

QPixmap ShowProfileSectionsController::smallIcon() const
{
    if (m_editorModel && m_editorModel->profile())
        return ColorObjectItem(m_editorModel->profile()).smallIconPixmap();
    return QPixmap(QStringLiteral(":/SmallProfileIcon-Vantrel.png"));
}

QPixmap ShowProfileSectionsController::stateIcon() const
{
    if (m_editorModel && m_editorModel->profile() && !m_editorModel->profile()->isComplete())
        return QPixmap(QStringLiteral(":/UnderConstructionIcon.png"));
    return QPixmap();
}

int ShowProfileSectionsController::librarySection() const { return ProfilesSection; }

std::string ShowProfileSectionsController::stateText() const
{
    if (m_editorModel && m_editorModel->profile() && !m_editorModel->profile()->isComplete())
        return localizeKey("THIS PROFILE IS NOT FULLY SET UP.");
    return std::string();
}

QSize ShowProfileSectionsController::minimumContentSize() const { return QSize(1100, 740); }

bool ShowProfileSectionsController::workflowHidesExport() const
{
    return !m_editorModel || m_editorModel->workData()->workflow() == 3;
}

void ShowProfileSectionsController::attachViews()
{
    ContextController::attachViews();
    removeViews();
    ContextArea* area = contextArea();
    area->titleArea()->show();

    m_scrollArea = new QScrollArea(area);
    m_scrollArea->setObjectName(QStringLiteral("OctavaneSectionsScrollArea"));
    m_scrollArea->setFrameStyle(0);
    m_scrollArea->setWidgetResizable(true);
    // The page scrolls both ways where the window is smaller than the page,
    // so that it asks the window for no more than a small display gives.
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_sectionsWidget = new ShowProfileSectionsWidget(m_scrollArea);
    m_scrollArea->setWidget(m_sectionsWidget);
    area->addWidget(m_scrollArea);
    area->setCurrentWidget(m_scrollArea);
    setContextWidget(m_scrollArea);
    m_sectionsWidget->setModel(m_editorModel);

    m_toolBar = new ProfileMeasurementViewToolBar(area->toolArea());
    area->toolArea()->addWidget(m_toolBar);
    area->toolArea()->setCurrentWidget(m_toolBar);
    setToolBar(m_toolBar);
    area->toolArea()->show();

    clearContextContentsFactory();
    // The navigator shows whatever context before hid it.
    WindowController* window = windowController();
    if (window->navigatorAreaProvider)
        if (QWidget* navigator = window->navigatorAreaWidget())
            navigator->show();
    if (MainWindow* main = window->mainWindow()) {
        main->setSearchWidgetVisible(false);
        main->setViewWidgetVisible(false);
    }

    if (m_editorModel) {
        m_toolBar->setModified(m_editorModel->isModified());
        onProcessedChanged(m_editorModel->profile() && m_editorModel->profile()->isComplete());
    }
    if (workflowHidesExport())
        m_toolBar->setExportEnabled(false);

    connectionStore()->add(m_toolBar->done.connect([this] { save(); }));
    connectionStore()->add(m_toolBar->revertClicked.connect([this] { revert(); }));
    connectionStore()->add(m_toolBar->exportClicked.connect([this] { exportUnsynchronizedData(); }));
    if (m_editorModel) {
        connectionStore()->add(
            m_editorModel->modifiedChanged.connect([this](bool modified) { onModifiedChanged(modified); }));
        connectionStore()->add(
            m_editorModel->processedChanged.connect([this](bool processed) { onProcessedChanged(processed); }));
    }
}

void ShowProfileSectionsController::deactivate()
{
    ContextController::deactivate();
    removeViews();
}

void ShowProfileSectionsController::removeViews()
{
    discardToolBar(m_toolBar);
    if (m_scrollArea) {
        if (windowController())
            contextArea()->removeWidget(m_scrollArea);
        if (contextWidget() == m_scrollArea)
            setContextWidget(nullptr);
        delete m_scrollArea; // and the sections widget in it
        m_scrollArea = nullptr;
        m_sectionsWidget = nullptr;
    }
}

void ShowProfileSectionsController::onModifiedChanged(bool modified)
{
    if (m_toolBar)
        m_toolBar->setModified(modified);
}

void ShowProfileSectionsController::onProcessedChanged(bool processed)
{
    if (m_toolBar && !workflowHidesExport())
        m_toolBar->setExportEnabled(processed);
}

bool ShowProfileSectionsController::canLeave()
{
    if (!m_editorModel || (!m_editorModel->isModified() && m_editorModel->isNamed()))
        return true;
    const bool named = m_editorModel->isNamed();
    QMessageBox box(dialogParent());
    box.setObjectName(QStringLiteral("OctavaneLeaveQuestion"));
    box.setIcon(QMessageBox::Question);
    box.setText(translateToQString(named ? "THE PROFILE HAS BEEN MODIFIED." : "THE PROFILE HAS NOT BEEN SAVED YET."));
    box.setInformativeText(translateToQString(named ? "DO YOU WANT TO SAVE THE CHANGES MADE IN THIS EDIT SESSION?"
                                                    : "DO YOU WANT TO SAVE THE PROFILE?"));
    box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save:
        // The window is already leaving this context: save without closing.
        return saveProfile(false);
    case QMessageBox::Cancel: return false;
    case QMessageBox::Discard:
        if (!named) {
            // A profile that was never saved leaves nothing behind.
            const boost::shared_ptr<ProfileModel> profile = m_editorModel->profile();
            try {
                if (IncompleteWorkModel* records = incompleteWorkModel())
                    records->removeOctavaneProfileRecord(profile);
                if (profile)
                    profile->remove(false);
            } catch (const std::exception& e) {
                logErrorStream() << "Error in ShowProfileSectionsController::canLeave(): " << e.what() << std::endl;
            }
        }
        return true;
    default: return true;
    }
}

bool offersCurveSetAfterSave(bool changedBeforeSave, int workflow, bool allSectionsProcessed, bool profileComplete)
{
    return changedBeforeSave && workflow != 3 && allSectionsProcessed && profileComplete;
}

bool ShowProfileSectionsController::save() { return saveProfile(true); }

bool ShowProfileSectionsController::saveProfile(bool close)
{
    if (!m_editorModel)
        return true;
    try {
        const boost::shared_ptr<ProfileModel> before = m_editorModel->profile();
        const bool changed = !before || !before->isComplete() || m_editorModel->isModified();
        const bool saved = m_editorModel->save(windowController() ? contextArea() : nullptr);
        // A save that made the profile from freshly processed sections has
        // derived press curves worth keeping as a curve set.
        const OvWizardDataPtr data = m_editorModel->workData();
        const boost::shared_ptr<ProfileModel> profile = m_editorModel->profile();
        if (saved && data && profile
            && offersCurveSetAfterSave(changed, data->workflow(), data->allSectionsProcessed(), profile->isComplete()))
            saveCurveSet();
        if (saved && close && windowController()) {
            WindowController* window = windowController();
            if (window->currentContext() == this && window->previousContext())
                window->activateContext(window->previousContext());
        }
        return saved;
    } catch (const OctavaneProfileSaveFailure& e) {
        // Its text names the profile's file, its folder and the reason
        // where they are known.
        logErrorStream() << e.what() << std::endl;
        QMessageBox::warning(m_sectionsWidget, translateToQString("MESSAGE"), QString::fromStdString(e.what()),
                             QMessageBox::Ok);
        return true;
    } catch (const std::exception& e) {
        logErrorStream() << e.what() << std::endl;
        QMessageBox::warning(m_sectionsWidget, translateToQString("MESSAGE"),
                             translateToQString("COULD NOT SAVE OCTAVANE PROFILE"), QMessageBox::Ok);
        return true;
    }
}

void ShowProfileSectionsController::saveCurveSet()
{
    if (!m_editorModel)
        return;
    OvSaveCurvesDialog dialog(windowController() ? contextArea() : nullptr, m_editorModel->profile(),
                              m_editorModel->workData());
    dialog.exec();
}

void ShowProfileSectionsController::revert()
{
    if (!m_editorModel)
        return;
    QMessageBox box(dialogParent());
    box.setObjectName(QStringLiteral("OctavaneRevertQuestion"));
    box.setText(translateToQString("THE PROFILE HAS BEEN MODIFIED."));
    box.setInformativeText(translateToQString("DO YOU WANT TO RESET ALL CHANGES MADE IN THIS EDIT SESSION?"));
    box.setStandardButtons(QMessageBox::Discard | QMessageBox::Cancel);
    box.button(QMessageBox::Discard)->setText(translateToQString("RESET CHANGES"));
    box.setDefaultButton(QMessageBox::Discard);
    // The application's style sheet gives every button a minimum width of
    // its own, so the box sizes its buttons by that and squeezes a longer text.
    QAbstractButton* reset = box.button(QMessageBox::Discard);
    reset->ensurePolished();
    reset->setMinimumWidth(reset->sizeHint().width());
    if (box.exec() == QMessageBox::Discard) {
        try {
            m_editorModel->recreateWorkData();
        } catch (const std::exception& e) {
            logErrorStream() << e.what() << std::endl;
            QMessageBox::warning(m_sectionsWidget, translateToQString("MESSAGE"),
                                 translateToQString("ERROR REVERTING OCTAVANE PROFILE."), QMessageBox::Ok);
        }
        if (m_sectionsWidget)
            m_sectionsWidget->refresh();
    }
    if (m_toolBar && !workflowHidesExport())
        m_toolBar->setExportEnabled(m_editorModel->workData()->allSectionsProcessed());
}

void ShowProfileSectionsController::exportUnsynchronizedData()
{
    if (!m_editorModel)
        return;
    QWidget* parent = windowController() ? contextArea() : nullptr;
    const std::string proposed = unsynchronizedExportPath(GeneralPreferences::instance()->exportFolderPath(),
                                                          m_editorModel->workData()->profileName());
    const QString fileName = m_saveFileDialog(
        parent, translateToQString("SELECT A FILE NAME AND LOCATION TO EXPORT THE UNSYNCHRONIZED DATA"),
        QString::fromStdString(proposed), translateToQString("CGATS FILES (*.txt *.it8)"));
    if (fileName.isEmpty())
        return;
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    progress.setText(localizeKey("EXPORTING DATA..."));
    m_exportError = 0;
    runWithProgressDialog(parent, &progress,
                          std::function<void()>([this, fileName] { writeUnsynchronizedData(fileName); }), false, false,
                          nullptr, 1000);
    if (m_exportError != 0)
        QMessageBox::warning(parent, translateToQString("MESSAGE"),
                             withFileNotWritten(translateToQString("ERROR SAVING CGATS FILE"), fileName, m_exportError),
                             QMessageBox::Ok);
}

boost::shared_ptr<ProfileModel> ShowProfileSectionsController::makeUnsynchronizedProfile()
{
    if (!m_editorModel)
        return {};
    const OvWizardDataPtr data = m_editorModel->workData();
    std::vector<TCgats*> charts;
    for (const OvnSectionPtr& section : data->sections()) {
        const OvnDatasetPtr smoothed = data->smoothedData(section);
        if (!smoothed || !smoothed->currentCgats())
            return {};
        charts.push_back(smoothed->currentCgats().get());
    }
    // The scratch prefix lets the profile model delete the profile with its
    // last reference: this profile must never stay in the database.
    const std::string name = uniqueProfileName("_tmp_temp_profile", false, {});
    TProc* handle = TCMS_ProcNewImportOctavane(colorLibrary(), charts, int(data->inkSet()), 0, name.c_str(), 0);
    if (!handle)
        return {};
    return ProfileModel::fromHandle(handle, ProfileModel::Temporary);
}

void ShowProfileSectionsController::writeUnsynchronizedData(const QString& fileName)
{
    const std::string chartPath = appendPath(resourcePath("Tonalis"), "OctavaneChart_CMYK_OGB.it8");
    if (!m_editorModel || !isExistingFile(chartPath))
        return;
    const TCgats chart(chartPath.c_str());
    if (chart.GetErrorCode() != 0)
        return;
    const boost::shared_ptr<ProfileModel> profile = makeUnsynchronizedProfile();
    if (!profile || !profile->handle())
        return;
    char errorText[256] = {};
    SampleList list;
    if (TCMS_CGATSGetSampleList(&chart, &list.samples, &list.channels, &list.values, errorText) != 0)
        return;

    const OvInkList& inks = m_editorModel->workData()->inks();
    const int n = int(inks.size());
    const TCMSLibraryPtr library = colorLibrary();
    const int illuminant = TCMS_GetDefaultIlluminant(library);
    const int observer = TCMS_GetDefaultObserver(library);
    double white[3];
    TCMS_IllumGetXYZ(illuminant, white);
    const bool spectral = TCMS_ProcIsIlluminantIndependent(profile->handle()) != 0;

    std::vector<std::vector<double>> device;
    std::vector<std::array<double, 3>> lab;
    std::vector<std::vector<double>> spectra;
    for (int s = 0; s < list.samples; ++s) {
        const double* values = list.values[s];
        bool extraInk = false;
        for (int c = n; c < list.channels; ++c)
            extraInk = extraInk || values[c] < 1.0;
        if (extraInk)
            continue;
        // A chart of fewer channels than the profile has inks: the missing
        // inks do not print.
        std::vector<double> sample(std::size_t(n), 1.0);
        for (int c = 0; c < n && c < list.channels; ++c)
            sample[std::size_t(c)] = values[c];
        std::unique_ptr<TOneMeasurement> measurement(TCMS_ProcToMeasurement(profile->handle(), sample.data()));
        if (!measurement)
            return;
        std::array<double, 3> l{};
        measurement->GetLab(illuminant, observer, white, l.data());
        std::vector<double> spectrum(std::size_t(kWavelengthCount), 0.0);
        if (const double* bands = measurement->GetSpectralData())
            for (int b = 0; b < kWavelengthCount && b < measurement->GetNrSpectralBands(); ++b)
                spectrum[std::size_t(b)] = bands[b];
        device.push_back(std::move(sample));
        lab.push_back(l);
        spectra.push_back(std::move(spectrum));
    }

    std::array<double, kWavelengthCount> wavelengths{};
    for (int b = 0; b < kWavelengthCount; ++b)
        wavelengths[std::size_t(b)] = 380.0 + 10.0 * b;
    std::vector<std::string> inkNames;
    std::vector<std::string> bookNames;
    for (const auto& ink : inks) {
        inkNames.push_back(ink ? ink->inkName() : std::string());
        bookNames.push_back(ink ? ink->bookName() : std::string());
    }
    std::vector<const char*> inkNamePointers;
    std::vector<const char*> bookNamePointers;
    for (std::size_t i = 0; i < inkNames.size(); ++i) {
        inkNamePointers.push_back(inkNames[i].c_str());
        bookNamePointers.push_back(bookNames[i].c_str());
    }
    std::vector<double*> devicePointers;
    std::vector<double*> labPointers;
    std::vector<double*> spectralPointers;
    for (std::size_t s = 0; s < device.size(); ++s) {
        devicePointers.push_back(device[s].data());
        labPointers.push_back(lab[s].data());
        spectralPointers.push_back(spectra[s].data());
    }
    const int count = int(device.size());
    std::unique_ptr<TCgats> result(
        spectral
            ? TCMS_CGATSNewSpot(library, 0, 1, count, n, inkNamePointers.data(), bookNamePointers.data(),
                                devicePointers.data(), labPointers.data(), nullptr, spectralPointers.data(),
                                kWavelengthCount, wavelengths.data(), errorText)
            : TCMS_CGATSNewSpot(library, 0, 1, count, n, inkNamePointers.data(), bookNamePointers.data(),
                                devicePointers.data(), labPointers.data(), nullptr, nullptr, 0, nullptr, errorText));
    if (result && result->SaveAs(fileName.toUtf8().constData()) != 0)
        m_exportError = errno != 0 ? errno : EIO;
}
