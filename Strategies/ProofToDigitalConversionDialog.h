// Turns classic colour strategies into digital printing strategies: one row
// per strategy with its name after conversion and the keep-or-delete choice;
// CONVERT ALL converts every row on a worker thread. The dialog deletes
// nothing: the opener refreshes the new names and removes the classic
// strategies it lists.
#pragma once

#include "Widgets/PseudoSegmentedButton.h"

#include <QDialog>
#include <QString>
#include <QWidget>

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class ColorObjectErrorItem;
class ColorObjectModel;
class ColumnDelegate;
class ConvertItemModel;
class ListQtModel;
class ListView;
class Progress;
class QCheckBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QProgressBar;
class QPushButton;
class QStackedLayout;
class QTabWidget;
class QVariant;
template <class T>
class WidgetHolder;
namespace UiExtras {
class BusyIndicator;
}

// The remove button under the conversion list.
class ConvertPlusMinusActionButton : public PseudoSegmentedButton
{
public:
    boost::signals2::signal<void()> removeRequested;

    explicit ConvertPlusMinusActionButton(QWidget* parent);
    ~ConvertPlusMinusActionButton() override;

private:
    void onButtonClicked(int index);
};

// The row of controls under the conversion list; in the dialog only the
// remove button shows.
class ConvertButtonWidget : public QWidget
{
public:
    ConvertButtonWidget();
    ~ConvertButtonWidget() override;

    ConvertPlusMinusActionButton* removeButton() const { return m_removeButton; }
    QPushButton* convertSelectionButton() const { return m_convertSelectionButton; }

private:
    WidgetHolder<QProgressBar>* m_progressHolder;
    QProgressBar* m_progressBar;
    QPushButton* m_convertAllButton;
    QPushButton* m_convertSelectionButton;
    QPushButton* m_cancelButton;
    QWidget* m_cancellingPage;
    UiExtras::BusyIndicator* m_busyIndicator;
    QStackedLayout* m_pages;
    ConvertPlusMinusActionButton* m_removeButton;
};

class ProofToDigitalConversionDialog : public QDialog
{
public:
    ProofToDigitalConversionDialog(QWidget* parent, std::vector<boost::shared_ptr<ColorObjectModel>> strategies);
    ~ProofToDigitalConversionDialog() override;

    // The name after conversion of every row that was tried, in run order.
    const std::vector<std::string>& targetStrategyNames() const { return m_targetStrategyNames; }
    // The converted classic strategies that are neither kept nor protected.
    const std::vector<boost::shared_ptr<ColorObjectModel>>& classicStrategiesToRemove() const
    {
        return m_classicStrategiesToRemove;
    }

    // Gives every row the suffix and the keep flag.
    void applyToAll(const QString& suffix, bool keepClassic);

    void convertAll();
    void removeSelected();
    void updateSelectionState();
    void showSelection(int row, bool multiple);
    void openConversionPreferences();
    void onSingleKeepToggled(bool checked);
    void onMultipleKeepToggled(bool checked);
    int validateConvertedName(const QModelIndex& index, const QVariant& value);
    bool setConvertedName(const QModelIndex& index, const QVariant& value);

    // Runs on the worker thread.
    std::vector<boost::shared_ptr<ColorObjectErrorItem>> convertStrategies(Progress* progress);

    ListView* listView() const { return m_listView; }
    boost::shared_ptr<ListQtModel> listModel() const { return m_listModel; }
    boost::shared_ptr<ConvertItemModel> row(int index) const;
    QTabWidget* tabs() const { return m_tabs; }
    ConvertButtonWidget* buttonRow() const { return m_buttonRow; }
    QStackedLayout* optionPages() const { return m_optionPages; }

private:
    void connectSignals();
    std::vector<int> selectedRows() const;
    bool convertRow(ConvertItemModel& row, QString* error, Progress* rowProgress);

    ListView* m_listView;
    boost::shared_ptr<ListQtModel> m_listModel;
    QTabWidget* m_tabs;
    WidgetHolder<QWidget>* m_optionsPage;
    WidgetHolder<QWidget>* m_compatibilityPage;
    QPushButton* m_preferencesButton;
    QPushButton* m_convertAllButton;
    QPushButton* m_cancelButton;
    ConvertButtonWidget* m_buttonRow;
    boost::shared_ptr<ColumnDelegate> m_nameColumn;
    boost::shared_ptr<ColumnDelegate> m_classicColumn;
    QStackedLayout* m_optionPages;
    QLabel* m_classicNameLabel;
    QLineEdit* m_convertedNameEdit;
    QLabel* m_selectedCountLabel;
    QLineEdit* m_suffixEdit;
    QCheckBox* m_singleKeepBox;
    QCheckBox* m_multipleKeepBox;
    std::vector<std::string> m_targetStrategyNames;
    std::vector<boost::shared_ptr<ColorObjectModel>> m_classicStrategiesToRemove;
};

// The library's save callback: reports to the running conversion's row
// progress and asks to stop (1) once that progress is cancelled.
int conversionProgressCallback(void* strategy, int total, int done);
