// Answers a modal message box of the code under test from the event loop that runs it.
#pragma once

#include "meeting/widgets/ZTMsgBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QTextDocument>
#include <QTimer>

#include <functional>

// What a label shows of its text: markup rendered, as the label reads it, or the text
// as it stands.
inline QString labelShows(const QLabel* label)
{
    const QString text = label->text();
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (!rich)
        return text;
    QTextDocument doc;
    doc.setHtml(text);
    return doc.toPlainText();
}

// Answers the next message box with the button `code` once it is on screen; records its
// text, and what its message label shows of it.
inline void answerNextBox(int code, QString* text = nullptr, QString* shown = nullptr)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, code, text, shown] {
        auto* box = qobject_cast<ZTMsgBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        if (text)
            *text = box->messageLabel()->text();
        if (shown)
            *shown = labelShows(box->messageLabel());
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

// Answers the message boxes shown while it exists, modal or not, one answer each in turn
// (a box past the last answer is rejected); an answer's step runs before its button is
// clicked. Records each box as "title|text" and its default button's code, in order.
class AnswerBoxesInTurn {
  public:
    struct Answer {
        int code;
        std::function<void()> first;
    };

    explicit AnswerBoxesInTurn(QList<Answer> answers) : m_answers(std::move(answers))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<ZTMsgBox*>(w);
                if (!box || !box->isVisible() || m_answered.contains(box))
                    continue;
                m_answered << box;
                const auto* title = box->findChild<QLabel*>("titleText");
                shown << (title ? title->text() : QString()) + "|" + box->messageLabel()->text();
                defaults << (box->defaultButton() ? box->standardButton(box->defaultButton()) : 0);
                const Answer answer = m_answers.isEmpty() ? Answer{0, {}} : m_answers.takeFirst();
                if (answer.first)
                    answer.first();
                if (QAbstractButton* b = box->button(answer.code))
                    b->click();
                else
                    box->reject();
                return;
            }
        });
        m_timer.start();
    }

    QStringList shown;
    QList<int> defaults;

  private:
    QList<Answer> m_answers;
    QList<QPointer<ZTMsgBox>> m_answered;
    QTimer m_timer;
};
