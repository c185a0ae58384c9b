// Labels of the dialogs and panels: one-line texts shortened with an
// ellipsis (full text in the tool tip), captions of tool rows, and links
// that become plain underlined text while disabled.
#pragma once

#include <QLabel>

class ElidingLabel : public QLabel
{
public:
    explicit ElidingLabel(QWidget* parent = nullptr);
    ElidingLabel(const QString& text, QWidget* parent);
    ~ElidingLabel() override;

    void setElideMode(Qt::TextElideMode mode);
    Qt::TextElideMode elideMode() const { return m_elideMode; }
    void setElideFlags(int flags);
    int elideFlags() const { return m_elideFlags; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::TextElideMode m_elideMode = Qt::ElideRight;
    int m_elideFlags = 0;
};

// Adds nothing to QLabel: style rules and look-ups address it by class.
class ToolLabel : public QLabel
{
public:
    explicit ToolLabel(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ToolLabel(const QString& text, QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());
    ~ToolLabel() override;
};

// A click on the link is QLabel's linkActivated(QString) with the target.
class HyperLink : public QLabel
{
public:
    HyperLink(QWidget* parent, const QString& text, const QString& target);
    ~HyperLink() override;

    void onEnabledChanged();

private:
    QString m_plainText;
    QString m_linkHtml;
};

// Makes the links of a label reachable by keyboard, as buttons are: Tab
// stops on the label with its first link marked (the toolkit would stop
// once on the label with nothing marked, then on the link), Return follows
// the marked link.
void makeLinksKeyboardAccessible(QLabel* label);

// The rich text of a link: the text escaped with blanks shown as "_", the
// target escaped and quoted but otherwise kept as it is.
QString linkHtml(const QString& text, const QString& target);
