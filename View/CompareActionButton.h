// Two tool-bar buttons of the ink-book and digital-press explorers that also
// take colour objects dropped on them: the compare button (inks, and a menu
// of the open ink comparisons) and the print-ink-book button (ink-book
// entries, ink books and inks). What was dropped is reported to the owner of
// the tool bar.
#pragma once

#include "Widgets/ToolBarWidgetAction.h"
#include "AppServices/Signals.h"

#include <boost/shared_ptr.hpp>

#include <vector>

class InkBookEntryModel;
class InkBookModel;
class InkModel;
class QActionGroup;
class QMenu;
class QMimeData;

// What the compare menu shows of the open ink comparisons; the program's
// comparison control answers it.
class InkComparisonMenuSource
{
public:
    virtual ~InkComparisonMenuSource();
    // The control's "LOAD" and "CLOSE ALL" actions; null ones are left out.
    virtual QAction* loadAction() = 0;
    virtual QAction* closeAllAction() = 0;
    virtual std::vector<int> comparisonIds() = 0;
    // The comparison whose window is the checked one; -1 for none.
    virtual int currentComparison() = 0;
    // The translation of "COMPARE INKS (%1)" with id + 1.
    virtual QString comparisonTitle(int id);
};

class CompareActionButton : public ToolBarActionButton
{
public:
    CompareActionButton(QAction* action, QWidget* parent);
    ~CompareActionButton() override;

    boost::signals2::signal<void(const std::vector<boost::shared_ptr<InkModel>>&)> inksDropped;
    boost::signals2::signal<void()> newComparisonRequested;
    boost::signals2::signal<void(int)> comparisonSelected;

    // Without a source the menu offers only "NEW WINDOW".
    void setComparisonSource(InkComparisonMenuSource* source) { m_source = source; }
    QMenu* dropDownMenu() const { return m_menu; }

    // The inks of the keys (an entry's ink for an ink-book entry); true
    // when there is at least one.
    static bool inksFromMimeData(const QMimeData* data, std::vector<boost::shared_ptr<InkModel>>& inks);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void rebuildMenu();

    QMenu* m_menu;
    QAction* m_newWindow;
    QActionGroup* m_group = nullptr;
    std::vector<QMetaObject::Connection> m_entryConnections;
    InkComparisonMenuSource* m_source = nullptr;
};

class PrintInkBookActionButton : public ToolBarActionButton
{
public:
    PrintInkBookActionButton(QAction* action, QWidget* parent);
    ~PrintInkBookActionButton() override;

    boost::signals2::signal<void(const std::vector<boost::shared_ptr<InkBookEntryModel>>&)> inkBookEntriesDropped;
    boost::signals2::signal<void(const std::vector<boost::shared_ptr<InkModel>>&)> inksDropped;
    boost::signals2::signal<void(const std::vector<boost::shared_ptr<InkBookModel>>&)> inkBooksDropped;

    static bool objectsFromMimeData(const QMimeData* data, std::vector<boost::shared_ptr<InkBookModel>>& books,
                                    std::vector<boost::shared_ptr<InkModel>>& inks,
                                    std::vector<boost::shared_ptr<InkBookEntryModel>>& entries);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

CompareActionButton* createCompareActionButton(QAction* action, QWidget* parent);
PrintInkBookActionButton* createPrintInkBookActionButton(QAction* action, QWidget* parent);
