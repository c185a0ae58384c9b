#include "Transport/LayoutImporter.h"

#include "AppServices/InkSetNames.h"
#include "AppServices/Progress.h"
#include "AppServices/TextUtilities.h"
#include "AppServices/LogStreams.h"
#include "Imported/HueMeasureShared/Layouts.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/LayoutModel.h"
#include "Models/LayoutNames.h"
#include "Models/LayoutsModel.h"
#include "View/LengthUnit.h"
#include "View/NameRules.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>

#include <algorithm>

namespace {

std::string withoutExtension(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    const std::size_t slash = name.find_last_of("/\\");
    return dot != std::string::npos && dot > 0 && (slash == std::string::npos || dot > slash + 1) ? name.substr(0, dot)
                                                                                                  : name;
}

// The first of base, base_(2), ... that no taken name equals (ignoring case)
// and no layout stores or shows.
std::string uniqueLayoutName(const std::string& base, const std::vector<std::string>& taken)
{
    return makeUniqueName(base, {}, {}, [&taken](const std::string& candidate) {
        const QString c = QString::fromStdString(candidate);
        return !findLayout(candidate) && !isLayoutNameTaken(candidate) && !TCMS_LayoutExists(candidate.c_str())
               && std::none_of(taken.begin(), taken.end(), [&c](const std::string& t) {
                      return QString::fromStdString(t).compare(c, Qt::CaseInsensitive) == 0;
                  });
    });
}

void refreshLayouts(const std::string& name)
{
    const auto& root = colorObjectDatabaseModel();
    if (root && root->layouts())
        root->layouts()->refreshLayout(name);
}

} // namespace

LayoutImporter::LayoutImporter(ImportBatch* batch, const QString& archivePath) : AbstractImporter(batch, archivePath) {}

int LayoutImporter::doValidateName(const QString& name, QWidget* parent)
{
    return checkLayoutName(parent, name.toStdString(), false, std::string(), QString());
}

QString LayoutImporter::doUniqueName(const std::string& baseName, const std::vector<QString>& namesInUse) const
{
    std::vector<std::string> taken;
    for (const QString& each : namesInUse)
        taken.push_back(each.toStdString());
    return QString::fromStdString(uniqueLayoutName(withoutExtension(baseName), taken));
}

QString LayoutImporter::doKindText() const { return translateToQString("OVERPRINT CHART"); }

QPixmap LayoutImporter::doIcon() const { return QPixmap(":/SmallOverprintChartIcon.png"); }

bool LayoutImporter::doImport(Progress* progress, QString& message)
{
    const std::string path = archivePath().toStdString();
    const bool imported = TCMS_LayoutImportFP(path.c_str(), importName().toStdString().c_str()) == 0;
    if (!imported) {
        message = translateToQString("ERROR IMPORTING OVERPRINT CHART.");
        if (message.contains("%1"))
            message = message.arg(QString::fromStdString(lastErrorText()));
        logErrorStream() << "TCMS_LayoutImportFP() failed when importing overprint chart file: " << path << std::endl;
    }
    if (progress)
        progress->setValue(100);
    return imported;
}

void LayoutImporter::doAfterImport()
{
    const ImporterTaskResultPtr result = importResult();
    if (result && result->success)
        refreshLayouts(importName().toStdString());
}

bool LayoutImporter::doRenameAfterImport(const QString& newName, Progress*, QString& message)
{
    const std::string name = importName().toStdString();
    const LayoutModelPtr layout = findLayout(name);
    if (!layout) {
        logErrorStream() << "LayoutModel::findLayout() could not find layout " << name << std::endl;
        return false;
    }
    try {
        layout->rename(newName.toStdString());
    } catch (const std::exception& error) {
        // The database kept the old name; the dialog shows why.
        message = QString::fromStdString(error.what());
        return false;
    }
    layout->notifyChanged();
    return true;
}

void LayoutImporter::doAfterRename(const QString& newName) { refreshLayouts(newName.toStdString()); }

