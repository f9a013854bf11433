<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CmdHelpDlg</name>
    <message>
        <source>&lt;p style=&quot;margin:0px;&quot;&gt;&lt;span style=&quot;font-weight:600;&quot;&gt;matters need attention:&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;1* Too many people speaking at the same time may introduce a lot noise ,please control the number of open microphone not more than three;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;br /&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;2* The host can initiate mute all when the noise is serious in the meeting ,close all microphones exception yourself;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;br /&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;3* In order to attain the first one, participants can press * 6 to mute, press * 6 to apply to speak again;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;br /&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;4* Using a hands-free will introduce more noise, please try to avoid;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;br /&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;5* The participants in the same room phone too close can produce echo, please keep in a little distance&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;br /&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;6* Please try to choose a quiet environment to attend the meeting;&lt;/p&gt;</source>
        <translation>&lt;p style=&quot;margin:0px;&quot;&gt;&lt;span style=&quot;font-weight:600;&quot;&gt;注意事项：&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;1* 同时发言的人太多可能引入很多噪音，请把打开的麦克风控制在三个以内；&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;br /&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;2* 会议中噪音严重时，主持人可以发起全体静音，关闭除自己以外的所有麦克风；&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;br /&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;3* 为做到第一点，参会者可以按 * 6 静音，再按 * 6 重新申请发言；&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;br /&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;4* 使用免提会引入更多噪音，请尽量避免；&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;br /&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;5* 同一房间参会者的电话离得太近会产生回声，请保持一定距离&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;br /&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;6* 请尽量选择安静的环境参加会议；&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p style=&quot;margin:0px;&quot;&gt;&lt;span style=&quot;font-size:12px; font-weight:600;&quot;&gt;The step of start a meeting:&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;span style=&quot;font-size:12px; font-weight:600;&quot;&gt;&lt;br /&gt;&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;span style=&quot;font-size:12px;&quot;&gt;Step 1: Add members to participating list. You can search from contact list, or add members manually.&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;span style=&quot;font-size:12px;&quot;&gt;Step 2: Choose the conference host from the drop-down list box.&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;span style=&quot;font-size:12px;&quot;&gt;Step 3: Click&lt;/span&gt;&lt;span style=&quot;font-size:12px; color:#aa0000;&quot;&gt; began to call &lt;/span&gt;&lt;span style=&quot;font-size:12px;&quot;&gt;button to begin the meeting.&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;span style=&quot;font-size:12px;&quot;&gt;&lt;br /&gt;&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;span style=&quot;font-size:12px;&quot;&gt;&lt;br /&gt;&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;span style=&quot;font-size:12px; font-weight:600;&quot;&gt;Phone buttons instructions:&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;span style=&quot;font-size:12px; font-weight:600;&quot;&gt;&lt;br /&gt;&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;span style=&quot;font-size:12px;&quot;&gt;*1:Listen to operating function tip &lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;span style=&quot;font-size:12px;&quot;&gt;*2:Broadcast the roll call of meeting(report the current number of the meeting to everyone )&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;span style=&quot;font-size:12px;&quot;&gt;*3:To listen the roll call alone(report the current number of the meeting to yourself)&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;span style=&quot;font-size:12px;&quot;&gt;*4:Mute all attendees(mute all attendees except the host, and broadcast &amp;quot;the meeting has been muted&amp;quot;)&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;span style=&quot;font-size:12px; color:#aa0000;&quot;&gt;*6:Switch yourself mute state&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;span style=&quot;font-size:12px;&quot;&gt;*7:Switch the meeting lock state&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;span style=&quot;font-size:12px;&quot;&gt;*9:Switch record state(not realize right now)&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;span style=&quot;font-size:12px;&quot;&gt;&lt;br /&gt;&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;span style=&quot;font-size:12px;&quot;&gt;The host have all rights, general attendees have the rights of  *1, *3, *6  only.&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;span style=&quot;font-size:12px;&quot;&gt;&lt;br /&gt;&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;span style=&quot;font-size:12px;&quot;&gt;&lt;br /&gt;&lt;/span&gt;&lt;/p&gt;</source>
        <translation>&lt;p style=&quot;margin:0px;&quot;&gt;&lt;span style=&quot;font-size:12px; font-weight:600;&quot;&gt;开始会议的步骤：&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;span style=&quot;font-size:12px; font-weight:600;&quot;&gt;&lt;br /&gt;&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;span style=&quot;font-size:12px;&quot;&gt;第1步：把成员添加到参会列表。可以从联系人列表中搜索，也可以手动添加成员。&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;span style=&quot;font-size:12px;&quot;&gt;第2步：从下拉列表框中选择会议主持人。&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;span style=&quot;font-size:12px;&quot;&gt;第3步：点击&lt;/span&gt;&lt;span style=&quot;font-size:12px; color:#aa0000;&quot;&gt;“开始呼叫”&lt;/span&gt;&lt;span style=&quot;font-size:12px;&quot;&gt;按钮开始会议。&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;span style=&quot;font-size:12px;&quot;&gt;&lt;br /&gt;&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;span style=&quot;font-size:12px;&quot;&gt;&lt;br /&gt;&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;span style=&quot;font-size:12px; font-weight:600;&quot;&gt;电话按键说明：&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;span style=&quot;font-size:12px; font-weight:600;&quot;&gt;&lt;br /&gt;&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;span style=&quot;font-size:12px;&quot;&gt;*1：收听操作功能提示 &lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;span style=&quot;font-size:12px;&quot;&gt;*2：广播会议点名（向所有人报告会议当前人数）&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;span style=&quot;font-size:12px;&quot;&gt;*3：单独收听点名（向自己报告会议当前人数）&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;span style=&quot;font-size:12px;&quot;&gt;*4：全体静音（把除主持人以外的所有参会者静音，并广播&amp;quot;会议已静音&amp;quot;）&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;span style=&quot;font-size:12px; color:#aa0000;&quot;&gt;*6：切换自己的静音状态&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;span style=&quot;font-size:12px;&quot;&gt;*7：切换会议锁定状态&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;span style=&quot;font-size:12px;&quot;&gt;*9：切换录音状态（暂未实现）&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;span style=&quot;font-size:12px;&quot;&gt;&lt;br /&gt;&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;span style=&quot;font-size:12px;&quot;&gt;主持人拥有全部权限，普通参会者只有 *1、*3、*6 的权限。&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;span style=&quot;font-size:12px;&quot;&gt;&lt;br /&gt;&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px;&quot;&gt;&lt;span style=&quot;font-size:12px;&quot;&gt;&lt;br /&gt;&lt;/span&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>HelpInfDlg</name>
    <message>
        <source>Help information</source>
        <translation>帮助信息</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>The %1 has been locked, someone entered the %2 failed!</source>
        <translation>%1已锁定，有人进入%2失败！</translation>
    </message>
    <message>
        <source>There is not enough seats, someone entered the %1 failed!</source>
        <translation>座位不足，有人进入%1失败！</translation>
    </message>
    <message>
        <source>Enterprise has insufficient account balance, someone entered the %1 failed!</source>
        <translation>企业帐户余额不足，有人进入%1失败！</translation>
    </message>
    <message>
        <source>Enterprise has insufficient account balance, The phone has been hung up!</source>
        <translation>企业帐户余额不足，电话已被挂断！</translation>
    </message>
    <message>
        <source>You can turn off the &quot;Play the entrance and exit prompt tone&quot; here.</source>
        <translation>您可以在这里关闭“播放进入和退出提示音”。</translation>
    </message>
    <message>
        <source>You can click here to call the %1 and start the %2!</source>
        <translation>您可以点击这里呼叫%1并开始%2！</translation>
    </message>
    <message>
        <source>You can add attendees by entering their numbers here!</source>
        <translation>您可以在这里输入号码添加参会者！</translation>
    </message>
    <message>
        <source>except calling out, you can also call the dial-in number and enter the password to join the %1!</source>
        <translation>除了外呼，您还可以拨打接入号码并输入密码加入%1！</translation>
    </message>
    <message>
        <source>You can find the recording download link in the %1 information of web %2 list.</source>
        <translation>您可以在网站%2列表的%1信息中找到录制的下载链接。</translation>
    </message>
    <message>
        <source>Your %1 attendance is too many, to avoid affect %2 speech, has closed enter, exit prompt tone, if necessary you can also manually opened</source>
        <translation>您的%1参会人数过多，为避免影响%2发言，已关闭进入、退出提示音，如有需要也可以手动打开</translation>
    </message>
