// The strategy editor's context and its tool bar.
#include "Strategies/StrategyEditorController.h"

#include "Strategies/EditRevertDoneToolBar.h"
#include "Strategies/StrategyEditorModel.h"
#include "Strategies/StrategyEditorWidget.h"

#include "AppServices/SignalForwarding.h"
#include "Controller/ActionBroker.h"
#include "Controller/Application.h"
#include "Controller/ContextArea.h"
#include "Controller/ContextStackWidget.h"
#include "Controller/WindowController.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "Models/StrategyModel.h"
#include "View/ColorObjectItem.h"
#include "View/MainWindow.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"

#include <QAction>
#include <QMessageBox>
#include <QPushButton>

EditRevertDoneToolBar::EditRevertDoneToolBar(QWidget* parent)
    : ContextToolBar(parent), m_revertButton(newPushButton(TranslatedText(std::string("REVERT")), this)),
      m_closeButton(newPushButton(TranslatedText(std::string("CLOSE")), this))
{
    m_closeButton->setObjectName(QStringLiteral("SAVE AND CLOSE"));
    m_revertButton->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    m_closeButton->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    m_revertAction = addWidget(m_revertButton);
    addSpring();
    m_closeAction = addWidget(m_closeButton);
    m_revertAction->setVisible(false);
    m_closeAction->setVisible(false);
    sigfwd::connect(m_revertButton, &QPushButton::clicked, this, [this] { revertRequested(); });
    sigfwd::connect(m_closeButton, &QPushButton::clicked, this, [this] { closeRequested(); });
}

EditRevertDoneToolBar::~EditRevertDoneToolBar() = default;

void EditRevertDoneToolBar::setModified(bool modified)
{
    m_revertAction->setEnabled(modified);
    m_closeButton->setText(translateToQString(modified ? "SAVE AND CLOSE" : "CLOSE"));
}

StrategyEditorController::StrategyEditorController(Controller* parent) : ContextController(parent) {}

StrategyEditorController::~StrategyEditorController() = default;

void StrategyEditorController::setStrategy(const boost::shared_ptr<StrategyModel>& strategy) { m_strategy = strategy; }

void StrategyEditorController::initialize() {}

std::string StrategyEditorController::title() const { return m_strategy ? m_strategy->name() : std::string(); }

QPixmap StrategyEditorController::smallIcon() const
{
    return m_strategy ? ColorObjectItem(m_strategy).smallIconPixmap() : QPixmap();
}

int StrategyEditorController::librarySection() const { return kStrategiesLibrarySection; }

void StrategyEditorController::setCompareInksWindowsEnabled(bool enabled)
{
    if (Application* application = Application::instance())
        application->setWindowsEnabled(enabled);
}

void StrategyEditorController::showNavigatorArea()
{
    WindowController* window = windowController();
    if (window->navigatorAreaProvider)
        if (QWidget* area = window->navigatorAreaWidget())
            area->show();
}

