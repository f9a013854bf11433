#include "docconv/service/PagemillTypes.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstring>

namespace {

struct ExtensionKind {
    const char* extension;
    int kind;
};

// Searched from the start; the first match gives the kind.
const ExtensionKind kExtensions[] = {
    {".doc", DocWord},          {".docx", DocWord},         {".dot", DocWord},
    {".dotx", DocWord},         {".rtf", DocWord},          {".odt", DocWord},
    {".ppt", DocPresentation},  {".pptx", DocPresentation}, {".pps", DocPresentation},
    {".ppsx", DocPresentation}, {".odp", DocPresentation},  {".xls", DocWorkbook},
    {".xlsx", DocWorkbook},     {".xlt", DocWorkbook},      {".xltx", DocWorkbook},
    {".xlw", DocWorkbook},      {".xlwx", DocWorkbook},     {".ods", DocWorkbook},
    {".et", DocOtherOffice},    {".ett", DocOtherOffice},   {".wps", DocOtherOffice},
    {".wpt", DocOtherOffice},   {".dps", DocOtherOffice},   {".dpt", DocOtherOffice},
    {".txt", DocText},          {".log", DocText},          {".ini", DocText},
    {".bmp", DocPicture},       {".png", DocPicture},       {".jpg", DocPicture},
    {".jpeg", DocPicture},      {".pdf", DocPdf},
};

struct ErrMessage {
    int code;
    const char* text;
};

const char kGenericMessage[] = QT_TRANSLATE_NOOP("QObject", "Document conversion exception!");

const ErrMessage kMessages[] = {
    {PagemillRslt::ERR_DEFAULT_PRINTER,
     QT_TRANSLATE_NOOP("QObject", "Document conversion module is not installed!")},
    {PagemillRslt::ERR_NO_PROGRAM,
     QT_TRANSLATE_NOOP("QObject", "Unable to find a program to convert this document!")},
    {PagemillRslt::ERR_OFFICE_START,
     QT_TRANSLATE_NOOP("QObject",
                       "Unable to start LibreOffice to convert this document (Maybe it is not installed "
                       "completely)!")},
    {PagemillRslt::ERR_TIMEOUT, QT_TRANSLATE_NOOP("QObject", "Document conversion timeout!")},
    {PagemillRslt::ERR_NO_RESULT, QT_TRANSLATE_NOOP("QObject", "Failed to get document conversion results!")},
    {PagemillRslt::ERR_OPEN_DOC,
     QT_TRANSLATE_NOOP("QObject",
                       "Failed to open document, please check whether the file is corrupted, or the "
                       "file is encrypted!")},
};

// Letters compare without case, in ASCII only, whatever the process locale is.
bool sameExtension(const QByteArray& extension, const char* entry)
{
    const size_t length = strlen(entry);
    if (size_t(extension.size()) != length)
        return false;
    for (size_t i = 0; i < length; ++i) {
        char c = extension[int(i)];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != entry[i])
            return false;
    }
    return true;
}

} // namespace

QString PagemillErrToStr(PagemillRslt::COVER_ERR_DEF code)
{
    const char* text = kGenericMessage;
    for (const ErrMessage& message : kMessages) {
        if (message.code == code)
            text = message.text;
    }
    return QCoreApplication::translate("QObject", text);
}

int docType(const QString& path)
{
    // Only the file's own name counts: a dot in a folder name is no extension.
    const QByteArray name = QFileInfo(path).fileName().toUtf8();
    const int dot = name.lastIndexOf('.');
    if (dot < 0)
        return DocUnsupported;
    const QByteArray extension = name.mid(dot);
    for (const ExtensionKind& entry : kExtensions) {
        if (sameExtension(extension, entry.extension))
            return entry.kind;
    }
    return DocUnsupported;
}
