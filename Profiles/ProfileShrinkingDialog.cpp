// The gamut shrinking dialog: reduction per ink, run with the profile
// editor under a progress dialog.
#include "Profiles/ProfileShrinkingDialog.h"

#include "AppServices/TextLookup.h"
#include "Imported/HueToolsShared/ProcEditor.h"
#include "Models/ProfileModel.h"
#include "Profiles/ProfileViewerController.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"

#include <QMessageBox>

ProfileShrinkingDialog::ProfileShrinkingDialog(const boost::shared_ptr<ProfileModel>& profile)
    : SelectGamutReductionDialog(profile, nullptr), m_profile(profile)
{
    setWindowTitle(translateToQString("SHRINK GAMUT"));
    setMessage(translateToQString("THIS WILL GENERATE A PROFILE WITH A REDUCED GAMUT THAT CAN BE USED AS A REFERENCE "
                                  "FOR DEVICES OF THE SAME TYPE USING THE SAME SUBSTRATE."));
    setOkText(translateToQString("APPLY REDUCTION"));
    setCancelText(translateToQString("CANCEL"));
}

ProfileShrinkingDialog::~ProfileShrinkingDialog() = default;

std::vector<double> ProfileShrinkingDialog::reductionFactors() const
{
    std::vector<double> factors;
    for (const double percent : values())
        factors.push_back(1.0 - percent / 100.0);
    return factors;
}

void ProfileShrinkingDialog::accept()
{
    // A refused percentage would read as no reduction at all.
    if (focusRefusedInput())
        return;
    const std::vector<double> factors = reductionFactors();
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    progress.setText(localizeKey("PERFORMING GAMUT REDUCTION..."));
    const std::string name = m_profile ? m_profile->profileName() : std::string();
    std::string error;
    runWithProgressDialog(this, &progress, std::function<void()>([&] {
                              error = runProfileEdit(name, &progress, [&factors](TProcEditor& editor) {
                                  return editor.ReduceGamut(factors);
                              });
                          }),
                          false, false, nullptr, 1000);
    if (!error.empty())
        QMessageBox::warning(
            this, translateToQString("CHROMAPLAN"),
            translateToQString("AN ERROR OCCURED DURING PROFILE EDITING: %1").arg(QString::fromStdString(error)),
            QMessageBox::Ok);
    QDialog::accept();
}
