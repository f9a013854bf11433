/*
 * Serialises a slide animation file as a tree of records: a head, then a counted list of pages,
 * each with its transition, its counted shapes and its counted effects. Each write and its
 * matching read name the same fields in the same order, so a change on one side needs the same
 * change on the other. Fields are streamed without checks in between because QDataStream keeps its
 * first error; the status is tested at the end of a record and before a count is used. A failed
 * read calls clear(), which frees the records built so far.
 */
#include "docconv/pptanim/PPT_fileDat.h"

#include <QFile>

namespace {

// Smallest stream sizes of the listed records; a count that the remaining bytes cannot
// hold is refused before anything is allocated for it.
constexpr qint64 kMinPageBytes = 2 + 4 + 14 + 4 + 4;
// Two bytes of id, four reals of 8 bytes and the 4-byte length of an empty picture: 2 + 32 + 4 =
// 38. It must follow any change to the stream layout of PPT_Shape.
constexpr qint64 kMinShapeBytes = 38;
// Nine bytes of the effect's own fields plus its timing, which is six reals and seven single
// bytes: 9 + 48 + 7 = 64. The size is exact, as an effect holds no byte array.
constexpr qint64 kEffectBytes = 64;

void writeReal(QDataStream& stream, float value)
{
    // How many bytes this takes depends on the stream's floating-point precision; the sizes above
    // count on the 8 bytes that preparePtaStream sets.
    stream << double(value);
}

void readReal(QDataStream& stream, float& value)
{
    double wide = 0;
    stream >> wide;
    // Values from writeReal began as floats, so narrowing gives them back unchanged.
    value = float(wide);
}

bool ok(const QDataStream& stream)
{
    return stream.status() == QDataStream::Ok;
}

// Reads a list count: negative counts are zero; a count the data cannot hold fails the read.
bool readCount(QDataStream& stream, qint64 minBytes, qint32& count)
{
    stream >> count;
    if (!ok(stream))
        return false;
    if (count < 0)
        count = 0;
    QIODevice* device = stream.device();
    // A count of 1000 shapes needs at least 38000 bytes left. The product is taken in 64 bits so
    // that a huge count cannot wrap past the test. Sequential devices skip it because they report
    // just the bytes that have arrived so far.
    if (device && !device->isSequential() && qint64(count) * minBytes > device->bytesAvailable()) {
        // Makes the refusal look like a short read, so the callers' later ok() tests fail as well.
        stream.setStatus(QDataStream::ReadPastEnd);
        return false;
    }
    return true;
}

} // namespace

bool PPT_OBJ::write(QDataStream&)
{
    return true;
}

bool PPT_OBJ::read(QDataStream&)
{
    return true;
}

// Records made of plain numbers inherit this and keep their values, so after a failed read go by
// the return value, not by the fields.
void PPT_OBJ::clear() {}

bool PPT_FileHead::write(QDataStream& stream)
{
    stream << magic << version;
    writeReal(stream, width);
    writeReal(stream, height);
    return ok(stream);
}

bool PPT_FileHead::read(QDataStream& stream)
{
    stream >> magic >> version;
    readReal(stream, width);
    readReal(stream, height);
    if (ok(stream))
        return true;
    clear();
    return false;
}

bool PPT_SlideShowTransition::write(QDataStream& stream)
{
    stream << advanceOnClick << advanceOnTime;
    writeReal(stream, advanceTime);
    stream << entryEffect << hidden << speed;
    return ok(stream);
}

bool PPT_SlideShowTransition::read(QDataStream& stream)
{
    stream >> advanceOnClick >> advanceOnTime;
    readReal(stream, advanceTime);
    stream >> entryEffect >> hidden >> speed;
    if (ok(stream))
        return true;
    clear();
    return false;
}

bool PPT_RECT::write(QDataStream& stream)
{
    writeReal(stream, left);
    writeReal(stream, top);
    writeReal(stream, width);
    writeReal(stream, height);
    return ok(stream);
}

bool PPT_RECT::read(QDataStream& stream)
{
    readReal(stream, left);
    readReal(stream, top);
    readReal(stream, width);
    readReal(stream, height);
    if (ok(stream))
        return true;
    clear();
    return false;
}

bool PPT_PicDat::write(QDataStream& stream)
{
    // The result can be dropped: an error stays in the stream's status and the test below sees it.
    PPT_RECT::write(stream);
    stream << picture;
    return ok(stream);
}

bool PPT_PicDat::read(QDataStream& stream)
{
    PPT_RECT::read(stream);
    stream >> picture;
    if (ok(stream))
        return true;
    clear();
    return false;
}

void PPT_PicDat::clear()
{
    picture = QByteArray();
}

bool PPT_Shape::write(QDataStream& stream)
{
    stream << id;
    return PPT_PicDat::write(stream);
}

bool PPT_Shape::read(QDataStream& stream)
{
    stream >> id;
    return PPT_PicDat::read(stream);
}

