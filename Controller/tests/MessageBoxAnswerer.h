// Answers every modal message box that opens while it lives: records its
// text and clicks the chosen button (OK, or the first one the box has of
// those asked for). Given several answers, it gives them in turn, the last
// one to every later box.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

class MessageBoxAnswerer
{
public:
    explicit MessageBoxAnswerer(QMessageBox::StandardButton answer = QMessageBox::Ok) : m_answer(answer)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answerOpenBox(); });
        m_timer.start();
    }
    explicit MessageBoxAnswerer(std::vector<QMessageBox::StandardButton> answers)
        : MessageBoxAnswerer(answers.empty() ? QMessageBox::Ok : answers.back())
    {
        m_inTurn = std::move(answers);
    }
    void setAnswer(QMessageBox::StandardButton answer)
    {
        m_answer = answer;
        m_inTurn.clear();
    }
    const QStringList& texts() const { return m_texts; }
    // Button texts of the boxes answered, one string per box.
    const QStringList& buttonTexts() const { return m_buttons; }
    // The default button of each box answered (NoButton where it has none).
    const std::vector<QMessageBox::StandardButton>& defaultButtons() const { return m_defaults; }
    // The window each box answered stood on (null for a box of no parent).
    const std::vector<QWidget*>& windows() const { return m_windows; }

private:
    void answerOpenBox()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        m_texts << box->text();
        m_windows.push_back(box->parentWidget() ? box->parentWidget()->window() : nullptr);
        QStringList buttons;
        for (QAbstractButton* b : box->buttons())
            buttons << b->text();
        m_buttons << buttons.join('|');
        m_defaults.push_back(box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton);
        const std::size_t turn = std::size_t(m_texts.size()) - 1;
        QAbstractButton* button = box->button(turn < m_inTurn.size() ? m_inTurn[turn] : m_answer);
        (button ? button : box->buttons().value(0))->click();
    }

    QMessageBox::StandardButton m_answer;
    std::vector<QMessageBox::StandardButton> m_inTurn;
    QTimer m_timer;
    QStringList m_texts;
    QStringList m_buttons;
    std::vector<QWidget*> m_windows;
    std::vector<QMessageBox::StandardButton> m_defaults;
};
