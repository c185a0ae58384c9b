// The preferences dialog, its pane base and its two presentations.
#include "Widgets/PreferencesDialog.h"
#include "AppServices/SignalForwarding.h"
#include "Widgets/NumberEntry.h"
#include "Widgets/ItemPainting.h"
#include "Widgets/LayoutHelpers.h"
#include "Widgets/PreferencesDialog_p.h"
#include "Widgets/Style.h"

#include <QActionGroup>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLayout>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kMinimumWidth = 400;
constexpr int kMinimumHeight = 300;
constexpr int kPaneHeightExtra = 150;
constexpr int kAnimationMilliseconds = 175;

} // namespace

PreferencesPane::PreferencesPane(QWidget* parent, const QString& title, int id, const QPixmap& icon)
    : QWidget(parent), m_icon(icon), m_title(title), m_id(id)
{}

PreferencesPane::~PreferencesPane() = default;

void PreferencesPane::onShown() {}

void PreferencesPane::load() {}

void PreferencesPane::save() {}

void PreferencesPane::cancel() {}

PreferencesWidget::PreferencesWidget(QWidget* dialog) : QWidget(dialog) {}

PreferencesWidget::~PreferencesWidget() = default;

void PreferencesWidget::makeButtons()
{
    const auto make = [this](const char* key) {
        auto* button = new QPushButton(translate(key), this);
        button->setObjectName(QString::fromLatin1(key));
        button->setAutoDefault(false);
        return button;
    };
    m_ok = make("OK");
    m_cancel = make("CANCEL");
    m_apply = make("APPLY");
    // None takes the default from the focus; Return presses OK.
    m_ok->setDefault(true);
}

IconPreferencesWidget::IconPreferencesWidget(QWidget* dialog)
    : PreferencesWidget(dialog), m_toolBar(new QToolBar(this)), m_actions(new QActionGroup(this))
{
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_actions->setExclusive(true);

    auto* buttonArea = new QWidget(this);
    buttonArea->setObjectName("PREFERENCES BUTTONS");
    auto* line = new LineWidget(buttonArea, Qt::Horizontal);
    makeButtons();
    for (QPushButton* b : {m_apply, m_ok, m_cancel})
        b->setParent(buttonArea);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    row->addWidget(m_apply);
    row->addWidget(m_ok);
    row->addWidget(m_cancel);
    row->addSpacing(10);

    auto* areaLayout = new QVBoxLayout(buttonArea);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    areaLayout->addWidget(line);
    areaLayout->addLayout(row);
    areaLayout->addSpacing(8);

    m_pages = new ResizingStackedLayout;
    m_pages->setFollowWidth(false);
    m_pages->setFollowHeight(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar, 0, Qt::AlignTop);
    layout->addLayout(m_pages);
    layout->addWidget(buttonArea, 0, Qt::AlignBottom);
}

IconPreferencesWidget::~IconPreferencesWidget() = default;

void IconPreferencesWidget::addPane(PreferencesPane* pane)
{
    m_pages->addWidget(pane);
    auto* action = new QAction(QIcon(pane->icon()), pane->title(), m_actions);
    action->setCheckable(true);
    m_toolBar->addAction(action);
    // A tool bar's buttons take no focus; these choose the pane, which Tab
    // and Space must reach.
    if (QWidget* button = m_toolBar->widgetForAction(action))
        button->setFocusPolicy(Qt::TabFocus);
    sigfwd::connect(action, &QAction::toggled, this, [this, action](bool on) { actionToggled(action, on); });
}

void IconPreferencesWidget::actionToggled(QAction* action, bool on)
{
    if (!on || m_inToggle)
        return;
    m_inToggle = true;
    const int index = static_cast<int>(m_actions->actions().indexOf(action));
    paneRequested(index);
    m_inToggle = false;
}

void IconPreferencesWidget::showPane(int index, PreferencesPane* pane)
{
    const QList<QAction*> actions = m_actions->actions();
    if (index < 0 || index >= actions.size())
        return;
    // Checking the action raises no second request.
    const bool wasInToggle = m_inToggle;
    m_inToggle = true;
    actions[index]->setChecked(true);
    m_inToggle = wasInToggle;
    m_pages->setCurrentWidget(pane);
}

TabPreferencesWidget::TabPreferencesWidget(QWidget* dialog)
    : PreferencesWidget(dialog), m_tabs(new QTabWidget(this)), m_buttons(new QDialogButtonBox(this))
{
    makeButtons();
    m_buttons->addButton(m_ok, QDialogButtonBox::AcceptRole);
    m_buttons->addButton(m_cancel, QDialogButtonBox::RejectRole);
    m_buttons->addButton(m_apply, QDialogButtonBox::ApplyRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(m_buttons, 0, Qt::AlignBottom);
    sigfwd::connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) { paneRequested(index); });
}

