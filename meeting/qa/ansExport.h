// The questions of a meeting as one HTML file: the counts by state, then a table with a
// row per question (type, asker, time, question, answerer, time, state, answer), every
// question of the module's table in ascending id. Members' texts are escaped; the file is
// UTF-8 and replaces an earlier one only once it is complete.
#pragma once

#include "meeting/core/modules/CNRCMgr.h"

#include <QCoreApplication>

class CMemberMgr;
class QTextStream;

class ansExport {
    Q_DECLARE_TR_FUNCTIONS(ansExport)
  public:
    // The modules the export reads; the registry's unless a test hands its own.
    struct Sources {
        CNRCMgr* qa = nullptr;
        CMemberMgr* members = nullptr;
        static Sources fromRegistry();
    };

    // False when the file cannot be written.
    static bool exportToHtml(const QString& path, const Sources& sources = Sources::fromRegistry());
    static void writeSummary(QTextStream& out, const Sources& sources);
    static void writeQuesRow(QTextStream& out, const Conference::QuesInf& ques, const Sources& sources);
};
