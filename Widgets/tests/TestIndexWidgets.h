// An index widget that records what it was shown, and the delegate that
// makes it, shared by the icon delegate and icon view tests.
#pragma once

#include "Widgets/IconItemDelegate.h"

class TestIndexWidget : public IconIndexWidget
{
public:
    using IconIndexWidget::IconIndexWidget;
    void updateFromIndex(const QModelIndex& index, bool selected) override
    {
        shownText = index.data().toString();
        shownSelected = selected;
        ++updates;
    }
    QSize sizeHint() const override
    {
        const QSize fixed = fixedWidgetSize();
        return fixed.isValid() ? fixed : QSize(90, 70);
    }
    QString shownText;
    bool shownSelected = false;
    int updates = 0;
};

class TestIndexWidgetDelegate : public IconIndexWidgetDelegate
{
public:
    using IconIndexWidgetDelegate::IconIndexWidgetDelegate;
    IconIndexWidget* createIndexWidget(QWidget* parentView, IconIndexWidgetDelegate* delegate,
                                       const QModelIndex& sourceIndex) override
    {
        ++created;
        auto* widget = new TestIndexWidget(parentView, delegate);
        widget->setIndex(sourceIndex, false);
        return widget;
    }
    QString caption(const QModelIndex& index) const override { return index.data().toString(); }
    int created = 0;
};
