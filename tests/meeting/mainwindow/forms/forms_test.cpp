// The generated forms against their tables: every named widget with its class, parent,
// limits, policy and source text, plus the behaviours the dialogs rely on.
#include "meeting/mainwindow/forms/ui_AboutForm.h"
#include "meeting/mainwindow/forms/ui_ExitDlg.h"
#include "meeting/mainwindow/forms/ui_FeedbackRes.h"
#include "meeting/mainwindow/forms/ui_HelpErrForm.h"
#include "meeting/mainwindow/forms/ui_MeidaPage.h"
#include "meeting/mainwindow/forms/ui_QAPage.h"
#include "meeting/mainwindow/forms/ui_bgMusicForm.h"
#include "meeting/mainwindow/forms/ui_confInfoPage.h"
#include "meeting/mainwindow/forms/ui_docsTabPage.h"
#include "meeting/mainwindow/forms/ui_menuForm.h"
#include "meeting/mainwindow/forms/ui_processLst.h"
#include "meeting/mainwindow/forms/ui_sysSettingForm.h"
#include "meeting/mainwindow/forms/ui_titlebar.h"
#include "meeting/portal/ui/ui_LanguageSel.h"
#include "meeting/portal/ui/ui_LoginDlg.h"
#include "meeting/widgets/ui_AutoExitMeetConfirmDlg.h"
#include "meeting/widgets/ui_autoStopMeetConfirm.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QSet>
#include <QTranslator>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

namespace {

struct FormCase {
    QString name;
    std::function<void(QWidget*)> setupUi;
    std::function<void(QWidget*)> retranslateUi;
};

template <class Form> FormCase formCase(const char* name)
{
    auto form = std::make_shared<Form>();
    return {QString::fromLatin1(name), [form](QWidget* w) { form->setupUi(w); },
            [form](QWidget* w) { form->retranslateUi(w); }};
}

std::vector<FormCase> allForms()
{
    return {formCase<Ui_AboutForm>("AboutForm"),
            formCase<Ui_AutoExitMeetConfirmDlg>("AutoExitMeetConfirmDlg"),
            formCase<Ui_autoStopMeetConfirm>("autoStopMeetConfirm"),
            formCase<Ui_confInfoPage>("confInfoPage"),
            formCase<Ui_bgMusicForm>("bgMusicForm"),
            formCase<Ui_ExitDlg>("ExitDlg"),
            formCase<Ui_LoginDlg>("LoginDlg"),
            formCase<Ui_docsTabPage>("docsTabPage"),
            formCase<Ui_HelpErrForm>("HelpErrForm"),
            formCase<Ui_FeedbackRes>("FeedbackRes"),
            formCase<Ui_LanguageSel>("LanguageSel"),
            formCase<Ui_menuForm>("menuForm"),
            formCase<Ui_MeidaPage>("MeidaPage"),
            formCase<Ui_processLst>("processLst"),
            formCase<Ui_QAPage>("QAPage"),
            formCase<Ui_titlebar>("titlebar"),
            formCase<Ui_sysSettingForm>("sysSettingForm")};
}

// Qt's own helper widgets (tab stacks, scroll bars, viewports) carry no name or a "qt_" one;
// a tab bar names its scroll buttons.
bool isFormWidget(const QWidget* w)
{
    return !w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")) &&
           !(w->parentWidget() && w->parentWidget()->inherits("QTabBar"));
}

QString namedParent(const QWidget* w)
{
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (isFormWidget(p)) {
            return p->objectName();
        }
    }
    return {};
}

QString sizeText(const QSize& s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

QString policyName(QSizePolicy::Policy p)
{
    switch (p) {
    case QSizePolicy::Fixed:
        return QStringLiteral("Fixed");
    case QSizePolicy::Minimum:
        return QStringLiteral("Minimum");
    case QSizePolicy::Maximum:
        return QStringLiteral("Maximum");
    case QSizePolicy::Preferred:
        return QStringLiteral("Preferred");
    case QSizePolicy::MinimumExpanding:
        return QStringLiteral("MinimumExpanding");
    case QSizePolicy::Expanding:
        return QStringLiteral("Expanding");
    case QSizePolicy::Ignored:
        return QStringLiteral("Ignored");
    }
    return {};
}

QString shownText(const QWidget* w)
{
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        return label->text();
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
        return button->text();
    }
    if (auto* box = qobject_cast<const QGroupBox*>(w)) {
        return box->title();
    }
    return {};
}

