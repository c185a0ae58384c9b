#include "InkBooks/LiveInkBooksExplorerController.h"

#include "AppServices/NameConstants.h"

#include "AppServices/Progress.h"
#include "AppServices/SignalForwarding.h"
#include "Controller/ActionBroker.h"
#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "Controller/Application.h"
#include "Controller/ContextArea.h"
#include "Controller/LibraryController.h"
#include "Controller/NavigatorArea.h"
#include "Controller/WindowController.h"
#include "InkBooks/InkBooksExplorerController.h"
#include "InkBooks/InkBooksViews.h"
#include "Models/InkBookModel.h"
#include "Models/LibrarySelectionModels.h"
#include "Models/LiveInkBookModel.h"
#include "View/ColorObjectIconListView.h"
#include "View/ColorObjectItem.h"
#include "View/ColorObjectListColumns.h"
#include "View/ColorObjectListView.h"
#include "View/ColorObjectNameColumn.h"
#include "View/ColumnWidthRememberer.h"
#include "View/LibrarySectionLists.h"
#include "View/MainWindow.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "View/ViewMetrics.h"
#include "View/WidgetFactories.h"
#include "Widgets/ItemDelegates.h"
#include "Widgets/Labels.h"
#include "Widgets/PopupMenu.h"
#include "Widgets/RangeValueModel.h"
#include "Widgets/ScaleControls.h"
#include "Widgets/SearchModel.h"
#include "Widgets/Style.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QSettings>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>

#include <exception>

const char* const LiveInkBooksExplorerController::kViewTypeKey = "LiveInkBooks/ViewType";
const char* const LiveInkBooksExplorerController::kListWidthsKey = "LiveInkBooks/ListView/ColumnWidths";

namespace {

using Handler = boost::function<void()>;

LiveInkBookModelPtr liveBookAt(const QModelIndex& index)
{
    return index.isValid() ? liveInkBookOf(colorObjectFromIndex(index)) : LiveInkBookModelPtr();
}

bool needsSynchronization(const LiveInkBookModelPtr& book)
{
    return book
           && (book->syncState() == LiveInkBookModel::NotDownloaded
               || book->syncState() == LiveInkBookModel::ChangedOnService);
}

QString dateLine(const char* key, const Keywords::DateTime& date)
{
    return translateToQString(key) + QLatin1Char(' ') + formatRecordDateTime(date, true, 0);
}

void warnSynchronizing(const char* key) { showWarningAlert(translateToQString("MESSAGE"), translateToQString(key)); }

class LiveInkBookStateItemDelegate : public AlignedIconItemDelegate
{
public:
    explicit LiveInkBookStateItemDelegate(QAbstractItemView* owner) : AlignedIconItemDelegate(owner, 1) {}

protected:
    QPixmap pixmap(const QModelIndex& index) const override
    {
        const QString path = liveInkBookLedPath(colorObjectFromIndex(index));
        return path.isEmpty() ? QPixmap() : QPixmap(path);
    }
};

} // namespace

LiveInkBookModelPtr liveInkBookOf(const ColorObjectModelPtr& object)
{
    return object && object->isLiveInkBook() ? boost::dynamic_pointer_cast<LiveInkBookModel>(object)
                                             : LiveInkBookModelPtr();
}

QString liveInkBookLedPath(const ColorObjectModelPtr& object)
{
    const LiveInkBookModelPtr book = liveInkBookOf(object);
    if (!book)
        return QString();
    switch (book->syncState()) {
    case LiveInkBookModel::NotDownloaded: return QStringLiteral(":/LedGray.png");
    case LiveInkBookModel::UpToDate: return QStringLiteral(":/LedGreen.png");
    case LiveInkBookModel::ChangedOnService: return QStringLiteral(":/LedOrange.png");
    case LiveInkBookModel::Unavailable: return QStringLiteral(":/LedRed.png");
    default: return QString();
    }
}

// ---------------------------------------------------------------------------

LiveInkBooksTitleBar::LiveInkBooksTitleBar(QWidget* parent, LiveInkBooksExplorerController* explorer)
    : ContextTitleBar(parent)
{
    m_slider = new ScaleSlider(this, explorer->zoomModel());
    m_slider->setToolTip(translateToQString("ICON SIZE SLIDER TIP"));
    m_slider->setFixedWidth(ViewMetrics::contextTitleBarWidth());
    addWidget(m_slider, true);
}

