/*
 * Fetches the address book and the meeting history and adds contacts over one HTTP link, made on
 * the first request. The request kind is sent as the request id and comes back with the reply,
 * where slot_httpRsp uses it to choose the decoder. The address book is decoded on a worker thread
 * and its result posted back to this object; the other replies are decoded at once. Failures are
 * logged, not signalled, except that cuts found in an address book are still told.
 */
#include "meeting/invite/contactMgr.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/http/HttpLink.h"
#include "meeting/core/http/PortalEnvironment.h"
#include "meeting/invite/AddressReplies.h"

#include <QUrl>
#include <QVariantMap>
#include <memory>

namespace {

// The values double as request ids and their order matters: slot_httpRsp accepts the range from
// kAddress to kAddMem.
enum RequestKind { kAddress = 1, kHistory = 2, kAddMem = 3 };
constexpr DWORD kHttpOk = 200;

const char* pathOf(int kind)
{
    switch (kind) {
    case kAddress:
        return "/groups";
    case kHistory:
        return "/his";
    default:
        return "/add";
    }
}

} // namespace

contactMgr::contactMgr(QObject* parent) : QObject(parent)
{
    // Lets the BookCut argument of s_addressCut travel through queued connections.
    qRegisterMetaType<VAddressBook::BookCut>();
    // With a single thread, books are decoded one after another and their results are posted in
    // the order the replies came.
    m_decoder.setMaxThreadCount(1);
    m_decoder.setObjectName(QStringLiteral("AddrBK decoder"));
}

contactMgr::~contactMgr()
{
    // A decode under way posts its result to this object: it ends first (the result is
    // then dropped with the object's posted events).
    m_decoder.waitForDone();
}

void contactMgr::decodeBook(const QByteArray& content)
{
    // content is captured by value, so the bytes outlive the slot that received them.
    m_decoder.start([this, content] {
        // Shared pointers let both lambdas use the same tables, so handing them to the object's
        // thread copies no contacts.
        auto contactMaps = std::make_shared<QVector<VAddressBook::ContactMap>>();
        auto grpMaps = std::make_shared<QVector<VAddressBook::GrpMap>>();
        VAddressBook::BookCut cut;
        const bool ok = addressReplies::decodeAddress(content, *contactMaps, *grpMaps, &cut);
        if (!ok)
            zlog::AddrBK.error("decodeAddress fail.(status:%u, %s)", unsigned(kHttpOk),
                               addressReplies::logExcerpt(content).constData());
        QMetaObject::invokeMethod(
            this,
            [this, ok, cut, contactMaps, grpMaps] {
                // A decoded book always reports its cuts, even when there are none; a failed one
                // does so only if something was cut. The report comes before the contacts.
                if (ok || cut.any())
                    emit s_addressCut(cut);
                if (!ok)
                    return;
                zlog::AddrBK.detail("decodeAddress ok");
                emit s_getAddress(*contactMaps, *grpMaps);
            },
            Qt::QueuedConnection);
    });
}

// Drops one trailing slash, since the request paths begin with their own: "host/" becomes "host",
// while "host//" becomes "host/".
QString contactMgr::serverFromParameter(const QString& parameter)
{
    return parameter.endsWith(QLatin1Char('/')) ? parameter.chopped(1) : parameter;
}

// For kAddress, meeting 5, login 12 and account "a&b" it gives
// "/groups?meetId=5&memId=12&accessKey=a%26b". The account must stay the last arg: a later one
// would take the "%26" in it for a place marker.
QString contactMgr::requestUrl(int kind) const
{
    // The account is outside text: encoded, it cannot add or change query fields.
    return QStringLiteral("%1?meetId=%2&memId=%3&accessKey=%4")
        .arg(QLatin1String(pathOf(kind)))
        .arg(m_query.meetId)
        .arg(m_query.loginId)
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(m_query.account)));
}