void StrategyEditorController::attachViews()
{
    ContextController::attachViews();
    ContextArea* area = contextArea();
    m_editorWidget = new StrategyEditorWidget(area, windowController()->colorObjectContextModel(), m_strategy);
    area->addWidget(m_editorWidget);
    area->setCurrentWidget(m_editorWidget);
    area->titleArea()->setCurrentWidget(nullptr);
    area->titleArea()->setVisible(true);
    m_toolBar = new EditRevertDoneToolBar(area->toolArea());

    if (!m_strategy || m_strategy->isWriteProtected()) {
        area->toolArea()->setVisible(false);
        setCompareInksWindowsEnabled(true);
    } else {
        // Without the store of unfinished tasks there is nothing to warn of.
        const IncompleteWorkModel* tasks = incompleteWorkModel();
        if (tasks && tasks->isObjectUsed(m_strategy))
            QMessageBox::warning(m_editorWidget, translateToQString("MESSAGE"),
                                 translateToQString("THERE IS AN UNFINISHED REFINE SPOT COLORS TASK WHICH USES THIS "
                                                    "COLOR STRATEGY. IF YOU CONTINUE EDITING, YOU MAY NOT BE ABLE TO "
                                                    "RESUME THE TASK."),
                                 QMessageBox::Ok);
        m_toolBar->revertAction()->setVisible(true);
        m_toolBar->closeAction()->setVisible(true);
        m_toolBar->setModified(false);
        m_editorWidget->startEditing();
        area->toolArea()->addWidget(m_toolBar);
        area->toolArea()->setCurrentWidget(m_toolBar);
        area->toolArea()->setVisible(true);
        setCompareInksWindowsEnabled(false);
    }
    showNavigatorArea();
    if (MainWindow* main = windowController()->mainWindow()) {
        main->setSearchWidgetVisible(false);
        main->setViewWidgetVisible(false);
    }

    ScopedConnectionStore* store = connectionStore();
    store->add(
        m_editorWidget->model()->modifiedChanged.connect([this](bool modified) { onModifiedChanged(modified); }));
    store->add(m_toolBar->closeRequested.connect([this] { onCloseRequested(); }));
    store->add(m_toolBar->revertRequested.connect([this] { onRevertRequested(); }));
}

void StrategyEditorController::onModifiedChanged(bool modified)
{
    if (m_toolBar)
        m_toolBar->setModified(modified);
}

bool StrategyEditorController::onCloseRequested()
{
    if (!m_editorWidget || !m_editorWidget->save())
        return false;
    contextArea()->titleArea()->setLineVisible(true);
    if (ContextStackWidget* trail = contextArea()->titleArea()->stackWidget())
        trail->refresh();
    showNavigatorArea();
    setCompareInksWindowsEnabled(true);
    if (ContextController* previous = windowController()->previousContext())
        windowController()->activateContext(previous);
    return true;
}

void StrategyEditorController::onRevertRequested()
{
    QMessageBox box;
    box.setText(translateToQString("THE COLOR STRATEGY HAS BEEN MODIFIED."));
    box.setInformativeText(translateToQString("DO YOU WANT TO RESET ALL CHANGES MADE IN THIS EDIT SESSION?"));
    box.setStandardButtons(QMessageBox::Discard | QMessageBox::Cancel);
    box.button(QMessageBox::Discard)->setText(translateToQString("RESET CHANGES"));
    box.setDefaultButton(QMessageBox::Discard);
    // The application's style sheet gives every button a minimum width of
    // its own, so the box sizes its buttons by that and squeezes a longer text.
    QAbstractButton* reset = box.button(QMessageBox::Discard);
    reset->ensurePolished();
    reset->setMinimumWidth(reset->sizeHint().width());
    if (box.exec() == QMessageBox::Discard && m_editorWidget)
        m_editorWidget->revert();
}

bool StrategyEditorController::canLeave()
{
    bool answer = true;
    if (m_editorWidget && m_editorWidget->isModified()) {
        QMessageBox box;
        box.setText(translateToQString("THE COLOR STRATEGY HAS BEEN MODIFIED."));
        box.setInformativeText(translateToQString("DO YOU WANT TO SAVE THE CHANGES MADE IN THIS EDIT SESSION?"));
        box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Save);
        switch (box.exec()) {
        case QMessageBox::Save: answer = m_editorWidget->save(); break;
        case QMessageBox::Cancel: answer = false; break;
        case QMessageBox::Discard:
            m_editorWidget->revert();
            answer = true;
            break;
        default: answer = true; break;
        }
    }
    setCompareInksWindowsEnabled(answer);
    return answer;
}

void StrategyEditorController::deactivate()
{
    ContextController::deactivate();
    ContextArea* area = contextArea();
    discardToolBar(m_toolBar);
    if (m_editorWidget) {
        area->removeWidget(m_editorWidget);
        delete m_editorWidget;
        m_editorWidget = nullptr;
    }
    setCompareInksWindowsEnabled(true);
}
