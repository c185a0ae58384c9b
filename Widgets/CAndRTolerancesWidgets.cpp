// The tolerances editor, its relinearization box and the tolerances dialog.
#include "Widgets/CAndRTolerancesWidgets.h"

#include "AppServices/SignalForwarding.h"
#include "Widgets/DeltaEFormulaComboBox.h"
#include "Widgets/LayoutHelpers.h"
#include "Widgets/MessageDialog.h"
#include "Widgets/NumberEntry.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/Style.h"

#include "Imported/FaultJournal/ErrorLogger.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <ostream>

namespace {

QDoubleSpinBox* newLimitSpinBox(QWidget* parent)
{
    auto* box = new NumberSpinBox(parent);
    box->setMinimumWidth(75);
    box->setRange(0, 999);
    return box;
}

QGridLayout* newTolerancesGrid()
{
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(8);
    grid->setHorizontalSpacing(10);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(3, 1);
    return grid;
}

} // namespace

ProoferRecalibration::~ProoferRecalibration() = default;

RelinearizationTolerancesGroupBox::RelinearizationTolerancesGroupBox(QWidget* parent)
    : QGroupBox(translate("RELINEARIZATION TOLERANCES"), parent)
{
    hueShiftLabel = new QLabel(translate("OVERALL HUE SHIFT:"), this);
    hueShiftSpinBox = newLimitSpinBox(this);
    hueShiftUnitLabel = new QLabel(translate("DELTA E"), this);
    lightnessChromaLabel = new QLabel(translate("SOLID LIGHTNESS / CHROMA:"), this);
    lightnessChromaSpinBox = newLimitSpinBox(this);
    lightnessChromaUnitLabel = new QLabel(translate("DELTA H"), this);
    strut = new StrutWidget(this, 20, 0);
    noteLabel =
        new QLabel(translate("THESE TOLERANCES WILL BE APPLIED WHEN RELINEARIZING STANDARDIZED PROFILES."), this);
    noteLabel->setWordWrap(true);
    resetFontSize(noteLabel);

    QGridLayout* grid = newTolerancesGrid();
    grid->addWidget(hueShiftLabel, 0, 1, Qt::AlignLeft);
    grid->addWidget(hueShiftSpinBox, 0, 2, Qt::AlignLeft);
    grid->addWidget(hueShiftUnitLabel, 0, 3, Qt::AlignLeft);
    grid->addWidget(lightnessChromaLabel, 1, 1, Qt::AlignLeft);
    grid->addWidget(lightnessChromaSpinBox, 1, 2, Qt::AlignLeft);
    grid->addWidget(lightnessChromaUnitLabel, 1, 3, Qt::AlignLeft);
    grid->addWidget(noteLabel, 2, 1, 1, 3, Qt::AlignLeft);
    grid->addWidget(strut, 2, 2, 1, 2, Qt::AlignLeft);
    setLayout(grid);
}

RelinearizationTolerancesGroupBox::~RelinearizationTolerancesGroupBox() = default;

