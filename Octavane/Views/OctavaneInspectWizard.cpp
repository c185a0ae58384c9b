// The section processing wizard: its steps, the quit-later button and the
// three ends of a run with what each makes of the section's record.
#include "Octavane/Views/OctavaneInspectWizard.h"

#include "AppServices/LogStreams.h"
#include "AppServices/SignalForwarding.h"
#include "AppServices/TextLookup.h"
#include "IncompleteWork/OctavaneProfileSectionRecord.h"
#include "IncompleteWork/OctavaneWorkDataRecords.h"
#include "Octavane/OvWizardData.h"
#include "Octavane/OvnSection.h"
#include "Octavane/Views/OvWizardPage.h"
#include "View/TranslatedTexts.h"
#include "Widgets/MessageDialog.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/WizardSteps.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPixmap>

#include <boost/make_shared.hpp>

#include <exception>

OctavaneInspectWizard::OctavaneInspectWizard(QWidget* parent, const boost::shared_ptr<OvWizardData>& data,
                                             const boost::shared_ptr<OvnSectionStruct>& section, bool reprocessing)
    : WizardWithHistory(parent), m_section(section), m_data(data), m_reprocessing(reprocessing)
{
    setWindowTitle(translateToQString("PROCESSING SECTION '%1'").arg(QString::fromStdString(sectionKindName(section))));
    setDefaultSize(QSize(1280, 850), 1);
    setSecondSize(QSize(1024, 800));
    setPixmap(QWizard::BackgroundPixmap, QPixmap(QStringLiteral(":/background_Chromacore.png")));

    auto group = boost::make_shared<WizardStepGroup>(translateToQString("STEPS"));
    const bool synchronize = data->workflow() != 3;
    const char* const titles[] = {data->dataSets(section).size() < 2 ? "INSPECT DATA SET"
                                                                     : "CREATE AN AVERAGED DATA SET",
                                  "SMOOTH DATA", "SYNCHRONIZE"};
    const int pageCount = synchronize ? 3 : 2;
    for (int id = 0; id < pageCount; ++id) {
        OvWizardPage* page = makeOvStepPage(id, this, data, section);
        if (!page) {
            m_hasAllSteps = false;
            continue;
        }
        setPage(id, page);
        group->addStep(boost::make_shared<WizardStep>(translateToQString(titles[id]), id, page));
    }
    m_steps = {group};
    setSteps(&m_steps, false);

    auto record = createSectionRecord(*data, section);
    record->inkSetInks = section->channels;
    m_recorder = boost::make_shared<OctavaneProfileSectionRecorder>(record);

    m_connections = {
        makeScopedQtConnection(
            sigfwd::connect(this, &QWizard::currentIdChanged, [this](int id) { onCurrentIdChanged(id); })),
        makeScopedQtConnection(sigfwd::connect(this, &QDialog::accepted, [this] { onAccepted(); })),
    };
}

OctavaneInspectWizard::~OctavaneInspectWizard()
{
    m_quitLaterConnection.reset();
    m_connections.clear();
}

void OctavaneInspectWizard::setQuitLaterButtonVisible(bool visible)
{
    setCustomButtonVisible(0, visible);
    m_quitLaterConnection.reset();
    if (!visible)
        return;
    setCustomButtonText(0, translateToQString("QUIT NOW AND CONTINUE LATER"));
    if (QAbstractButton* quit = button(QWizard::CustomButton1))
        m_quitLaterConnection =
            makeScopedQtConnection(sigfwd::connect(quit, &QAbstractButton::clicked, [this] { saveAndQuit(); }));
}

void OctavaneInspectWizard::onCurrentIdChanged(int) { setQuitLaterButtonVisible(false); }

void OctavaneInspectWizard::onAccepted()
{
    const OctavaneProfileSectionRecordPtr record = m_recorder->record();
    record->page = OvnSectionRecord::Finished;
    m_section->setRecord(record);
}

