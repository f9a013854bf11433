// The short menu that pops up by itself when the mouse rests on a participant: the two
// or three most useful actions for that participant and "More..." for the full menu.
// At most one exists at a time.
#pragma once

#include <QList>
#include <QMenu>
#include <QPoint>

class popMenuCtrl : public QMenu {
    Q_OBJECT
  public:
    explicit popMenuCtrl(QWidget* parent);
    ~popMenuCtrl() override;

    // Null when nothing is shown.
    static popMenuCtrl* showMenu(short termId, const QList<QAction*>& actions, QWidget* owner, bool allowMore,
                                 int kind);
    static popMenuCtrl* menuFor(short termId);
    // The shown menu of any member, or null.
    static popMenuCtrl* current();
    static void closeMenuFor(short termId);
    static void closeCurrent();
    static void disableAutoMenu();
    static void enableAutoMenu();

    short ownerId() const { return m_termId; }
    QAction* moreAction() const { return m_more; }

  signals:
    void s_showRKeyMenu(short termId, QPoint pi);
    void s_closing(short termId);

  protected:
    void closeEvent(QCloseEvent* e) override;

  private slots:
    void slot_showMore();

  private:
    QList<QAction*> m_actions;
    short m_termId = 0;
    QPoint m_pos;
    bool m_allowMore = false;
    QWidget* m_owner = nullptr;
    QAction* m_more;
};
