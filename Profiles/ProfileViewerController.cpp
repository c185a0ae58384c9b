// The profile viewer context: its widgets, the verbs it offers for the
// profile shown and the profile edits run on a worker thread.
#include "Profiles/ProfileViewerController.h"

#include "AppServices/LogStreams.h"
#include "AppServices/Progress.h"
#include "AppServices/TextLookup.h"
#include "Controller/ActionBroker.h"
#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "Controller/ContextArea.h"
#include "Controller/NavigatorArea.h"
#include "Controller/ImportExportService.h"
#include "Controller/WindowController.h"
#include "Imported/HueToolsShared/ProcEditor.h"
#include "Models/ColorLibraryContext.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/ProfileModel.h"
#include "Models/ProfilesModel.h"
#include "Profiles/ProfileMeasurementView.h"
#include "Profiles/ProfileShrinkingDialog.h"
#include "Profiles/ProfileViewerWidget.h"
#include "View/ColorObjectItem.h"
#include "View/LibrarySectionLists.h"
#include "View/MainWindow.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"

#include <QMessageBox>
#include <QScrollArea>

#include <atomic>

namespace {

// The progress of the one profile edit that can run at a time (the modal
// progress dialog keeps a second from starting).
std::atomic<Progress*> currentEditProgress{nullptr};

void editProgressCallback(int percent)
{
    if (Progress* progress = currentEditProgress.load())
        progress->setValue(percent);
}

} // namespace

namespace {

ProfileSectionsContextMaker& sectionsMaker()
{
    static ProfileSectionsContextMaker maker;
    return maker;
}

OctavaneEditingDataRestorer& editingDataRestorer()
{
    static OctavaneEditingDataRestorer restorer;
    return restorer;
}

} // namespace

void registerProfileSectionsContextMaker(const ProfileSectionsContextMaker& maker) { sectionsMaker() = maker; }

void registerOctavaneEditingDataRestorer(const OctavaneEditingDataRestorer& restorer)
{
    editingDataRestorer() = restorer;
}

const ProfileSectionsContextMaker& profileSectionsContextMaker() { return sectionsMaker(); }

std::string runProfileEdit(const std::string& profileName, Progress* progress, const ProfileEdit& edit)
{
    TProcEditor editor(profileName, colorLibrary());
    currentEditProgress = progress;
    editor.SetProgressCallback(&editProgressCallback);
    int rc = editor.GetOpenResult();
    if (rc == 0)
        rc = edit(editor);
    if (rc == 0)
        rc = editor.Save(std::string());
    currentEditProgress = nullptr;
    return rc == 0 ? std::string() : editor.GetError(rc);
}

ProfileViewerController::ProfileViewerController(Controller* parent)
    : ContextController(parent), m_measurementView(new ProfileMeasurementViewController(this))
{
    // Made with the viewer, so that the window initialises it with its other children.
    if (sectionsMaker())
        m_sections = sectionsMaker()(this);
}

ProfileViewerController::~ProfileViewerController() { removeWidgets(); }

void ProfileViewerController::childControllers(std::vector<boost::shared_ptr<Controller>>& children)
{
    children.push_back(m_measurementView);
    if (m_sections)
        children.push_back(m_sections);
}

std::string ProfileViewerController::title() const { return m_profile ? m_profile->name() : std::string(); }

QPixmap ProfileViewerController::smallIcon() const
{
    return m_profile ? ColorObjectItem(m_profile).smallIconPixmap() : QPixmap(QStringLiteral(":/SmallProfileIcon.png"));
}

QPixmap ProfileViewerController::stateIcon() const
{
    if (!m_profile)
        return QPixmap();
    if (m_profile->isWriteProtected())
        return QPixmap(QStringLiteral(":/ReadOnlyIcon.png"));
    if (m_profile->isIncomplete())
        return QPixmap(QStringLiteral(":/UnderConstructionIcon.png"));
    return QPixmap();
}

int ProfileViewerController::librarySection() const { return ProfilesSection; }

std::string ProfileViewerController::stateText() const
{
    if (!m_profile || m_profile->isComplete())
        return std::string();
    return localizeKey("THIS PROFILE IS NOT FULLY SET UP.");
}

