// The list of a strategy's spot-colour exceptions: one item per exception
// plus the add row, the list model and view (taking dropped inks), the
// search filter, the columns and the three-button control under the list.
#pragma once

#include "Models/StrategyExceptionTypes.h"
#include "Strategies/ConversionSettingsWidget.h"
#include "Widgets/ColumnDelegate.h"
#include "Widgets/ItemLists.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/ListView.h"
#include "Widgets/PseudoSegmentedButton.h"
#include "Widgets/SortFilterProxyQtModel.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class InkModel;
class Progress;

// What a reload reads of one exception of the strategy, kept apart from the
// item so that a worker thread can read while the list shows the item.
struct ExceptionReading
{
    bool read = false; // values read, and everything else with them
    boost::shared_ptr<InkModel> ink;
    int type = 0;
    std::string optionLabel;
    std::vector<double> values;
    ExceptionMeasuredLab measuredLab;
};

class ExceptionItem : public ItemModel
{
public:
    ExceptionItem(const boost::shared_ptr<ConvertSpotColorsModel>& model, const boost::shared_ptr<InkModel>& ink,
                  int type, const std::string& optionLabel, const std::vector<double>& conversionValues,
                  bool conversionValuesFlag, const ExceptionMeasuredLab& measuredLab);
    ~ExceptionItem() override;

    boost::shared_ptr<InkModel> ink() const { return m_ink; }
    int type() const { return m_type; }
    std::string optionLabel() const { return m_optionLabel; }
    std::vector<double> conversionValues() const { return m_conversionValues; }
    bool conversionValuesFlag() const { return m_conversionValuesFlag; }
    ExceptionMeasuredLab measuredLab() const { return m_measuredLab; }
    boost::shared_ptr<ConvertSpotColorsModel> model() const { return m_model; }

    int exceptionIndex() const;
    // A loaded value above 100 %.
    bool hasDoubleStrike() const;
    // A value in one of the strategy's extra output inks.
    bool hasValuesBeyondProfileInks() const;
    // 0 for types without values, 999.9 when it cannot be computed.
    double deltaE() const;
    bool isMissing() const;
    bool isReadOnly() const;
    // Reads ink, type, option, values and measured Lab of the exception at
    // index; nothing changes when the values cannot be read. valuesLoaded
    // after the call.
    bool loadFromStrategy(int index, Progress* progress);
    // loadFromStrategy for the exception of the item's ink; without one the
    // item stays as it is.
    bool reload(Progress* progress);
    // The two halves of loadFromStrategy: the reading touches only the
    // strategy (any thread), applying only the item (GUI thread).
    ExceptionReading readFromStrategy(int index, Progress* progress) const;
    void apply(const ExceptionReading& reading);

    bool valuesLoaded = true;
    bool isAddRow = false;

private:
    boost::shared_ptr<ConvertSpotColorsModel> m_model;
    boost::shared_ptr<InkModel> m_ink;
    int m_type;
    std::string m_optionLabel;
    std::vector<double> m_conversionValues;
    bool m_conversionValuesFlag;
    ExceptionMeasuredLab m_measuredLab;
    mutable double m_cachedDeltaE = -1.0;
    mutable int m_cachedDeltaEFormula = 0;
};

using ExceptionItemPtr = boost::shared_ptr<ExceptionItem>;

// The placeholder row at the end of the list.
ExceptionItemPtr makeAddRowItem(const boost::shared_ptr<ConvertSpotColorsModel>& model);
// The exception of the strategy at index, with its values unless asked not
// to read them (then valuesLoaded is false); null for an index without ink.
ExceptionItemPtr makeExceptionItem(const boost::shared_ptr<ConvertSpotColorsModel>& model, int index, bool withValues,
                                   Progress* progress);

class ExceptionsListModel : public ListQtModel
{
public:
    explicit ExceptionsListModel(const boost::shared_ptr<ConvertSpotColorsModel>& model);
    ~ExceptionsListModel() override;

    int rowOfInk(const boost::shared_ptr<InkModel>& ink) const;
    ExceptionItemPtr itemAt(int row) const;

private:
    boost::shared_ptr<ConvertSpotColorsModel> m_model;
};

