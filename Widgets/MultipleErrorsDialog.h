// Reports several problems at once: a message above a list with one row per
// problem (what it concerns, and the error), and buttons the caller adds.
#pragma once

#include "Widgets/ColumnDelegate.h"
#include "Widgets/ItemLists.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPixmap>

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <vector>

class ListQtModel;
class ListView;
class QLabel;
class QPushButton;

class ErrorItem : public ItemModel
{
public:
    // 0 a warning, 1 an error; other kinds are allowed.
    explicit ErrorItem(std::int32_t kind = 0);
    ~ErrorItem() override;

    std::int32_t kind() const { return kind_; }

    virtual QPixmap itemPixmap() const;
    virtual QString itemText() const;
    virtual QPixmap errorPixmap() const;
    virtual QString errorText() const;

private:
    std::int32_t kind_;
};

using ErrorItemPtr = boost::shared_ptr<ErrorItem>;

// The first column: the thing concerned.
class ErrorItemItemColumnDelegate : public ColumnDelegate
{
public:
    // An empty title reads "NAME".
    explicit ErrorItemItemColumnDelegate(const QString& title = QString());
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

// The second column: the error.
class ErrorItemErrorStringColumnDelegate : public ColumnDelegate
{
public:
    // An empty title reads "ERROR".
    explicit ErrorItemErrorStringColumnDelegate(const QString& title = QString());
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

class MultipleErrorsDialog : public QDialog
{
public:
    explicit MultipleErrorsDialog(QWidget* parent = nullptr);
    ~MultipleErrorsDialog() override;

    QPushButton* addButton(QDialogButtonBox::ButtonRole role, const QString& text);
    // The button whose click closed the dialog, or the last one clicked.
    QPushButton* clickedButton() const { return clickedButton_; }
    void setMessage(const QString& text);
    void addError(const ErrorItemPtr& error);
    void addErrors(const std::vector<ErrorItemPtr>& errors);
    void setColumns(const std::vector<boost::shared_ptr<ColumnDelegate>>& columns);

    boost::shared_ptr<ErrorItemItemColumnDelegate> itemColumn() const { return itemColumn_; }
    boost::shared_ptr<ErrorItemErrorStringColumnDelegate> errorColumn() const { return errorColumn_; }
    ListView* view() const { return view_; }
    QLabel* messageLabel() const { return label_; }

private:
    void onButton(QPushButton* button, QDialogButtonBox::ButtonRole role);

    QDialogButtonBox* buttons_;
    QLabel* label_;
    ListView* view_;
    boost::shared_ptr<ListQtModel> model_;
    boost::shared_ptr<ErrorItemItemColumnDelegate> itemColumn_;
    boost::shared_ptr<ErrorItemErrorStringColumnDelegate> errorColumn_;
    QPushButton* clickedButton_ = nullptr;
};
