// The press calibration wizard's name page: the new profile's name,
// keywords and description.
#pragma once

#include "DigitalPresses/DPCWizardData.h"

#include <QString>

#include <set>
#include <string>

class KeywordsListEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class SelectProfileNamePage : public DPCWizardPage
{
public:
    explicit SelectProfileNamePage(const DPCWizardDataPtr& data);
    ~SelectProfileNamePage() override;

    void initializePage() override;
    bool validatePage() override;
    int nextId() const override;
    bool autoAdvanceOnResume() override;

    const std::string& proposedName() const { return m_proposedName; }
    QLabel* instructionLabel() const { return m_instruction; }
    QLineEdit* nameEdit() const { return m_nameEdit; }
    QPlainTextEdit* descriptionEdit() const { return m_descriptionEdit; }
    KeywordsListEdit* keywordsEdit() const { return m_keywordsEdit; }
    QCheckBox* addKeywordsCheckBox() const { return m_addKeywords; }

    void onAddKeywordsChanged(int state);

private:
    std::string m_proposedName;
    QLabel* m_instruction = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    QPlainTextEdit* m_descriptionEdit = nullptr;
    KeywordsListEdit* m_keywordsEdit = nullptr;
    QCheckBox* m_addKeywords = nullptr;
    QString m_savedKeywordText;
};

// The configuration's default profile name made unique among the profiles
// of the database: "<substrate or <DEFAULT>>,<ink set>".
std::string proposedProfileName(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration);
// The press, ink set, substrate and, when set, screening and ink type.
std::set<std::string> proposedProfileKeywords(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration);
