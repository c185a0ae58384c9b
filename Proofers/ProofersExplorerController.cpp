// The proofers explorer: list, actions and the proofer tools.
#include "Proofers/ProofersExplorerController.h"

#include "Proofers/CheckAndRecalibrateLaunch.h"
#include "Proofers/InlineCheckAndRecalibrateDialog.h"
#include "Proofers/ProoferChooseProfileDialog.h"
#include "Proofers/ProoferReadiness.h"
#include "Proofers/RefineInksTasks.h"

#include "AppServices/LogStreams.h"
#include "AppServices/OffGuiThread.h"
#include "AppServices/Progress.h"
#include "AppServices/SignalForwarding.h"
#include "Controller/ActionBroker.h"
#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "Controller/ContextArea.h"
#include "Controller/ExplorerListViews.h"
#include "Controller/LibraryController.h"
#include "Controller/SectionExplorers.h"
#include "Controller/VynConnectControl.h"
#include "Controller/WindowController.h"
#include "Imported/HueCoreShared/ProfileQueries.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/LibrarySelectionModels.h"
#include "Models/ProoferModel.h"
#include "Models/VynConnectionModel.h"
#include "Preferences/HiddenPreferences.h"
#include "Preferences/ProofServerPreferences.h"
#include "View/ActionLock.h"
#include "View/ColorObjectListView.h"
#include "View/ColumnWidthRememberer.h"
#include "View/LibrarySectionLists.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "Widgets/PopupMenu.h"
#include "WizardParts/ProoferColumns.h"
#include "Widgets/ColumnDelegate.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSysInfo>

#include <exception>
#include <utility>
#include <vector>

namespace {

const char* const kViewTypeKey = "Proofers/ViewType";
const char* const kListColumnWidthsKey = "Proofers/ListView/ColumnWidths";

using Handler = boost::function<void()>;

} // namespace

