// The head of the sections page: the profile's ink set and synchronisation
// ("INK SET:", "SYNCHRONIZATION:") with the link "INK SET AND DESIRED
// CURVES..." and the change of both through the profile dialog.
#pragma once

#include "Octavane/OvWizardData.h"

class HyperLink;
class OctavaneProfileEditorModel;
class QGridLayout;
class QLabel;
class QWidget;

class SectionsInkSetPanel
{
public:
    // The labels and the link are children of the page.
    explicit SectionsInkSetPanel(QWidget* page);

    // The captions with their values, for the page's grid.
    QGridLayout* makeLayout() const;
    // The ink set's name; "G7", the press-curve set's name or "None".
    void show(const OvWizardData& data);
    // The profile dialog over the page: a new ink set (only while the
    // profile is incomplete and no section processed; compatible data kept
    // when the user says so) and desired curves. True when accepted.
    static bool changeInkSetAndCurves(QWidget* page, const OctavaneProfileEditorModel& model,
                                      const OvWizardDataPtr& data);

    QLabel* inkSetValue() const { return m_inkSetValue; }
    QLabel* synchronizationValue() const { return m_synchronizationValue; }
    HyperLink* link() const { return m_link; }

private:
    QLabel* m_inkSetCaption;
    QLabel* m_synchronizationCaption;
    QLabel* m_inkSetValue;
    QLabel* m_synchronizationValue;
    HyperLink* m_link;
};
