// The small dialog in which the user names the keywords to add to, or to
// remove from, the selected colour objects: an editable combo box of every
// keyword of the database (completing case-blind), preset with a text.
#pragma once

#include <QDialog>

#include <set>
#include <string>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QPushButton;

class GetKeywordNamesDialog : public QDialog
{
    Q_OBJECT
public:
    // A non-empty preset becomes the first entry, its names joined with ", ".
    GetKeywordNamesDialog(const QString& title, const QString& prompt, const std::set<std::string>& preset);
    ~GetKeywordNamesDialog() override;

    // The entered names, split at commas, trimmed, without empty ones.
    std::set<std::string> keywordNames() const;

    QComboBox* comboBox() const { return m_comboBox; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

private:
    QLabel* m_promptLabel;
    QLabel* m_keywordLabel;
    QComboBox* m_comboBox;
    QDialogButtonBox* m_buttonBox;
    QPushButton* m_cancelButton;
    QPushButton* m_okButton;
};