void OctavaneInspectWizard::saveAndQuit()
{
    const MessageDialogButton save("SAVE AND QUIT", QMessageBox::AcceptRole);
    const MessageDialogButton cancel("CANCEL", QMessageBox::RejectRole);
    auto ask = [&](const QString& text) {
        MessageDialog dialog(this, QMessageBox::Question, translateToQString("QUIT NOW AND CONTINUE LATER"), text,
                             makeButtonList(save, cancel), save, Qt::Dialog);
        dialog.exec();
        return dialog.clickedButton() && dialog.clickedButton() == dialog.findButton(save);
    };
    if (!ask(translateToQString(
                 "THIS WILL SAVE YOUR WORK AND CLOSE THE WIZARD. YOU CAN PROCESS ANOTHER SECTION THEN RETURN TO "
                 "FINISH PROCESSING THIS SECTION.")
             + QStringLiteral("\n\n") + translateToQString("DO YOU WANT TO SAVE AND QUIT?")))
        return;
    if (m_reprocessing
        && !ask(translateToQString(
                    "THIS SECTION IS IN THE MIDDLE OF BEING REPROCESSED. CONTINUING WILL PERMANENTLY DISCARD EXISTING "
                    "PROCESSED MEASUREMENTS.")
                + QStringLiteral("\n\n") + translateToQString("DO YOU WANT TO CONTINUE?")))
        return;
    try {
        if (auto* page = dynamic_cast<WizardWithHistoryPage*>(currentPage()))
            page->storeInRecord();
    } catch (const std::exception& error) {
        QMessageBox::warning(this, translateToQString("MESSAGE"),
                             translateToQString("FAILED TO WRITE RECORD %1").arg(QString::fromUtf8(error.what())));
        return;
    }
    if (!m_data->unprocessSection(m_section)) {
        QMessageBox::warning(this, translateToQString("MESSAGE"), translateToQString("ERROR REMOVING PROCESSED DATA"));
        return;
    }
    m_section->setRecord(m_recorder->record());
    QWizard::done(QDialog::Rejected);
}

void OctavaneInspectWizard::cancelWizard()
{
    const auto answer =
        QMessageBox::question(this, translateToQString("CHROMAPLAN"),
                              translateToQString("ALL AVERAGED, SMOOTHED AND SYNCHRONIZED DATA FOR THIS SECTION WILL "
                                                 "BE DISCARDED. ARE YOU SURE YOU WANT TO EXIT THE WIZARD?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer != QMessageBox::Yes)
        return;
    // Unprocessing clears the record; the one saved by an earlier quit-later
    // must survive a cancelled resume.
    const OvnSectionRecordPtr kept = m_section->record();
    if (!m_data->unprocessSection(m_section))
        logErrorStream() << "Failed to unprocess section" << std::endl;
    m_section->setRecord(kept);
    QDialog::reject();
}

int OctavaneInspect::resumeStepCount(const OctavaneProfileSectionRecordPtr& record)
{
    if (!record)
        return 1;
    if (record->page == OvnSectionRecord::Smooth)
        return 2;
    if (record->page == OvnSectionRecord::Synchronize)
        return 3;
    return 1;
}

bool runInspectWizard(QWidget* parent, const boost::shared_ptr<OvWizardData>& data,
                      const boost::shared_ptr<OvnSectionStruct>& section, const OctavaneProfileSectionRecordPtr& resume,
                      bool reprocessing)
{
    if (!data || !section) {
        logErrorStream() << "Error in runInspectWizard(): no work data or section." << std::endl;
        return false;
    }
    OctavaneInspectWizard wizard(parent, data, section, reprocessing);
    // A run without all its steps would mark a section processed that was
    // never smoothed or synchronized.
    if (!wizard.hasAllSteps()) {
        logErrorStream() << "Error in runInspectWizard(): a processing step is not available." << std::endl;
        return false;
    }
    int result = 0;
    if (resume) {
        wizard.setResumeRecord(resume);
        result = wizard.execResuming(OctavaneInspect::resumeStepCount(resume), QString(), QString());
    } else {
        result = wizard.exec();
    }
    return result == QDialog::Accepted;
}