</context>
<context>
    <name>StatusBar</name>
    <message>
        <source>System message:</source>
        <translation>系统消息：</translation>
    </message>
</context>
<context>
    <name>meetingMainDlg</name>
    <message>
        <source>meeting room</source>
        <translation>会议室</translation>
    </message>
</context>
<context>
    <name>telcon::AboutDlg</name>
    <message>
        <source>About the meeting</source>
        <translation>关于会议</translation>
    </message>
</context>
<context>
    <name>telcon::CmdHelpDlg</name>
    <message>
        <source>Operating instructions</source>
        <translation>操作说明</translation>
    </message>
    <message>
        <source>no longer show up automatically next time</source>
        <translation>下次不再自动显示</translation>
    </message>
</context>
<context>
    <name>telcon::ConfInfo</name>
    <message>
        <source> Meeting control</source>
        <translation> 会议控制</translation>
    </message>
    <message>
        <source>Account information</source>
        <translation>帐户信息</translation>
    </message>
    <message>
        <source>00:00:00 later start to call automatically</source>
        <translation>00:00:00后开始自动呼叫</translation>
    </message>
    <message>
        <source>Cancel the automatic call</source>
        <translation>取消自动呼叫</translation>
    </message>
    <message>
        <source>Play the entrance and exit tone</source>
        <translation>播放进入和退出提示音</translation>
    </message>
    <message>
        <source>If checked, it will play a tone in the member enters and leaves</source>
        <translation>勾选后，成员进入和离开时将播放提示音</translation>
    </message>
    <message>
        <source>End the meeting as host hang up</source>
        <translation>主持人挂机时结束会议</translation>
    </message>
    <message>
        <source>If checked, the meeting will auto end when host hang up the phone.</source>
        <translation>勾选后，主持人挂断电话时会议将自动结束。</translation>
    </message>
    <message>
        <source>Allow speaking when members enter</source>
        <translation>成员进入时允许发言</translation>
    </message>
    <message>
        <source>If check, allow speaking as attendees join.</source>
        <translation>勾选后，参会者加入时允许发言。</translation>
    </message>
    <message>
        <source>Automatic accept speaking request</source>
        <translation>自动接受发言申请</translation>
    </message>
    <message>
        <source>Participants can get speaking right by press *6 in the telephone keypad when checked, otherwise need to wait for your approval.</source>
        <translation>勾选后，参会者在电话键盘上按*6即可获得发言权，否则需要等待您的批准。</translation>
    </message>
    <message>
        <source>Send message if call failed</source>
        <translation>呼叫失败时发送短信</translation>
    </message>
    <message>
        <source>If checked, the system will send SMS to invitees when call invitation fails</source>
        <translation>勾选后，呼叫邀请失败时系统将向受邀者发送短信</translation>
    </message>
    <message>
        <source>Mute all</source>
        <translation>全体静音</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>锁定</translation>
    </message>
    <message>
        <source>Call the roll</source>
        <translation>点名</translation>
    </message>
    <message>
        <source>Background music</source>
        <translation>背景音乐</translation>
    </message>
    <message>
        <source>Start record</source>
        <translation>开始录制</translation>
    </message>
    <message>
        <source>Memo</source>
        <translation>备忘录</translation>
    </message>
    <message>
        <source>Instructions</source>
        <translation>使用说明</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>%1 days</source>
        <translation>%1天</translation>
    </message>
    <message>
        <source>memo.txt</source>
        <translation>备忘录.txt</translation>
    </message>
    <message>
        <source>Host number:</source>
        <translation>主持人号码：</translation>
    </message>
    <message>
        <source>Meeting ID:</source>
        <translation>会议号：</translation>
    </message>
    <message>
        <source>Created by:</source>
        <translation>创建者：</translation>
    </message>
    <message>
        <source>Call number:</source>
        <translation>接入号码：</translation>
    </message>
    <message>
        <source>Meeting password:</source>
        <translation>会议密码：</translation>
    </message>
    <message>
        <source>Host password:</source>
        <translation>主持人密码：</translation>
    </message>
    <message>
        <source>Start time:</source>
        <translation>开始时间：</translation>
    </message>
    <message>
        <source>The meeting is processing...</source>
        <translation>会议进行中...</translation>
    </message>
    <message>
        <source>Waiting the host to join</source>
        <translation>等待主持人加入</translation>
    </message>
    <message>
        <source> later start to call automatically</source>
        <translation>后开始自动呼叫</translation>
    </message>
    <message>
        <source>Stop%1</source>
        <translation>停止%1</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>解锁</translation>
    </message>
    <message>
        <source>Stop record</source>
        <translation>停止录音</translation>
    </message>
    <message>
        <source>Disconnected, please relogin in...</source>
        <translation>连接已断开，请重新登录...</translation>
    </message>
    <message>
        <source>Canceling...</source>
        <translation>正在取消...</translation>
    </message>
    <message>
        <source>Cancel the countdown failure.</source>
        <translation>取消倒计时失败。</translation>
    </message>
    <message>
        <source>Operating failure</source>
        <translation>操作失败</translation>
    </message>
    <message>
        <source>Lock the meeting failure.</source>
        <translation>锁定会议失败。</translation>
    </message>
    <message>
        <source>Unlock the meeting failure.</source>
        <translation>解锁会议失败。</translation>
    </message>
    <message>
        <source>Lock the meeting</source>
        <translation>锁定会议</translation>
    </message>
    <message>
        <source>Unlock the meeting</source>
        <translation>解锁会议</translation>
    </message>
    <message>
        <source>The meeting status changes to &quot;%1&quot;.</source>
        <translation>会议状态变为“%1”。</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Change the opetion failure.</source>
        <translation>修改选项失败。</translation>
    </message>
    <message>
        <source>Administrator have muted all the attendees</source>
        <translation>管理员已将所有参会者静音</translation>
    </message>
    <message>
        <source>You can find the recording download link in 
