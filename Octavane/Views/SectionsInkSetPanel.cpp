// The head of the sections page and the change of the ink set and desired
// curves.
#include "Octavane/Views/SectionsInkSetPanel.h"

#include "AppServices/InkSetNames.h"
#include "Models/ProfileModel.h"
#include "Octavane/Views/NewOctavaneProfileDialog.h"
#include "Octavane/Views/SectionDataSetDetails.h"
#include "Octavane/Views/OctavaneProfileEditorModel.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"
#include "Widgets/Labels.h"

#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

SectionsInkSetPanel::SectionsInkSetPanel(QWidget* page)
{
    m_inkSetCaption = sectionsBoldLabel("INK SET:", page);
    m_synchronizationCaption = sectionsBoldLabel("SYNCHRONIZATION:", page);
    m_inkSetValue = new QLabel(page);
    m_inkSetValue->setObjectName(QStringLiteral("InkSetValue"));
    m_synchronizationValue = new QLabel(page);
    m_synchronizationValue->setObjectName(QStringLiteral("SynchronizationValue"));
    m_link = new HyperLink(page, translateToQString("INK SET AND DESIRED CURVES..."), QStringLiteral("InkSetDialog"));
    m_link->setObjectName(QStringLiteral("InkSetDialog"));
}

QGridLayout* SectionsInkSetPanel::makeLayout() const
{
    auto* block = new QGridLayout;
    block->setContentsMargins(0, 0, 0, 0);
    block->addWidget(m_inkSetCaption, 0, 0);
    block->addWidget(m_inkSetValue, 0, 1);
    block->addWidget(m_synchronizationCaption, 1, 0);
    block->addWidget(m_synchronizationValue, 1, 1);
    block->setColumnStretch(2, 1);
    return block;
}

void SectionsInkSetPanel::show(const OvWizardData& data)
{
    m_inkSetValue->setText(QString::fromStdString(inkSetName(int(data.inkSet()), 1)));
    switch (data.workflow()) {
    case 0: m_synchronizationValue->setText(QStringLiteral("G7")); break;
    case 1:
    case 2: m_synchronizationValue->setText(QString::fromStdString(data.curveSetName())); break;
    default: m_synchronizationValue->setText(translateToQString("None")); break;
    }
}

bool SectionsInkSetPanel::changeInkSetAndCurves(QWidget* page, const OctavaneProfileEditorModel& model,
                                                const OvWizardDataPtr& data)
{
    const bool inkSetMayChange = !(model.profile() && model.profile()->isComplete()) && !data->hasProcessedSection();
    NewOctavaneProfileDialog dialog(page, data.get(), inkSetMayChange ? 1 : 0);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    {
        const int inkSet = dialog.inkSet();
        const OvInkList inks = dialog.inks();
        const bool inkSetChanged = inkSet != int(data->inkSet());
        bool inksChanged = inkSetChanged || inks.size() != data->inks().size();
        for (std::size_t i = 0; !inksChanged && i < inks.size(); ++i)
            inksChanged = inks[i] != data->inks()[i];
        if (inksChanged) {
            bool keep = true;
            if (inkSetChanged && data->hasDataSets()) {
                QMessageBox box(QMessageBox::NoIcon, translateToQString("MESSAGE"),
                                translateToQString("THE INK SET HAS CHANGED, DO YOU WANT TO KEEP COMPATIBLE "
                                                   "MEASUREMENT DATA?"),
                                QMessageBox::Yes | QMessageBox::No, page);
                box.setObjectName(QStringLiteral("KeepDataQuestion"));
                box.button(QMessageBox::Yes)->setText(translateToQString("KEEP COMPATIBLE DATA"));
                box.button(QMessageBox::No)->setText(translateToQString("DISCARD ALL DATA"));
                box.setDefaultButton(QMessageBox::Yes);
                box.exec();
                keep = box.clickedButton() == box.button(QMessageBox::Yes);
            }
            data->setInkSet(static_cast<TCMS::InkSet>(inkSet), inks, !keep, true);
        }
        data->setDesiredCurveWorkflow(dialog.desiredCurveWorkflow(), dialog.curveSetName(), true);
    }
    return true;
}
