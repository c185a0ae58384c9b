// The conversion-settings tab: how spot colours without an exception are
// converted, read from the strategy when the tab is shown and written back
// on every change of a control.
#include "Strategies/ConversionSettingsWidget.h"

#include "Strategies/StabilizeRulesDialog.h"
#include "Strategies/StrategyEditorModel.h"

#include "AppServices/LogStreams.h"
#include "AppServices/SignalForwarding.h"
#include "Imported/HueCoreShared/StrategyInks.h"
#include "Models/InkBookModel.h"
#include "Models/ProfileModel.h"
#include "Models/StrategyModel.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ItemPainting.h"
#include "Widgets/NumberEntry.h"
#include "Widgets/Style.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

namespace {

const char* const kCoatedLibrary = "pms1000c";
const char* const kGoeLibrary = "goec";

QLabel* wrappedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    resetFontSize(label);
    return label;
}

// A book the database lacks is named by its key, as its model would be.
QString libraryLabel(const char* library)
{
    const auto book = findInkBook(library);
    const std::string name = book && !book->name().empty() ? book->name() : std::string(library);
    return QString::fromUtf8(name.c_str()) + QLatin1Char(':');
}

struct Policy
{
    TCMS::CmykPolicy first = 0;
    TCMS::CmykPolicy policy = 0;
    double tolerance = 0.0;
};

Policy readPolicy(TColTransf* handle)
{
    Policy p;
    TCMS_ColTransfGetCMYKPolicy(handle, &p.first, &p.policy, &p.tolerance);
    return p;
}

} // namespace

ConvertSpotColorsModel::ConvertSpotColorsModel(const boost::shared_ptr<StrategyEditorModel>& editorModel)
    : editorModel(editorModel)
{}

ConvertSpotColorsModel::~ConvertSpotColorsModel() = default;

boost::shared_ptr<StrategyModel> ConvertSpotColorsModel::strategy() const
{
    return editorModel ? editorModel->strategy() : boost::shared_ptr<StrategyModel>();
}

ConversionSettingsWidget::ConversionSettingsWidget(QWidget* parent,
                                                   const boost::shared_ptr<StrategyEditorModel>& editorModel,
                                                   const boost::shared_ptr<ConvertSpotColorsModel>& model)
    : QWidget(parent), m_editorModel(editorModel), m_model(model)
{
    m_outputChannels = new QComboBox(this);
    m_outputChannels->setObjectName(QStringLiteral("OUTPUT CHANNELS COMBOBOX"));
    m_tolerance = new QLineEdit(this);
    m_tolerance->setObjectName(QStringLiteral("TOLERANCE EDIT"));
    m_tolerance->setValidator(new TypedNumberValidator(0.0, 100.0, 1, m_tolerance));
    m_tolerance->setFixedWidth(100);
    m_stabilize = new QCheckBox(translateToQString("STABILIZE COLOR BUILDS"), this);
    m_stabilize->setObjectName(QStringLiteral("STABILIZE COLOR BUILDS"));
    m_rulesButton = new QPushButton(translateToQString("EDIT RULES") + QStringLiteral("..."), this);
    m_rulesButton->setObjectName(QStringLiteral("RULES BUTTON"));
    m_pantoneCoated = new QComboBox(this);
    m_pantoneCoated->setObjectName(QStringLiteral("PANTONE COLORS COATED COMBOBOX"));
    m_pantoneGoe = new QComboBox(this);
    m_pantoneGoe->setObjectName(QStringLiteral("PANTONE GOEGUIDE COATED COMBOBOX"));
    for (QComboBox* box : {m_outputChannels, m_pantoneCoated, m_pantoneGoe})
        box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_exceptionsNote = wrappedLabel(translateToQString("THE CONVERSION VALUES FOR EXCEPTIONS CAN BE RECALCULATED TO "
                                                       "USE THE NEW SETTINGS IN THE '%1' SECTION.")
                                        .arg(translateToQString("EXCEPTIONS")),
                                    this);

    auto* grid = new QGridLayout(this);
    auto* intro = wrappedLabel(
        translateToQString("BY DEFAULT SPOT COLORS ARE CONVERTED TO THE OUTPUT PROFILE USING THE FOLLOWING SETTINGS:"),
        this);
    intro->setMinimumWidth(220);
    grid->addWidget(intro, 0, 2, 1, 2);
    grid->addWidget(new QLabel(translateToQString("OUTPUT CHANNELS:"), this), 1, 1, Qt::AlignRight);
    grid->addWidget(m_outputChannels, 1, 2);
    grid->addWidget(new QLabel(translateToQString("TOLERANCE:"), this), 2, 1, Qt::AlignRight);
    auto* toleranceRow = new QHBoxLayout;
    toleranceRow->setContentsMargins(0, 0, 0, 0);
    toleranceRow->addWidget(m_tolerance);
    toleranceRow->addWidget(new QLabel(translateToQString("DELTA E"), this));
    toleranceRow->addStretch();
    grid->addLayout(toleranceRow, 2, 2);
    grid->addWidget(m_stabilize, 3, 2);
    grid->addWidget(m_rulesButton, 3, 3);
    grid->addWidget(new LineWidget(this, Qt::Horizontal), 4, 0, 1, 7, Qt::AlignVCenter);
    grid->setRowMinimumHeight(4, 20);
    grid->addWidget(wrappedLabel(translateToQString("CONVERSION SETTINGS FOR PANTONE COLORS:"), this), 5, 2, 1, 3);
    grid->addWidget(new QLabel(libraryLabel(kCoatedLibrary), this), 6, 1, Qt::AlignRight);
    grid->addWidget(m_pantoneCoated, 6, 2, 1, 2);
    grid->addWidget(new QLabel(libraryLabel(kGoeLibrary), this), 7, 1, Qt::AlignRight);
    grid->addWidget(m_pantoneGoe, 7, 2, 1, 2);
    grid->addWidget(new LineWidget(this, Qt::Horizontal), 8, 0, 1, 7, Qt::AlignVCenter);
    grid->setRowMinimumHeight(8, 20);
    grid->addWidget(new QLabel(translateToQString("CHANGING THESE SETTINGS WILL NOT AFFECT CURRENT EXCEPTIONS."), this),
                    9, 2, 1, 4);
    grid->addWidget(m_exceptionsNote, 10, 2, 1, 4);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(6, 1);
    grid->setColumnMinimumWidth(4, 100);
    grid->setRowStretch(11, 1);
}

