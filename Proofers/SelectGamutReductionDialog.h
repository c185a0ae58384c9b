// Asks for one whole-number reduction percentage (0 to 100) per ink; the
// relinearization page edits the per-ink reductions with it.
#pragma once

#include <QDialog>
#include <QDoubleValidator>

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class ProfileModel;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class ReductionValidator : public QDoubleValidator
{
public:
    explicit ReductionValidator(QObject* parent = nullptr);
    // Takes a whole number from 0 to 100 in the locale; any other text is
    // kept as typed but never acceptable, with a word beside the field.
    State validate(QString& input, int& position) const override;
    // Leaves a refused text as typed when the field is left.
    void fixup(QString& input) const override;
    // The word for the text last validated; empty when it reads.
    QString refusal() const { return m_refusal; }

private:
    mutable QString m_refusal;
};

class SelectGamutReductionDialog : public QDialog
{
public:
    SelectGamutReductionDialog(const boost::shared_ptr<ProfileModel>& profile, QWidget* parent,
                               Qt::WindowFlags flags = {});
    SelectGamutReductionDialog(int inkSet, QWidget* parent, Qt::WindowFlags flags = {});
    ~SelectGamutReductionDialog() override;

    // Stays open on a field whose text is refused, its word shown.
    void accept() override;

    void setValues(const std::vector<double>& values);
    // Each input as typed; 0 for text that is no number.
    std::vector<double> values() const;
    // An empty text hides the button.
    void setOkText(const QString& text);
    void setCancelText(const QString& text);
    void setMessage(const QString& text);

    const std::vector<QLineEdit*>& inputs() const { return m_inputs; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QLabel* messageLabel() const { return m_message; }

protected:
    // A field whose text is no whole number from 0 to 100 (an empty one
    // too) is focused with its word: true when there is one, and the
    // dialog must stay open.
    bool focusRefusedInput();

private:
    void build(const std::vector<std::string>& abbreviations);

    QLabel* m_message;
    QDialogButtonBox* m_buttons;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    std::vector<QLineEdit*> m_inputs;
    QVBoxLayout* m_layout;
};
