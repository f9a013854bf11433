/*
 * Checks the ZF7Z container functions, the MD5 class, the file helpers and CWinFile by their
 * return values and the bytes they leave behind. Container tests pack seeded sample text, patch
 * header or stream bytes at fixed offsets and unpack the result, in memory or through files. The
 * patches rely on the layout: magic at 0, a reserved word at 4, a little-endian size at 8, five
 * property bytes at 12 and the stream from 17. A pack or unpack result of zero or more is a size,
 * and a negative one tells which step failed.
 */
#include "launcher/Zf7z.h"
#include "launcher/http/LauncherFileHelpers.h"
#include "launcher/http/Md5.h"
#include "launcher/http/WinFile.h"

#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::string kGoldenText = "Zentor update golden bytes, Zentor update golden bytes.\n";
// Must stay a container of kGoldenText: the first test decodes it and compares length and bytes,
// so changing one of the two alone makes that test fail.
const unsigned char kGoldenContainer[] = {
    0x5a, 0x46, 0x37, 0x5a, 0x00, 0x00, 0x00, 0x00, 0x38, 0x00, 0x00, 0x00, 0x5d, 0x00,
    0x00, 0x00, 0x01, 0x00, 0x2d, 0x19, 0x49, 0xc7, 0x77, 0xf6, 0x92, 0x4d, 0xb6, 0x6e,
    0x33, 0xcd, 0x07, 0x12, 0xe3, 0xcf, 0x3f, 0x2e, 0x14, 0x19, 0x55, 0x1e, 0xd9, 0x41,
    0x86, 0x0f, 0x23, 0x09, 0xf5, 0xa1, 0x89, 0x3e, 0x27, 0x4c, 0xaa, 0xec, 0x00, 0x00,
};

std::string golden()
{
    // The length is passed because the container holds zero bytes; a string built from the pointer
    // alone would end at the first of them.
    return std::string(reinterpret_cast<const char*>(kGoldenContainer), sizeof kGoldenContainer);
}

// A file that cannot be opened reads as an empty string, so a match with non-empty data also
// proves that the file exists.
std::string readArchiveFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeArchiveFile(const std::string& path, const std::string& data)
{
    std::ofstream(path, std::ios::binary) << data;
}

std::string sampleData(size_t size, unsigned seed)
{
    std::mt19937 rng(seed);
    std::string data;
    data.reserve(size);
    const char* words[] = {"meeting ", "update ", "zentor ", "server ", "file ", "\n"};
    while (data.size() < size)
        data += words[rng() % 6];
    // The last word can overshoot by up to seven bytes: with size 1, a first "meeting " gives 8
    // bytes, cut back to "m".
    data.resize(size);
    return data;
}

} // namespace

TEST(Zf7z, GoldenContainerDecodesAndPackerWritesTheSameHeader)
{
    std::string out;
    EXPECT_EQ(zf7zUnpack(golden(), out), static_cast<int64_t>(kGoldenText.size()));
    EXPECT_EQ(out, kGoldenText);

    std::string packed;
    ASSERT_GT(zf7zPack(kGoldenText, packed), 0);
    // Only the header has to match byte for byte; the stream may differ between encoders as long
    // as it decodes to the same text.
    EXPECT_EQ(packed.substr(0, kZf7zHeaderBytes), golden().substr(0, kZf7zHeaderBytes));
    ASSERT_EQ(zf7zUnpack(packed, out), static_cast<int64_t>(kGoldenText.size()));
    EXPECT_EQ(out, kGoldenText);
}

TEST(Zf7z, RoundTripsAndReservedWordIsIgnored)
{
    for (size_t size : {size_t(1), size_t(4096), size_t(300000)}) {
        const std::string data = sampleData(size, static_cast<unsigned>(size));
        std::string container;
        ASSERT_GT(zf7zPack(data, container), 0) << size;
        container[5] = '\x7f'; // garbage in the reserved word
        std::string out;
        EXPECT_EQ(zf7zUnpack(container, out), static_cast<int64_t>(size));
        EXPECT_EQ(out, data);
    }
    std::string empty;
    // For an empty input the return value is the container's size, not 0, since a stream follows
    // the header even then. Unpacking it returns 0, which is a success, so only negative results
    // count as failures.
    const int64_t emptySize = zf7zPack("", empty);
    ASSERT_EQ(emptySize, static_cast<int64_t>(empty.size()));
    EXPECT_GT(empty.size(), kZf7zHeaderBytes);
    // Filled beforehand, so the check for an empty string proves that the unpack clears it.
    std::string out = "x";
    EXPECT_EQ(zf7zUnpack(empty, out), 0);
    EXPECT_TRUE(out.empty());
}

