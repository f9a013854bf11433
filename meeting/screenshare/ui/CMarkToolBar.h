// The small bar that floats over the mark layer: the tool and the pen colour, and on the
// sharer's side whether the others may mark, clearing all marks and ending the marking.
// A top-level tool window the user drags by its empty parts and its grips.
#pragma once

#include "meeting/screenshare/ui/ScreenViewServices.h"

#include <QColor>
#include <QCursor>
#include <QWidget>

class QAction;
class QButtonGroup;
class QComboBox;
class QFrame;
class QToolButton;

class CMarkToolBar : public QWidget {
    Q_OBJECT
  public:
    enum JobType { Hand = 0, Pencil = 1, Highlighter = 2, Line = 3, ArrowLine = 4, Rectangle = 5 };
    Q_ENUM(JobType)

    CMarkToolBar(bool sharerSide, QWidget* parent,
                 ScreenViewServices services = ScreenViewServices::runDefaults());

    int jobType() const { return m_job; }
    QColor color() const { return m_color; }
    static QCursor cursorForJob(int job);
    void selectJob(int job);
    void setOtherMarkChecked(bool allowed);

    QToolButton* toolButton(const char* name) const;
    QComboBox* colorBox() const { return m_colors; }
    QAction* allowAllAction() const { return m_allowAll; }
    QAction* onlyMeAction() const { return m_onlyMe; }

  signals:
    void s_jobTypeChanged(CMarkToolBar::JobType type);
    void s_RemoveAll();

  public slots:
    void slot_actorTypeChanged(short terminalId, char oldActor, char newActor);
    void slot_jobTypeChanged(int id);
    void slot_colorChanged(int index);
    void slot_allowOtherMarkChanged(QAction* action);
    void slot_RemoveAll();
    void slot_stopMark();

  private:
    void buildForm();

    ScreenViewServices m_services;
    int m_job = Hand;
    QColor m_color;
    QButtonGroup* m_jobs = nullptr;
    QComboBox* m_colors = nullptr;
    QFrame* m_panel = nullptr;
    QToolButton* m_allowMark = nullptr;
    QToolButton* m_clearAll = nullptr;
    QToolButton* m_stopMark = nullptr;
    QAction* m_allowAll = nullptr;
    QAction* m_onlyMe = nullptr;
};

Q_DECLARE_METATYPE(CMarkToolBar::JobType)