the meeting information of web meeting list.</source>
        <translation>您可以在网站会议列表的
会议信息中找到录音的下载链接。</translation>
    </message>
    <message>
        <source>Download web</source>
        <translation>下载网站</translation>
    </message>
    <message>
        <source>The meeting record started!</source>
        <translation>会议录音已开始！</translation>
    </message>
    <message>
        <source>The meeting record stoped!</source>
        <translation>会议录音已停止！</translation>
    </message>
    <message>
        <source>Start the meeting recording failure!(%1)</source>
        <translation>开始会议录音失败！（%1）</translation>
    </message>
    <message>
        <source>Stop the meeting recording failure!(%1)</source>
        <translation>停止会议录音失败！（%1）</translation>
    </message>
    <message>
        <source>The meeting has been locked, &quot;%1&quot; entered the meeting failed!</source>
        <translation>会议已锁定，“%1”进入会议失败！</translation>
    </message>
    <message>
        <source>There is not enough seats, &quot;%1&quot; entered the meeting failed!</source>
        <translation>座位不足，“%1”进入会议失败！</translation>
    </message>
    <message>
        <source>Enterprise has insufficient account balance, &apos;%1&apos; entered the meeting failed!</source>
        <translation>企业帐户余额不足，“%1”进入会议失败！</translation>
    </message>
    <message>
        <source>Enterprise has insufficient account balance &lt;a href=&quot;http://%1&quot;&gt;Recharge&lt;/a&gt; , &apos;%2&apos; entered the meeting failed!</source>
        <translation>企业帐户余额不足&lt;a href=&quot;http://%1&quot;&gt;充值&lt;/a&gt;，“%2”进入会议失败！</translation>
    </message>
