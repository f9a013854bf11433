// Rebuilds the bitmap records of a metafile page whose bitmaps may carry JPEG data
// (bit count 100) into records with plain DIBs, so that any EMF reader can draw them.
#pragma once

#include <QByteArray>

class EmfBitmapParser {
  public:
    // The rebuilt metafile; empty when the records do not fit the data.
    QByteArray parse(const QByteArray& emf);

  private:
    // false when the bitmap fields of the record lie outside it.
    bool parseBitmap(const char* record, quint32 size, quint32 fixedBytes, quint32 offBmiAt, bool logIndex);
    void appendRebuilt(const char* record, quint32 fixedBytes, quint32 offBmiAt, const char* name);

    QByteArray m_out;
    int m_record = 0;
    QByteArray m_bmpByte;
};
