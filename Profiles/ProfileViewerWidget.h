// What the profile viewer shows of an opened profile: a title, the gamut
// (or, for a profile not fully set up, a panel saying so), the information
// form and the inks; and its tool bar with the profile verbs.
#pragma once

#include "View/ContextToolBar.h"

#include <QFrame>
#include <QWidget>

#include <boost/shared_ptr.hpp>

class Controller;
class InksListWidget;
class ProfileInfoWidget;
class ProfileModel;
class QLabel;
class QStackedWidget;
class TwoDViewer;

class ProfileUnderConstructionWidget : public QFrame
{
public:
    explicit ProfileUnderConstructionWidget(QWidget* parent);
    ~ProfileUnderConstructionWidget() override;

    // The message for an extended-gamut profile; empty for any other.
    void setProfile(const boost::shared_ptr<ProfileModel>& profile);
    QLabel* messageLabel() const { return m_message; }

private:
    QLabel* m_message;
};

class ProfileViewerWidget : public QWidget
{
public:
    // Loads the profile at once under a modal progress dialog.
    ProfileViewerWidget(QWidget* parent, const boost::shared_ptr<ProfileModel>& profile);
    ~ProfileViewerWidget() override;

    QStackedWidget* stack() const { return m_stack; }
    TwoDViewer* viewer() const { return m_viewer; }
    ProfileUnderConstructionWidget* underConstruction() const { return m_underConstruction; }
    ProfileInfoWidget* infoWidget() const { return m_info; }
    InksListWidget* inksList() const { return m_inks; }

private:
    void load(const boost::shared_ptr<ProfileModel>& profile);

    boost::shared_ptr<ProfileModel> m_profile;
    QStackedWidget* m_stack;
    ProfileUnderConstructionWidget* m_underConstruction;
    TwoDViewer* m_viewer;
    ProfileInfoWidget* m_info;
    QWidget* m_infoPanel;
    InksListWidget* m_inks;
};

class ProfileInfoToolBar : public DoneToolBar
{
public:
    ProfileInfoToolBar(QWidget* parent, Controller* controller);
    ~ProfileInfoToolBar() override;

    // Rebuilds the tool bar's actions for the profile.
    void setProfile(const boost::shared_ptr<ProfileModel>& profile);

private:
    Controller* m_controller;
};
