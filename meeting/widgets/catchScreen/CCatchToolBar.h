// The capture tool's small bar under the selection: its size, Save, Cancel and Complete.
#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

class CCatchToolBar : public QWidget {
    Q_OBJECT
  public:
    explicit CCatchToolBar(QWidget* parent);

    // Shows the bar below the selection's bottom right corner, or inside the selection
    // when the screen ends below it. Save and Complete need a selection with an area.
    void showForSelection(const QRect& screen, const QRect& sel);
    QToolButton* saveButton() const { return m_save; }
    QToolButton* cancelButton() const { return m_cancel; }
    QToolButton* okButton() const { return m_ok; }
    QLabel* sizeLabel() const { return m_size; }

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    QLabel* m_size = nullptr;
    QToolButton* m_save = nullptr;
    QToolButton* m_cancel = nullptr;
    QToolButton* m_ok = nullptr;
};
