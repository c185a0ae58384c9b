#include "ExportDialog.h"

#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "Widgets/ColumnDelegate.h"
#include "Widgets/ItemLists.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/ListView.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>

namespace {

class ReportExportErrorItem : public ItemModel
{
public:
    explicit ReportExportErrorItem(const AbstractExporterPtr& exporter) : exporter(exporter) {}

    AbstractExporterPtr exporter;
};

const AbstractExporter* exporterOf(const QModelIndex& index)
{
    auto* item = dynamic_cast<ReportExportErrorItem*>(itemModelFromIndex(index).get());
    return item ? item->exporter.get() : nullptr;
}

class ReportExportErrorNameColumnDelegate : public ColumnDelegate
{
public:
    ReportExportErrorNameColumnDelegate()
    {
        setTitle(translateToQString("NAME"));
        setWidth(200);
        setHeaderPixmap(emptyIconPixmap(), 7, false);
    }

    QVariant defaultData(const QModelIndex& index, int role) const override
    {
        const AbstractExporter* exporter = exporterOf(index);
        if (exporter && role == Qt::DisplayRole)
            return exporter->name();
        if (exporter && role == Qt::DecorationRole)
            return exporter->icon();
        return ColumnDelegate::defaultData(index, role);
    }
};

class ReportExportErrorKindColumnDelegate : public ColumnDelegate
{
public:
    ReportExportErrorKindColumnDelegate()
    {
        setTitle(translateToQString("KIND"));
        setWidth(200);
    }

    QVariant defaultData(const QModelIndex& index, int role) const override
    {
        const AbstractExporter* exporter = exporterOf(index);
        if (exporter && role == Qt::DisplayRole)
            return exporter->kindText();
        return QVariant();
    }
};

class ReportExportErrorErrorColumnDelegate : public ColumnDelegate
{
public:
    ReportExportErrorErrorColumnDelegate()
    {
        setTitle(translateToQString("ERROR"));
        setWidth(300);
        setHeaderPixmap(emptyIconPixmap(), 7, false);
    }

    QVariant defaultData(const QModelIndex& index, int role) const override
    {
        const AbstractExporter* exporter = exporterOf(index);
        if (exporter && role == Qt::DisplayRole)
            return exportFailureText(*exporter);
        if (exporter && role == Qt::DecorationRole)
            return QPixmap(":/status-nok-16h.png");
        return ColumnDelegate::defaultData(index, role);
    }
};

} // namespace

QString exportFailureText(const AbstractExporter& exporter)
{
    const ExporterTaskResultPtr result = exporter.exportResult();
    if (result && result->finished && !result->success)
        return result->message;
    return translateToQString("UNKNOWN ERROR");
}

ReportExportErrorsDialog::ReportExportErrorsDialog(QWidget* parent, const std::vector<AbstractExporterPtr>& exporters)
    : QDialog(parent)
{
    // The title is the same in every language.
    setWindowTitle("EXPORT ERRORS");
    m_label = new QLabel(translateToQString("THE FOLLOWING ITEMS FAILED TO EXPORT CORRECTLY:"), this);
    m_view = new ListView(this);
    m_view->setFrameStyle(QFrame::Box);
    m_buttons = new QDialogButtonBox(this);
    QPushButton* ok = m_buttons->addButton(translateToQString("OK"), QDialogButtonBox::AcceptRole);
    m_model = boost::make_shared<ListQtModel>(0);
    m_view->setModel(m_model);
    m_model->setColumns({boost::make_shared<ReportExportErrorNameColumnDelegate>(),
                         boost::make_shared<ReportExportErrorKindColumnDelegate>(),
                         boost::make_shared<ReportExportErrorErrorColumnDelegate>()});
    m_view->fitWidthToColumns(0);
    std::vector<ItemModelPtr> items;
    for (const AbstractExporterPtr& exporter : exporters)
        items.push_back(boost::make_shared<ReportExportErrorItem>(exporter));
    if (!items.empty())
        m_model->append(items);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_view);
    layout->addWidget(m_buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

ReportExportErrorsDialog::~ReportExportErrorsDialog() = default;

buttonWidget::buttonWidget(QWidget* buttonBoxParent)
{
    removeButton = new QPushButton(translateToQString("REMOVE"), this);
    removeButton->setObjectName("REMOVEBUTTON");
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(removeButton);
    buttonBox = new QDialogButtonBox(buttonBoxParent);
    exportButton = new QPushButton(translateToQString("EXPORT"), buttonBox);
    exportButton->setObjectName("EXPORTBUTTON");
    cancelButton = new QPushButton(translateToQString("CANCEL"), buttonBox);
    cancelButton->setObjectName("CANCELBUTTON");
    buttonBox->addButton(exportButton, QDialogButtonBox::AcceptRole);
    buttonBox->addButton(cancelButton, QDialogButtonBox::RejectRole);
    layout->addStretch();
    layout->addWidget(buttonBox);
    setLayout(layout);
}
