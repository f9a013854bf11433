// A search field with a drop-down list of every known word containing what was typed.
// Choosing a word completes the field (s_findFinished); Enter with nothing chosen
// reports the typed text as a new entry (s_addMenber). A press beside the open list
// closes it and moves the focus to the field pressed, without pressing a button.
#pragma once

#include <QLineEdit>
#include <QModelIndex>
#include <QStringList>

class QListView;
class QStringListModel;

class QFindEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit QFindEdit(QWidget* parent = nullptr);
    ~QFindEdit() override;

    QStringList& wordList() { return m_words; }
    void hidePopup();
    QListView* popup() const { return m_popup; }
    bool hasResults() const { return m_hasResults; }

  signals:
    void s_findFinished(QString str);
    void s_addMenber(QString str);

  public slots:
    void textEditedSlot(QString text);
    void clickedSlot(QModelIndex modelIndex);

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void filter(const QString& text);
    void showPopup(const QRect& rect);
    bool popupKeyPress(QKeyEvent* key);
    void focusPressedWidget(const QPoint& globalPos);

    QListView* m_popup;
    QStringListModel* m_model;
    bool m_filtering = true;
    bool m_hasResults = false;
    QStringList m_words;
};
