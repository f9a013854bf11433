// Shared boards as the control server keeps them: every board with its pages, elements
// and indicators. Each change is stored and echoed to every member with the sender's id;
// the server gives each added element its stacking value. Queries and the login's board
// list come from the store.
#include "ControlInterfaces.h"
#include "RuleServant.h"

#include <ice/Control/WhiteBoard.h>

#include <algorithm>

namespace peers {

namespace {

// Answers one member's whiteboard requests against boards that the members' servants share. A
// request enters through serve, or through serveOn where its rule names the creator, under the
// operation name used in this table. The body passed along then looks the board up, changes it,
// hands the callbacks to notify and returns the closure that replies; queries skip the callbacks
// and reply with copies. The errors thrown here come before the first change of a request, so a
// refused request leaves the boards as they were. The function at the end creates the shared state
// and ties it to login and clearing.
const Rule kBoardRules[] = {
    {"create", kAnyone, Audience::All, ""},
    {"importPage", kAnyone, Audience::All, ""},
    {"close", kCreator | kHost, Audience::All, "only the board's creator or a host closes it"},
    {"changeName", kCreator | kHost, Audience::All, "only the board's creator or a host renames it"},
    {"changeScale", kAnyone, Audience::All, ""},
    {"changeRatote", kAnyone, Audience::All, ""},
    {"setCurrentPage", kAnyone, Audience::All, ""},
    {"showThumPage", kAnyone, Audience::All, ""},
    {"addElement", kAnyone, Audience::All, ""},
    {"addElementEx", kAnyone, Audience::All, ""},
    {"moveElement", kAnyone, Audience::All, ""},
    {"modifyElement", kAnyone, Audience::All, ""},
    {"delElement", kAnyone, Audience::All, ""},
    {"setElementZPos", kAnyone, Audience::All, ""},
    {"setIndicator", kAnyone, Audience::All, ""},
    {"setHotspot", kAnyone, Audience::All, ""},
    {"queryIndicator", kAnyone, Audience::None, ""},
    {"queryAllBoardList", kAnyone, Audience::None, ""},
    {"queryElementByIDs", kAnyone, Audience::None, ""},
    {"queryPageElementByIDs", kAnyone, Audience::None, ""},
    {"setMarkTerms", kCreator | kHost, Audience::All, "only the board's creator or a host says who may mark"},
};

// Ordered by owner first, then index, which is also the order in which the board list is built:
// (3,1), (3,2), (5,1).
typedef std::pair<short, short> BoardKey;

// A TabID becomes a pair so that std::map can order it. Lookups, inserts and erases go through
// here, so the key must hold whatever makes a board distinct.
BoardKey keyOf(const Conference::TabID& id)
{
    return BoardKey(id.ownerID, id.index);
}

// Both halves count: two terminals may each have drawn an element with serial 7, and those are
// different elements. The rest of the element's data plays no part.
bool sameElement(const Conference::ElementID& a, const Conference::ElementID& b)
{
    return a.termId == b.termId && a.serial == b.serial;
}

// A background picture travels through the file servers under its name: a name that
// reaches into folders would let a member place or fetch files elsewhere.
bool bareName(const std::string& name)
{
    // Both kinds of slash and the colon are refused wherever they stand, so "a/b.png" fails while
    // "b..png" passes. An empty name passes too, which lets a page without a picture be imported.
    return name.find_first_of("/\\:") == std::string::npos && name != "." && name != "..";
}

// One board with all that is stored for it; erasing it from the map drops its pages, indicators
// and stacking counters together.
struct Board {
    // The part that the board list and the login answer carry. Pages and elements are not in it
    // and have to be queried by page.
    Conference::WhiteBoardDescribe desc{};
    // Keyed by page number and filled on demand, so a gap in the numbers only means nothing was
    // stored for that page yet.
    std::map<int, Conference::PageData> pages;
    Conference::IndicatorDataSeq indicators;
    // Kept apart from the elements so that deleting the topmost one doesn't free its value: after
    // adding three and deleting the third, the next element gets 4, not 3.
    std::map<int, int> topZ; // per page: the last stacking value handed out