CAndRTolerancesWidget::CAndRTolerancesWidget(const CheckAndRecalibrateTolerances& tolerances, QWidget* parent,
                                             int options)
    : QFrame(parent)
{
    m_relinearizationBox = new RelinearizationTolerancesGroupBox(this);
    m_relinearizationBox->setVisible((options & ShowRelinearization) != 0);

    auto* group = new QGroupBox(translate("CHECK AND RECALIBRATE TOLERANCES"), this);
    m_formulaComboBox = new DeltaEFormulaComboBox(group);
    m_averageSpinBox = newLimitSpinBox(group);
    m_maximumSpinBox = newLimitSpinBox(group);
    m_substrateSpinBox = newLimitSpinBox(group);
    m_primariesSpinBox = newLimitSpinBox(group);
    m_greySpinBox = newLimitSpinBox(group);
    m_cyclesSpinBox = new WholeNumberSpinBox(group);
    m_cyclesSpinBox->setObjectName(QStringLiteral("MAXIMUM AMOUNT OF INLINE CYCLES:"));
    m_cyclesSpinBox->setMinimumWidth(75);
    m_cyclesSpinBox->setRange(1, 100);
    const auto newCheckBox = [group](const char* key) {
        auto* box = new QCheckBox(translate(key), group);
        box->setObjectName(QString::fromLatin1(key));
        return box;
    };
    m_averageCheckBox = newCheckBox("AVERAGE DELTA E:");
    m_maximumCheckBox = newCheckBox("MAXIMUM DELTA E:");
    m_substrateCheckBox = newCheckBox("SUBSTRATE DELTA E:");
    m_primariesCheckBox = newCheckBox("PRIMARIES DELTA H:");
    m_greyCheckBox = newCheckBox("GREY DELTA E:");

    QGridLayout* grid = newTolerancesGrid();
    QLabel* cyclesLabel = nullptr;
    if (options & ShowCycles) {
        cyclesLabel = new QLabel(translate("MAXIMUM AMOUNT OF INLINE CYCLES:"), group);
        grid->addWidget(cyclesLabel, 0, 1, Qt::AlignLeft);
        grid->addWidget(m_cyclesSpinBox, 0, 2, Qt::AlignLeft);
    } else {
        m_cyclesSpinBox->hide();
    }
    const std::pair<QCheckBox*, QDoubleSpinBox*> rows[] = {{m_averageCheckBox, m_averageSpinBox},
                                                           {m_maximumCheckBox, m_maximumSpinBox},
                                                           {m_substrateCheckBox, m_substrateSpinBox},
                                                           {m_primariesCheckBox, m_primariesSpinBox},
                                                           {m_greyCheckBox, m_greySpinBox}};
    int row = 1;
    for (const auto& [check, spin] : rows) {
        grid->addWidget(check, row, 1, Qt::AlignLeft);
        grid->addWidget(spin, row, 2, Qt::AlignLeft);
        ++row;
    }
    grid->setRowMinimumHeight(7, 4);
    auto* formulaLabel = new QLabel(translate("DELTA E FORMULA:"), group);
    grid->addWidget(formulaLabel, 8, 1, Qt::AlignLeft);
    grid->addWidget(m_formulaComboBox, 8, 2, 1, 2, Qt::AlignLeft);
    group->setLayout(grid);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_relinearizationBox);
    if (options & ShowRelinearization)
        layout->addSpacing(6);
    layout->addWidget(group);

    // Labels of both boxes and their value columns line up.
    std::vector<QWidget*> labels = {m_averageCheckBox,
                                    m_maximumCheckBox,
                                    m_substrateCheckBox,
                                    m_primariesCheckBox,
                                    m_greyCheckBox,
                                    formulaLabel,
                                    m_relinearizationBox->hueShiftLabel,
                                    m_relinearizationBox->lightnessChromaLabel};
    if (cyclesLabel)
        labels.push_back(cyclesLabel);
    int labelWidth = 0;
    for (QWidget* label : labels)
        labelWidth = std::max(labelWidth, label->sizeHint().width());
    for (QWidget* label : labels)
        label->setMinimumWidth(labelWidth);
    const int valueWidth =
        std::max(m_relinearizationBox->strut->sizeHint().width(), m_formulaComboBox->sizeHint().width());
    m_relinearizationBox->strut->setMinimumWidth(valueWidth);
    m_formulaComboBox->setMinimumWidth(valueWidth);

    for (const auto& [check, spin] : rows) {
        QDoubleSpinBox* target = spin;
        m_connections.push_back(makeScopedQtConnection(
            sigfwd::connect(check, &QAbstractButton::toggled, [target](bool on) { target->setEnabled(on); })));
    }
    setTolerances(tolerances);
}

CAndRTolerancesWidget::~CAndRTolerancesWidget() = default;

void CAndRTolerancesWidget::setTolerances(const CheckAndRecalibrateTolerances& t)
{
    m_relinearizationBox->hueShiftSpinBox->setValue(t.relinearizationDeltaH);
    m_relinearizationBox->lightnessChromaSpinBox->setValue(t.relinearizationDeltaE);
    m_formulaComboBox->setCurrentFormula(t.differenceFunction);
    m_averageSpinBox->setValue(t.averageDE);
    m_maximumSpinBox->setValue(t.maximumDE);
    m_substrateSpinBox->setValue(t.substrateDE);
    m_primariesSpinBox->setValue(t.primariesDE);
    m_greySpinBox->setValue(t.greyDE);
    m_cyclesSpinBox->setValue(std::max(t.maxNrInlineCycli, 0));
    const std::pair<QCheckBox*, bool> uses[] = {{m_averageCheckBox, t.useAverageDE},
                                                {m_maximumCheckBox, t.useMaximumDE},
                                                {m_substrateCheckBox, t.useSubstrateDE},
                                                {m_primariesCheckBox, t.usePrimariesDE},
                                                {m_greyCheckBox, t.useGreyDE}};
    for (const auto& [check, use] : uses)
        check->setChecked(use);
    m_averageSpinBox->setEnabled(t.useAverageDE);
    m_maximumSpinBox->setEnabled(t.useMaximumDE);
    m_substrateSpinBox->setEnabled(t.useSubstrateDE);
    m_primariesSpinBox->setEnabled(t.usePrimariesDE);
    m_greySpinBox->setEnabled(t.useGreyDE);
}

