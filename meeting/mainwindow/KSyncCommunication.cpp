#include "meeting/mainwindow/KSyncCommunication.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/KeptIceObjects.h"
#include "meeting/core/settings/OemInfo.h"

namespace {

// Kinds of the built-in pages that a login may move the meeting to.
constexpr short kMeetingInfoKind = 1;
constexpr short kDocumentsKind = 4;
constexpr short kDocumentsHomeKind = 5;
constexpr short kVideosKind = 8;
// Editions whose meetings open on the videos page.
constexpr int kVideoFirstEditions[] = {OEM_PRAXO, OEM_TOMBAX};

SyncPeers& programPeers()
{
    static SyncPeers peers;
    return peers;
}

bool sameTab(const Conference::TabID& a, const Conference::TabID& b)
{
    return a.ownerID == b.ownerID && a.index == b.index;
}

} // namespace

CModelBase* KSyncCommunication::instance()
{
    static KSyncCommunication* module = new KSyncCommunication(programPeers());
    return module;
}

void KSyncCommunication::setProgramPeers(SyncPeers peers)
{
    programPeers() = std::move(peers);
}

KSyncCommunication::KSyncCommunication(SyncPeers peers)
    : m_peers(std::move(peers)), m_servant(new KSyncCtrlCallbackI()), m_rsp(new KSyncCallback())
{
    qRegisterMetaType<Conference::TabID>("Conference::TabID");
    qRegisterMetaType<Conference::SYNCMODE>("Conference::SYNCMODE");
    m_mainTab = getFixedTabId(kMeetingInfoKind);
    m_subTab = noTabId();
    connect(m_servant.get(), &KSyncCtrlCallbackI::s_setSyncMode, this, &KSyncCommunication::ss_setSyncMode);
    connect(m_servant.get(), &KSyncCtrlCallbackI::s_currentTabChanged, this,
            &KSyncCommunication::ss_currentTabChanged);
    connect(m_servant.get(), &KSyncCtrlCallbackI::s_setFullScreen, this,
            &KSyncCommunication::ss_setFullScreen);
}

KSyncCommunication::~KSyncCommunication()
{
    releaseKeptIceObjects(this, m_rsp, m_servant);
}

CMemberMgr* KSyncCommunication::members() const
{
    return m_peers.members ? m_peers.members() : nullptr;
}

short KSyncCommunication::myTermId() const
{
    CMemberMgr* m = members();
    return m ? m->getMyTermID() : 0;
}

bool KSyncCommunication::loggedIn() const
{
    return m_peers.loginState && m_peers.loginState() == 2;
}

bool KSyncCommunication::reInit(const Conference::LoginResponse& response)
{
    m_mainTab = response.currentTab;
    m_subTab = response.currentSubTab;
    m_syncMode = response.syncMode;
    if (m_peers.businessType && m_peers.businessType() == 1) {
        m_syncMode = Conference::SYNC_MODE_SYNC;
        if (m_mainTab.index == kMeetingInfoKind) {
            m_mainTab.index = kDocumentsKind;
            m_subTab.index = kDocumentsHomeKind;
        }
    }
    for (int row : kVideoFirstEditions) {
        if (!m_peers.isOEM || !m_peers.isOEM(row))
            continue;
        m_syncMode = Conference::SYNC_MODE_SYNC;
        if (m_mainTab.index == kMeetingInfoKind) {
            m_mainTab.index = kVideosKind;
            m_subTab.index = 0;
        }
    }
    m_fullScreen = response.fullScreen;

    zlog::Sync.info("lastTabValue:%d", response.lastTabValue);
    // A store that failed or had no proxy leaves the server's value behind ours: keep
    // counting from our own so that no TabID is handed out twice, and tell the server.
    // The counter is 16 bits and wraps: "ahead" is the signed distance between the two.
    const short fromServer = static_cast<short>(response.lastTabValue + 1);
    const short ahead = static_cast<short>(m_tabCounter - fromServer);
    if (m_counterInUse && ahead > 0) {
        zlog::Sync.info("lastTabValue behind, keep: %d", m_tabCounter);
        storeTabCounter();
    } else {
        m_tabCounter = fromServer;
    }
    m_counterInUse = true;
    return true;
}

bool KSyncCommunication::isFreeMode()
{
    CMemberMgr* m = members();
    const bool normal = m ? m->isNormalActor() : true;
    return !normal || m_syncMode != Conference::SYNC_MODE_SYNC;
}

