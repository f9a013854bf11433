// A stand-in window for the manager run until its login and meeting-list window
// exists: it only says which run this is, so that the run's life cycle (show, event
// loop, exit code, answers to a second start) is complete.
#pragma once

#include <QWidget>

class PlaceholderRunWindow : public QWidget {
    Q_OBJECT
  public:
    explicit PlaceholderRunWindow(const QString& product);

    // A second start asked for this run: bring the window to the front.
    void activateForSecondStart();

  protected:
    void closeEvent(QCloseEvent* event) override;
};
