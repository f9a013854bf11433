// The request, its outcome and the result codes that cross between the meeting client
// and the conversion library, and between the library's own threads.
#pragma once

#include "docconv/service/PagemillExport.h"

#include <QMap>
#include <QMetaType>
#include <QString>
#include <QStringList>

// One conversion request. filePath is also the key by which the service finds the
// request again in the reports of its threads.
class PAGEMILL_EXPORT PagemillItem {
  public:
    QString filePath;
    // The file holds the document as a zlib stream.
    bool zipped = false;
    // Options; "PPTANIM" = "1" asks for animated presentation pages.
    QMap<QString, QString> params;
};

// The outcome of a request that was not cancelled. With err other than 0 only the code
// carries meaning.
class PAGEMILL_EXPORT PagemillRslt {
  public:
    enum COVER_ERR_DEF : int {
        ERR_OK = 0,
        ERR_CANCELED = 1,
        ERR_DEFAULT_PRINTER = 2,
        ERR_NO_PROGRAM = 3,
        ERR_OFFICE_START = 4,
        ERR_PREPARE = 5,
        ERR_TIMEOUT = 6,
        ERR_UNSUPPORTED = 7,
        ERR_NO_RESULT = 8,
        ERR_CONVERT = 9,
        ERR_OPEN_DOC = 10,
        ERR_PRINT_FOLDER = 11,
    };

    COVER_ERR_DEF err = ERR_OK;
    // 1 when pageFiles hold animated presentation pages.
    int pptAnim = 0;
    int pageWidth = 0;
    int pageHeight = 0;
    QStringList pageFiles;
};

// Document kinds chosen by a file's extension.
enum DocKind : int {
    DocWord = 0,
    DocPresentation = 1,
    DocWorkbook = 2,
    DocOtherOffice = 3,
    DocText = 4,
    DocPdf = 5,
    DocPicture = 6,
    DocUnsupported = 7,
};

// The user message of a result code, translated in the context "QObject".
PAGEMILL_EXPORT QString PagemillErrToStr(PagemillRslt::COVER_ERR_DEF code);

// The document kind of a path from the extension of its own name (case of ASCII letters
// ignored); DocUnsupported for an unknown extension or none. Reads only a constant table.
int docType(const QString& path);

Q_DECLARE_METATYPE(PagemillItem)
Q_DECLARE_METATYPE(PagemillRslt::COVER_ERR_DEF)
