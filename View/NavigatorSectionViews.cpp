// The library, devices and browser views of the navigator.
#include "View/NavigatorSectionViews.h"

#include "AppServices/PostToGuiThread.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "View/WidgetFactories.h"

#include "AppServices/SignalForwarding.h"
#include "Models/LiveInkBookModel.h"
#include "Preferences/PantoneLivePreferences.h"
#include "Preferences/ProofServerPreferences.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/Style.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFrame>
#include <QItemSelectionModel>
#include <QPixmap>
#include <QThread>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>

namespace {

struct SectionRow
{
    LibrarySection section;
    const char* text;
    const char* icon; // null: the model's default icon
};

// clang-format off
// Device links and curves have explorers of their own; without a row a user
// could not reach them.
const SectionRow kLibraryRows[] = {
    {InkBooksSection,       "INK BOOKS",        ":/SmallInkBooksIcon.png"},
    {ProfilesSection,       "PROFILES",         ":/SmallProfilesIcon.png"},
    {DeviceLinksSection,    "DEVICE LINKS",     ":/SmallDeviceLinksIcon.png"},
    {StrategiesSection,     "STRATEGIES",       ":/SmallStrategiesIcon.png"},
    {LayoutsSection,        "OVERPRINT CHARTS", ":/SmallOverprintChartIcon.png"},
    {CurvesSection,         "CURVES",           ":/SmallCurveIcon.png"},
    {InkLimitationsSection, "INK LIMITATIONS",  ":/SmallInkLimitationSetIcon.png"},
};
const SectionRow kDeviceRows[] = {
    {ProofersSection,       "PROOFERS",         ":/SmallProofersIcon.png"},
    {DigitalPressesSection, "DIGITAL PRESSES",  ":/SmallDigitalPressesIcon.png"},
};
const SectionRow kBrowserRows[] = {
    {LiveInkBooksSection,   "PANTONE LIVE",     nullptr},
};
// clang-format on

const char* const kWarningIcon = ":/WarningIcon.png";

template <std::size_t N>
boost::shared_ptr<LibrarySectionSourceListModel>
sectionModel(const SectionRow (&rows)[N], const LibrarySectionHost& host, const QPixmap& defaultIcon = QPixmap())
{
    boost::shared_ptr<LibrarySectionSourceListModel> model(new LibrarySectionSourceListModel);
    if (!defaultIcon.isNull())
        model->setDefaultPixmap(defaultIcon);
    for (const SectionRow& row : rows) {
        if (!host.isSectionAvailable(row.section))
            continue;
        LibrarySectionItemPtr item(new LibrarySectionItem(row.section, translateToQString(row.text)));
        if (row.icon)
            item->icon = QPixmap(QString::fromLatin1(row.icon));
        model->append(item);
    }
    return model;
}

QVBoxLayout* zeroMarginLayout(QWidget* owner)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

// Rows added to or removed from what the list shows call update.
std::vector<boost::shared_ptr<ScopedConnection>> watchShownRows(LibrarySectionSourceListView* list,
                                                                const std::function<void()>& update)
{
    QAbstractItemModel* shown = list->itemView()->model();
    return {makeScopedQtConnection(sigfwd::connect(shown, &QAbstractItemModel::rowsInserted, update)),
            makeScopedQtConnection(sigfwd::connect(shown, &QAbstractItemModel::rowsRemoved, update))};
}

// Process-wide signals may come from worker threads; the views change their
// widgets on the GUI thread only, and not after they are gone.
std::function<void()> onGuiThread(const boost::shared_ptr<bool>& alive, std::function<void()> work)
{
    const boost::weak_ptr<bool> watched = alive;
    return [watched, work] {
        const auto run = [watched, work] {
            if (watched.lock())
                work();
        };
        if (QThread::currentThread() == qApp->thread())
            run();
        else
            runOnGuiThread(run, false);
    };
}

} // namespace

// ---------------------------------------------------------------------------

