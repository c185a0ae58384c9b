// A check box whose text wraps onto more lines where its room is narrower
// than the text, as a word-wrapped label's does, instead of being cut.
#pragma once

#include <QCheckBox>

class WrappingCheckBox : public QCheckBox
{
public:
    explicit WrappingCheckBox(const QString& text, QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The whole text is the click area, on every line of it.
    bool hitButton(const QPoint& pos) const override;

private:
    // Where the text begins: after the indicator and its spacing.
    int textLeft() const;
    QRect textRect(int width) const;
};
