// The relinearization result page of the check-and-recalibrate wizard.
#include "Proofers/CRRelinResultPage.h"

#include "Proofers/CRWizardData.h"
#include "Proofers/LinearizationInkList.h"
#include "Proofers/RelinearizationCurves.h"
#include "Proofers/SelectGamutReductionDialog.h"

#include "AppServices/SignalForwarding.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ExtendedHeaderView.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/ListView.h"
#include "Widgets/WarningWidget.h"
#include "Widgets/WizardServerWait.h"

#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/ProoferModel.h"

#include "Imported/HueCoreShared/InkSetInks.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Widgets/Labels.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

#include <exception>
#include <memory>

CRRelinResultPage::CRRelinResultPage(CRWizardData* data)
    : CRWizardPage(data), m_recommendationBox(new QGroupBox(translateToQString("RECOMMENDATION"), this)),
      m_recommendation(new WarningWidget(m_recommendationBox)), m_display(new RelinearizationCurveDisplayWidget(this)),
      m_model(new ListQtModel(0)), m_view(nullptr), m_header(nullptr),
      m_settings(new CreateLinearizationSettingsWidget(this))
{
    m_view = makeInkListView(this, m_model, &m_header);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->setHorizontalSpacing(8);
    grid->addWidget(new QLabel(translateToQString("LINEARIZATION DETAILS:"), this), 0, 1);
    grid->addWidget(m_view, 1, 0);
    grid->addWidget(m_display, 1, 1);
    grid->setRowMinimumHeight(2, 4);

    auto* show = new QGridLayout;
    show->setContentsMargins(0, 10, 0, 0);
    show->setVerticalSpacing(10);
    show->setColumnStretch(1, 1);
    show->addWidget(new QLabel(translateToQString("SHOW:"), this), 0, 0);
    const char* boxKeys[3] = {"MEASURED POINTS", "CORRECTION CURVES", "OLD CORRECTION CURVES"};
    for (int kind = 0; kind < 3; ++kind) {
        m_boxes[kind] = new QCheckBox(translateToQString(boxKeys[kind]), this);
        m_boxes[kind]->setChecked(kind == 1);
        show->addWidget(m_boxes[kind], kind, 1);
    }
    grid->addLayout(show, 3, 1);

    m_recommendationBox->setMinimumHeight(30);
    auto* boxLayout = new QHBoxLayout(m_recommendationBox);
    boxLayout->addWidget(m_recommendation);

    auto* finishLabel = new QLabel(translateToQString("CLICK %1 TO SAVE THE RELINEARIZATION AND LEAVE THE WIZARD.")
                                       .arg(translateToQString("FINISH")),
                                   this);
    finishLabel->setWordWrap(true);
    auto* nextLabel =
        new QLabel(translateToQString("CLICK %1 TO PERFORM A CHECK.").arg(translateToQString("NEXT")), this);
    nextLabel->setWordWrap(true);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addLayout(grid);
    page->addWidget(m_recommendationBox);
    page->addWidget(m_settings);
    page->addSpacing(12);
    page->addWidget(finishLabel);
    page->addWidget(nextLabel);
    page->addSpacing(12);
    page->addStretch();

    if (createsLinearization())
        m_recommendationBox->hide();
    else
        m_settings->hide();

    makeLinksKeyboardAccessible(m_settings->gamutReductionLink());
    sigfwd::connect(m_settings->gamutReductionLink(), &QLabel::linkActivated, this, [this] { onGamutReduction(); });
    sigfwd::connect(m_settings->applyLinearization(), &QCheckBox::toggled, this, [this] { refreshRelinearization(); });
    for (int kind = 0; kind < 3; ++kind)
        sigfwd::connect(m_boxes[kind], &QCheckBox::stateChanged, this, [this, kind] { onShowChanged(kind); });
    m_header->sectionChecked.connect([this](int, bool checked) { onSelectAll(checked); });

    setMinimumHeight(sizeHint().height() + 15);
    m_view->setFixedHeight(m_display->height());
}

CRRelinResultPage::~CRRelinResultPage()
{
    dropFinishConnection();
    QObject::disconnect(m_listConnection);
}

bool CRRelinResultPage::createsLinearization() const
{
    return wizardData() && wizardData()->mode() == CRWizardData::CreateLinearizationMode;
}

void CRRelinResultPage::initializePage()
{
    setTitle(createsLinearization() ? QString("Linearization Results") : translateToQString("RELINEARIZATION RESULTS"));
    showFinishButton(!createsLinearization(), translateToQString("FINISH"));
    dropFinishConnection();
    if (QAbstractButton* finish = finishButton())
        m_finishConnection = sigfwd::connect(finish, &QAbstractButton::clicked, this, [this] { onFinish(); });
    QObject::disconnect(m_listConnection);
    m_listConnection = sigfwd::connect(m_model.get(), &QAbstractItemModel::dataChanged, this,
                                       [this](const QModelIndex& topLeft) { onListChanged(topLeft); });
    refreshRelinearization();
}

bool CRRelinResultPage::validatePage()
{
    dropFinishConnection();
    showFinishButton(false, QString());
    return createsLinearization() ? saveLinearization() : true;
}

