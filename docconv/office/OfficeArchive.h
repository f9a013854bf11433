// The package of an Office Open XML document (docx, xlsx, pptx) as the office would
// unpack it, read before the office opens it: its directory, what its parts inflate to
// (counted by inflating them, whatever their headers claim), whether its markup parts
// are whole (the office leaves out a part it cannot parse and shows an empty page in its
// place), and the slides a presentation lists with the shapes each draws. Reads any
// bytes; nothing is kept beyond the answer.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

class OfficeArchive {
  public:
    // The parts of one document together inflate to at most this much; a document past it
    // is refused before the office opens it.
    static constexpr qint64 kMaxInflatedBytes = qint64(1) << 30;
    // A package of more parts than this is refused.
    static constexpr int kMaxEntries = 100000;
    // The presentation part and its slides are read up to this size for their shapes.
    static constexpr qint64 kMaxListBytes = 16 << 20;
    // Markup parts up to this size are checked to be well-formed as they inflate.
    static constexpr qint64 kMaxCheckedPartBytes = 64 << 20;

    struct Limits {
        qint64 maxInflatedBytes = kMaxInflatedBytes;
        int maxEntries = kMaxEntries;
    };

    struct Survey {
        // The bytes begin as a zip package; nothing else is looked at.
        bool isArchive = false;
        // False with refusal when the office must not open the document.
        bool acceptable = true;
        QString refusal;
        int entries = 0;
        // What the parts inflate to, each counted as the larger of its header's size and
        // what it really inflates to (counting stops at the bound).
        qint64 inflatedBytes = 0;
        // The slides the presentation part lists; -1 without one.
        int listedSlides = -1;
        // For each listed slide, the shapes its own part draws (placeholders left out);
        // -1 when its part cannot be read.
        QList<int> slideShapes;
    };

    // Surveys the package in device (open for reading, seekable).
    static Survey survey(QIODevice* device, const Limits& limits);
    static Survey survey(QIODevice* device) { return survey(device, Limits()); }
    static Survey surveyFile(const QString& path);

    // One part inflated, at most maxBytes of it; false when it is missing or damaged.
    static bool readPart(QIODevice* device, const QString& name, qint64 maxBytes, QByteArray* out);
    // The names of the parts in directory order; empty when the directory cannot be read.
    static QStringList partNames(QIODevice* device);
};