bool ProfileViewerController::setProfile(const boost::shared_ptr<ProfileModel>& profile)
{
    m_profile = profile;
    m_measurementView->setProfile(profile);
    m_sectionsAvailable = true;
    if (profile && profile->isOctavaneProfile() && editingDataRestorer()) {
        try {
            m_sectionsAvailable = editingDataRestorer()(profile);
        } catch (const std::exception& e) {
            // The viewer still shows the profile, only without its sections.
            logErrorStream() << e.what() << std::endl;
            m_sectionsAvailable = false;
            if (WindowController* window = windowController())
                window->updateActions();
            const char* what = nullptr;
            if (!profile->isComplete())
                what = "COULD NOT RESTORE OCTAVANE PROFILE";
            else if (!profile->isWriteProtected())
                what = "COULD NOT RESTORE OCTAVANE PROFILE MEASUREMENT DATA";
            if (what)
                QMessageBox::warning(
                    nullptr, translateToQString("MESSAGE"),
                    translateToQString(what) + "\n\n"
                        + translateToQString("REASON GIVEN WAS: '%1'").arg(QString::fromUtf8(e.what())),
                    QMessageBox::Ok);
        }
    }
    return bool(m_profile);
}

bool ProfileViewerController::showSections()
{
    if (!m_profile || !m_profile->isOctavaneProfile() || !m_sectionsAvailable)
        return false;
    // One context for the viewer's life: the window's context stack keeps
    // plain pointers to it.
    if (!m_sections && sectionsMaker())
        m_sections = sectionsMaker()(this);
    if (m_sections && !m_sections->isInitialized() && windowController())
        m_sections->ensureInitialized(windowController());
    if (!m_sections || !m_sections->openProfile(m_profile))
        return false;
    return windowController()->activateContext(m_sections.get());
}

void ProfileViewerController::attachViews()
{
    ContextController::attachViews();
    removeWidgets();
    ContextArea* area = contextArea();
    // The viewer scrolls where the window is smaller than its form and
    // channels, so that it asks the window for no more than a small display
    // gives.
    m_scrollArea = new QScrollArea(area);
    m_scrollArea->setObjectName(QStringLiteral("ProfileViewerScrollArea"));
    m_scrollArea->setFrameStyle(QFrame::NoFrame);
    m_scrollArea->setWidgetResizable(true);
    m_widget = new ProfileViewerWidget(m_scrollArea, m_profile);
    m_scrollArea->setWidget(m_widget);
    area->addWidget(m_scrollArea);
    area->setCurrentWidget(m_scrollArea);
    setContextWidget(m_scrollArea);
    area->titleArea()->show();

    m_infoToolBar = new ProfileInfoToolBar(area->toolArea(), this);
    m_infoToolBar->setProfile(m_profile);
    area->toolArea()->addWidget(m_infoToolBar);
    area->toolArea()->setCurrentWidget(m_infoToolBar);
    setToolBar(m_infoToolBar);
    area->toolArea()->show();

    clearContextContentsFactory();
    WindowController* window = windowController();
    if (window->navigatorAreaProvider)
        if (QWidget* navigator = window->navigatorAreaWidget())
            navigator->show();
    if (MainWindow* main = window->mainWindow()) {
        main->setSearchWidgetVisible(false);
        main->setViewWidgetVisible(false);
    }
    connectionStore()->add(m_infoToolBar->done.connect([this] {
        WindowController* window = windowController();
        window->activateContext(window->previousContext());
    }));
}

void ProfileViewerController::deactivate()
{
    ContextController::deactivate();
    removeWidgets();
}

void ProfileViewerController::removeWidgets()
{
    discardToolBar(m_infoToolBar);
    if (m_scrollArea) {
        if (ContextArea* area = windowController() ? contextArea() : nullptr)
            area->removeWidget(m_scrollArea);
        if (contextWidget() == m_scrollArea)
            setContextWidget(nullptr);
        delete m_scrollArea;
        m_scrollArea = nullptr;
        m_widget = nullptr;
    }
}

