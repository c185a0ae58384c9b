// The in-place editor of item labels in icon views: a frameless multi-line
// field that grows with its text up to a maximum size around the label it
// replaces and reports the final text on Return or Enter.
#pragma once

#include "AppServices/Signals.h"

#include <QTextEdit>
#include <QWidget>

#include <boost/shared_ptr.hpp>

class QFontMetrics;

class ItemLabelTextEditImpl : public QTextEdit
{
public:
    boost::signals2::signal<void(const QString&)> committed;

    ItemLabelTextEditImpl(QWidget* parent, const QFont& font);
    ~ItemLabelTextEditImpl() override;

    const QFontMetrics& metrics() const { return *fontMetrics; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    boost::shared_ptr<QFontMetrics> fontMetrics;
};

class ItemLabelTextEdit : public QWidget
{
public:
    boost::signals2::signal<void(const QString&)> committed;

    // alignMode: 0 grows from the left edge, 2 from the right edge, any
    // other value from the centre.
    ItemLabelTextEdit(QWidget* parent, int maxWidth, int maxHeight, int alignMode, const QFont& font);
    ~ItemLabelTextEdit() override;

    void setText(const QString& text);
    void selectAll();
    QString text() const;

private:
    void adjustGeometry();

    int maxWidth;
    int maxHeight;
    int alignMode;
    ItemLabelTextEditImpl* editor;
};