</context>
<context>
    <name>telcon::ContactPage</name>
    <message>
        <source>Search with nickname or phone number</source>
        <translation>按昵称或电话号码搜索</translation>
    </message>
    <message>
        <source>Maintain Contact</source>
        <translation>维护联系人</translation>
    </message>
    <message>
        <source>Add to meeting   </source>
        <translation>添加到会议   </translation>
    </message>
    <message>
        <source>Cancel the selected</source>
        <translation>取消选择</translation>
    </message>
    <message>
        <source>Public contacts</source>
        <translation>公共联系人</translation>
    </message>
    <message>
        <source>Personal contacts</source>
        <translation>个人联系人</translation>
    </message>
    <message>
        <source>Users</source>
        <translation>用户</translation>
    </message>
    <message>
        <source>History</source>
        <translation>历史</translation>
    </message>
    <message>
        <source>Unknowed contacts</source>
        <translation>未知联系人</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Has not chosen any contact.</source>
        <translation>尚未选择任何联系人。</translation>
    </message>
</context>
<context>
    <name>telcon::ContactTreeWidget</name>
    <message>
        <source>Nickname</source>
        <translation>昵称</translation>
    </message>
    <message>
        <source>Department</source>
        <translation>部门</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>职位</translation>
    </message>
    <message>
        <source>Telephone</source>
        <translation>电话</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Add members to participating list</source>
        <translation>把成员添加到参会列表</translation>
    </message>
    <message>
        <source>Call this member</source>
        <translation>呼叫此成员</translation>
    </message>
