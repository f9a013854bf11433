// The read-only question view of the two question pages: entries built from question
// records, a placeholder while there is nothing to show. Texts of members are escaped
// before they enter the document, and the view loads no resource but "data:".
#pragma once

#include "meeting/core/modules/CNRCMgr.h"

#include <QTextBrowser>

#include <functional>

class quesText : public QTextBrowser {
    Q_OBJECT
  public:
    enum Mode { VIEW_PUBLIC = 0, VIEW_OWN = 1 };

    // What an entry needs besides the record: nickname, time text and type name.
    struct Texts {
        std::function<QString(short)> nickname;
        std::function<QString(int)> time;
        std::function<QString(const QString&)> typeName;
    };

    explicit quesText(QWidget* parent = nullptr);
    void setTexts(const Texts& texts) { m_texts = texts; }

    // Shown grey until the first fill; red when a fill finds nothing to show.
    void setPlaceholder(const QString& text);
    const QString& placeholder() const { return m_placeholder; }
    void appendQuestion(const Conference::QuesInf& ques, int mode);
    void setQuestions(const QuesRefs& list, int mode);

    // The entry's HTML; empty for a state the mode does not list.
    QString entryHtml(const Conference::QuesInf& ques, int mode, bool separator) const;

  protected:
    QVariant loadResource(int type, const QUrl& name) override;

  private:
    QString m_placeholder;
    Texts m_texts;
};
