/*
 * Builds the detail widgets of the sections page once and afterwards only changes their texts and
 * visibility. A selection is shown in two steps: showDataSet fills in the texts and starts a
 * timer, and showPreview later swaps the text page for the patch view. showDataSet reveals the
 * warning and process rows but never hides them, so clear has to run before it when the selection
 * changes. processingSummary stands apart from the widgets and composes its sentence from the work
 * data alone.
 */
#include "Octavane/Views/SectionDataSetDetails.h"

#include "AppServices/TextLookup.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "IncompleteWork/OctavaneProfileSectionRecord.h"
#include "IncompleteWork/OctavaneWorkDataRecords.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"
#include "Widgets/Labels.h"
#include "Widgets/Style.h"

#include <QFormLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

QLabel* sectionsBoldLabel(const char* key, QWidget* parent)
{
    QLabel* label = newLabel(TranslatedText(std::string(key)), parent);
    // The font is changed on a copy and set again, since a label's own font cannot be altered in
    // place.
    QFont font = label->font();
    font.setWeight(QFont::Bold);
    label->setFont(font);
    return label;
}

// Creates every part as a child of the page or of another part, so Qt's parent ownership deletes
// them and this class needs no destructor. The heading, preview stack and panel are left for the
// page to place; only the panel gets its own layout here.
SectionDataSetDetails::SectionDataSetDetails(QWidget* page)
{
    m_previewTimer = new QTimer(page);
    // Single shot, so one selection leads to one timeout and the preview is not rebuilt every half
    // second.
    m_previewTimer->setSingleShot(true);
    m_heading = newLabel(TranslatedText(std::string("DETAILS:")), page);
    m_heading->setObjectName(QStringLiteral("DetailsHeading"));

    m_previewStack = new QStackedWidget(page);
    m_previewStack->setFixedSize(260, 200);
    m_previewText = new QLabel(m_previewStack);
    m_previewText->setObjectName(QStringLiteral("PreviewText"));
    m_previewText->setWordWrap(true);
    m_previewText->setAlignment(Qt::AlignCenter);
    m_previewText->setStyleSheet(QStringLiteral("QLabel { background-color : white; color : gray; }"));
    m_previewText->setFrameStyle(QFrame::Box);
    m_previewText->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_patchView = new Measure::View(m_previewStack);
    m_patchView->setViewMode(0);
    m_patchView->setSelectionMode(0);
    m_patchView->setLayoutType(2);
    m_patchView->setShowPatchBorders(false);
    m_patchView->setScalingMode(1);
    m_patchView->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The order of these two calls fixes the page numbers: 0 is the text and 1 the patch view.
    // showTextPage and showPreview switch by these numbers.
    m_previewStack->addWidget(m_previewText);
    m_previewStack->addWidget(m_patchView);

    m_previewLink = new HyperLink(
        page, translateToQString("SHOW LARGER PREVIEW AND/OR COMPARE MEASUREMENTS") + QStringLiteral("..."),
        QStringLiteral("FullPreview"));
    m_previewLink->setObjectName(QStringLiteral("FullPreview"));

    m_panel = new QWidget(page);
    auto* form = new QFormLayout;
    form->setContentsMargins(15, 0, 0, 0);
    form->setLabelAlignment(Qt::AlignRight);
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    form->setVerticalSpacing(8);
    // Sized by LabelCount so that the Label values serve as indexes. Each slot must be filled
    // before the constructor ends, because clear uses the labels without testing for null.
    m_labels.assign(LabelCount, nullptr);
    // The order here is the order on screen and is independent of the enumeration's. A new row
    // needs its Label value as well as its line here, and its text must be added to the list in
    // clear.
    const struct
    {
        const char* caption;
        int label;
    } rows[] = {{"MEASUREMENTS:", Name},
                {"CREATION DATE:", Date},
                {"PATH:", Path},
                {"PATCHES:", Patches},
                {"MEASUREMENT CONDITION:", Condition},
                {"PROCESS INFO:", ProcessValue}};
    for (const auto& row : rows) {
        QLabel* caption = sectionsBoldLabel(row.caption, m_panel);
        auto* value = new QLabel(m_panel);
        // The object name comes from the untranslated key, for example "PATH: VALUE", so it stays
        // the same in every language.
        value->setObjectName(QString::fromLatin1(row.caption) + QStringLiteral(" VALUE"));
        value->setWordWrap(true);
        if (row.label == Name)
            value->setFont(caption->font());
        // Only this row's caption is kept, because it is hidden and shown together with its value;
        // the other captions stay visible.
        if (row.label == ProcessValue)
            m_labels[ProcessCaption] = caption;
        m_labels[std::size_t(row.label)] = value;
        form->addRow(caption, value);
    }
    m_labels[WarningIcon] = new QLabel(m_panel);
    m_labels[WarningIcon]->setObjectName(QStringLiteral("WarningIcon"));
    m_labels[WarningIcon]->setPixmap(QPixmap(QStringLiteral(":/WarningIcon.png")));
    m_labels[WarningIcon]->hide();
    m_labels[WarningText] = new QLabel(m_panel);
    m_labels[WarningText]->setObjectName(QStringLiteral("WarningText"));
    m_labels[WarningText]->setWordWrap(true);
    // The icon takes the caption's place in the form, which lines the warning text up with the
    // values above it.
    form->addRow(m_labels[WarningIcon], m_labels[WarningText]);
    auto* box = new QVBoxLayout(m_panel);
    box->setContentsMargins(0, 0, 0, 0);
    box->addLayout(form);
    box->addStretch();
    box->addWidget(m_previewLink, 0, Qt::AlignLeft);
    // Measured last, when the form and the link are both in the layout, so that the size hint
    // takes them into account.
    m_panel->setMinimumHeight(m_panel->sizeHint().height());
}