void ProfileViewerController::connectActions(Actions* actions, ActionBroker* broker)
{
    ContextController::connectActions(actions, broker);
    if (!m_profile)
        return;
    using Handler = boost::function<void()>;
    const ProfileModel& p = *m_profile;
    const bool icc = p.isICCProfile();
    const bool writable = !p.isWriteProtected();
    if (p.isComplete())
        broker->connectTriggered(actions->action(ActionId::Export), Handler([this] { exportProfile(); }));
    if (p.isOctavaneProfile() && sectionsMaker() && m_sectionsAvailable)
        broker->connectTriggered(actions->action(ActionId::OpenSections), Handler([this] { showSections(); }));
    if (!p.isRgbDeviceProfile() && !icc && (!p.isOctavaneProfile() || p.isComplete()))
        broker->connectTriggered(actions->action(ActionId::ViewMeasurements), Handler([this] { viewMeasurements(); }));
    if (!icc && !p.isXyzDeviceProfile() && writable)
        broker->connectTriggered(actions->action(ActionId::Linearize), Handler([this] { linearize(); }));
    const bool ownFormat = p.isVantrelProfile();
    const int version = p.versionNumberValue();
    const bool pressUsed = p.isUsedByDigitalPress();
    if (ownFormat && version < 1 && writable && !pressUsed) {
        broker->connectTriggered(actions->action(ActionId::ShrinkGamut), Handler([this] { shrinkGamut(); }));
        broker->connectTriggered(actions->action(ActionId::Standardize), Handler([this] { standardize(); }));
    }
    const char* tip = nullptr;
    if (version >= 1)
        tip = "THIS IS A CANONICAL PROFILE AND CAN NOT BE SHRUNK AGAIN.";
    else if (!ownFormat)
        tip = "ONLY VANTREL PROFILES CAN BE TURNED INTO CANONICAL PROFILES.";
    else if (!writable)
        tip = "THIS PROFILE IS READ ONLY AND CAN NOT BE SHRUNK.";
    else if (pressUsed)
        tip = "THIS PROFILE IS USED BY A DIGITAL PRESS CONFIGURATION AND AS A RESULT CAN NOT BE ALTERED.";
    else
        tip = "SHRINK GAMUT (TIP)";
    if (QAction* shrink = actions->action(ActionId::ShrinkGamut))
        shrink->setStatusTip(translateToQString(tip));
}

void ProfileViewerController::exportProfile()
{
    if (!m_profile || !m_profile->isComplete())
        return;
    ImportExportService* service = importExportService();
    std::string error = "no export module is available";
    if (service && service->canExportColorObject(m_profile, error)) {
        service->exportColorObjects(windowController()->mainWindow(), {m_profile});
        return;
    }
    logErrorStream() << "Error creating profile exporter: " << error << std::endl;
    QMessageBox::warning(contextArea(), translateToQString("CHROMAPLAN"),
                         translateToQString("THIS PROFILE CANNOT BE EXPORTED."), QMessageBox::Ok);
}

void ProfileViewerController::viewMeasurements()
{
    if (m_measurementView)
        windowController()->activateContext(m_measurementView.get());
}

void ProfileViewerController::linearize()
{
    if (!m_profile)
        return;
    if (QMessageBox::question(contextArea(), translateToQString("QUESTION"),
                              translateToQString("ARE YOU SURE YOU WANT TO LINEARIZE THE SELECTED PROFILE?"),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    progress.setText(localizeKey("LINEARIZING PROFILE..."));
    const std::string name = m_profile->profileName();
    std::string error;
    runWithProgressDialog(contextArea(), &progress, std::function<void()>([&] {
                              error = runProfileEdit(name, &progress,
                                                     [](TProcEditor& editor) { return editor.Linearize(); });
                          }),
                          false, false, nullptr, 1000);
    if (!error.empty()) {
        QMessageBox::warning(
            contextArea(), translateToQString("CHROMAPLAN"),
            translateToQString("AN ERROR OCCURED DURING PROFILE LINEARIZATION: %1").arg(QString::fromStdString(error)),
            QMessageBox::Ok);
        return;
    }
    refreshAndReattach();
}

void ProfileViewerController::shrinkGamut()
{
    if (!m_profile)
        return;
    ProfileShrinkingDialog dialog(m_profile);
    if (dialog.exec() == QDialog::Accepted)
        refreshAndReattach();
}

void ProfileViewerController::standardize()
{
    if (!m_profile)
        return;
    m_profile->setStandardized();
    {
        TProcEditor editor(m_profile->profileName(), colorLibrary());
        editor.Save(std::string());
    }
    refreshAndReattach();
}

void ProfileViewerController::refreshAndReattach()
{
    const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel();
    if (database && m_profile)
        if (ProfileModelPtr fresh = database->profiles()->refreshProfile(m_profile->profileName())) {
            m_profile = fresh;
            m_measurementView->setProfile(fresh);
        }
    attachViews();
    updateWindowActions();
}
