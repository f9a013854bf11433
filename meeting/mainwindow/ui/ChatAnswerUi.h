// The panel of the right bar's chat item: the chat page and, when the meeting offers
// questions in the panel, all questions and the own questions, each tab with an unread
// badge (4 chat, 5 all questions, 6 own questions).
#pragma once

#include <QWidget>

class QTabWidget;

class ChatAnswerUi : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kChatBadge = 4;
    static constexpr int kAllQuestionsBadge = 5;
    static constexpr int kOwnQuestionsBadge = 6;

    // Built on first use with the given parent and flag.
    static ChatAnswerUi* instance(QWidget* parent = nullptr, bool withQA = true);
    ChatAnswerUi(QWidget* parent, bool withQA);
    ~ChatAnswerUi() override;

    void setCurrentTab(int index);
    // The chat feature's page; null in a run without it.
    QWidget* getIMUI() const { return m_chat; }
    QTabWidget* tabWidget() const { return m_tabs; }
    bool withQA() const { return m_withQA; }

  public slots:
    void slot_currentChanged(int index);

  private:
    // 0 chat, 1 all questions, 2 own questions; null for a page the run lacks.
    QWidget* pageOfTab(int index) const;

    QTabWidget* m_tabs = nullptr;
    QWidget* m_chat = nullptr;
    QWidget* m_allQuestions = nullptr;
    QWidget* m_ownQuestions = nullptr;
    bool m_withQA;
};
