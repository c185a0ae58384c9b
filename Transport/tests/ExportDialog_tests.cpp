#include "Transport/ExportDialog.h"

#include "Widgets/ColumnDelegate.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/ListView.h"

#include <QDialogButtonBox>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

namespace {

class NamedExporter : public AbstractExporter
{
public:
    NamedExporter(QString name, bool fail, QString message) : m_name(name), m_fail(fail), m_message(message) {}

protected:
    QString doName() const override { return m_name; }
    QPixmap doIcon() const override { return QPixmap(); }
    QString doKindText() const override { return "PROFILE"; }
    bool doExport(const QString&, Progress*, QString& message) override
    {
        message = m_message;
        return !m_fail;
    }

private:
    QString m_name;
    bool m_fail;
    QString m_message;
};

} // namespace

TEST(ExportErrorReport, ListsTheFailedExportersInTheGivenOrder)
{
    auto failed = boost::make_shared<NamedExporter>("B", true, "NO SPACE");
    auto silent = boost::make_shared<NamedExporter>("A", true, "");
    auto neverRun = boost::make_shared<NamedExporter>("C", true, "x");
    auto succeeded = boost::make_shared<NamedExporter>("D", false, "");
    for (auto& exporter : {failed, silent, succeeded})
        exporter->exportTo("/dev/null", nullptr);

    ReportExportErrorsDialog report(nullptr, {failed, silent, neverRun, succeeded});
    EXPECT_EQ(report.windowTitle(), "EXPORT ERRORS");
    ASSERT_TRUE(report.findChild<QLabel*>());
    EXPECT_EQ(report.findChild<QLabel*>()->text(), "THE FOLLOWING ITEMS FAILED TO EXPORT CORRECTLY:");
    auto model = report.model();
    ASSERT_EQ(model->rowCount(), 4);

    struct Row
    {
        const char* name;
        const char* error;
    };
    // clang-format off
    const Row rows[] = {
        {"B", "NO SPACE"},
        {"A", ""},
        {"C", "UNKNOWN ERROR"},
        {"D", "UNKNOWN ERROR"},
    };
    // clang-format on
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(model->data(model->index(row, 0)).toString(), rows[row].name);
        EXPECT_EQ(model->data(model->index(row, 1)).toString(), "PROFILE");
        EXPECT_FALSE(model->data(model->index(row, 1), Qt::ToolTipRole).isValid());
        EXPECT_EQ(model->data(model->index(row, 2)).toString(), rows[row].error);
    }

    // clang-format off
    const std::pair<const char*, int> columns[] = {{"NAME", 200}, {"KIND", 200}, {"ERROR", 300}};
    // clang-format on
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(model->columns().at(column)->title(), columns[column].first);
        EXPECT_EQ(model->columns().at(column)->width(), columns[column].second);
    }
    EXPECT_EQ(report.view()->frameStyle() & QFrame::Shape_Mask, QFrame::Box);
}

TEST(ExportErrorReport, EmptyListGivesHeaderWithoutRowsAndOkAccepts)
{
    ReportExportErrorsDialog report(nullptr, {});
    EXPECT_EQ(report.model()->rowCount(), 0);
    EXPECT_EQ(report.model()->columnCount(), 3);
    auto* buttons = report.findChild<QDialogButtonBox*>();
    ASSERT_TRUE(buttons);
    ASSERT_EQ(buttons->buttons().size(), 1);
    EXPECT_EQ(buttons->buttons().front()->text(), "OK");
    buttons->buttons().front()->click();
    EXPECT_EQ(report.result(), QDialog::Accepted);
}

TEST(ExportButtonRow, HoldsRemoveLeftAndExportCancelInTheBox)
{
    QWidget host;
    buttonWidget row(&host);
    struct Case
    {
        QPushButton* button;
        const char* objectName;
        const char* text;
        QDialogButtonBox::ButtonRole role;
    };
    // clang-format off
    const Case cases[] = {
        {row.exportButton, "EXPORTBUTTON", "EXPORT", QDialogButtonBox::AcceptRole},
        {row.cancelButton, "CANCELBUTTON", "CANCEL", QDialogButtonBox::RejectRole},
        {row.removeButton, "REMOVEBUTTON", "REMOVE", QDialogButtonBox::InvalidRole},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(c.button->objectName(), c.objectName);
        EXPECT_EQ(c.button->text(), c.text);
        EXPECT_EQ(row.buttonBox->buttonRole(c.button), c.role) << c.objectName;
    }
    EXPECT_EQ(row.removeButton->parentWidget(), &row);
    EXPECT_EQ(row.buttonBox->parentWidget(), &row); // the layout took it
    EXPECT_EQ(row.layout()->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(row.layout()->indexOf(row.removeButton), 0);
}
