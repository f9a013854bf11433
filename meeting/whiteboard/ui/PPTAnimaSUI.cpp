/*
 * Asks whether slide animations are kept and stores the answer as 0 or 1 in the application
 * settings. The constructor registers the dialog in a file-wide pointer, builds the form,
 * preselects the stored choice and only then connects the signals. Both closing slots write the
 * setting before they end the dialog with its result code. The destructor clears the pointer,
 * which lets instance() create a new dialog the next time.
 */
#include "meeting/whiteboard/ui/PPTAnimaSUI.h"

#include "meeting/core/settings/AppDataIds.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/whiteboard/ui/BoardServices.h"
#include "meeting/widgets/StandardTitleBar.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// A plain pointer that owns nothing. The constructor sets it and the destructor resets it.
PPTAnimaSUI* g_dialog = nullptr;
} // namespace

PPTAnimaSUI* PPTAnimaSUI::current()
{
    return g_dialog;
}

PPTAnimaSUI* PPTAnimaSUI::instance(QWidget* parent)
{
    // When a dialog is already open the parent argument is ignored.
    return g_dialog ? g_dialog : new PPTAnimaSUI(parent);
}

PPTAnimaSUI::PPTAnimaSUI(QWidget* parent)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint)
{
    g_dialog = this;
    setTitleBar(new StandardTitleBar(this, boardsvc::kTitleBarCloseOnly), true);
    // The form must exist before the lines below, which use the radio buttons, the note and the
    // button box it creates.
    buildForm();
    // The dialog is destroyed after closing, so a pointer to it must not be used afterwards;
    // current() gives null from then on.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);

    m_lInf->hide();
    // A setting that was never stored counts as 0, so the dialog starts with animations disabled.
    const bool keep = getAppDataSaveFile()->getInt(AppData::pptanimas, 0) != 0;
    (keep ? m_rbEn : m_rbDi)->setChecked(true);
    // The toggled signal is not connected yet, so the note's first state has to be set by hand.
    m_lInf->setVisible(keep);

    connect(m_bBox, &QDialogButtonBox::accepted, this, &PPTAnimaSUI::slot_OK);
    connect(m_bBox, &QDialogButtonBox::rejected, this, &PPTAnimaSUI::slot_Cancel);
    // One connection covers both choices: the two radio buttons share a parent and exclude each
    // other, so picking "Disable" also toggles this one off.
    connect(m_rbEn, &QRadioButton::toggled, this, &PPTAnimaSUI::slot_REckecked);
}

PPTAnimaSUI::~PPTAnimaSUI()
{
    // The constructor is public, so a second dialog can take over the pointer. The older one must
    // then leave it alone when it goes.
    if (g_dialog == this)
        g_dialog = nullptr;
}

void PPTAnimaSUI::buildForm()
{
    auto* content = new QWidget(this);
    content->setObjectName("PPTAnimS");
    content->setWindowTitle(tr("PPT animation"));
    setWindowTitle(content->windowTitle());
    content->resize(412, 130);
    content->setMinimumSize(400, 130);
    content->setMaximumHeight(130);
    content->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(content);
    column->setObjectName("verticalLayout");
    column->setSpacing(7);
    column->setContentsMargins(11, 5, 11, 11);

    auto* group = new QGroupBox(tr("Animation "), content);
    group->setObjectName("groupBox");
    group->setMinimumSize(0, 0);
    auto* inner = new QVBoxLayout(group);
    inner->setObjectName("verticalLayout_2");
    inner->setSpacing(2);
    inner->setContentsMargins(6, 6, 6, 6);
    auto* row = new QHBoxLayout;
    row->setObjectName("horizontalLayout");
    m_rbDi = new QRadioButton(tr("Disable PPT animation"), group);
    m_rbDi->setObjectName("rbDi");
    m_rbEn = new QRadioButton(tr("Enable PPT animation"), group);
    m_rbEn->setObjectName("rbEn");
    row->addWidget(m_rbDi);
    row->addWidget(m_rbEn);
    inner->addLayout(row);
    m_lInf =
        new QLabel(tr("(keeping the PPT animation, will make the file bigger and transfer slower)"), group);
    m_lInf->setObjectName("lInf");
    m_lInf->setWordWrap(true);
    inner->addWidget(m_lInf);
    column->addWidget(group);

    m_bBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, content);
    m_bBox->setObjectName("bBox");
    m_bBox->setFixedHeight(28);
    column->addWidget(m_bBox);
    setContentWidget(content, true);
}

void PPTAnimaSUI::slot_REckecked(bool checked)
{
    m_lInf->setVisible(checked);
}

void PPTAnimaSUI::slot_OK()
{
    // Stored before done(), so that code waiting for the result already reads the new value.
    getAppDataSaveFile()->setInt(AppData::pptanimas, m_rbEn->isChecked() ? 1 : 0);
    done(1);
}

void PPTAnimaSUI::slot_Cancel()
{
    // Cancelling writes 0 as well. A previously stored 1 is replaced, and the next dialog starts
    // with "Disable" checked.
    getAppDataSaveFile()->setInt(AppData::pptanimas, 0);
    done(0);
}
