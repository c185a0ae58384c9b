// The keywords manager and its two name dialogs. Every change goes through
// the keywords service; the list is rebuilt from the database after each
// successful change, never patched in place.
#include "View/KeywordsManagerDialog.h"

#include "AppServices/SignalForwarding.h"
#include "View/KeywordsList.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "View/ViewMetrics.h"
#include "View/WidgetFactories.h"

#include "Models/ColorObjectDatabaseModel.h"
#include "Models/KeywordsManager.h"

#include "AppServices/TextUtilities.h"
#include "Keywords/SearchCriteria.h"
#include "Widgets/PseudoSegmentedButton.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <set>
#include <vector>

namespace {

void setDialogFlags(QDialog* dialog)
{
    dialog->setWindowFlags((dialog->windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowContextHelpButtonHint);
}

// On the keywords window, not at the screen's corner.
void showError(QWidget* parent, const char* key)
{
    QMessageBox box(parent);
    box.setWindowTitle(translateToQString("CHROMAPLAN"));
    box.setIcon(QMessageBox::Critical);
    box.setText(translateToQString(key));
    box.exec();
}

// The models of every object that carries the keyword, collected before a
// change so that they can read their records again afterwards.
ColorObjectModelList objectsCarrying(const std::string& keyword)
{
    ColorObjectModelList found;
    const ColorObjectDatabaseModelPtr& root = colorObjectDatabaseModel();
    if (!root)
        return found;
    Keywords::SearchCriteria criteria;
    criteria.addKeyword(Keywords::escapeLikePattern(keyword));
    root->findColorObjects(criteria, found);
    return found;
}

void reloadRecords(const ColorObjectModelList& models)
{
    for (const ColorObjectModelPtr& model : models)
        model->refreshDatabaseRecord();
}

} // namespace

bool validateKeywordName(QWidget* parent, const std::string& name)
{
    bool exists = false;
    KeywordsManager::instance().keywordExists(name, exists);
    const char* problem = nullptr;
    if (name.empty())
        problem = "PLEASE ENTER A NAME";
    else if (hasOuterWhitespace(name))
        problem = "KEYWORDS CANNOT START OR WND WITH SPACES.";
    else if (containsAnyOf(name, ","))
        problem = "KEYWORDS CANNOT CONTAIN COMMAS.";
    else if (exists)
        problem = "A KEYWORD WITH THE SAME NAME ALREADY EXISTS";
    if (!problem)
        return true;
    QMessageBox::warning(parent, translateToQString("MESSAGE"), translateToQString(problem), QMessageBox::Ok,
                         QMessageBox::NoButton);
    return false;
}

KeywordsManagerDialog::KeywordsManagerDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_model(new KeywordsListQtModel)
{
    setWindowTitle(translateToQString("EDIT KEYWORDS"));
    setDialogFlags(this);

    m_view = new KeywordsListView(this);
    m_view->setObjectName(QStringLiteral("KEYWORDS LIST VIEW"));
    m_view->setModel(m_model);
    sigfwd::connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                    [this](const QItemSelection& selected, const QItemSelection& deselected) {
                        onSelectionChanged(selected, deselected);
                    });

    m_plusMinusButton = newPlusMinusButton(QStringLiteral("KEYWORDS"), this);
    m_plusMinusButton->setMinusEnabled(false);
    m_plusMinusButton->plusClicked.connect([this] { onAddKeyword(); });
    m_plusMinusButton->minusClicked.connect([this] { onDeleteKeyword(); });

    m_renameButton = newPushButton(TranslatedText(std::string("RENAME KEYWORD...")), this);
    m_renameButton->setEnabled(false);
    sigfwd::connect(m_renameButton, &QPushButton::clicked, this, [this] { onRenameKeyword(); });

    m_doneButton = newPushButton(TranslatedText(std::string("DONE")), this);
    // Return ends the dialog as DONE does, never renames.
    m_doneButton->setDefault(true);
    sigfwd::connect(m_doneButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 8);
    layout->addWidget(m_view);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(m_plusMinusButton);
    buttons->addWidget(m_renameButton);
    buttons->addStretch();
    buttons->addWidget(m_doneButton);
    layout->addLayout(buttons);

    refresh();
    m_view->setFocus(Qt::OtherFocusReason);
    resize(ViewMetrics::keywordsDialogSize());
}

KeywordsManagerDialog::~KeywordsManagerDialog() = default;

void KeywordsManagerDialog::refresh()
{
    m_model->clear();
    std::set<std::string> names;
    KeywordsManager::instance().listKeywords(names);
    std::vector<ItemModelPtr> items;
    items.reserve(names.size());
    for (const std::string& name : names)
        items.push_back(ItemModelPtr(new KeywordItem(name)));
    if (!items.empty())
        m_model->insertItems(0, items);
}

void KeywordsManagerDialog::selectKeyword(const std::string& name)
{
    m_view->setFocus(Qt::OtherFocusReason);
    QAbstractItemModel* rows = m_view->QTableView::model();
    for (int row = 0; row < rows->rowCount(); ++row) {
        const QModelIndex index = rows->index(row, 0);
        const KeywordItem* item = keywordItemOfIndex(index);
        if (!item || item->name != name)
            continue;
        const auto flags = QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
        m_view->selectionModel()->setCurrentIndex(index, flags);
        m_view->selectionModel()->select(index, flags);
        m_view->scrollTo(index, QAbstractItemView::PositionAtCenter);
        return;
    }
}

