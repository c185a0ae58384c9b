// The two presentations of the preferences dialog: tool-bar icons over
// stacked pages, or tabs. Private to the toolkit.
#pragma once

#include <QWidget>

#include <boost/signals2/signal.hpp>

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
    virtual QPushButton* okButton() const = 0;
    virtual QPushButton* cancelButton() const = 0;
    virtual QPushButton* applyButton() const = 0;

protected:
    // A button made from a key: translated text, the key as object name.
    QPushButton* makeButton(const char* key);
};

class IconPreferencesWidget : public PreferencesWidget
{
public:
    explicit IconPreferencesWidget(QWidget* dialog);
    ~IconPreferencesWidget() override;

    void addPane(PreferencesPane* pane) override;
    void showPane(int index, PreferencesPane* pane) override;
    QPushButton* okButton() const override { return m_ok; }
    QPushButton* cancelButton() const override { return m_cancel; }
    QPushButton* applyButton() const override { return m_apply; }

private:
    void actionToggled(QAction* action, bool on);

    ResizingStackedLayout* m_pages = nullptr;
    QToolBar* m_toolBar = nullptr;
    QActionGroup* m_actions = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_apply = nullptr;
    bool m_inToggle = false;
};

class TabPreferencesWidget : public PreferencesWidget
{
public:
    explicit TabPreferencesWidget(QWidget* dialog);
    ~TabPreferencesWidget() override;

    void addPane(PreferencesPane* pane) override;
    void showPane(int index, PreferencesPane* pane) override;
    QPushButton* okButton() const override { return m_ok; }
    QPushButton* cancelButton() const override { return m_cancel; }
    QPushButton* applyButton() const override { return m_apply; }

private:
    QTabWidget* m_tabs = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_apply = nullptr;
};