// Returns the texts and the optional rows to their resting state. It leaves the timer and the
// preview stack as they are.
void SectionDataSetDetails::clear()
{
    for (int label : {Name, Condition, Date, Path, Patches, WarningText})
        m_labels[std::size_t(label)]->clear();
    m_heading->setText(translateToQString("DETAILS:"));
    m_labels[WarningIcon]->hide();
    m_labels[ProcessCaption]->hide();
    m_labels[ProcessValue]->hide();
}

void SectionDataSetDetails::showNoMeasurements()
{
    m_previewText->setText(translateToQString("NO MEASUREMENTS AVAILABLE FOR PREVIEW."));
}

void SectionDataSetDetails::showChooseOne()
{
    m_previewText->setText(translateToQString("CLICK ON A SINGLE FILE TO PREVIEW THE MEASUREMENTS."));
}

// Fills in the texts at once and leaves the patches for later. An empty path or measurement
// condition is shown as "-".
void SectionDataSetDetails::showDataSet(const OvnDatasetStruct& dataSet, const std::string& processingSummary)
{
    // Starting a running timer begins the 500 ms again, so moving quickly through the list does
    // not cause a preview for each row passed.
    m_previewTimer->start(500);
    const QString name = QString::fromStdString(dataSet.name);
    m_heading->setText(translateToQString("DETAILS FOR '%1':").arg(name));
    m_labels[Name]->setText(name);
    m_labels[Date]->setText(formatDateTime(dataSet.creationDate, true, 1));
    m_labels[Path]->setText(dataSet.originalFolderPath.empty() ? QStringLiteral("-")
                                                               : QString::fromStdString(dataSet.originalFolderPath));
    m_labels[Patches]->setText(formatDouble(dataSet.sampleCount, 0, 0));
    // A data set without a current chart is treated like one whose chart names no condition.
    const std::string condition =
        dataSet.currentCgats() ? dataSet.currentCgats()->GetMeasurementCondition() : std::string();
    m_labels[Condition]->setText(condition.empty() ? QStringLiteral("-") : QString::fromStdString(condition));
    if (!dataSet.warningText.empty()) {
        m_labels[WarningText]->setText(QString::fromStdString(dataSet.warningText));
        m_labels[WarningIcon]->show();
    }
    m_previewText->setText(translateToQString("UPDATING PREVIEW..."));
    if (!processingSummary.empty()) {
        m_labels[ProcessValue]->setText(QString::fromStdString(processingSummary));
        m_labels[ProcessCaption]->show();
        m_labels[ProcessValue]->show();
    }
}

