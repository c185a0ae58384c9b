// Small widgets of pages and dialogs: a line of text with an optional
// warning icon, a stacked widget whose size follows the page on top, and a
// holder that keeps one child square and centred.
#pragma once

#include <QLayout>
#include <QStackedWidget>
#include <QWidget>

class QLabel;

class WarningWidget : public QWidget
{
public:
    explicit WarningWidget(QWidget* parent = nullptr);
    ~WarningWidget() override;

    // The icon shows for a non-empty text.
    void setWarning(const QString& text);
    // Plain text without icon.
    void setMessage(const QString& text);
    bool hasWarning() const { return m_hasWarning; }
    QLabel* label() const { return m_textLabel; }
    QLabel* iconLabel() const { return m_iconLabel; }
    void setMinimumLines(int lines);
    QSize sizeHint() const override;

private:
    bool m_hasWarning = false;
    QLabel* m_iconLabel;
    QLabel* m_textLabel;
};

class ResizingStackedWidget : public QStackedWidget
{
public:
    explicit ResizingStackedWidget(QWidget* parent = nullptr);
    ~ResizingStackedWidget() override;

    bool followWidth() const { return m_followWidth; }
    void setFollowWidth(bool on);
    bool followHeight() const { return m_followHeight; }
    void setFollowHeight(bool on);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    bool m_followWidth = true;
    bool m_followHeight = true;
};

// Holds one item and gives it the largest centred square of its rectangle.
class SingleItemSquareLayout : public QLayout
{
    Q_OBJECT
public:
    explicit SingleItemSquareLayout(QWidget* parent = nullptr);
    ~SingleItemSquareLayout() override;

    // Ignored while an item is held.
    virtual void offerItem(QLayoutItem* item);
    virtual void offerWidget(QWidget* widget);
    // Holds the new item; the previous one (or null) is returned.
    virtual QLayoutItem* exchangeItem(QLayoutItem* item);
    virtual QLayoutItem* releaseItem();
    virtual bool holdsItem() const;
    virtual QRect squareGeometry() const;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    void setGeometry(const QRect& rect) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;

private:
    QLayoutItem* m_item = nullptr;
    QRect m_lastRect;
    QRect m_square;
};

class SquareWidgetHolder : public QWidget
{
public:
    SquareWidgetHolder(QWidget* parent, int margin);
    ~SquareWidgetHolder() override;

    void setWidget(QWidget* widget);
    QWidget* widget() const { return m_widget; }
    SingleItemSquareLayout* squareLayout() const { return m_layout; }

private:
    QWidget* m_widget = nullptr;
    SingleItemSquareLayout* m_layout;
};
