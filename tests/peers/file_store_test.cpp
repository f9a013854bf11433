// The test file server's own rules, without a network: names stay bare, sizes are
// 64-bit, uploads resume at the stored length only and end only with their size and
// MD5, the owner or a host deletes, and the quota holds.
#include "tests/peers/FileServerClient.h"
#include "tests/peers/file_server/FileStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <tuple>

namespace {

namespace fs = std::filesystem;
using peers::FileCaller;
using peers::FileStore;

typedef std::vector<Ice::Byte> Bytes;

class FileStoreTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() / ("zt-file-store-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        store_ = std::make_unique<FileStore>((root_ / "store").string(), 10LL << 20); // 10 GiB
    }
    void TearDown() override
    {
        store_.reset();
        fs::remove_all(root_);
    }

    static FileServer::BeginPushRequest push(short owner, const std::string& name, const Bytes& bytes)
    {
        return {owner,
                name,
                FileServer::FT_SHARE_FILE,
                peers::md5Of(bytes),
                "2026-01-01 00:00:00",
                static_cast<Ice::Long>(bytes.size()),
                static_cast<Ice::Long>(bytes.size())};
    }
    void store(const FileCaller& who, const std::string& name, const Bytes& bytes)
    {
        const auto begin = store_->beginPush(who, push(who.termID, name, bytes));
        store_->pushData(who, {begin.pushid, 0, bytes});
        store_->endPush(who, begin.pushid);
    }
    static int codeOf(const std::function<void()>& call) { return peers::fsErrorOf(call); }

    fs::path root_;
    std::unique_ptr<FileStore> store_;
    const FileCaller alice_{7, 1, true};
    const FileCaller bob_{7, 2, false};
    const FileCaller carol_{7, 3, false};
};

TEST_F(FileStoreTest, NamesThatAreNotBareAreRefusedEverywhere)
{
    const Bytes data = {1, 2, 3};
    for (const std::string& name :
         {std::string(), std::string("."), std::string(".."), std::string("../escape"), std::string("a/b"),
          std::string("a\\b"), std::string("/etc/passwd"), std::string("nul\0x", 5), std::string(256, 'n')}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(codeOf([&] { store_->beginPush(bob_, push(2, name, data)); }),
                  FileServer::FS_BAD_FILE_NAME);
        EXPECT_EQ(codeOf([&] {
                      store_->pullData(bob_, {2, name, "", FileServer::FT_SHARE_FILE, 0, 3});
                  }),
                  FileServer::FS_BAD_FILE_NAME);
        EXPECT_EQ(codeOf([&] {
                      store_->delFile(alice_, {2, FileServer::FT_SHARE_FILE, name});
                  }),
                  FileServer::FS_BAD_FILE_NAME);
    }
    EXPECT_FALSE(fs::exists(root_ / "escape"));
    // A name with dots and spaces inside is bare.
    store(bob_, "..notes v2.txt", data);
    EXPECT_EQ(store_->list(bob_).userFiles.at(0).files.at(0).fileName, "..notes v2.txt");
}