</context>
<context>
    <name>telcon::ExitDlg</name>
    <message>
        <source>As long time with no operation, the meeting ends automatically!</source>
        <translation>由于长时间没有操作，会议自动结束！</translation>
    </message>
    <message>
        <source>Network anomalies, the meeting ends automatically!</source>
        <translation>网络异常，会议自动结束！</translation>
    </message>
    <message>
        <source>The host hung up the phone, the meeting ends automatically!</source>
        <translation>主持人挂断了电话，会议自动结束！</translation>
    </message>
    <message>
        <source>The meeting is over.</source>
        <translation>会议已结束。</translation>
    </message>
    <message>
        <source>The meeting is ended by &quot;%1&quot;.</source>
        <translation>会议已被“%1”结束。</translation>
    </message>
    <message>
        <source>Leave the meeting</source>
        <translation>离开会议</translation>
    </message>
    <message>
        <source>Please select your operation:</source>
        <translation>请选择您的操作：</translation>
    </message>
    <message>
        <source>Are you sure, you wanna leave this meeting?</source>
        <translation>确定要离开本次会议吗？</translation>
    </message>
    <message>
        <source>End the meeting</source>
        <translation>结束会议</translation>
    </message>
    <message>
        <source>Are you sure, you wanna end this meeting?</source>
        <translation>确定要结束本次会议吗？</translation>
    </message>
    <message>
        <source>The meeting is alread over</source>
        <translation>会议已经结束</translation>
    </message>
    <message>
        <source>You have been invited out the meeting.</source>
        <translation>您已被请出会议。</translation>
    </message>
    <message>
        <source>Your account are logining in elsewhere, you are forced to exit!</source>
        <translation>您的账号已在别处登录，您被迫退出！</translation>
    </message>
    <message>
        <source>Please don&apos;t use the same account login meeting, others can exit the web account, use meeting entrance links!</source>
        <translation>请不要用同一帐号登录会议，其他人可以退出网站帐号，使用会议入口链接！</translation>
    </message>
    <message>
        <source>Sorry, there is not enough seats, please contact the Host of the meeting!</source>
        <translation>抱歉，座位不足，请联系会议主持人！</translation>
    </message>
    <message>
        <source>Logining failed</source>
        <translation>登录失败</translation>
    </message>
    <message>
        <source>Reason:</source>
        <translation>原因：</translation>
    </message>
    <message>
        <source>As long time with no operation,  your program has been disconnected with the meeting!</source>
        <translation>由于长时间没有操作，您的程序已与会议断开连接！</translation>
    </message>
    <message>
        <source>Please select the operation:</source>
        <translation>请选择操作：</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Ending the meeting failed!(%1), exit whether or not ?</source>
        <translation>结束会议失败！（%1），是否退出？</translation>
    </message>