QString unescapeTable(QString text)
{
    text.replace(QLatin1String("\\n"), QLatin1String("\n"));
    text.replace(QLatin1String("\\\\"), QLatin1String("\\"));
    return text;
}

TEST(FormsTest, EveryFormBuildsTheWidgetTreeOfItsTable)
{
    for (const FormCase& form : allForms()) {
        SCOPED_TRACE(form.name.toStdString());
        QFile table(QString::fromUtf8(ZT_FORM_TREES_DIR) + QStringLiteral("/%1.txt").arg(form.name));
        ASSERT_TRUE(table.open(QIODevice::ReadOnly | QIODevice::Text));
        QWidget top;
        form.setupUi(&top);

        int rows = 0;
        while (!table.atEnd()) {
            const QString line = QString::fromUtf8(table.readLine()).chopped(1);
            const QStringList f = line.split(QLatin1Char('|'));
            ASSERT_EQ(f.size(), 7) << line.toStdString();
            ++rows;
            SCOPED_TRACE(f[0].toStdString());
            const QList<QWidget*> found = top.findChildren<QWidget*>(f[0]);
            ASSERT_EQ(found.size(), 1);
            const QWidget* w = found.first();
            EXPECT_TRUE(w->inherits(f[1].toLatin1().constData())) << w->metaObject()->className();
            EXPECT_EQ(namedParent(w), f[2] == form.name ? top.objectName() : f[2]);
            if (f[3] != QLatin1String("*")) {
                EXPECT_EQ(sizeText(w->minimumSize()), f[3]);
            }
            if (f[4] != QLatin1String("*")) {
                EXPECT_EQ(sizeText(w->maximumSize()), f[4]);
            }
            if (f[5] != QLatin1String("*")) {
                const QSizePolicy p = w->sizePolicy();
                EXPECT_EQ(policyName(p.horizontalPolicy()) + QLatin1Char('/') +
                              policyName(p.verticalPolicy()),
                          f[5]);
                EXPECT_EQ(p.horizontalStretch(), 0);
                EXPECT_EQ(p.verticalStretch(), 0);
            }
            if (f[6] != QLatin1String("*")) {
                EXPECT_EQ(shownText(w), unescapeTable(f[6]));
            }
        }
        int named = 0;
        for (QWidget* w : top.findChildren<QWidget*>()) {
            named += isFormWidget(w) ? 1 : 0;
        }
        EXPECT_EQ(named, rows) << "the form builds widgets its table does not list";
        if (named != rows) {
            for (QWidget* w : top.findChildren<QWidget*>()) {
                if (isFormWidget(w)) {
                    std::cerr << w->objectName().toStdString() << " ";
                }
            }
        }
    }
}

TEST(FormsTest, SetupKeepsAGivenNameAndNamesAnUnnamedWidgetAfterTheForm)
{
    for (const FormCase& form : allForms()) {
        SCOPED_TRACE(form.name.toStdString());
        QWidget unnamed;
        form.setupUi(&unnamed);
        EXPECT_EQ(unnamed.objectName(), form.name);

        QWidget named;
        named.setObjectName(QStringLiteral("Oid_WbDocTab"));
        form.setupUi(&named);
        EXPECT_EQ(named.objectName(), QStringLiteral("Oid_WbDocTab"));
    }
}

// Records which translation contexts the forms ask for.
class RecordingTranslator : public QTranslator {
  public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // Qt's own widgets and picture loading ask for their texts too.
        if (qstrcmp(context, "QIODevice") == 0 || qstrcmp(context, "QImageReader") == 0 ||
            qstrcmp(context, "QTabBar") == 0) {
            return {};
        }
        contexts.insert(QString::fromLatin1(context));
        sources.insert(QString::fromUtf8(source));
        return {};
    }
    bool isEmpty() const override { return false; }

    mutable QSet<QString> contexts;
    mutable QSet<QString> sources;
};

