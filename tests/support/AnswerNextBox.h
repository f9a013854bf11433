// Answers a modal message box of the code under test from the event loop that runs it.
#pragma once

#include "meeting/widgets/ZTMsgBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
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
