// The chart a print page is about to print, one page at a time, with a line
// stating the chart's size and a warning when it does not fit the device.
#pragma once

#include <QWidget>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

class QLabel;
class QSpinBox;
class WarningWidget;

namespace Measure {
class Model;
class View;
} // namespace Measure

class ChartPreviewWidget : public QWidget
{
public:
    explicit ChartPreviewWidget(QWidget* parent = nullptr);
    ~ChartPreviewWidget() override;

    boost::signals2::signal<void()> modelChanged;

    void setModel(boost::shared_ptr<Measure::Model> model);
    boost::shared_ptr<Measure::Model> model() const { return m_model; }
    Measure::View* view() const { return m_view; }
    void setSizeInfo(const QString& text, const QString& warning, const QString& toolTip);

    QLabel* sizeLabel() const { return m_sizeLabel; }
    WarningWidget* warningWidget() const { return m_warning; }
    QSpinBox* pageSpinBox() const { return m_spinBox; }

private:
    boost::shared_ptr<Measure::Model> m_model;
    Measure::View* m_view;
    QLabel* m_sizeLabel;
    WarningWidget* m_warning;
    QLabel* m_pageLabel;
    QSpinBox* m_spinBox;
};
