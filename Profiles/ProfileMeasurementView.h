// The measurement view of a profile: a context of the main window that
// shows the profile's measurements in the check-measurements widget, with
// save, revert and the questions on leaving.
#pragma once

#include "Controller/ContextController.h"
#include "View/ContextToolBar.h"

#include <boost/shared_ptr.hpp>

class CheckMeasurementsWidget;
class ProfileMeasurementEditSession;
class ProfileModel;
class QPushButton;

class ProfileMeasurementViewToolBar : public DoneToolBar
{
public:
    boost::signals2::signal<void()> revertClicked;
    boost::signals2::signal<void()> exportClicked;

    explicit ProfileMeasurementViewToolBar(QWidget* parent);
    ~ProfileMeasurementViewToolBar() override;

    // Modified: "SAVE AND CLOSE" and REVERT shown; clean: "CLOSE".
    void setModified(bool modified);
    void setExportEnabled(bool enabled);
    bool isModified() const { return m_modified; }
    QPushButton* revertButton() const { return m_revert; }
    QPushButton* exportButton() const { return m_export; }

private:
    bool m_modified = false;
    QPushButton* m_revert;
    QAction* m_revertAction;
    QPushButton* m_export;
    QAction* m_exportAction;
};

class ProfileMeasurementViewWidget : public QWidget
{
public:
    ProfileMeasurementViewWidget(QWidget* parent, const boost::shared_ptr<ProfileMeasurementEditSession>& session);
    ~ProfileMeasurementViewWidget() override;

    CheckMeasurementsWidget* checkWidget() const { return m_check; }

private:
    boost::shared_ptr<ProfileMeasurementEditSession> m_session;
    CheckMeasurementsWidget* m_check;
};

class ProfileMeasurementViewController : public ContextController
{
public:
    explicit ProfileMeasurementViewController(Controller* parent);
    ~ProfileMeasurementViewController() override;

    void setProfile(const boost::shared_ptr<ProfileModel>& profile) { m_profile = profile; }
    boost::shared_ptr<ProfileModel> profile() const { return m_profile; }

    std::string title() const override;
    QPixmap smallIcon() const override;
    void attachViews() override;
    bool canLeave() override;
    void deactivate() override;
    int librarySection() const override;

    void saveAndClose();
    void revertChanges();
    void onModifiedChanged(bool modified);

    boost::shared_ptr<ProfileMeasurementEditSession> session() const { return m_session; }
    ProfileMeasurementViewWidget* viewWidget() const { return m_widget; }
    ProfileMeasurementViewToolBar* measurementToolBar() const { return m_toolBar; }

private:
    void removeWidgets();

    boost::shared_ptr<ProfileModel> m_profile;
    boost::shared_ptr<ProfileMeasurementEditSession> m_session;
    ProfileMeasurementViewWidget* m_widget = nullptr;
    ProfileMeasurementViewToolBar* m_toolBar = nullptr;
};
