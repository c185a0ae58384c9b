// Keyword-names dialog of the explorers' keyword actions.
#include "View/GetKeywordNamesDialog.h"

#include "AppServices/SignalForwarding.h"
#include "AppServices/TextUtilities.h"
#include "Models/KeywordsManager.h"
#include "View/TranslatedTexts.h"

#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

GetKeywordNamesDialog::GetKeywordNamesDialog(const QString& title, const QString& prompt,
                                             const std::set<std::string>& preset)
    : QDialog(nullptr)
{
    setWindowTitle(title);
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::CustomizeWindowHint);
    m_promptLabel = new QLabel(prompt, this);
    m_keywordLabel = new QLabel(translateToQString("KEYWORD:"), this);
    m_comboBox = new QComboBox(this);
    m_comboBox->setObjectName(QStringLiteral("KEYWORD NAMES COMBO BOX"));
    m_comboBox->setEditable(true);
    m_comboBox->setInsertPolicy(QComboBox::InsertAtTop);
    if (!preset.empty())
        m_comboBox->addItem(QString::fromStdString(joinWithCommas(preset)));
    // A closed database lists nothing; the dialog still takes typed names.
    std::set<std::string> names;
    KeywordsManager::instance().listKeywords(names);
    QStringList all;
    for (const std::string& name : names)
        all << QString::fromStdString(name);
    m_comboBox->addItems(all);
    auto* completer = new QCompleter(all, m_comboBox);
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_comboBox->setCompleter(completer);

    m_buttonBox = new QDialogButtonBox(this);
    m_cancelButton = m_buttonBox->addButton(translateToQString("CANCEL"), QDialogButtonBox::RejectRole);
    m_okButton = m_buttonBox->addButton(translateToQString("OK"), QDialogButtonBox::AcceptRole);
    sigfwd::connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    sigfwd::connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(m_promptLabel);
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_keywordLabel);
    row->addWidget(m_comboBox);
    layout->addLayout(row);
    layout->addStretch();
    layout->addWidget(m_buttonBox);
    m_comboBox->setCurrentIndex(0);
}

GetKeywordNamesDialog::~GetKeywordNamesDialog() = default;

std::set<std::string> GetKeywordNamesDialog::keywordNames() const
{
    return splitCommaList(m_comboBox->currentText().toStdString());
}