</context>
<context>
    <name>telcon::InvitePage</name>
    <message>
        <source>Nickname</source>
        <translation>昵称</translation>
    </message>
    <message>
        <source>Mobile or fixed-line(extension with &quot;-&quot;)</source>
        <translation>手机或固定电话（分机号用“-”）</translation>
    </message>
    <message>
        <source>Add +</source>
        <translation>添加 +</translation>
    </message>
    <message>
        <source>Department</source>
        <translation>部门</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>职位</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>号码</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Call all</source>
        <translation>全部呼叫</translation>
    </message>
    <message>
        <source>Remove all</source>
        <translation>全部移除</translation>
    </message>
    <message>
        <source>Select the meeting host:</source>
        <translation>选择会议主持人：</translation>
    </message>
    <message>
        <source>Begin to call</source>
        <translation>开始呼叫</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>stop calling</source>
        <translation>停止呼叫</translation>
    </message>
    <message>
        <source>Phone number cannot be blank.</source>
        <translation>电话号码不能为空。</translation>
    </message>
    <message>
        <source>This telephone user is in the invitation list already.</source>
        <translation>该电话用户已在邀请列表中。</translation>
    </message>
    <message>
        <source>This telephone user is in the in the meeting already.</source>
        <translation>该电话用户已在会议中。</translation>
    </message>
    <message>
        <source>This telephone user is in the meeting already.</source>
        <translation>该电话用户已在会议中。</translation>
    </message>
    <message>
        <source>Phone number cannot be blank</source>
        <translation>电话号码不能为空</translation>
    </message>
    <message>
        <source>Please select the host.</source>
        <translation>请选择主持人。</translation>
    </message>
    <message>
        <source>Beginning of the call(host number:%1)...</source>
        <translation>开始呼叫（主持人号码：%1）...</translation>
    </message>
    <message>
        <source>To start the call fails!(reason:%1)</source>
        <translation>开始呼叫失败！（原因：%1）</translation>
    </message>
    <message>
        <source>Setting host number (%1) failure!</source>
        <translation>设置主持人号码（%1）失败！</translation>
    </message>
    <message>
        <source>Calling the host failure!</source>
        <translation>呼叫主持人失败！</translation>
    </message>
    <message>
        <source>Invite &quot;%1&quot; failed, errinfo:%2</source>
        <translation>邀请“%1”失败，错误信息：%2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; nickname is changed to: &quot;%2&quot;.</source>
        <translation>“%1”的昵称已改为：“%2”。</translation>
    </message>
    <message>
        <source>Change nickname failure</source>
        <translation>修改昵称失败</translation>
    </message>
    <message>
        <source>Failed to change the user %1(%2) nickname.</source>
        <translation>修改用户%1（%2）的昵称失败。</translation>
    </message>
    <message>
        <source>Hung up member &quot;%1&quot; failure!</source>
        <translation>挂断成员“%1”失败！</translation>
    </message>
    <message>
        <source>Calling the host canceled!</source>
        <translation>已取消呼叫主持人！</translation>
    </message>
    <message>
        <source>There is no member in the list.</source>
        <translation>列表中没有成员。</translation>
    </message>
    <message>
        <source>Change nickname</source>
        <translation>修改昵称</translation>
    </message>
    <message>
        <source>New nickname:</source>
        <translation>新昵称：</translation>
    </message>
    <message>
        <source>Nickname cannot be empty.</source>
        <translation>昵称不能为空。</translation>
    </message>
    <message>
        <source>Nicknames cannot exceed 30 characters in length.</source>
        <translation>昵称长度不能超过30个字符。</translation>
    </message>
