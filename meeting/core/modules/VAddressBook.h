// The address book that invite pages pick people from: public and personal contacts,
// registered users and the user's past meetings, fetched from the address-book web
// server (start parameter "-PHONBK"). Not a registry module: one process-wide object,
// reached through getAddressBook(). GUI thread only.
#pragma once

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVector>

class VAddressBook : public QObject {
    Q_OBJECT
  public:
    // The reply's "tType": which book a list belongs to.
    enum ADDRESS_TYPE : int { ADDR_PUBLIC = 0, ADDR_PERSONAL = 1, ADDR_REGISTERED = 2 };
    // Entries of the result vectors: one per type, the last always empty.
    static constexpr int kAddressTypeSlots = 4;

    struct CONTACT_INFO {
        QString name;
        QString department;
        QString position;
        QString phone;
        // The number for SMS ("SMS" in the add request and reply).
        QString mobile;
    };
    using S_CONTACT_INFO = CONTACT_INFO;
    // A contact of one of the books.
    struct MEM_REF {
        int type = 0;
        int id = 0;
    };
    struct GRP_INFO {
        QString grpName;
        QList<MEM_REF> mems;
    };
    struct MEET_HISTORY {
        QString meetName;
        QString time;
        QList<MEM_REF> contacts;
        // Participants outside the books; their mobile is empty.
        QList<CONTACT_INFO> others;
    };
    // What the bounds of the client left out of a book the server sent: counts of the
    // contacts, groups and group members past them, or the size of a reply not read at all.
    struct BookCut {
        int contacts = 0;
        int groups = 0;
        int groupMembers = 0;
        qint64 refusedBytes = 0;
        bool any() const { return contacts || groups || groupMembers || refusedBytes; }
    };
    // By "memId" and by "grpId".
    using ContactMap = QMap<int, CONTACT_INFO>;
    using GrpMap = QMap<int, GRP_INFO>;

    using QObject::QObject;
    ~VAddressBook() override = default;

  public slots:
    // The result arrives as s_getAddress.
    virtual void getAddress() = 0;
    // The result arrives as s_getHistory (not for an empty history).
    virtual void getHistory() = 0;
    // The server's answer is only logged.
    virtual void addMem(const VAddressBook::CONTACT_INFO& info) = 0;

  public:
    // The same requests under the names the telephone console uses.
    void requestAddressBook() { getAddress(); }
    void requestHistory() { getHistory(); }

  signals:
    // The containers are valid during the emission only: receivers connect directly
    // and copy what they keep.
    void s_getAddress(QVector<VAddressBook::ContactMap>& contactMaps, QVector<VAddressBook::GrpMap>& grpMaps);
    void s_getHistory(QList<VAddressBook::MEET_HISTORY>& mhList);
    // Just before s_getAddress (alone for a reply not read): what the book's bounds left
    // out of it; nothing cut, nothing left out.
    void s_addressCut(VAddressBook::BookCut cut);
    void s_addMem(VAddressBook::S_CONTACT_INFO Inf);
};

// The process-wide address book, built on the first call.
VAddressBook* getAddressBook();

Q_DECLARE_METATYPE(VAddressBook::CONTACT_INFO)
Q_DECLARE_METATYPE(VAddressBook::BookCut)