TEST(Zf7z, IncompressibleDataStillFitsTheReserve)
{
    std::mt19937 rng(7);
    std::string noise(200000, '\0');
    for (char& c : noise)
        c = static_cast<char>(rng());
    std::string container;
    // Random bytes grow by far less than 10,240 bytes: they still pack.
    EXPECT_GT(zf7zPack(noise, container), 0);
    std::string out;
    EXPECT_EQ(zf7zUnpack(container, out), static_cast<int64_t>(noise.size()));
    EXPECT_EQ(out, noise);
}

TEST(Zf7z, StreamWrittenByXzDecodesAfterRepacking)
{
    QTemporaryDir dir;
    const std::string plain = dir.path().toStdString() + "/plain";
    const std::string data = sampleData(100000, 3);
    writeArchiveFile(plain, data);
    // Needs the xz program on the PATH; without it the shell returns a nonzero status and the
    // assertion ends the test.
    const std::string command = "xz --format=lzma --keep -c '" + plain + "' > '" + plain + ".lzma'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string alone = readArchiveFile(plain + ".lzma");
    // More than 13 bytes means that a stream follows the header, and that substr(13) cannot throw.
    ASSERT_GT(alone.size(), 13u);
    // .lzma: 5 property bytes, 8-byte size, stream (with end marker).
    std::string container = "ZF7Z";
    container += std::string(4, '\0');
    const uint32_t size = static_cast<uint32_t>(data.size());
    // Low byte first: 100000 is 0x186A0 and goes in as A0 86 01 00.
    for (int i = 0; i < 4; ++i)
        container += static_cast<char>(size >> (8 * i));
    container += alone.substr(0, 5);
    container += alone.substr(13);
    std::string out;
    EXPECT_EQ(
        zf7zUnpack(container, out, static_cast<int64_t>(data.size()), static_cast<int64_t>(data.size())),
        static_cast<int64_t>(data.size()));
    EXPECT_EQ(out, data);
}

TEST(Zf7z, DamagedContainersFailWithoutOverAllocating)
{
    const std::string data = sampleData(50000, 9);
    std::string good;
    ASSERT_GT(zf7zPack(data, good), 0);
    // Patches a copy at bytes 8 to 11, so good stays intact for the other cases. 60000 is 0xEA60
    // and is stored as 60 EA 00 00.
    auto withSize = [&good](uint32_t size) {
        std::string c = good;
        for (int i = 0; i < 4; ++i)
            c[static_cast<size_t>(8 + i)] = static_cast<char>(size >> (8 * i));
        return c;
    };
    auto withDict = [&good](uint32_t dict) {
        std::string c = good;
        for (int i = 0; i < 4; ++i)
            c[static_cast<size_t>(13 + i)] = static_cast<char>(dict >> (8 * i));
        return c;
    };
    // expected is handed to zf7zUnpack as the item's size, with -1 for an unknown one: good holds
    // 50000 bytes, so 49999 is refused. The table wants -1 when the length, magic or size field
    // rules the container out, and -2 when the properties or the stream fail. The oversized
    // dictionary is no failure; the data still decodes in full.
    struct Case {
        const char* what;
        std::string container;
        int64_t expected;
        int64_t result;
    } cases[] = {
        {"empty", "", -1, -1},
        {"16 bytes", good.substr(0, 16), -1, -1},
        {"header only", good.substr(0, 17), -1, -2},
        {"bad magic", "ZF7X" + good.substr(4), -1, -1},
        {"truncated stream", good.substr(0, good.size() / 2), -1, -2},
        {"size field larger than the stream", withSize(60000), -1, -2},
        {"size field not the item's", good, 49999, -1},
        {"size field of 4 GiB", withSize(0xFFFFFFFFu), -1, -1},
        {"size field above the default limit", withSize(17u * 1024 * 1024), -1, -1},
        {"bad properties byte", good.substr(0, 12) + '\xff' + good.substr(13), -1, -2},
        {"dictionary of 4 GiB", withDict(0xFFFFFFFFu), -1, static_cast<int64_t>(data.size())},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(zf7zUnpack(c.container, out, c.expected), c.result) << c.what;
        if (c.result < 0) {
            EXPECT_TRUE(out.empty()) << c.what;
        }
    }
    // Every single flipped byte of the stream either decodes to something or fails;
    // none may crash or read past the end.
    for (size_t i = kZf7zHeaderBytes; i < good.size(); i += 7) {
        std::string flipped = good;
        // XOR with 0x55 changes the byte whatever its value, and i starts behind the header, so
        // the size field stays right.
        flipped[i] = static_cast<char>(flipped[i] ^ 0x55);
        std::string out;
        const int64_t result = zf7zUnpack(flipped, out, static_cast<int64_t>(data.size()));
        // A changed stream can decode to other bytes of the full length, and no header field holds
        // a checksum to tell, so the contents are not compared.
        EXPECT_TRUE(result == -2 || result == static_cast<int64_t>(data.size())) << i;
    }
}