bool PPT_Timing::write(QDataStream& stream)
{
    writeReal(stream, accelerate);
    stream << autoReverse;
    writeReal(stream, decelerate);
    writeReal(stream, duration);
    writeReal(stream, speed);
    stream << repeatCount;
    writeReal(stream, repeatDuration);
    stream << restart << rewindAtEnd << smoothStart << smoothEnd;
    writeReal(stream, triggerDelayTime);
    stream << triggerType;
    return ok(stream);
}

bool PPT_Timing::read(QDataStream& stream)
{
    readReal(stream, accelerate);
    stream >> autoReverse;
    readReal(stream, decelerate);
    readReal(stream, duration);
    readReal(stream, speed);
    stream >> repeatCount;
    readReal(stream, repeatDuration);
    stream >> restart >> rewindAtEnd >> smoothStart >> smoothEnd;
    readReal(stream, triggerDelayTime);
    stream >> triggerType;
    if (ok(stream))
        return true;
    clear();
    return false;
}

bool PPT_Effect::write(QDataStream& stream)
{
    stream << index << shape << effectType << reserved << exit;
    timing.write(stream);
    return ok(stream);
}

bool PPT_Effect::read(QDataStream& stream)
{
    stream >> index >> shape >> effectType >> reserved >> exit;
    if (ok(stream))
        timing.read(stream);
    if (ok(stream))
        return true;
    clear();
    return false;
}

void PPT_Effect::clear()
{
    timing.clear();
}

bool PPT_Page::write(QDataStream& stream)
{
    stream << index << background;
    transition.write(stream);
    stream << qint32(shapes.size());
    for (PPT_Shape* shape : shapes)
        shape->write(stream);
    stream << qint32(effects.size());
    for (PPT_Effect* effect : effects)
        effect->write(stream);
    return ok(stream);
}

bool PPT_Page::read(QDataStream& stream)
{
    // The lists below are appended to, not replaced, so the page should be a fresh one, as
    // PPT_fileDat::read makes it.
    stream >> index >> background;
    qint32 count = 0;
    bool good = ok(stream) && transition.read(stream) && readCount(stream, kMinShapeBytes, count);
    for (qint32 i = 0; good && i < count; ++i) {
        // Owned here until it has been read whole: a shape that fails is freed at the end of this
        // pass and never enters the list.
        auto shape = std::make_unique<PPT_Shape>();
        good = shape->read(stream);
        if (good)
            shapes.append(shape.release());
    }
    // Reuses count for the effects. After an earlier failure nothing more is read and the second
    // loop does not run.
    good = good && readCount(stream, kEffectBytes, count);
    for (qint32 i = 0; good && i < count; ++i) {
        auto effect = std::make_unique<PPT_Effect>();
        good = effect->read(stream);
        if (good)
            effects.append(effect.release());
    }
    if (good && ok(stream))
        return true;
    clear();
    return false;
}

void PPT_Page::clear()
{
    transition.clear();
    for (PPT_Shape* shape : shapes) {
        shape->clear();
        delete shape;
    }
    for (PPT_Effect* effect : effects) {
        effect->clear();
        delete effect;
    }
    // Drops the deleted pointers, so the destructor's clear() after a failed read frees nothing
    // twice.
    shapes.clear();
    effects.clear();
}

bool PPT_fileDat::write(QDataStream& stream)
{
    head.write(stream);
    stream << qint32(pages.size());
    // The map yields the pages by rising index, whatever order they were added in.
    for (auto& entry : pages)
        entry.second->write(stream);
    return ok(stream);
}

bool PPT_fileDat::read(QDataStream& stream)
{
    qint32 count = 0;
    bool good = head.read(stream) && readCount(stream, kMinPageBytes, count);
    for (qint32 i = 0; good && i < count; ++i) {
        auto page = std::make_unique<PPT_Page>();
        good = page->read(stream);
        if (good) {
            const quint16 key = page->index;
            // A second page with the same index replaces the first, which is destroyed, so the map
            // can end up smaller than the count read.
            pages[key] = std::move(page);
        }
    }
    if (good && ok(stream))
        return true;
    clear();
    return false;
}

void PPT_fileDat::clear()
{
    for (auto& entry : pages)
        entry.second->clear();
    pages.clear();
}

// The map keeps ownership; the pointer ends with clear() or when the page is replaced.
PPT_Page* PPT_fileDat::findPage(quint16 index) const
{
    const auto found = pages.find(index);
    return found == pages.end() ? nullptr : found->second.get();
}

void preparePtaStream(QDataStream& stream)
{
    // A reader needs the same settings: with another precision the reals would have another width
    // and the fields after them would be read from the wrong place.
    stream.setVersion(QDataStream::Qt_4_8);
    stream.setByteOrder(QDataStream::BigEndian);
    stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
}

bool savePtaFile(PPT_fileDat& data, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Declared after the file, so on return the stream goes first and the file closes after it.
    QDataStream stream(&file);
    preparePtaStream(stream);
    return data.write(stream);
}