template <class Widget>
NavigatorSectionList<Widget>::NavigatorSectionList(QWidget* parent, LibrarySectionHost& host)
    : Widget(parent), LibrarySectionSource(host)
{}

template <class Widget>
NavigatorSectionList<Widget>::~NavigatorSectionList() = default;

template <class Widget>
void NavigatorSectionList<Widget>::clearSelection()
{
    m_list->selectSection(NoSection);
}

template <class Widget>
void NavigatorSectionList<Widget>::selectSection(LibrarySection section)
{
    m_list->selectSection(section);
}

template <class Widget>
void NavigatorSectionList<Widget>::fitListVisibility()
{
    const QAbstractItemModel* shown = m_list->itemView()->model();
    m_list->setVisible(shown && shown->rowCount() > 0);
}

template <class Widget>
void NavigatorSectionList<Widget>::reportChosenSections()
{
    m_sectionConnection = m_list->sectionSelected.connect([this](LibrarySection s) { onSectionSelected(s); });
}

template <class Widget>
void NavigatorSectionList<Widget>::takeKeyboardWhenBuilt(bool always)
{
    m_windowBuiltConnection = host().connectWindowBuilt([this, always] {
        const LibrarySection current = host().currentSection();
        if (!always && !handlesSection(current))
            return;
        // The focus frame and the arrow keys go from the selected row.
        QAbstractItemView* rows = m_list->itemView();
        if (const int row = m_list->rowOfSection(current); row >= 0 && rows->selectionModel())
            rows->selectionModel()->setCurrentIndex(rows->model()->index(row, 0), QItemSelectionModel::NoUpdate);
        m_list->setFocus(Qt::OtherFocusReason);
    });
}

template class NavigatorSectionList<QWidget>;
template class NavigatorSectionList<QScrollArea>;

// ---------------------------------------------------------------------------

LibraryView::LibraryView(QWidget* parent, LibrarySectionHost& host) : NavigatorSectionList(parent, host)
{
    m_list = new LibrarySectionSourceListView(this, translateToQString("LIBRARY"), false);
    if (const QObject* window = host.mainWindowObject())
        m_list->setObjectName(qualifiedObjectName(window, QStringLiteral("LIBRARY SECTIONS LIST VIEW")));
    m_model = sectionModel(kLibraryRows, host);
    m_list->setModel(m_model);
    m_list->selectSection(host.currentSection());
    zeroMarginLayout(this)->addWidget(m_list);
    reportChosenSections();
    takeKeyboardWhenBuilt(true);
}

LibraryView::~LibraryView() = default;

bool LibraryView::handlesSection(LibrarySection section) const
{
    switch (section) {
    case InkBooksSection:
    case ProfilesSection:
    case DeviceLinksSection:
    case StrategiesSection:
    case CurvesSection:
    case InkLimitationsSection:
    case LayoutsSection: return true;
    default: return false;
    }
}

// ---------------------------------------------------------------------------

DevicesView::DevicesView(QWidget* parent, LibrarySectionHost& host)
    : NavigatorSectionList(parent, host), m_alive(boost::make_shared<bool>(true))
{
    m_list = new LibrarySectionSourceListView(this, translateToQString("DEVICES"), false);
    m_model = sectionModel(kDeviceRows, host);
    m_list->setModel(m_model);
    zeroMarginLayout(this)->addWidget(m_list);

    reportChosenSections();
    takeKeyboardWhenBuilt(false);
    const boost::weak_ptr<bool> watched = m_alive;
    m_proofServerConnection = host.connectProofServerInitialized([this, watched](bool initialised) {
        if (const auto alive = watched.lock())
            onGuiThread(alive, [this, initialised] { updateProofersRow(initialised); })();
    });
    m_rowConnections = watchShownRows(m_list, [this] { updateListVisibility(); });

    updateProofersRow(host.isProofServerInitialized());
    updateListVisibility();
}

DevicesView::~DevicesView() = default;

bool DevicesView::handlesSection(LibrarySection section) const { return m_list->rowOfSection(section) >= 0; }