TEST_F(FileStoreTest, UploadResumesOnlyAtTheStoredLengthAndEndsOnlyWhenWhole)
{
    Bytes data(100000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<Ice::Byte>(i * 7);
    const Bytes firstHalf(data.begin(), data.begin() + 50000), secondHalf(data.begin() + 50000, data.end());
    auto begin = store_->beginPush(bob_, push(2, "d.bin", data));
    EXPECT_EQ(begin.startpos, 0);
    store_->pushData(bob_, {begin.pushid, 0, firstHalf});

    struct Case {
        const char* what;
        std::function<void()> call;
        int code;
    };
    const std::vector<Case> refused = {
        {"data before the stored length",
         [&] {
             store_->pushData(bob_, {begin.pushid, 0, secondHalf});
         },
         FileServer::FS_BAD_OFFSET},
        {"data after the stored length",
         [&] {
             store_->pushData(bob_, {begin.pushid, 50001, secondHalf});
         },
         FileServer::FS_BAD_OFFSET},
        {"more than the announced size",
         [&] {
             store_->pushData(bob_, {begin.pushid, 50000, Bytes(50001)});
         },
         FileServer::FS_BAD_SIZE},
        {"an end before the last byte", [&] { store_->endPush(bob_, begin.pushid); },
         FileServer::FS_BAD_SIZE},
        {"another member's upload",
         [&] {
             store_->pushData(carol_, {begin.pushid, 50000, secondHalf});
         },
         FileServer::FS_NO_SUCH_PUSH},
        {"an upload under another's name", [&] { store_->beginPush(carol_, push(2, "x.bin", data)); },
         FileServer::FS_NO_RIGHT},
        {"an unfinished file pulled",
         [&] {
             store_->pullData(bob_, {2, "d.bin", "", FileServer::FT_SHARE_FILE, 0, 10});
         },
         FileServer::FS_FILE_NOT_FOUND},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(codeOf(c.call), c.code);
    }

    // The same upload asked again answers where it stopped.
    begin = store_->beginPush(bob_, push(2, "d.bin", data));
    EXPECT_EQ(begin.startpos, 50000);
    store_->pushData(bob_, {begin.pushid, 50000, secondHalf});
    store_->endPush(bob_, begin.pushid);
    EXPECT_EQ(
        store_->pullData(bob_, {2, "d.bin", peers::md5Of(data), FileServer::FT_SHARE_FILE, 40000, 20000}),
        Bytes(data.begin() + 40000, data.begin() + 60000));
    EXPECT_EQ(codeOf([&] { store_->beginPush(bob_, push(2, "d.bin", data)); }),
              FileServer::FS_FILE_ALREADY_EXISTS);
}

// A member sends most blocks of a run ahead without waiting for answers; the store keeps
// them and writes the run with its answered block. The rules hold for every block kept,
// and blocks kept when a session is lost are stored when the upload is begun again.
TEST_F(FileStoreTest, BlocksSentAheadAreCheckedKeptAndWrittenWithTheRun)
{
    Bytes data(30000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<Ice::Byte>(i * 13 + 1);
    auto block = [&](long long from, long long size) {
        return Bytes(data.begin() + from, data.begin() + from + size);
    };
    auto partialSize = [&] {
        for (const auto& entry : fs::recursive_directory_iterator(root_))
            if (entry.path().filename() == "r.bin" && entry.path().parent_path().filename() == "partial")
                return static_cast<long long>(entry.file_size());
        return -1LL;
    };
    auto begin = store_->beginPush(bob_, push(2, "r.bin", data));
    store_->pushData(bob_, {begin.pushid, 0, block(0, 5000)}, true);
    store_->pushData(bob_, {begin.pushid, 5000, block(5000, 5000)}, true);
    EXPECT_EQ(partialSize(), 0) << "kept blocks wait for their run's answered block";
    for (const auto& [what, offset, size, code] : {
             std::make_tuple("a block before the kept ones", 5000LL, 5000LL, int(FileServer::FS_BAD_OFFSET)),
             std::make_tuple("a block leaving a gap", 15000LL, 5000LL, int(FileServer::FS_BAD_OFFSET)),
             std::make_tuple("more than the announced size", 10000LL, 20001LL, int(FileServer::FS_BAD_SIZE)),
         }) {
        SCOPED_TRACE(what);
        const Bytes bytes(static_cast<size_t>(size), 0xEE);
        const long long at = offset; // a lambda takes no structured binding before C++20
        EXPECT_EQ(codeOf([&] { store_->pushData(bob_, {begin.pushid, at, bytes}, true); }), code);
        EXPECT_EQ(codeOf([&] { store_->pushData(bob_, {begin.pushid, at, bytes}); }), code);
    }
    store_->pushData(bob_, {begin.pushid, 10000, block(10000, 5000)});
    EXPECT_EQ(partialSize(), 15000);

    // The session is lost with a block kept: beginning again stores it and goes on after it.
    store_->pushData(bob_, {begin.pushid, 15000, block(15000, 5000)}, true);
    begin = store_->beginPush(bob_, push(2, "r.bin", data));
    EXPECT_EQ(begin.startpos, 20000);
    EXPECT_EQ(partialSize(), 20000);
    store_->pushData(bob_, {begin.pushid, 20000, block(20000, 5000)}, true);
    store_->pushData(bob_, {begin.pushid, 25000, block(25000, 5000)}, true);
    // The end of the upload writes what is kept before it checks the size.
    store_->endPush(bob_, begin.pushid);
    EXPECT_EQ(store_->pullData(bob_, {2, "r.bin", peers::md5Of(data), FileServer::FT_SHARE_FILE, 0, 30000}),
              data);
}

TEST_F(FileStoreTest, DataThatDoesNotMatchItsMd5IsDroppedAtTheEnd)
{
    const Bytes data = {1, 2, 3, 4};
    FileServer::BeginPushRequest request = push(2, "m.bin", data);
    request.md5 = peers::md5Of({9, 9, 9, 9});
    auto begin = store_->beginPush(bob_, request);
    store_->pushData(bob_, {begin.pushid, 0, data});
    EXPECT_EQ(codeOf([&] { store_->endPush(bob_, begin.pushid); }), FileServer::FS_MD5_MISMATCH);
    EXPECT_EQ(store_->beginPush(bob_, request).startpos, 0);
    EXPECT_TRUE(store_->list(bob_).userFiles.at(0).files.at(0).fstatus == FileServer::FILE_UNFINISHED);
}

TEST_F(FileStoreTest, RunsAreHashedAlikeHeldInMemoryOrReadBack)
{
    // No bytes held (every run read back from the file), little room (each push waits
    // for the hash to take what is held), and every run held.
    Bytes data(5000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<Ice::Byte>(i * 7 + i / 251);
    for (long long held : {0LL, 1200LL, FileStore::kHashHeldBytes}) {
        SCOPED_TRACE(held);
        FileStore store((root_ / ("held" + std::to_string(held))).string(), 1 << 20, false, held);
        for (const bool matching : {true, false}) {
            FileServer::BeginPushRequest request = push(2, matching ? "good.bin" : "bad.bin", data);
            if (!matching)
                request.md5 = peers::md5Of({1});
            const auto begin = store.beginPush(bob_, request);
            for (size_t at = 0; at < data.size(); at += 500)
                store.pushData(bob_, {begin.pushid, static_cast<Ice::Long>(at),
                                      Bytes(data.begin() + static_cast<std::ptrdiff_t>(at),
                                            data.begin() + static_cast<std::ptrdiff_t>(at + 500))});
            if (matching) {
                store.endPush(bob_, begin.pushid);
                EXPECT_EQ(
                    store.pullData(bob_, {2, "good.bin", request.md5, FileServer::FT_SHARE_FILE, 0, 5000}),
                    data);
            } else {
                EXPECT_EQ(codeOf([&] { store.endPush(bob_, begin.pushid); }), FileServer::FS_MD5_MISMATCH);
            }
        }
    }
}

TEST_F(FileStoreTest, SizesBeyond32BitsAndTheQuota)
{
    FileServer::BeginPushRequest big = push(2, "big.iso", {});
    big.size = big.srcSize = 5LL << 30;
    const auto begin = store_->beginPush(bob_, big);
    EXPECT_EQ(begin.startpos, 0);
    EXPECT_EQ(store_->stat().usedSpace, 5LL << 20);
    EXPECT_EQ(store_->list(bob_).userFiles.at(0).files.at(0).size, 5LL << 30);
    // Six more GiB do not fit in ten.
    FileServer::BeginPushRequest more = push(3, "more.iso", {});
    more.size = more.srcSize = 6LL << 30;
    EXPECT_EQ(codeOf([&] { store_->beginPush(carol_, more); }), FileServer::FS_QUOTA_EXCEEDED);
    big.size = -1;
    EXPECT_EQ(codeOf([&] { store_->beginPush(bob_, big); }), FileServer::FS_BAD_SIZE);
    EXPECT_EQ(codeOf([&] {
                  store_->pullData(bob_, {2, "big.iso", "", FileServer::FT_SHARE_FILE, 0, 1LL << 32});
              }),
              FileServer::FS_FILE_NOT_FOUND);
}

TEST_F(FileStoreTest, OnlyTheOwnerOrAHostDeletes)
{
    struct Case {
        const char* who;
        FileCaller caller;
        int code;
    };
    const std::vector<Case> cases = {
        {"another member", carol_, FileServer::FS_NO_RIGHT},
        {"the owner", bob_, FileServer::FS_OK},
        {"a host", alice_, FileServer::FS_OK},
        {"the owner in another meeting", FileCaller{8, 2, false}, FileServer::FS_FILE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        const bool stored =
            !store_->queryFileInfoMany(bob_, {{2, "n.txt", FileServer::FT_SHARE_FILE}}).empty();
        if (!stored)
            store(bob_, "n.txt", {1});
        EXPECT_EQ(codeOf([&] {
                      store_->delFile(c.caller, {2, FileServer::FT_SHARE_FILE, "n.txt"});
                  }),
                  c.code);
        const bool gone = store_->queryFileInfoMany(bob_, {{2, "n.txt", FileServer::FT_SHARE_FILE}}).empty();
        EXPECT_EQ(gone, c.code == FileServer::FS_OK);
    }
}

TEST_F(FileStoreTest, RangesOutsideTheFileAreRefused)
{
    const Bytes data(1000, 5);
    store(bob_, "r.bin", data);
    struct Case {
        Ice::Long start, len;
        int code;
        size_t bytes;
    };
    const std::vector<Case> cases = {
        {0, 1000, FileServer::FS_OK, 1000},
        {990, 40960, FileServer::FS_OK, 10},
        {1000, 10, FileServer::FS_OK, 0},
        {1001, 1, FileServer::FS_BAD_RANGE, 0},
        {-1, 10, FileServer::FS_BAD_RANGE, 0},
        {0, -1, FileServer::FS_BAD_RANGE, 0},
        {0, FileStore::kMaxPullBytes + 1, FileServer::FS_BAD_RANGE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + "+" + std::to_string(c.len));
        size_t got = 0;
        EXPECT_EQ(
            codeOf([&] {
                got = store_->pullData(carol_, {2, "r.bin", "", FileServer::FT_SHARE_FILE, c.start, c.len})
                          .size();
            }),
            c.code);
        EXPECT_EQ(got, c.bytes);
    }
    EXPECT_EQ(codeOf([&] {
                  store_->pullData(carol_, {2, "r.bin", peers::md5Of({1}), FileServer::FT_SHARE_FILE, 0, 1});
              }),
              FileServer::FS_FILE_NOT_FOUND);
}

// Servers sharing one store: a reader holds a finished file open for its pulls, and still
// sees another server deleting it and storing another file of the same name.
TEST_F(FileStoreTest, SharedStoreReadersFollowDeletionAndReplacement)
{
    const std::string folder = (root_ / "shared").string();
    FileStore one(folder, 10LL << 20, true);
    FileStore two(folder, 10LL << 20, true);
    auto storeIn = [&](FileStore& s, const Bytes& bytes) {
        const auto begin = s.beginPush(bob_, push(bob_.termID, "s.bin", bytes));
        s.pushData(bob_, {begin.pushid, 0, bytes});
        s.endPush(bob_, begin.pushid);
    };
    auto pull = [&](FileStore& s) {
        return s.pullData(carol_, {2, "s.bin", "", FileServer::FT_SHARE_FILE, 0, 100});
    };
    storeIn(one, Bytes(50, 1));
    EXPECT_EQ(pull(two), Bytes(50, 1));
    EXPECT_EQ(pull(two), Bytes(50, 1));

    one.delFile(bob_, {2, FileServer::FT_SHARE_FILE, "s.bin"});
    EXPECT_EQ(codeOf([&] { pull(two); }), FileServer::FS_FILE_NOT_FOUND);

    storeIn(one, Bytes(30, 2));
    EXPECT_EQ(pull(two), Bytes(30, 2));
    one.delFile(bob_, {2, FileServer::FT_SHARE_FILE, "s.bin"});
    storeIn(one, Bytes(40, 3));
    EXPECT_EQ(pull(two), Bytes(40, 3));
}

} // namespace
