// The invite window's address book for a company of 100,000 contacts (70,000 public,
// 5,000 personal, 25,000 registered users; 550 groups listing 75,000 of them; some 20 MB of
// JSON): the server's reply handed to the address book on the GUI thread, as the HTTP link
// hands it, with the contact picker open, until the picker's trees are filled, and then the
// same reply again to the open picker, whose trees it replaces. Figures: the GUI thread's
// longest stall meanwhile (the widest gap between the ticks of a 1 ms timer, for each
// delivery), the time until the trees are filled, and the peak memory a process of its own
// grew by. No outside tool does this work: the lines carry our own figures against the
// goal docs/invite-dialog.md states (no stall of 200 ms or more).
#include "meeting/invite/AddressBook.h"
#include "meeting/invite/ui/ContactTreeWidget.h"
#include "meeting/invite/ui/InviteDlgPeers.h"
#include "meeting/invite/ui/linkManDlg.h"

#include "support/BenchSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>
#include <string>
#include <tuple>
#include <utility>

namespace {

constexpr int kContacts = 100000;

QJsonObject contact(int id)
{
    return QJsonObject{{"memId", id},
                       {"name", QString("Employee %1 Surname").arg(id)},
                       {"department", QString("Department %1").arg(id % 300)},
                       {"position", "Engineer"},
                       {"phone", QString("00861%1").arg(3800000000LL + id)},
                       {"mobile", QString("00861%1").arg(3900000000LL + id)}};
}

QByteArray companyBook()
{
    struct Book {
        int type, contacts, groups, perGroup;
    };
    const Book books[] = {{0, 70000, 500, 140}, {1, 5000, 50, 100}, {2, 25000, 0, 0}};
    QJsonArray data;
    int id = 0;
    for (const Book& b : books) {
        const int first = id + 1;
        QJsonArray mems;
        for (int i = 0; i < b.contacts; ++i)
            mems.append(contact(++id));
        QJsonArray groups;
        for (int g = 0; g < b.groups; ++g) {
            QJsonArray members;
            for (int m = 0; m < b.perGroup; ++m)
                members.append(
                    QJsonObject{{"memType", b.type}, {"memId", first + (g * b.perGroup + m) % b.contacts}});
            groups.append(
                QJsonObject{{"grpId", g + 1}, {"grpName", QString("Team %1").arg(g)}, {"mems", members}});
        }
        data.append(QJsonObject{{"tType", b.type}, {"mems", mems}, {"groups", groups}});
    }
    return QJsonDocument(QJsonObject{{"errCode", 0}, {"data", data}}).toJson(QJsonDocument::Compact);
}

struct Run {
    double stallMs = 0, filledMs = 0;
    // The same book delivered again to the open picker, whose trees it replaces.
    double againStallMs = 0, againFilledMs = 0;
    QString publicTab;
};

// Hands the reply to the book on the GUI thread, as the HTTP link does, and turns the event
// loop until the picker's trees are filled and their former rows deleted; returns the widest
// gap between the ticks of a 1 ms timer meanwhile and the time until filled, in ms.
std::pair<double, double> deliver(AddressBook& book, const QByteArray& reply, bool& filled,
                                  const linkManDlg& picker)
{
    const auto retiring = [&picker] {
        int rows = 0;
        for (const ContactTreeWidget* tree : picker.findChildren<ContactTreeWidget*>())
            rows += tree->retiredCount();
        return rows > 0;
    };
    filled = false;
    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 widest = 0;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(1);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        widest = std::max(widest, now - lastTick);
        lastTick = now;
    });
    clock.start();
    ticks.start();
    book.manager().slot_httpRsp("1", 200, reply);
    lastTick = clock.nsecsElapsed();
    QEventLoop loop;
    while (!filled && clock.elapsed() < 120000)
        loop.processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double filledMs = double(clock.nsecsElapsed()) / 1e6;
    while (retiring() && clock.elapsed() < 120000)
        loop.processEvents(QEventLoop::WaitForMoreEvents, 50);
    ticks.stop();
    return {double(widest) / 1e6, filledMs};
}

Run openBook(AddressBook& book, const QByteArray& reply, bool again)
{
    Run run;
    linkManDlg picker(nullptr);
    picker.setMode(0);
    picker.show();
    QApplication::processEvents();
    bool filled = false;
    // Connected after the picker's own: called once its fill has ended.
    QObject::connect(&book, &VAddressBook::s_getAddress, &picker, [&] { filled = true; });
    std::tie(run.stallMs, run.filledMs) = deliver(book, reply, filled, picker);
    if (again)
        std::tie(run.againStallMs, run.againFilledMs) = deliver(book, reply, filled, picker);
    run.publicTab = picker.tabs()->tabText(1);
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    bench::startWidgetProcess();
    QApplication app(argc, argv);
    // No web server: the reply is handed to the book as its link would.
    AddressBook book(contactMgr::Query(), [] { return 2; });
    invitedlg::TestModules modules;
    modules.addressBook = &book;
    invitedlg::setModulesForTest(modules);
    const QByteArray reply = companyBook();
    if (argc == 2 && std::string(argv[1]) == "--memory") {
        const long before = bench::peakKiB();
        openBook(book, reply, false);
        bench::printPeakGrowth(before);
        return 0;
    }
    bench::Verdict verdict;
    std::vector<double> stall, filled, grown, againStall, againFilled;
    QString tab;
    for (int i = 0; i < 3; ++i) {
        const Run run = openBook(book, reply, true);
        stall.push_back(run.stallMs);
        filled.push_back(run.filledMs);
        againStall.push_back(run.againStallMs);
        againFilled.push_back(run.againFilledMs);
        tab = run.publicTab;
        const long kib = bench::childPeakGrowthKiB({argv[0], "--memory"});
        if (kib >= 0)
            grown.push_back(double(kib) / 1024);
        verdict.check(kib >= 0, "the memory run");
    }
    verdict.check(tab == "Public address book[95000]", "the public tab shows " + tab.toStdString());
    const bench::Stats s = bench::summarize(stall), f = bench::summarize(filled), g = bench::summarize(grown);
    std::printf("%d contacts (%.1f MB of JSON): longest stall %s, filled in %s, peak grown by %s\n",
                kContacts, double(reply.size()) / 1e6, bench::describe(s, "ms").c_str(),
                bench::describe(f, "ms").c_str(), bench::describe(g, "MiB").c_str());
    const bench::Stats as = bench::summarize(againStall), af = bench::summarize(againFilled);
    std::printf("the same book again to the open picker: longest stall %s, filled in %s\n",
                bench::describe(as, "ms").c_str(), bench::describe(af, "ms").c_str());
    verdict.figureLine("address_book.100000_stall", "-", s.max, "ms", bench::Goal::atMost(200));
    verdict.figureLine("address_book.100000_again_stall", "-", as.max, "ms", bench::Goal::atMost(200));
    verdict.figureLine("address_book.100000_filled", "-", f.median, "ms", bench::Goal::atMost(10000));
    verdict.figureLine("address_book.100000_memory", "-", g.max, "MiB", bench::Goal::atMost(512));
    invitedlg::setModulesForTest({});
    return verdict.exitCode();
}
