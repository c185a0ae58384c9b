// Drives the modal dialogs that a call opens: each step waits for a modal
// widget it recognises and acts on it. Polls with fresh single-shot timers,
// so that steps still run inside the nested event loops of the dialogs.
// After five seconds (or the time given) every modal dialog is rejected, so
// a test never hangs; so is the dialog the last step acted on when it is
// still open that long after the step.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <boost/make_shared.hpp>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class ModalScript
{
public:
    struct Step
    {
        std::function<bool(QWidget*)> matches;
        std::function<void(QWidget*)> act;
    };

    explicit ModalScript(std::vector<Step> steps, int timeoutMs = 5000)
        : m_steps(std::move(steps)), m_timeoutMs(timeoutMs)
    {
        m_clock.start();
        arm();
    }
    ~ModalScript() { *m_alive = false; }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    bool done() const { return m_next == m_steps.size(); }

private:
    void arm()
    {
        boost::shared_ptr<bool> alive = m_alive;
        QTimer::singleShot(5, [this, alive] {
            if (*alive)
                poll();
        });
    }

    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (done()) {
            // A last step that left its dialog open (a reading slower than
            // the step expected) would otherwise block the test for good.
            if (!m_lastActedOn || !m_lastActedOn->isVisible())
                return;
            arm();
            if (modal == m_lastActedOn && m_sinceLastStep.elapsed() > m_timeoutMs)
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
            return;
        }
        arm();
        if (m_clock.elapsed() > m_timeoutMs) {
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            return;
        }
        if (!modal || !m_steps[m_next].matches(modal))
            return;
        // Advance first: the action may open the next dialog in a nested loop.
        const Step& step = m_steps[m_next++];
        m_lastActedOn = modal;
        m_sinceLastStep.start();
        step.act(modal);
    }

    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    int m_timeoutMs;
    QElapsedTimer m_clock;
    QPointer<QWidget> m_lastActedOn;
    QElapsedTimer m_sinceLastStep;
    boost::shared_ptr<bool> m_alive = boost::make_shared<bool>(true);
};

template <class T>
std::function<bool(QWidget*)> isModal()
{
    return [](QWidget* w) { return dynamic_cast<T*>(w) != nullptr; };
}

// Answers the next message box with the button, recording its text and the
// window it stood on (null for a box of no parent).
inline ModalScript::Step answerMessageBox(QMessageBox::StandardButton button, QString* text = nullptr,
                                          QWidget** window = nullptr)
{
    return {[](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; },
            [button, text, window](QWidget* w) {
                auto* box = static_cast<QMessageBox*>(w);
                if (text)
                    *text = box->text();
                if (window)
                    *window = box->parentWidget() ? box->parentWidget()->window() : nullptr;
                box->button(button)->click();
            }};
}