void CRRelinResultPage::refreshRelinearization()
{
    CRWizardData* data = wizardData();
    const boost::shared_ptr<RecalibrationResults> session = data ? data->recalibration() : nullptr;
    boost::shared_ptr<TCgats> measurements;
    if (session) {
        const boost::shared_ptr<Measure::Model> chart = data->chartModel(false);
        if (chart)
            measurements = chart->saveMeasurementsToCgats(-1, 4, false, std::string());
        // Without measurements the session keeps the curves it has.
        if (measurements && measurements->GetErrorCode() == 0) {
            const bool apply = createsLinearization() ? m_settings->applyLinearization()->isChecked() : true;
            session->setRelinearizationCurves(measurements.get(), data->gamutReduction(), apply);
        }
    }
    m_model->source()->clear();
    if (!session)
        return;

    std::vector<InkModelPtr> inks;
    const boost::shared_ptr<ProfileModel> profile = session->outputProfile();
    if (createsLinearization()) {
        for (const TCMS::InkInfo& ink : TIDB_GetInksInInkSet(session->inkSetNumber()))
            inks.push_back(findOrCreateInkModel(ink.bookName, ink.inkName, false));
    } else if (profile) {
        inks = profile->inks();
    }
    const InkCurves measured = session->relinearizationMeasuredCurves();
    const InkCurves correction = session->relinearizationCurves();
    const InkCurves old = session->oldRelinearizationCurves();
    m_boxes[2]->setEnabled(!old.empty());
    m_boxes[2]->setVisible(!old.empty());

    if (!correction.empty()) {
        const bool shown[3] = {m_boxes[0]->isChecked(), m_boxes[1]->isChecked(), m_boxes[2]->isChecked()};
        m_display->setCurves(makeInkCurveEntries(inks, measured, correction, old, shown));
        m_model->source()->insertItems(0, makeInkRows(inks, correction, old, session->relinearizationChannelStates(),
                                                      session->substrateLinearizationState(), profile,
                                                      measurements.get()));
    }
    m_model->setColumns(linearizationColumns(!old.empty(), !createsLinearization()));
    selectFirstInkRow(*m_view, *m_model);
    m_recommendation->setMessage(QString::fromUtf8(session->recommendationText(false).c_str()));
    m_header->setSectionChecked(0, true);
}

int CRRelinResultPage::inkCount() const
{
    const boost::shared_ptr<RecalibrationResults> session = wizardData() ? wizardData()->recalibration() : nullptr;
    if (!session)
        return 0;
    if (createsLinearization())
        return TIDB_GetNrInksInInkSet(session->inkSetNumber());
    const boost::shared_ptr<ProfileModel> profile = session->outputProfile();
    return profile ? profile->numInks() : 0;
}

void CRRelinResultPage::onShowChanged(int kind)
{
    showInkCurves(*m_model->source(), *m_display, kind, m_boxes[kind]->isChecked(), inkCount());
}

void CRRelinResultPage::onListChanged(const QModelIndex& topLeft)
{
    if (topLeft.column() == 0)
        showAllInkCurves(*m_model->source(), *m_display, m_boxes);
}

void CRRelinResultPage::onSelectAll(bool checked) { selectAllInks(*m_model->source(), checked); }

void CRRelinResultPage::onGamutReduction()
{
    CRWizardData* data = wizardData();
    const boost::shared_ptr<RecalibrationResults> session = data ? data->recalibration() : nullptr;
    if (!data)
        return;
    std::vector<double> values = data->gamutReduction();
    SelectGamutReductionDialog dialog(session ? session->inkSetNumber() : -1, this, Qt::WindowFlags());
    dialog.setValues(values);
    if (dialog.exec() == 1)
        values = dialog.values();
    if (values != data->gamutReduction()) {
        data->setGamutReduction(values);
        refreshRelinearization();
    }
}

void CRRelinResultPage::onFinish()
{
    const int answer = QMessageBox::question(this, translateToQString("FINISH"),
                                             translateToQString("DO YOU WANT TO SAVE THE LINEARIZATION DATA?"),
                                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No);
    if (answer == QMessageBox::Cancel)
        return;
    dropFinishConnection();
    WizardWithHistory* wizard = wizardData() ? wizardData()->wizard() : nullptr;
    if (answer == QMessageBox::Yes) {
        if (saveLinearization() && wizard) {
            setNextId(wizardData()->pageId(7));
            wizard->next();
        }
    } else if (wizard) {
        // Closed at once, without the wizard's own question on cancelling.
        wizard->QDialog::reject();
    }
}

bool CRRelinResultPage::saveLinearization()
{
    CRWizardData* data = wizardData();
    const boost::shared_ptr<RecalibrationResults> session = data ? data->recalibration() : nullptr;
    boost::shared_ptr<ProoferModel> proofer = data ? data->proofer() : nullptr;
    if (!proofer && session)
        proofer = session->prooferModel();
    bool saved = false;
    if (session && proofer) {
        auto progress = std::make_unique<ProgressQObject>(static_cast<QObject*>(nullptr));
        const std::string name = proofer->newRefinementName();
        try {
            session->finalize(name, progress.get(), false, true);
            // The proofer's new refinement is written on the proof server:
            // the window's events go on meanwhile, with everything the
            // write uses held here.
            const WizardServerWait recording(this);
            saved = proofer->recordRelinearization(name);
            if (recording.runEnded())
                return false;
        } catch (const std::exception&) {
            saved = false;
        }
    }
    if (!saved)
        QMessageBox::warning(this, translateToQString("CHROMAPLAN"), translateToQString("ERROR SAVING RECALIBRATION."),
                             QMessageBox::Ok);
    return saved;
}

void CRRelinResultPage::dropFinishConnection() { QObject::disconnect(m_finishConnection); }
