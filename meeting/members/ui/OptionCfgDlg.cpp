/*
 * Shows a frameless dialog whose check boxes stand for two separate stores: bits of the member
 * module's option word and six right codes. The constructor lays out the form, then ticks the
 * boxes from the module; OK reads the boxes back and sends the word or the rights only where they
 * differ, while Cancel just closes. m_rights keeps the rights as loaded, and saveRights compares
 * against it, so loadRights has to run first. g_optionCfgDlg holds the open dialog, set by
 * showInstance and cleared by the destructor.
 */
#include "meeting/members/ui/OptionCfgDlg.h"

#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/members/ui/MemberDlgPeers.h"
#include "meeting/widgets/StandardTitleBar.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Set only in showInstance, so current() does not find a dialog that was constructed directly.
OptionCfgDlg* g_optionCfgDlg = nullptr;

// Length of kRightCodes, of the array in rightBox() and of m_rights. All three share one index, so
// a new right needs an entry in both arrays and a higher count.
constexpr int kRightCount = 6;
// Server right codes of the six attendee boxes, by index.
constexpr int kRightCodes[kRightCount] = {110, 114, 4, 1, 11, 5};

// Put into the word by saveOptions whatever the boxes say; no box shows it.
constexpr int kOptAlways = 0x1;
// The inverse of its box: set when openmic is clear.
constexpr int kOptMuteOnEnter = 0x2;
// Also inverted: set when micopenConfirm is clear.
constexpr int kOptNoMicConfirm = 0x4;

QCheckBox* makeBox(QWidget* parent, const char* name, const QString& text)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

// Plain pointers to the controls, null until buildForm fills them. The dialog deletes the Form
// itself; the controls belong to their Qt parents.
struct OptionCfgDlg::Form {
    QCheckBox* micopenConfirm = nullptr;
    QCheckBox* openmic = nullptr;
    QCheckBox* promTone = nullptr;
    QCheckBox* createWB = nullptr;
    QCheckBox* saveWB = nullptr;
    QCheckBox* record = nullptr;
    QCheckBox* fileUpload = nullptr;
    QCheckBox* call = nullptr;
    QCheckBox* changeNickname = nullptr;
    QCheckBox* invisible = nullptr;
    QCheckBox* pubChat = nullptr;
    QCheckBox* privChat = nullptr;
    QCheckBox* sendPic = nullptr;
    QCheckBox* sendURL = nullptr;
    QGroupBox* rightsGroup = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

void OptionCfgDlg::showInstance(QWidget* parent)
{
    // A closed dialog is deleted and its destructor clears the pointer, so the next call builds a
    // new one with freshly loaded boxes.
    if (!g_optionCfgDlg)
        g_optionCfgDlg = new OptionCfgDlg(parent);
    g_optionCfgDlg->show();
}

OptionCfgDlg* OptionCfgDlg::current()
{
    return g_optionCfgDlg;
}

int OptionCfgDlg::rightCodeOf(int index)
{
    // Indexes 0 to 4 read the table and any other value gets the last entry: 2 gives 4, while 5, 9
    // and -1 give 5. No index can read outside the array.
    if (index >= 0 && index < kRightCount - 1)
        return kRightCodes[index];
    return kRightCodes[kRightCount - 1];
}

OptionCfgDlg::OptionCfgDlg(QWidget* parent)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint), m_form(new Form),
      m_rights(kRightCount)
{
    setTitleBar(new StandardTitleBar(this, 1), true);
    auto* content = new QWidget(this);
    // Has to come before the setTitle, setText, connect and load calls below, which dereference
    // the pointers in m_form.
    buildForm(content);
    setContentWidget(content, true);
    setWindowTitle(content->windowTitle());
    setAttribute(Qt::WA_DeleteOnClose);

    const QString attendee = UIBusinessMgr::instance().attendeeText();
    // Replaces the "xxx" text from buildForm, as the word for an attendee is known only at run
    // time.
    m_form->rightsGroup->setTitle(tr("Permissions of %1").arg(attendee));
    m_form->privChat->setText(tr("Private chat between %1").arg(attendee));

    connect(m_form->ok, &QPushButton::clicked, this, &OptionCfgDlg::onOK);
    connect(m_form->cancel, &QPushButton::clicked, this, &QWidget::close);
    loadOptions();
    loadRights();
}

OptionCfgDlg::~OptionCfgDlg()
{
    delete m_form;
    // A directly constructed dialog may be destroyed while another is registered; it must not
    // clear that one's pointer.
    if (g_optionCfgDlg == this)
        g_optionCfgDlg = nullptr;
}

