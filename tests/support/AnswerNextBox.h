// Answers a modal message box of the code under test from the event loop that runs it.
#pragma once

#include "meeting/widgets/ZTMsgBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QTimer>

// Answers the next message box with the button `code` once it is on screen; records its
// text.
inline void answerNextBox(int code, QString* text = nullptr)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, code, text] {
        auto* box = qobject_cast<ZTMsgBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        if (text)
            *text = box->messageLabel()->text();
        timer->stop();
        timer->deleteLater();
        if (QAbstractButton* b = box->button(code))
            b->click();
        else
            box->reject();
    });
    timer->start();
}

// Answers every message box shown while it exists with the button `code` (its answer may
// change between boxes) and records each box's text, in order.
class AnswerEveryBox {
  public:
    explicit AnswerEveryBox(int answer) : code(answer)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<ZTMsgBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box == m_answered)
                return;
            m_answered = box;
            texts << box->messageLabel()->text();
            if (QAbstractButton* b = box->button(code))
                b->click();
            else
                box->reject();
        });
        m_timer.start();
    }

    int code;
    QStringList texts;

  private:
    QTimer m_timer;
    QPointer<ZTMsgBox> m_answered;
};
