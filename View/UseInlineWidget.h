// The question whether a wizard measures with the inline instrument, with a
// "don't ask again" box. The instrument preferences ask it through the hook
// that installUseInlineQuestion puts in place.
#pragma once

#include <QDialog>

class QCheckBox;

class UseInlineWidget : public QDialog
{
public:
    UseInlineWidget();
    ~UseInlineWidget() override;

    bool answer() const { return m_answer; }
    bool dontAskAgain() const;

    // Shows the question modally. False when cancelled; otherwise the
    // answer and the box's state (both outputs optional, false at first).
    static bool ask(bool* useInline, bool* dontAskAgain);

private:
    bool m_answer = false;
    QCheckBox* m_dontAskAgain = nullptr;
};

// Makes SpectroPreferences::askInlineMeasurement ask with this dialog.
void installUseInlineQuestion();
