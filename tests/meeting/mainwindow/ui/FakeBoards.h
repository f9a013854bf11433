// A stand-in board controller for the main window's tests: it announces boards as the
// board module does, records closes and renames, and answers as the test sets it.
#pragma once

#include "meeting/core/modules/KBoardUiControl.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QWidget>

class FakeBoards : public KBoardUiControl {
  public:
    QWidget home;
    bool allowClose = true;
    bool closeAnswer = true;
    QStringList usedTitles;
    QList<QPair<Conference::TabID, QString>> renamed;
    QList<Conference::TabID> closed;
    // Presentation documents still uploading, and how often they were closed for that.
    bool uploading = false;
    int closedUploads = 0;

    QWidget* homeWidget(bool) override { return &home; }
    bool canCloseBoard(const Conference::TabID&) override { return allowClose; }
    bool canRenameBoard(const Conference::TabID&) override { return true; }
    bool closeBoard(const Conference::TabID& id, bool) override
    {
        closed << id;
        return closeAnswer;
    }
    void renameBoard(const Conference::TabID& id, const QString& title) override
    {
        renamed.append({id, title});
    }
    bool isBoardTitleUsed(const QString& title, int) override { return usedTitles.contains(title); }
    void setBoardFullScreen(const Conference::TabID&, bool) override {}
    void refreshAllBoards() override {}
    bool isBoardValid(const Conference::TabID&) override { return true; }
    void setPageSize(const QSize&) override {}
    int saveStepCount() override { return 0; }
    void saveAllBoards(const QString&) override {}
    bool hasUploadingDocuments() override { return uploading; }
    void closeUploadingDocuments() override
    {
        ++closedUploads;
        uploading = false;
    }

    // A board of the given kind, announced as the board module does.
    QWidget* announce(Conference::TabID id, int kind, bool local = false, const QString& title = "Board")
    {
        auto* board = new QWidget;
        emit s_newBoard(BoardInfo{id, kind, board, title}, local, kind);
        return board;
    }
};