TEST(FormsTest, TextsAreTranslatedInTheFormsOwnContext)
{
    for (const FormCase& form : allForms()) {
        SCOPED_TRACE(form.name.toStdString());
        RecordingTranslator translator;
        QCoreApplication::installTranslator(&translator);
        translator.contexts.clear(); // the application asks for its own texts on installation
        QWidget top;
        form.setupUi(&top);
        QCoreApplication::removeTranslator(&translator);
        EXPECT_EQ(QStringList(translator.contexts.values()).join(QLatin1Char(',')).toStdString(),
                  form.name.toStdString());
    }
}

TEST(FormsTest, RetranslatingRestoresThePlaceholdersTheDialogsReplace)
{
    Ui_ExitDlg exitForm;
    QWidget exitTop;
    exitForm.setupUi(&exitTop);
    exitForm.stopBtn->setText(QStringLiteral("End the meeting"));
    exitForm.quitBtn->setText(QStringLiteral("Leave the meeting"));
    exitForm.retranslateUi(&exitTop);
    EXPECT_EQ(exitForm.stopBtn->text(), QStringLiteral("End the xxx"));
    EXPECT_EQ(exitForm.quitBtn->text(), QStringLiteral(" Leave the xxx"));

    Ui_processLst processForm;
    QWidget processTop;
    processForm.setupUi(&processTop);
    processForm.push_cancel->setText(QStringLiteral("Enter the meeting"));
    processForm.retranslateUi(&processTop);
    EXPECT_EQ(processForm.push_cancel->text(), QStringLiteral("Enter the xxx"));

    Ui_titlebar titleForm;
    QWidget titleTop;
    titleForm.setupUi(&titleTop);
    titleForm.title->setText(QStringLiteral("Meeting 78"));
    titleForm.retranslateUi(&titleTop);
    EXPECT_TRUE(titleForm.title->text().isEmpty());
    EXPECT_EQ(titleForm.titleRestoreBtn->toolTip(), QStringLiteral("Restoration"));

    Ui_AboutForm aboutForm;
    QWidget aboutTop;
    aboutForm.setupUi(&aboutTop);
    aboutForm.label_asn->setText(QStringLiteral("Parley"));
    aboutForm.label_ver->setText(QStringLiteral("Version: 7"));
    aboutForm.retranslateUi(&aboutTop);
    EXPECT_EQ(aboutForm.label_asn->text(), QStringLiteral("Product Name"));
    EXPECT_EQ(aboutForm.label_ver->text(), QStringLiteral("Version:"));

    Ui_docsTabPage docsForm;
    QWidget docsTop;
    docsForm.setupUi(&docsTop);
    docsForm.btnHome->setText(QStringLiteral("home"));
    docsForm.retranslateUi(&docsTop);
    EXPECT_TRUE(docsForm.btnHome->text().isEmpty());
}

// Lays the widget out at the given size, as a shown window would be.
void layOut(QWidget& top, QSize size)
{
    top.resize(size);
    if (top.layout()) {
        top.layout()->activate();
    }
    for (QLayout* l : top.findChildren<QLayout*>()) {
        l->activate();
    }
}

TEST(FormsTest, FixedAndFreeSizesFollowTheTables)
{
    struct Case {
        FormCase form;
        QSize asked;
        QSize expected;
    };
    const std::vector<Case> cases = {
        {formCase<Ui_AboutForm>("AboutForm"), {800, 600}, {400, 250}},
        {formCase<Ui_AutoExitMeetConfirmDlg>("AutoExitMeetConfirmDlg"), {10, 10}, {440, 105}},
        {formCase<Ui_autoStopMeetConfirm>("autoStopMeetConfirm"), {600, 400}, {395, 400}},
        {formCase<Ui_autoStopMeetConfirm>("autoStopMeetConfirm"), {300, 50}, {395, 100}},
        {formCase<Ui_bgMusicForm>("bgMusicForm"), {600, 700}, {420, 700}},
        {formCase<Ui_LoginDlg>("LoginDlg"), {100, 20}, {424, 90}},
        {formCase<Ui_HelpErrForm>("HelpErrForm"), {100, 100}, {700, 480}},
        {formCase<Ui_processLst>("processLst"), {900, 900}, {480, 300}},
        {formCase<Ui_sysSettingForm>("sysSettingForm"), {2000, 900}, {922, 440}},
        {formCase<Ui_sysSettingForm>("sysSettingForm"), {100, 100}, {520, 440}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form.name.toStdString());
        QWidget top;
        c.form.setupUi(&top);
        top.resize(c.asked);
        EXPECT_EQ(top.size(), c.expected);
    }
}