void KeywordsManagerDialog::onSelectionChanged(const QItemSelection& selected, const QItemSelection&)
{
    const bool single = selected.size() == 1 && selected.front().top() == selected.front().bottom();
    m_plusMinusButton->setMinusEnabled(single);
    m_renameButton->setEnabled(single);
    if (!single)
        return;
    if (const KeywordItem* item = keywordItemOfIndex(selected.front().topLeft()))
        m_currentKeyword = item->name;
}

bool KeywordsManagerDialog::confirmChangeOfAssignedKeyword(const char* questionKey)
{
    bool assigned = false;
    KeywordsManager::instance().isKeywordUsed(m_currentKeyword, assigned);
    if (!assigned)
        return true;
    QMessageBox box(this);
    box.setWindowTitle(translateToQString("CHROMAPLAN"));
    box.setText(translateToQString("THIS KEYWORD IS ASSIGNED TO ONE OR MORE ITEMS"));
    box.setInformativeText(translateToQString(questionKey));
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() != QMessageBox::No;
}

void KeywordsManagerDialog::onAddKeyword()
{
    AddKeywordDialog dialog;
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::string name = qStringToStdString(dialog.keywordName());
    if (name.empty())
        return;
    if (KeywordsManager::instance().addKeyword(name) != 0) {
        showError(this, "COULD NOT ADD KEYWORD");
        return;
    }
    refresh();
    selectKeyword(name);
}

void KeywordsManagerDialog::onRenameKeyword()
{
    if (!confirmChangeOfAssignedKeyword("ARE YOU SURE YOU WANT TO RENAME THE KEYWORD"))
        return;
    RenameKeywordDialog dialog;
    dialog.setKeyword(m_currentKeyword);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::string newName = qStringToStdString(dialog.newName());
    // The old name itself is accepted by the dialog but changes nothing.
    if (newName.empty() || newName == m_currentKeyword)
        return;
    const ColorObjectModelList affected = objectsCarrying(m_currentKeyword);
    if (KeywordsManager::instance().renameKeyword(m_currentKeyword, newName) != 0) {
        showError(this, "COULD NOT RENAME KEYWORD");
        return;
    }
    refresh();
    selectKeyword(newName);
    reloadRecords(affected);
}

void KeywordsManagerDialog::onDeleteKeyword()
{
    if (!confirmChangeOfAssignedKeyword("ARE YOU SURE YOU WANT TO DELETE THE KEYWORD"))
        return;
    const ColorObjectModelList affected = objectsCarrying(m_currentKeyword);
    if (KeywordsManager::instance().deleteKeyword(m_currentKeyword) != 0) {
        showError(this, "COULD NOT DELETE KEYWORD");
        return;
    }
    refresh();
    reloadRecords(affected);
}

KeywordNameDialog::KeywordNameDialog(const char* titleKey, const QString& prompt, const char* nameKey)
    : QDialog(nullptr)
{
    setWindowTitle(translateToQString(titleKey));
    setDialogFlags(this);
    m_promptLabel = new QLabel(prompt, this);
    m_promptLabel->setObjectName(QStringLiteral("KEYWORD PROMPT"));
    m_nameLabel = new QLabel(translateToQString(nameKey), this);
    m_nameField = newLineEdit(QStringLiteral("KEYWORD NAME EDIT"), this);
    m_buttonBox = new QDialogButtonBox(this);
    m_okButton = m_buttonBox->addButton(translateToQString("OK"), QDialogButtonBox::AcceptRole);
    m_okButton->setObjectName(QStringLiteral("OK"));
    m_cancelButton = m_buttonBox->addButton(translateToQString("CANCEL"), QDialogButtonBox::RejectRole);
    m_cancelButton->setObjectName(QStringLiteral("CANCEL"));
    // Through the virtual accept, so that the subclasses validate.
    sigfwd::connect(m_okButton, &QPushButton::clicked, this, [this] { accept(); });
    sigfwd::connect(m_cancelButton, &QPushButton::clicked, this, [this] { reject(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(m_promptLabel);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_nameLabel);
    row->addWidget(m_nameField);
    layout->addLayout(row);
    layout->addStretch();
    layout->addWidget(m_buttonBox);
}

KeywordNameDialog::~KeywordNameDialog() = default;

AddKeywordDialog::AddKeywordDialog()
    : KeywordNameDialog("ADD KEYWORD", translateToQString("CHOOSE A NAME FOR THE NEW KEYWORD"), "NAME:")
{}

AddKeywordDialog::~AddKeywordDialog() = default;

QString AddKeywordDialog::keywordName() const { return m_nameField->text(); }

void AddKeywordDialog::accept()
{
    if (validateKeywordName(this, qStringToStdString(m_nameField->text())))
        QDialog::accept();
}

RenameKeywordDialog::RenameKeywordDialog() : KeywordNameDialog("RENAME KEYWORD", QString(), "NEW NAME:") {}

RenameKeywordDialog::~RenameKeywordDialog() = default;

void RenameKeywordDialog::setKeyword(const std::string& oldName)
{
    m_oldName = oldName;
    m_promptLabel->setText(translateToQString("CHOOSE A NEW NAME FOR KEYWORD (BEFORE KEYWORD)") + QLatin1Char('\'')
                           + qStringFromStdString(oldName) + QLatin1Char('\'')
                           + translateToQString("CHOOSE A NEW NAME FOR KEYWORD (AFTER KEYWORD)"));
    m_nameField->setText(qStringFromStdString(oldName));
    m_nameField->selectAll();
}

QString RenameKeywordDialog::newName() const { return m_nameField->text(); }

void RenameKeywordDialog::accept()
{
    const std::string newName = qStringToStdString(m_nameField->text());
    if (newName == m_oldName || validateKeywordName(this, newName))
        QDialog::accept();
}
