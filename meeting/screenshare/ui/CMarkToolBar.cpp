/*
 * Builds the marking bar and keeps the current tool and pen colour for its owner to read. Clicks
 * and selectJob run through the button group to slot_jobTypeChanged, which stores the tool and
 * announces it; a new colour is only stored. The sharer's buttons call the screen share module
 * when there is one. buildForm creates the widgets before the constructor connects them and makes
 * its first selections, so that these run through the same slots as the user's. One class serves
 * both sides, hiding the controls that do not apply.
 */
#include "meeting/screenshare/ui/CMarkToolBar.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/VScreenShare.h"
#include "meeting/widgets/PlaceLogger.h"
#include "meeting/widgets/QWidgetMoveHandler.h"

#include <QActionGroup>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace {
struct ToolDef {
    const char* name;
    const char* icon;
    const char* tip;
};
// The order is that of JobType, because buildForm numbers the buttons from 0 as it goes:
// highlighterBtn is third and gets 2, Highlighter. A new tool needs the same place in both, and
// the range check in selectJob must cover it.
const ToolDef kTools[] = {
    {"handBtn", ":/Res/OpenHand.png", QT_TRANSLATE_NOOP("screenMarkToolbar", "Drag to scroll around")},
    {"pencilBtn", ":/Res/linetoolbox.png", QT_TRANSLATE_NOOP("screenMarkToolbar", "Pencil")},
    {"highlighterBtn", ":/Res/nite-pencil.png", QT_TRANSLATE_NOOP("screenMarkToolbar", "Highlighter")},
    {"lineBtn", ":/Res/line.png", QT_TRANSLATE_NOOP("screenMarkToolbar", "Line")},
    {"arrowLineBtn", ":/Res/linearrowend.png", QT_TRANSLATE_NOOP("screenMarkToolbar", "Single arrow line")},
    {"rectangleBtn", ":/Res/square_unfilled.png", QT_TRANSLATE_NOOP("screenMarkToolbar", "Hollow Rectangle")},
};

// The pen is the Qt colour, whatever tint the swatch shows.
struct ColourDef {
    const char* icon;
    Qt::GlobalColor colour;
};
// The constructor picks by position: entry 0, blue, for the sharer and entry 1, red, for the other
// side.
const ColourDef kColours[] = {
    {":/Res/color_0000FF.png", Qt::blue},   {":/Res/color_FF0000.png", Qt::red},
    {":/Res/color_9B9B00.png", Qt::yellow}, {":/Res/color_858585.png", Qt::gray},
    {":/Res/color_00FF00.png", Qt::green},  {":/Res/color_00EAFF.png", Qt::cyan},
    {":/Res/color_000000.png", Qt::black},
};

QToolButton* textButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    b->setFocusPolicy(Qt::NoFocus);
    b->setPopupMode(QToolButton::InstantPopup);
    return b;
}

// The constructor finds the two grips by their names to make them drag the bar.
QLabel* grip(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFixedWidth(16);
    label->setCursor(Qt::SizeAllCursor);
    return label;
}
} // namespace