TEST(Zf7z, FileFunctionsReportTheirSteps)
{
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString() + "/";
    const std::string data = sampleData(20000, 5);
    writeArchiveFile(base + "in", data);
    EXPECT_GT(zf7zPackFile(base + "in", base + "in.z"), 0);
    EXPECT_EQ(zf7zUnpackFile(base + "in.z", base + "out"), static_cast<int64_t>(data.size()));
    EXPECT_EQ(readArchiveFile(base + "out"), data);

    // The codes separate the steps: -1 for an input that cannot be read, -4 for contents that do
    // not unpack, and for an output that cannot be opened -7 when unpacking but -6 when packing.
    EXPECT_EQ(zf7zPackFile(base + "missing", base + "x"), -1);
    EXPECT_EQ(zf7zUnpackFile(base + "missing", base + "x"), -1);
    EXPECT_EQ(zf7zUnpackFile(base + "in", base + "x"), -4); // not a container
    EXPECT_EQ(zf7zUnpackFile(base + "in.z", base + "nofolder/out"), -7);
    EXPECT_EQ(zf7zPackFile(base + "in", base + "nofolder/out"), -6);
    // A link where the output belongs is never written through.
    ASSERT_EQ(::symlink((base + "victim").c_str(), (base + "link").c_str()), 0);
    // victim was never created, so the link dangles. An open that followed it would create victim,
    // and the stat below would then succeed.
    EXPECT_EQ(zf7zUnpackFile(base + "in.z", base + "link"), -7);
    struct stat st {};
    EXPECT_NE(::stat((base + "victim").c_str(), &st), 0);

    // A plain write truncates a longer file.
    writeArchiveFile(base + "long", std::string(5000, 'x'));
    ASSERT_TRUE(writePlainFile(base + "long", "short"));
    EXPECT_EQ(readArchiveFile(base + "long"), "short");
}

// Files are unpacked a piece at a time: outputs of several pieces come out whole, a stream
// found broken after some pieces went out reports a failed unpack and leaves no output, and a
// container refused at its header never touches a file already there.
TEST(Zf7z, FilesUnpackPieceByPieceAndFailuresLeaveNoPartialOutput)
{
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString() + "/";
    const std::string data = sampleData(1500000, 11);
    std::string good;
    ASSERT_GT(zf7zPack(data, good), 0);
    const int64_t size = static_cast<int64_t>(data.size());
    EXPECT_EQ(zf7zUnpackToFile(good, base + "to", size), size);
    EXPECT_EQ(readArchiveFile(base + "to"), data);
    writeArchiveFile(base + "good.z", good);
    EXPECT_EQ(zf7zUnpackFile(base + "good.z", base + "file"), size);
    EXPECT_EQ(readArchiveFile(base + "file"), data);

    // This header promises 1500001 bytes, one more than the stream holds, so its size bytes go
    // from 60 E3 16 00 to 61 E3 16 00. The shortage shows only once the stream has run out, when
    // earlier pieces are already written.
    std::string longer = good;
    for (int i = 0; i < 4; ++i)
        longer[static_cast<size_t>(8 + i)] = static_cast<char>((size + 1) >> (8 * i));
    const std::string broken[] = {good.substr(0, good.size() * 3 / 4), longer};
    for (const std::string& container : broken) {
        EXPECT_EQ(zf7zUnpackToFile(container, base + "part", -1), -4);
        writeArchiveFile(base + "broken.z", container);
        EXPECT_EQ(zf7zUnpackFile(base + "broken.z", base + "out"), -4);
        struct stat st {};
        EXPECT_NE(::stat((base + "out").c_str(), &st), 0);
    }
    writeArchiveFile(base + "kept", "kept");
    writeArchiveFile(base + "bad.z", "ZF7X" + good.substr(4));
    // The code is the same -4 as for a broken stream; it is the untouched contents that show the
    // refusal came before the output was truncated.
    EXPECT_EQ(zf7zUnpackFile(base + "bad.z", base + "kept"), -4);
    EXPECT_EQ(readArchiveFile(base + "kept"), "kept");
}

