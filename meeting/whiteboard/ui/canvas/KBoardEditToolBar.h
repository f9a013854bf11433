// The bar across the top of every board: zoom, rotation, the marking permission, saving,
// page turning, thumbnails, undo and redo, clearing the page, full screen and the transfer
// progress of page pictures; it owns the board's edit actions for the context menu. It
// sends nothing: its own logic is the two exclusive groups (scale, marking) whose checked
// action names its button. The board connects the rest.
#pragma once

#include <QWidget>

class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QProgressBar;
class QToolButton;

class KBoardEditToolBar : public QWidget {
    Q_OBJECT
  public:
    struct Form {
        QAction* wb_scale50 = nullptr;
        QAction* wb_scale100 = nullptr;
        QAction* wb_scale150 = nullptr;
        QAction* wb_scale200 = nullptr;
        QAction* wb_scaleSAdp = nullptr;
        QAction* wb_freeMark = nullptr;
        QAction* wb_forbidMark = nullptr;
        QAction* wb_scaleWidth = nullptr;
        QAction* wb_setTop = nullptr;
        QAction* wb_setBottom = nullptr;
        QAction* wb_copy = nullptr;
        QAction* wb_paste = nullptr;
        QAction* wb_picSaveAs = nullptr;
        QAction* wb_pageDownAt = nullptr;
        QAction* wb_pageUpAt = nullptr;
        QAction* wb_changeName = nullptr;
        QAction* wb_left = nullptr;
        QAction* wb_right = nullptr;
        QAction* wb_cut = nullptr;
        QAction* wb_del = nullptr;

        QToolButton* wb_showToolBar = nullptr;
        QToolButton* wb_save = nullptr;
        QToolButton* wb_mark = nullptr;
        QToolButton* wb_scaleSmall = nullptr;
        QToolButton* wb_scale = nullptr;
        QToolButton* wb_scaleBig = nullptr;
        QToolButton* wb_rotate = nullptr;
        QLabel* wb_updownInfo = nullptr;
        QProgressBar* wb_ftProgressBar = nullptr;
        QToolButton* wb_pageUp = nullptr;
        QComboBox* wb_curPage = nullptr;
        QToolButton* wb_pageDown = nullptr;
        QToolButton* wb_toThum = nullptr;
        QToolButton* wb_fromThum = nullptr;
        QToolButton* wb_undo = nullptr;
        QToolButton* wb_redo = nullptr;
        QToolButton* tb_eraseAll = nullptr;
        QWidget* fullScreenWdg = nullptr;
        QToolButton* wb_fst = nullptr;
        QToolButton* wb_fsf = nullptr;
    };

    explicit KBoardEditToolBar(QWidget* parent);

    Form form;
    QActionGroup* scaleGroup = nullptr;
    QActionGroup* markGroup = nullptr;

  protected slots:
    // The button takes the text of the action that became checked.
    void changeScaleText(bool b);
    void changeMarkText(bool b);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void buildForm();
};
