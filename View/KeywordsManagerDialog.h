// The keywords manager behind "EDIT KEYWORDS (ACTION)": lists every keyword
// of the keyword database and adds, renames or deletes one. Renaming and
// deleting change every object that carries the keyword, so they ask first
// when the keyword is in use and make those objects read their records anew.
#pragma once

#include <QDialog>
#include <QItemSelection>
#include <QString>

#include <boost/shared_ptr.hpp>

#include <string>

class KeywordsListQtModel;
class KeywordsListView;
class PlusMinusButton;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;

// True when name may be stored as a new keyword name; otherwise a warning
// box on parent tells why.
bool validateKeywordName(QWidget* parent, const std::string& name);

class KeywordsManagerDialog : public QDialog
{
public:
    explicit KeywordsManagerDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~KeywordsManagerDialog() override;

    KeywordsListView* view() const { return m_view; }
    const std::string& currentKeyword() const { return m_currentKeyword; }

private:
    void onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void onAddKeyword();
    void onRenameKeyword();
    void onDeleteKeyword();
    void refresh();
    void selectKeyword(const std::string& name);
    // Asks before a change to a keyword that objects carry; false on No.
    bool confirmChangeOfAssignedKeyword(const char* questionKey);

    QPushButton* m_doneButton;
    QPushButton* m_renameButton;
    PlusMinusButton* m_plusMinusButton;
    KeywordsListView* m_view;
    boost::shared_ptr<KeywordsListQtModel> m_model;
    std::string m_currentKeyword;
};

// What the add and rename dialogs share: a prompt, a name row and the OK
// and cancel buttons, as a top-level dialog without a parent.
class KeywordNameDialog : public QDialog
{
public:
    ~KeywordNameDialog() override;

protected:
    KeywordNameDialog(const char* titleKey, const QString& prompt, const char* nameKey);

    QLabel* m_promptLabel;
    QLabel* m_nameLabel;
    QLineEdit* m_nameField;
    QDialogButtonBox* m_buttonBox;
    QPushButton* m_cancelButton;
    QPushButton* m_okButton;
};

class AddKeywordDialog : public KeywordNameDialog
{
public:
    AddKeywordDialog();
    ~AddKeywordDialog() override;

    QString keywordName() const;
    // Closes accepted only for a valid name; otherwise stays open as it is.
    void accept() override;
};

class RenameKeywordDialog : public KeywordNameDialog
{
public:
    RenameKeywordDialog();
    ~RenameKeywordDialog() override;

    // Shows the old name in the prompt and, selected, in the field.
    void setKeyword(const std::string& oldName);
    QString newName() const;
    // The old name itself closes accepted; any other name must be valid.
    void accept() override;

private:
    std::string m_oldName;
};
