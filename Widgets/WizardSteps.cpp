// Step data, the steps panel and the resume dialog of the wizard base.
#include "Widgets/WizardSteps.h"

#include "AppServices/SignalForwarding.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/Style.h"
#include "Widgets/WizardHistory.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>
#include <QWizardPage>

#include <algorithm>

WizardStep::WizardStep(const QString& title) : m_title(title) {}

WizardStep::WizardStep(const QString& title, int id, QWizardPage* page) : m_title(title)
{
    auto entry = boost::shared_ptr<WizardStepPage>(new WizardStepPage);
    entry->id = id;
    entry->page = page;
    m_pages.push_back(entry);
}

int WizardStep::pageIdAt(int index) const { return m_pages.at(std::size_t(index))->id; }

QWizardPage* WizardStep::pageAt(int index) const { return m_pages.at(std::size_t(index))->page; }

boost::shared_ptr<WizardStepPage> WizardStep::pageEntryAt(int index) const { return m_pages.at(std::size_t(index)); }

void WizardStep::insertPage(const boost::shared_ptr<WizardStepPage>& entry, int index)
{
    const auto at = std::size_t(std::clamp(index, 0, pageCount()));
    m_pages.insert(m_pages.begin() + std::ptrdiff_t(at), entry);
}

void WizardStep::addPage(const boost::shared_ptr<WizardStepPage>& entry) { m_pages.push_back(entry); }

void WizardStep::removePageAt(int index)
{
    if (index >= 0 && index < pageCount())
        m_pages.erase(m_pages.begin() + index);
}

int WizardStep::indexOfPage(int id) const
{
    for (int i = 0; i < pageCount(); ++i)
        if (m_pages[std::size_t(i)]->id == id)
            return i;
    return -1;
}

WizardStepGroup::WizardStepGroup(const QString& title) : m_title(title) {}

boost::shared_ptr<WizardStep> WizardStepGroup::stepAt(int index) const { return m_steps.at(std::size_t(index)); }

void WizardStepGroup::insertStep(const boost::shared_ptr<WizardStep>& step, int index)
{
    const auto at = std::size_t(std::clamp(index, 0, stepCount()));
    m_steps.insert(m_steps.begin() + std::ptrdiff_t(at), step);
}

void WizardStepGroup::addStep(const boost::shared_ptr<WizardStep>& step) { m_steps.push_back(step); }

void WizardStepGroup::removeStepAt(int index)
{
    if (index >= 0 && index < stepCount())
        m_steps.erase(m_steps.begin() + index);
}

void insertStepGroup(WizardStepGroups& groups, const boost::shared_ptr<WizardStepGroup>& group, int index)
{
    const auto at = std::size_t(std::clamp(index, 0, int(groups.size())));
    groups.insert(groups.begin() + std::ptrdiff_t(at), group);
}

WizardHistoryWidget::WizardHistoryWidget(WizardWithHistory* wizard, WizardStepGroups* groups)
    : QScrollArea(nullptr), m_wizard(wizard), m_groups(groups)
{
    setFrameShape(QFrame::NoFrame);
    setViewportMargins(0, 0, 0, 0);
    // The steps are there to read: no Tab stop, where no focus would show.
    setFocusPolicy(Qt::NoFocus);
    m_pageChanges =
        makeScopedQtConnection(sigfwd::connect(wizard, &QWizard::currentIdChanged, [this](int) { rebuild(); }));
    rebuild();
}

WizardHistoryWidget::~WizardHistoryWidget() = default;

void WizardHistoryWidget::rebuild()
{
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(6, 6, 6, 6);
    const int current = m_wizard->currentId();
    const QList<int> visited = m_wizard->visitedIds();
    if (m_groups) {
        for (const auto& group : *m_groups) {
            auto* groupLabel = new QLabel(group->title());
            layout->addWidget(groupLabel);
            bool groupReached = false;
            for (int s = 0; s < group->stepCount(); ++s) {
                const boost::shared_ptr<WizardStep> step = group->stepAt(s);
                const char* light = ":/LedGrayDisabled.png";
                bool reached = false;
                for (int p = 0; p < step->pageCount(); ++p) {
                    const int id = step->pageIdAt(p);
                    if (id == current) {
                        light = ":/LedBlue.png";
                        reached = true;
                    } else if (visited.contains(id)) {
                        light = ":/LedGray.png";
                        reached = true;
                    }
                }
                groupReached = groupReached || reached;
                auto* row = new QHBoxLayout;
                row->setContentsMargins(0, 0, 0, 0);
                auto* lightLabel = new QLabel;
                lightLabel->setObjectName(QStringLiteral("STEP LIGHT"));
                lightLabel->setPixmap(QPixmap(QString::fromLatin1(light)));
                lightLabel->setProperty("light", QString::fromLatin1(light));
                auto* titleLabel = new QLabel(step->title());
                titleLabel->setEnabled(reached);
                row->addWidget(lightLabel);
                row->addWidget(titleLabel, 1, Qt::AlignLeft);
                layout->addLayout(row);
            }
            groupLabel->setEnabled(groupReached);
            layout->addWidget(new QLabel);
        }
    }
    setWidget(content); // deletes the previous content
    const int width = content->sizeHint().width() + 16;
    setFixedWidth(width);
    m_wizard->sidePanelHolder()->setFixedWidth(width);
}

WizardResumeDialog::WizardResumeDialog(QWidget* wizard, const QString& title, const QString& text)
    : QProgressDialog(QString(), QString(), 0, 100, wizard), m_wizard(wizard)
{
    if (!title.isEmpty())
        setWindowTitle(title);
    else if (QCoreApplication::instance())
        setWindowTitle(QCoreApplication::applicationName());
    setMinimumSize(300, 100);
    setWindowModality(Qt::ApplicationModal);
    // Progress is driven by page changes, not by time.
    setAutoClose(false);
    setAutoReset(false);
    if (wizard)
        wizard->installEventFilter(this);
    setLabelText(text.isEmpty() ? translate("RESUMING WIZARD...") : text);
}

WizardResumeDialog::~WizardResumeDialog() = default;

void WizardResumeDialog::advance()
{
    if (m_stepsDone >= m_stepsTotal)
        return;
    ++m_stepsDone;
    if (m_stepsTotal > 0)
        setValue(int(double(m_stepsDone) / double(m_stepsTotal) * 100.0));
}

bool WizardResumeDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_wizard) {
        if (event->type() == QEvent::Show) {
            show();
            // The wizard sits off screen while it replays; centring over it
            // would take the dialog along.
            if (const QScreen* screen = QGuiApplication::primaryScreen()) {
                QRect frame = frameGeometry();
                frame.moveCenter(screen->availableGeometry().center());
                move(frame.topLeft());
            }
        } else if (event->type() == QEvent::WindowBlocked) {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal != m_wizard && modal != this)
                modal->setWindowOpacity(0.0);
        }
    }
    return QProgressDialog::eventFilter(watched, event);
}