LiveInkBooksTitleBar::~LiveInkBooksTitleBar() = default;

void LiveInkBooksTitleBar::setSliderVisible(bool visible) { m_slider->setVisible(visible); }

LiveInkBooksToolBar::LiveInkBooksToolBar(QWidget* parent, LiveInkBooksExplorerController* explorer)
    : ContextToolBar(parent)
{
    WindowController* window = explorer->windowController();
    if (QAction* all = window && window->actions() ? window->actions()->action(ActionId::SynchronizeAll) : nullptr)
        addAction(all);
}

LiveInkBooksToolBar::~LiveInkBooksToolBar() = default;

LiveInkBookButtonManager::LiveInkBookButtonManager(ListView* view, const boost::shared_ptr<ColumnDelegate>& nameColumn)
    : ButtonManager(view, nameColumn, 24)
{}

void LiveInkBookButtonManager::updateButton(QWidget* button, const QModelIndex& sourceIndex)
{
    const LiveInkBookModelPtr book = liveBookAt(sourceIndex);
    auto* push = qobject_cast<QPushButton*>(button);
    if (book && push) {
        const int state = book->syncState();
        if (state == LiveInkBookModel::NotDownloaded || state == LiveInkBookModel::ChangedOnService) {
            push->setText(translateToQString(state == LiveInkBookModel::NotDownloaded ? "DOWNLOAD" : "SYNCHRONIZE"));
            push->show();
        } else if (state == LiveInkBookModel::UpToDate || state == LiveInkBookModel::Unavailable) {
            push->hide();
        }
    }
    ButtonManager::updateButton(button, sourceIndex);
}

LiveInkBookWidgetDelegate::LiveInkBookWidgetDelegate(QAbstractItemView* owner) : IconIndexWidgetDelegate(owner)
{
    setFramed(true);
    setCaptionVisible(false);
    setIndexWidgetGeometry(QSize(400, QPixmap(QStringLiteral(":/BigPantoneLiveIcon.png")).height() + 36), false, false);
}

IconIndexWidget* LiveInkBookWidgetDelegate::createIndexWidget(QWidget* parentView, IconIndexWidgetDelegate* delegate,
                                                              const QModelIndex&)
{
    return new LiveInkBookIndexWidget(parentView, delegate);
}

