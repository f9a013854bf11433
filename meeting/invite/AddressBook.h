// The process-wide address book: forwards the requests to its contactMgr and passes
// the results on while the meeting login state is above 1 (logging in or less drops
// them). It reads the login state only through module 0.
#pragma once

#include "meeting/core/modules/VAddressBook.h"
#include "meeting/invite/contactMgr.h"

#include <functional>

class AddressBook : public VAddressBook {
    Q_OBJECT
  public:
    // The login state as results are judged by; module 0's unless a test sets one.
    using LoginStateSource = std::function<int()>;

    explicit AddressBook(const contactMgr::Query& query, LoginStateSource loginState = LoginStateSource());
    ~AddressBook() override;

    static AddressBook* instance();

    void getAddress() override;
    void getHistory() override;
    void addMem(const VAddressBook::CONTACT_INFO& info) override;

    contactMgr& manager() { return m_contacts; }

  public slots:
    void slot_getAddress(QVector<VAddressBook::ContactMap>& contactMaps,
                         QVector<VAddressBook::GrpMap>& grpMaps);
    void slot_getHistory(QList<VAddressBook::MEET_HISTORY>& mhList);
    void slot_addMem(VAddressBook::S_CONTACT_INFO Inf);

  private:
    bool resultsWanted() const;

    contactMgr m_contacts;
    LoginStateSource m_loginState;
};
