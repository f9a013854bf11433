// Records of an animation page file (".pta"): one slide's size, background picture,
// shape pictures, transition and main-sequence effects, written and read through a
// QDataStream pinned to Qt 4.8 (big-endian, reals as doubles). Writer and reader agree
// byte for byte; nothing is compressed, aligned or checksummed.
#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QList>
#include <map>
#include <memory>

class PPT_OBJ {
  public:
    virtual bool write(QDataStream& stream);
    virtual bool read(QDataStream& stream);
    virtual void clear();

  protected:
    // Owners destroy records through their concrete class.
    ~PPT_OBJ() = default;
};

class PPT_FileHead : public PPT_OBJ {
  public:
    static constexpr quint32 kMagic = 0x5054414D;
    quint32 magic = kMagic;
    quint32 version = 2;
    // Resolution of every pixel value in the file; not on the stream.
    float dpi = 72;
    float width = 0;
    float height = 0;

    bool write(QDataStream& stream) override;
    bool read(QDataStream& stream) override;
};

class PPT_SlideShowTransition : public PPT_OBJ {
  public:
    qint8 advanceOnClick = 0;
    qint8 advanceOnTime = 0;
    float advanceTime = 0;
    quint16 entryEffect = 0;
    qint8 hidden = 0;
    qint8 speed = 0;

    bool write(QDataStream& stream) override;
    bool read(QDataStream& stream) override;
};

class PPT_RECT : public PPT_OBJ {
  public:
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;

    bool write(QDataStream& stream) override;
    bool read(QDataStream& stream) override;
};

class PPT_PicDat : public PPT_RECT {
  public:
    // A complete PNG or JPEG file covering the rectangle.
    QByteArray picture;

    bool write(QDataStream& stream) override;
    bool read(QDataStream& stream) override;
    void clear() override;
};

class PPT_Shape final : public PPT_PicDat {
  public:
    // Index of the shape in the slide's shape collection (first shape of a static run).
    quint16 id = 0;

    // The id comes first on the stream although it is the last field in memory.
    bool write(QDataStream& stream) override;
    bool read(QDataStream& stream) override;
};

class PPT_Timing : public PPT_OBJ {
  public:
    float accelerate = 0;
    qint8 autoReverse = 0;
    float decelerate = 0;
    // Seconds.
    float duration = 0;
    float speed = 0;
    qint8 repeatCount = 0;
    float repeatDuration = 0;
    qint8 restart = 0;
    qint8 rewindAtEnd = 0;
    qint8 smoothStart = 0;
    qint8 smoothEnd = 0;
    float triggerDelayTime = 0;
    // 1 on a click, 2 with the previous effect, 3 after the previous effect.
    qint8 triggerType = 0;

    bool write(QDataStream& stream) override;
    bool read(QDataStream& stream) override;
};

class PPT_Effect final : public PPT_OBJ {
  public:
    quint16 index = 0;
    quint16 shape = 0;
    quint16 effectType = 0;
    quint16 reserved = 0;
    // -1 makes the shape leave.
    qint8 exit = 0;
    PPT_Timing timing;

    bool write(QDataStream& stream) override;
    bool read(QDataStream& stream) override;
    void clear() override;
};

class PPT_Page final : public PPT_OBJ {
  public:
    PPT_Page() = default;
    PPT_Page(const PPT_Page&) = delete;
    PPT_Page& operator=(const PPT_Page&) = delete;
    ~PPT_Page() { clear(); }

    quint16 index = 0;
    QByteArray background;
    PPT_SlideShowTransition transition;
    // Owned, in file order.
    QList<PPT_Shape*> shapes;
    QList<PPT_Effect*> effects;

    bool write(QDataStream& stream) override;
    bool read(QDataStream& stream) override;
    void clear() override;
};

class PPT_fileDat final : public PPT_OBJ {
  public:
    PPT_fileDat() = default;
    PPT_fileDat(const PPT_fileDat&) = delete;
    PPT_fileDat& operator=(const PPT_fileDat&) = delete;
    ~PPT_fileDat() { clear(); }

    PPT_FileHead head;
    std::map<quint16, std::unique_ptr<PPT_Page>> pages;

    bool write(QDataStream& stream) override;
    bool read(QDataStream& stream) override;
    void clear() override;
    PPT_Page* findPage(quint16 index) const;
};

// The stream settings every animation file uses.
void preparePtaStream(QDataStream& stream);
// Writes the file data to path, replacing the file; false when it cannot be written.
bool savePtaFile(PPT_fileDat& data, const QString& path);
