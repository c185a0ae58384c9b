// The explorer of one digital press.
#include "DigitalPresses/DigitalPressExplorerController.h"

#include "DigitalPresses/ConfigurationActions.h"
#include "DigitalPresses/ConfigurationGrouper.h"
#include "DigitalPresses/DigitalPressChooseProfileDialog.h"
#include "DigitalPresses/DigitalPressColumns.h"
#include "DigitalPresses/DigitalPressViews.h"
#include "DigitalPresses/InlineMeasurementSessions.h"
#include "DigitalPresses/PressVerbs.h"
#include "DigitalPresses/RSCOpenWizard.h"
#include "DigitalPresses/UnfinishedPressTasks.h"

#include "Controller/ActionBroker.h"
#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "Controller/Application.h"
#include "Controller/ContextArea.h"
#include "Controller/ExplorerListViews.h"
#include "Controller/NavigatorArea.h"
#include "Controller/WindowController.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/LibrarySelectionModels.h"
#include "Models/ProfileModel.h"
#include "View/ColorObjectListColumns.h"
#include "View/ColorObjectListView.h"
#include "View/ColumnWidthRememberer.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "Widgets/PopupMenu.h"

#include <QAction>
#include <QDialog>
#include <QItemSelectionModel>

#include <boost/function.hpp>
#include <boost/make_shared.hpp>

const char* const DigitalPressExplorerController::kViewTypeKey = "DigitalPress/ViewType";
const char* const DigitalPressExplorerController::kListWidthsKey = "DigitalPress/ListView";

DigitalPressExplorerController::DigitalPressExplorerController(Controller* parent)
    : ExplorerController(parent, kViewTypeKey),
      m_configurationActions(std::make_unique<ConfigurationActions>(*this, [this] { return selectedConfiguration(); }))
{}

DigitalPressExplorerController::~DigitalPressExplorerController() = default;

void DigitalPressExplorerController::setPress(const boost::shared_ptr<DigitalPressModel>& press)
{
    m_press = press;
    if (m_listModel)
        m_listModel->setParentModel(press, nullptr);
}

void DigitalPressExplorerController::createActions(Actions*) {}

void DigitalPressExplorerController::initialize()
{
    // Only the first window brings the unfinished sessions back.
    if (Application* application = Application::instance())
        if (application->windowActions(0).size() == 1)
            inlineMeasurementSessionSignal().restoreSessions();
    ExplorerController::initialize();
    ContextArea* area = contextArea();

    m_listModel = boost::make_shared<ColorObjectListQtModel>(0);
    auto substrate = withIdentifier(createDigitalPressSubstrateColumnDelegate(), "Substrate");
    const std::vector<boost::shared_ptr<ColumnDelegate>> columns = configurationListColumns(substrate);
    m_listView = makeExplorerListView(this, m_listModel, QStringLiteral("DIGITAL PRESS EXPLORER LIST VIEW"), columns,
                                      kListWidthsKey, m_listWidths);
    m_listView->setSortIndicator(1, Qt::AscendingOrder);
    m_listView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_buttons = boost::make_shared<DigitalPressSubstrateItemButtonManager>(m_listView, substrate, 0);
    m_buttonConnection = m_buttons->buttonPressed.connect(
        [this](const QModelIndex&) { m_configurationActions->onConfigurationButtonClicked(); });
    if (m_press)
        m_listModel->setParentModel(m_press, nullptr);
    area->addWidget(m_listView);

    m_toolBar = new DigitalPressToolBar(area->toolArea(), this);
    area->toolArea()->addWidget(m_toolBar);
    setToolBar(m_toolBar);
    setTitleBar(nullptr);

    WindowController* window = windowController();
    if (window && window->selectedObjectAreaProvider) {
        m_selectedView = new DigitalPressCalibrationSelectedItemView(window->selectedObjectArea());
        setSelectedObjectView(m_selectedView);
    }
    addPressSearchFilters(searchModel().get(), window ? static_cast<QObject*>(window->actions()) : nullptr, false,
                          true);
}

std::string DigitalPressExplorerController::title() const { return m_press ? m_press->name() : std::string(); }

QPixmap DigitalPressExplorerController::smallIcon() const
{
    return QPixmap(QStringLiteral(":/SmallDigitalPressesIcon.png"));
}

void DigitalPressExplorerController::attachViews()
{
    ExplorerController::attachViews();
    clearContextContentsFactory();
    showSelectedObjectAndNavigatorAreas();
}

void DigitalPressExplorerController::saveSettings()
{
    ExplorerController::saveSettings();
    if (m_listWidths)
        m_listWidths->save();
}

void DigitalPressExplorerController::restoreSettings()
{
    ExplorerController::restoreSettings();
    if (m_listWidths)
        m_listWidths->restore();
}

bool DigitalPressExplorerController::isViewTypeSupported(ViewType type) const { return type == ViewType::List; }

void DigitalPressExplorerController::showListView()
{
    if (!m_listView)
        return;
    if (m_toolBar)
        m_toolBar->show();
    // The grouped list of all presses hides the title band; a press's own
    // list shows it, with the default title bar.
    contextArea()->titleArea()->show();
    contextArea()->toolArea()->show();
    showExplorerListView(this, m_listView);
}

boost::shared_ptr<DigitalPressCalibrationModel> DigitalPressExplorerController::selectedConfiguration() const
{
    QAbstractItemView* view = itemView();
    if (!view || !view->selectionModel() || viewType() != ViewType::List)
        return {};
    const QModelIndexList rows = view->selectionModel()->selectedRows(0);
    if (rows.size() != 1)
        return {};
    const auto object = colorObjectFromIndex(rows.front());
    return object && object->isDigitalPressCalibration()
               ? boost::dynamic_pointer_cast<DigitalPressCalibrationModel>(object)
               : nullptr;
}

void DigitalPressExplorerController::connectActions(Actions* actions, ActionBroker* broker)
{
    ExplorerController::connectActions(actions, broker);
    m_configurationActions->connect(actions, broker, selectedConfiguration(), false);
}

void DigitalPressExplorerController::fillContextMenu(PopupMenu* menu, Actions* actions, QItemSelectionModel* selection)
{
    m_configurationActions->addMenuEntries(menu, actions, ActionId::MakeCurrentConfiguration);
    menu->addSeparator();
    ExplorerController::fillContextMenu(menu, actions, selection);
}
