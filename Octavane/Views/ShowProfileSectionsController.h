// The context of the main window in which one extended-gamut profile is
// edited section by section: the sections widget in a scroll area, the
// profile measurement tool bar kept in step with the editor model, the
// questions on leaving, saving, resetting the session, and the export of
// the unsynchronised data.
#pragma once

#include "Profiles/ProfileViewerController.h"

#include <QString>

#include <boost/shared_ptr.hpp>

#include <functional>
#include <string>

class OctavaneProfileEditorModel;
class ProfileMeasurementViewToolBar;
class ProfileModel;
class QScrollArea;
class ShowProfileSectionsWidget;

// Whether a save is followed by the offer to keep the profile's press curves
// as a curve set: the save made the profile from sections that are all
// processed and were synchronised (workflow other than 3), and something
// had changed since the last save.
bool offersCurveSetAfterSave(bool changedBeforeSave, int workflow, bool allSectionsProcessed, bool profileComplete);

class ShowProfileSectionsController : public ProfileSectionsContext
{
public:
    // (parent, caption, proposed path, filter) -> the chosen path, empty when cancelled.
    using SaveFileDialog = std::function<QString(QWidget*, const QString&, const QString&, const QString&)>;

    explicit ShowProfileSectionsController(Controller* parent);
    ~ShowProfileSectionsController() override;

    // A fresh editor model of the profile; false, with a message, when it
    // cannot be made.
    bool openProfile(const boost::shared_ptr<ProfileModel>& profile) override;
    void setEditorModel(const boost::shared_ptr<OctavaneProfileEditorModel>& model) { m_editorModel = model; }
    boost::shared_ptr<OctavaneProfileEditorModel> editorModel() const { return m_editorModel; }

    std::string title() const override;
    QPixmap smallIcon() const override;
    QPixmap stateIcon() const override;
    void attachViews() override;
    bool canLeave() override;
    void deactivate() override;
    int librarySection() const override;
    std::string stateText() const override;
    // The sections view with its measurement tabs needs 1100 x 740.
    QSize minimumContentSize() const override;

    bool save();
    // Offers to save the profile's press curves as a curve set.
    void saveCurveSet();
    void revert();
    void onModifiedChanged(bool modified);
    void onProcessedChanged(bool processed);
    void exportUnsynchronizedData();
    // The export task; runs on a worker thread and only reads the work data.
    void writeUnsynchronizedData(const QString& fileName);
    // A temporary profile of the smoothed data of every section; empty when
    // a section has none or the colour library refuses.
    boost::shared_ptr<ProfileModel> makeUnsynchronizedProfile();

    void setSaveFileDialog(const SaveFileDialog& dialog) { m_saveFileDialog = dialog; }
    QScrollArea* scrollArea() const { return m_scrollArea; }
    ShowProfileSectionsWidget* sectionsWidget() const { return m_sectionsWidget; }
    ProfileMeasurementViewToolBar* measurementToolBar() const { return m_toolBar; }

private:
    // The window the context's boxes stand on: its page once shown, else
    // the main window; null without a window.
    QWidget* dialogParent() const;
    // Saves through the editor model; with close the previous context
    // becomes current after a save.
    bool saveProfile(bool close);
    void removeViews();
    bool workflowHidesExport() const;

    boost::shared_ptr<OctavaneProfileEditorModel> m_editorModel;
    QScrollArea* m_scrollArea = nullptr;
    ShowProfileSectionsWidget* m_sectionsWidget = nullptr;
    ProfileMeasurementViewToolBar* m_toolBar = nullptr;
    SaveFileDialog m_saveFileDialog;
    // Why the last unsynchronized export could not write its file (errno).
    int m_exportError = 0;
};

// The proposed file of the unsynchronised export of a profile.
std::string unsynchronizedExportPath(const std::string& exportFolder, const std::string& profileName);

// Why the sections of a profile cannot be opened and what the user can do,
// in the user's language; reason is the failure's own text, shown only when
// the profile shows nothing else amiss.
std::string sectionsOpenFailureText(const boost::shared_ptr<ProfileModel>& profile, const std::string& reason);