void KSyncCommunication::getCurrentTab(Conference::TabID& mainId, Conference::TabID& subId)
{
    mainId = m_mainTab;
    subId = m_subTab;
}

Conference::SyncCtrlPrx KSyncCommunication::syncProxy(const char* op) const
{
    const Ice::ObjectPrx base = m_peers.syncProxy ? m_peers.syncProxy() : Ice::ObjectPrx();
    if (!base) {
        zlog::Sync.detail("%s failed, no proxy!", op);
        return Conference::SyncCtrlPrx();
    }
    return Conference::SyncCtrlPrx::uncheckedCast(base);
}

void KSyncCommunication::setCurrentTab(const Conference::TabID& mainId, const Conference::TabID& subId)
{
    CMemberMgr* m = members();
    if (!m || !m->isPresenter())
        return;
    if (sameTab(mainId, m_mainTab) && sameTab(subId, m_subTab))
        return;
    zlog::Sync.detail("setCurrentTab:%d.%d -- %d.%d", mainId.ownerID, mainId.index, subId.ownerID,
                      subId.index);
    m_mainTab = mainId;
    m_subTab = subId;
    if (Conference::SyncCtrlPrx proxy = syncProxy("setCurrentTab"))
        proxy->begin_setCurrentTab(
            mainId, subId,
            Conference::newCallback_SyncCtrl_setCurrentTab(m_rsp, &KSyncCallback::response,
                                                           &KSyncCallback::exception, &KSyncCallback::sent));
}

void KSyncCommunication::setCurrentFullScreen(bool bFull)
{
    CMemberMgr* m = members();
    if (!m || !m->isPresenter())
        return;
    if (bFull == m_fullScreen)
        return;
    zlog::Sync.info("setCurrentFullScreen:%d", bFull ? 1 : 0);
    m_fullScreen = bFull;
    if (Conference::SyncCtrlPrx proxy = syncProxy("setCurrentFullScreen"))
        proxy->begin_setFullScreen(
            bFull, Conference::newCallback_SyncCtrl_setFullScreen(
                       m_rsp, &KSyncCallback::response, &KSyncCallback::exception, &KSyncCallback::sent));
}

void KSyncCommunication::setCurrentSyncMode(Conference::SYNCMODE sm)
{
    CMemberMgr* m = members();
    if (!m || !(m->isPresenter() || m->isHost()))
        return;
    if (sm == m_syncMode)
        return;
    zlog::Sync.info("setCurrentSyncMode: %d", static_cast<int>(sm));
    m_syncMode = sm;
    if (Conference::SyncCtrlPrx proxy = syncProxy("setCurrentSyncMode"))
        proxy->begin_setSyncMode(
            sm, Conference::newCallback_SyncCtrl_setSyncMode(
                    m_rsp, &KSyncCallback::response, &KSyncCallback::exception, &KSyncCallback::sent));
}

Conference::TabID KSyncCommunication::saveLastTabValue()
{
    const short own = myTermId();
    const Conference::TabID result{own, m_tabCounter};
    m_tabCounter = static_cast<short>(m_tabCounter + 1);
    zlog::Sync.detail("saveLastTabValue: termid:%d, saveId: %d", own, m_tabCounter);
    storeTabCounter();
    return result;
}

void KSyncCommunication::storeTabCounter()
{
    if (Conference::SyncCtrlPrx proxy = syncProxy("saveLastTabValue"))
        proxy->begin_saveLastTabValue(m_tabCounter, Conference::newCallback_SyncCtrl_saveLastTabValue(
                                                        m_rsp, &KSyncCallback::response,
                                                        &KSyncCallback::exception, &KSyncCallback::sent));
}

Conference::TabID KSyncCommunication::getFixedTabId(int kind)
{
    return Conference::TabID{static_cast<short>(-1), static_cast<short>(kind)};
}

void KSyncCommunication::ss_currentTabChanged(Conference::TabID mainId, Conference::TabID subId, short opId)
{
    if (!loggedIn() || opId == myTermId())
        return;
    m_mainTab = mainId;
    m_subTab = subId;
    emit s_currentTabChanged(mainId, subId, opId);
}

void KSyncCommunication::ss_setFullScreen(bool bFull, short opId)
{
    if (!loggedIn() || opId == myTermId())
        return;
    m_fullScreen = bFull;
    emit s_setFullScreen(bFull, opId);
}

void KSyncCommunication::ss_setSyncMode(Conference::SYNCMODE sm, short opId)
{
    if (!loggedIn())
        return;
    m_syncMode = sm;
    emit s_setSyncMode(sm, opId);
}
