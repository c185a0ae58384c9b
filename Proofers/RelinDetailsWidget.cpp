// The relinearization details of the recalibration report.
#include "Proofers/RelinDetailsWidget.h"

#include "Proofers/CRWizardData.h"
#include "Proofers/LinearizationInkList.h"
#include "Proofers/RelinearizationCurves.h"

#include "AppServices/SignalForwarding.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ExtendedHeaderView.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/ListView.h"
#include "Widgets/WarningWidget.h"

#include "Models/InkModel.h"
#include "Models/ProfileModel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

RelinDetailsWidget::RelinDetailsWidget(QWidget* parent, const boost::shared_ptr<RecalibrationResults>& recalibration,
                                       const boost::shared_ptr<ProfileModel>& outputProfile)
    : QWidget(parent), m_recommendationBox(nullptr), m_recommendation(nullptr), m_display(nullptr),
      m_model(new ListQtModel(0)), m_view(nullptr), m_header(nullptr), m_recalibration(recalibration),
      m_profile(outputProfile)
{
    const char* boxKeys[3] = {"MEASURED POINTS", "CORRECTION CURVES", "OLD CORRECTION CURVES"};
    for (int kind = 0; kind < 3; ++kind)
        m_boxes[kind] = new QCheckBox(translateToQString(boxKeys[kind]), this);
    m_recommendationBox = new QGroupBox(translateToQString("RECOMMENDATION"), this);
    m_recommendationBox->setMinimumHeight(30);
    m_recommendation = new WarningWidget(m_recommendationBox);
    auto* boxLayout = new QHBoxLayout(m_recommendationBox);
    boxLayout->addWidget(m_recommendation);

    m_view = makeInkListView(this, m_model, &m_header);
    m_display = new RelinearizationCurveDisplayWidget(this, RelinearizationCurveDisplayWidget::DetailsVariant);

    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(m_view);
    row->addWidget(m_display);
    layout->addLayout(row);
    auto* switches = new QVBoxLayout;
    for (QCheckBox* box : m_boxes)
        switches->addWidget(box);
    layout->addLayout(switches);
    layout->addWidget(m_recommendationBox);
    layout->addStretch();

    for (int kind = 0; kind < 3; ++kind) {
        m_boxes[kind]->setChecked(kind == 1);
        sigfwd::connect(m_boxes[kind], &QCheckBox::stateChanged, this, [this, kind] { showCurves(kind); });
    }
    m_header->sectionChecked.connect([this](int, bool checked) { selectAllInks(*m_model->source(), checked); });
    m_listConnection = sigfwd::connect(m_model.get(), &QAbstractItemModel::dataChanged, this,
                                       [this](const QModelIndex& topLeft) { inkDataChanged(topLeft); });

    setMinimumHeight(sizeHint().height() + 15);
    m_view->setFixedHeight(m_display->height());
    fill();
}

RelinDetailsWidget::~RelinDetailsWidget() { QObject::disconnect(m_listConnection); }

std::string RelinDetailsWidget::stateText(int state) { return linearizationStateKey(state); }

void RelinDetailsWidget::fill()
{
    const TCgats* chart = m_recalibration ? m_recalibration->relinearizationChart() : nullptr;
    m_model->source()->clear();
    const std::vector<InkModelPtr> inks = m_profile ? m_profile->inks() : std::vector<InkModelPtr>();
    InkCurves measured, correction, old;
    if (m_recalibration) {
        measured = m_recalibration->relinearizationMeasuredCurves();
        correction = m_recalibration->relinearizationCurves();
        old = m_recalibration->oldRelinearizationCurves();
    }
    if (old.empty()) {
        m_boxes[2]->setEnabled(false);
        m_boxes[2]->hide();
    }
    std::vector<ItemModelPtr> rows;
    if (!correction.empty()) {
        const bool shown[3] = {m_boxes[0]->isChecked(), m_boxes[1]->isChecked(), m_boxes[2]->isChecked()};
        m_display->setCurves(makeInkCurveEntries(inks, measured, correction, old, shown));
        rows = makeInkRows(inks, correction, old, m_recalibration->relinearizationChannelStates(),
                           m_recalibration->substrateLinearizationState(), m_profile, chart);
    }
    m_model->source()->insertItems(0, rows);
    m_model->setColumns(linearizationColumns(!old.empty(), true));
    selectFirstInkRow(*m_view, *m_model);
    if (m_recalibration)
        m_recommendation->setMessage(QString::fromUtf8(m_recalibration->recommendationText(false).c_str()));
    m_header->setSectionChecked(0, true);
}

void RelinDetailsWidget::showCurves(int kind)
{
    showInkCurves(*m_model->source(), *m_display, kind, m_boxes[kind]->isChecked(),
                  m_profile ? m_profile->numInks() : 0);
}

void RelinDetailsWidget::inkDataChanged(const QModelIndex& topLeft)
{
    if (topLeft.column() == 0)
        showAllInkCurves(*m_model->source(), *m_display, m_boxes);
}
