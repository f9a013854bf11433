// A test suite around one conversion worker (and so one warm office instance) for all its
// tests: run() hands it a document and waits for the conversion's end, whose code and
// result stay until the next; the pages a test left are removed after it.
#pragma once

#include "docconv/service/CovDoc2EmfThread.h"
#include "docconv/support/ConversionEnv.h"
#include "support/WaitUntil.h"

#include <QFile>
#include <QMap>
#include <QObject>
#include <QString>
#include <gtest/gtest.h>

class OfficeWorkerSuite : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        receiver = new QObject;
        worker = new CovDoc2EmfThread;
        QObject::connect(worker, &CovDoc2EmfThread::s_covSuccess, receiver,
                         [](const QString&, const CovDoc2EmfThread::CovRslt& rslt) {
                             lastRslt = rslt;
                             lastCode = 0;
                             ++ends;
                         });
        QObject::connect(worker, &CovDoc2EmfThread::s_covFails, receiver,
                         [](const QString&, PagemillRslt::COVER_ERR_DEF err) {
                             lastRslt = CovDoc2EmfThread::CovRslt();
                             lastCode = err;
                             ++ends;
                         });
        worker->start();
    }
    static void TearDownTestSuite()
    {
        worker->quit();
        worker->wait();
        delete worker;
        delete receiver;
    }
    void TearDown() override
    {
        for (const QString& page : lastRslt.pageFiles)
            QFile::remove(page);
        lastRslt = CovDoc2EmfThread::CovRslt();
    }

    // The conversion's code: 0 when it gave pages (in lastRslt), else its error.
    static int run(const QString& path, const QMap<QString, QString>& params = {})
    {
        const int before = ends;
        PagemillItem item;
        item.filePath = path;
        item.params = params;
        worker->startItem(item);
        EXPECT_TRUE(waitUntil([&] { return ends > before; }, 120000)) << path.toStdString();
        return lastCode;
    }

    static QString input(const QString& name) { return ConversionEnv::inputFolder() + name; }

    static inline QObject* receiver = nullptr;
    static inline CovDoc2EmfThread* worker = nullptr;
    // Conversions ended so far, successes and failures.
    static inline int ends = 0;
    static inline int lastCode = -1;
    static inline CovDoc2EmfThread::CovRslt lastRslt;
};
