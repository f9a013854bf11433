// The list of running bandwidth-heavy programs, with check boxes, offering to end the
// checked ones before the user enters the meeting. One at a time; deleted when closed.
#pragma once

#include "meeting/core/app/BandwidthPrograms.h"
#include "meeting/widgets/QNoNCDialog.h"

#include <functional>
#include <memory>

class Ui_processLst;

class processDUI : public QNoNCDialog {
    Q_OBJECT
  public:
    static processDUI* instance(const QList<BandwidthProgram>& list, QWidget* parent);
    static processDUI* current();

    processDUI(const QList<BandwidthProgram>& list, QWidget* parent);
    ~processDUI() override;

    // How a program is ended and how failures are told; tests replace them.
    std::function<bool(const BandwidthProgram&)> endProgram = [](const BandwidthProgram& p) {
        return bandwidth::endProgram(p);
    };
    std::function<void(QWidget* parent, const QString& text)> reportFailures;

  public slots:
    void slot_process_exit();

  private:
    std::unique_ptr<Ui_processLst> m_ui;
    QList<BandwidthProgram> m_list;
};

Q_DECLARE_METATYPE(BandwidthProgram)

// Looks for the programs among the processes and, when any runs, offers to end them in a
// modal dialog.
void checkBandwidthPrograms(const QList<RunningProcess>& processes);
