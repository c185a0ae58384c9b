// The proof settings of a proof job: page rotation, a preview on the proof
// server, a white underprint (as the output device allows) and whether the
// wizard waits until the job is printed. Edits the given preferences in
// place when accepted.
#pragma once

#include <QDialog>

#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>
#include <vector>

class ProoferPreferencesModel;
class QButtonGroup;
class QCheckBox;
class QDialogButtonBox;
class QPushButton;
class QRadioButton;
class RotationSelectorButton;
class ScopedConnection;

class ProoferPreferencesWidget : public QDialog
{
public:
    ProoferPreferencesWidget(const QString& title, QWidget* parent,
                             const boost::shared_ptr<ProoferPreferencesModel>& preferences,
                             const std::string& outputDeviceName);
    ~ProoferPreferencesWidget() override;

    // The checked rotation choice, -1 when none is.
    int rotation() const;

    void accept() override;

private:
    RotationSelectorButton* m_rotationSelector = nullptr;
    QDialogButtonBox* m_buttonBox = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QCheckBox* m_whiteUnderprint = nullptr;
    QCheckBox* m_preview = nullptr;
    QRadioButton* m_waitRadio = nullptr;
    QRadioButton* m_continueRadio = nullptr;
    boost::shared_ptr<ProoferPreferencesModel> m_preferences;
    std::vector<boost::shared_ptr<ScopedConnection>> m_connections;
};

// Runs the dialog titled "PROOF SETTINGS" modally; the exec result.
int showProofPreferencesDialog(QWidget* parent, const boost::shared_ptr<ProoferPreferencesModel>& preferences,
                               const std::string& outputDeviceName);