LiveInkBookIndexWidget::LiveInkBookIndexWidget(QWidget* parent, IconIndexWidgetDelegate* delegate)
    : IconIndexWidget(parent, delegate), m_icon(new QLabel(this)), m_name(new ElidingLabel(this)),
      m_first(new ElidingLabel(this)), m_second(new ElidingLabel(this)), m_button(new QPushButton(this))
{
    QFont bold = m_name->font();
    bold.setBold(true);
    m_name->setFont(bold);
    // Book names come from the service: never read as markup.
    m_name->setTextFormat(Qt::PlainText);
    resetFontSize(m_first);
    resetFontSize(m_second);
    m_button->hide();
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->setSpacing(6);
    outer->addWidget(m_icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(4);
    texts->addWidget(m_name);
    texts->addWidget(m_first);
    texts->addWidget(m_second);
    texts->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    bottom->addStretch();
    bottom->addWidget(m_button);
    texts->addLayout(bottom);
    outer->addLayout(texts, 1);
    sigfwd::connect(m_button, &QPushButton::clicked, this, [this] { triggerAction(0); });
}

LiveInkBookIndexWidget::~LiveInkBookIndexWidget() = default;

void LiveInkBookIndexWidget::updateFromIndex(const QModelIndex& index, bool)
{
    const LiveInkBookModelPtr book = liveBookAt(index);
    if (!book)
        return;
    m_name->setText(QString::fromStdString(book->name()));
    m_first->setText(QString());
    m_second->setText(QString());
    switch (book->syncState()) {
    case LiveInkBookModel::NotDownloaded:
        m_first->setText(dateLine("RELEASED:", book->releaseDate()));
        m_button->setText(translateToQString("DOWNLOAD"));
        m_button->show();
        break;
    case LiveInkBookModel::UpToDate:
        m_first->setText(dateLine("DOWNLOADED:", book->downloadedDate()));
        m_button->hide();
        break;
    case LiveInkBookModel::ChangedOnService:
        m_first->setText(dateLine("DOWNLOADED:", book->downloadedDate()));
        m_second->setText(dateLine("CHANGED:", book->changeDate()));
        m_button->setText(translateToQString("SYNCHRONIZE"));
        m_button->show();
        break;
    case LiveInkBookModel::Unavailable: m_button->hide(); break;
    default: break;
    }
}

// The big icon while it fits; below that the small one with a tip, and
// below 120 pixels the date lines give way too.
void LiveInkBookIndexWidget::resizeEvent(QResizeEvent* event)
{
    IconIndexWidget::resizeEvent(event);
    const QPixmap big(QStringLiteral(":/BigPantoneLiveIcon.png"));
    const QMargins margins = contentsMargins();
    const int needed = big.height() + margins.top() + margins.bottom() + 16;
    if (height() >= needed) {
        m_icon->setPixmap(big);
        m_icon->setToolTip(QString());
        m_first->show();
        m_second->show();
    } else {
        m_icon->setPixmap(QPixmap(QStringLiteral(":/SmallPantoneLiveIcon.png")));
        m_icon->setToolTip(translateToQString("THIS INK BOOK IS DEFINED IN PANTONE LIVE"));
        m_first->setVisible(height() >= 120);
        m_second->setVisible(height() >= 120);
    }
}

LiveInkBookStateColumnDelegate::LiveInkBookStateColumnDelegate()
{
    setTitle(translateToQString("STATE"));
    setWidth(50);
}

QAbstractItemDelegate* LiveInkBookStateColumnDelegate::createItemDelegate(QWidget* view)
{
    return new LiveInkBookStateItemDelegate(qobject_cast<QAbstractItemView*>(view));
}

int LiveInkBookStateColumnDelegate::compare(const QModelIndex& left, const QModelIndex& right) const
{
    const LiveInkBookModelPtr a = liveBookAt(left);
    const LiveInkBookModelPtr b = liveBookAt(right);
    if (!a || !b)
        return -1;
    return a->syncState() < b->syncState() ? 1 : 0;
}

boost::shared_ptr<LiveInkBookStateColumnDelegate> makeLiveInkBookStateColumnDelegate()
{
    return boost::make_shared<LiveInkBookStateColumnDelegate>();
}

// ---------------------------------------------------------------------------

LiveInkBooksExplorerController::LiveInkBooksExplorerController(Controller* parent)
    : ExplorerController(parent, kViewTypeKey), m_zoomModel(boost::make_shared<RangeValueModel>(0.8, 2.0, 1.0))
{}

LiveInkBooksExplorerController::~LiveInkBooksExplorerController() = default;

void LiveInkBooksExplorerController::createActions(Actions* actions)
{
    ExplorerController::createActions(actions);
    // clang-format off
    const struct { int id; const char* tip; } own[] = {
        {ActionId::SynchronizeAll, "SYNCHRONIZE ALL TIP"},
        {ActionId::Synchronize,    nullptr},
        {ActionId::Download,       nullptr},
    };
    // clang-format on
    for (const auto& spec : own) {
        auto* action = new QAction(translateToQString(ActionId::textKey(spec.id)), actions);
        action->setIcon(QIcon(QPixmap(QStringLiteral(":/ToolIconSynchronize.png"))));
        if (spec.tip)
            action->setToolTip(translateToQString(spec.tip));
        if (!actions->registerAction(spec.id, action))
            delete action;
    }
    m_arrangeGroup = new QActionGroup(actions);
    m_arrangeGroup->setExclusive(true);
    m_byName = new QAction(translateToQString("NAME"), actions);
    m_byKind = new QAction(translateToQString("KIND"), actions);
    for (QAction* action : {m_byName, m_byKind}) {
        action->setCheckable(true);
        m_arrangeGroup->addAction(action);
    }
    m_byName->setChecked(true);
}

void LiveInkBooksExplorerController::initialize()
{
    ExplorerController::initialize();
    ContextArea* area = contextArea();
    WindowController* window = windowController();
    const QObject* owner = window ? window->mainWindow() : nullptr;

    m_emptyWidget = new QLabel(area);
    area->addWidget(m_emptyWidget);
    setContextWidget(m_emptyWidget);
    m_noConnection = new QLabel(translateToQString("NO CONNECTION"), area);
    m_noConnection->setAlignment(Qt::AlignCenter);
    QFont font = m_noConnection->font();
    font.setPointSize(12);
    m_noConnection->setFont(font);
    QPalette palette = m_noConnection->palette();
    palette.setColor(QPalette::WindowText, Qt::gray);
    m_noConnection->setPalette(palette);
    area->addWidget(m_noConnection);

    m_listModel = boost::make_shared<ColorObjectListQtModel>(0);
    m_listView = new ColorObjectListView(area);
    m_listView->setObjectName(qualifiedObjectName(owner, QStringLiteral("LIVE INK BOOKS EXPLORER LIST VIEW")));
    m_listView->setSortIndicatorMode(2);
    auto name = createColorObjectNameColumnDelegate();
    name->setShowStateIcons(true);
    name->setTitle(translateToQString("PANTONE LIVE INK BOOK NAME"));
    name->setIdentifier("Name");
    name->setWidth(400);
    auto state = makeLiveInkBookStateColumnDelegate();
    state->setIdentifier("State");
    auto description = createDescriptionColumnDelegate();
    description->setIdentifier("Description");
    const std::vector<ColumnDelegatePtr> columns = {name, state, description};
    m_listModel->setColumns(columns);
    m_buttons = boost::make_shared<LiveInkBookButtonManager>(m_listView, name);
    m_buttonConnection = m_buttons->buttonPressed.connect([this](const QModelIndex& i) { onRowButtonClicked(i); });
    m_listWidths = createColumnWidthRememberer(m_listView, kListWidthsKey);
    addColumnDelegates(m_listWidths, columns);
    m_listModel->setParentModel(liveInkBooksModel());
    m_listView->setListModel(m_listModel);
    m_listView->setFilter(searchModelAsItemModel());
    area->addWidget(m_listView);

    m_iconModel = boost::make_shared<ColorObjectIconListQtModel>();
    m_iconView = new ColorObjectIconListWidgetView(area);
    m_iconView->setObjectName(qualifiedObjectName(owner, QStringLiteral("LIVE INK BOOKS EXPLORER ICON LIST VIEW")));
    m_widgetDelegate = boost::make_shared<LiveInkBookWidgetDelegate>(m_iconView);
    m_iconView->setIconDelegate(m_widgetDelegate);
    m_widgetEventConnection = m_widgetDelegate->actionTriggered.connect(
        [this](const QModelIndex& index, int code) { onIndexWidgetEvent(index, code); });
    m_iconModel->setParentModel(liveInkBooksModel());
    m_iconView->setZoomModel(m_zoomModel);
    m_iconView->setFilter(searchModelAsItemModel());
    m_iconView->setSourceModel(m_iconModel);
    m_iconView->setLessThan(&colorObjectLessByName);
    area->addWidget(m_iconView);

    m_titleBar = new LiveInkBooksTitleBar(area->titleArea(), this);
    area->titleArea()->addWidget(m_titleBar);
    setTitleBar(m_titleBar);
    m_toolBar = new LiveInkBooksToolBar(area->toolArea(), this);
    area->toolArea()->addWidget(m_toolBar);
    setToolBar(m_toolBar);

    if (const LiveInkBooksModelPtr live = liveInkBooksModel())
        m_connectedConnection = live->connectionChanged.connect([this] { refreshIfCurrent(); });
}

std::string LiveInkBooksExplorerController::title() const { return translateToQString("PANTONE LIVE").toStdString(); }

QPixmap LiveInkBooksExplorerController::smallIcon() const
{
    return QPixmap(QStringLiteral(":/SmallPantoneLiveIcon.png"));
}

// It has no view of the selected object, so the area gives way.
void LiveInkBooksExplorerController::attachViews()
{
    ExplorerController::attachViews();
    WindowController* window = windowController();
    if (window && window->selectedObjectAreaProvider)
        if (SelectedColorObjectArea* area = window->selectedObjectArea())
            area->hide();
}

void LiveInkBooksExplorerController::saveSettings()
{
    ExplorerController::saveSettings();
    QSettings().setValue(kLiveInkBooksZoomKey, m_zoomModel->value());
    if (m_listWidths)
        m_listWidths->save();
}

void LiveInkBooksExplorerController::restoreSettings()
{
    ExplorerController::restoreSettings();
    m_zoomModel->setValue(QSettings().value(kLiveInkBooksZoomKey, 1.0).toDouble());
    if (m_listWidths)
        m_listWidths->restore();
}

bool LiveInkBooksExplorerController::isViewTypeSupported(ViewType type) const
{
    return type == ViewType::List || type == ViewType::Icon;
}

// Without the service both views give way to the no-connection label.
void LiveInkBooksExplorerController::showBooksView(QWidget* view, bool slider)
{
    const LiveInkBooksModelPtr live = liveInkBooksModel();
    const bool connected = live && live->isConnected();
    m_titleBar->setSliderVisible(connected && slider);
    // Without the service the title band stays over the label, and the
    // tools, with nothing to act on, give way.
    contextArea()->titleArea()->setVisible(!connected || slider);
    contextArea()->toolArea()->setVisible(connected);
    QWidget* shown = connected ? view : m_noConnection;
    contextArea()->setCurrentWidget(shown);
    setContextWidget(shown);
    setItemView(connected ? static_cast<QAbstractItemView*>(view) : nullptr);
}

void LiveInkBooksExplorerController::showListView() { showBooksView(m_listView, false); }

void LiveInkBooksExplorerController::showIconView() { showBooksView(m_iconView, true); }

void LiveInkBooksExplorerController::refreshIfCurrent()
{
    WindowController* window = windowController();
    if (window && window->currentContext() == this)
        attachViews();
}

std::vector<LiveInkBookModelPtr> LiveInkBooksExplorerController::selectedLiveBooks() const
{
    std::vector<LiveInkBookModelPtr> books;
    for (const ColorObjectModelPtr& object : selectedColorObjects())
        if (const LiveInkBookModelPtr book = liveInkBookOf(object))
            books.push_back(book);
    return books;
}

bool LiveInkBooksExplorerController::selectionNeedsSynchronization() const
{
    if (!itemView())
        return false;
    for (const LiveInkBookModelPtr& book : selectedLiveBooks())
        if (needsSynchronization(book))
            return true;
    return false;
}

void LiveInkBooksExplorerController::connectActions(Actions* actions, ActionBroker* broker)
{
    ExplorerController::connectActions(actions, broker);
    if (m_iconView && contextArea()->currentWidget() == m_iconView) {
        broker->connectTriggered(m_byName, Handler([this] { arrangeByName(); }));
        broker->connectTriggered(m_byKind, Handler([this] { arrangeByKind(); }));
    }
    if (selectionNeedsSynchronization()) {
        broker->connectTriggered(actions->action(ActionId::Synchronize), Handler([this] { synchronizeSelected(); }));
        broker->connectTriggered(actions->action(ActionId::Download), Handler([this] { synchronizeSelected(); }));
    }
    const LiveInkBooksModelPtr live = liveInkBooksModel();
    if (live && live->isConnected() && live->pendingLibraryCount() != 0)
        broker->connectTriggered(actions->action(ActionId::SynchronizeAll), Handler([this] { synchronizeAll(); }));
}

void LiveInkBooksExplorerController::fillContextMenu(PopupMenu* menu, Actions* actions, QItemSelectionModel* selection)
{
    ExplorerController::fillContextMenu(menu, actions, selection);
    if (selection && selection->hasSelection()) {
        bool allNew = true;
        const std::vector<LiveInkBookModelPtr> books = selectedLiveBooks();
        for (const LiveInkBookModelPtr& book : books)
            allNew = allNew && book->syncState() == LiveInkBookModel::NotDownloaded;
        menu->addSeparator();
        if (QAction* action = actions->action(allNew ? ActionId::Download : ActionId::Synchronize))
            menu->addAction(action);
    } else if (m_iconView && contextArea()->currentWidget() == m_iconView) {
        menu->addSeparator();
        QMenu* arrange = menu->addMenu(translateToQString("ARRANGE BY"));
        arrange->addAction(m_byName);
        arrange->addAction(m_byKind);
    }
}

void LiveInkBooksExplorerController::colorObjectDoubleClicked(boost::shared_ptr<ColorObjectModel> object)
{
    const LiveInkBookModelPtr book = liveInkBookOf(object);
    const InkBookModelPtr local = book ? book->localInkBook() : InkBookModelPtr();
    LibraryController* lib = library();
    if (!local || !lib)
        return;
    if (auto* inkBooks = dynamic_cast<InkBooksExplorerController*>(lib->sectionExplorer(InkBooksSection)))
        inkBooks->openInkBook(local, true);
}

void LiveInkBooksExplorerController::synchronizeBook(const LiveInkBookModelPtr& book)
{
    if (!book)
        return;
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    bool ok = false;
    try {
        runWithProgressDialog(
            itemView(), &progress, [&] { ok = book->synchronize(&progress); }, true, false, nullptr, 1000);
        if (ok)
            book->afterSynchronize();
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok && !progress.isCancelled())
        warnSynchronizing("THERE WAS A PROBLEM SYNCHRONIZING.");
}

void LiveInkBooksExplorerController::synchronizeSelected()
{
    if (!itemView())
        return;
    std::vector<LiveInkBookModelPtr> books;
    for (const LiveInkBookModelPtr& book : selectedLiveBooks())
        if (needsSynchronization(book))
            books.push_back(book);
    if (!books.empty())
        synchronizeBooks(books);
}

void LiveInkBooksExplorerController::synchronizeBooks(const std::vector<LiveInkBookModelPtr>& books)
{
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    std::vector<bool> results;
    try {
        runWithProgressDialog(
            itemView(), &progress,
            [&] {
                const double n = static_cast<double>(books.size());
                for (std::size_t i = 0; i < books.size(); ++i) {
                    Progress part(&progress, i * 100.0 / n, (i + 1) * 100.0 / n, true);
                    const bool ok = books[i]->synchronize(&part);
                    if (!ok && progress.isCancelled())
                        return;
                    results.push_back(ok);
                }
            },
            true, false, nullptr, 1000);
        bool failed = false;
        for (const bool ok : results)
            failed = failed || !ok;
        if (failed)
            warnSynchronizing("THERE WAS A PROBLEM SYNCHRONIZING ONE OR MORE INK BOOKS.");
        for (std::size_t i = 0; i < results.size(); ++i)
            if (results[i])
                books[i]->afterSynchronize();
    } catch (const std::exception&) {
        warnSynchronizing("THERE WAS A PROBLEM SYNCHRONIZING ONE OR MORE INK BOOKS.");
    }
}

void LiveInkBooksExplorerController::synchronizeAll()
{
    const LiveInkBooksModelPtr live = liveInkBooksModel();
    if (!live)
        return;
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    try {
        bool ok = false;
        runWithProgressDialog(
            itemView(), &progress, [&] { ok = live->synchronizeAll(&progress); }, true, false, nullptr, 1000);
        if (ok || progress.isCancelled())
            live->reload();
        else
            warnSynchronizing("THERE WAS A PROBLEM SYNCHRONIZING ONE OR MORE INK BOOKS.");
    } catch (const std::exception&) {
        warnSynchronizing("THERE WAS A PROBLEM SYNCHRONIZING ONE OR MORE INK BOOKS.");
    }
}

void LiveInkBooksExplorerController::onRowButtonClicked(const QModelIndex& index)
{
    if (const LiveInkBookModelPtr book = liveBookAt(index))
        synchronizeBook(book);
}

void LiveInkBooksExplorerController::onIndexWidgetEvent(const QModelIndex& index, int code)
{
    if (code != 0)
        return;
    if (const LiveInkBookModelPtr book = liveBookAt(index))
        synchronizeBook(book);
}

void LiveInkBooksExplorerController::arrangeByName()
{
    if (m_iconView && contextArea()->currentWidget() == m_iconView)
        m_iconView->setLessThan(&colorObjectLessByName);
}

void LiveInkBooksExplorerController::arrangeByKind()
{
    if (m_iconView && contextArea()->currentWidget() == m_iconView)
        m_iconView->setLessThan(&colorObjectLessByKind);
}