// Builds a new model from the layout with index 0 and turns the stack to the patch view. The model
// is kept in a member so that it lives on after this call.
void SectionDataSetDetails::showPreview(OvnDatasetStruct& dataSet)
{
    // The layout made for the chart as read or measured.
    m_previewModel = Measure::Model::newFromLayout(dataSet.layoutName(0), std::string());
    m_patchView->setModel(m_previewModel);
    // Also ends a pause still running when the preview is requested early, which would otherwise
    // time out after the patches are already shown.
    m_previewTimer->stop();
    m_previewStack->setCurrentIndex(1);
}

void SectionDataSetDetails::showTextPage() { m_previewStack->setCurrentIndex(0); }

// Joins up to three pieces into one sentence. With three used data sets, smoothing and
// synchronising both on, and a section other than CMYK, it gives "AVERAGED USING 3 MEASUREMENTS,
// SMOOTHED WITH A SMOOTHING FACTOR OF 50 AND SYNCHRONIZED." for a factor of 50. A null section
// gives an empty string, which showDataSet takes as a reason to leave the process rows hidden.
std::string SectionDataSetDetails::processingSummary(const OvWizardData& data, const OvnSectionPtr& section)
{
    if (!section)
        return std::string();
    const OctavaneProfileSectionRecordPtr record = sectionRecord(data, section);
    // Counts only data sets marked as used, so the number can be lower than the number of rows
    // listed.
    int used = 0;
    for (const OvnDatasetPtr& dataSet : data.dataSets(section))
        used += dataSet->used ? 1 : 0;
    std::string text =
        used == 1 ? localizeKey("USING 1 MEASUREMENT")
                  : localizeReplace1("AVERAGED USING %1 MEASUREMENTS", {"%1", std::to_string(used)}, std::string());
    if (!record)
        return text + ".";
    const std::string factor = formatDoubleStd(record->smoothingFactor, 0, 0);
    std::string setting;
    // The setting is worked out in any case but enters the text only for a synchronised CMYK
    // section. A value outside 0 to 2 reads as unknown and does not fail.
    switch (record->grayBalanceOption) {
    case 0: setting = localizeKey("TONE MEASUREMENTS ONLY"); break;
    case 1: setting = localizeKey("BOTH TONE AND GRAY BALANCE MEASUREMENTS"); break;
    case 2: setting = localizeKey("MAINLY GRAY BALANCE MEASUREMENTS"); break;
    default: setting = localizeKey("UNKNOWN"); break;
    }
    const bool cmyk = record->sectionId == SectionCMYK;
    const bool smoothed = record->smoothData;
    const bool synchronized = record->useSynchronizedData;
    if (smoothed && synchronized)
        text += ", "
                + (cmyk ? localizeReplace2("SMOOTHED WITH A SMOOTHING FACTOR OF %1 AND SYNCHRONIZED ACCORDING TO %2",
                                           {"%1", factor}, {"%2", setting}, std::string())
                        : localizeReplace1("SMOOTHED WITH A SMOOTHING FACTOR OF %1 AND SYNCHRONIZED", {"%1", factor},
                                           std::string()));
    else if (smoothed)
        text += " " + localizeReplace1("AND SMOOTHED WITH A SMOOTHING FACTOR OF %1", {"%1", factor}, std::string());
    else if (synchronized)
        text += " "
                + (cmyk ? localizeReplace1("AND SYNCHRONIZED ACCORDING TO %1", {"%1", setting}, std::string())
                        : localizeKey("AND SYNCHRONIZED"));
    return text + ".";
}