TabPreferencesWidget::~TabPreferencesWidget() = default;

void TabPreferencesWidget::addPane(PreferencesPane* pane) { m_tabs->addTab(pane, pane->title()); }

void TabPreferencesWidget::showPane(int, PreferencesPane* pane) { m_tabs->setCurrentWidget(pane); }

PreferencesDialog::PreferencesDialog(QWidget* parent, int style)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(translate("PREFERENCES"));
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    setSizeGripEnabled(false);
    if (style == IconStyle)
        m_presentation = new IconPreferencesWidget(this);
    else
        m_presentation = new TabPreferencesWidget(this);
    m_presentation->applyButton()->setVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_presentation);

    m_presentation->paneRequested.connect([this](int index) { setCurrentPane(index); });
    sigfwd::connect(m_presentation->okButton(), &QPushButton::clicked, this, [this] { accept(); });
    sigfwd::connect(m_presentation->cancelButton(), &QPushButton::clicked, this, [this] { reject(); });
    sigfwd::connect(m_presentation->applyButton(), &QPushButton::clicked, this, [this] { applyCurrentPane(); });
}

PreferencesDialog::~PreferencesDialog() = default;

void PreferencesDialog::addPane(PreferencesPane* pane)
{
    if (!pane)
        return;
    pane->m_dialog = this;
    m_panes.push_back(pane);
    m_presentation->addPane(pane);
    pane->load();
    if (m_panes.size() == 1)
        setCurrentPane(0);
}

PreferencesPane* PreferencesDialog::paneById(int id) const
{
    const auto found = std::find_if(m_panes.begin(), m_panes.end(), [id](PreferencesPane* p) { return p->id() == id; });
    return found == m_panes.end() ? nullptr : *found;
}

PreferencesPane* PreferencesDialog::paneAt(int index) const
{
    return index >= 0 && index < paneCount() ? m_panes[static_cast<std::size_t>(index)] : nullptr;
}

PreferencesPane* PreferencesDialog::currentPane() const { return paneAt(m_currentIndex); }

void PreferencesDialog::setCurrentPane(PreferencesPane* pane)
{
    const auto found = std::find(m_panes.begin(), m_panes.end(), pane);
    if (found != m_panes.end())
        setCurrentPane(static_cast<int>(found - m_panes.begin()));
}

void PreferencesDialog::setCurrentPane(int index)
{
    // A request that arrives while the height animates waits for nothing:
    // the running switch ends by showing its own pane.
    if (index < 0 || index >= paneCount() || m_animating)
        return;
    PreferencesPane* previous = currentPane();
    m_currentIndex = index;
    PreferencesPane* next = m_panes[static_cast<std::size_t>(index)];
    m_visitedPanes.insert(next);
    if (testAttribute(Qt::WA_WState_Visible))
        animateTo(next, previous);
    next->onShown();
    m_presentation->show();
    m_presentation->showPane(index, next);
}

void PreferencesDialog::animateTo(PreferencesPane* next, PreferencesPane* previous)
{
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const int paneHeight = next->layout() ? next->layout()->minimumSize().height() : next->minimumSizeHint().height();
    QRect target = geometry();
    target.setHeight(paneHeight + kPaneHeightExtra);
    if (previous && previous != next)
        previous->hide();

    m_animating = true;
    QPropertyAnimation animation(this, "geometry");
    animation.setDuration(kAnimationMilliseconds);
    animation.setStartValue(geometry());
    animation.setEndValue(target);
    QEventLoop wait;
    sigfwd::connect(&animation, &QPropertyAnimation::finished, &wait, &QEventLoop::quit);
    animation.start();
    if (animation.state() != QAbstractAnimation::Stopped)
        wait.exec();
    m_animating = false;
    setFixedSize(size());
}

void PreferencesDialog::accept()
{
    // A field left with a refused text holds its old number: OK tells it.
    if (firstRefusedNumberField(this))
        return;
    saveVisitedPanes();
    QDialog::accept();
}

void PreferencesDialog::reject()
{
    cancelVisitedPanes();
    QDialog::reject();
}

void PreferencesDialog::saveVisitedPanes()
{
    // In list order, so that panes that share a settings key save predictably.
    for (PreferencesPane* pane : m_panes)
        if (m_visitedPanes.count(pane))
            pane->save();
}

void PreferencesDialog::applyCurrentPane()
{
    if (PreferencesPane* pane = currentPane())
        pane->save();
}

void PreferencesDialog::cancelVisitedPanes()
{
    for (PreferencesPane* pane : m_panes)
        if (m_visitedPanes.count(pane))
            pane->cancel();
}

void PreferencesDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    adjustSize();
    setFixedSize(size());
}
