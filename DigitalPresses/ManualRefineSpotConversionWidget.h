// The manual method's view of one spot conversion: its original, previous
// and new channel values in a table whose new values are edited in place,
// and below it the target, previous and new colours as Lab values, as a
// three-sector pie and as delta E values.
#pragma once

#include "DigitalPresses/RSCSpotConversionsSummaryWidget.h"

#include "View/ColorObjectListView.h"

#include <boost/shared_ptr.hpp>

#include <QColor>

#include <vector>

class LabValueWidget;
class QLabel;
class QPushButton;
class QTimer;
class RSCSpotConversionChannelColumnDelegate;
class ScopedConnection;
class WarningWidget;

// Makes the frames of the editable cells blink once a second while shown.
// Only the new values take edits: a key typed on a channel's other cells
// edits that channel's new value, one typed elsewhere changes nothing and
// says why; Return commits an open cell and never leaves the table.
class BlinkingSpotConversionListView : public ColorObjectListView
{
public:
    explicit BlinkingSpotConversionListView(QWidget* parent = nullptr);
    ~BlinkingSpotConversionListView() override;

    using ColorObjectListView::edit;
    // The cell of the new values in the index's column; invalid where the
    // column takes no edits.
    QModelIndex newValueCell(const QModelIndex& index) const;
    // Why a key typed outside the new values changes nothing.
    static QString whyNotEditable();

    void setBlinkingColumns(const std::vector<boost::shared_ptr<RSCSpotConversionChannelColumnDelegate>>& columns);
    const std::vector<boost::shared_ptr<RSCSpotConversionChannelColumnDelegate>>& blinkingColumns() const
    {
        return m_columns;
    }
    void blink();

    QTimer* blinkTimer() const { return m_timer; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyboardSearch(const QString& search) override;

private:
    QTimer* m_timer;
    bool m_phase = false;
    bool m_movingToType = false;
    std::vector<boost::shared_ptr<RSCSpotConversionChannelColumnDelegate>> m_columns;
};

// Previous colour left, target on top, new colour right.
class ThreeColorPieWidget : public QWidget
{
public:
    explicit ThreeColorPieWidget(QWidget* parent = nullptr);

    void setColors(const QColor& previous, const QColor& target, const QColor& proposed);
    QColor previousColor() const { return m_previous; }
    QColor targetColor() const { return m_target; }
    QColor newColor() const { return m_new; }

    QSize sizeHint() const override { return QSize(70, 73); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_previous;
    QColor m_target;
    QColor m_new;
};

class ManualRefineSpotConversionWidget : public RSCSpotConversionWidget
{
public:
    explicit ManualRefineSpotConversionWidget(QWidget* parent);
    ~ManualRefineSpotConversionWidget() override;

    void setSpotConversion(const boost::shared_ptr<InkRefinementModel>& conversion) override;
    boost::shared_ptr<InkRefinementModel> spotConversion() const { return m_conversion; }

    BlinkingSpotConversionListView* listView() const { return m_view; }
    boost::shared_ptr<ColorObjectListQtModel> tableModel() const { return m_model; }

    void onResetToOriginalClicked();
    void onResetToPreviousClicked();
    void updateValues();

private:
    void setupColumns();
    void updateRows();

    LabValueWidget* m_targetLab;
    QLabel* m_spotColorLabel;
    LabValueWidget* m_previousLab;
    LabValueWidget* m_newLab;
    QLabel* m_previousDeltaE;
    QLabel* m_newDeltaE;
    QLabel* m_previousDeltaECaption;
    QLabel* m_newDeltaECaption;
    ThreeColorPieWidget* m_pie;
    boost::shared_ptr<ColorObjectListQtModel> m_model;
    BlinkingSpotConversionListView* m_view;
    QPushButton* m_resetToOriginal;
    QPushButton* m_resetToPrevious;
    WarningWidget* m_warning;
    boost::shared_ptr<InkRefinementModel> m_conversion;
    boost::shared_ptr<ScopedConnection> m_changeConnection;
};