    // Returns the page, creating an empty one without background if it is missing. The reference
    // stays valid while other pages are added, because std::map does not move its entries;
    // importPage relies on that. Lookups that must not create pages use pages.find instead.
    Conference::PageData& page(int iPage)
    {
        auto it = pages.find(iPage);
        if (it == pages.end()) {
            Conference::PageData p{};
            p.iPage = iPage;
            p.bakImgType = Conference::WB_BAKIMG_NONE;
            it = pages.emplace(iPage, p).first;
        }
        return it->second;
    }
    // Gives null both for a missing page and for a missing element, and creates neither. The
    // pointer leads into the page's element sequence, so it must not be kept across an add or an
    // erase on that page.
    Conference::ElementData* find(int iPage, const Conference::ElementID& id)
    {
        auto it = pages.find(iPage);
        if (it == pages.end())
            return nullptr;
        for (Conference::ElementData& e : it->second.esData)
            if (sameElement(e.id, id))
                return &e;
        return nullptr;
    }
    // Stores a new element on top of its page.
    Conference::ElementData add(int iPage, Conference::ElementData e)
    {
        // operator[] starts a new page's counter at 0, so its first element gets 1. Whatever
        // zValue the sender supplied is overwritten.
        e.zValue = ++topZ[iPage];
        Conference::ElementSeq& es = page(iPage).esData;
        // An element sent again under the same id replaces the old one instead of doubling it.
        // With values 1, 2, 3 on the page, sending the second again leaves 1, 3, 4, so the
        // sequence stays in ascending stacking order.
        es.erase(std::remove_if(es.begin(), es.end(),
                                [&e](const Conference::ElementData& o) { return sameElement(o.id, e.id); }),
                 es.end());
        es.push_back(e);
        // The copy returned carries the assigned zValue; callers must pass this one on to the
        // members, not the element they received.
        return e;
    }
};

// The boards and the mutex guarding them. The request bodies do not lock it themselves, since the
// servant hands it to RuleServant; the hooks registered at the end of the file take it on their
// own.
struct BoardState {
    std::mutex mutex;
    std::map<BoardKey, Board> boards;
};
typedef std::shared_ptr<BoardState> BoardStatePtr;

const char* const kWhiteBoardCallback = "WhiteBoardCallback";
using Conference::WhiteBoardCallbackPrx;

// Serves one terminal: self_ is the id of the member whose requests arrive here, while s_ is
// shared with the other members' servants. Change notices carry self_ as a copied short, so the
// callback closures need nothing from the servant.
class WhiteBoardCtrlI : public Conference::WhiteBoardCtrl, public RuleServant {
  public:
    // The base takes the mutex from the parameter, not from s_, because bases are constructed
    // before members and s_ would still be empty at that point.
    WhiteBoardCtrlI(const MeetingPtr& meeting, short self, const BoardStatePtr& state)
        : RuleServant(meeting, self, "WhiteBoardCtrl", std::begin(kBoardRules), std::end(kBoardRules),
                      state->mutex),
          s_(state)
    {
    }

// Builds the parameter for Ice's asynchronous dispatch: the operation's name is pasted into the
// type of its callback object, through which the reply is sent later. The macro ends with the
// class's public part.
#define ZT_CB(op) const Conference::AMD_WhiteBoardCtrl_##op##Ptr& cb

