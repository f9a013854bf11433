// What the file servers send the net-disk page: listings (joined over the servers as the
// engine joins them), storage figures and deletion notices. Input: one byte of copies
// (each listed file may be listed again under many more names, so a short input reaches
// the row cap), then steps as an encoding 1.0 stream: a byte (what, which server) and its
// record. Whatever arrives, the joined listing holds one group per owner and each name of
// a group once, the page shows each owner's file once and never more rows than its cap,
// and the free space is never negative.
#include "meeting/files/ShareFile.h"
#include "meeting/files/ui/FileShareViewLib.h"

#include "fuzz/FuzzWidgetApp.h"
#include "fuzz/ice/IceFuzzSupport.h"

#include <QSet>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

FileServer::UserFileSeq withCopies(FileServer::UserFileSeq groups, int copies)
{
    for (FileServer::UserFiles& group : groups) {
        const FileServer::FileInfoSeq listed = group.files;
        for (int copy = 1; copy <= copies; ++copy)
            for (FileServer::FileInfo file : listed) {
                file.fileName += "_" + std::to_string(copy);
                group.files.push_back(file);
            }
    }
    return groups;
}

void checkJoined(const FileServer::UserFileSeq& joined)
{
    std::set<Ice::Short> owners;
    for (const FileServer::UserFiles& group : joined) {
        if (!owners.insert(group.ownerId).second)
            std::abort();
        std::set<std::string> names;
        for (const FileServer::FileInfo& file : group.files)
            if (!names.insert(file.fileName).second)
                std::abort();
    }
}

void checkPage(FileShareViewLib& page)
{
    myTableWidget* table = page.serverTable();
    if (table->rowCount() > FileShareViewLib::kMaxServerRows)
        std::abort();
    QSet<QPair<short, QString>> keys;
    for (int row = 0; row < table->rowCount(); ++row) {
        const auto* item = dynamic_cast<const SvrFileNameItem*>(table->item(row, 0));
        if (!item || !table->operCell(row) || !table->item(row, 3))
            std::abort();
        const QPair<short, QString> key{item->info().ownerId, item->info().fileName};
        if (keys.contains(key))
            std::abort();
        keys.insert(key);
    }
    if (page.freeBytes() < 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureFuzzWidgetApplication();
    if (size < 1)
        return 0;
    // Most inputs list what they hold; the top sixteen values of the first byte list each
    // name again 32 to 512 times (a row-cap run is slow, so it stays rare).
    const int copies = data[0] < 240 ? 0 : (data[0] - 239) * 32;
    const std::vector<Ice::Byte> bytes(data + 1, data + size);
    Ice::InputStream in(icefuzz::communicator(), Ice::Encoding_1_0, bytes);
    FileShareViewLib page(nullptr, nullptr, FileShareServices{});
    std::map<int, FileServer::UserFileSeq> listings;
    const auto showListings = [&] {
        FileServer::UserFileSeq joined;
        for (const auto& [server, listing] : listings)
            ShareFile::mergeUserFiles(listing, joined);
        checkJoined(joined);
        page.res_listFileUpdate(joined);
        checkPage(page);
    };
    try {
        while (in.pos() < bytes.size()) {
            Ice::Byte step = 0;
            in.read(step);
            const int server = (step >> 2) % 3;
            switch (step & 3) {
            case 0: {
                FileServer::ListResponse answer{};
                in.read(answer);
                listings[server] = withCopies(answer.userFiles, copies);
                showListings();
                page.res_statFileServer(FileServer::StatResponse{answer.totalSpace, answer.usedSpace});
                break;
            }
            case 1: {
                FileServer::StatResponse stat{};
                in.read(stat);
                page.res_statFileServer(stat);
                break;
            }
            case 2: {
                Ice::Short operatorId = 0, ownerId = 0;
                std::string name;
                FileServer::FileType type = FileServer::FT_SHARE_FILE;
                in.read(operatorId);
                in.read(ownerId);
                in.read(name);
                in.read(type);
                page.res_delFileNotify(operatorId, ownerId, QString::fromStdString(name), type);
                break;
            }
            default:
                listings.erase(server);
                showListings();
                break;
            }
            checkPage(page);
        }
    } catch (const Ice::Exception&) {
    }
    return 0;
}