// Creates the link once and keeps it. After a failure m_link is still null, so the next request
// tries again.
bool contactMgr::ensureLink()
{
    if (m_link)
        return true;
    if (m_query.server.isEmpty()) {
        zlog::AddrBK.error("no address-book server (-PHONBK), request dropped.");
        return false;
    }
    HttpProxyConfig proxy;
    const int result = portalEnvironment()->getProxyConfig(proxy);
    if (result != 0) {
        zlog::AddrBK.warning("get proxycfg faild(err:%d), connect directly!", result);
        // Resets whatever the failed call may have filled in, so the link is made with default
        // settings.
        proxy = HttpProxyConfig();
    }
    m_link.reset(createHttpLink(m_query.server, proxy, false));
    if (!m_link)
        return false;
    connect(m_link.get(), &httpLink::s_httpRsp, this, &contactMgr::slot_httpRsp);
    connect(m_link.get(), &httpLink::s_httpEx, this, &contactMgr::slot_httpEx);
    return true;
}

// A request without a link is dropped, and the caller is not told.
void contactMgr::send(int kind, const QByteArray& body)
{
    if (!ensureLink())
        return;
    m_link->postRequest(QString::number(kind), requestUrl(kind), body);
}

void contactMgr::getAddress()
{
    send(kAddress, QByteArray());
}

void contactMgr::getHistory()
{
    send(kHistory, QByteArray());
}

void contactMgr::addMem(const VAddressBook::CONTACT_INFO& info)
{
    QVariantMap body;
    body.insert(QStringLiteral("name"), info.name);
    body.insert(QStringLiteral("department"), info.department);
    body.insert(QStringLiteral("position"), info.position);
    body.insert(QStringLiteral("phone"), info.phone);
    // The mobile number goes out under the key "SMS".
    body.insert(QStringLiteral("SMS"), info.mobile);
    send(kAddMem, CoverJsonToString(body));
}

void contactMgr::slot_httpRsp(QString reqID, DWORD rspCode, QByteArray content)
{
    // An id that is no number turns into 0 and is dropped by the range check.
    const int kind = reqID.toInt();
    if (kind < kAddress || kind > kAddMem)
        return;
    // An error page is no answer, whatever its body says.
    const bool ok = rspCode == kHttpOk;
    switch (kind) {
    case kAddress:
        if (!ok) {
            zlog::AddrBK.error("decodeAddress fail.(status:%u, %s)", rspCode,
                               addressReplies::logExcerpt(content).constData());
            return;
        }
        decodeBook(content);
        return;
    case kHistory: {
        QList<VAddressBook::MEET_HISTORY> meetings;
        if (!ok || !addressReplies::decodeHistory(content, meetings)) {
            zlog::AddrBK.error("decodeHistory fail.(status:%u, %s)", rspCode,
                               addressReplies::logExcerpt(content).constData());
            return;
        }
        // An empty history raises no signal, so listeners cannot tell it from a failure.
        if (!meetings.isEmpty())
            emit s_getHistory(meetings);
        return;
    }
    // The range check above leaves only kAddMem for this branch.
    default: {
        VAddressBook::CONTACT_INFO info;
        if (!ok || !addressReplies::decodeAddMem(content, info)) {
            zlog::AddrBK.error("decodeAddMem fail.(status:%u, %s)", rspCode,
                               addressReplies::logExcerpt(content).constData());
            return;
        }
        emit s_addMemSuc(info);
        return;
    }
    }
}

// A transport failure ends here: it is logged, no signal follows and nothing is sent again.
void contactMgr::slot_httpEx(QString reqID, DWORD hRsult)
{
    zlog::AddrBK.error("cmd:httpExSlot reqID:%s, hResult:%d", reqID.toUtf8().constData(), int(hRsult));
}

// Codes outside 0 to 4, negative ones included, give the unknown-error text.
QString contactMgr::errCodeText(int errCode)
{
    switch (errCode) {
    case 0:
        return tr("No error");
    case 1:
        return tr("Database operation failure");
    case 2:
        return tr("The group already exists");
    case 3:
        return tr("The group does not exist");
    case 4:
        return tr("The contact does not exist");
    default:
        return tr("Unknown error");
    }
}
