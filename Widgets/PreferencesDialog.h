// A dialog of preference pages ("panes"): the user switches between them,
// and OK saves or CANCEL discards every pane that was shown, as a whole. It
// knows nothing about settings; it calls the panes' hooks at fixed moments.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <QString>

#include <set>
#include <vector>

class PreferencesDialog;
class PreferencesWidget;

class PreferencesPane : public QWidget
{
public:
    PreferencesPane(QWidget* parent, const QString& title, int id, const QPixmap& icon);
    ~PreferencesPane() override;

    QPixmap icon() const { return m_icon; }
    QString title() const { return m_title; }
    int id() const { return m_id; }
    PreferencesDialog* dialog() const { return m_dialog; }

    // Each time the dialog makes the pane current.
    virtual void onShown();
    // Once, when the dialog adds the pane: fill the widgets from the settings.
    virtual void load();
    // When the user confirms: write the widgets into the settings.
    virtual void save();
    // When the user discards.
    virtual void cancel();

private:
    friend class PreferencesDialog;

    PreferencesDialog* m_dialog = nullptr;
    QPixmap m_icon;
    QString m_title;
    int m_id = 0;
};

class PreferencesDialog : public QDialog
{
public:
    enum Style {
        TabStyle = 0,
        IconStyle = 1
    };

    // Style 1 shows the panes as tool-bar icons over stacked pages, any
    // other value as tabs.
    PreferencesDialog(QWidget* parent, int style);
    ~PreferencesDialog() override;

    // Adds and loads the pane; the first pane becomes current. Null is ignored.
    void addPane(PreferencesPane* pane);
    PreferencesPane* paneById(int id) const;
    PreferencesPane* paneAt(int index) const;
    PreferencesPane* currentPane() const;
    int currentIndex() const { return m_currentIndex; }
    int paneCount() const { return static_cast<int>(m_panes.size()); }

    void setCurrentPane(int index);
    void setCurrentPane(PreferencesPane* pane);

    void accept() override;
    void reject() override;

    virtual void saveVisitedPanes();
    virtual void applyCurrentPane();
    virtual void cancelVisitedPanes();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void animateTo(PreferencesPane* next, PreferencesPane* previous);

    PreferencesWidget* m_presentation = nullptr;
    std::vector<PreferencesPane*> m_panes;
    int m_currentIndex = -1;
    std::set<PreferencesPane*> m_visitedPanes;
    bool m_animating = false;
};
