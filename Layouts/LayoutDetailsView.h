// The layouts explorer's view of the selected overprint chart: its name,
// its keywords and a preview of the chart, loaded half a second after the
// last change of selection so that browsing loads only the chart stopped on.
#pragma once

#include "View/SelectedColorObjectViews.h"

#include <string>

class ElidingLabel;
class QLabel;
class QStackedLayout;
class QTimer;

namespace Measure {
class View;
}

class LayoutDetailsView : public SingleColorObjectView
{
    Q_OBJECT
public:
    static constexpr int kPreviewDelayMs = 500;

    explicit LayoutDetailsView(QWidget* parent);
    ~LayoutDetailsView() override;

    // Objects that are not layouts change nothing.
    void setColorObject(const boost::shared_ptr<ColorObjectModel>& object) override;
    void clear() override;

    // Loads the kept layout's chart into the preview.
    virtual void updatePreview();

    ElidingLabel* nameLabel() const { return m_name; }
    ElidingLabel* keywordsLabel() const { return m_keywords; }
    QLabel* messageLabel() const { return m_message; }
    Measure::View* preview() const { return m_preview; }
    QStackedLayout* stack() const { return m_stack; }
    QTimer* previewTimer() const { return m_timer; }
    const std::string& layoutName() const { return m_layoutName; }

private:
    ElidingLabel* m_name;
    ElidingLabel* m_keywords;
    std::string m_layoutName;
    QTimer* m_timer;
    QStackedLayout* m_stack;
    QLabel* m_message;
    Measure::View* m_preview;
};

class LayoutSelectedItemView : public DefaultSelectedColorObjectView
{
    Q_OBJECT
public:
    explicit LayoutSelectedItemView(QWidget* parent);
    ~LayoutSelectedItemView() override;
};