ConversionSettingsWidget::~ConversionSettingsWidget() = default;

void ConversionSettingsWidget::reload()
{
    disconnectControls();
    loadOutputChannels();
    loadStabilizeSettings();
    loadPantoneCoatedOptions();
    loadPantoneGoeOptions();
    connectControls();
}

void ConversionSettingsWidget::connectControls()
{
    disconnectControls();
    m_connections.push_back(sigfwd::connect(m_outputChannels, &QComboBox::currentIndexChanged, this,
                                            [this](int index) { onOutputChannelsChanged(index); }));
    m_connections.push_back(
        sigfwd::connect(m_tolerance, &QLineEdit::editingFinished, this, [this] { onToleranceEdited(); }));
    m_connections.push_back(
        sigfwd::connect(m_stabilize, &QCheckBox::stateChanged, this, [this](int state) { onStabilizeToggled(state); }));
    m_connections.push_back(sigfwd::connect(m_rulesButton, &QPushButton::clicked, this, [this] { onRulesClicked(); }));
    m_connections.push_back(sigfwd::connect(m_pantoneCoated, &QComboBox::currentIndexChanged, this,
                                            [this](int index) { onPantoneCoatedOptionChanged(index); }));
    m_connections.push_back(sigfwd::connect(m_pantoneGoe, &QComboBox::currentIndexChanged, this,
                                            [this](int index) { onPantoneGoeOptionChanged(index); }));
}

void ConversionSettingsWidget::disconnectControls()
{
    for (const QMetaObject::Connection& connection : m_connections)
        disconnect(connection);
    m_connections.clear();
}

void ConversionSettingsWidget::loadOutputChannels()
{
    m_outputChannels->clear();
    for (const char* key : {"GENERATE ALL CHANNELS", "GENERATE PREFERABLY CMYK", "GENERATE ONLY CMYK"})
        m_outputChannels->addItem(translateToQString(key));
    const auto strategy = m_editorModel->strategy();
    const Policy p = strategy ? readPolicy(strategy->handle()) : Policy();
    const int index = p.policy == 1 || p.policy == 2 ? p.policy : 0;
    m_outputChannels->setCurrentIndex(index);
    m_tolerance->setText(formatDouble(p.tolerance, 1, 0));
    const ProfileModelPtr profile = strategy ? strategy->effectiveProfile() : ProfileModelPtr();
    const bool choosable =
        !m_editorModel->isReadOnly() && profile && profile->numInks() > 4 && !profile->isICCProfile();
    m_outputChannels->setEnabled(choosable);
    m_tolerance->setEnabled(choosable && index == 1);
}