TEST(Md5, KnownDigests)
{
    struct Case {
        std::string input;
        const char* digest;
    } cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    for (const Case& c : cases) {
        CMD5 whole;
        unsigned char digest[16];
        EXPECT_FALSE(whole.digest(digest));
        whole.add(c.input.data(), c.input.size());
        whole.finish();
        EXPECT_EQ(whole.hexText(), c.digest) << c.input;
        // Fed byte by byte, across block borders.
        CMD5 pieces;
        // The 80-character input crosses a block border: 64 bytes fill the first block and 16 go
        // into the next. The empty input never reaches add() here, and finish() must still give
        // its digest.
        for (char ch : c.input)
            pieces.add(&ch, 1);
        pieces.finish();
        EXPECT_EQ(pieces.hexText(), c.digest) << c.input;
    }
}

TEST(FileHelpers, Md5OfFilesAndCompression)
{
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString() + "/";
    writeArchiveFile(base + "empty", "");
    writeArchiveFile(base + "abc", "abc");
    std::string text;
    ASSERT_TRUE(FileMd5Text(base + "empty", text));
    EXPECT_EQ(text, "D41D8CD98F00B204E9800998ECF8427E");
    ASSERT_TRUE(FileMd5Text(base + "abc", text));
    EXPECT_EQ(text, "900150983CD24FB0D6963F7D28E17F72");
    // text still holds the digest of "abc" here, so the next check proves that a failure clears
    // it.
    EXPECT_FALSE(FileMd5Text(base + "missing", text));
    EXPECT_TRUE(text.empty());
    CWinFile open;
    ASSERT_TRUE(open.Open(base + "abc", CWinFile::AccessRead, false, false));
    CMD5 md5;
    ASSERT_TRUE(md5.digestFile(open));
    EXPECT_EQ(md5.hexText(), "900150983CD24FB0D6963F7D28E17F72");

    std::string packed;
    EXPECT_EQ(CompressBuffer(std::string(10000, 'a'), packed, 6), 0);
    EXPECT_LT(packed.size(), 100u);
    std::mt19937 rng(1);
    std::string noise(1000, '\0');
    for (char& c : noise)
        c = static_cast<char>(rng());
    // Random bytes do not shrink, which is reported as -5. packed still held the previous result
    // and has to be cleared.
    EXPECT_EQ(CompressBuffer(noise, packed, 6), -5);
    EXPECT_TRUE(packed.empty());
}

TEST(WinFile, AllOrNothingAndWriterLock)
{
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/f";
    CWinFile file;
    EXPECT_FALSE(file.Open(path, CWinFile::AccessRead, false, false));
    ASSERT_TRUE(file.Open(path, CWinFile::AccessRead | CWinFile::AccessWrite, true, true));
    EXPECT_TRUE(file.Write(nullptr, 0));
    ASSERT_TRUE(file.Write("hello", 5));
    EXPECT_EQ(file.GetSize(), 5u);
    ASSERT_TRUE(file.Seek(0, CWinFile::SeekBegin));
    char buffer[8] = {};
    EXPECT_FALSE(file.Read(buffer, 6)); // more than remains
    ASSERT_TRUE(file.Seek(1, CWinFile::SeekBegin));
    EXPECT_TRUE(file.Read(buffer, 4));
    EXPECT_EQ(std::string(buffer, 4), "ello");

    // Another process cannot open the file for writing while it is open for writing.
    const pid_t child = ::fork();
    if (child == 0) {
        CWinFile other;
        // _exit ends the child at once: it must not go on into other tests, nor run the destructor
        // of dir, which would delete the directory under the parent. Status 0 means that the open
        // was refused.
        _exit(other.Open(path, CWinFile::AccessWrite, false, false) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    file.Close();
    // Close() gave up the write lock, so this open succeeds. It also empties the existing file:
    // the five bytes of "hello" are gone.
    ASSERT_TRUE(file.Open(path, CWinFile::AccessWrite, false, true));
    EXPECT_EQ(file.GetSize(), 0u);
}
