// Picks one colour object to associate with what the caller works on (the
// proofer of a strategy, a press configuration of a strategy, ...): a
// message, an optional collection chooser, the candidates, an optional
// check box that hides the candidates that do not fit, and a warning when
// that leaves none.
#pragma once

#include "View/ColorObjectListView.h"

#include <QDialog>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include <vector>

class ColorObjectComboBox;
class ColorObjectFilteredGroupModel;
class ColorObjectListQtModel;
class ColorObjectListView;
class ColorObjectModel;
class ColorObjectWithChildrenModel;
class ColumnDelegate;
class LineWidget;
class QCheckBox;
class QLabel;
class QPushButton;
class WarningWidget;

class SelectAssociateColorObjectDialog : public QDialog
{
public:
    // True for the objects that fit.
    using Filter = boost::function<bool(const boost::shared_ptr<ColorObjectModel>&)>;
    using Columns = std::vector<boost::shared_ptr<ColumnDelegate>>;

    explicit SelectAssociateColorObjectDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~SelectAssociateColorObjectDialog() override;

    void setMessageText(const QString& text);
    // The note shows only with a text.
    void setNoteText(const QString& text);
    // One list: the collection's children.
    void setCandidateGroup(const boost::shared_ptr<ColorObjectWithChildrenModel>& collection);
    // A combo box chooses one of the collection's children; the list shows
    // the chosen one's children.
    void setGroupChoice(const boost::shared_ptr<ColorObjectWithChildrenModel>& collection, const QString& comboLabel,
                        const QString& listLabel);
    // Checking it at once applies the filter: set the collection first.
    void setFilterOption(const Filter& filter, const QString& checkBoxText, bool checked, const QString& noMatchWarning,
                         bool visible, const QString& toolTip);
    // Objects the item filter answers true for stay listed but cannot be chosen.
    void setItemFilter(const ColorObjectItemFilter& filter);
    // The caller's columns, followed by a spacer.
    void setColumns(const Columns& columns);
    void setSortColumn(int column);
    // The collection the combo box shows at first, without a preferred associate.
    void setCurrentAssociate(const boost::shared_ptr<ColorObjectModel>& associate);
    // The object to preselect.
    void setPreferredAssociate(const boost::shared_ptr<ColorObjectModel>& associate);

    // Null unless exactly one row is selected.
    boost::shared_ptr<ColorObjectModel> selectedColorObject() const;
    // Null unless the dialog is accepted.
    boost::shared_ptr<ColorObjectModel> execForSelection();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void onComboIndexChanged(int index);
    void onFilterToggled(bool checked);
    void onSelectionChanged();
    void applySortColumn();
    void updateWarning();
    bool filterApplies() const;
    // Selects the first row of the object; false when no row holds it.
    // A row the item filter disables is not selected.
    void selectRowOf(const boost::shared_ptr<ColorObjectModel>& object);

    int m_sortColumn = -1;
    Columns m_columns;
    boost::shared_ptr<ColorObjectModel> m_currentAssociate;
    boost::shared_ptr<ColorObjectModel> m_preferredAssociate;
    boost::shared_ptr<ColorObjectWithChildrenModel> m_comboSource;
    Filter m_filter;
    QString m_noMatchWarning;
    QLabel* m_messageLabel;
    LineWidget* m_line;
    QLabel* m_comboLabel;
    ColorObjectComboBox* m_comboBox;
    QLabel* m_listLabel;
    ColorObjectListView* m_list;
    boost::shared_ptr<ColorObjectListQtModel> m_listModel;
    boost::shared_ptr<ColorObjectFilteredGroupModel> m_candidateGroup;
    QLabel* m_noteLabel;
    QCheckBox* m_filterCheckBox;
    WarningWidget* m_warning;
    QPushButton* m_selectButton;
    QPushButton* m_cancelButton;
    boost::signals2::scoped_connection m_selectionConnection;
};
