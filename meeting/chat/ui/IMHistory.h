// The chat history dialog: every message of the history file, 20 to a page, with a date
// line wherever the date changes; web links open in the browser; the whole history
// exports as an HTML page. One dialog at a time; it shows the last page when it opens.
#pragma once

#include "meeting/widgets/QNoNCDialog.h"

#include <QUrl>

class IMHistoryFile;
class IMTexthEdit;
class QComboBox;
class QLabel;
class QPushButton;

class IMHistory : public QNoNCDialog {
    Q_OBJECT
  public:
    static constexpr int kPageSize = 20;

    IMHistory(QWidget* parent, IMHistoryFile* history);
    ~IMHistory() override;

    // Brings the open dialog to the front, or opens a new one on the last page.
    static IMHistory* showHistory(QWidget* parent, IMHistoryFile* history);
    static IMHistory* openDialog();

    int pageCountValue() const { return pageCount; }
    int shownPage() const { return currentPage; }

  public slots:
    void beginBtnCilckedSlot();
    void prevBtnCilckedSlot();
    void nextBtnCilckedSlot();
    void endBtnCilckedSlot();
    void pageComboxChangedSlot(int index);
    void exportBtnSlot();
    void anchorClickedSlot(QUrl url);

  private:
    void showPage(int page);
    void updatePageButtons(int page);

    IMHistoryFile* history = nullptr;
    int pageCount = 1;
    int currentPage = -1;
    QPushButton* exportButton = nullptr;
    QPushButton* beginButton = nullptr;
    QPushButton* prevButton = nullptr;
    QPushButton* nextButton = nullptr;
    QPushButton* endButton = nullptr;
    QComboBox* pageBox = nullptr;
    QLabel* pagesLabel = nullptr;
    IMTexthEdit* view = nullptr;
};
