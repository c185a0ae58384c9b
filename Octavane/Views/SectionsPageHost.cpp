// The work data a sections page host's model holds.
#include "Octavane/Views/SectionsPageHost.h"

#include "Octavane/Views/OctavaneProfileEditorModel.h"

OvWizardDataPtr SectionsPageHost::workData() const { return model() ? model()->workData() : OvWizardDataPtr(); }
