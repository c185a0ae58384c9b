// The stabilise rules model over its private parameter block, and the
// dialog of the ink limit.
#include "Strategies/StabilizeRulesDialog.h"

#include "Imported/HueCoreShared/StrategyInks.h"
#include "Models/StrategyModel.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ItemPainting.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

StabilizeRulesModel::StabilizeRulesModel(const boost::shared_ptr<StrategyModel>& strategy) : m_strategy(strategy)
{
    if (strategy && strategy->handle())
        if (void* current = TCMS_ColTransfGetStabilizePar(strategy->handle()))
            m_stabilizePar.reset(TCMS_StabilizeParCopy(current), [](void* par) { TCMS_StabilizeParKill(par); });
}

StabilizeRulesModel::~StabilizeRulesModel() = default;

boost::shared_ptr<StabilizeRulesModel> makeStabilizeRulesModel(const boost::shared_ptr<StrategyModel>& strategy)
{
    return boost::shared_ptr<StabilizeRulesModel>(new StabilizeRulesModel(strategy));
}

void StabilizeRulesModel::readMaxNrInks(bool& enabled, int& maxNrInks) const
{
    enabled = true;
    maxNrInks = 2;
    double value = 0.0;
    TCMS_StabilizeParGetMaxNrInks(m_stabilizePar.get(), &enabled, &maxNrInks, &value);
}

bool StabilizeRulesModel::isMaxNrInksEnabled() const
{
    bool enabled = true;
    int limit = 2;
    readMaxNrInks(enabled, limit);
    return enabled;
}

int StabilizeRulesModel::maxNrInks() const
{
    bool enabled = true;
    int limit = 2;
    readMaxNrInks(enabled, limit);
    return limit;
}

bool StabilizeRulesModel::setMaxNrInks(bool enabled, int maxNrInks)
{
    return TCMS_StabilizeParSetMaxNrInks(m_stabilizePar.get(), enabled, maxNrInks, 0.0) == 0;
}

StabilizeRulesDialog::StabilizeRulesDialog(QWidget* parent, const boost::shared_ptr<StabilizeRulesModel>& model,
                                           bool readOnly)
    : QDialog(parent), m_model(model), m_maxNrInks(new QSpinBox(this)),
      m_maxNrInksEnabled(new QCheckBox(translateToQString("MAXIMUM NUMBER OF INKS:"), this))
{
    setWindowTitle(translateToQString(readOnly ? "SHOW RULES" : "EDIT RULES"));
    m_maxNrInks->setObjectName(QStringLiteral("MAXIMUM NUMBER OF INKS SPIN BOX"));
    m_maxNrInksEnabled->setObjectName(QStringLiteral("MAXIMUM NUMBER OF INKS:"));
    m_maxNrInks->setRange(2, 4);
    auto* limitRow = new QHBoxLayout;
    limitRow->addWidget(m_maxNrInksEnabled);
    limitRow->addWidget(m_maxNrInks);
    limitRow->addStretch();
    const bool enabled = model && model->isMaxNrInksEnabled();
    m_maxNrInks->setEnabled(enabled);
    m_maxNrInksEnabled->setChecked(enabled);
    m_maxNrInks->setValue(model ? model->maxNrInks() : 2);

    auto* buttons = new QDialogButtonBox(Qt::Horizontal, this);
    buttons->addButton(translateToQString("OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("OK"));
    if (!readOnly)
        buttons->addButton(translateToQString("CANCEL"), QDialogButtonBox::RejectRole)
            ->setObjectName(QStringLiteral("CANCEL"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(limitRow);
    layout->addWidget(new LineWidget(this, Qt::Horizontal));
    layout->addSpacing(15);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { accept(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_maxNrInksEnabled, &QCheckBox::toggled, this, [this] { onMaxNrInksToggled(); });
    m_maxNrInksEnabled->setEnabled(!readOnly);
}

StabilizeRulesDialog::~StabilizeRulesDialog() = default;

void StabilizeRulesDialog::onMaxNrInksToggled() { m_maxNrInks->setEnabled(m_maxNrInksEnabled->isChecked()); }

void StabilizeRulesDialog::accept()
{
    if (m_model)
        m_model->setMaxNrInks(m_maxNrInksEnabled->isChecked(), m_maxNrInks->value());
    QDialog::accept();
}