CMarkToolBar::CMarkToolBar(bool sharerSide, QWidget* parent, ScreenViewServices services)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_services(std::move(services))
{
    qRegisterMetaType<CMarkToolBar::JobType>("CMarkToolBar::JobType");
    // The keyboard stays with the mark layer (Escape ends the sharer's marking).
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Without a compositor a translucent window shows black: the bar stays opaque there.
    setAttribute(Qt::WA_TranslucentBackground, false);
    buildForm();

    // Connected before the first selection, so that it sets m_job as a click would. The signal
    // sent on from the slot reaches nobody during construction; the owner asks jobType() for the
    // first tool.
    connect(m_jobs, &QButtonGroup::idClicked, this, &CMarkToolBar::slot_jobTypeChanged);
    selectJob(sharerSide ? Pencil : Hand);

    for (const ColourDef& c : kColours)
        m_colors->addItem(QIcon(c.icon), QString(), QVariant::fromValue(QColor(c.colour)));
    // The first addItem already made entry 0 current. Without going back to -1, choosing 0 for the
    // sharer would be no change, slot_colorChanged would not run and m_color would stay invalid.
    m_colors->setCurrentIndex(-1);
    connect(m_colors, &QComboBox::currentIndexChanged, this, &CMarkToolBar::slot_colorChanged);
    m_colors->setCurrentIndex(sharerSide ? 0 : 1);

    m_allowAll = new QAction(tr("Allow all mark"), this);
    m_onlyMe = new QAction(tr("Only me mark"), this);
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    for (QAction* a : {m_allowAll, m_onlyMe}) {
        a->setCheckable(true);
        group->addAction(a);
    }
    auto* menu = new QMenu(this);
    menu->addAction(m_allowAll);
    menu->addAction(m_onlyMe);
    m_allowMark->setMenu(menu);
    // The sharer starts with marking allowed for all, and the direct call tells the module as well
    // as setting the button.
    if (sharerSide)
        slot_allowOtherMarkChanged(m_allowAll);

    // triggered comes from choosing an entry, not from setChecked, so setOtherMarkChecked can show
    // a state without sending it to the module again.
    connect(menu, &QMenu::triggered, this, &CMarkToolBar::slot_allowOtherMarkChanged);
    connect(m_clearAll, &QToolButton::clicked, this, &CMarkToolBar::slot_RemoveAll);
    connect(m_stopMark, &QToolButton::clicked, this, &CMarkToolBar::slot_stopMark);
    if (CMemberMgr* members = m_services.memberModule())
        connect(members, &CMemberMgr::s_actorTypeChanged, this, &CMarkToolBar::slot_actorTypeChanged);
    // Called with the own terminal id to pass the slot's filter; this sets the panel's name for
    // the role held at the start.
    slot_actorTypeChanged(m_services.myTermId(), 0, 0);

    if (sharerSide) {
        toolButton("handBtn")->hide();
    } else {
        m_allowMark->hide();
        m_clearAll->hide();
        m_stopMark->hide();
    }
    // Comes after the hiding, so that the width fits the buttons that are left.
    adjustSize();
    auto* mover = new QWidgetMoveHandler(this);
    mover->watch(this);
    mover->watch(findChild<QLabel*>("screenMarkBarTopL"));
    mover->watch(findChild<QLabel*>("screenMarkBarTopR"));
    new PlaceLogger(this, "Mark bar", [this] {
        QList<QPair<QString, QWidget*>> shown;
        for (QAbstractButton* b : m_jobs->buttons())
            shown.append({b->objectName(), b});
        return shown;
    });
}

void CMarkToolBar::buildForm()
{
    setObjectName("screenMarkToolbar");
    setWindowTitle(tr("Form"));
    resize(546, 36);
    setFixedHeight(36);
    auto* outer = new QHBoxLayout(this);
    outer->setObjectName("horizontalLayout");
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QFrame(this);
    bar->setObjectName("screenMarkBar");
    bar->setFrameShape(QFrame::NoFrame);
    bar->setAutoFillBackground(true);
    outer->addWidget(bar);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setObjectName("horizontalLayout_3");
    barLayout->setSpacing(0);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->addWidget(grip(bar, "screenMarkBarTopL"));
    m_panel = new QFrame(bar);
    m_panel->setObjectName("screenMarkPan");
    auto* pan = new QHBoxLayout(m_panel);
    pan->setObjectName("horizontalLayout_2");
    pan->setSpacing(3);
    pan->setContentsMargins(5, 5, 5, 5);
    auto* types = new QWidget(m_panel);
    types->setObjectName("markTypePan");
    auto* typesLayout = new QHBoxLayout(types);
    typesLayout->setObjectName("horizontalLayout_4");
    typesLayout->setSpacing(3);
    typesLayout->setContentsMargins(0, 0, 0, 0);
    m_jobs = new QButtonGroup(this);
    m_jobs->setExclusive(true);
    int id = 0;
    for (const ToolDef& t : kTools) {
        auto* b = new QToolButton(types);
        b->setObjectName(t.name);
        b->setFixedSize(24, 24);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setText("...");
        b->setIcon(QIcon(t.icon));
        b->setToolTip(QCoreApplication::translate("screenMarkToolbar", t.tip));
        b->setCheckable(true);
        typesLayout->addWidget(b);
        m_jobs->addButton(b, id++);
    }
    pan->addWidget(types);
    m_colors = new QComboBox(m_panel);
    m_colors->setObjectName("colorCombbox");
    m_colors->setFixedWidth(40);
    m_colors->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_colors->setFocusPolicy(Qt::NoFocus);
    m_colors->setToolTip(QCoreApplication::translate("screenMarkToolbar", "color"));
    pan->addWidget(m_colors);
    m_allowMark =
        textButton(m_panel, "allowMarkBtn", QCoreApplication::translate("screenMarkToolbar", "Allow mark"));
    m_clearAll =
        textButton(m_panel, "clearAllBtn", QCoreApplication::translate("screenMarkToolbar", "Clear all"));
    m_clearAll->setToolTip(QCoreApplication::translate("screenMarkToolbar", "Clear all marking"));
    m_stopMark =
        textButton(m_panel, "stopMarkBtn", QCoreApplication::translate("screenMarkToolbar", "Stop mark"));
    m_stopMark->setToolTip(m_stopMark->text());
    pan->addWidget(m_allowMark);
    pan->addWidget(m_clearAll);
    pan->addWidget(m_stopMark);
    barLayout->addWidget(m_panel);
    barLayout->addWidget(grip(bar, "screenMarkBarTopR"));
}