</context>
<context>
    <name>telcon::InviteTableWidget</name>
    <message>
        <source>(Host)</source>
        <translation>（主持人）</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Hang up </source>
        <translation>挂断 </translation>
    </message>
    <message>
        <source>Calling</source>
        <translation>呼叫</translation>
    </message>
</context>
<context>
    <name>telcon::LoginLib</name>
    <message>
        <source>Connection to the server failed</source>
        <translation>连接服务器失败</translation>
    </message>
    <message>
        <source>No access server information</source>
        <translation>没有接入服务器信息</translation>
    </message>
    <message>
        <source>Failed to detect access server</source>
        <translation>探测接入服务器失败</translation>
    </message>
    <message>
        <source>No access server avalible</source>
        <translation>没有可用的接入服务器</translation>
    </message>
    <message>
        <source>There is not enough seats</source>
        <translation>没有足够的席位</translation>
    </message>
    <message>
        <source>Connection to the access server failed</source>
        <translation>连接接入服务器失败</translation>
    </message>
    <message>
        <source>No server avalible</source>
        <translation>没有可用的服务器</translation>
    </message>
</context>
<context>
    <name>telcon::MemberList</name>
    <message>
        <source>Member List</source>
        <translation>成员列表</translation>
    </message>
    <message>
        <source>Identity</source>
        <translation>身份</translation>
    </message>
    <message>
        <source>Nickname</source>
        <translation>昵称</translation>
    </message>
    <message>
        <source>Department</source>
        <translation>部门</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>职位</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>号码</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Cancel the mute</source>
        <translation>取消静音</translation>
    </message>
    <message>
        <source>Approve the speak request</source>
        <translation>批准发言申请</translation>
    </message>
    <message>
        <source>Phone mute </source>
        <translation>电话静音 </translation>
    </message>
    <message>
        <source>Reject the speak request</source>
        <translation>拒绝发言申请</translation>
    </message>
    <message>
        <source>Change the nickname</source>
        <translation>修改昵称</translation>
    </message>
    <message>
        <source>Setting as host</source>
        <translation>设为主持人</translation>
    </message>
    <message>
        <source>Hang up </source>
        <translation>挂断 </translation>
    </message>
    <message>
        <source>Invite out</source>
        <translation>请出会议</translation>
    </message>
    <message>
        <source>Member list(%1)</source>
        <translation>成员列表(%1)</translation>
    </message>
    <message>
        <source>Prompt information</source>
        <translation>提示信息</translation>
    </message>
    <message>
        <source>&quot;%1&quot; joined in the meeting.</source>
        <translation>“%1”加入了会议。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was invited out the meeting.</source>
        <translation>“%1”被请出了会议。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; left the meeting.</source>
        <translation>“%1”离开了会议。</translation>
    </message>
    <message>
        <source>Enterprise has insufficient account balance, %1 has been hung up!</source>
        <translation>企业账户余额不足，%1已被挂断！</translation>
    </message>
    <message>
        <source>Recharge</source>
        <translation>充值</translation>
    </message>
    <message>
        <source>The nickname of &quot;%1&quot; has been changed to &quot;%2&quot;.</source>
        <translation>“%1”的昵称已改为“%2”。</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Requesting</source>
        <translation>申请中</translation>
    </message>
    <message>
        <source>Failure</source>
        <translation>失败</translation>
    </message>
    <message>
        <source>Microphone status of &quot;%1&quot; changed to &quot;%2&quot;.</source>
        <translation>“%1”的麦克风状态变为“%2”。</translation>
    </message>
    <message>
        <source>Mute all attendees.</source>
        <translation>全体静音。</translation>
    </message>
    <message>
        <source>Failed to set telephone host  &quot;%1&quot; .</source>
        <translation>设置电话主持人“%1”失败。</translation>
    </message>
    <message>
        <source>Setting telephone host failure.</source>
        <translation>设置电话主持人失败。</translation>
    </message>
    <message>
        <source>Failed to change telephone user &quot;%1&quot; nickname.</source>
        <translation>修改电话用户“%1”的昵称失败。</translation>
    </message>
    <message>
        <source>Failed to invite user %1 out.</source>
        <translation>请出用户%1失败。</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Too many microphone opening at the same time may cause ambient noise, it is commanded that retain the necessary number of microphones. (Participants can apply to speak by press phone key *6, stop to speak by press *6.)</source>
        <translation>同时打开的麦克风过多可能产生环境噪音，建议只保留必要数量的麦克风。（参会者可以按电话键*6申请发言，再按*6停止发言。）</translation>
    </message>
    <message>
        <source>Change nickname</source>
        <translation>修改昵称</translation>
    </message>
    <message>
        <source>New nickname:</source>
        <translation>新昵称：</translation>
    </message>
    <message>
        <source>Nickname cannot be empty.</source>
        <translation>昵称不能为空。</translation>
    </message>
    <message>
        <source>Nicknames cannot exceed 30 characters in length.</source>
        <translation>昵称长度不能超过30个字符。</translation>
    </message>
