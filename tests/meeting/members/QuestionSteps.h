// The question steps of the headless scenario client, through the questions module. A
// question is named by its text; an answer follows " :: " on the same line:
//   ques ask <text...>                  asks a question without a type
//   ques lock|unlock <text...>          takes the question for answering, or gives it back
//   ques reply <text...> :: <answer...> answers it
//   ques publish|unpublish <text...>    publishes the answer, or withdraws it
//   wait ques <state> <text...> [:: <answer...>]
//                                       the module's table holds the question in that state
//                                       (0 asked .. 4 deleted), with that answer when given
//   wait quesfail lock|reply|publish <error text...>
//                                       a request of that kind came back refused with the
//                                       text the module gave it
// Every notification is printed as "ques: <id> <state> <asker> <text> :: <answer>" and
// every refusal as "ques: <kind> <id> failed: <text>".
#pragma once

#include <ice/Control/Question.h>

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class CNRCMgr;

class QuestionSteps : public QObject {
  public:
    using Wait = std::function<bool(const std::function<bool()>& condition, int timeoutMs, QString& why,
                                    const QString& what)>;

    explicit QuestionSteps(Wait wait);
    // Connects to the questions module; call once the modules exist.
    void attach();

    // False when the step is not a question step; otherwise ok tells whether it passed.
    bool step(const QStringList& w, QString& why, bool& ok);
    bool waitStep(const QStringList& w, int timeoutMs, QString& why, bool& ok);

  private:
    struct Refusal {
        QString kind;
        int id;
        QString text;
    };
    static CNRCMgr* questions();
    // The id of the question with that text; 0 when the table has none.
    static int idOf(const QString& text);
    static void print(int id);

    Wait m_wait;
    std::vector<Refusal> m_refusals;
};