void OptionCfgDlg::buildForm(QWidget* content)
{
    content->setObjectName(QStringLiteral("OptionCfgDlg"));
    content->setWindowTitle(tr("Advanced options"));
    content->resize(738, 383);
    auto* grid = new QGridLayout(content);

    auto* audioGroup = new QGroupBox(tr("Automatic configuration"), content);
    audioGroup->setObjectName(QStringLiteral("groupBox_2audio_checkBox"));
    auto* audioLayout = new QVBoxLayout(audioGroup);
    m_form->micopenConfirm =
        makeBox(audioGroup, "micopenConfirm_checkBox", tr("Microphone open confirm mode"));
    m_form->openmic =
        makeBox(audioGroup, "openmic_checkBox",
                tr("Allowed speaking when members enter(Phones are always allowed to speak when enter)"));
    m_form->promTone =
        makeBox(audioGroup, "promTone_checkBox", tr("Play notification tone when join and quit"));
    audioLayout->addWidget(m_form->micopenConfirm);
    audioLayout->addWidget(m_form->openmic);
    audioLayout->addWidget(m_form->promTone);
    grid->addWidget(audioGroup, 0, 0);

    // This group mixes both stores: the whiteboard, recording, upload and chat boxes are rights,
    // while call, nickname, invisible, picture and URL are bits of the option word.
    auto* group = new QGroupBox(QStringLiteral("Permissions of xxx"), content);
    group->setObjectName(QStringLiteral("groupBox"));
    m_form->rightsGroup = group;
    auto* rights = new QGridLayout(group);
    m_form->createWB = makeBox(group, "ckBox_CreateWB", tr("Create whiteboard and docs presentation"));
    m_form->saveWB = makeBox(group, "ckBox_SaveWB", tr("Save whiteboard and docs presentation"));
    m_form->record = makeBox(group, "ckBox_Record", tr("Recording"));
    m_form->fileUpload = makeBox(group, "ckBox_FileUpload", tr("File upload"));
    m_form->call = makeBox(group, "call_checkBox", tr("Allowed telephone call"));
    m_form->changeNickname = makeBox(group, "ckBox_ChangeNickname", tr("Change nickname"));
    m_form->invisible = makeBox(group, "ckBox_Invisible", tr("Invisible to each other"));
    m_form->pubChat = makeBox(group, "ckBox_PubChat", tr("Public chat"));
    m_form->privChat = makeBox(group, "ckBox_PrivChat", QStringLiteral("Private chat between xxx"));
    m_form->sendPic = makeBox(group, "ckBox_SendPic", tr("Send picture"));
    m_form->sendURL = makeBox(group, "ckBox_SendURL", tr("Send URL"));
    auto* line = new QFrame(group);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    rights->addWidget(m_form->createWB, 0, 0);
    rights->addWidget(m_form->saveWB, 0, 1);
    rights->addWidget(m_form->record, 3, 0);
    rights->addWidget(m_form->fileUpload, 3, 1);
    rights->addWidget(m_form->call, 4, 0);
    rights->addWidget(m_form->changeNickname, 4, 1);
    rights->addWidget(m_form->invisible, 5, 0);
    rights->addWidget(line, 6, 0, 1, 2);
    rights->addWidget(m_form->pubChat, 7, 0);
    rights->addWidget(m_form->privChat, 7, 1);
    rights->addWidget(m_form->sendPic, 8, 0);
    rights->addWidget(m_form->sendURL, 8, 1);
    grid->addWidget(group, 1, 0);

    auto* buttons = new QWidget(content);
    buttons->setObjectName(QStringLiteral("widget"));
    auto* row = new QHBoxLayout(buttons);
    row->addStretch();
    m_form->ok = new QPushButton(tr("OK"), buttons);
    m_form->ok->setObjectName(QStringLiteral("ok_pushButton"));
    m_form->cancel = new QPushButton(tr("Cancel"), buttons);
    m_form->cancel->setObjectName(QStringLiteral("cancel_pushButton"));
    row->addWidget(m_form->ok);
    row->addWidget(m_form->cancel);
    grid->addWidget(buttons, 2, 0);
}

QCheckBox* OptionCfgDlg::rightBox(int index) const
{
    // The order has to match kRightCodes: index 2 is private chat with code 4, index 3 public chat
    // with code 1. The index is not checked, so callers must stay within 0..5.
    QCheckBox* boxes[kRightCount] = {m_form->createWB, m_form->saveWB, m_form->privChat,
                                     m_form->pubChat,  m_form->record, m_form->fileUpload};
    return boxes[index];
}