    // Adds a board under the id the client chose. The checks run in a fixed order: owner,
    // duplicate, then limit, so creating an existing board again reports a conflict even when the
    // limit is reached.
    void create_async(ZT_CB(create), const Conference::WhiteBoardDescribe& desc, const Ice::Current&) override
    {
        serve(
            this, "create", cb,
            [this, cb, desc](Outbox& out) {
                // Since the owner half of the id must be the caller's own, two members cannot pick
                // the same id, and serveOn can later tell the creator from the id alone.
                if (desc.tid.ownerID != self_)
                    throw conflict("a new board's id begins with its creator's terminal id");
                if (s_->boards.count(keyOf(desc.tid)))
                    throw conflict("the board exists already");
                // The comparison is made before inserting: with the default of 32, the 32nd board
                // is accepted while 31 exist and the 33rd is refused. Closed boards no longer
                // count.
                if (static_cast<int>(s_->boards.size()) >=
                    meeting_->script()->getInt("WhiteBoard.MaxBoards", 32))
                    throw Conference::WBMaxError(409, "no further board");
                s_->boards[keyOf(desc.tid)].desc = desc;
                const short op = self_;
                notify<WhiteBoardCallbackPrx>(
                    out, audience("create", 0, 0), kWhiteBoardCallback,
                    [desc, op](const WhiteBoardCallbackPrx& p) { p->begin_notifyCreate(desc, op); });
                return done(cb);
            },
            desc.tid, desc.name);
    }
    // Creates or updates the given pages. On a page that exists already, the background is
    // replaced and the new elements are added to the old ones rather than taking their place.
    void importPage_async(ZT_CB(importPage), const Conference::TabID& id,
                          const Conference::PageDataSeq& pages, const Ice::Current&) override
    {
        serve(
            this, "importPage", cb,
            [this, cb, id, pages](Outbox& out) {
                Board& b = board(id);
                // All names are checked in a loop of their own before anything is stored; checking
                // inside the next loop would leave the earlier pages imported when a later name is
                // refused.
                for (const Conference::PageData& p : pages)
                    if (!bareName(p.bakImgName))
                        throw conflict("a page picture is named by its file name alone");
                Conference::PageDataSeq stored;
                for (const Conference::PageData& p : pages) {
                    // This reference is still good after the add calls below, which look up the
                    // same page again, so the page pushed into stored includes the elements just
                    // added.
                    Conference::PageData& kept = b.page(p.iPage);
                    kept.bakImgType = p.bakImgType;
                    kept.bakImgName = p.bakImgName;
                    // Going through add gives imported elements fresh stacking values in the order
                    // they arrive, above what the page already holds.
                    for (const Conference::ElementData& e : p.esData)
                        b.add(p.iPage, e);
                    // Page numbers count from 0, so importing page 4 makes the count at least 5.
                    // The count only grows here: importing page 1 afterwards leaves it at 5.
                    b.desc.pageCount = std::max(b.desc.pageCount, p.iPage + 1);
                    // Members get the page as it now stands, with the server's stacking values and
                    // any elements that were there before the import, not the page as sent.
                    stored.push_back(kept);
                }
                const short op = self_;
                notify<WhiteBoardCallbackPrx>(out, audience("importPage", 0, 0), kWhiteBoardCallback,
                                              [id, stored, op](const WhiteBoardCallbackPrx& p) {
                                                  p->begin_notifyImportPage(id, stored, op);
                                              });
                return done(cb);
            },
            id, pages);
    }
    // Removes the board with its contents. The id may then be used again by its creator, and the
    // new board starts with empty pages and stacking values from 1.
    void close_async(ZT_CB(close), const Conference::TabID& id, const Ice::Current&) override
    {
        serveOn(
            id, "close", cb,
            [this, cb, id](Outbox& out) {
                // Called only for its exception: erase would pass silently over a missing board,
                // and the members would be told of a close that never took place.
                board(id);
                s_->boards.erase(keyOf(id));
                const short op = self_;
                notify<WhiteBoardCallbackPrx>(
                    out, audience("close", 0, 0), kWhiteBoardCallback,
                    [id, op](const WhiteBoardCallbackPrx& p) { p->begin_notifyClose(id, op); });
                return done(cb);
            },
            id);
    }
    // Goes through serveOn because its rule admits the creator; the name lives in the description,
    // so later logins and board lists show the new one.
    void changeName_async(ZT_CB(changeName), const Conference::TabID& id, const std::string& name,
                          const Ice::Current&) override
    {
        serveOn(
            id, "changeName", cb,
            [this, cb, id, name](Outbox& out) {
                board(id).desc.name = name;
                const short op = self_;
                notify<WhiteBoardCallbackPrx>(out, audience("changeName", 0, 0), kWhiteBoardCallback,
                                              [id, name, op](const WhiteBoardCallbackPrx& p) {
                                                  p->begin_notifyChangeName(id, name, op);
                                              });
                return done(cb);
            },
            id, name);
    }
    void changeScale_async(ZT_CB(changeScale), const Conference::TabID& id, Conference::WB_SCALE_TYPE scale,
                           const Ice::Current&) override
    {
        serve(
            this, "changeScale", cb,
            [this, cb, id, scale](Outbox& out) {
                board(id).desc.scale = scale;
                const short op = self_;
                notify<WhiteBoardCallbackPrx>(out, audience("changeScale", 0, 0), kWhiteBoardCallback,
                                              [id, scale, op](const WhiteBoardCallbackPrx& p) {
                                                  p->begin_notifyChangeScale(id, scale, op);
                                              });
                return done(cb);
            },
            id, scale);
    }
    void changeRatote_async(ZT_CB(changeRatote), const Conference::TabID& id,
                            Conference::WB_ROTATE_TYPE rotate, const Ice::Current&) override
    {
        serve(
            this, "changeRatote", cb,
            [this, cb, id, rotate](Outbox& out) {
                board(id).desc.rotate = rotate;
                const short op = self_;
                notify<WhiteBoardCallbackPrx>(out, audience("changeRatote", 0, 0), kWhiteBoardCallback,
                                              [id, rotate, op](const WhiteBoardCallbackPrx& p) {
                                                  p->begin_notifyChangeRotate(id, rotate, op);
                                              });
                return done(cb);
            },
            id, rotate);
    }
    // Page, animation step and frame count are stored together in the description, so a member who
    // logs in later finds the board at the same point as the others.
    void setCurrentPage_async(ZT_CB(setCurrentPage), const Conference::TabID& id, Ice::Int iPage,
                              Ice::Int iAction, Ice::Int iFrames, const Ice::Current&) override
    {
        serve(
            this, "setCurrentPage", cb,
            [this, cb, id, iPage, iAction, iFrames](Outbox& out) {
                Conference::WhiteBoardDescribe& d = board(id).desc;
                d.curPage = iPage;
                d.animId = iAction;
                d.animFrames = iFrames;
                const short op = self_;
                notify<WhiteBoardCallbackPrx>(
                    out, audience("setCurrentPage", 0, 0), kWhiteBoardCallback,
                    [id, iPage, iAction, iFrames, op](const WhiteBoardCallbackPrx& p) {
                        p->begin_notifySetCurrentPage(id, iPage, iAction, iFrames, op);
                    });
                return done(cb);
            },
            id, iPage, iAction, iFrames);
    }
    void showThumPage_async(ZT_CB(showThumPage), const Conference::TabID& id, bool b,
                            const Ice::Current&) override
    {
        serve(
            this, "showThumPage", cb,
            [this, cb, id, b](Outbox& out) {
                board(id).desc.showThum = b;
                const short op = self_;
                notify<WhiteBoardCallbackPrx>(
                    out, audience("showThumPage", 0, 0), kWhiteBoardCallback,
                    [id, b, op](const WhiteBoardCallbackPrx& p) { p->begin_notifyShowThumPage(id, b, op); });
                return done(cb);
            },
            id, b);
    }
    // Members are sent the stored copy rather than the caller's element, so that they all use the
    // stacking value assigned by add.
    void addElement_async(ZT_CB(addElement), const Conference::TabID& id, Ice::Int iPage,
                          const Conference::ElementData& e, const Ice::Current&) override
    {
        serve(
            this, "addElement", cb,
            [this, cb, id, iPage, e](Outbox& out) {
                const Conference::ElementData kept = board(id).add(iPage, e);
                const short op = self_;
                notify<WhiteBoardCallbackPrx>(out, audience("addElement", 0, 0), kWhiteBoardCallback,
                                              [id, iPage, kept, op](const WhiteBoardCallbackPrx& p) {
                                                  p->begin_notifyAddElement(id, iPage, kept, op);
                                              });
                return done(cb);
            },
            id, iPage, e.paintInfo);
    }
    // Adds several elements to one page under a single notice. They are stacked in list order:
    // three elements on an empty page get 1, 2 and 3. An empty list still produces a notice.
    void addElementEx_async(ZT_CB(addElementEx), const Conference::TabID& id, Ice::Int iPage,
                            const Conference::ElementSeq& es, const Ice::Current&) override
    {
        serve(
            this, "addElementEx", cb,
            [this, cb, id, iPage, es](Outbox& out) {
                Board& b = board(id);
                Conference::ElementSeq kept;
                for (const Conference::ElementData& e : es)
                    kept.push_back(b.add(iPage, e));
                const short op = self_;
                notify<WhiteBoardCallbackPrx>(out, audience("addElementEx", 0, 0), kWhiteBoardCallback,
                                              [id, iPage, kept, op](const WhiteBoardCallbackPrx& p) {
                                                  p->begin_notifyAddElementEx(id, iPage, kept, op);
                                              });
                return done(cb);
            },
            id, iPage, es);
    }
    // Moves a group of elements as a whole: one unknown id refuses the request and none of them
    // moves.
    void moveElement_async(ZT_CB(moveElement), const Conference::TabID& id, Ice::Int iPage,
                           const Conference::ElementPosSeq& pos, const Ice::Current&) override
    {
        serve(
            this, "moveElement", cb,
            [this, cb, id, iPage, pos](Outbox& out) {
                Board& b = board(id);
                // The result is not used; element throws if an id is missing. This pass has to
                // finish before the first position is written.
                for (const Conference::ElementPos& p : pos)
                    element(b, iPage, p.id);
                for (const Conference::ElementPos& p : pos) {
                    // Cannot be null, since the loop above found each id and nothing has been
                    // removed in between. If an id occurs twice, its last position stays.
                    Conference::ElementData* e = b.find(iPage, p.id);
                    e->x = p.x;
                    e->y = p.y;
                }
                const short op = self_;
                notify<WhiteBoardCallbackPrx>(out, audience("moveElement", 0, 0), kWhiteBoardCallback,
                                              [id, iPage, pos, op](const WhiteBoardCallbackPrx& p) {
                                                  p->begin_notifyMoveElement(id, iPage, pos, op);
                                              });
                return done(cb);
            },
            id, iPage, pos);
    }
    // Replaces an element's data in place, so it keeps both its position in the sequence and its
    // stacking value. An unknown id is an error here, whereas addElement would store it as new.
    void modifyElement_async(ZT_CB(modifyElement), const Conference::TabID& id, Ice::Int iPage,
                             const Conference::ElementData& e, const Ice::Current&) override
    {
        serve(
            this, "modifyElement", cb,
            [this, cb, id, iPage, e](Outbox& out) {
                Conference::ElementData* stored = element(board(id), iPage, e.id);
                // Saved first because the assignment below overwrites the whole element, including
                // zValue, with what the client sent.
                const int z = stored->zValue; // the stacking value stays the server's
                *stored = e;
                stored->zValue = z;
                const Conference::ElementData kept = *stored;
                const short op = self_;
                notify<WhiteBoardCallbackPrx>(out, audience("modifyElement", 0, 0), kWhiteBoardCallback,
                                              [id, iPage, kept, op](const WhiteBoardCallbackPrx& p) {
                                                  p->begin_notifyModifyElement(id, iPage, kept, op);
                                              });
                return done(cb);
            },
            id, iPage, e.paintInfo);
    }
    // Deletes a group of elements, or none if one id is unknown. The page's stacking counter is
    // left alone, so remaining elements keep their values and later ones still go on top.
    void delElement_async(ZT_CB(delElement), const Conference::TabID& id, Ice::Int iPage,
                          const Conference::ElementIDSeq& ids, const Ice::Current&) override
    {
        serve(
            this, "delElement", cb,
            [this, cb, id, iPage, ids](Outbox& out) {
                Board& b = board(id);
                // Checked in full before the first erase. An id listed twice passes, as both
                // checks see the element still there, and the second erase then finds nothing to
                // remove.
                for (const Conference::ElementID& e : ids)
                    element(b, iPage, e);
                Conference::ElementSeq& es = b.page(iPage).esData;
                for (const Conference::ElementID& gone : ids)
                    es.erase(std::remove_if(es.begin(), es.end(),
                                            [&gone](const Conference::ElementData& e) {
                                                return sameElement(e.id, gone);
                                            }),
                             es.end());
                const short op = self_;
                notify<WhiteBoardCallbackPrx>(out, audience("delElement", 0, 0), kWhiteBoardCallback,
                                              [id, iPage, ids, op](const WhiteBoardCallbackPrx& p) {
                                                  p->begin_notifyDelElement(id, iPage, ids, op);
                                              });
                return done(cb);
            },
            id, iPage, ids);
    }
    void setElementZPos_async(ZT_CB(setElementZPos), const Conference::TabID& id, Ice::Int iPage,
                              Conference::WB_ELEMENT_ZPOS ztb, const Ice::Current&) override
    {
        serve(
            this, "setElementZPos", cb,
            [this, cb, id, iPage, ztb](Outbox& out) {
                board(id);
                const short op = self_;
                notify<WhiteBoardCallbackPrx>(out, audience("setElementZPos", 0, 0), kWhiteBoardCallback,
                                              [id, iPage, ztb, op](const WhiteBoardCallbackPrx& p) {
                                                  p->begin_notifySetElementZPos(id, iPage, ztb, op);
                                              });
                return done(cb);
            },
            id, iPage, ztb);
    }
    // Keeps at most one indicator for each page of a board; a new one replaces the old one of the
    // same page and leaves other pages' indicators alone.
    void setIndicator_async(ZT_CB(setIndicator), const Conference::TabID& id,
                            const Conference::IndicatorData& indi, const Ice::Current&) override
    {
        serve(
            this, "setIndicator", cb,
            [this, cb, id, indi](Outbox& out) {
                Conference::IndicatorDataSeq& kept = board(id).indicators;
                // With indicators stored for pages 1 and 2, a new one for page 1 leaves the order
                // 2, 1. The order therefore tells which page was set last, not which page comes
                // first.
                kept.erase(std::remove_if(
                               kept.begin(), kept.end(),
                               [&indi](const Conference::IndicatorData& o) { return o.iPage == indi.iPage; }),
                           kept.end());
                kept.push_back(indi);
                const short op = self_;
                notify<WhiteBoardCallbackPrx>(out, audience("setIndicator", 0, 0), kWhiteBoardCallback,
                                              [id, indi, op](const WhiteBoardCallbackPrx& p) {
                                                  p->begin_notifySetIndicator(id, indi, op);
                                              });
                return done(cb);
            },
            id, indi.iPage);
    }
    // A hotspot is passed on to the members but not stored, so someone who joins later does not
    // learn of it.
    void setHotspot_async(ZT_CB(setHotspot), const Conference::TabID& id, Ice::Int iPage, Ice::Int x,
                          Ice::Int y, const Ice::Current&) override
    {
        serve(
            this, "setHotspot", cb,
            [this, cb, id, iPage, x, y](Outbox& out) {
                // Only makes sure that the board exists; otherwise members would get a hotspot for
                // a board they cannot find.
                board(id);
                const short op = self_;
                notify<WhiteBoardCallbackPrx>(out, audience("setHotspot", 0, 0), kWhiteBoardCallback,
                                              [id, iPage, x, y, op](const WhiteBoardCallbackPrx& p) {
                                                  p->begin_notifySetHotspot(id, iPage, x, y, op);
                                              });
                return done(cb);
            },
            id, iPage, x, y);
    }
    void queryIndicator_async(ZT_CB(queryIndicator), const Conference::TabID& id,
                              const Ice::Current&) override
    {
        serve(
            this, "queryIndicator", cb,
            [this, cb, id](Outbox&) {
                // Copied on purpose: the reply runs later from the returned closure, when another
                // member's request may already have changed the board.
                const Conference::IndicatorDataSeq kept = board(id).indicators;
                return std::function<void()>([cb, kept] { cb->ice_response(kept); });
            },
            id);
    }
    // Lists the descriptions alone, in key order; with no boards the answer is an empty list, not
    // an error.
    void queryAllBoardList_async(ZT_CB(queryAllBoardList), const Ice::Current&) override
    {
        serve(this, "queryAllBoardList", cb, [this, cb](Outbox&) {
            Conference::WhiteBoardDescribeSeq descs;
            for (const auto& b : s_->boards)
                descs.push_back(b.second.desc);
            return std::function<void()>([cb, descs] { cb->ice_response(descs); });
        });
    }
    // Returns whole pages, background and elements included, by page number. A missing board is an
    // error, but missing pages are simply left out: asking for 0, 1 and 7 when only 0 and 1 are
    // stored yields two entries.
    void queryElementByIDs_async(ZT_CB(queryElementByIDs), const Conference::TabID& id,
                                 const Ice::IntSeq& iPages, const Ice::Current& current) override
    {
        // The context entry only joins the arguments given to serve and has no influence on the
        // answer. It is read here, during the call, and not captured by the body.
        auto fwd = current.ctx.find("_fwd");
        serve(
            this, "queryElementByIDs", cb,
            [this, cb, id, iPages](Outbox&) {
                Board& b = board(id);
                Conference::PageToDatas found;
                for (int iPage : iPages) {
                    // Uses find rather than page(), which would create each page asked for and so
                    // let a query change the board.
                    auto it = b.pages.find(iPage);
                    if (it != b.pages.end())
                        found[iPage] = it->second;
                }
                return std::function<void()>([cb, found] { cb->ice_response(found); });
            },
            id, iPages, std::string("_fwd=") + (fwd == current.ctx.end() ? "" : fwd->second));
    }
    // Returns the requested elements of one page in the order of the ids. Unknown ids are skipped,
    // so the answer can be shorter than the request and must be matched by id, not by position.
    void queryPageElementByIDs_async(ZT_CB(queryPageElementByIDs), const Conference::TabID& id,
                                     Ice::Int iPage, const Conference::ElementIDSeq& ids,
                                     const Ice::Current&) override
    {
        serve(
            this, "queryPageElementByIDs", cb,
            [this, cb, id, iPage, ids](Outbox&) {
                Board& b = board(id);
                Conference::ElementSeq found;
                for (const Conference::ElementID& e : ids)
                    if (const Conference::ElementData* d = b.find(iPage, e))
                        found.push_back(*d);
                return std::function<void()>([cb, found] { cb->ice_response(found); });
            },
            id, iPage, ids);
    }
    // Replaces the flag and the whole list of terminals; nothing is merged with the earlier list,
    // so a caller must send the full list each time. Unlike the other change notices, this one
    // carries no sender id.
    void setMarkTerms_async(ZT_CB(setMarkTerms), const Conference::TabID& id, bool allow,
                            const Ice::ShortSeq& terms, const Ice::Current&) override
    {
        serveOn(
            id, "setMarkTerms", cb,
            [this, cb, id, allow, terms](Outbox& out) {
                Conference::WhiteBoardDescribe& d = board(id).desc;
                d.allAllow = allow;
                d.allowTermIds = terms;
                notify<WhiteBoardCallbackPrx>(out, audience("setMarkTerms", 0, 0), kWhiteBoardCallback,
                                              [id, allow, terms](const WhiteBoardCallbackPrx& p) {
                                                  p->begin_notifySetMarkTerms(id, allow, terms);
                                              });
                return done(cb);
            },
            id, allow, terms);
    }

#undef ZT_CB