</context>
<context>
    <name>telcon::MemberTableWidget</name>
    <message>
        <source>In the meeting</source>
        <translation>会议中</translation>
    </message>
    <message>
        <source>Hang up </source>
        <translation>挂断 </translation>
    </message>
    <message>
        <source>Host</source>
        <translation>主持人</translation>
    </message>
    <message>
        <source>Attendee</source>
        <translation>参会者</translation>
    </message>
    <message>
        <source>Forbid to speak</source>
        <translation>禁止发言</translation>
    </message>
    <message>
        <source>Allow to speak</source>
        <translation>允许发言</translation>
    </message>
    <message>
        <source>Requesting to speak</source>
        <translation>申请发言</translation>
    </message>
    <message>
        <source>Stop speaking</source>
        <translation>停止发言</translation>
    </message>
</context>
<context>
    <name>telcon::PSTN_CtrolLib</name>
    <message>
        <source>Network exception</source>
        <translation>网络异常</translation>
    </message>
</context>
<context>
    <name>telcon::RightBar</name>
    <message>
        <source>Contact management</source>
        <translation>联系人管理</translation>
    </message>
    <message>
        <source>Participating list</source>
        <translation>参会列表</translation>
    </message>
    <message>
        <source>Participating list(%1)</source>
        <translation>参会列表(%1)</translation>
    </message>
</context>
<context>
    <name>telcon::SelButtonInfor</name>
    <message>
        <source>Added</source>
        <translation>已添加</translation>
    </message>
</context>
<context>
    <name>telcon::StatusBarWidget</name>
    <message>
        <source>%1 seconds later connect again</source>
        <translation>%1秒后重新连接</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>正在连接...</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>已连接</translation>
    </message>
</context>
<context>
    <name>telcon::VoiceCtlLib</name>
    <message>
        <source>Network exception</source>
        <translation>网络异常</translation>
    </message>
</context>
<context>
    <name>telcon::about</name>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>About </source>
        <translation>关于 </translation>
    </message>
    <message>
        <source>Version: </source>
        <translation>版本： </translation>
    </message>
    <message>
        <source> use the QT open source code</source>
        <translation> 使用了QT开源代码</translation>
    </message>
    <message>
        <source> use the ffmpeg open source code</source>
        <translation> 使用了ffmpeg开源代码</translation>
    </message>
</context>
<context>
    <name>telcon::bgMusicUi</name>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Music setting</source>
        <translation>音乐设置</translation>
    </message>
    <message>
        <source>The server has no music to play.</source>
        <translation>服务器上没有可播放的音乐。</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
</context>
<context>
    <name>telcon::meetingMainDlg</name>
    <message>
        <source>You can&apos;t join more than one meeting at the same time. if necessary please leave the current meeting first!</source>
        <translation>您不能同时参加多个会议。如有需要，请先离开当前会议！</translation>
    </message>
    <message>
        <source>Meeting disconnect for exception!</source>
        <translation>会议因异常断开！</translation>
    </message>
    <message>
        <source>Open microphone for &quot;%1&quot; failed! (%2)</source>
        <translation>为“%1”打开麦克风失败！（%2）</translation>
    </message>
</context>
</TS>