void OptionCfgDlg::loadOptions()
{
    CMemberMgr* m = memberdlg::members();
    // Without a member module the word counts as 0, which ticks the four inverted boxes (openmic,
    // micopenConfirm, sendPic, sendURL) and clears the others.
    const int option = m ? m->getOption() : 0;
    // Bits that switch something off are negated, so a tick means on. A word of 0x2 clears openmic
    // and leaves micopenConfirm ticked.
    m_form->openmic->setChecked(!(option & kOptMuteOnEnter));
    m_form->micopenConfirm->setChecked(!(option & kOptNoMicConfirm));
    m_form->call->setChecked(option & Conference::OPT_PSTN_CALL);
    m_form->promTone->setChecked(option & Conference::OPT_PLAY_ENTRANCEANDEXITTONE);
    m_form->changeNickname->setChecked(option & Conference::OPT_ALLOW_MODIFY_NICKNAME);
    m_form->invisible->setChecked(option & Conference::OPT_NOT_SEE_EACH_OTHER);
    m_form->sendPic->setChecked(!(option & Conference::OPT_IM_FORBID_PIC));
    m_form->sendURL->setChecked(!(option & Conference::OPT_IM_FORBID_URL));
}

void OptionCfgDlg::loadRights()
{
    CMemberMgr* m = memberdlg::members();
    if (!m)
        return;
    std::vector<Ice::Byte> codes;
    m->getMyRightList(codes);
    for (Ice::Byte code : codes) {
        // Codes outside the table are ignored. The list 110, 1, 77 ticks createWB and pubChat and
        // sets bits 0 and 3 of m_rights.
        for (int i = 0; i < kRightCount; ++i) {
            if (kRightCodes[i] == int(code)) {
                rightBox(i)->setChecked(true);
                m_rights.setBit(i);
            }
        }
    }
}

void OptionCfgDlg::saveOptions()
{
    CMemberMgr* m = memberdlg::members();
    if (!m)
        return;
    // Starts from the module's present word, not the one read at opening, so bits without a box
    // keep their value.
    int option = m->getOption();
    // Clears the bit first so that an unticked box removes it: put(0x2, false) turns 0x3 into 0x1,
    // and put(0x2, true) turns that back into 0x3.
    auto put = [&option](int bit, bool on) {
        option &= ~bit;
        if (on)
            option |= bit;
    };
    option |= kOptAlways;
    // The negations mirror loadOptions; changing one side alone would flip the setting on every
    // OK.
    put(kOptMuteOnEnter, !m_form->openmic->isChecked());
    put(kOptNoMicConfirm, !m_form->micopenConfirm->isChecked());
    put(Conference::OPT_PSTN_CALL, m_form->call->isChecked());
    put(Conference::OPT_PLAY_ENTRANCEANDEXITTONE, m_form->promTone->isChecked());
    put(Conference::OPT_ALLOW_MODIFY_NICKNAME, m_form->changeNickname->isChecked());
    put(Conference::OPT_NOT_SEE_EACH_OTHER, m_form->invisible->isChecked());
    put(Conference::OPT_IM_FORBID_PIC, !m_form->sendPic->isChecked());
    put(Conference::OPT_IM_FORBID_URL, !m_form->sendURL->isChecked());
    if (option != m->getOption())
        m->setOptionSync(option);
}

void OptionCfgDlg::saveRights()
{
    QBitArray now(kRightCount);
    for (int i = 0; i < kRightCount; ++i)
        now.setBit(i, rightBox(i)->isChecked());

    Conference::ChangedRights change;
    change.termID = 0;
    // Only boxes that differ from the loaded state enter the request. With bits 0 and 3 loaded,
    // clearing pubChat and ticking record gives delRights {1} and addRights {11}.
    for (int i = 0; i < kRightCount; ++i) {
        if (now.testBit(i) == m_rights.testBit(i))
            continue;
        if (now.testBit(i))
            change.addRights.push_back(Ice::Byte(rightCodeOf(i)));
        else
            change.delRights.push_back(Ice::Byte(rightCodeOf(i)));
    }
    CMemberMgr* m = memberdlg::members();
    // Equal states send nothing, so OK without a change in these boxes makes no request.
    if (now != m_rights && m)
        m->setMemberRightsSync({change});
    m_rights = now;
}

void OptionCfgDlg::onOK()
{
    saveOptions();
    saveRights();
    // Comes last because it closes the dialog, and both saves still read its boxes.
    QDialog::accept();
}
