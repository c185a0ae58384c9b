// What the measure wizard's pages need from the run they belong to, declared
// on the pages' side so that a page knows nothing of the wizard that holds
// it: the pages' ids, the dialog they sit in and the summary's instruction,
// which a variant of the wizard words for itself. The wizard is one such
// run; a page's test hands it a small one of its own.
#pragma once

class QString;
class WizardWithHistory;

class MeasureRun
{
public:
    // The pages' ids, as Qt knows them; the measure pages take the ids from
    // FirstMeasurePageId on, MeasurePageIdRange of them.
    // clang-format off
    enum PageIds {
        ChooseLayoutPageId = 0,
        FirstMeasurePageId = 1,
        MeasurePageIdRange = 101,
        ResultsPageId = 102,
        SaveDataPageId = 103
    };
    // clang-format on

    // The dialog the pages sit in: their parent and its buttons.
    virtual WizardWithHistory* dialog() = 0;
    // The summary page's instruction above its save button.
    virtual QString saveInstructionsText() = 0;

protected:
    ~MeasureRun() = default;
};