  private:
    // Requests whose rule names the board's creator. A board that does not exist is
    // reported as missing rather than as a refusal.
    template <class Cb, class Decide, class... Args>
    void serveOn(const Conference::TabID& id, const char* op, const Cb& cb, Decide decide,
                 const Args&... args)
    {
        // The closure below holds its own reference to the state and copies of both ids, so it
        // does not depend on the servant's members.
        BoardStatePtr s = s_;
        const short self = self_;
        serveAbout(
            this, op, cb,
            [s, self, id]() -> unsigned {
                // All bits set includes kCreator, so the rule lets the request through to its
                // body, where board() throws the 404 error.
                if (!s->boards.count(keyOf(id)))
                    return ~0u;
                // The creator is recognised from the id itself, which create has checked. Terminal
                // 5 gets kCreator for board (5,1) and 0 for board (3,1); the host's right does not
                // come from here.
                return id.ownerID == self ? unsigned(kCreator) : 0u;
            },
            decide, args...);
    }

    // The common lookup for request bodies: returns the stored board itself, so changes through
    // the reference take effect at once, or throws. It never creates a board, unlike operator[] on
    // the map.
    Board& board(const Conference::TabID& id)
    {
        auto it = s_->boards.find(keyOf(id));
        if (it == s_->boards.end())
            throw Conference::WBNotExistError(404, "no such board");
        return it->second;
    }
    // The throwing form of Board::find, for requests that cannot go on without the element. The
    // pointer is never null and is subject to the same limits as the one from find.
    static Conference::ElementData* element(Board& b, int iPage, const Conference::ElementID& id)
    {
        Conference::ElementData* e = b.find(iPage, id);
        if (!e)
            throw Conference::WBElementNoExistError(404, "no such element");
        return e;
    }

