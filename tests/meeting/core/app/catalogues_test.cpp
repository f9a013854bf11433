// The text catalogues: what the build ships beside the program turns the run's texts into
// the chosen language, and no translation loses a placeholder its text is filled through.
#include "meeting/core/app/MeetingApp.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace catalogues_test {

QString shippedFolder()
{
    return QCoreApplication::applicationDirPath() + "/Res/";
}

QString tr(const char* context, const char* source)
{
    return QCoreApplication::translate(context, source);
}

TEST(Catalogues, ChineseTurnsTheRunsWindowsChinese)
{
    MeetingApp app;
    // Qt's own catalogue ships beside the program's: nothing is missing.
    ASSERT_EQ(app.installTranslations("zh_CN", shippedFolder()), 0);
    const struct {
        const char* context;
        const char* source;
        const char* chinese;
    } cases[] = {
        {"LoginDlg", "Logining in the %1...", "正在登录%1..."},
        {"LoginDlg", "Relogin", "重新登录"},
        {"UIBusinessMgr", "Meeting", "会议"},
        {"ExitDlg", "Logining failed", "登录失败"},
        {"titlebar", "Minimize", "最小化"},
        {"ActionMgr", "Whiteboard", "白板"},
        {"menuForm", "Help", "帮助"},
        {"MemberUI", "Joined the", "加入了"},
        {"StatusBar_Normal", "System message:", "系统消息："},
        {"meetingMainDlg", "Connection to the %1 lost, reconnecting...", "与%1的连接已断开，正在重新连接..."},
        // Qt's own: the file dialogs' labels and the standard buttons.
        {"QFileDialog", "File &name:", "文件名称(&N)："},
        {"QPlatformTheme", "Cancel", "取消"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tr(c.context, c.source), QString::fromUtf8(c.chinese)) << c.context << " " << c.source;
}

// The pages users met half in English: chat, questions, notices, roll call, invitations,
// the net disk and the whiteboard, sentences that carry a role word inside, every
// reason the shared film gives when a file cannot be played, and a proxy's refusals.
TEST(Catalogues, ChineseCoversThePagesWholeSentencesIncluded)
{
    MeetingApp app;
    app.installTranslations("zh_CN", shippedFolder());
    const struct {
        const char* context;
        const char* source;
        const char* chinese;
    } cases[] = {
        {"IMUI", "System message", "系统消息"},
        {"IMUI", "Send(&s)", "发送(&s)"},
        {"nRealTimeComUI", "Unanswered(%1)", "未回答(%1)"},
        {"logQuesUi", "Your question will be submitted to %1, %2, %3.", "您的问题将提交给%1、%2、%3。"},
        {"NoticeClass", "Broadcast", "发布"},
        {"NotifyWidget", "I know!", "我知道了！"},
        {"CRollCallDlgClass", "Responded number:", "已签到人数："},
        {"callInvite", "Call selected number", "呼叫选中的号码"},
        {"InviteePage", "Address book", "通讯录"},
        {"FileShareViewLib", "Shared files", "共享文件"},
        {"BoardEditToolBar", "Allow for marking", "允许标注"},
        {"BoardEditToolBar", "Only the creator, %1, %2 can mark", "只有创建者、%1和%2可以标注"},
        {"MediaShareUI", "There is no media sharing currently!", "当前没有媒体共享！"},
        {"MediaShareUI", "Only the %1 can start media", "只有%1可以开始媒体共享"},
        {"QObject", "You can click here to close or open the microphone!",
         "您可以点击这里打开或关闭麦克风！"},
        {"KFileDecoders", "Open the file failed!", "打开文件失败！"},
        {"KFileDecoders", "File format is incorrect!", "文件格式不正确！"},
        {"KFileDecoders", "Unsupported file formats!", "不支持的文件格式！"},
        {"KFileDecoders", "Open the video decoder failed!", "打开视频解码器失败！"},
        {"KFileDecoders", "Open the audio decoder failed!", "打开音频解码器失败！"},
        {"KFileDecoders", "An exception is encountered when decoding files!", "解码文件时遇到异常！"},
        // A proxy's refusals, named where the user meets them: the proxy test, the login
        // and the meeting window's network page.
        {"advSetting", "The proxy %1 cannot be reached: %2 (error %3).",
         "无法连接到代理服务器 %1：%2（错误码 %3）。"},
        {"advSetting",
         "The proxy refuses tunnels to %1 (status %2), so the meeting's media link needs that port "
         "allowed by the proxy's CONNECT rules.",
         "代理服务器拒绝建立到 %1 的隧道（状态码 %2），因此会议的媒体连接需要在代理服务器的 CONNECT "
         "规则中允许该端口。"},
        {"httpCmdMgr",
         "The proxy %1 refused the tunnel to %2 (status %3). The proxy's CONNECT rules must allow that port; "
         "check the proxy in Advanced Settings.",
         "代理服务器 %1 拒绝了到 %2 的隧道（状态码 %3）。代理服务器的 CONNECT "
         "规则必须允许该端口；请在“高级设置”中检查代理服务器。"},
        {"UPingStatePage",
         "The proxy %1 refused the media link to %2 (status %3): its CONNECT rules must allow that port.",
         "代理服务器 %1 拒绝了到 %2 的媒体连接（状态码 %3）：它的 CONNECT 规则必须允许该端口。"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tr(c.context, c.source), QString::fromUtf8(c.chinese)) << c.context << " " << c.source;
}

TEST(Catalogues, EnglishMendsTheTextsThatNeedASpace)
{
    MeetingApp app;
    ASSERT_EQ(app.installTranslations("en_US", shippedFolder()), 0);
    EXPECT_EQ(tr("MemberUI", "Joined the") + "Meeting", "Joined the Meeting");
    EXPECT_EQ(tr("MemberUI", "Re-logined to this") + "Meeting", "Re-logined to this Meeting");
    EXPECT_EQ(tr("LoginDlg", "Relogin"), "Relogin") << "everything else stays as written";
}

// The placeholders of a text, "%1" to "%9", with how often each occurs.
QMap<QString, int> placeholders(const QString& text)
{
    QMap<QString, int> found;
    static const QRegularExpression marker("%[1-9]");
    for (auto it = marker.globalMatch(text); it.hasNext();)
        ++found[it.next().captured()];
    return found;
}

TEST(Catalogues, EveryTranslationKeepsItsPlaceholders)
{
    const QString meeting = QString::fromUtf8(ZT_CATALOGUE_DIR);
    for (const QString& file : {meeting + "/Parley_zh_CN.ts", meeting + "/Parley_en_US.ts",
                                QString::fromUtf8(ZT_CONSOLE_CATALOGUE_DIR) + "/Telcon_zh_CN.ts"}) {
        QFile ts(file);
        ASSERT_TRUE(ts.open(QIODevice::ReadOnly)) << file.toStdString();
        QXmlStreamReader xml(&ts);
        QString context;
        QString source;
        int finished = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("name")) {
                context = xml.readElementText();
            } else if (xml.name() == QLatin1String("source")) {
                source = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                const bool unfinished = xml.attributes().value("type") == QLatin1String("unfinished");
                const QString translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                if (unfinished || translation.isEmpty())
                    continue;
                ++finished;
                EXPECT_EQ(placeholders(translation), placeholders(source))
                    << file.toStdString() << " " << context.toStdString() << ": " << source.toStdString();
            }
        }
        EXPECT_FALSE(xml.hasError()) << file.toStdString() << ": " << xml.errorString().toStdString();
        EXPECT_GT(finished, 0) << file.toStdString();
    }
}

} // namespace catalogues_test
