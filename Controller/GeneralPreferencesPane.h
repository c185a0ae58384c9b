// The "GENERAL" page of the preferences dialog: a side list of sub-panes,
// each editing a small group of general, colour-settings or logging
// preferences. All sub-panes load when the pane is added and save, in list
// order, when the dialog is accepted after the pane was shown.
#pragma once

#include "Widgets/PreferencesDialog.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class DefaultSourceListModel;
class GeneralPreferencesPane;
class QComboBox;
class QItemSelection;
class QStackedWidget;
class SourceListView;

class GeneralPreferencesSubPane : public QWidget
{
public:
    explicit GeneralPreferencesSubPane(GeneralPreferencesPane* pane);
    ~GeneralPreferencesSubPane() override;

    virtual void load() = 0;
    virtual void save() = 0;

    GeneralPreferencesPane* pane() const { return m_pane; }
    // The current item's text as UTF-8; empty without a current item.
    static std::string currentComboText(const QComboBox* combo);

private:
    GeneralPreferencesPane* m_pane;
};

class GeneralPreferencesPane : public PreferencesPane
{
public:
    explicit GeneralPreferencesPane(PreferencesDialog* dialog);
    ~GeneralPreferencesPane() override;

    void addSubPane(const QString& title, GeneralPreferencesSubPane* subPane);
    void onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);

    void load() override;
    void save() override;

    SourceListView* sideList() const { return m_sideList; }
    QStackedWidget* stack() const { return m_stack; }

private:
    SourceListView* m_sideList;
    boost::shared_ptr<DefaultSourceListModel> m_model;
    QStackedWidget* m_stack;
    std::vector<GeneralPreferencesSubPane*> m_subPanes;
};
