// The window of one compare-inks session: the colour-difference formula,
// the list of ink pairs and the action button with the window's menu.
#pragma once

#include <QDialog>

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class ColorObjectModel;
class DeltaEFormulaComboBox;
class InksCompareListView;
class InksComparePairListModel;
class InksCompareSession;
class InkModel;
class PopupMenu;
class PseudoSegmentedButton;
class QAction;
class QDropEvent;
struct ColorObjectsSelectorContext;
namespace Measure {
class Measurement;
}

class InksCompareWidget : public QDialog
{
public:
    explicit InksCompareWidget(const boost::shared_ptr<InksCompareSession>& session);
    ~InksCompareWidget() override;

    QAction* windowAction() const { return m_windowAction; }
    boost::shared_ptr<InksComparePairListModel> pairModel() const { return m_pairModel; }
    InksCompareListView* listView() const { return m_listView; }
    DeltaEFormulaComboBox* formulaComboBox() const { return m_formulaComboBox; }
    PopupMenu* actionsMenu() const { return m_actionsMenu; }

    // New pairs before the trailing empty one, selected and scrolled to.
    void addInks(const std::vector<boost::shared_ptr<ColorObjectModel>>& inks);
    void onMeasurement(const Measure::Measurement& measurement, const std::string& text);
    // The window action's text and the window title.
    void setSessionTitle(const QString& title);
    // The translation of "UNTITLED MEASUREMENT", numbered " (n)" from 2 when
    // an item already shows it.
    QString nextMeasurementName() const;
    // Fills the menu as it is shown on a click of the action button.
    void fillActionsMenu();

    enum Command {
        AddInk,
        AddNewMeasurement,
        ClearSelectedInks,
        ClearAllInks,
        ReplaceInk,
        RenameInk,
        ReplaceInkWithMeasurement,
        AddLabInk,
        Save,
        Load,
        CommandCount
    };
    QAction* command(Command c) const { return m_commands[c]; }

    void onAddInk();
    void onAddNewMeasurement();
    void onClearSelectedInks();
    void onClearAllInks();
    void onReplaceInk();
    void onRenameInk();
    void onReplaceInkWithMeasurement();
    void onAddLabInk();
    void onSave();
    void onLoad();
    void onFormulaChanged();
    void onInkDropped(const boost::shared_ptr<InkModel>& ink, QDropEvent* event, const QVariant& name,
                      const QVariant& measured, const QVariant& lab, const QVariant& hasName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QModelIndex targetIndex() const;
    QModelIndex singleSelectedIndex() const;
    std::vector<boost::shared_ptr<InkModel>> chooseInks(bool withContext);
    // Fills the item of index from a measurement; false when no ink came of it.
    bool putMeasurement(const QModelIndex& index, const Measure::Measurement& measurement);
    bool measureInto(const QModelIndex& index, const char* title);
    void showActionsMenu();
    // Removes the window's actions from the application and tells the
    // session, once.
    void detachFromSession();
    void repaintList();

    QWidget* m_mainWindow;
    Qt::WindowFlags m_flags;
    bool m_reparenting = false;
    boost::shared_ptr<InksCompareSession> m_session;
    QAction* m_windowAction;
    DeltaEFormulaComboBox* m_formulaComboBox;
    boost::shared_ptr<InksComparePairListModel> m_pairModel;
    InksCompareListView* m_listView;
    PseudoSegmentedButton* m_actionButton;
    PopupMenu* m_actionsMenu;
    QAction* m_commands[CommandCount];
    boost::shared_ptr<ColorObjectsSelectorContext> m_selectorContext;
};
