#include "Layouts/MWSaveDataPage.h"

#include "Layouts/MeasureRun.h"
#include "Layouts/MeasureWizardModel.h"

#include "AppServices/PathHelpers.h"
#include "AppServices/SignalForwarding.h"
#include "Controller/ColorSettingsControl.h"
#include "Models/LayoutModel.h"
#include "Models/LayoutsModel.h"
#include "Preferences/GeneralPreferences.h"
#include "View/SaveFileNames.h"
#include "View/TranslatedTexts.h"
#include "Widgets/MessageDialog.h"
#include "Widgets/WarningWidget.h"
#include "WizardParts/MeasureChartWizardPages.h"

#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureShared/Layouts.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/Meter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>

#include <cerrno>
#include <cstdio>
#include <ostream>
#include <sstream>

// ---- summary page -----------------------------------------------------------

MWSaveDataPage::MWSaveDataPage(MeasureRun* run, const boost::shared_ptr<MeasureWizardModel>& model)
    : WizardWithHistoryPage(run->dialog()), m_run(run), m_model(model)
{
    setTitle(translateToQString("SUMMARY"));
    auto* layout = new QVBoxLayout(this);
    m_instruction = new QLabel(this);
    m_instruction->setWordWrap(true);
    layout->addWidget(m_instruction);
    layout->addSpacing(20);
    auto* nameLabel = new QLabel(translateToQString("MEASUREMENTS NAME:"), this);
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName("MEASUREMENTS NAME EDIT");
    if (m_model->mode() == 1) {
        auto* nameRow = new QHBoxLayout;
        nameRow->addWidget(nameLabel);
        nameRow->addWidget(m_nameEdit);
        nameRow->addStretch();
        layout->addLayout(nameRow);
    } else {
        nameLabel->hide();
        m_nameEdit->hide();
    }
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 0, 0, 0);
    m_saveButton = new QPushButton(translateToQString("SAVE MEASUREMENTS..."), this);
    m_saveButton->setAutoDefault(false);
    buttonRow->addWidget(m_saveButton);
    buttonRow->addStretch();
    layout->addLayout(buttonRow);
    m_warning = new WarningWidget(this);
    layout->addWidget(m_warning);
    layout->addStretch();
    sigfwd::connect(m_saveButton, &QPushButton::clicked, this, [this] { saveMeasurements(); });
}

void MWSaveDataPage::initializePage()
{
    m_instruction->setText(m_run->saveInstructionsText());
    const std::string base = m_model->defaultMeasurementName();
    std::string candidate = encodeIllegalFileNameCharacters(base);
    for (int n = 2; m_model->usedNames().count(candidate) != 0; ++n)
        candidate = base + " (" + std::to_string(n) + ")";
    m_nameEdit->setText(QString::fromUtf8(candidate.c_str()));
    if (!m_nameConnected) {
        sigfwd::connect(m_nameEdit, &QLineEdit::textChanged, this,
                        [this](const QString& text) { onNameChanged(text); });
        m_nameConnected = true;
    }
}

void MWSaveDataPage::onNameChanged(const QString& text)
{
    const bool used = m_model->usedNames().count(text.toStdString()) != 0;
    if (QAbstractButton* finish = wizard() ? wizard()->button(QWizard::FinishButton) : nullptr)
        finish->setEnabled(!used);
    if (used)
        m_warning->setWarning(translateToQString(
            "ANOTHER DATASET IN THIS SECTION IS ALREADY USING THIS NAME, PLEASE SET A DIFFERENT NAME"));
    else
        m_warning->setMessage(QString());
}

bool MWSaveDataPage::validatePage()
{
    if (m_model->mode() == 0 && !m_saved) {
        const MessageDialogButton cancel("CANCEL", QMessageBox::RejectRole);
        const MessageDialogButton exit("EXIT WITHOUT SAVING", QMessageBox::AcceptRole);
        MessageDialog box(
            this, QMessageBox::Warning, translateToQString("MESSAGE"),
            translateToQString("NO MEASUREMENTS HAVE BEEN SAVED TO FILE, ARE YOU SURE YOU WANT TO EXIT THE WIZARD?"),
            {cancel, exit}, exit, Qt::MSWindowsFixedSizeDialogHint);
        box.exec();
        if (box.clickedButton() == box.findButton(cancel))
            return false;
    }
    const std::string name = m_nameEdit->text().toStdString();
    if (m_model->usedNames().count(name) != 0) {
        m_warning->setWarning(translateToQString(
            "ANOTHER DATASET IN THIS SECTION IS ALREADY USING THIS NAME, PLEASE SET A DIFFERENT NAME"));
        return false;
    }
    m_model->setMeasurementName(name);
    m_warning->setMessage(QString());
    return true;
}

void MWSaveDataPage::saveMeasurements()
{
    const boost::shared_ptr<TCgats> measured = exportMeasuredChart(
        m_model->measureParams() ? m_model->measureParams()->model() : boost::shared_ptr<Measure::Model>());
    if (!measured) {
        m_warning->setWarning(translateToQString("FAILED TO SAVE CGATS"));
        return;
    }
    const std::string proposed =
        pathInFolderOf(GeneralPreferences::instance()->saveMeasurementsPath(),
                       encodeIllegalFileNameCharacters(m_nameEdit->text().toStdString() + ".txt"));
    const QString path =
        getSaveFileNameWithValidName(this, translateToQString("SAVE MEASUREMENTS..."), QString::fromStdString(proposed),
                                     translateToQString("CGATS FILES (*.txt *.it8 *.cgats)"), nullptr);
    if (path.isEmpty())
        return;
    std::string folder;
    if (containingFolder(path.toStdString(), folder)) {
        GeneralPreferences::instance()->setSaveMeasurementsPath(folder);
        GeneralPreferences::save();
    }
    if (measured->SaveAs(path.toUtf8().constData()) != 0) {
        m_warning->setWarning(withFileNotWritten(translateToQString("ERROR SAVING CGATS FILE"), path, errno));
        return;
    }
    m_warning->setMessage(QString());
    m_saved = true;
    m_model->setSavedFolder(folder);
}