void DevicesView::updateProofersRow(bool initialised)
{
    m_list->setSectionVisible(ProofersSection, ProofServerPreferences::instance()->option() != 0);
    const int row = m_model->rowOfSection(ProofersSection);
    if (row < 0)
        return;
    if (initialised) {
        m_model->setToolTip(row, QString());
        m_model->setFallbackStatePixmap(row, QPixmap());
    } else {
        m_model->setToolTip(
            row, translateToQString("CONNECTION FAILED. OPEN THE PREFERENCES TO REVIEW THE PROOF SERVER SETTINGS"));
        m_model->setFallbackStatePixmap(row, QPixmap(QString::fromLatin1(kWarningIcon)));
    }
}

// ---------------------------------------------------------------------------

BrowserView::BrowserView(QWidget* parent, LibrarySectionHost& host)
    : NavigatorSectionList(parent, host), m_alive(boost::make_shared<bool>(true))
{
    setWidgetBackgroundColor(this, sourceListBackgroundColor());
    setFrameStyle(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Its list takes the keyboard; the scroll area is no Tab stop of its own.
    setFocusPolicy(Qt::NoFocus);

    m_list = new LibrarySectionSourceListView(this, translateToQString("ENTERPRISE SERVERS"), true);
    m_model = sectionModel(kBrowserRows, host, QPixmap(QStringLiteral(":/SmallEnterpriseServerIcon.png")));
    m_list->setModel(m_model);
    QVBoxLayout* layout = zeroMarginLayout(this);
    layout->addWidget(m_list);
    layout->addStretch();

    reportChosenSections();
    takeKeyboardWhenBuilt(false);
    m_expandedConnection = m_list->expandedChanged.connect([this](bool expanded) { onExpandedChanged(expanded); });
    const LiveInkBooksModelPtr books = liveInkBooksModel();
    m_librariesConnection = books->changed.connect(onGuiThread(m_alive, [this] { updateLiveInkBooksCount(); }));
    m_connectionConnection =
        books->connectionChanged.connect(onGuiThread(m_alive, [this] { updateLiveInkBooksRow(); }));
    m_rowConnections = watchShownRows(m_list, [this] { updateListVisibility(); });

    updateLiveInkBooksRow();
    updateListVisibility();
}

BrowserView::~BrowserView() = default;

bool BrowserView::handlesSection(LibrarySection section) const { return section == LiveInkBooksSection; }

QSize BrowserView::sizeHint() const { return layout() ? layout()->sizeHint() : QScrollArea::sizeHint(); }

QSize BrowserView::minimumSizeHint() const
{
    return layout() ? layout()->minimumSize() : QScrollArea::minimumSizeHint();
}

void BrowserView::onExpandedChanged(bool expanded)
{
    if (!expanded && m_list->selectedSection() != NoSection)
        fallbackRequested();
}

void BrowserView::updateLiveInkBooksCount()
{
    m_model->setBadgeNumber(m_model->rowOfSection(LiveInkBooksSection), liveInkBooksModel()->pendingLibraryCount());
}

void BrowserView::updateLiveInkBooksRow()
{
    const bool wasSelected = m_list->selectedSection() == LiveInkBooksSection;
    const bool on = PantoneLivePreferences::instance()->connect();
    m_list->setSectionVisible(LiveInkBooksSection, on);
    if (!on) {
        if (wasSelected)
            fallbackRequested();
        return;
    }
    const int row = m_model->rowOfSection(LiveInkBooksSection);
    const LiveInkBooksModelPtr books = liveInkBooksModel();
    if (books->isConnected()) {
        m_model->setBadgeNumber(row, books->pendingLibraryCount());
        m_model->setToolTip(row, QString());
    } else {
        m_model->setFallbackStatePixmap(row, QPixmap(QString::fromLatin1(kWarningIcon)));
        m_model->setToolTip(
            row, translateToQString("CONNECTION FAILED. OPEN THE PREFERENCES TO REVIEW THE PANTONE LIVE SETTINGS"));
    }
    if (wasSelected)
        m_list->selectSection(LiveInkBooksSection);
}
