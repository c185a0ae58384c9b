#include "Widgets/MultipleErrorsDialog.h"

#include "AppServices/SignalForwarding.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/ListView.h"
#include "Widgets/Style.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Keeps header titles in line with columns that show icons.
QPixmap emptyHeaderIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// The row's error item, or null for indexes the columns do not answer.
const ErrorItem* errorItemOf(const QModelIndex& index, int role)
{
    if (index.row() < 0 || index.column() < 0 || !index.model())
        return nullptr;
    if (role != Qt::DisplayRole && role != Qt::DecorationRole)
        return nullptr;
    const ItemModelPtr item = index.data(ItemModelRole).value<ItemModelPtr>();
    return dynamic_cast<const ErrorItem*>(item.get());
}

} // namespace

ErrorItem::ErrorItem(std::int32_t kind) : kind_(kind) {}

ErrorItem::~ErrorItem() = default;

QPixmap ErrorItem::itemPixmap() const { return QPixmap(); }

QString ErrorItem::itemText() const { return QString(); }

QPixmap ErrorItem::errorPixmap() const { return QPixmap(); }

QString ErrorItem::errorText() const { return QString(); }

ErrorItemItemColumnDelegate::ErrorItemItemColumnDelegate(const QString& title)
{
    setTitle(title.isEmpty() ? translate("NAME") : title);
    setWidth(200);
    setHeaderPixmap(emptyHeaderIcon(), 7, false);
}

QVariant ErrorItemItemColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const ErrorItem* error = errorItemOf(index, role);
    if (!error)
        return ColumnDelegate::defaultData(index, role);
    if (role == Qt::DecorationRole)
        return QVariant::fromValue(error->itemPixmap());
    return error->itemText();
}

ErrorItemErrorStringColumnDelegate::ErrorItemErrorStringColumnDelegate(const QString& title)
{
    setTitle(title.isEmpty() ? translate("ERROR") : title);
    setWidth(300);
    setHeaderPixmap(emptyHeaderIcon(), 7, false);
}

QVariant ErrorItemErrorStringColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const ErrorItem* error = errorItemOf(index, role);
    if (!error)
        return ColumnDelegate::defaultData(index, role);
    if (role == Qt::DecorationRole)
        return QVariant::fromValue(error->errorPixmap());
    return error->errorText();
}

MultipleErrorsDialog::MultipleErrorsDialog(QWidget* parent)
    : QDialog(parent), buttons_(new QDialogButtonBox(this)), label_(new QLabel(this)), view_(new ListView(this)),
      model_(new ListQtModel(0)), itemColumn_(new ErrorItemItemColumnDelegate),
      errorColumn_(new ErrorItemErrorStringColumnDelegate)
{
    view_->setFrameStyle(QFrame::Box);
    model_->setColumns({itemColumn_, errorColumn_});
    view_->setModel(model_);
    view_->fitWidthToColumns(0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(view_);
    layout->addWidget(buttons_);
}

MultipleErrorsDialog::~MultipleErrorsDialog()
{
    // The view goes first: it still watches the model and its columns.
    delete view_;
    view_ = nullptr;
    itemColumn_.reset();
    errorColumn_.reset();
    model_.reset();
}

QPushButton* MultipleErrorsDialog::addButton(QDialogButtonBox::ButtonRole role, const QString& text)
{
    QPushButton* button = buttons_->addButton(text, role);
    sigfwd::connect(button, &QPushButton::clicked, this, [this, button, role] { onButton(button, role); });
    return button;
}

void MultipleErrorsDialog::onButton(QPushButton* button, QDialogButtonBox::ButtonRole role)
{
    clickedButton_ = button;
    if (role == QDialogButtonBox::AcceptRole)
        accept();
    else if (role == QDialogButtonBox::RejectRole)
        reject();
}

void MultipleErrorsDialog::setMessage(const QString& text) { label_->setText(text); }

void MultipleErrorsDialog::addError(const ErrorItemPtr& error)
{
    if (error)
        model_->appendItem(error);
}

void MultipleErrorsDialog::addErrors(const std::vector<ErrorItemPtr>& errors)
{
    std::vector<ItemModelPtr> items;
    for (const auto& error : errors)
        if (error)
            items.push_back(error);
    if (!items.empty())
        model_->insertItems(model_->size(), items);
}

void MultipleErrorsDialog::setColumns(const std::vector<boost::shared_ptr<ColumnDelegate>>& columns)
{
    model_->setColumns(columns);
    view_->fitWidthToColumns(0);
}
