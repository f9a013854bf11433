// Exports one slide of an open presentation into an animation page: the transition, the
// main sequence's effects, a background picture with the first animated shape and those
// above it hidden, and pictures of the animated shapes and of the static runs between
// them, each with its rectangle in pixels.
#pragma once

#include "docconv/pptanim/PPT_fileDat.h"

#include <QImage>
#include <QRectF>
#include <QString>

struct OfficeEffect;
struct OfficeSlide;

class PPTAnimExportBase {
  public:
    virtual ~PPTAnimExportBase() = default;
    // presentation: the document's handle on the office instance.
    virtual bool init(int presentation, const QString& temporaryFolder, int dpi) = 0;
    virtual bool ExportSlide(int index) = 0;
    virtual bool saveToFile(const QString& path) = 0;
};

class PPTAnimExport final : public PPTAnimExportBase {
  public:
    bool init(int presentation, const QString& temporaryFolder, int dpi) override;
    bool ExportSlide(int index) override;
    bool saveToFile(const QString& path) override;

    // The shape ranges that get their own pictures: each animated shape alone, and each run
    // of static shapes between two animated ones or above the last one. Shapes below the
    // first animated one belong to the background. Pairs of first and last index.
    static QList<QPair<int, int>> shapeRuns(int shapeCount, const QList<int>& animated);
    // The effect record of one effect of the main sequence (position from 0); false when
    // the effect animates no top-level shape.
    static bool effectRecord(const OfficeEffect& effect, int position, PPT_Effect* record);
    // Keeps a picture with any transparency as it is; an opaque one becomes JPEG when
    // that is shorter.
    static void shrinkPicture(QByteArray& bytes);

    const PPT_fileDat& fileData() const { return m_data; }

  private:
    bool fillPage(int index, PPT_Page* page);
    bool readPicture(const QString& path, QByteArray& bytes);

    PPT_fileDat m_data;
    int m_presentation = 0;
    double m_scale = 1.0;
    QString m_tmpFolder;
};

PPTAnimExportBase* CreatePPTAnimExportor();

// True when any pixel's alpha is below 255, searched in row order.
bool imageHasTransparency(const QImage& image);