void checkAndRecalibrateProofer(QWidget* parent, QWidget* messageParent, const boost::shared_ptr<ProoferModel>& proofer)
{
    if (!proofer)
        return;
    // The readiness and a refusal's reason ask the proof server: the
    // window's events go on while it is waited for.
    QString refusal;
    {
        const KeepGuiEventsGoing launching;
        std::string cause;
        const int readiness = prooferRecalibrationReadiness(proofer, &cause);
        if (readiness != 7)
            refusal = recalibrationRefusalMessage(readiness, *proofer);
        if (readiness != 7 && !cause.empty())
            refusal += QStringLiteral(" (") + QString::fromStdString(cause) + QLatin1Char(')');
    }
    if (!refusal.isEmpty()) {
        QMessageBox::warning(messageParent, translateToQString("ERROR"), refusal, QMessageBox::Ok);
        return;
    }
    if (!proofer->hasInlineMeasurementDevice()) {
        openCheckAndRecalibrateWizard(parent, proofer);
        return;
    }
    QMessageBox question(
        QMessageBox::NoIcon, translateToQString("CHROMAPLAN"),
        translateToQString("THIS PROOFER ALLOWS INLINE MEASUREMENTS. DO YOU WANT TO USE THE INLINE CHECK AND "
                           "RECALIBRATE DIALOG. IF NOT THE MANUAL CHECK AND RECALIBRATE DIALOG WILL BE STARTED."),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, messageParent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    question.setDefaultButton(QMessageBox::Yes);
    question.button(QMessageBox::Yes)->setText(translateToQString("INLINE"));
    question.button(QMessageBox::No)->setText(translateToQString("MANUAL"));
    const int answer = question.exec();
    if (answer == QMessageBox::Yes) {
        InlineCheckAndRecalibrateDialog dialog(parent, proofer, false, true);
        openInlineSession(dialog);
        dialog.exec();
    } else if (answer == QMessageBox::No) {
        openCheckAndRecalibrateWizard(parent, proofer);
    }
}

void removeProoferProfile(QWidget* messageParent, const boost::shared_ptr<ProoferModel>& proofer)
{
    if (!proofer)
        return;
    const QPointer<QWidget> parent(messageParent);
    bool removed = false;
    try {
        // The window's events go on while the server is asked.
        const KeepGuiEventsGoing removing;
        removed = proofer->setOutputProfile(nullptr);
    } catch (const std::exception&) {
        // Kept off the event loop, and told like a refusal.
        removed = false;
    }
    if (!removed)
        QMessageBox::warning(parent, translateToQString("ERROR"), translateToQString("COULD NOT REMOVE THE PROFILE"),
                             QMessageBox::Ok);
}

ProofersToolBar::ProofersToolBar(QWidget* parent, Actions* actions) : ContextToolBar(parent)
{
    setObjectName(QStringLiteral("PROOFERS TOOL BAR"));
    if (!actions)
        return;
    std::vector<int> ids = {ActionId::RefineInks, ActionId::CheckAndRecalibrate, ActionId::SetProoferProfile};
    if (HiddenPreferences::instance()->enableDevelopmentTools())
        ids.push_back(ActionId::CreateLinearization);
    for (int id : ids)
        if (QAction* action = actions->toolBarAction(id))
            addAction(action);
    addSpring();
    if (QAction* refresh = actions->toolBarAction(ActionId::RefreshProofers))
        addAction(refresh);
}

ProofersToolBar::~ProofersToolBar() = default;

void registerProofersExplorer()
{
    registerSectionExplorer(ProofersSection, [](LibraryController* library) {
        return boost::shared_ptr<ExplorerController>(new ProofersExplorerController(library));
    });
}

ProofersExplorerController::ProofersExplorerController(Controller* parent) : ExplorerController(parent, kViewTypeKey) {}

ProofersExplorerController::~ProofersExplorerController() = default;

void ProofersExplorerController::createActions(Actions* actions)
{
    ExplorerController::createActions(actions);
    // clang-format off
    const struct { int id; const char* text; const char* icon; const char* tip; bool translated; } specs[] = {
        {ActionId::RefineInks, "REFINE INKS...", ":/RefineSpotColorsToolIcon.png", "REFINE INKS TIP", true},
        {ActionId::CheckAndRecalibrate, "CHECK AND RECALIBRATE...", ":/ToolIconCalibrate.png", "CHECK AND RECALIBRATE TIP", true},
        {ActionId::RemoveUnfinishedTaskAsking, "REMOVE UNFINISHED TASK...", nullptr, "CLEAR UNFINISHED REFINE INKS TASK TIP", true},
        {ActionId::RefreshProofers, "REFRESH PROOFERS", ":/ToolIconSynchronize.png", "REFRESH PROOFERS TIP", true},
        {ActionId::SetProoferProfile, "SET PROFILE...", ":/SetProoferProfileToolIcon.png", "SET PROOFER PROFILE TIP", true},
        {ActionId::CreateLinearization, "Create Linearization...", ":/ToolIconCalibrate.png", nullptr, false},
        // Made by the digital-presses explorer when it is there.
        {ActionId::RemoveProfile, "REMOVE PROFILE", nullptr, nullptr, true},
    };
    // clang-format on
    for (const auto& spec : specs) {
        if (actions->action(spec.id))
            continue;
        auto* action =
            new QAction(spec.translated ? translateToQString(spec.text) : QString::fromLatin1(spec.text), actions);
        if (spec.icon)
            action->setIcon(QIcon(QString::fromLatin1(spec.icon)));
        if (spec.tip) {
            action->setToolTip(translateToQString(spec.tip));
            action->setStatusTip(translateToQString(spec.tip));
        }
        actions->registerAction(spec.id, action);
    }
}

// The list has no title band; its tools show below it.
void ProofersExplorerController::attachViews()
{
    ExplorerController::attachViews();
    contextArea()->titleArea()->hide();
    contextArea()->toolArea()->show();
    clearContextContentsFactory();
    showSelectedObjectAndNavigatorAreas();
}

void ProofersExplorerController::initialize()
{
    ExplorerController::initialize();
    auto* toolBar = new ProofersToolBar(nullptr, windowController() ? windowController()->actions() : nullptr);
    contextArea()->toolArea()->addWidget(toolBar);
    setToolBar(toolBar);
    m_listModel.reset(new ColorObjectListQtModel(0));
    const std::vector<boost::shared_ptr<ColumnDelegate>> columns = {
        withIdentifier(boost::shared_ptr<ColumnDelegate>(new ProoferUnfinishedTasksColumnDelegate), "UnfinishedTasks"),
        withIdentifier(boost::shared_ptr<ColumnDelegate>(new ProoferNameColumnDelegate), "Name"),
        withIdentifier(boost::shared_ptr<ColumnDelegate>(new ProoferInkSetColumnDelegate), "InkSet"),
        withIdentifier(boost::shared_ptr<ColumnDelegate>(new ProoferOutputProfileColumnDelegate), "OutputProfile"),
        withIdentifier(boost::shared_ptr<ColumnDelegate>(new ProoferQlfFileNameColumnDelegate), "QlfFileName"),
        withIdentifier(boost::shared_ptr<ColumnDelegate>(new ProoferLastSetupStatusColumnDelegate), "SetupStatus"),
        withIdentifier(boost::shared_ptr<ColumnDelegate>(new ProoferLastRecalibrateColumnDelegate), "LastRecalibrate"),
    };
    m_listView = makeExplorerListView(this, m_listModel, QStringLiteral("PROOFERS EXPLORER LIST VIEW"), columns,
                                      kListColumnWidthsKey, m_listWidths);
    m_listView->setVisibleRowCount(2);
    m_listView->setSortIndicator(1, Qt::AscendingOrder);
    contextArea()->addWidget(m_listView);
    m_notice = new QLabel(translateToQString("NO CONNECTION"), contextArea());
    m_notice->setObjectName(QStringLiteral("NO CONNECTION"));
    m_notice->setContextMenuPolicy(Qt::CustomContextMenu);
    m_notice->setAlignment(Qt::AlignCenter);
    QFont font = m_notice->font();
    font.setPointSize(12);
    m_notice->setFont(font);
    QPalette palette = m_notice->palette();
    palette.setColor(QPalette::WindowText, Qt::gray);
    m_notice->setPalette(palette);
    contextArea()->addWidget(m_notice);
    m_connectionState = connectProofServerConnected([this](bool) { refreshIfCurrent(); });
    sigfwd::connect(m_notice, &QLabel::customContextMenuRequested, this,
                    [this](const QPoint& at) { showNoticeMenu(at); });
}

void ProofersExplorerController::refreshIfCurrent()
{
    WindowController* window = windowController();
    if (window && window->currentContext() == this)
        window->refreshActiveContext();
}

void ProofersExplorerController::showNoticeMenu(const QPoint& at)
{
    Actions* actions = windowActions();
    QAction* refresh = actions ? actions->action(ActionId::RefreshProofers) : nullptr;
    if (!refresh || !m_notice)
        return;
    PopupMenu menu(m_notice);
    menu.addAction(refresh);
    menu.exec(m_notice->mapToGlobal(at));
}

std::string ProofersExplorerController::title() const { return translateToQString("PROOFERS").toStdString(); }

void ProofersExplorerController::saveSettings()
{
    ExplorerController::saveSettings();
    if (m_listWidths)
        m_listWidths->save();
}

void ProofersExplorerController::restoreSettings()
{
    ExplorerController::restoreSettings();
    if (m_listWidths)
        m_listWidths->restore();
}

int ProofersExplorerController::librarySection() const { return ProofersSection; }

bool ProofersExplorerController::isViewTypeSupported(ViewType type) const { return type == ViewType::List; }

bool ProofersExplorerController::refreshProofers()
{
    // A refresh asked for while one waits (by a connection's announcement
    // that the wait delivers) is the one under way.
    if (m_refreshing)
        return true;
    m_refreshing = true;
    const QPointer<ProofersExplorerController> self(this);
    {
        // The server is asked off the GUI thread, whose events go on
        // meanwhile; the progress's listeners run on it.
        ProgressQObject progress(static_cast<QObject*>(nullptr));
        ContextArea* const area = windowController() ? contextArea() : nullptr;
        ProgressDialog dialog(&progress, QString(), QString(), area ? area->currentWidget() : nullptr);
        dialog.setProcessEvents(true);
        // The dialog shows when the loading still runs after a second.
        dialog.showAfterDelay(1000);
        const KeepGuiEventsGoing refreshing;
        VynConnectControl::connectAndLoadProofers(&progress);
    }
    // The events of the wait may have closed the window.
    if (!self)
        return false;
    m_refreshing = false;
    if (proofServerUnreachable())
        logErrorStream() << "Proofers: the proof server " << proofServerName()
                         << " of the settings cannot be reached; no proofers are listed" << '\n';
    // The list or notice that was asked for during the wait is shown now.
    if (std::exchange(m_showAgain, false))
        refreshIfCurrent();
    return true;
}

bool ProofersExplorerController::proofServerUnreachable()
{
    return ProofServerPreferences::instance()->option() != 0 && !VynConnectControl::isInitialized();
}

std::string ProofersExplorerController::proofServerName()
{
    const std::string configured = VynConnectControl::serverToConnect();
    // An empty name is this computer's own server.
    return configured.empty() ? QSysInfo::machineHostName().toStdString() : configured;
}

void ProofersExplorerController::showListView()
{
    if (!m_listView)
        return;
    if (m_refreshing) {
        m_showAgain = true;
        return;
    }
    if (VynConnectControl::isInitialized() && !m_listModel->parentModel()) {
        if (!refreshProofers() || !m_listView)
            return;
        if (const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel())
            m_listModel->setParentModel(database->proofers());
    }
    // The loading may have found the server gone.
    if (VynConnectControl::isInitialized()) {
        showExplorerListView(this, m_listView);
    } else {
        // A server the settings name says which one cannot be reached, in
        // the list's place; without one there is nothing to connect to.
        m_notice->setText(proofServerUnreachable() ? translateReplacingToQString(
                              "THE PROOF SERVER %1 OF THE SETTINGS CANNOT BE REACHED, SO NO PROOFERS ARE LISTED.",
                              Placeholder("%1", proofServerName()), std::string())
                                                   : translateToQString("NO CONNECTION"));
        m_notice->setWordWrap(true);
        contextArea()->setCurrentWidget(m_notice);
        setItemView(nullptr);
    }
}

boost::shared_ptr<ProoferModel> ProofersExplorerController::selectedProofer() const
{
    const auto objects = selectedColorObjects();
    if (objects.size() != 1 || !objects.front() || !objects.front()->isProofer())
        return nullptr;
    return boost::dynamic_pointer_cast<ProoferModel>(objects.front());
}

bool ProofersExplorerController::canRefineInks() const
{
    const auto proofer = selectedProofer();
    if (!proofer || !proofer->isReadyForPrinting())
        return false;
    const auto profile = proofer->outputProfile();
    if (!profile || !profile->handle())
        return false;
    const char* profileQlf = TCMS_ProcGetQlfName(profile->handle());
    return !proofer->qlfFileName().empty() && profileQlf && *profileQlf && proofer->inkSetNumber() != -1;
}

bool ProofersExplorerController::hasUnfinishedTask() const
{
    const auto proofer = selectedProofer();
    return proofer && unfinishedRefineInksRecord(proofer);
}

void ProofersExplorerController::connectActions(Actions* actions, ActionBroker* broker)
{
    ExplorerController::connectActions(actions, broker);
    QWidget* area = contextArea();
    if (ProofServerPreferences::instance()->option() != 0)
        broker->connectTriggered(actions->action(ActionId::RefreshProofers), Handler([this] { refreshProofers(); }));
    if (!VynConnectControl::isInitialized())
        return;
    if (canRefineInks()) {
        ActionLock* lock = broker->connectTriggered(actions->action(ActionId::RefineInks), Handler([this, area] {
                                                        if (auto proofer = selectedProofer())
                                                            startRefineInksForProofer(area, proofer);
                                                    }));
        if (lock)
            markUnfinishedRefineInksTask(*lock, selectedProofer());
    }
    if (const auto proofer = selectedProofer()) {
        // The actions are connected again at every focus change: the device's
        // state is the one last read. Starting the check asks the server.
        const auto readiness = [&] {
            const VynConnectionModel::AnswersFromLastRead lastRead;
            return prooferRecalibrationReadiness(proofer);
        };
        if (readiness() == 7)
            broker->connectTriggered(actions->action(ActionId::CheckAndRecalibrate), Handler([this, area] {
                                         checkAndRecalibrateProofer(area, itemView(), selectedProofer());
                                     }));
        if (!proofer->qlfFileName().empty()) {
            broker->connectTriggered(actions->action(ActionId::CreateLinearization), Handler([this, area] {
                                         if (auto p = selectedProofer())
                                             openLinearizationWizard(area, p);
                                     }));
            broker->connectTriggered(actions->action(ActionId::SetProoferProfile), Handler([this, area] {
                                         if (auto p = selectedProofer()) {
                                             auto* dialog = new ProoferChooseProfileDialog(area, p);
                                             dialog->setUp();
                                             dialog->setAttribute(Qt::WA_DeleteOnClose);
                                             dialog->open();
                                         }
                                     }));
        }
        if (proofer->isReadyForPrinting())
            broker->connectTriggered(actions->action(ActionId::RemoveProfile), Handler([this] {
                                         if (auto p = selectedProofer())
                                             removeProoferProfile(itemView(), p);
                                     }));
    }
    if (hasUnfinishedTask())
        broker->connectTriggered(actions->action(ActionId::RemoveUnfinishedTaskAsking), Handler([this] {
                                     auto p = selectedProofer();
                                     auto* work = incompleteWorkModel();
                                     if (p && work) {
                                         work->removeRefineInksRecord(prooferLookup(p));
                                         p->notifyChanged();
                                     }
                                 }));
}

void ProofersExplorerController::fillContextMenu(PopupMenu* menu, Actions* actions, QItemSelectionModel* selection)
{
    if (QAction* refresh = actions->action(ActionId::RefreshProofers))
        menu->addAction(refresh);
    menu->addSeparator();
    if (selection && selection->hasSelection()) {
        for (int id : {int(ActionId::SetProoferProfile), int(ActionId::RemoveProfile),
                       int(ActionId::RemoveUnfinishedTaskAsking)})
            if (QAction* action = actions->action(id))
                menu->addAction(action);
        menu->addSeparator();
        for (int id : {int(ActionId::RefineInks), int(ActionId::CheckAndRecalibrate)})
            if (QAction* action = actions->action(id))
                menu->addAction(action);
        menu->addSeparator();
    }
    ExplorerController::fillContextMenu(menu, actions, selection);
}