class ExceptionsListView : public ListView
{
public:
    boost::signals2::signal<void(const std::vector<boost::shared_ptr<InkModel>>&)> inksDropped;

    ExceptionsListView(QWidget* parent, const boost::shared_ptr<ConvertSpotColorsModel>& model);
    ~ExceptionsListView() override;

    // The inks of the drag that may become exceptions, in drag order.
    std::vector<boost::shared_ptr<InkModel>> acceptableInks(const QMimeData* data) const;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    boost::shared_ptr<ConvertSpotColorsModel> m_model;
};

class ExceptionItemFilterDelegate : public FilterDelegate
{
public:
    bool acceptsRow(QAbstractItemModel* sourceModel, int sourceRow, const QModelIndex& sourceParent) const override;
    bool isInactive() const override { return searchText.isEmpty(); }
    bool accepts(const ExceptionItemPtr& item) const;

    QString searchText;
};

// What every exception column shares: missing inks greyed and not
// editable, the add row not selectable and always last.
class ExceptionItemColumnDelegate : public ColumnDelegate
{
public:
    void flags(const QModelIndex& index, Qt::ItemFlags& flags) const override;
    int lessThan(const QModelIndex& left, const QModelIndex& right, int groupOrder, int sortOrder) const override;
    QVariant defaultData(const QModelIndex& index, int role) const override;

    static ExceptionItemPtr itemOf(const QModelIndex& index);
};

class InkColorColumnDelegate : public ExceptionItemColumnDelegate
{
public:
    InkColorColumnDelegate();
    QAbstractItemDelegate* createItemDelegate(QWidget* view) override;
    int compare(const QModelIndex& left, const QModelIndex& right) const override;
};

// Edits go to the data setter the widget installs.
class InkNameColumnDelegate : public ExceptionItemColumnDelegate
{
public:
    InkNameColumnDelegate();
    void flags(const QModelIndex& index, Qt::ItemFlags& flags) const override;
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

// The ink-book and type cells show a drop-down arrow while they can be changed.
class DropDownColumnDelegate : public ExceptionItemColumnDelegate
{
public:
    DropDownColumnDelegate(ListView* view, int column, const char* title);
    QVariant defaultData(const QModelIndex& index, int role) const override;

protected:
    virtual QString text(const ExceptionItem& item) const = 0;

private:
    ListView* m_view;
    int m_column;
};

class InkBookNameColumnDelegate : public DropDownColumnDelegate
{
public:
    explicit InkBookNameColumnDelegate(ListView* view);

protected:
    QString text(const ExceptionItem& item) const override;
};

class ExceptionTypeColumnDelegate : public DropDownColumnDelegate
{
public:
    explicit ExceptionTypeColumnDelegate(ListView* view);

protected:
    QString text(const ExceptionItem& item) const override;
};

class ChannelColumnDelegate : public ExceptionItemColumnDelegate
{
public:
    ChannelColumnDelegate(int channelIndex, const std::string& channelName);
    void flags(const QModelIndex& index, Qt::ItemFlags& flags) const override;
    bool setData(QAbstractItemModel* model, const QModelIndex& index, const QVariant& value, int role) override;
    QAbstractItemDelegate* createItemDelegate(QWidget* view) override;
    QVariant defaultData(const QModelIndex& index, int role) const override;
    int compare(const QModelIndex& left, const QModelIndex& right) const override;

    const int channelIndex;
};

class DeltaEColumnDelegate : public ExceptionItemColumnDelegate
{
public:
    DeltaEColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
    int compare(const QModelIndex& left, const QModelIndex& right) const override;
};

class InfoColumnDelegate : public ExceptionItemColumnDelegate
{
public:
    InfoColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

// The filler column at the end of the exceptions list.
class DummyColumnDelegate : public ExceptionItemColumnDelegate
{
public:
    DummyColumnDelegate();
};

// Plus (add an ink), minus (delete the selected exceptions) and the action
// menu button; all disabled until the exceptions tab enables them.
class ConversionActionButton : public PseudoSegmentedButton
{
public:
    explicit ConversionActionButton(QWidget* parent);
    ~ConversionActionButton() override;
};
