// The answerers' question table: one row per question the panel shows (type, asker, time,
// answerer, state, question and answer, operations), sortable by the first five columns
// on their texts. The operation cell offers the links that fit the question's state; a
// link or a double click opens the operation dialog or sends a publication request.
#pragma once

#include "meeting/qa/ui/QuestionPages.h"

#include <QTableWidget>
#include <QTableWidgetItem>

class QLabel;

// Orders by the texts' 8-bit bytes, nothing else.
class commonTableItem : public QTableWidgetItem {
  public:
    explicit commonTableItem(const QString& text = QString());
    bool operator<(const QTableWidgetItem& other) const override;
};

class answerOperCell : public QWidget {
    Q_OBJECT
  public:
    enum labelType {
        LABEL_ANSWER = 0,
        LABEL_ANSWERING = 1,
        LABEL_PUBLISH = 2,
        LABEL_UNPUBLISH = 3,
        LABEL_MODIFY = 4,
        LABEL_DETAIL = 5
    };
    Q_ENUM(labelType)

    answerOperCell(QWidget* parent, int id);
    int questionId() const { return m_id; }
    int state() const { return m_state; }
    void setState(int state);
    // The label of a link value (LABEL_ANSWERING: the grey, unclickable "Answer").
    QLabel* label(labelType type) const { return m_labels[type]; }

  signals:
    void s_lableClicked(int index, answerOperCell::labelType type);

  public slots:
    void initial();
    void updateLabel();
    void clickedLinkSlot(const QString& link);

  private:
    int m_id;
    int m_state = 0;
    QLabel* m_labels[6] = {};
};

class ansTableWidget : public QTableWidget {
    Q_OBJECT
  public:
    enum Column { COL_TYPE, COL_ASKER, COL_TIME, COL_DEALER, COL_STATE, COL_QUESTION, COL_OPERATION };

    explicit ansTableWidget(QWidget* parent = nullptr, const QuestionPagePeers& peers = QuestionPagePeers());
    void setPeers(const QuestionPagePeers& peers) { m_peers = peers; }

    void setupHeader();
    void addQuestion(const Conference::QuesInf& ques);
    void removeQuestion(int id, bool remove);
    void markDeleted(int row);
    void setLocked(int id, bool locked);
    void setAnswered(const Conference::QuesInf& ques);
    void setPublished(int id, bool published);
    void updateAnswer(const Conference::QuesInf& ques);
    void setQuestionType(int id, const std::string& typeID);
    void clearRows();
    int rowOfQuestion(int id) const;
    void fitColumns();

    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    QLabel* questionLabel(int row) const;
    answerOperCell* operCell(int row) const;

  public slots:
    void slot_lableClicked(int index, answerOperCell::labelType type);
    void slot_cellDoubleClicked(int row, int column);
    void slot_sortIndicatorChanged(int logicalIndex, Qt::SortOrder order);

  private:
    QString nick(short termId) const;
    QString stateText(int state) const;
    void setStateText(int row, int state);
    void setQuestionTexts(QLabel* label, const Conference::QuesInf& ques);
    void setCellState(int row, int state);

    QuestionPagePeers m_peers;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
