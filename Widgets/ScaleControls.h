// The zoom slider of icon views, kept in step with a shared range value
// model, and a splitter whose handles are thin lines that can be grabbed a
// little to either side.
#pragma once

#include "Widgets/RangeValueModel.h"

#include <QSplitter>
#include <QSplitterHandle>
#include <QWidget>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

class QLabel;
class QSlider;
class ScopedConnection;

class ScaleSlider : public QWidget
{
public:
    // The slider works in hundredths of the model's unit.
    ScaleSlider(QWidget* parent, const boost::shared_ptr<RangeValueModel>& model);
    ~ScaleSlider() override;

    QSlider* slider() const { return slider_; }

private:
    QSlider* slider_;
    QLabel* smallerLabel;
    QLabel* biggerLabel;
    bool updating = false;
    boost::shared_ptr<RangeValueModel> model;
    boost::signals2::scoped_connection valueConnection;
    boost::signals2::scoped_connection rangeConnection;
    boost::shared_ptr<ScopedConnection> sliderConnection;
};

class LineSplitter : public QSplitter
{
public:
    explicit LineSplitter(QWidget* parent = nullptr);
    LineSplitter(Qt::Orientation orientation, QWidget* parent = nullptr);
    ~LineSplitter() override;

    // Stored only: they take effect at the next layout or repaint.
    void setLineColor(const QColor& colour) { lineColor_ = colour; }
    QColor lineColor() const { return lineColor_; }
    void setLineWidth(int width) { lineWidth_ = width; }
    int lineWidth() const { return lineWidth_; }

protected:
    QSplitterHandle* createHandle() override;

private:
    QColor lineColor_;
    int lineWidth_ = 1;
};

class LineSplitterHandle : public QSplitterHandle
{
public:
    LineSplitterHandle(Qt::Orientation orientation, LineSplitter* parent);
    ~LineSplitterHandle() override;

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    LineSplitter* lineSplitter() const;
};