bool LayoutImporter::doUnimport(Progress*, QString& message)
{
    message.clear();
    const std::string name = importName().toStdString();
    // The model may outlive a layout removed behind its back: the store says.
    const LayoutModelPtr layout = TCMS_LayoutExists(name.c_str()) ? findLayout(name) : LayoutModelPtr();
    if (!layout) {
        logErrorStream() << "Could not find layout " << name << std::endl;
        return true;
    }
    try {
        layout->remove(true);
    } catch (const std::exception& error) {
        message = QString::fromStdString(error.what());
        return false;
    }
    return true;
}

void LayoutImporter::doAfterUnimport() { refreshLayouts(importName().toStdString()); }

QWidget* LayoutImporter::doCreateImportPane(QWidget* parent) { return new LayoutImportSummaryPane(parent, this); }

QWidget* LayoutImporter::doCreatePreviewPane(QWidget* parent) { return new LayoutImportSummaryPane(parent, this); }

LayoutImportSummaryPane::LayoutImportSummaryPane(QWidget* parent, LayoutImporter* importer) : QWidget(parent)
{
    // clang-format off
    static const struct { const char* objectName; const char* caption; } kRows[] = {
        {"LAYOUTIMPORT_METER",   "SPECTROPHOTOMETER:"},
        {"LAYOUTIMPORT_INKSET",  "INK SET:"},
        {"LAYOUTIMPORT_PATCHES", "PATCHES:"},
        {"LAYOUTIMPORT_ROWS",    "ROWS:"},
        {"LAYOUTIMPORT_COLUMNS", "COLUMNS:"},
        {"LAYOUTIMPORT_PAGES",   "PAGES:"},
        {"LAYOUTIMPORT_WIDTH",   "WIDTH:"},
        {"LAYOUTIMPORT_HEIGHT",  "HEIGHT:"},
    };
    // clang-format on
    QLabel* values[8];
    for (int i = 0; i < 8; ++i) {
        values[i] = newLabel(TranslatedText(std::string()), this);
        values[i]->setObjectName(QString::fromLatin1(kRows[i].objectName));
    }
    auto* preview = new Measure::View(this);
    preview->setObjectName(QStringLiteral("LAYOUTIMPORT_PREVIEW"));
    preview->setFrameStyle(QFrame::NoFrame);
    preview->setScalingMode(1);
    preview->setMaximumWidth(300);
    preview->setMaximumHeight(250);

    auto* form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 8; ++i)
        form->addRow(translateToQString(kRows[i].caption), values[i]);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch();
    column->addLayout(form);
    column->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(preview);
    layout->addLayout(column);
    layout->addStretch();

    // The package is read into a layout of a name of our own, removed again
    // when its model goes at the end of this constructor.
    const std::string path = importer->archivePath().toStdString();
    // A layout name is one path component: the file's name, not its path.
    const std::string temporary =
        uniqueLayoutName(withoutExtension(QFileInfo(importer->archivePath()).fileName().toStdString()), {});
    TCMS_LayoutImportFP(path.c_str(), temporary.c_str());
    const LayoutModelPtr model = createLayoutModel(temporary, true);
    if (!model)
        return;
    const QString number = translateToQString("%1");
    values[0]->setText(QString::fromStdString(model->spectrophotometerText()));
    values[1]->setText(QString::fromStdString(inkSetName(model->inkSet(), 1)));
    values[2]->setText(number.arg(model->numPatches()));
    values[3]->setText(number.arg(model->numRows(0)));
    values[4]->setText(number.arg(model->numColumns(0)));
    values[5]->setText(number.arg(model->numPages()));
    const LengthFormatter lengths(LengthMillimeters, 0);
    const auto dimensions = model->chartDimensions();
    values[6]->setText(lengths.formatWithUnit(unsigned(std::max(0, dimensions.first))));
    values[7]->setText(lengths.formatWithUnit(unsigned(std::max(0, dimensions.second))));
    preview->setModel(Measure::Model::newFromLayout(temporary, std::string()));
}

AbstractImporterPtr makeLayoutImporter(ImportBatch* batch, const QString& archivePath)
{
    return boost::make_shared<LayoutImporter>(batch, archivePath);
}
