// What the sections page's actions need from the page, declared on their
// side so that they know nothing of the widget: the page as the parent of
// their questions, the profile's editor model, and what the page shows anew
// after an action changed the sections or their data sets. The page is the
// one host; the actions never include it.
#pragma once

#include "Octavane/OvWizardData.h"

#include <boost/shared_ptr.hpp>

class OctavaneProfileEditorModel;
class QWidget;

class SectionsPageHost
{
public:
    // The page: the parent of the actions' questions and dialogs.
    virtual QWidget* pageWidget() = 0;
    // Null until the page has a model.
    virtual boost::shared_ptr<OctavaneProfileEditorModel> model() const = 0;
    // The buttons, heading and warning of the selected section; with
    // reloadDataSets its data-set list too.
    virtual void updateSectionState(bool reloadDataSets) = 0;
    // What a new selection of a section, or of data sets, shows.
    virtual void onSectionSelectionChanged() = 0;
    virtual void onDataSetSelectionChanged() = 0;

    // The work data of the page's model; null without a model.
    OvWizardDataPtr workData() const;

protected:
    ~SectionsPageHost() = default;
};
