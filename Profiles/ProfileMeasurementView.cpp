// The profile measurement view: its tool bar, its widget and the context
// that saves or reverts the edit session.
#include "Profiles/ProfileMeasurementView.h"

#include "AppServices/SignalForwarding.h"
#include "Controller/ActionBroker.h"
#include "Controller/ContextArea.h"
#include "Controller/NavigatorArea.h"
#include "Controller/WindowController.h"
#include "Models/ProfileModel.h"
#include "Profiles/CheckMeasurementsWidget.h"
#include "Profiles/ProfileMeasurementEditSession.h"
#include "View/ColorObjectItem.h"
#include "View/LibrarySectionLists.h"
#include "View/MainWindow.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"
#include "Widgets/LayoutHelpers.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>

ProfileMeasurementViewToolBar::ProfileMeasurementViewToolBar(QWidget* parent) : DoneToolBar(parent, false)
{
    m_revert = newPushButton(TranslatedText(std::string("REVERT")), this);
    m_revert->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    m_revertAction = addWidget(m_revert);
    m_export = newPushButton(TranslatedText(std::string("EXPORT UNSYNCHRONIZED Data...")), this);
    m_export->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    addWidget(new StrutWidget(this, Qt::Horizontal, 15));
    m_exportAction = addWidget(m_export);
    addDoneButton();
    setDoneButtonText(translateToQString("CLOSE"));
    setModified(false);
    setExportEnabled(false);
    sigfwd::connect(m_revert, &QPushButton::clicked, this, [this] {
        revertClicked();
        setDoneButtonText(translateToQString("CLOSE"));
    });
    sigfwd::connect(m_export, &QPushButton::clicked, this, [this] { exportClicked(); });
}

ProfileMeasurementViewToolBar::~ProfileMeasurementViewToolBar() = default;

void ProfileMeasurementViewToolBar::setModified(bool modified)
{
    m_modified = modified;
    setDoneButtonText(translateToQString(modified ? "SAVE AND CLOSE" : "CLOSE"));
    m_revert->setEnabled(modified);
    m_revertAction->setVisible(modified);
}

void ProfileMeasurementViewToolBar::setExportEnabled(bool enabled)
{
    m_export->setEnabled(enabled);
    m_exportAction->setVisible(enabled);
}

ProfileMeasurementViewWidget::ProfileMeasurementViewWidget(
    QWidget* parent, const boost::shared_ptr<ProfileMeasurementEditSession>& session)
    : QWidget(parent), m_session(session)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const boost::shared_ptr<ProfileModel> profile = session->profile();
    std::string title = profile->chartName();
    if (title.empty())
        title = profile->name();
    m_check =
        new CheckMeasurementsWidget(this, profile->inkSetNumber(), title, profileMeasurementModel(profile), 1, session);
    layout->addWidget(m_check);
    m_check->reset();
}

ProfileMeasurementViewWidget::~ProfileMeasurementViewWidget() = default;

ProfileMeasurementViewController::ProfileMeasurementViewController(Controller* parent) : ContextController(parent) {}

ProfileMeasurementViewController::~ProfileMeasurementViewController() { removeWidgets(); }

std::string ProfileMeasurementViewController::title() const
{
    return translateToQString("MEASUREMENT VIEW").toStdString();
}

QPixmap ProfileMeasurementViewController::smallIcon() const
{
    return m_profile ? ColorObjectItem(m_profile).smallIconPixmap()
                     : QPixmap(QStringLiteral(":/SmallProfileIcon-Vantrel.png"));
}

int ProfileMeasurementViewController::librarySection() const { return ProfilesSection; }

void ProfileMeasurementViewController::attachViews()
{
    ContextController::attachViews();
    removeWidgets();
    ContextArea* area = contextArea();
    area->titleArea()->show();
    m_session.reset(new ProfileMeasurementEditSession(m_profile));
    m_widget = new ProfileMeasurementViewWidget(area, m_session);
    area->addWidget(m_widget);
    area->setCurrentWidget(m_widget);
    setContextWidget(m_widget);
    m_toolBar = new ProfileMeasurementViewToolBar(area->toolArea());
    area->toolArea()->addWidget(m_toolBar);
    area->toolArea()->setCurrentWidget(m_toolBar);
    setToolBar(m_toolBar);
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
    connectionStore()->add(m_toolBar->done.connect([this] { saveAndClose(); }));
    connectionStore()->add(m_toolBar->revertClicked.connect([this] { revertChanges(); }));
    connectionStore()->add(m_session->modifiedChanged.connect([this](bool modified) { onModifiedChanged(modified); }));
}

void ProfileMeasurementViewController::onModifiedChanged(bool modified)
{
    if (m_toolBar)
        m_toolBar->setModified(modified);
}

void ProfileMeasurementViewController::saveAndClose()
{
    try {
        if (m_session)
            m_session->save();
    } catch (const std::exception& e) {
        QMessageBox::warning(m_widget, translateToQString("MESSAGE"),
                             translateToQString("ERROR SAVING PROFILE: %1").arg(QString::fromUtf8(e.what())),
                             QMessageBox::Ok);
    }
    WindowController* window = windowController();
    window->activateContext(window->previousContext());
}

void ProfileMeasurementViewController::revertChanges()
{
    try {
        // On the view's window, not at the screen's corner.
        QMessageBox box(m_widget);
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
        if (box.exec() == QMessageBox::Discard && m_session)
            m_session->revert();
    } catch (const std::exception& e) {
        QMessageBox::warning(m_widget, translateToQString("MESSAGE"),
                             translateToQString("ERROR REVERTING PROFILE: %1").arg(QString::fromUtf8(e.what())),
                             QMessageBox::Ok);
    }
}

bool ProfileMeasurementViewController::canLeave()
{
    if (!m_session || !m_session->isModified())
        return true;
    QMessageBox box(m_widget);
    box.setText(translateToQString("THE PROFILE HAS BEEN MODIFIED."));
    box.setInformativeText(translateToQString("DO YOU WANT TO SAVE THE CHANGES MADE IN THIS EDIT SESSION?"));
    box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Save);
    box.setMinimumWidth(250);
    switch (box.exec()) {
    case QMessageBox::Save:
        // Saving here, not through saveAndClose: the window is already on
        // its way to the next context.
        try {
            m_session->save();
        } catch (const std::exception& e) {
            QMessageBox::warning(m_widget, translateToQString("MESSAGE"),
                                 translateToQString("ERROR SAVING PROFILE: %1").arg(QString::fromUtf8(e.what())),
                                 QMessageBox::Ok);
            return false;
        }
        return true;
    case QMessageBox::Cancel: return false;
    default: return true;
    }
}

void ProfileMeasurementViewController::deactivate()
{
    ContextController::deactivate();
    removeWidgets();
    m_session.reset();
}

void ProfileMeasurementViewController::removeWidgets()
{
    discardToolBar(m_toolBar);
    if (m_widget) {
        if (windowController())
            contextArea()->removeWidget(m_widget);
        if (contextWidget() == m_widget)
            setContextWidget(nullptr);
        delete m_widget;
        m_widget = nullptr;
    }
}