TEST(FormsTest, FixedRowsKeepTheirHeightWhateverTheFormsSize)
{
    Ui_confInfoPage info;
    QWidget infoTop;
    info.setupUi(&infoTop);
    info.confInfoBK2->show();
    layOut(infoTop, {845, 2000});
    EXPECT_EQ(info.explainRole->height(), 200);
    EXPECT_LE(info.confInfoBK1->height(), 115);
    EXPECT_EQ(info.widget_title1->height(), 22);
    EXPECT_FALSE(info.confinfo_dropBtn->isChecked());
    EXPECT_TRUE(info.confinfo_dropBtn->isCheckable());

    Ui_docsTabPage docs;
    QWidget docsTop;
    docs.setupUi(&docsTop);
    layOut(docsTop, {900, 1200});
    EXPECT_EQ(docs.wbTabBar->height(), 27);
    EXPECT_EQ(docs.btnHome->size(), QSize(24, 27));
    EXPECT_EQ(docs.wbPageContainer->currentIndex(), -1);
    EXPECT_EQ(docs.wbPageContainer->count(), 0);

    Ui_HelpErrForm help;
    QWidget helpTop;
    help.setupUi(&helpTop);
    layOut(helpTop, {1400, 900});
    EXPECT_EQ(help.widget_2->height(), 22);
    EXPECT_EQ(help.widget_4->height(), 24);
    EXPECT_GE(help.widget->width(), 160);
    EXPECT_GT(help.inputInformation->width(), 1000);

    Ui_FeedbackRes feedback;
    QWidget feedbackTop;
    feedback.setupUi(&feedbackTop);
    layOut(feedbackTop, {900, 200});
    EXPECT_EQ(feedback.pushButton->width(), 80);

    // Absolutely placed controls keep their place when the dialog grows.
    Ui_LoginDlg login;
    QWidget loginTop;
    login.setupUi(&loginTop);
    layOut(loginTop, {700, 300});
    EXPECT_EQ(login.progressBar->geometry(), QRect(36, 44, 367, 24));
    EXPECT_EQ(login.reConnBtn->geometry(), QRect(108, 45, 77, 22));

    Ui_sysSettingForm settings;
    QWidget settingsTop;
    settings.setupUi(&settingsTop);
    layOut(settingsTop, {922, 440});
    EXPECT_EQ(settings.linePath->geometry(), QRect(66, 100, 299, 25));
    EXPECT_EQ(settings.radioButton_o->geometry(), QRect(12, 78, 427, 19));
}

// The keyboard focus chain, restricted to the widgets a table names.
QStringList focusChain(QWidget* first, const QStringList& names)
{
    QStringList chain;
    QWidget* w = first;
    do {
        if (names.contains(w->objectName()) && !chain.contains(w->objectName())) {
            chain << w->objectName();
        }
        w = w->nextInFocusChain();
    } while (w != first);
    return chain;
}

TEST(FormsTest, FocusOrderFollowsTheTables)
{
    Ui_ExitDlg exitForm;
    QWidget exitTop;
    exitForm.setupUi(&exitTop);
    const QStringList exitOrder = {"stopBtn", "quitBtn", "ckSave", "okBtn", "cancelBtn"};
    EXPECT_EQ(focusChain(exitForm.stopBtn, exitOrder), exitOrder);

    Ui_autoStopMeetConfirm stopForm;
    QWidget stopTop;
    stopForm.setupUi(&stopTop);
    const QStringList stopOrder = {"cancelBtn", "stopMeetBtn", "iknowBtn", "leftMeetBtn"};
    EXPECT_EQ(focusChain(stopForm.cancelBtn, stopOrder), stopOrder);

    Ui_sysSettingForm settings;
    QWidget settingsTop;
    settings.setupUi(&settingsTop);
    // The tab widget carries its pages' controls along when it takes its place in the chain,
    // so the order holds within the audio run and within the run of the other pages.
    const QStringList audioRun = {
        "micAgc",   "cb_sysSoundEffect", "playTest", "micBoost",          "horizontalSlider",
        "linePath", "OpenDirBtn",        "playMic",  "audio_in_comboBox", "audio_out_comboBox"};
    EXPECT_EQ(focusChain(settings.micAgc, audioRun), audioRun);
    const QStringList pagesRun = {"vis_devs",        "vHDMode",         "vFPSMode",        "pd_VDeNoise",
                                  "pd_VDeInterlace", "pd_VMultiCamera", "pd_CameraList",   "pb_videoAdv",
                                  "radioButton_l",   "radioButton_m",   "radioButton_h",   "radioButton_h2",
                                  "radioButton_e",   "radioButton_o",   "dualDisplayCBox", "displayCombBox",
                                  "BrowseDirBtn"};
    EXPECT_EQ(focusChain(settings.vis_devs, pagesRun), pagesRun);
    const QStringList barRun = {"OnOk", "OnCancel", "tabWidCon"};
    EXPECT_EQ(focusChain(settings.OnOk, barRun), barRun);
}

