#include "meeting/invite/AddressBook.h"

#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/SessionPeers.h"
#include "meeting/invite/InviteLib.h"

VAddressBook* getAddressBook()
{
    return AddressBook::instance();
}

AddressBook* AddressBook::instance()
{
    static AddressBook book(InviteLib::lib()->addressBookQuery());
    return &book;
}

AddressBook::AddressBook(const contactMgr::Query& query, LoginStateSource loginState)
    : m_loginState(loginState ? std::move(loginState) : LoginStateSource(&currentLoginState))
{
    connect(&m_contacts, &contactMgr::s_getAddress, this, &AddressBook::slot_getAddress);
    connect(&m_contacts, &contactMgr::s_getHistory, this, &AddressBook::slot_getHistory);
    connect(&m_contacts, &contactMgr::s_addressCut, this, [this](VAddressBook::BookCut cut) {
        if (resultsWanted())
            emit s_addressCut(cut);
    });
    m_contacts.setQuery(query);
}

AddressBook::~AddressBook() = default;

void AddressBook::getAddress()
{
    m_contacts.getAddress();
}

void AddressBook::getHistory()
{
    m_contacts.getHistory();
}

void AddressBook::addMem(const VAddressBook::CONTACT_INFO& info)
{
    m_contacts.addMem(info);
}

bool AddressBook::resultsWanted() const
{
    return m_loginState() > CLoginMgr::LoggingIn;
}

void AddressBook::slot_getAddress(QVector<VAddressBook::ContactMap>& contactMaps,
                                  QVector<VAddressBook::GrpMap>& grpMaps)
{
    if (resultsWanted())
        emit s_getAddress(contactMaps, grpMaps);
}

void AddressBook::slot_getHistory(QList<VAddressBook::MEET_HISTORY>& mhList)
{
    if (resultsWanted())
        emit s_getHistory(mhList);
}

void AddressBook::slot_addMem(VAddressBook::S_CONTACT_INFO Inf)
{
    if (resultsWanted())
        emit s_addMem(Inf);
}