void ConversionSettingsWidget::loadStabilizeSettings()
{
    const auto strategy = m_editorModel->strategy();
    m_stabilize->setChecked(strategy && TCMS_ColTransfGetUseStabilizeColorBuilds(strategy->handle()) != 0);
    m_stabilize->setEnabled(!m_editorModel->isReadOnly());
    m_rulesButton->setText(translateToQString(m_editorModel->isReadOnly() ? "SHOW RULES" : "EDIT RULES")
                           + QStringLiteral("..."));
}

void ConversionSettingsWidget::loadPantoneOptions(QComboBox* box, const char* library)
{
    const auto strategy = m_editorModel->strategy();
    int count = 0;
    const char* const* names =
        strategy ? TCMS_ColTransfGetForPantoneOptions(strategy->handle(), &count, library) : nullptr;
    box->clear();
    for (int i = 0; names && i < count; ++i)
        box->addItem(std::string(names[i]) == "Destination Profile" ? translateToQString("OUTPUT PROFILE <DEFAULT>")
                                                                    : translateToQString(names[i]));
    const int chosen = strategy ? TCMS_ColTransfGetForPantoneGUI(strategy->handle(), library) : -1;
    if (chosen < 0 || chosen >= count)
        logErrorStream() << (std::string(library) == kGoeLibrary ? "Invalid for pantone goec option index: "
                                                                 : "Invalid for pantone pms1000c option index: ")
                         << chosen << std::endl;
    else
        box->setCurrentIndex(chosen);
    box->setEnabled(!m_editorModel->isReadOnly());
}

void ConversionSettingsWidget::loadPantoneCoatedOptions() { loadPantoneOptions(m_pantoneCoated, kCoatedLibrary); }
void ConversionSettingsWidget::loadPantoneGoeOptions() { loadPantoneOptions(m_pantoneGoe, kGoeLibrary); }

void ConversionSettingsWidget::strategyWritten()
{
    m_editorModel->strategyChanged();
    m_editorModel->setModified(true);
}

void ConversionSettingsWidget::onOutputChannelsChanged(int index)
{
    const auto strategy = m_editorModel->strategy();
    if (index < 0 || index > 2 || !strategy) {
        logErrorStream() << "Could not get CMYK policy from popup" << std::endl;
        reload();
        return;
    }
    const Policy p = readPolicy(strategy->handle());
    TCMS_ColTransfSetCMYKPolicy(strategy->handle(), p.first, index, p.tolerance);
    m_tolerance->setEnabled(index == 1);
    strategyWritten();
}

void ConversionSettingsWidget::onToleranceEdited()
{
    const auto strategy = m_editorModel->strategy();
    double tolerance = 0.0;
    // Read as the validator reads it: either decimal sign, nothing dropped.
    const bool ok = readNumberField(m_tolerance->text(), m_tolerance->locale(), tolerance);
    if (!strategy || !ok)
        return;
    const Policy p = readPolicy(strategy->handle());
    TCMS_ColTransfSetCMYKPolicy(strategy->handle(), p.first, p.policy, tolerance);
    strategyWritten();
}

void ConversionSettingsWidget::onStabilizeToggled(int)
{
    const auto strategy = m_editorModel->strategy();
    if (!strategy)
        return;
    TCMS_ColTransfSetUseStabilizeColorBuilds(strategy->handle(), m_stabilize->isChecked() ? 1 : 0);
    strategyWritten();
}

void ConversionSettingsWidget::onPantoneCoatedOptionChanged(int)
{
    if (const auto strategy = m_editorModel->strategy()) {
        TCMS_ColTransfSetForPantone(strategy->handle(), m_pantoneCoated->currentIndex(), kCoatedLibrary);
        strategyWritten();
    }
}

void ConversionSettingsWidget::onPantoneGoeOptionChanged(int)
{
    if (const auto strategy = m_editorModel->strategy()) {
        TCMS_ColTransfSetForPantone(strategy->handle(), m_pantoneGoe->currentIndex(), kGoeLibrary);
        strategyWritten();
    }
}

void ConversionSettingsWidget::onRulesClicked()
{
    const auto strategy = m_editorModel->strategy();
    const auto rules = makeStabilizeRulesModel(strategy);
    const bool readOnly = m_editorModel->isReadOnly();
    StabilizeRulesDialog dialog(this, rules, readOnly);
    if (dialog.exec() != QDialog::Accepted || readOnly || !strategy)
        return;
    if (TCMS_StabilizeParEqual(rules->stabilizePar(), TCMS_ColTransfGetStabilizePar(strategy->handle())))
        return;
    if (TCMS_ColTransfSetStabilizePar(strategy->handle(), rules->stabilizePar()) != 0) {
        QMessageBox::warning(this, translateToQString("MESSAGE"),
                             translateToQString("COULD NOT UPDATE STABILIZE SETTINGS"), QMessageBox::Ok);
        return;
    }
    strategyWritten();
}