TEST(FormsTest, SettingsFormPagesAndControlStates)
{
    Ui_sysSettingForm settings;
    QWidget top;
    settings.setupUi(&top);
    EXPECT_EQ(settings.tabWidCon->currentIndex(), 1);
    const QStringList pages = {"tabAudio", "tabVideo", "tabRecord", "tabFileSave", "tabDualDisplay"};
    const QStringList texts = {"Audio setting", "Video setting", "Record setting", "Path setting",
                               "Dual display setting"};
    ASSERT_EQ(settings.tabWidCon->count(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(settings.tabWidCon->widget(i)->objectName(), pages[i]);
        EXPECT_EQ(settings.tabWidCon->tabText(i), texts[i]);
    }
    EXPECT_EQ(settings.micAgc->layoutDirection(), Qt::RightToLeft);
    EXPECT_FALSE(settings.progressBar->isTextVisible());
    EXPECT_EQ(settings.horizontalSlider->tickPosition(), QSlider::TicksBelow);
    EXPECT_EQ(settings.vis_devs->sizeAdjustPolicy(), QComboBox::AdjustToContentsOnFirstShow);
    EXPECT_FALSE(settings.pd_CameraList->isWrapping());
    EXPECT_EQ(settings.vHDMode->count(), 0) << "the tab adds the definitions itself";
}

TEST(FormsTest, ExitAndInformationControlsTheDialogsRelyOn)
{
    Ui_ExitDlg exitForm;
    QWidget exitTop;
    exitForm.setupUi(&exitTop);
    EXPECT_FALSE(exitForm.exitSavePath->isEnabled());
    EXPECT_TRUE(exitForm.exitSavePath->isReadOnly());
    EXPECT_TRUE(exitForm.setBtn->isEnabled());
    EXPECT_TRUE(exitTop.windowTitle().isEmpty()) << "the exit dialog sets its own title";

    Ui_LanguageSel language;
    QWidget languageTop;
    language.setupUi(&languageTop);
    EXPECT_EQ(language.comboBox->count(), 0);

    Ui_confInfoPage info;
    QWidget infoTop;
    info.setupUi(&infoTop);
    EXPECT_FALSE(info.meetingStep->acceptRichText());
    EXPECT_FALSE(info.meetingStep->isReadOnly());
    EXPECT_FALSE(info.meetingStep->openLinks());
    EXPECT_EQ(info.meetingInfo->contextMenuPolicy(), Qt::NoContextMenu);

    // Formatted text pasted into the agenda arrives plain.
    auto* mime = new QMimeData;
    mime->setHtml(QStringLiteral("<b>bold</b> <a href=\"http://example.invalid/\">link</a>"));
    mime->setText(QStringLiteral("bold link"));
    QApplication::clipboard()->setMimeData(mime);
    info.meetingStep->clear();
    info.meetingStep->paste();
    EXPECT_EQ(info.meetingStep->toPlainText(), QStringLiteral("bold link"));
    EXPECT_FALSE(info.meetingStep->toHtml().contains(QLatin1String("href")));
    EXPECT_FALSE(info.meetingStep->toHtml().contains(QLatin1String("font-weight:700")));

    Ui_menuForm menu;
    QWidget menuTop;
    menu.setupUi(&menuTop);
    EXPECT_EQ(menu.cancelMic->iconSize(), QSize(32, 32));
    EXPECT_EQ(menu.stopMic->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(menu.reqMic->text(), QStringLiteral("Request \nto speak"));
    EXPECT_TRUE(menu.label->font().bold());
}

} // namespace