QToolButton* CMarkToolBar::toolButton(const char* name) const
{
    return findChild<QToolButton*>(name);
}

// The pencil and highlighter cursors have their hot spot in the middle of the picture: a 32x32 one
// points at (16, 16). Numbers outside the tools get the plain arrow.
QCursor CMarkToolBar::cursorForJob(int job)
{
    switch (job) {
    case Hand:
        return QCursor(Qt::OpenHandCursor);
    case Pencil: {
        const QPixmap p(":/Res/tool-pencil.png");
        return QCursor(p, p.width() / 2, p.height() / 2);
    }
    case Highlighter: {
        const QPixmap p(":/Res/nite-pencil.png");
        return QCursor(p, p.width() / 2, p.height() / 2);
    }
    case Line:
    case ArrowLine:
    case Rectangle:
        return QCursor(Qt::CrossCursor);
    default:
        return QCursor(Qt::ArrowCursor);
    }
}

// click() is used rather than setChecked because only a click makes the group emit idClicked.
// Choosing the tool already in use thus announces it again; a number outside the tools changes
// nothing.
void CMarkToolBar::selectJob(int job)
{
    if (job < Hand || job > Rectangle)
        return;
    if (QAbstractButton* b = m_jobs->button(job))
        b->click();
}

void CMarkToolBar::setOtherMarkChecked(bool allowed)
{
    (allowed ? m_allowAll : m_onlyMe)->setChecked(true);
}

void CMarkToolBar::slot_jobTypeChanged(int id)
{
    m_job = id;
    // The line scripts and support sessions wait on before they draw with the tool.
    if (QAbstractButton* b = m_jobs->button(id))
        zlog::ScreenShr.info("mark tool \"%s\" chosen", qPrintable(b->objectName()));
    emit s_jobTypeChanged(JobType(id));
}

void CMarkToolBar::slot_colorChanged(int index)
{
    // Index -1 has no data and gives an invalid colour.
    m_color = m_colors->itemData(index).value<QColor>();
}

void CMarkToolBar::slot_allowOtherMarkChanged(QAction* action)
{
    if (VScreenShare* share = m_services.module())
        share->enableOtherMark(action == m_allowAll);
    // A menu choice has checked the action already; the constructor's direct call has not.
    action->setChecked(true);
    m_allowMark->setText(action->text());
    m_allowMark->setToolTip(action->text());
}

void CMarkToolBar::slot_RemoveAll()
{
    if (VScreenShare* share = m_services.module())
        share->clearAllMarks();
    // Sent even when there is no module to clear the marks.
    emit s_RemoveAll();
}

void CMarkToolBar::slot_stopMark()
{
    if (VScreenShare* share = m_services.module())
        share->stopMarked();
}

void CMarkToolBar::slot_actorTypeChanged(short terminalId, char, char)
{
    // Changes of other terminals are passed over. The new role is taken from isPresenter() and not
    // from the arguments, which is why the constructor can pass zeros.
    if (terminalId != m_services.myTermId())
        return;
    // Style sheet rules can select by object name, so the second name lets the presenter's panel
    // have a look of its own.
    m_panel->setObjectName(m_services.isPresenter() ? "screenMarkPan_demo" : "screenMarkPan");
    // Applies the application's style sheet again under the new name.
    m_panel->setStyleSheet("#err{}");
}