CheckAndRecalibrateTolerances CAndRTolerancesWidget::tolerances() const
{
    CheckAndRecalibrateTolerances t;
    t.differenceFunction = m_formulaComboBox->currentFormula();
    t.relinearizationDeltaH = m_relinearizationBox->hueShiftSpinBox->value();
    t.relinearizationDeltaE = m_relinearizationBox->lightnessChromaSpinBox->value();
    t.useAverageDE = m_averageCheckBox->isChecked();
    t.averageDE = m_averageSpinBox->value();
    t.useMaximumDE = m_maximumCheckBox->isChecked();
    t.maximumDE = m_maximumSpinBox->value();
    t.useSubstrateDE = m_substrateCheckBox->isChecked();
    t.substrateDE = m_substrateSpinBox->value();
    t.usePrimariesDE = m_primariesCheckBox->isChecked();
    t.primariesDE = m_primariesSpinBox->value();
    t.useGreyDE = m_greyCheckBox->isChecked();
    t.greyDE = m_greySpinBox->value();
    t.maxNrInlineCycli = m_cyclesSpinBox->value();
    return t;
}

CAndRTolerancesDialog::CAndRTolerancesDialog(const QString& title,
                                             boost::shared_ptr<ProoferRecalibration> recalibration, QWidget* parent,
                                             bool showSaveToPreferences, int options)
    : QDialog(parent), m_recalibration(std::move(recalibration))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(title);
    m_buttonBox = new QDialogButtonBox(this);
    m_okButton = m_buttonBox->addButton(translate("OK"), QDialogButtonBox::AcceptRole);
    m_okButton->setObjectName(QStringLiteral("OK"));
    m_cancelButton = m_buttonBox->addButton(translate("CANCEL"), QDialogButtonBox::RejectRole);
    m_cancelButton->setObjectName(QStringLiteral("CANCEL"));
    m_saveToPreferencesCheckBox = new QCheckBox(translate("SAVE SETTINGS TO PREFERENCES"), this);
    m_saveToPreferencesCheckBox->setObjectName(QStringLiteral("SAVE SETTINGS TO PREFERENCES"));
    m_saveToPreferencesCheckBox->setVisible(showSaveToPreferences);
    const CheckAndRecalibrateTolerances current =
        m_recalibration ? m_recalibration->tolerances() : CheckAndRecalibrateTolerances();
    m_tolerancesWidget = new CAndRTolerancesWidget(current, this, options);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tolerancesWidget);
    auto* row = new QHBoxLayout;
    row->addWidget(m_saveToPreferencesCheckBox, 0, Qt::AlignLeft);
    row->addWidget(m_buttonBox, 0, Qt::AlignRight);
    layout->addLayout(row);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_connections.push_back(
        makeScopedQtConnection(sigfwd::connect(m_okButton, &QAbstractButton::clicked, [this] { accept(); })));
    m_connections.push_back(
        makeScopedQtConnection(sigfwd::connect(m_cancelButton, &QAbstractButton::clicked, [this] { reject(); })));
}

CAndRTolerancesDialog::~CAndRTolerancesDialog() = default;

void CAndRTolerancesDialog::accept()
{
    // A field holding a refused text keeps its last number: taking that
    // would apply a tolerance the user did not type.
    if (firstRefusedNumberField(m_tolerancesWidget))
        return;
    const CheckAndRecalibrateTolerances record = m_tolerancesWidget->tolerances();
    if (!m_recalibration || !m_recalibration->setTolerances(record)) {
        // Nothing is saved that the recalibration did not take.
        FaultJournal::ErrorLogger::instance().errorStream()
            << "The recalibration did not take the check and recalibrate tolerances\n";
        MessageDialog box(this, QMessageBox::Warning, translate("ERROR"),
                          translate("THE TOLERANCES COULD NOT BE APPLIED."), QMessageBox::Ok, QMessageBox::NoButton,
                          Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
        box.exec();
        return;
    }
    if (m_saveToPreferencesCheckBox->isChecked()) {
        GeneralPreferences::instance()->setCheckAndRecalibrateTolerances(record);
        GeneralPreferences::save();
    }
    QDialog::accept();
}

int execTolerancesDialog(boost::shared_ptr<ProoferRecalibration> recalibration, QWidget* parent,
                         bool showSaveToPreferences, int options)
{
    auto* dialog = new CAndRTolerancesDialog(translate("TOLERANCES"), std::move(recalibration), parent,
                                             showSaveToPreferences, options);
    dialog->setObjectName(QStringLiteral("CANDR TOLERANCES DIALOG"));
    return dialog->exec();
}
