// Conversion rows and the conversion defaults dialog.
#include "Strategies/ConvertItemModel.h"

#include "AppServices/SignalForwarding.h"
#include "Imported/HueCoreShared/StrategyDatabase.h"
#include "Models/ColorLibraryContext.h"
#include "Models/InkModel.h"
#include "Models/StrategyModel.h"
#include "Preferences/GeneralPreferences.h"
#include "View/TranslatedTexts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString storedSuffix() { return QString::fromStdString(GeneralPreferences::instance()->conversionPostfix()); }

StrategyModelPtr asStrategy(const ColorObjectModelPtr& object)
{
    return boost::dynamic_pointer_cast<StrategyModel>(object);
}

} // namespace

ConvertItemModel::ConvertItemModel(const ColorObjectModelPtr& strategy)
    : unsupportedFeatures(asStrategy(strategy)), m_strategy(strategy), m_suffix(storedSuffix())
{
    const StrategyModelPtr model = asStrategy(strategy);
    classicRemovable =
        !(model && TCMSDB_ColTransfGetIsWriteProtected(colorLibrary(), model->strategyName().c_str()) != 0);
    keepClassic = GeneralPreferences::instance()->conversionCopy();
    state = 0;
    if (!model || !model->handle())
        return;
    for (const TCMS::InkInfo& ink : TCMS_ColTransfGetReferencedInks(model->handle())) {
        if (findInk(ink.bookName, ink.inkName))
            continue;
        state = 3;
        // Placeholders are filled at once so that "%2" in an ink name stays as it is.
        m_blockingError = translateToQString("THE INK '%1' IN BOOK '%2' WAS NOT FOUND IN THE DATABASE.")
                              .arg(QString::fromUtf8(ink.inkName.c_str()), QString::fromUtf8(ink.bookName.c_str()));
        break;
    }
}

ConvertItemModel::~ConvertItemModel() = default;

QString ConvertItemModel::classicName() const
{
    return m_strategy ? QString::fromUtf8(m_strategy->name().c_str()) : QString();
}

QPixmap ConvertItemModel::icon() const
{
    const std::string path = m_strategy ? m_strategy->iconPath() : std::string();
    return path.empty() ? QPixmap() : QPixmap(QString::fromStdString(path));
}

QString ConvertItemModel::suffix() const { return m_suffix.isEmpty() ? storedSuffix() : m_suffix; }

QString ConvertItemModel::nameAfterConversion() const
{
    const QString base = customName.isEmpty() ? classicName() + suffix() : customName;
    if (!findStrategyByName(base.toStdString()))
        return base;
    for (int n = 1;; ++n) {
        const QString numbered = base + QStringLiteral("_(%1)").arg(n);
        if (!findStrategyByName(numbered.toStdString()))
            return numbered;
    }
}

ConversionPreferencesDialog::ConversionPreferencesDialog(QWidget* parent, const ApplyToAll& applyToAll)
    : QDialog(parent), m_applyToAll(applyToAll), m_storedSuffix(storedSuffix())
{
    setWindowTitle(translateToQString("CONVERSION PREFERENCES"));
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(translateToQString("CONVERSION OPTION DEFAULTS"), this);
    auto* groupLayout = new QVBoxLayout(group);
    auto* grid = new QGridLayout();
    grid->addWidget(new QLabel(translateToQString("SUFFIX NAME:"), group), 0, 0);
    m_suffixEdit = new QLineEdit(m_storedSuffix, group);
    m_suffixEdit->setObjectName(QStringLiteral("CONVERSION PREFERENCES POSTFIX EDIT"));
    m_suffixEdit->setMaximumWidth(200);
    grid->addWidget(m_suffixEdit, 0, 1);
    auto* note = new QLabel(
        translateToQString(
            "THIS SUFFIX WILL BE AUTOMATICALLY ADDED TO THE NAME OF THE NEW DIGITAL PRINTING COLOR STRATEGY."),
        group);
    note->setWordWrap(true);
    note->setFixedWidth(250);
    grid->addWidget(note, 1, 1);
    groupLayout->addLayout(grid);
    m_keepBox = new QCheckBox(translateToQString("KEEP CLASSIC COLOR STRATEGY"), group);
    m_keepBox->setObjectName(QStringLiteral("CONVERSION PREFERENCES KEEP ORIGINAL"));
    m_keepBox->setChecked(GeneralPreferences::instance()->conversionCopy());
    groupLayout->addWidget(m_keepBox);
    layout->addWidget(group);

    auto* buttons = new QDialogButtonBox(this);
    m_okButton = buttons->addButton(translateToQString("OK"), QDialogButtonBox::AcceptRole);
    m_okButton->setObjectName(QStringLiteral("CONVERSION PREFERENCES OK BUTTON"));
    m_cancelButton = buttons->addButton(translateToQString("CANCEL"), QDialogButtonBox::RejectRole);
    m_cancelButton->setObjectName(QStringLiteral("CONVERSION PREFERENCES CANCEL BUTTON"));
    m_applyAllButton = buttons->addButton(translateToQString("APPLY TO ALL"), QDialogButtonBox::ResetRole);
    m_applyAllButton->setObjectName(QStringLiteral("CONVERSION PREFERENCES APPLY ALL BUTTON"));
    for (QPushButton* button : {m_okButton, m_cancelButton, m_applyAllButton})
        button->setAutoDefault(false);
    layout->addWidget(buttons);
    sigfwd::connect(m_okButton, &QPushButton::clicked, this, &ConversionPreferencesDialog::accept);
    sigfwd::connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    sigfwd::connect(m_applyAllButton, &QPushButton::clicked, this, [this] { onApplyToAll(); });
}

ConversionPreferencesDialog::~ConversionPreferencesDialog() = default;

void ConversionPreferencesDialog::accept()
{
    GeneralPreferences* preferences = GeneralPreferences::instance();
    preferences->setConversionCopy(m_keepBox->isChecked());
    preferences->setConversionPostfix(m_suffixEdit->text().toStdString());
    GeneralPreferences::save();
    QDialog::accept();
}

void ConversionPreferencesDialog::onApplyToAll()
{
    if (m_applyToAll)
        m_applyToAll(m_suffixEdit->text(), m_keepBox->isChecked());
}