    BoardStatePtr s_;
};

} // namespace

// Creates one state for the meeting and lets the servant factory and both hooks share it. Each
// closure holds its own shared_ptr, so the state outlives this function for as long as one of them
// or a servant remains.
void addWhiteBoardInterface(Meeting& meeting)
{
    MeetingPtr m(&meeting);
    BoardStatePtr state = std::make_shared<BoardState>();
    meeting.addInterface(
        "WhiteBoardCtrl", [m, state](short termID) { return new WhiteBoardCtrlI(m, termID, state); },
        [state](Conference::LoginResponse& rsp, short termID) {
            std::lock_guard<std::mutex> lock(state->mutex);
            rsp.boards.clear();
            // Ends up as the highest serial among this terminal's stored elements across all
            // boards: serials 4 on one board and 9 on another give 9, and a terminal without
            // elements gets 0. Other terminals' serials are ignored because they are numbered
            // separately.
            short last = 0;
            for (const auto& b : state->boards) {
                rsp.boards.push_back(b.second.desc);
                for (const auto& p : b.second.pages)
                    for (const Conference::ElementData& e : p.second.esData)
                        if (e.id.termId == termID)
                            last = std::max(last, e.id.serial);
            }
            // The member goes on numbering its elements after the last one it drew.
            rsp.lastElementID = last;
        },
        Meeting::MemberHook(),
        [state] {
            // Locked here because this hook runs outside the servants' requests. Clearing keeps
            // the state object itself, so servants that hold it go on working and simply find no
            // boards.
            std::lock_guard<std::mutex> lock(state->mutex);
            state->boards.clear();
        });
}

} // namespace peers
