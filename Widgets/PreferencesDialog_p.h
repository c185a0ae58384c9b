// The two presentations of the preferences dialog: tool-bar icons over
// stacked pages, or tabs. Private to the toolkit.
#pragma once

#include "AppServices/Signals.h"

#include <QWidget>

class PreferencesPane;
class QActionGroup;
class QDialogButtonBox;
class QPushButton;
class QTabWidget;
class QToolBar;
class ResizingStackedLayout;

class PreferencesWidget : public QWidget
{
public:
    explicit PreferencesWidget(QWidget* dialog);
    ~PreferencesWidget() override;

    // The user picked the page at this index.
    boost::signals2::signal<void(int)> paneRequested;

    virtual void addPane(PreferencesPane* pane) = 0;
    virtual void showPane(int index, PreferencesPane* pane) = 0;
    virtual QPushButton* okButton() const { return m_ok; }
    virtual QPushButton* cancelButton() const { return m_cancel; }
    virtual QPushButton* applyButton() const { return m_apply; }

protected:
    // The three buttons, each with its translated key as text and the key as
    // object name; the presentation lays them out.
    void makeButtons();

    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_apply = nullptr;
};

class IconPreferencesWidget : public PreferencesWidget
{
public:
    explicit IconPreferencesWidget(QWidget* dialog);
    ~IconPreferencesWidget() override;

    void addPane(PreferencesPane* pane) override;
    void showPane(int index, PreferencesPane* pane) override;

private:
    void actionToggled(QAction* action, bool on);

    ResizingStackedLayout* m_pages = nullptr;
    QToolBar* m_toolBar = nullptr;
    QActionGroup* m_actions = nullptr;
    bool m_inToggle = false;
};

class TabPreferencesWidget : public PreferencesWidget
{
public:
    explicit TabPreferencesWidget(QWidget* dialog);
    ~TabPreferencesWidget() override;

    void addPane(PreferencesPane* pane) override;
    void showPane(int index, PreferencesPane* pane) override;

private:
    QTabWidget* m_tabs = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};
