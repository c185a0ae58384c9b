// The pieces of the export dialog: the report of the exports that failed in
// a run, and the row of REMOVE, EXPORT and CANCEL buttons.
#pragma once

#include "AbstractExporter.h"

#include <QDialog>
#include <QWidget>

#include <vector>

class ListQtModel;
class ListView;
class QDialogButtonBox;
class QLabel;
class QPushButton;

class ReportExportErrorsDialog : public QDialog
{
public:
    // The failed exporters, in the order of their rows.
    ReportExportErrorsDialog(QWidget* parent, const std::vector<AbstractExporterPtr>& exporters);
    ~ReportExportErrorsDialog() override;

    ListView* view() const { return m_view; }
    boost::shared_ptr<ListQtModel> model() const { return m_model; }

private:
    QLabel* m_label;
    ListView* m_view;
    QDialogButtonBox* m_buttons;
    boost::shared_ptr<ListQtModel> m_model;
};

// The failure text the report shows for an exporter.
QString exportFailureText(const AbstractExporter& exporter);

class buttonWidget : public QWidget
{
public:
    // buttonBoxParent parents the button box until the layout takes it.
    explicit buttonWidget(QWidget* buttonBoxParent);

    QDialogButtonBox* buttonBox;
    QPushButton* exportButton;
    QPushButton* cancelButton;
    QPushButton* removeButton;
};
