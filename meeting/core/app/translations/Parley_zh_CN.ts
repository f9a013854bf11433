<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AboutForm</name>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;#&quot;&gt;Web site&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;#&quot;&gt;网站&lt;/a&gt;</translation>
    </message>
    <message>
        <source>company</source>
        <translation>公司</translation>
    </message>
    <message>
        <source>Version:</source>
        <translation>版本：</translation>
    </message>
    <message>
        <source>Product Name</source>
        <translation>产品名称</translation>
    </message>
    <message>
        <source>color:#0000ff;</source>
        <translation>color:#0000ff;</translation>
    </message>
    <message>
        <source>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-family:&apos;SimSun&apos;; font-size:9pt; font-weight:400; font-style:normal;&quot;&gt;
&lt;p style=&quot;-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;br /&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-family:&apos;SimSun&apos;; font-size:9pt; font-weight:400; font-style:normal;&quot;&gt;
&lt;p style=&quot;-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;br /&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>AccessConnection</name>
    <message>
        <source>No access server information</source>
        <translation>没有接入服务器信息</translation>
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
    <name>ActionMgr</name>
    <message>
        <source>Request to speak</source>
        <translation>申请发言</translation>
    </message>
    <message>
        <source>Cancel the request</source>
        <translation>取消申请</translation>
    </message>
    <message>
        <source>Stop speaking</source>
        <translation>停止发言</translation>
    </message>
    <message>
        <source>Allowed to speak</source>
        <translation>允许发言</translation>
    </message>
    <message>
        <source>Refuse the request</source>
        <translation>拒绝申请</translation>
    </message>
    <message>
        <source>Open the camera</source>
        <translation>打开摄像头</translation>
    </message>
    <message>
        <source>Close the camera</source>
        <translation>关闭摄像头</translation>
    </message>
    <message>
        <source>Set as the primary video</source>
        <translation>设为主视频</translation>
    </message>
    <message>
        <source>Become a %1</source>
        <translation>成为%1</translation>
    </message>
    <message>
        <source>Set to %1</source>
        <translation>设为%1</translation>
    </message>
    <message>
        <source>Transfer as %1</source>
        <translation>转让%1</translation>
    </message>
    <message>
        <source>To be %1</source>
        <translation>成为%1</translation>
    </message>
    <message>
        <source>Take back %1</source>
        <translation>收回%1</translation>
    </message>
    <message>
        <source>Private chat</source>
        <translation>私聊</translation>
    </message>
    <message>
        <source>Forbid chat and delete records</source>
        <translation>禁止聊天并删除记录</translation>
    </message>
    <message>
        <source>Allow chat</source>
        <translation>允许聊天</translation>
    </message>
    <message>
        <source>Iinvite out the %1</source>
        <translation>请出%1</translation>
    </message>
    <message>
        <source>Change nickname</source>
        <translation>修改昵称</translation>
    </message>
    <message>
        <source>Switch to telephone voice</source>
        <translation>切换到电话语音</translation>
    </message>
    <message>
        <source>%1 switch to telephone voice automatically</source>
        <translation>%1自动切换到电话语音</translation>
    </message>
    <message>
        <source>Hang up</source>
        <translation>挂断</translation>
    </message>
    <message>
        <source>Hang up the phone, and use computer headsets</source>
        <translation>挂断电话，使用电脑耳麦</translation>
    </message>
    <message>
        <source>Hang up the phone</source>
        <translation>挂断电话</translation>
    </message>
    <message>
        <source>Setting the permission</source>
        <translation>设置权限</translation>
    </message>
    <message>
        <source>Remote audio &amp; video setting</source>
        <translation>远程音视频设置</translation>
    </message>
    <message>
        <source>Get my system status</source>
        <translation>获取我的系统状态</translation>
    </message>
    <message>
        <source>Get user&apos;s system status</source>
        <translation>获取用户的系统状态</translation>
    </message>
    <message>
        <source>Watch the %1 of the bridge</source>
        <translation>观看网桥的%1</translation>
    </message>
    <message>
        <source>Ouput %1 to the bridge</source>
        <translation>输出%1到网桥</translation>
    </message>
    <message>
        <source>Bridge screen share</source>
        <translation>网桥屏幕共享</translation>
    </message>
    <message>
        <source>Hide float main video</source>
        <translation>隐藏浮动主视频</translation>
    </message>
    <message>
        <source>Mute all</source>
        <translation>全体静音</translation>
    </message>
    <message>
        <source>Advanced options</source>
        <translation>高级选项</translation>
    </message>
    <message>
        <source>Permission setting</source>
        <translation>权限设置</translation>
    </message>
    <message>
        <source>Roll call</source>
        <translation>点名</translation>
    </message>
    <message>
        <source>Announcements</source>
        <translation>公告</translation>
    </message>
    <message>
        <source>Invite others</source>
        <translation>邀请他人</translation>
    </message>
    <message>
        <source>Invite the other to join the %1 by call or message</source>
        <translation>通过电话或短信邀请他人加入%1</translation>
    </message>
    <message>
        <source>Chat shield management</source>
        <translation>聊天屏蔽管理</translation>
    </message>
    <message>
        <source>Show virtual member</source>
        <translation>显示虚拟成员</translation>
    </message>
    <message>
        <source>Hide virtual member</source>
        <translation>隐藏虚拟成员</translation>
    </message>
    <message>
        <source>Voice settings</source>
        <translation>语音设置</translation>
    </message>
    <message>
        <source>Video settings</source>
        <translation>视频设置</translation>
    </message>
    <message>
        <source>Enable local video feature</source>
        <translation>启用本地视频功能</translation>
    </message>
    <message>
        <source>Disable local video feature</source>
        <translation>禁用本地视频功能</translation>
    </message>
    <message>
        <source>System setting</source>
        <translation>系统设置</translation>
    </message>
    <message>
        <source>Create a whiteboard</source>
        <translation>新建白板</translation>
    </message>
    <message>
        <source>Import a whiteboard</source>
        <translation>导入白板</translation>
    </message>
    <message>
        <source>Create doc presentation</source>
        <translation>新建文档演示</translation>
    </message>
    <message>
        <source>Create doc presentation by photo</source>
        <translation>拍照新建文档演示</translation>
    </message>
    <message>
        <source>Screen sharing</source>
        <translation>屏幕共享</translation>
    </message>
    <message>
        <source>Vote</source>
        <translation>投票</translation>
    </message>
    <message>
        <source>Follow</source>
        <translation>跟随</translation>
    </message>
    <message>
        <source>Let UI follow the %1</source>
        <translation>界面跟随%1</translation>
    </message>
    <message>
        <source>UI follows</source>
        <translation>界面同步</translation>
    </message>
    <message>
        <source>Keep all attendees&apos; UI the same with %1</source>
        <translation>所有参会者的界面与%1保持一致</translation>
    </message>
    <message>
        <source>UI free</source>
        <translation>界面自由</translation>
    </message>
    <message>
        <source>Attendees can choose the UI to follow with the %1 or not</source>
        <translation>参会者可自行选择界面是否跟随%1</translation>
    </message>
    <message>
        <source>Setup primary video</source>
        <translation>设置主视频</translation>
    </message>
    <message>
        <source>Hide the %1 window for screenshots</source>
        <translation>截图时隐藏%1窗口</translation>
    </message>
    <message>
        <source>Generate applause</source>
        <translation>鼓掌</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>白板</translation>
    </message>
    <message>
        <source>Documents</source>
        <translation>文档</translation>
    </message>
    <message>
        <source>Screen Sharing</source>
        <translation>屏幕共享</translation>
    </message>
    <message>
        <source>Media Sharing</source>
        <translation>媒体共享</translation>
    </message>
    <message>
        <source>Videos</source>
        <translation>视频</translation>
    </message>
    <message>
        <source>Net disk</source>
        <translation>网盘</translation>
    </message>
    <message>
        <source>Answers</source>
        <translation>问答</translation>
    </message>
    <message>
        <source>Info.</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>%1 information</source>
        <translation>%1信息</translation>
    </message>
    <message>
        <source>Save documents</source>
        <translation>保存文档</translation>
    </message>
    <message>
        <source>Leave the %1</source>
        <translation>离开%1</translation>
    </message>
    <message>
        <source>Background music setting</source>
        <translation>背景音乐设置</translation>
    </message>
    <message>
        <source>End the %1</source>
        <translation>结束%1</translation>
    </message>
    <message>
        <source>Language setting</source>
        <translation>语言设置</translation>
    </message>
    <message>
        <source>Lock door</source>
        <translation>锁定</translation>
    </message>
    <message>
        <source>Stop others to join the %1</source>
        <translation>禁止他人加入%1</translation>
    </message>
    <message>
        <source>Unlock door</source>
        <translation>解锁</translation>
    </message>
    <message>
        <source>Allow others to jion the %1</source>
        <translation>允许他人加入%1</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>录制</translation>
    </message>
    <message>
        <source>Operation book</source>
        <translation>操作手册</translation>
    </message>
    <message>
        <source>Common problems</source>
        <translation>常见问题</translation>
    </message>
    <message>
        <source>Problem feedback</source>
        <translation>问题反馈</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>Exit Full Screen</source>
        <translation>退出全屏</translation>
    </message>
</context>
<context>
    <name>AnswerQuestionLib</name>
    <message>
        <source>Not replay</source>
        <translation>未回复</translation>
    </message>
    <message>
        <source>Replying...</source>
        <translation>回复中...</translation>
    </message>
    <message>
        <source>Not public</source>
        <translation>未公开</translation>
    </message>
    <message>
        <source>Published</source>
        <translation>已公开</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>已删除</translation>
    </message>
</context>
<context>
    <name>AudioDevice</name>
    <message>
        <source>System default device</source>
        <translation>系统默认设备</translation>
    </message>
</context>
<context>
    <name>AutoExitMeetConfirmDlg</name>
    <message>
        <source>Countdown to exit</source>
        <translation>退出倒计时</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>继续</translation>
    </message>
    <message>
        <source>Leave immediately</source>
        <translation>立即离开</translation>
    </message>
    <message>
        <source>As a long time with no operation,&quot;%1&quot; later the %2 will exit automatically!</source>
        <translation>由于长时间没有操作，%1后将自动退出%2！</translation>
    </message>
</context>
<context>
    <name>AutoStopMeetConfirmDlg</name>
    <message>
        <source>%1 end countdown</source>
        <translation>%1结束倒计时</translation>
    </message>
    <message>
        <source>Due to a long time only you in the %1, %2 later the %3 will be over! </source>
        <translation>由于%1中长时间只有您一人，%2后%3将结束！</translation>
    </message>
    <message>
        <source>In this case only the %1 role to keep %2 will not be closed automatically.</source>
        <translation>此时只有%1角色能保持%2不被自动关闭。</translation>
    </message>
</context>
<context>
    <name>BoardEditToolBar</name>
    <message>
        <source>50%</source>
        <translation>50%</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100%</translation>
    </message>
    <message>
        <source>150%</source>
        <translation>150%</translation>
    </message>
    <message>
        <source>200%</source>
        <translation>200%</translation>
    </message>
    <message>
        <source>Full page display</source>
        <translation>整页显示</translation>
    </message>
    <message>
        <source>Fit to page size</source>
        <translation>适应页面大小</translation>
    </message>
    <message>
        <source>Allow for marking</source>
        <translation>允许标注</translation>
    </message>
    <message>
        <source>Allow all attendees to mark</source>
        <translation>允许所有参会者标注</translation>
    </message>
    <message>
        <source>Prevent others from marking</source>
        <translation>禁止他人标注</translation>
    </message>
    <message>
        <source>Fit to page width</source>
        <translation>适应页面宽度</translation>
    </message>
    <message>
        <source>Set on top</source>
        <translation>置于顶层</translation>
    </message>
    <message>
        <source>Set to bottom</source>
        <translation>置于底层</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
    <message>
        <source>Save picture as...</source>
        <translation>图片另存为...</translation>
    </message>
    <message>
        <source>Save picture as</source>
        <translation>图片另存为</translation>
    </message>
    <message>
        <source>Page down</source>
        <translation>下一页</translation>
    </message>
    <message>
        <source>Page down (PageDown)</source>
        <translation>下一页（PageDown）</translation>
    </message>
    <message>
        <source>Page up</source>
        <translation>上一页</translation>
    </message>
    <message>
        <source>Page up (PageUp)</source>
        <translation>上一页（PageUp）</translation>
    </message>
    <message>
        <source>Add text</source>
        <translation>添加文字</translation>
    </message>
    <message>
        <source>Add Graphic element name</source>
        <translation>添加图元名称</translation>
    </message>
    <message>
        <source>left rotate</source>
        <translation>向左旋转</translation>
    </message>
    <message>
        <source>right rotate</source>
        <translation>向右旋转</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>剪切</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Show tool bar</source>
        <translation>显示工具栏</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Save as picture or vector format</source>
        <translation>保存为图片或矢量格式</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>缩小</translation>
    </message>
    <message>
        <source>Scaling</source>
        <translation>缩放</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>rotate</source>
        <translation>旋转</translation>
    </message>
    <message>
        <source>rotate angle</source>
        <translation>旋转角度</translation>
    </message>
    <message>
        <source>Only the creator, %1, %2 can mark</source>
        <translation>只有创建者、%1和%2可以标注</translation>
    </message>
    <message>
        <source>Current page is uploading</source>
        <translation>当前页正在上传</translation>
    </message>
    <message>
        <source>Thumbnail view</source>
        <translation>缩略图</translation>
    </message>
    <message>
        <source>Switch to thumbnail view</source>
        <translation>切换到缩略图视图</translation>
    </message>
    <message>
        <source>back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>Back to normal view</source>
        <translation>返回普通视图</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>Undo (CTRL + z)</source>
        <translation>撤销（CTRL + z）</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>Redo (CTRL + y)</source>
        <translation>重做（CTRL + y）</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>全部清除</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>Exit full screen</source>
        <translation>退出全屏</translation>
    </message>
</context>
<context>
    <name>BoardPaintToolBar</name>
    <message>
        <source>Select</source>
        <translation>选择</translation>
    </message>
    <message>
        <source>Screenshot</source>
        <translation>截图</translation>
    </message>
    <message>
        <source>trash</source>
        <translation>橡皮擦</translation>
    </message>
    <message>
        <source>Adding a picture</source>
        <translation>添加图片</translation>
    </message>
    <message>
        <source>Pencil</source>
        <translation>铅笔</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>直线</translation>
    </message>
    <message>
        <source>Highlighter</source>
        <translation>荧光笔</translation>
    </message>
    <message>
        <source>Single arrow line</source>
        <translation>单箭头线</translation>
    </message>
    <message>
        <source>Double arrow line</source>
        <translation>双箭头线</translation>
    </message>
    <message>
        <source>Hollow Rectangle</source>
        <translation>空心矩形</translation>
    </message>
    <message>
        <source>Solid rectangle</source>
        <translation>实心矩形</translation>
    </message>
    <message>
        <source>Hollow and rounded rectangle</source>
        <translation>空心圆角矩形</translation>
    </message>
    <message>
        <source>Solid and rounded rectangle</source>
        <translation>实心圆角矩形</translation>
    </message>
    <message>
        <source>Hollow circle</source>
        <translation>空心圆</translation>
    </message>
    <message>
        <source>Solid circle</source>
        <translation>实心圆</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>蓝色</translation>
    </message>
    <message>
        <source>Deep red</source>
        <translation>深红色</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>红色</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>绿色</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>灰色</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>青色</translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation>品红色</translation>
    </message>
    <message>
        <source>Deep yellow</source>
        <translation>深黄色</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>黑色</translation>
    </message>
    <message>
        <source>Dark green</source>
        <translation>深绿色</translation>
    </message>
    <message>
        <source>close paint bar</source>
        <translation>关闭画笔工具栏</translation>
    </message>
    <message>
        <source>Line type</source>
        <translation>线型</translation>
    </message>
    <message>
        <source>Line weight</source>
        <translation>线宽</translation>
    </message>
    <message>
        <source>Add text</source>
        <translation>添加文字</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>粗体</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>下划线</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>斜体</translation>
    </message>
</context>
<context>
    <name>CCatchDialog</name>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Save pictures failed!</source>
        <translation>保存图片失败！</translation>
    </message>
    <message>
        <source>Err</source>
        <translation>错误</translation>
    </message>
</context>
<context>
    <name>CCatchToolBar</name>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Cancel Screenshot</source>
        <translation>取消截图</translation>
    </message>
    <message>
        <source>Complete Screenshot</source>
        <translation>完成截图</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Size:%1x%2</source>
        <translation>大小：%1x%2</translation>
    </message>
</context>
<context>
    <name>CEnumWndDlg</name>
    <message>
        <source>Start share</source>
        <translation>开始共享</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Select the program you want to share</source>
        <translation>选择要共享的程序</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Please select a program you want to share!</source>
        <translation>请选择一个要共享的程序！</translation>
    </message>
</context>
<context>
    <name>CExtenModuleMgr</name>
    <message>
        <source>currently doing %1, Please operate later!</source>
        <translation>当前正在%1，请稍后再操作！</translation>
    </message>
    <message>
        <source> failed!</source>
        <translation>失败！</translation>
    </message>
</context>
<context>
    <name>CMarkToolBar</name>
    <message>
        <source>Allow all mark</source>
        <translation>允许所有人标注</translation>
    </message>
    <message>
        <source>Only me mark</source>
        <translation>仅自己标注</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
</context>
<context>
    <name>CMemberMgr</name>
    <message>
        <source>Telephone %1</source>
        <translation>电话%1</translation>
    </message>
</context>
<context>
    <name>CRollCallDlgClass</name>
    <message>
        <source>Roll call</source>
        <translation>点名</translation>
    </message>
    <message>
        <source>Nickname</source>
        <translation>昵称</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Not started yet!</source>
        <translation>尚未开始！</translation>
    </message>
    <message>
        <source>Total number:</source>
        <translation>总人数：</translation>
    </message>
    <message>
        <source>Responded number:</source>
        <translation>已签到人数：</translation>
    </message>
    <message>
        <source>Export Result</source>
        <translation>导出结果</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>CShareAreaDlg</name>
    <message>
        <source>Sharing</source>
        <translation>共享中</translation>
    </message>
    <message>
        <source>Here resizable.</source>
        <translation>此处可调整大小。</translation>
    </message>
</context>
<context>
    <name>ChatAnswerUi</name>
    <message>
        <source>IM</source>
        <translation>聊天</translation>
    </message>
    <message>
        <source>Pub-QA</source>
        <translation>公开问答</translation>
    </message>
    <message>
        <source>My-QA</source>
        <translation>我的问答</translation>
    </message>
</context>
<context>
    <name>CheckInDlg</name>
    <message>
        <source>Roll call</source>
        <translation>点名</translation>
    </message>
    <message>
        <source>Roll call now, please click &quot;response&quot; button.</source>
        <translation>正在点名，请点击“签到”按钮。</translation>
    </message>
    <message>
        <source>Roll-call duration:</source>
        <translation>点名时长：</translation>
    </message>
    <message>
        <source>Response</source>
        <translation>签到</translation>
    </message>
</context>
<context>
    <name>ConfInfoPage</name>
    <message>
        <source>%1 id:</source>
        <translation>%1号：</translation>
    </message>
    <message>
        <source>Start time:</source>
        <translation>开始时间：</translation>
    </message>
    <message>
        <source>%1 password:</source>
        <translation>%1密码：</translation>
    </message>
    <message>
        <source>Lock status:</source>
        <translation>锁定状态：</translation>
    </message>
    <message>
        <source>contact US:</source>
        <translation>联系我们：</translation>
    </message>
    <message>
        <source>Hotline:</source>
        <translation>服务热线：</translation>
    </message>
    <message>
        <source>%1 link:</source>
        <translation>%1链接：</translation>
    </message>
    <message>
        <source>%1 2-D barcodes:</source>
        <translation>%1二维码：</translation>
    </message>
    <message>
        <source>%1 subject:</source>
        <translation>%1主题：</translation>
    </message>
    <message>
        <source>%1 agenda:</source>
        <translation>%1议程：</translation>
    </message>
    <message>
        <source>You can write %1 here:</source>
        <translation>您可以在这里填写%1：</translation>
    </message>
    <message>
        <source>&lt;span style=&quot; font-size:14px; font-weight:400; color:#818181;&quot;&gt;&lt;b&gt;[Tips of %1]&lt;/b&gt;&lt;br /&gt;1. Do not use wifi network as far as possible(wifi signal is not stable, it is will be very bad when being effected).&lt;br /&gt;2. Try to use wearing headphones, Do not use the camera&apos;s built-in microphone and do not use laptop speakers.&lt;br /&gt;3. When there are many participants at the same office, can press F2 to talk, to avoid interference and echo.&lt;br /&gt;4. You can use mobile phone instead when there is no headset,just click on &quot;use telephone&quot; will do.&lt;span/&gt;</source>
        <translation>&lt;span style=&quot; font-size:14px; font-weight:400; color:#818181;&quot;&gt;&lt;b&gt;[%1提示]&lt;/b&gt;&lt;br /&gt;1. 尽量不要使用无线网络（无线信号不稳定，受干扰时效果会很差）。&lt;br /&gt;2. 尽量佩戴耳机，不要使用摄像头自带的麦克风，也不要使用笔记本电脑的扬声器。&lt;br /&gt;3. 同一办公室参会人数较多时，可以按F2发言，以避免干扰和回声。&lt;br /&gt;4. 没有耳机时可以改用手机，点击“使用电话”即可。&lt;span/&gt;</translation>
    </message>
    <message>
        <source>Locked</source>
        <translation>已锁定</translation>
    </message>
    <message>
        <source>Unlocked</source>
        <translation>未锁定</translation>
    </message>
    <message>
        <source>support@welmo.com</source>
        <translation>support@welmo.com</translation>
    </message>
    <message>
        <source>Contact us</source>
        <translation>联系我们</translation>
    </message>
    <message>
        <source>Copy to clipboard</source>
        <translation>复制到剪贴板</translation>
    </message>
    <message>
        <source>How others join the %1? Send the link below to him.</source>
        <translation>其他人如何加入%1？把下面的链接发给他。</translation>
    </message>
    <message>
        <source>Your current role:</source>
        <translation>您当前的角色：</translation>
    </message>
    <message>
        <source>Permission/Role</source>
        <translation>权限/角色</translation>
    </message>
    <message>
        <source>The %1 updated %2 agenda!</source>
        <translation>%1更新了%2议程！</translation>
    </message>
    <message>
        <source>Failed to submit %1 agenda!</source>
        <translation>提交%1议程失败！</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Successfully copied it to windows Clipboard.</source>
        <translation>已成功复制到剪贴板。</translation>
    </message>
    <message>
        <source>Call too many.</source>
        <translation>呼叫过于频繁。</translation>
    </message>
    <message>
        <source>Will invite customer to join this %1, please ensure that your private documents have closed and the %2 didn&apos;t lock. If customer service is busy, you may need to wait for a long time.</source>
        <translation>将邀请客服加入本%1，请确认您的私人文档已关闭，且%2未锁定。如果客服忙，您可能需要等待较长时间。</translation>
    </message>
    <message>
        <source>:/Res/confinfo_copy_en.png</source>
        <translation>:/Res/confinfo_copy_en.png</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>through the right-click menu or the shortcut button in the members list, can choose to open or close your microphone, camera, switch to the telephone</source>
        <translation>通过成员列表中的右键菜单或快捷按钮，可以打开或关闭自己的麦克风、摄像头，切换到电话</translation>
    </message>
    <message>
        <source>Net disc can share your files with other participants; You can use text chat to communicate with participants; Can modify your nickname</source>
        <translation>网盘可以与其他参会者共享文件；可以用文字聊天与参会者交流；可以修改自己的昵称</translation>
    </message>
    <message>
        <source>open or close other people&apos;s microphone, switch interfacial with mode (to determine whether other attendees follow the %1 to see the same screen)</source>
        <translation>打开或关闭其他人的麦克风，切换界面同步模式（决定其他参会者是否跟随%1看到同一画面）</translation>
    </message>
    <message>
        <source>using the document presentation shows your docs; whiteboard to draw the picture you want to show</source>
        <translation>用文档演示展示您的文档；在白板上画出您想展示的图画</translation>
    </message>
    <message>
        <source>the %1 can share their computer screen</source>
        <translation>%1可以共享自己的电脑屏幕</translation>
    </message>
    <message>
        <source>the %1 can use call others function, make calls, send SMS invite others to join the %2, and also can switch the Numbers to the telephone</source>
        <translation>%1可以使用外呼功能拨打电话、发短信邀请他人加入%2，还可以把号码切换到电话</translation>
    </message>
    <message>
        <source>Deal with the questions raised by the participants</source>
        <translation>处理参会者提出的问题</translation>
    </message>
</context>
<context>
    <name>ContactTreeWidget</name>
    <message>
        <source>Nickname</source>
        <translation>昵称</translation>
    </message>
    <message>
        <source>answer the call</source>
        <translation>接听电话</translation>
    </message>
    <message>
        <source>SMS number</source>
        <translation>短信号码</translation>
    </message>
</context>
<context>
    <name>DocsMgrWidget</name>
    <message>
        <source>New</source>
        <translation>新建</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>Presentation docs</source>
        <translation>演示文档</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>白板</translation>
    </message>
    <message>
        <source>Thumbnail view</source>
        <translation>缩略图</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Change the title</source>
        <translation>修改标题</translation>
    </message>
    <message>
        <source>Same name is not allowed</source>
        <translation>不允许重名</translation>
    </message>
    <message>
        <source>Change title</source>
        <translation>修改标题</translation>
    </message>
    <message>
        <source>New title:</source>
        <translation>新标题：</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
</context>
<context>
    <name>ExitDlg</name>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>End the xxx</source>
        <translation>结束xxx</translation>
    </message>
    <message>
        <source> Leave the xxx</source>
        <translation> 离开xxx</translation>
    </message>
    <message>
        <source>Save documents(whitboard, docs, chat, questions)</source>
        <translation>保存文档（白板、文档、聊天、问答）</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>保存到：</translation>
    </message>
    <message>
        <source>set</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Leave the %1</source>
        <translation>离开%1</translation>
    </message>
    <message>
        <source>Please select your operation:</source>
        <translation>请选择您的操作：</translation>
    </message>
    <message>
        <source>Are you sure, you wanna leave this %1?</source>
        <translation>您确定要离开本%1吗？</translation>
    </message>
    <message>
        <source>End the %1</source>
        <translation>结束%1</translation>
    </message>
    <message>
        <source>Are you sure, you wanna end this %1?</source>
        <translation>您确定要结束本%1吗？</translation>
    </message>
    <message>
        <source>The %1 is alread over</source>
        <translation>%1已经结束</translation>
    </message>
    <message>
        <source>As long time with no operation, the %1 ends automatically!</source>
        <translation>由于长时间没有操作，%1已自动结束！</translation>
    </message>
    <message>
        <source>Network anomalies, the %1 ends automatically!</source>
        <translation>网络异常，%1已自动结束！</translation>
    </message>
    <message>
        <source>The host hung up the phone, the %1 ends automatically!</source>
        <translation>主持人挂断了电话，%1已自动结束！</translation>
    </message>
    <message>
        <source>The %1 is over.</source>
        <translation>%1已结束。</translation>
    </message>
    <message>
        <source>The %1 is ended by &quot;%2&quot;.</source>
        <translation>%1已被“%2”结束。</translation>
    </message>
    <message>
        <source>You have been invited out the %1.</source>
        <translation>您已被请出%1。</translation>
    </message>
    <message>
        <source>Your account are logining in elsewhere, you are forced to exit!</source>
        <translation>您的账号已在别处登录，您被迫退出！</translation>
    </message>
    <message>
        <source>Please don&apos;t use the same account login %1, others can exit the web account, use %2 entrance links!</source>
        <translation>请勿使用同一账号登录%1，其他人可退出网页账号，使用%2入口链接进入！</translation>
    </message>
    <message>
        <source>Sorry, there is not enough seats, please contact the %1 of the %2!</source>
        <translation>抱歉，席位不足，请联系%2的%1！</translation>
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
        <source>As long time with no operation,  your program has been disconnected with the %1!</source>
        <translation>由于长时间没有操作，您的程序已与%1断开连接！</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Ending the %1 failed!(%2), exit whether or not ?</source>
        <translation>结束%1失败！（%2），是否仍要退出？</translation>
    </message>
</context>
<context>
    <name>FeedbackRes</name>
    <message>
        <source>User feedback</source>
        <translation>用户反馈</translation>
    </message>
    <message>
        <source>Problem feedback is successful, we will deal with it as soon as possible, thank you!</source>
        <translation>问题反馈成功，我们会尽快处理，谢谢！</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>FileShareViewLib</name>
    <message>
        <source>Select the files that you want to upload</source>
        <translation>选择要上传的文件</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>%1 is not a valid file!</source>
        <translation>%1不是有效的文件！</translation>
    </message>
    <message>
        <source>Not enough space Add File:%1!</source>
        <translation>空间不足，无法添加文件：%1！</translation>
    </message>
    <message>
        <source>Duplicate  file</source>
        <translation>文件重复</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; you wanna upload is alread exit, you wanna overwrite it?</source>
        <translation>您要上传的文件“%1”已存在，是否覆盖？</translation>
    </message>
    <message>
        <source>Save to:</source>
        <translation>保存到：</translation>
    </message>
    <message>
        <source>This file downloading!</source>
        <translation>该文件正在下载！</translation>
    </message>
    <message>
        <source>The file is already in download list, do you want to overwrite it?</source>
        <translation>该文件已在下载列表中，是否覆盖？</translation>
    </message>
    <message>
        <source>err</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; has been deleted!</source>
        <translation>文件“%1”已被删除！</translation>
    </message>
    <message>
        <source>&quot;%1&quot; already exists. Do you want to replace it?</source>
        <translation>“%1”已存在，是否替换？</translation>
    </message>
    <message>
        <source>Uploaded %1%</source>
        <translation>已上传%1%</translation>
    </message>
    <message>
        <source>Upload completed</source>
        <translation>上传完成</translation>
    </message>
    <message>
        <source>Download completed</source>
        <translation>下载完成</translation>
    </message>
    <message>
        <source>Downloaded %1%</source>
        <translation>已下载%1%</translation>
    </message>
    <message>
        <source>Transfer failure</source>
        <translation>传输失败</translation>
    </message>
    <message>
        <source>File services are temporarily unavailable</source>
        <translation>文件服务暂时不可用</translation>
    </message>
    <message>
        <source>Shared files</source>
        <translation>共享文件</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>Note: The files will be deleted at the end of the %1!</source>
        <translation>注意：文件将在%1结束时删除！</translation>
    </message>
    <message>
        <source>Free space:</source>
        <translation>剩余空间：</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>文件名</translation>
    </message>
    <message>
        <source>Owner</source>
        <translation>所有者</translation>
    </message>
    <message>
        <source>Last modified time </source>
        <translation>最后修改时间 </translation>
    </message>
    <message>
        <source>Size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Local area</source>
        <translation>本地区域</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>上传</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Do not have permission</source>
        <translation>没有权限</translation>
    </message>
    <message>
        <source>Sorry, you do not have permission to delete</source>
        <translation>抱歉，您没有删除权限</translation>
    </message>
    <message>
        <source>Delete file</source>
        <translation>删除文件</translation>
    </message>
    <message>
        <source>You sure you want to delete &apos;%1&apos;?</source>
        <translation>确定要删除“%1”吗？</translation>
    </message>
    <message>
        <source>&quot;%1&quot; deleted &quot;%2&quot;&apos;s file:%3</source>
        <translation>“%1”删除了“%2”的文件：%3</translation>
    </message>
    <message>
        <source>&quot;%1&quot; uploaded file:%2</source>
        <translation>“%1”上传了文件：%2</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Upload file</source>
        <translation>上传文件</translation>
    </message>
    <message>
        <source>Paste file</source>
        <translation>粘贴文件</translation>
    </message>
</context>
<context>
    <name>FileSvrCoverLib</name>
    <message>
        <source>Failed to upload file!</source>
        <translation>上传文件失败！</translation>
    </message>
    <message>
        <source>Conversion failed!</source>
        <translation>转换失败！</translation>
    </message>
    <message>
        <source>Conversion OverTime!</source>
        <translation>转换超时！</translation>
    </message>
</context>
<context>
    <name>HelpErrForm</name>
    <message>
        <source>Problem feedback</source>
        <translation>问题反馈</translation>
    </message>
    <message>
        <source>What is the problem do you meet?</source>
        <translation>您遇到了什么问题？</translation>
    </message>
    <message>
        <source>Screenshot</source>
        <translation>截图</translation>
    </message>
    <message>
        <source>Your contact information:</source>
        <translation>您的联系方式：</translation>
    </message>
    <message>
        <source>QQ/Email/telephone number</source>
        <translation>QQ/邮箱/电话号码</translation>
    </message>
    <message>
        <source>Submit the problem</source>
        <translation>提交问题</translation>
    </message>
</context>
<context>
    <name>HelpErrReportDlag</name>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>You can describe the problem you meet, you can also directly screenshot, or paste pictures, thank you! (if your questions or suggestions are adopted, we will provide you a small gift)
</source>
        <translation>您可以描述遇到的问题，也可以直接截图或粘贴图片，谢谢！（如果您的问题或建议被采纳，我们将送您一份小礼品）
</translation>
    </message>
    <message>
        <source>Before you submit, you should input problem description first, thank you!</source>
        <translation>提交前请先填写问题描述，谢谢！</translation>
    </message>
    <message>
        <source>Before you submit, you should input your contact information first, thank you!</source>
        <translation>提交前请先填写您的联系方式，谢谢！</translation>
    </message>
</context>
<context>
    <name>IMHistory</name>
    <message>
        <source>Chat history</source>
        <translation>聊天记录</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>查找</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>页</translation>
    </message>
    <message>
        <source>Total %1 pages</source>
        <translation>共%1页</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>Chat Log</source>
        <translation>聊天记录</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>保存文件</translation>
    </message>
    <message>
        <source>Html (*.html)</source>
        <translation>Html (*.html)</translation>
    </message>
</context>
<context>
    <name>IMLib</name>
    <message>
        <source>Network exception</source>
        <translation>网络异常</translation>
    </message>
</context>
<context>
    <name>IMTexthEdit</name>
    <message>
        <source>Double click to view orginal image</source>
        <translation>双击查看原图</translation>
    </message>
    <message>
        <source>Save picture as</source>
        <translation>图片另存为</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清空</translation>
    </message>
    <message>
        <source>Save pictures</source>
        <translation>保存图片</translation>
    </message>
    <message>
        <source>Image files (*.jpg);; Image files (*.bmp)</source>
        <translation>图片文件 (*.jpg);; 图片文件 (*.bmp)</translation>
    </message>
    <message>
        <source>Err</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Failed to save picture!</source>
        <translation>保存图片失败！</translation>
    </message>
</context>
<context>
    <name>IMUI</name>
    <message>
        <source>Chat</source>
        <translation>聊天</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>Ctrl+Enter</source>
        <translation>Ctrl+Enter</translation>
    </message>
    <message>
        <source>Font color</source>
        <translation>字体颜色</translation>
    </message>
    <message>
        <source>Font size</source>
        <translation>字号</translation>
    </message>
    <message>
        <source>Select an expression</source>
        <translation>选择表情</translation>
    </message>
    <message>
        <source>Screenshot</source>
        <translation>截图</translation>
    </message>
    <message>
        <source>Clapping</source>
        <translation>鼓掌</translation>
    </message>
    <message>
        <source>Show history messages</source>
        <translation>显示历史消息</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;a href=&quot;\&amp;quot;0\&amp;quot;&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#0000ff;&quot;&gt;History message&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;a href=&quot;\&amp;quot;0\&amp;quot;&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#0000ff;&quot;&gt;历史消息&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Send(&amp;s)</source>
        <translation>发送(&amp;s)</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Send content cannot be empty, Please enter again.</source>
        <translation>发送内容不能为空，请重新输入。</translation>
    </message>
    <message>
        <source>You have been forbidden chat.</source>
        <translation>您已被禁止聊天。</translation>
    </message>
    <message>
        <source>Currently not allowed to send %1, Please enter again.</source>
        <translation>当前不允许发送%1，请重新输入。</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>图片</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>网址</translation>
    </message>
    <message>
        <source>Please select the person to chat.</source>
        <translation>请选择聊天对象。</translation>
    </message>
    <message>
        <source>You have been allowed to chat.</source>
        <translation>您已被允许聊天。</translation>
    </message>
    <message>
        <source>Forbid &quot;%1&quot; chat success!</source>
        <translation>禁止“%1”聊天成功！</translation>
    </message>
    <message>
        <source>Forbid &quot;%1&quot; chat failed! (%2)</source>
        <translation>禁止“%1”聊天失败！（%2）</translation>
    </message>
    <message>
        <source>Allow &quot;%1&quot; to chat success!</source>
        <translation>允许“%1”聊天成功！</translation>
    </message>
    <message>
        <source>Allow &quot;%1&quot; to chat failed! (%2)</source>
        <translation>允许“%1”聊天失败！（%2）</translation>
    </message>
    <message>
        <source>Play applaud too ofthen in a short period.</source>
        <translation>短时间内鼓掌过于频繁。</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>Chat Log</source>
        <translation>聊天记录</translation>
    </message>
    <message>
        <source>[expression]</source>
        <translation>[表情]</translation>
    </message>
    <message>
        <source>[Picture]</source>
        <translation>[图片]</translation>
    </message>
    <message>
        <source> to %1</source>
        <translation> 对%1</translation>
    </message>
    <message>
        <source>System message</source>
        <translation>系统消息</translation>
    </message>
    <message>
        <source>Failed to send message:</source>
        <translation>发送消息失败：</translation>
    </message>
</context>
<context>
    <name>IceExceptionDeal</name>
    <message>
        <source>The %1 is not exist</source>
        <translation>%1不存在</translation>
    </message>
    <message>
        <source>User information validate failed</source>
        <translation>用户信息验证失败</translation>
    </message>
    <message>
        <source>The %1 has been lock, please contact the %2</source>
        <translation>%1已锁定，请联系%2</translation>
    </message>
    <message>
        <source>Nickname format error</source>
        <translation>昵称格式错误</translation>
    </message>
    <message>
        <source>Nickname reduplicate</source>
        <translation>昵称重复</translation>
    </message>
    <message>
        <source>Do not have permission</source>
        <translation>没有权限</translation>
    </message>
    <message>
        <source>There is not enough seats</source>
        <translation>没有足够的席位</translation>
    </message>
    <message>
        <source>You can&apos;t invite yourself out the %1</source>
        <translation>不能把自己邀请出%1</translation>
    </message>
    <message>
        <source>The %1 is over</source>
        <translation>%1已结束</translation>
    </message>
    <message>
        <source>PIN code error</source>
        <translation>PIN码错误</translation>
    </message>
    <message>
        <source>Field reduplicate</source>
        <translation>字段重复</translation>
    </message>
    <message>
        <source>Can&apos;t repeat the invitation</source>
        <translation>不能重复邀请</translation>
    </message>
    <message>
        <source>No invitation information</source>
        <translation>没有邀请信息</translation>
    </message>
    <message>
        <source>Wrong terminal type</source>
        <translation>终端类型错误</translation>
    </message>
    <message>
        <source>No pstn %1</source>
        <translation>没有电话%1</translation>
    </message>
    <message>
        <source>The %1 required resource allocation failure</source>
        <translation>%1所需资源分配失败</translation>
    </message>
    <message>
        <source>Only invitees can join the %1</source>
        <translation>只有受邀者才能加入%1</translation>
    </message>
    <message>
        <source>This account has been attending the %1</source>
        <translation>该帐号已在%1中</translation>
    </message>
    <message>
        <source>Question status have been changed</source>
        <translation>问题状态已改变</translation>
    </message>
    <message>
        <source>Failed to delete the question</source>
        <translation>删除问题失败</translation>
    </message>
    <message>
        <source>This question has been deleted</source>
        <translation>该问题已被删除</translation>
    </message>
    <message>
        <source>Question type has been modified</source>
        <translation>问题类型已被修改</translation>
    </message>
    <message>
        <source>Too many members opened microphone</source>
        <translation>打开麦克风的成员过多</translation>
    </message>
    <message>
        <source>Unsupported version of the application!</source>
        <translation>不支持该版本的应用程序！</translation>
    </message>
    <message>
        <source>Unkonwn error(%1)</source>
        <translation>未知错误（%1）</translation>
    </message>
    <message>
        <source>The %1 is alread over</source>
        <translation>%1已经结束</translation>
    </message>
    <message>
        <source>Network exception</source>
        <translation>网络异常</translation>
    </message>
    <message>
        <source>Server no response</source>
        <translation>服务器无响应</translation>
    </message>
    <message>
        <source>Server exception</source>
        <translation>服务器异常</translation>
    </message>
    <message>
        <source>Unkown error</source>
        <translation>未知错误</translation>
    </message>
</context>
<context>
    <name>ImForbidMgrDlg</name>
    <message>
        <source>Forbid chat Management</source>
        <translation>禁言管理</translation>
    </message>
    <message>
        <source>list persons of forbidden chat：</source>
        <translation>被禁止聊天的人员列表：</translation>
    </message>
    <message>
        <source>NikeName</source>
        <translation>昵称</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Remove all</source>
        <translation>全部移除</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
</context>
<context>
    <name>ImItem</name>
    <message>
        <source>IM</source>
        <translation>聊天</translation>
    </message>
    <message>
        <source>Pub-QA</source>
        <translation>公开问答</translation>
    </message>
    <message>
        <source>My-QA</source>
        <translation>我的问答</translation>
    </message>
    <message>
        <source>Chat</source>
        <translation>聊天</translation>
    </message>
</context>
<context>
    <name>InviteLib</name>
    <message>
        <source>Hunging up ...</source>
        <translation>正在挂断...</translation>
    </message>
    <message>
        <source>Submit failed</source>
        <translation>提交失败</translation>
    </message>
    <message>
        <source>Submitting ...</source>
        <translation>正在提交...</translation>
    </message>
    <message>
        <source>Waiting for a call</source>
        <translation>等待呼叫</translation>
    </message>
    <message>
        <source>Call in progress ...</source>
        <translation>正在呼叫...</translation>
    </message>
    <message>
        <source>Ringing ...</source>
        <translation>正在振铃...</translation>
    </message>
    <message>
        <source>Call connected</source>
        <translation>通话已接通</translation>
    </message>
    <message>
        <source>Call ended</source>
        <translation>通话已结束</translation>
    </message>
    <message>
        <source>No answer</source>
        <translation>无人接听</translation>
    </message>
    <message>
        <source>Rejected</source>
        <translation>已拒接</translation>
    </message>
    <message>
        <source>Call failed</source>
        <translation>呼叫失败</translation>
    </message>
    <message>
        <source>User busy</source>
        <translation>用户忙</translation>
    </message>
    <message>
        <source>Billing account number is invalid</source>
        <translation>计费帐号无效</translation>
    </message>
    <message>
        <source>Call permission is not authorized</source>
        <translation>没有呼叫权限</translation>
    </message>
    <message>
        <source>Enterprise has insufficient account balance</source>
        <translation>企业帐户余额不足</translation>
    </message>
    <message>
        <source>Invitation failed</source>
        <translation>邀请失败</translation>
    </message>
    <message>
        <source>Is calling to %1...</source>
        <translation>正在呼叫%1...</translation>
    </message>
    <message>
        <source>%1 is Ringing...</source>
        <translation>%1正在振铃...</translation>
    </message>
    <message>
        <source>%1 is connected</source>
        <translation>%1已接通</translation>
    </message>
    <message>
        <source>%1 has hung up</source>
        <translation>%1已挂断</translation>
    </message>
    <message>
        <source>%1 no answer</source>
        <translation>%1无人接听</translation>
    </message>
    <message>
        <source>%1 rejected</source>
        <translation>%1已拒接</translation>
    </message>
    <message>
        <source>Call to %1 failed</source>
        <translation>呼叫%1失败</translation>
    </message>
    <message>
        <source>%1 is busy</source>
        <translation>%1忙</translation>
    </message>
    <message>
        <source>Not allowed to call %1</source>
        <translation>不允许呼叫%1</translation>
    </message>
    <message>
        <source>Invitation %1 failed</source>
        <translation>邀请%1失败</translation>
    </message>
</context>
<context>
    <name>InviteUI</name>
    <message>
        <source>Invite others</source>
        <translation>邀请他人</translation>
    </message>
    <message>
        <source>Call out</source>
        <translation>电话外呼</translation>
    </message>
    <message>
        <source>SMS notification</source>
        <translation>短信通知</translation>
    </message>
    <message>
        <source>Invite computer users</source>
        <translation>邀请电脑用户</translation>
    </message>
    <message>
        <source>Invite bridge terminals</source>
        <translation>邀请会议终端</translation>
    </message>
</context>
<context>
    <name>InviteePage</name>
    <message>
        <source>Name:</source>
        <translation>姓名：</translation>
    </message>
    <message>
        <source>Nickname</source>
        <translation>昵称</translation>
    </message>
    <message>
        <source>Address book</source>
        <translation>通讯录</translation>
    </message>
</context>
<context>
    <name>KBoard</name>
    <message>
        <source>Previous</source>
        <translation>上一步</translation>
    </message>
    <message>
        <source>Previous(PageUp)</source>
        <translation>上一步(PageUp)</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一步</translation>
    </message>
    <message>
        <source>Next(PageDown)</source>
        <translation>下一步(PageDown)</translation>
    </message>
    <message>
        <source>Open a picture</source>
        <translation>打开图片</translation>
    </message>
    <message>
        <source>Image files (*.jpg *.png *.bmp)</source>
        <translation>图片文件 (*.jpg *.png *.bmp)</translation>
    </message>
    <message>
        <source>Save picture</source>
        <translation>保存图片</translation>
    </message>
    <message>
        <source>Images (*.PNG)</source>
        <translation>图片 (*.PNG)</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Graphic elements exceeded the maximum number </source>
        <translation>图元数量超过上限 </translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Strokes exceeds the maximum</source>
        <translation>笔画数量超过上限</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>delete items will not restore, continue?</source>
        <translation>删除的图元将无法恢复，是否继续？</translation>
    </message>
    <message>
        <source>Unable to create the directory, make sure that the path does not contain special characters</source>
        <translation>无法创建目录，请确认路径中不含特殊字符</translation>
    </message>
    <message>
        <source>Unrecognized files</source>
        <translation>无法识别的文件</translation>
    </message>
    <message>
        <source>;;Photo files (*.jpg)</source>
        <translation>;;图片文件 (*.jpg)</translation>
    </message>
    <message>
        <source>;;Meta files (*.cdd)</source>
        <translation>;;图元文件 (*.cdd)</translation>
    </message>
    <message>
        <source>;;Meta files (*.cbb)</source>
        <translation>;;图元文件 (*.cbb)</translation>
    </message>
    <message>
        <source>Save this document</source>
        <translation>保存此文档</translation>
    </message>
    <message>
        <source>Save whiteboard</source>
        <translation>保存白板</translation>
    </message>
    <message>
        <source>Saving document</source>
        <translation>正在保存文档</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Docs presentation</source>
        <translation>文档演示</translation>
    </message>
    <message>
        <source>The board could not be saved to %1</source>
        <translation>无法把白板保存到%1</translation>
    </message>
    <message>
        <source>already be closed, can not save</source>
        <translation>已经关闭，无法保存</translation>
    </message>
    <message>
        <source>set follow mode</source>
        <translation>设置跟随模式</translation>
    </message>
    <message>
        <source>for other participaters see the same page, you can set follow mode, set or not?</source>
        <translation>为了让其他参会者看到同一页面，您可以设置跟随模式，是否设置？</translation>
    </message>
    <message>
        <source>&quot;%1&quot; change %2 name from %3 to %4</source>
        <translation>“%1”把%2的名称从%3改为%4</translation>
    </message>
    <message>
        <source>doc</source>
        <translation>文档</translation>
    </message>
    <message>
        <source>whiteboard</source>
        <translation>白板</translation>
    </message>
    <message>
        <source>Uploaded%v/</source>
        <translation>已上传%v/</translation>
    </message>
    <message>
        <source>Download%v/</source>
        <translation>已下载%v/</translation>
    </message>
    <message>
        <source>uploading the document pages to server, other participants is downing 											the pages that uploaded</source>
        <translation>正在把文档页面上传到服务器，其他参会者正在下载已上传的页面</translation>
    </message>
    <message>
        <source>downing the document pages</source>
        <translation>正在下载文档页面</translation>
    </message>
</context>
<context>
    <name>KBoardController</name>
    <message>
        <source>Whitboard</source>
        <translation>白板</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>文档</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Interfacial synchronous mode, only the %1 and %2 can build new!</source>
        <translation>界面同步模式下，只有%1和%2可以新建！</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Too many whiteboards could not creat new</source>
        <translation>白板过多，无法新建</translation>
    </message>
    <message>
        <source>&quot;%1&quot; create the %2 &quot;%3&quot;</source>
        <translation>“%1”创建了%2“%3”</translation>
    </message>
    <message>
        <source>whiteboard</source>
        <translation>白板</translation>
    </message>
    <message>
        <source>document</source>
        <translation>文档</translation>
    </message>
    <message>
        <source>Sign</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Are you sure, you want to close the document?</source>
        <translation>确定要关闭该文档吗？</translation>
    </message>
    <message>
        <source>Docs presentation</source>
        <translation>文档演示</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>白板</translation>
    </message>
    <message>
        <source>Save&quot;%1&quot;?</source>
        <translation>保存“%1”？</translation>
    </message>
    <message>
        <source>&quot;%1&quot; close %2 %3</source>
        <translation>“%1”关闭了%2%3</translation>
    </message>
    <message>
        <source>doc</source>
        <translation>文档</translation>
    </message>
    <message>
        <source>All supporting files (*.doc *docx *.ppt *.pptx *.xls *.xlsx *.wps *.pdf *.txt *.png *.jpg *.jpeg *.bmp *.cdd)</source>
        <translation>所有支持的文件 (*.doc *docx *.ppt *.pptx *.xls *.xlsx *.wps *.pdf *.txt *.png *.jpg *.jpeg *.bmp *.cdd)</translation>
    </message>
    <message>
        <source>;;Office files  (*.doc *docx *.ppt *.pptx *.xls *.xlsx *.wps)</source>
        <translation>;;Office文件  (*.doc *docx *.ppt *.pptx *.xls *.xlsx *.wps)</translation>
    </message>
    <message>
        <source>;;Pdf file (*.pdf)</source>
        <translation>;;Pdf文件 (*.pdf)</translation>
    </message>
    <message>
        <source>;; Image files  (*.png *.jpg *.jpeg *.bmp)</source>
        <translation>;; 图片文件  (*.png *.jpg *.jpeg *.bmp)</translation>
    </message>
    <message>
        <source>;;Text files  (*.txt *.log)</source>
        <translation>;;文本文件  (*.txt *.log)</translation>
    </message>
    <message>
        <source>;;The saved CDD file (*.CDD)</source>
        <translation>;;保存的CDD文件 (*.CDD)</translation>
    </message>
    <message>
        <source>;;All files (*.*)</source>
        <translation>;;所有文件 (*.*)</translation>
    </message>
    <message>
        <source>Open the presentation file</source>
        <translation>打开演示文件</translation>
    </message>
    <message>
        <source>Local document conversion failure!</source>
        <translation>本地文档转换失败！</translation>
    </message>
    <message>
        <source>Too much documents, could not creat new</source>
        <translation>文档过多，无法新建</translation>
    </message>
    <message>
        <source>Converting document...</source>
        <translation>正在转换文档...</translation>
    </message>
    <message>
        <source>current already has document convert task</source>
        <translation>当前已有文档转换任务</translation>
    </message>
    <message>
        <source>You do not have right to create dco presentation!</source>
        <translation>您没有创建文档演示的权限！</translation>
    </message>
    <message>
        <source>Documents created successfully!</source>
        <translation>文档创建成功！</translation>
    </message>
    <message>
        <source>Interfacial synchronous mode, only the %1 and %2 can import!</source>
        <translation>界面同步模式下，只有%1和%2可以导入！</translation>
    </message>
    <message>
        <source>Too many whiteboards could not create new</source>
        <translation>白板过多，无法新建</translation>
    </message>
    <message>
        <source>Import a whiteboard file</source>
        <translation>导入白板文件</translation>
    </message>
    <message>
        <source>Meta files (*.cbb)</source>
        <translation>图元文件 (*.cbb)</translation>
    </message>
    <message>
        <source>Unrecognized file</source>
        <translation>无法识别的文件</translation>
    </message>
    <message>
        <source>For XLS files, since the page width problem, suggest you use screen sharing .Continue the document present whether or not?</source>
        <translation>XLS文件因页面宽度的原因，建议您使用屏幕共享。是否继续文档演示？</translation>
    </message>
    <message>
        <source>Install a virtual printer</source>
        <translation>安装虚拟打印机</translation>
    </message>
    <message>
        <source>Failed to insatll document convertion component!</source>
        <translation>安装文档转换组件失败！</translation>
    </message>
    <message>
        <source>Starting convert ...</source>
        <translation>开始转换...</translation>
    </message>
    <message>
        <source>%1 You can use screen sharing instead of document present.</source>
        <translation>%1您可以用屏幕共享代替文档演示。</translation>
    </message>
    <message>
        <source>Document conversion failure(Non-supported file formats)! You can use screen sharing instead of document present.</source>
        <translation>文档转换失败（不支持的文件格式）！您可以用屏幕共享代替文档演示。</translation>
    </message>
</context>
<context>
    <name>KBoardPaintToolBar</name>
    <message>
        <source>Arial</source>
        <translation>Arial</translation>
    </message>
    <message>
        <source>Simsun</source>
        <translation>宋体</translation>
    </message>
    <message>
        <source>yahei</source>
        <translation>雅黑</translation>
    </message>
    <message>
        <source>Microsoft yahei</source>
        <translation>微软雅黑</translation>
    </message>
    <message>
        <source>STCaiyun</source>
        <translation>华文彩云</translation>
    </message>
    <message>
        <source>ShuTi founder</source>
        <translation>方正舒体</translation>
    </message>
    <message>
        <source>STLiti</source>
        <translation>华文隶书</translation>
    </message>
</context>
<context>
    <name>KCameraSettingsDlg</name>
    <message>
        <source>Camera settings</source>
        <translation>摄像头设置</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>KChangeFontItemCommand</name>
    <message>
        <source>Simsun</source>
        <translation>宋体</translation>
    </message>
</context>
<context>
    <name>KDocHomeWidget</name>
    <message>
        <source>

 WORD,PPT,PDF,Picture...</source>
        <translation>

 WORD、PPT、PDF、图片...</translation>
    </message>
</context>
<context>
    <name>KFileDecoders</name>
    <message>
        <source>An exception is encountered when decoding files!</source>
        <translation>解码文件时遇到异常！</translation>
    </message>
    <message>
        <source>Open the file failed!</source>
        <translation>打开文件失败！</translation>
    </message>
    <message>
        <source>File format is incorrect!</source>
        <translation>文件格式不正确！</translation>
    </message>
    <message>
        <source>Unsupported file formats!</source>
        <translation>不支持的文件格式！</translation>
    </message>
    <message>
        <source>Open the video decoder failed!</source>
        <translation>打开视频解码器失败！</translation>
    </message>
    <message>
        <source>Open the audio decoder failed!</source>
        <translation>打开音频解码器失败！</translation>
    </message>
</context>
<context>
    <name>KFloatBar</name>
    <message>
        <source>Exit full screen</source>
        <translation>退出全屏</translation>
    </message>
    <message>
        <source>The toolbar automatic contraction</source>
        <translation>工具栏自动收缩</translation>
    </message>
    <message>
        <source>Nailed the toolbar</source>
        <translation>固定工具栏</translation>
    </message>
</context>
<context>
    <name>KFontColorBtn</name>
    <message>
        <source>Microsoft yahei</source>
        <translation>微软雅黑</translation>
    </message>
</context>
<context>
    <name>KMainVideoSetDlg</name>
    <message>
        <source>Select the attendee&apos;s video</source>
        <translation>选择参会者的视频</translation>
    </message>
    <message>
        <source>The current %1</source>
        <translation>当前%1</translation>
    </message>
    <message>
        <source>Setup the primary video</source>
        <translation>设置主视频</translation>
    </message>
    <message>
        <source>Select the primary video</source>
        <translation>选择主视频</translation>
    </message>
    <message>
        <source>Follow the speaker</source>
        <translation>跟随发言人</translation>
    </message>
    <message>
        <source>Specially Participant</source>
        <translation>指定参会者</translation>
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
        <source>The primary video settings</source>
        <translation>主视频设置</translation>
    </message>
    <message>
        <source>You must specify the member of the lock video</source>
        <translation>必须指定锁定视频的成员</translation>
    </message>
</context>
<context>
    <name>KMediaMgr</name>
    <message>
        <source>LD</source>
        <translation>流畅</translation>
    </message>
    <message>
        <source>SD</source>
        <translation>标清</translation>
    </message>
    <message>
        <source>HD</source>
        <translation>高清</translation>
    </message>
    <message>
        <source>UD</source>
        <translation>超清</translation>
    </message>
</context>
<context>
    <name>KPaintContainter</name>
    <message>
        <source>Page down (shortcut key PageDown)</source>
        <translation>下一页（快捷键PageDown）</translation>
    </message>
</context>
<context>
    <name>KTurnPageItem</name>
    <message>
        <source>(previous page)</source>
        <translation>（上一页）</translation>
    </message>
    <message>
        <source>(previous step)</source>
        <translation>（上一步）</translation>
    </message>
    <message>
        <source>(next page)</source>
        <translation>（下一页）</translation>
    </message>
    <message>
        <source>(next step)</source>
        <translation>（下一步）</translation>
    </message>
</context>
<context>
    <name>KVideoMgr</name>
    <message>
        <source>virtual</source>
        <translation>虚拟</translation>
    </message>
</context>
<context>
    <name>KVideoMonitorBar</name>
    <message>
        <source>Close the video wall</source>
        <translation>关闭视频墙</translation>
    </message>
    <message>
        <source>Video polling</source>
        <translation>视频轮询</translation>
    </message>
    <message>
        <source>4 video</source>
        <translation>4路视频</translation>
    </message>
</context>
<context>
    <name>KVideoMonitorWall</name>
    <message>
        <source>This page is displayed in the other monitor.</source>
        <translation>此页面显示在另一个显示器上。</translation>
    </message>
    <message>
        <source>(already subscribe)</source>
        <translation>（已订阅）</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>KVideoTabWidget</name>
    <message>
        <source>Public video wall</source>
        <translation>公共视频墙</translation>
    </message>
    <message>
        <source>My monitor wall</source>
        <translation>我的监控墙</translation>
    </message>
    <message>
        <source>&quot;%1&quot; opened the video wall!</source>
        <translation>“%1”打开了视频墙！</translation>
    </message>
    <message>
        <source>&quot;%1&quot; closed the video wall!</source>
        <translation>“%1”关闭了视频墙！</translation>
    </message>
</context>
<context>
    <name>KVideoUI</name>
    <message>
        <source>Photo Save As...</source>
        <translation>照片另存为...</translation>
    </message>
    <message>
        <source>Create doc presentation by photo</source>
        <translation>拍照新建文档演示</translation>
    </message>
    <message>
        <source>Do not show</source>
        <translation>不显示</translation>
    </message>
    <message>
        <source>Do not show local video</source>
        <translation>不显示本地视频</translation>
    </message>
    <message>
        <source>Opt out</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Do not show the second video</source>
        <translation>不显示第二路视频</translation>
    </message>
    <message>
        <source>HD</source>
        <translation>高清</translation>
    </message>
    <message>
        <source>UD</source>
        <translation>超清</translation>
    </message>
    <message>
        <source>Main video:</source>
        <translation>主视频：</translation>
    </message>
    <message>
        <source>I</source>
        <translation>我</translation>
    </message>
    <message>
        <source>Simsun</source>
        <translation>宋体</translation>
    </message>
    <message>
        <source>load...</source>
        <translation>加载中...</translation>
    </message>
    <message>
        <source>current cpu cost high, effect hd quality</source>
        <translation>当前CPU占用较高，影响高清画质</translation>
    </message>
    <message>
        <source>The second video</source>
        <translation>第二路视频</translation>
    </message>
    <message>
        <source>Local video</source>
        <translation>本地视频</translation>
    </message>
    <message>
        <source>PIP mode</source>
        <translation>画中画模式</translation>
    </message>
    <message>
        <source>Tile mode</source>
        <translation>平铺模式</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>There is no video image!</source>
        <translation>没有视频图像！</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>;;Photo files (*.PNG)</source>
        <translation>;;图片文件 (*.PNG)</translation>
    </message>
    <message>
        <source>unkown</source>
        <translation>未知</translation>
    </message>
</context>
<context>
    <name>KVideoUiController</name>
    <message>
        <source>Your camera could not be opened.</source>
        <translation>无法打开您的摄像头。</translation>
    </message>
    <message>
        <source>open camera</source>
        <translation>打开摄像头</translation>
    </message>
    <message>
        <source>open camera will enable video feature, open or not?</source>
        <translation>打开摄像头将启用视频功能，是否打开？</translation>
    </message>
    <message>
        <source>open video</source>
        <translation>打开视频</translation>
    </message>
    <message>
        <source>disable video feature, still request open video?</source>
        <translation>已禁用视频功能，仍要请求打开视频吗？</translation>
    </message>
    <message>
        <source> request you open camera, open or not?</source>
        <translation> 请求您打开摄像头，是否打开？</translation>
    </message>
    <message>
        <source> request you open camera, open video will enable video feature, open or not?</source>
        <translation> 请求您打开摄像头，打开视频将启用视频功能，是否打开？</translation>
    </message>
    <message>
        <source>can not open camera for screen share quality</source>
        <translation>为保证屏幕共享质量，无法打开摄像头</translation>
    </message>
    <message>
        <source> refuse open camera</source>
        <translation> 拒绝打开摄像头</translation>
    </message>
    <message>
        <source>Open your &apos;%1&apos; Camera Failed!</source>
        <translation>打开您的摄像头“%1”失败！</translation>
    </message>
    <message>
        <source>Err</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Open camera:&apos;%1&apos; failure! Please check whether install driver, or other application open the camera, or usb not match camera(try to change a usb port).</source>
        <translation>打开摄像头“%1”失败！请检查是否已安装驱动，是否有其他程序正在使用摄像头，或USB接口与摄像头不匹配（请换一个USB接口试试）。</translation>
    </message>
</context>
<context>
    <name>KVideoWall</name>
    <message>
        <source>This page is displayed in the other monitor.</source>
        <translation>此页面显示在另一个显示器上。</translation>
    </message>
    <message>
        <source>(already subscribe)</source>
        <translation>（已订阅）</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>&quot;System&quot;</source>
        <translation>“系统”</translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>Start Polling Video.</source>
        <translation>开始视频轮询。</translation>
    </message>
    <message>
        <source>Stop Polling Video.</source>
        <translation>停止视频轮询。</translation>
    </message>
    <message>
        <source>Your network becomes very bad, we have suspended the video wall which takes up alot of bandwidth. 
You can restore one or all of the video when the network becomes better.</source>
        <translation>您的网络变得很差，我们暂停了占用大量带宽的视频墙。
网络好转后，您可以恢复一路或全部视频。</translation>
    </message>
    <message>
        <source>(Wireless network is very unstable, it is recommended that you switch to wired mode)</source>
        <translation>（无线网络很不稳定，建议您改用有线网络）</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>close hd mode</source>
        <translation>关闭高清模式</translation>
    </message>
    <message>
        <source>you network bandwidth can not support hd mode, close hd mode?</source>
        <translation>您的网络带宽无法支持高清模式，是否关闭高清模式？</translation>
    </message>
    <message>
        <source>System cpu busy, we recommend that you turn off some of the higher occupancy cpu procedures.</source>
        <translation>系统CPU繁忙，建议您关闭一些CPU占用较高的程序。</translation>
    </message>
    <message>
        <source>Your cpu is very busy, it is recommended that you reduce the frame rate or lower the video quality levels.</source>
        <translation>您的CPU非常繁忙，建议降低帧率或降低视频质量等级。</translation>
    </message>
</context>
<context>
    <name>KVideoWallBar</name>
    <message>
        <source>1 video</source>
        <translation>1路视频</translation>
    </message>
    <message>
        <source>2 video</source>
        <translation>2路视频</translation>
    </message>
    <message>
        <source>4 video</source>
        <translation>4路视频</translation>
    </message>
    <message>
        <source>5 video</source>
        <translation>5路视频</translation>
    </message>
    <message>
        <source>6 video</source>
        <translation>6路视频</translation>
    </message>
    <message>
        <source>9 video</source>
        <translation>9路视频</translation>
    </message>
    <message>
        <source>13 video</source>
        <translation>13路视频</translation>
    </message>
    <message>
        <source>16 video</source>
        <translation>16路视频</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>Close the video wall</source>
        <translation>关闭视频墙</translation>
    </message>
    <message>
        <source>Video polling</source>
        <translation>视频轮询</translation>
    </message>
    <message>
        <source>Play all </source>
        <translation>全部播放 </translation>
    </message>
    <message>
        <source>Play all</source>
        <translation>全部播放</translation>
    </message>
</context>
<context>
    <name>KVideoWallDefault</name>
    <message>
        <source>There is no video wall currently!</source>
        <translation>当前没有视频墙！</translation>
    </message>
    <message>
        <source>full screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>exit full screen</source>
        <translation>退出全屏</translation>
    </message>
    <message>
        <source>Open video wall</source>
        <translation>打开视频墙</translation>
    </message>
    <message>
        <source>[Reminder]:
1. Only %1, %2, %3 can open; 
2. Too many videos will take up much network bandwidth.</source>
        <translation>[提示]：
1. 只有%1、%2、%3可以打开；
2. 视频过多会占用大量网络带宽。</translation>
    </message>
</context>
<context>
    <name>LanguageSel</name>
    <message>
        <source>Language setting</source>
        <translation>语言设置</translation>
    </message>
    <message>
        <source>Current language:</source>
        <translation>当前语言：</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>LoginCore</name>
    <message>
        <source>Network initialization failure</source>
        <translation>网络初始化失败</translation>
    </message>
    <message>
        <source>System error</source>
        <translation>系统错误</translation>
    </message>
    <message>
        <source>Failed to register servant</source>
        <translation>注册服务对象失败</translation>
    </message>
    <message>
        <source>Failed to connect to %1</source>
        <translation>连接%1失败</translation>
    </message>
    <message>
        <source>Program initialization failed</source>
        <translation>程序初始化失败</translation>
    </message>
    <message>
        <source>Server no response</source>
        <translation>服务器无响应</translation>
    </message>
    <message>
        <source>The %1 is not ready</source>
        <translation>%1尚未就绪</translation>
    </message>
    <message>
        <source>Network exception</source>
        <translation>网络异常</translation>
    </message>
</context>
<context>
    <name>LoginDlg</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Relogin</source>
        <translation>重新登录</translation>
    </message>
    <message>
        <source>Leave</source>
        <translation>离开</translation>
    </message>
    <message>
        <source>Logining in the %1</source>
        <translation>正在登录%1</translation>
    </message>
    <message>
        <source>Logining in the %1...</source>
        <translation>正在登录%1...</translation>
    </message>
    <message>
        <source>Logining failed(%1), %2 seconds later retry!</source>
        <translation>登录失败（%1），%2秒后重试！</translation>
    </message>
    <message>
        <source>Login in the %1...</source>
        <translation>正在登录%1...</translation>
    </message>
    <message>
        <source>Login in successfully!</source>
        <translation>登录成功！</translation>
    </message>
    <message>
        <source>Logining failed(%1)!</source>
        <translation>登录失败（%1）！</translation>
    </message>
    <message>
        <source>%1 disconnect for exception!</source>
        <translation>%1异常断开！</translation>
    </message>
</context>
<context>
    <name>LoginLib</name>
    <message>
        <source>Connection to the server failed</source>
        <translation>连接服务器失败</translation>
    </message>
</context>
<context>
    <name>LoginMainDlg</name>
    <message>
        <source>Advanced Settings</source>
        <translation>高级设置</translation>
    </message>
    <message>
        <source>%1 management</source>
        <translation>%1管理</translation>
    </message>
    <message>
        <source>Eixt</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Err</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Hide %1</source>
        <translation>隐藏%1</translation>
    </message>
    <message>
        <source>Show %1</source>
        <translation>显示%1</translation>
    </message>
    <message>
        <source>The server&apos;s answer cannot start the %1: it is not a valid %1 link. Please tell the server&apos;s operator.</source>
        <translation>服务器的应答无法启动%1：它不是有效的%1链接。请联系服务器管理员。</translation>
    </message>
    <message>
        <source>The %1 cannot be started: the program %2 did not start (error %3).</source>
        <translation>无法启动%1：程序 %2 未能启动（错误 %3）。</translation>
    </message>
</context>
<context>
    <name>LoginUI</name>
    <message>
        <source>Home:</source>
        <translation>首页：</translation>
    </message>
    <message>
        <source>History %1</source>
        <translation>历史%1</translation>
    </message>
    <message>
        <source>%1 link:</source>
        <translation>%1链接：</translation>
    </message>
    <message>
        <source>Join %1</source>
        <translation>加入%1</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>主题</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Your nickname:</source>
        <translation>您的昵称：</translation>
    </message>
    <message>
        <source>Hotline:</source>
        <translation>服务热线：</translation>
    </message>
    <message>
        <source>Link membership</source>
        <translation>链接入会</translation>
    </message>
    <message>
        <source>Sign up free</source>
        <translation>免费注册</translation>
    </message>
    <message>
        <source>Forgot Password</source>
        <translation>忘记密码</translation>
    </message>
    <message>
        <source>Account:</source>
        <translation>账号：</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>密码：</translation>
    </message>
    <message>
        <source>Remmber</source>
        <translation>记住密码</translation>
    </message>
    <message>
        <source>Auto Login</source>
        <translation>自动登录</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation>高级设置</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Please enter a valid account!</source>
        <translation>请输入有效的账号！</translation>
    </message>
    <message>
        <source>Please enter a valid password!</source>
        <translation>请输入有效的密码！</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Please enter the password:</source>
        <translation>请输入密码：</translation>
    </message>
    <message>
        <source>Err</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Please enter a valid %1 link!</source>
        <translation>请输入有效的%1链接！</translation>
    </message>
    <message>
        <source>Nickname cannot be empty.</source>
        <translation>昵称不能为空。</translation>
    </message>
    <message>
        <source>At most %1 characters</source>
        <translation>最多 %1 个字符</translation>
    </message>
    <message>
        <source>The password is incorrect. Please enter the password again:</source>
        <translation>密码不正确，请重新输入密码：</translation>
    </message>
</context>
<context>
    <name>MainVideoItem</name>
    <message>
        <source>Main Video</source>
        <translation>主视频</translation>
    </message>
    <message>
        <source>Main video</source>
        <translation>主视频</translation>
    </message>
</context>
<context>
    <name>MediaPicFrame</name>
    <message>
        <source>Open file</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>加载中...</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>已暂停</translation>
    </message>
    <message>
        <source>Open the media file</source>
        <translation>打开媒体文件</translation>
    </message>
    <message>
        <source>Common format(*.avi *.mp4 *.flv *.wmv *.mkv *.mov *.3gp *.mp3 *.wma *.wav);;All files(*.*)</source>
        <translation>常用格式(*.avi *.mp4 *.flv *.wmv *.mkv *.mov *.3gp *.mp3 *.wma *.wav);;所有文件(*.*)</translation>
    </message>
</context>
<context>
    <name>MediaPlayList</name>
    <message>
        <source>play list</source>
        <translation>播放列表</translation>
    </message>
    <message>
        <source>Play Mode</source>
        <translation>播放模式</translation>
    </message>
    <message>
        <source>Add To List</source>
        <translation>添加到列表</translation>
    </message>
    <message>
        <source>Del From List</source>
        <translation>从列表删除</translation>
    </message>
    <message>
        <source>Clear List</source>
        <translation>清空列表</translation>
    </message>
    <message>
        <source>single</source>
        <translation>单曲播放</translation>
    </message>
    <message>
        <source>by order</source>
        <translation>顺序播放</translation>
    </message>
    <message>
        <source>single cycle</source>
        <translation>单曲循环</translation>
    </message>
    <message>
        <source>random</source>
        <translation>随机播放</translation>
    </message>
    <message>
        <source>list cycle</source>
        <translation>列表循环</translation>
    </message>
    <message>
        <source>play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>open the path</source>
        <translation>打开所在文件夹</translation>
    </message>
    <message>
        <source>Open the media file</source>
        <translation>打开媒体文件</translation>
    </message>
    <message>
        <source>Common format(*.avi *.mp4 *.flv *.wmv *.mkv *.mov *.3gp *.mp3 *.wma *.wav);;All files(*.*)</source>
        <translation>常用格式(*.avi *.mp4 *.flv *.wmv *.mkv *.mov *.3gp *.mp3 *.wma *.wav);;所有文件(*.*)</translation>
    </message>
</context>
<context>
    <name>MediaPlayer</name>
    <message>
        <source>Another media sharing is still going on, &quot;%1&quot; was not started.</source>
        <translation>另一个媒体共享仍在进行，“%1”未开始。</translation>
    </message>
</context>
<context>
    <name>MediaShareUI</name>
    <message>
        <source>You have not begun media sharing!</source>
        <translation>您还没有开始媒体共享！</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>Only the %1 can start media</source>
        <translation>只有%1可以开始媒体共享</translation>
    </message>
    <message>
        <source>There is no media sharing currently!</source>
        <translation>当前没有媒体共享！</translation>
    </message>
    <message>
        <source>%1 is video sharing...</source>
        <translation>%1正在共享视频...</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has %2 media sharing.</source>
        <translation>“%1”%2了媒体共享。</translation>
    </message>
    <message>
        <source>started</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>paused</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>resumed</source>
        <translation>恢复</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>open &quot;%1&quot; failed: %2</source>
        <translation>打开“%1”失败：%2</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Stop playing</source>
        <translation>停止播放</translation>
    </message>
</context>
<context>
    <name>MediaToolBar</name>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Paly/Pause</source>
        <translation>播放/暂停</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>静音</translation>
    </message>
    <message>
        <source>Video Size</source>
        <translation>视频大小</translation>
    </message>
    <message>
        <source>Definition</source>
        <translation>清晰度</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>Exit Full Screen</source>
        <translation>退出全屏</translation>
    </message>
    <message>
        <source>Play List</source>
        <translation>播放列表</translation>
    </message>
    <message>
        <source>original size</source>
        <translation>原始大小</translation>
    </message>
    <message>
        <source>scaling</source>
        <translation>缩放</translation>
    </message>
    <message>
        <source>Media</source>
        <translation>媒体</translation>
    </message>
    <message>
        <source>playing:%1</source>
        <translation>正在播放：%1</translation>
    </message>
    <message>
        <source>Tip: Adjust the volume will affect all participants.</source>
        <translation>提示：调节音量会影响所有参会者。</translation>
    </message>
    <message>
        <source>Tip: The video is %1, %2 mode can not be set.</source>
        <translation>提示：该视频为%1，无法设置%2模式。</translation>
    </message>
</context>
<context>
    <name>MeetRecordImpl</name>
    <message>
        <source>Recording failed!</source>
        <translation>录制失败！</translation>
    </message>
    <message>
        <source>Recording failed! (Please check your disk space)</source>
        <translation>录制失败！（请检查磁盘空间）</translation>
    </message>
    <message>
        <source>Recording failed! (Catch screen err:%1)</source>
        <translation>录制失败！（截屏错误：%1）</translation>
    </message>
    <message>
        <source>Catch screen failed!</source>
        <translation>截屏失败！</translation>
    </message>
    <message>
        <source>Your recording has reached the maximum recording length (8 hours), the recording ends automatically!</source>
        <translation>您的录制已达到最大录制时长（8小时），录制自动结束！</translation>
    </message>
</context>
<context>
    <name>MeetingBridgeLib</name>
    <message>
        <source>Network exception</source>
        <translation>网络异常</translation>
    </message>
</context>
<context>
    <name>MeidaPage</name>
    <message>
        <source>This page is displayed in the other monitor.</source>
        <translation>此页面显示在另一个显示器上。</translation>
    </message>
</context>
<context>
    <name>MemberItem</name>
    <message>
        <source>Participants</source>
        <translation>参会者</translation>
    </message>
</context>
<context>
    <name>MemberLib</name>
    <message>
        <source>%1 subject:</source>
        <translation>%1主题：</translation>
    </message>
    <message>
        <source>%1 URL link:</source>
        <translation>%1链接：</translation>
    </message>
    <message>
        <source>%1 password:</source>
        <translation>%1密码：</translation>
    </message>
</context>
<context>
    <name>MemberList</name>
    <message>
        <source>Request to speak</source>
        <translation>申请发言</translation>
    </message>
    <message>
        <source>Cancel request</source>
        <translation>取消申请</translation>
    </message>
    <message>
        <source>Cancel speaking request</source>
        <translation>取消发言申请</translation>
    </message>
    <message>
        <source>Allowed to speak</source>
        <translation>允许发言</translation>
    </message>
    <message>
        <source>Close the microphone</source>
        <translation>关闭麦克风</translation>
    </message>
    <message>
        <source>Use headsets</source>
        <translation>使用耳麦</translation>
    </message>
    <message>
        <source>Hang up the phone, and use computer headsets</source>
        <translation>挂断电话，使用电脑耳麦</translation>
    </message>
    <message>
        <source>Hang up the phone</source>
        <translation>挂断电话</translation>
    </message>
    <message>
        <source>Use telephone</source>
        <translation>使用电话</translation>
    </message>
    <message>
        <source>Switch voice to telephone</source>
        <translation>将语音切换到电话</translation>
    </message>
    <message>
        <source>Open the camera</source>
        <translation>打开摄像头</translation>
    </message>
    <message>
        <source>Close the camera</source>
        <translation>关闭摄像头</translation>
    </message>
</context>
<context>
    <name>MemberListItem</name>
    <message>
        <source>Wireless</source>
        <translation>无线网络</translation>
    </message>
    <message>
        <source>Network is too bad!</source>
        <translation>网络太差！</translation>
    </message>
</context>
<context>
    <name>MemberUI</name>
    <message>
        <source>search the member</source>
        <translation>搜索成员</translation>
    </message>
    <message>
        <source>please view the video on video wall</source>
        <translation>请在视频墙上观看视频</translation>
    </message>
    <message>
        <source>List</source>
        <translation>列表</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;body&gt;If all attendees use phones, you can use our telephone conferencing soft, which is more convenient, detailed consultation&lt;a href=&quot;%1&quot;&gt; %2&lt;/a&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;body&gt;如果所有参会者都使用电话，您可以使用我们更方便的电话会议软件，详情咨询&lt;a href=&quot;%1&quot;&gt; %2&lt;/a&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Re-logined to this</source>
        <translation>重新登录到本</translation>
    </message>
    <message>
        <source>Joined the</source>
        <translation>加入了</translation>
    </message>
    <message>
        <source>&quot;%1&quot;(%2) %3%4.</source>
        <translation>“%1”(%2) %3%4。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; %2%3.</source>
        <translation>“%1” %2%3。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; %2 %3, voice on &quot;%4&quot;.</source>
        <translation>“%1” %2%3，语音在“%4”上。</translation>
    </message>
    <message>
        <source>&apos;s pc joined the</source>
        <translation>的电脑加入了</translation>
    </message>
    <message>
        <source>re-logined to this</source>
        <translation>重新登录到本</translation>
    </message>
    <message>
        <source>&quot;%1&quot;&apos;s voice has been switched to &quot;%2&quot;.</source>
        <translation>“%1”的语音已切换到“%2”。</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;body&gt;Enterprise has insufficient account balance, %1 has been hung up!&lt;a href=&quot;http://%2&quot;&gt;Recharge&lt;/a&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;body&gt;企业账户余额不足，%1已被挂断！&lt;a href=&quot;http://%2&quot;&gt;充值&lt;/a&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Enterprise has insufficient account balance, %1 has been hung up!</source>
        <translation>企业账户余额不足，%1已被挂断！</translation>
    </message>
    <message>
        <source>&quot;%1&quot;&apos;s pc left the %2, he (she) will join this %3 by &quot;%4&quot;.</source>
        <translation>“%1”的电脑离开了%2，他（她）将通过“%4”加入本%3。</translation>
    </message>
    <message>
        <source>&quot;%1&quot;&apos;s voice has been switched to computer headsets.</source>
        <translation>“%1”的语音已切换到电脑耳麦。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; left this %2.</source>
        <translation>“%1”离开了本%2。</translation>
    </message>
    <message>
        <source>&quot;%1(%2)&quot; left this %3.</source>
        <translation>“%1(%2)”离开了本%3。</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>视频</translation>
    </message>
    <message>
        <source>Nickname cannot be empty.</source>
        <translation>昵称不能为空。</translation>
    </message>
    <message>
        <source>Nicknames cannot exceed 30 characters in length.</source>
        <translation>昵称长度不能超过30个字符。</translation>
    </message>
    <message>
        <source>The nickname already exists.</source>
        <translation>该昵称已存在。</translation>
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
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>You must first set %1 to &apos;%2&apos;</source>
        <translation>您必须先将%1设为“%2”</translation>
    </message>
    <message>
        <source>The %1 switch</source>
        <translation>%1切换</translation>
    </message>
    <message>
        <source>Switch the %1 role will stop current media sharing. Continue?</source>
        <translation>切换%1角色将停止当前的媒体共享，是否继续？</translation>
    </message>
    <message>
        <source>Switch the %1 role will stop current screen sharing. Continue?</source>
        <translation>切换%1角色将停止当前的屏幕共享，是否继续？</translation>
    </message>
    <message>
        <source>Become to %1</source>
        <translation>成为%1</translation>
    </message>
    <message>
        <source>Password:(In %1 information or %2 list)</source>
        <translation>密码：（见%1信息或%2列表）</translation>
    </message>
    <message>
        <source>Password cannot be empty.</source>
        <translation>密码不能为空。</translation>
    </message>
    <message>
        <source>Applyment send finished.</source>
        <translation>申请已发送。</translation>
    </message>
    <message>
        <source>Apply to become %1 failed: the %2 is not online now!</source>
        <translation>申请成为%1失败：%2当前不在线！</translation>
    </message>
    <message>
        <source>Are you sure you want to let him leave this %1?</source>
        <translation>您确定要让他离开本%1吗？</translation>
    </message>
    <message>
        <source>Are you sure hang up the phone?</source>
        <translation>您确定要挂断电话吗？</translation>
    </message>
    <message>
        <source>Audio &amp; Video setting - %1</source>
        <translation>音视频设置 - %1</translation>
    </message>
    <message>
        <source>Are you sure you want to lock the %1?</source>
        <translation>您确定要锁定%1吗？</translation>
    </message>
    <message>
        <source>Are you sure you want to unlock the %1?</source>
        <translation>您确定要解锁%1吗？</translation>
    </message>
    <message>
        <source>After hanging up the phone, voice will switch to computer headsets. Continue? </source>
        <translation>挂断电话后，语音将切换到电脑耳麦，是否继续？</translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>System</source>
        <translation>系统</translation>
    </message>
    <message>
        <source>Prompt information</source>
        <translation>提示信息</translation>
    </message>
    <message>
        <source>%1 become &quot;%2&quot;.</source>
        <translation>%1成为“%2”。</translation>
    </message>
    <message>
        <source>%1 transfer &quot;%2&quot; role to %3.</source>
        <translation>%1将“%2”角色转让给%3。</translation>
    </message>
    <message>
        <source>%1 grants &quot;%2&quot; role to %3.</source>
        <translation>%1将“%2”角色授予%3。</translation>
    </message>
    <message>
        <source>%1 takes back &quot;%2&quot; role from %3.</source>
        <translation>%1收回了%3的“%2”角色。</translation>
    </message>
    <message>
        <source>You have to become a &quot;%1&quot;</source>
        <translation>您已成为“%1”</translation>
    </message>
    <message>
        <source>You &quot;%1&quot; role have been transferred to the %2</source>
        <translation>您的“%1”角色已转让给%2</translation>
    </message>
    <message>
        <source>You &quot;%1&quot; role have been taked back by %2</source>
        <translation>您的“%1”角色已被%2收回</translation>
    </message>
    <message>
        <source>&quot;%1&quot; muted all attendees.</source>
        <translation>“%1”将全体参会者静音。</translation>
    </message>
    <message>
        <source>The nickname of &quot;%1&quot; has been changed to &quot;%2&quot;.</source>
        <translation>“%1”的昵称已改为“%2”。</translation>
    </message>
    <message>
        <source>%1 has changed the nickname of &quot;%2&quot; to &quot;%3&quot;.</source>
        <translation>%1将“%2”的昵称改为“%3”。</translation>
    </message>
    <message>
        <source>%1&apos;s camera becomes unavailable.</source>
        <translation>%1的摄像头不可用。</translation>
    </message>
    <message>
        <source>%1 insert a camera device.</source>
        <translation>%1插入了摄像头。</translation>
    </message>
    <message>
        <source>%1 closed the camera.</source>
        <translation>%1关闭了摄像头。</translation>
    </message>
    <message>
        <source>%1 closed %2&apos;s camera.</source>
        <translation>%1关闭了%2的摄像头。</translation>
    </message>
    <message>
        <source>%1 opened the camera.</source>
        <translation>%1打开了摄像头。</translation>
    </message>
    <message>
        <source>%1 requests for open the camera.</source>
        <translation>%1申请打开摄像头。</translation>
    </message>
    <message>
        <source>%1 cancelled the requesting for speaking.</source>
        <translation>%1取消了发言申请。</translation>
    </message>
    <message>
        <source>%1 closed the microphone.</source>
        <translation>%1关闭了麦克风。</translation>
    </message>
    <message>
        <source>%1 rejected the %2&apos;s requesting for speaking.</source>
        <translation>%1拒绝了%2的发言申请。</translation>
    </message>
    <message>
        <source>%1 closed %2&apos;s microphone.</source>
        <translation>%1关闭了%2的麦克风。</translation>
    </message>
    <message>
        <source>Close microphone success!</source>
        <translation>关闭麦克风成功！</translation>
    </message>
    <message>
        <source>Your requests to speak has been refused by &quot;%1&quot;</source>
        <translation>您的发言申请已被“%1”拒绝</translation>
    </message>
    <message>
        <source>%1&apos;s microphone has been opened. </source>
        <translation>%1的麦克风已打开。</translation>
    </message>
    <message>
        <source>%1 opened %2&apos;s microphone. </source>
        <translation>%1打开了%2的麦克风。</translation>
    </message>
    <message>
        <source>%1 is requesting for speaking.</source>
        <translation>%1正在申请发言。</translation>
    </message>
    <message>
        <source>%1&apos;s voice devices are not available.</source>
        <translation>%1的语音设备不可用。</translation>
    </message>
    <message>
        <source>%1 was %2 by the %3!</source>
        <translation>%1已被%3%2！</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>锁定</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>解锁</translation>
    </message>
    <message>
        <source>The %1 rejected your apply to become the %2.</source>
        <translation>%1拒绝了您成为%2的申请。</translation>
    </message>
    <message>
        <source>Grant permission of %1 apply exception.</source>
        <translation>授予%1申请时发生异常。</translation>
    </message>
    <message>
        <source>Reject the request of %1 apply exception.</source>
        <translation>拒绝%1申请时发生异常。</translation>
    </message>
    <message>
        <source>Apply to become the %1 failure.</source>
        <translation>申请成为%1失败。</translation>
    </message>
    <message>
        <source>Suspected howling, the microphone has been closed!</source>
        <translation>疑似啸叫，麦克风已关闭！</translation>
    </message>
    <message>
        <source>Suspected noise, the microphone has been closed!</source>
        <translation>疑似噪音，麦克风已关闭！</translation>
    </message>
    <message>
        <source>%1 has set your audio through remote!</source>
        <translation>%1已远程设置了您的音频！</translation>
    </message>
    <message>
        <source>Set the %1 failure.</source>
        <translation>设置%1失败。</translation>
    </message>
    <message>
        <source>Password error, failed to become the %1 %2</source>
        <translation>密码错误，成为%1%2失败</translation>
    </message>
    <message>
        <source>Change %1 failure.</source>
        <translation>更换%1失败。</translation>
    </message>
    <message>
        <source>Become %1 failure.</source>
        <translation>成为%1失败。</translation>
    </message>
    <message>
        <source>Set &quot;%1&quot; to %2 failed!</source>
        <translation>将“%1”设为%2失败！</translation>
    </message>
    <message>
        <source>Take back %1 from &quot;%2&quot; failed!</source>
        <translation>收回“%2”的%1失败！</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Modify the options failure.</source>
        <translation>修改选项失败。</translation>
    </message>
    <message>
        <source>Modify the nickname failure.</source>
        <translation>修改昵称失败。</translation>
    </message>
    <message>
        <source>Failed to modify the nickname for user%1 </source>
        <translation>修改用户%1的昵称失败</translation>
    </message>
    <message>
        <source>Lock this %1 failure!</source>
        <translation>锁定本%1失败！</translation>
    </message>
    <message>
        <source>Unlock this %1 failure!</source>
        <translation>解锁本%1失败！</translation>
    </message>
    <message>
        <source>Bridge output type of &quot;%1&quot; setting success!</source>
        <translation>“%1”的网桥输出类型设置成功！</translation>
    </message>
    <message>
        <source>Bridge output type of &quot;%1&quot; setting failed! (%2)</source>
        <translation>“%1”的网桥输出类型设置失败！（%2）</translation>
    </message>
    <message>
        <source>Bridge float video visual status of &quot;%1&quot; setting success!</source>
        <translation>“%1”的网桥浮动视频显示状态设置成功！</translation>
    </message>
    <message>
        <source>Bridge float video visual status of &quot;%1&quot; setting failed! (%2)</source>
        <translation>“%1”的网桥浮动视频显示状态设置失败！（%2）</translation>
    </message>
</context>
<context>
    <name>MenuWid</name>
    <message>
        <source>Follow the speaker</source>
        <translation>跟随发言人</translation>
    </message>
    <message>
        <source>The current %1</source>
        <translation>当前%1</translation>
    </message>
    <message>
        <source>Specially Participant</source>
        <translation>指定参会者</translation>
    </message>
    <message>
        <source>No switchable video</source>
        <translation>没有可切换的视频</translation>
    </message>
</context>
<context>
    <name>MonitorPollingSetDlg</name>
    <message>
        <source>Video polling settings</source>
        <translation>视频轮询设置</translation>
    </message>
    <message>
        <source>Stop polling</source>
        <translation>停止轮询</translation>
    </message>
    <message>
        <source>Start polling</source>
        <translation>开始轮询</translation>
    </message>
</context>
<context>
    <name>MutePrompt</name>
    <message>
        <source>Mute prompt</source>
        <translation>静音提示</translation>
    </message>
    <message>
        <source>&lt;h2&gt;&lt;font color = red&gt;Tips:&lt;/font&gt;&lt;/h2&gt; The system has been muted, please click the &quot;turn off&quot; button  below to close it.</source>
        <translation>&lt;h2&gt;&lt;font color = red&gt;提示：&lt;/font&gt;&lt;/h2&gt;系统已被静音，请点击下方的“关闭静音”按钮取消静音。</translation>
    </message>
    <message>
        <source>turn off</source>
        <translation>关闭静音</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>MypicsWidget</name>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Original size</source>
        <translation>原始大小</translation>
    </message>
    <message>
        <source>Save picture as</source>
        <translation>图片另存为</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>NoticeClass</name>
    <message>
        <source>Announcements</source>
        <translation>公告</translation>
    </message>
    <message>
        <source>Contents:</source>
        <translation>内容：</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>选项：</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>小</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>中</translation>
    </message>
    <message>
        <source>Big</source>
        <translation>大</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>慢</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>快</translation>
    </message>
    <message>
        <source>Allowed closed</source>
        <translation>允许关闭</translation>
    </message>
    <message>
        <source>Not allowed closed</source>
        <translation>不允许关闭</translation>
    </message>
    <message>
        <source>Font size:</source>
        <translation>字号：</translation>
    </message>
    <message>
        <source>Play speed:</source>
        <translation>播放速度：</translation>
    </message>
    <message>
        <source>Closable:</source>
        <translation>可否关闭：</translation>
    </message>
    <message>
        <source>Play times:</source>
        <translation>播放次数：</translation>
    </message>
    <message>
        <source>(0 means unlimited looping)</source>
        <translation>（0表示无限循环）</translation>
    </message>
    <message>
        <source>Broadcast</source>
        <translation>发布</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
</context>
<context>
    <name>NoticeLib</name>
    <message>
        <source>Failed to broadcast the notice: %1</source>
        <translation>发布公告失败：%1</translation>
    </message>
    <message>
        <source>Failed to stop the notice: %1</source>
        <translation>停止公告失败：%1</translation>
    </message>
</context>
<context>
    <name>NoticeUI</name>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Please enter valid information!</source>
        <translation>请输入有效的信息！</translation>
    </message>
</context>
<context>
    <name>NotifyChangeImgModeDlg</name>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Screen image transfer is a bit slow. You can switch to &quot;Speed priority&quot; mode, reduce the quality to improve the transmission speed.</source>
        <translation>屏幕图像传输有点慢。您可以切换到“速度优先”模式，降低画质以提高传输速度。</translation>
    </message>
    <message>
        <source>Speed priority</source>
        <translation>速度优先</translation>
    </message>
    <message>
        <source>Keep unchanged</source>
        <translation>保持不变</translation>
    </message>
</context>
<context>
    <name>NotifyWidget</name>
    <message>
        <source>Microsoft yahei</source>
        <translation>微软雅黑</translation>
    </message>
    <message>
        <source>I know!</source>
        <translation>我知道了！</translation>
    </message>
</context>
<context>
    <name>OptionCfgDlg</name>
    <message>
        <source>Permissions of %1</source>
        <translation>%1的权限</translation>
    </message>
    <message>
        <source>Private chat between %1</source>
        <translation>%1之间私聊</translation>
    </message>
    <message>
        <source>Advanced options</source>
        <translation>高级选项</translation>
    </message>
    <message>
        <source>Automatic configuration</source>
        <translation>自动配置</translation>
    </message>
    <message>
        <source>Microphone open confirm mode</source>
        <translation>麦克风打开确认模式</translation>
    </message>
    <message>
        <source>Allowed speaking when members enter(Phones are always allowed to speak when enter)</source>
        <translation>成员进入时允许发言（电话成员进入时总是允许发言）</translation>
    </message>
    <message>
        <source>Play notification tone when join and quit</source>
        <translation>加入和退出时播放提示音</translation>
    </message>
    <message>
        <source>Create whiteboard and docs presentation</source>
        <translation>创建白板和文档演示</translation>
    </message>
    <message>
        <source>Save whiteboard and docs presentation</source>
        <translation>保存白板和文档演示</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>录制</translation>
    </message>
    <message>
        <source>File upload</source>
        <translation>上传文件</translation>
    </message>
    <message>
        <source>Allowed telephone call</source>
        <translation>允许电话呼叫</translation>
    </message>
    <message>
        <source>Change nickname</source>
        <translation>修改昵称</translation>
    </message>
    <message>
        <source>Invisible to each other</source>
        <translation>彼此不可见</translation>
    </message>
    <message>
        <source>Public chat</source>
        <translation>公开聊天</translation>
    </message>
    <message>
        <source>Send picture</source>
        <translation>发送图片</translation>
    </message>
    <message>
        <source>Send URL</source>
        <translation>发送网址</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>PPTAnimaSUI</name>
    <message>
        <source>PPT animation</source>
        <translation>PPT动画</translation>
    </message>
    <message>
        <source>Animation </source>
        <translation>动画 </translation>
    </message>
    <message>
        <source>Disable PPT animation</source>
        <translation>禁用PPT动画</translation>
    </message>
    <message>
        <source>Enable PPT animation</source>
        <translation>启用PPT动画</translation>
    </message>
    <message>
        <source>(keeping the PPT animation, will make the file bigger and transfer slower)</source>
        <translation>（保留PPT动画会使文件变大、传输变慢）</translation>
    </message>
</context>
<context>
    <name>PhoneNumber</name>
    <message>
        <source>Number length is incorrect</source>
        <translation>号码长度不正确</translation>
    </message>
    <message>
        <source>There are illegal characters</source>
        <translation>含有非法字符</translation>
    </message>
    <message>
        <source>There is no area code</source>
        <translation>缺少区号</translation>
    </message>
    <message>
        <source>Invalid number</source>
        <translation>无效号码</translation>
    </message>
    <message>
        <source>There are illegal extension</source>
        <translation>分机号不合法</translation>
    </message>
    <message>
        <source>Phone number &quot;%1&quot; is wrong! (%2)</source>
        <translation>电话号码“%1”有误！（%2）</translation>
    </message>
</context>
<context>
    <name>PollingForm</name>
    <message>
        <source>[Use] when the number of open the video participants is more than interface can be displayed quantities, Video polling feature automatically replaced regularly watch object.</source>
        <translation>[用途] 当打开视频的参会者多于界面能显示的数量时，视频轮询功能会定时自动更换观看对象。</translation>
    </message>
    <message>
        <source>Video polling interval[30-99s]:</source>
        <translation>视频轮询间隔[30-99秒]：</translation>
    </message>
    <message>
        <source>Start polling</source>
        <translation>开始轮询</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Incorrect value!</source>
        <translation>数值不正确！</translation>
    </message>
</context>
<context>
    <name>PopupInfoDlg</name>
    <message>
        <source>No longer show in this %1</source>
        <translation>本次%1不再显示</translation>
    </message>
    <message>
        <source>Next(%1)</source>
        <translation>下一条(%1)</translation>
    </message>
    <message>
        <source>PopupInfoDlg</source>
        <translation>PopupInfoDlg</translation>
    </message>
    <message>
        <source>No longer show next time</source>
        <translation>下次不再显示</translation>
    </message>
    <message>
        <source>No longer show in this xxx</source>
        <translation>本次xxx不再显示</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一条</translation>
    </message>
</context>
<context>
    <name>QAPage</name>
    <message>
        <source>This page is displayed in the other monitor.</source>
        <translation>此页面显示在另一个显示器上。</translation>
    </message>
</context>
<context>
    <name>QFindDlg</name>
    <message>
        <source>Find the attendees</source>
        <translation>查找参会者</translation>
    </message>
    <message>
        <source>Search with nickname</source>
        <translation>按昵称搜索</translation>
    </message>
</context>
<context>
    <name>QFindEdit</name>
    <message>
        <source>No search results...</source>
        <translation>没有搜索结果...</translation>
    </message>
</context>
<context>
    <name>QFloatVideoDlg</name>
    <message>
        <source>QFloatVideoDlg</source>
        <translation>QFloatVideoDlg</translation>
    </message>
    <message>
        <source>Main Video</source>
        <translation>主视频</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>QFullScreen</name>
    <message>
        <source>Press ESC to exit full screen</source>
        <translation>按ESC退出全屏</translation>
    </message>
    <message>
        <source>
Double-click the also can switch!</source>
        <translation>
双击也可以切换！</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Simsun</source>
        <translation>宋体</translation>
    </message>
    <message>
        <source>%1 minutes</source>
        <translation>%1分钟</translation>
    </message>
    <message>
        <source>%2 seconds</source>
        <translation>%2秒</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>白板</translation>
    </message>
    <message>
        <source>Documents</source>
        <translation>文档</translation>
    </message>
    <message>
        <source>Screen Sharing</source>
        <translation>屏幕共享</translation>
    </message>
    <message>
        <source>Media Sharing</source>
        <translation>媒体共享</translation>
    </message>
    <message>
        <source>Net disk</source>
        <translation>网盘</translation>
    </message>
    <message>
        <source>Answers</source>
        <translation>问答</translation>
    </message>
    <message>
        <source>&lt;br /&gt;%1 %2&lt;hr&gt;</source>
        <translation>&lt;br /&gt;%1 %2&lt;hr&gt;</translation>
    </message>
    <message>
        <source>Has been changed to &quot;free sync&quot;, all participants can freely switch the pages!</source>
        <translation>已切换为“自由同步”，所有参会者可以自由切换页面！</translation>
    </message>
    <message>
        <source>Such icons</source>
        <translation>此类图标</translation>
    </message>
    <message>
        <source>indicate the remote mouse position.</source>
        <translation>表示远端鼠标的位置。</translation>
    </message>
    <message>
        <source>Copy this link and send to others who you want to invite by other tools(such as MSN).</source>
        <translation>复制此链接，通过其他工具（如MSN）发送给您想邀请的人。</translation>
    </message>
    <message>
        <source>You can click here to close or open the microphone!</source>
        <translation>您可以点击这里打开或关闭麦克风！</translation>
    </message>
    <message>
        <source>You can click here to close or open the camera!</source>
        <translation>您可以点击这里打开或关闭摄像头！</translation>
    </message>
    <message>
        <source>Right click here, you can set the main video!</source>
        <translation>在这里点击右键，可以设置主视频！</translation>
    </message>
    <message>
        <source>Here you can invite more people to participate in the %1!</source>
        <translation>您可以在这里邀请更多人参加%1！</translation>
    </message>
    <message>
        <source>If your network is not smooth or you need to move, you can switch the voice to phone!</source>
        <translation>如果您的网络不畅或需要走动，可以把语音切换到电话！</translation>
    </message>
    <message>
        <source>You can change interfacial mode, to make other&apos;s interfacial follow with %1 or not!</source>
        <translation>您可以更改界面模式，决定其他人的界面是否跟随%1！</translation>
    </message>
    <message>
        <source>Here to view the current %1 interfacial state!</source>
        <translation>在这里查看当前%1的界面状态！</translation>
    </message>
    <message>
        <source>Current in the interfacial synchronous mode, you can not switch to other interface!</source>
        <translation>当前处于界面同步模式，您不能切换到其他界面！</translation>
    </message>
    <message>
        <source>Has been changed to &quot;sync&quot;, all participants will follow the %1 to see the same page!</source>
        <translation>已切换为“同步”，所有参会者将跟随%1看到同一页面！</translation>
    </message>
    <message>
        <source>You have been out of sync with the %1, you can click here to keep synchronization!</source>
        <translation>您已与%1不同步，可以点击这里保持同步！</translation>
    </message>
    <message>
        <source>Your network is very bad, if it affect the voice quality, you can switch to telephone!</source>
        <translation>您的网络很差，如果影响了语音质量，可以切换到电话！</translation>
    </message>
    <message>
        <source>Did you forget to turn on the microphone?</source>
        <translation>您是否忘了打开麦克风？</translation>
    </message>
    <message>
        <source>Your requests to speak has not yet been approved!</source>
        <translation>您的发言申请尚未获得批准！</translation>
    </message>
    <message>
        <source>Did you forget to press F2?</source>
        <translation>您是否忘了按F2？</translation>
    </message>
    <message>
        <source>There has been no detection to your voice, may be your voice equipment failure or select not right.</source>
        <translation>没有检测到您的声音，可能是您的语音设备故障或选择不正确。</translation>
    </message>
    <message>
        <source>Your microphone has been opened!</source>
        <translation>您的麦克风已打开！</translation>
    </message>
    <message>
        <source>Your microphone has been closed!</source>
        <translation>您的麦克风已关闭！</translation>
    </message>
    <message>
        <source>Your camera has been closed!</source>
        <translation>您的摄像头已关闭！</translation>
    </message>
    <message>
        <source>Here you can adjust the display scale to 100%, so that to get original flavor display effect!</source>
        <translation>您可以在这里把显示比例调整为100%，以获得原汁原味的显示效果！</translation>
    </message>
    <message>
        <source>You can adjust the display mode!</source>
        <translation>您可以调整显示模式！</translation>
    </message>
    <message>
        <source>We also support the shortcut way to upload: drag file into, file copy,file paste!</source>
        <translation>我们还支持快捷的上传方式：拖入文件、复制文件、粘贴文件！</translation>
    </message>
    <message>
        <source>Request to speak, You can click here to approve it.</source>
        <translation>有人申请发言，您可以点击这里批准。</translation>
    </message>
    <message>
        <source>Your requests to speak has been refused</source>
        <translation>您的发言申请被拒绝</translation>
    </message>
    <message>
        <source>You have got the remote screen control permissions</source>
        <translation>您已获得远程控制屏幕的权限</translation>
    </message>
    <message>
        <source>You have lost the remote screen control permissions</source>
        <translation>您已失去远程控制屏幕的权限</translation>
    </message>
    <message>
        <source>You role have been changed</source>
        <translation>您的角色已改变</translation>
    </message>
    <message>
        <source>You can also select a whisper objects in this!</source>
        <translation>您也可以在这里选择私聊对象！</translation>
    </message>
    <message>
        <source>When select erase, You can delet items by drag frame when pressing mouse left</source>
        <translation>选择擦除时，按住鼠标左键拖出方框即可删除图元</translation>
    </message>
    <message>
        <source>Your request open video was send</source>
        <translation>您的打开视频请求已发送</translation>
    </message>
    <message>
        <source>Start sharing your computer screen in this %1!</source>
        <translation>在本%1中开始共享您的电脑屏幕！</translation>
    </message>
    <message>
        <source>Recording will record your entire screen and %1 sound! (Stop recording video files can be played)</source>
        <translation>录制将录下您的整个屏幕和%1声音！（停止录制后视频文件即可播放）</translation>
    </message>
    <message>
        <source>There is no microphone available in your system!</source>
        <translation>您的系统中没有可用的麦克风！</translation>
    </message>
    <message>
        <source>System detects that your computer is a laptop, we recommend that you use the headset.</source>
        <translation>系统检测到您的电脑是笔记本电脑，建议您使用耳机。</translation>
    </message>
    <message>
        <source>If all attendees use phones, you can use our telephone conferencing soft, which is more convenient.</source>
        <translation>如果所有参会者都使用电话，您可以使用我们的电话会议软件，更加方便。</translation>
    </message>
    <message>
        <source>System detects that your network is using Wifi, recommend using a wired network which is more stable and better. [best environment] headphones, plug the network cable, less open Mic.</source>
        <translation>系统检测到您的网络正在使用无线网络，建议使用更稳定、效果更好的有线网络。[最佳环境] 耳机、插网线、少开麦克风。</translation>
    </message>
    <message>
        <source>You can make an experience call first, to check your microphone and speaker before you join.</source>
        <translation>加入前您可以先拨打体验电话，检查您的麦克风和扬声器。</translation>
    </message>
    <message>
        <source>For the computer attendees, please use the attendees &quot;switch to the telephone&quot; function, so that you can avoid the computer and mobile phone sound mutual interference and noise.</source>
        <translation>对于电脑参会者，请使用参会者的“切换到电话”功能，以避免电脑和手机的声音相互干扰和产生噪音。</translation>
    </message>
    <message>
        <source>You can click here to set question type!</source>
        <translation>您可以点击这里设置问题类型！</translation>
    </message>
    <message>
        <source>Full screen demonstration effect will be better!</source>
        <translation>全屏演示效果会更好！</translation>
    </message>
    <message>
        <source>You can click here to set background music!</source>
        <translation>您可以点击这里设置背景音乐！</translation>
    </message>
    <message>
        <source>Detected that there are many people open mic in your local area network,if your distance with others is close, could affect the %1 speech effect, suggest the same time open only a microphone or to press F2 to talk mode.</source>
        <translation>检测到您的局域网中有很多人打开了麦克风，如果您与其他人距离较近，可能会影响%1的发言效果，建议同一时间只打开一个麦克风，或者按F2进入讲话模式。</translation>
    </message>
    <message>
        <source>Your bandwidth is not enough to support both voice and video, suggest to close the video!</source>
        <translation>您的带宽不足以同时支持语音和视频，建议关闭视频！</translation>
    </message>
    <message>
        <source>Please wear a headset to avoid echo and interference. [best environment] headphones, plug the network cable, less open Mic.</source>
        <translation>请佩戴耳机以避免回声和干扰。[最佳环境] 耳机、插网线、少开麦克风。</translation>
    </message>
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
        <source>You can turn off the &quot;Play the entrance and exit prompt tone&quot; in the &quot;Advanced options&quot;.</source>
        <translation>您可以在“高级选项”中关闭“播放进入和退出提示音”。</translation>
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
    <name>QuesOpeUi</name>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Question type:</source>
        <translation>问题类型：</translation>
    </message>
    <message>
        <source>Answer</source>
        <translation>回答</translation>
    </message>
    <message>
        <source>Publish</source>
        <translation>公开</translation>
    </message>
    <message>
        <source>Unpublish</source>
        <translation>取消公开</translation>
    </message>
    <message>
        <source>Moify</source>
        <translation>修改</translation>
    </message>
    <message>
        <source>Submit and publish</source>
        <translation>提交并公开</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>提交</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>ReceiveScreen</name>
    <message>
        <source>To be %1</source>
        <translation>成为%1</translation>
    </message>
    <message>
        <source>Original size</source>
        <translation>原始大小</translation>
    </message>
    <message>
        <source>Full display</source>
        <translation>完整显示</translation>
    </message>
    <message>
        <source>Screen sharing</source>
        <translation>屏幕共享</translation>
    </message>
    <message>
        <source>Control request</source>
        <translation>申请控制</translation>
    </message>
    <message>
        <source>Cancel request</source>
        <translation>取消申请</translation>
    </message>
    <message>
        <source>Give up control</source>
        <translation>放弃控制</translation>
    </message>
    <message>
        <source>Cancel request </source>
        <translation>取消申请 </translation>
    </message>
    <message>
        <source>Mark request</source>
        <translation>申请标注</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>Exit Full Screen</source>
        <translation>退出全屏</translation>
    </message>
    <message>
        <source>[Reminder]: Only the %1 can start screen sharing. </source>
        <translation>[提示]：只有%1可以开始屏幕共享。 </translation>
    </message>
    <message>
        <source>Screen owner:%1</source>
        <translation>屏幕所有者：%1</translation>
    </message>
    <message>
        <source>  Controler:%1</source>
        <translation>  控制者：%1</translation>
    </message>
    <message>
        <source>(Currently no screen sharing)</source>
        <translation>（当前没有屏幕共享）</translation>
    </message>
    <message>
        <source>Remote control request has been submitted.</source>
        <translation>远程控制申请已提交。</translation>
    </message>
    <message>
        <source>Cancellation of remote control request has been submitted.</source>
        <translation>取消远程控制申请已提交。</translation>
    </message>
    <message>
        <source>Request for marking screen  has been submitted.</source>
        <translation>屏幕标注申请已提交。</translation>
    </message>
    <message>
        <source>Cancellation of requesting for marking screen  has been submitted.</source>
        <translation>取消屏幕标注申请已提交。</translation>
    </message>
    <message>
        <source>%1 sharing the screen, you can click here to follow interface and watch remote screen!</source>
        <translation>%1正在共享屏幕，您可以点击这里跟随界面观看远程屏幕！</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has started screen sharing</source>
        <translation>“%1”开始了屏幕共享</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has ended screen sharing</source>
        <translation>“%1”结束了屏幕共享</translation>
    </message>
    <message>
        <source>&quot;%1&quot; granted the remote control permissions to the &quot;%2&quot;.</source>
        <translation>“%1”把远程控制权限授予了“%2”。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has given up the remote control permissions.</source>
        <translation>“%1”放弃了远程控制权限。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has withdrawn the remote control permissions.</source>
        <translation>“%1”收回了远程控制权限。</translation>
    </message>
    <message>
        <source>Your remote-control request failed! (Someone is requesting.)</source>
        <translation>您的远程控制申请失败！（已有人在申请。）</translation>
    </message>
    <message>
        <source>Your remote-control request was rejected!</source>
        <translation>您的远程控制申请被拒绝！</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Failed to request remote control</source>
        <translation>申请远程控制失败</translation>
    </message>
    <message>
        <source>Failed to give up remote control</source>
        <translation>放弃远程控制失败</translation>
    </message>
    <message>
        <source>Failed to request for marking screen </source>
        <translation>申请屏幕标注失败 </translation>
    </message>
    <message>
        <source>&quot;%1&quot; has started screen mark.</source>
        <translation>“%1”开始了屏幕标注。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has stopped screen mark.</source>
        <translation>“%1”停止了屏幕标注。</translation>
    </message>
</context>
<context>
    <name>RecordDescPage</name>
    <message>
        <source>Config...</source>
        <translation>设置...</translation>
    </message>
    <message>
        <source>Open dir</source>
        <translation>打开目录</translation>
    </message>
    <message>
        <source>Record status: </source>
        <translation>录制状态： </translation>
    </message>
    <message>
        <source>Record time: </source>
        <translation>录制时间： </translation>
    </message>
    <message>
        <source>Record file: </source>
        <translation>录制文件： </translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>已停止</translation>
    </message>
    <message>
        <source>Un-recording</source>
        <translation>未录制</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>录制</translation>
    </message>
    <message>
        <source>Pausing</source>
        <translation>暂停中</translation>
    </message>
    <message>
        <source>Stopping</source>
        <translation>正在停止</translation>
    </message>
</context>
<context>
    <name>RecordPage</name>
    <message>
        <source>Start recording</source>
        <translation>开始录制</translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation>停止录制</translation>
    </message>
    <message>
        <source>Pause recording</source>
        <translation>暂停录制</translation>
    </message>
    <message>
        <source>Continue recording</source>
        <translation>继续录制</translation>
    </message>
    <message>
        <source>Recording err</source>
        <translation>录制出错</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>%1 does not permit record, if demand, please request to %2!</source>
        <translation>%1不允许录制，如有需要，请向%2申请！</translation>
    </message>
    <message>
        <source>Your CPU processing power is insufficient, are you still want to start to record?</source>
        <translation>您的CPU处理能力不足，仍要开始录制吗？</translation>
    </message>
    <message>
        <source>Initialization recording failed!</source>
        <translation>初始化录制失败！</translation>
    </message>
    <message>
        <source>Recording start time: </source>
        <translation>录制开始时间： </translation>
    </message>
    <message>
        <source>Videos recorded by: </source>
        <translation>录制者： </translation>
    </message>
    <message>
        <source>Courier New</source>
        <translation>Courier New</translation>
    </message>
    <message>
        <source>Recording paused, after %1 ...</source>
        <translation>录制已暂停，%1后...</translation>
    </message>
    <message>
        <source>Start record</source>
        <translation>开始录制</translation>
    </message>
    <message>
        <source>starting...</source>
        <translation>正在开始...</translation>
    </message>
    <message>
        <source>Recorded: </source>
        <translation>已录制： </translation>
    </message>
    <message>
        <source> Pausing: </source>
        <translation> 暂停中： </translation>
    </message>
    <message>
        <source>stopping...</source>
        <translation>正在停止...</translation>
    </message>
    <message>
        <source>Your lost recording rights, stop recording!</source>
        <translation>您已失去录制权限，停止录制！</translation>
    </message>
</context>
<context>
    <name>ResolutionSetting</name>
    <message>
        <source>Resolution setting</source>
        <translation>分辨率设置</translation>
    </message>
    <message>
        <source>Your resolution has gone beyond the range of screen sharing, please choose the appropriate resolution:</source>
        <translation>您的分辨率超出了屏幕共享的范围，请选择合适的分辨率：</translation>
    </message>
    <message>
        <source>Resolutions of support:</source>
        <translation>支持的分辨率：</translation>
    </message>
</context>
<context>
    <name>RightBarItem</name>
    <message>
        <source>Float</source>
        <translation>浮动</translation>
    </message>
    <message>
        <source>Automatic close</source>
        <translation>自动关闭</translation>
    </message>
</context>
<context>
    <name>RollCallLib</name>
    <message>
        <source>Network exception</source>
        <translation>网络异常</translation>
    </message>
</context>
<context>
    <name>RollCallRsp</name>
    <message>
        <source>&quot;%1&quot;It is roll calling now!</source>
        <translation>“%1”正在点名！</translation>
    </message>
</context>
<context>
    <name>RollCallUI</name>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>There are no other attendees, cannot proceed the roll-call!</source>
        <translation>没有其他参会者，无法点名！</translation>
    </message>
    <message>
        <source>Roll-call is stopped</source>
        <translation>点名已停止</translation>
    </message>
    <message>
        <source>Roll-call duration %1 </source>
        <translation>点名时长%1 </translation>
    </message>
    <message>
        <source>The roll call hasn&apos;t started yet</source>
        <translation>点名尚未开始</translation>
    </message>
    <message>
        <source>Responded</source>
        <translation>已签到</translation>
    </message>
    <message>
        <source>&quot;%1&quot;It is roll calling now!</source>
        <translation>“%1”正在点名！</translation>
    </message>
    <message>
        <source>&quot;%1&quot;Start the roll call has stopped!</source>
        <translation>“%1”发起的点名已停止！</translation>
    </message>
    <message>
        <source>Roll-call sponsor: %1
</source>
        <translation>点名发起人：%1
</translation>
    </message>
    <message>
        <source>Roll-call start time: %1
</source>
        <translation>点名开始时间：%1
</translation>
    </message>
    <message>
        <source>Roll-call time of duration: %1s
</source>
        <translation>点名持续时间：%1秒
</translation>
    </message>
    <message>
        <source>The number of attendees: %1
</source>
        <translation>参会人数：%1
</translation>
    </message>
    <message>
        <source>Responded number: %1 
</source>
        <translation>签到人数：%1 
</translation>
    </message>
    <message>
        <source>
-----Deatil description-----
</source>
        <translation>
-----详细说明-----
</translation>
    </message>
    <message>
        <source>No response</source>
        <translation>未签到</translation>
    </message>
    <message>
        <source>%1roll-call results(%2).txt</source>
        <translation>%1点名结果(%2).txt</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Txt (*.txt)</source>
        <translation>文本文件 (*.txt)</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Failed to open the target file!</source>
        <translation>无法打开目标文件！</translation>
    </message>
    <message>
        <source>The roll-call results were not saved: the connection was lost.</source>
        <translation>点名结果未保存：连接已断开。</translation>
    </message>
</context>
<context>
    <name>RtabAudio</name>
    <message>
        <source>System default device</source>
        <translation>系统默认设备</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Net work exception, get remote information failure!</source>
        <translation>网络异常，获取远端信息失败！</translation>
    </message>
</context>
<context>
    <name>SMSInvite</name>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>SMS number:</source>
        <translation>短信号码：</translation>
    </message>
    <message>
        <source>Enter number</source>
        <translation>输入号码</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>姓名</translation>
    </message>
    <message>
        <source>SMS number</source>
        <translation>短信号码</translation>
    </message>
    <message>
        <source>State</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>The receiver SMS number</source>
        <translation>接收短信的号码</translation>
    </message>
    <message>
        <source>Check SMS</source>
        <translation>勾选短信</translation>
    </message>
    <message>
        <source>Waiting to be sent</source>
        <translation>等待发送</translation>
    </message>
    <message>
        <source>Failed to send </source>
        <translation>发送失败 </translation>
    </message>
    <message>
        <source>Sent successfully</source>
        <translation>发送成功</translation>
    </message>
    <message>
        <source>Number cannot be blank</source>
        <translation>号码不能为空</translation>
    </message>
    <message>
        <source>The number you entered is incorrect</source>
        <translation>您输入的号码不正确</translation>
    </message>
    <message>
        <source>The phone number is incorrect</source>
        <translation>电话号码不正确</translation>
    </message>
    <message>
        <source>The number already exists</source>
        <translation>号码已存在</translation>
    </message>
    <message>
        <source>Sending</source>
        <translation>正在发送</translation>
    </message>
    <message>
        <source>Not properly check the sending user</source>
        <translation>未正确勾选发送对象</translation>
    </message>
</context>
<context>
    <name>SMSText</name>
    <message>
        <source>%1 invites you to participate [%2] start at %3, computer join link:%4, if you only use the phone to join, please call %5 and enter the password %6.</source>
        <translation>%1邀请您参加[%2]，开始时间%3，电脑加入链接：%4，如果只用电话加入，请拨打%5并输入密码%6。</translation>
    </message>
    <message>
        <source>SMSText</source>
        <translation>SMSText</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>ScreenCtrlReqDlg</name>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Allow control req</source>
        <translation>允许申请控制</translation>
    </message>
    <message>
        <source>Grant permission</source>
        <translation>授予权限</translation>
    </message>
    <message>
        <source>Reject the request</source>
        <translation>拒绝申请</translation>
    </message>
    <message>
        <source>%1 is requesting for remote-control permission...</source>
        <translation>%1正在申请远程控制权限...</translation>
    </message>
    <message>
        <source>You reject &quot;%1&quot;&apos;s requesting for remote-control permission.</source>
        <translation>您拒绝了“%1”的远程控制权限申请。</translation>
    </message>
</context>
<context>
    <name>ScreenMarkView</name>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Marks exceeded the maximum number </source>
        <translation>标注数量超过上限 </translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Strokes exceeds the maximum</source>
        <translation>笔画数量超过上限</translation>
    </message>
</context>
<context>
    <name>ScreenShareUI</name>
    <message>
        <source>Screen sharing</source>
        <translation>屏幕共享</translation>
    </message>
    <message>
        <source>Screen sharing is stopped, restart again?</source>
        <translation>屏幕共享已停止，是否重新开始？</translation>
    </message>
</context>
<context>
    <name>ScreenSharer</name>
    <message>
        <source>[Reminder]:
1. Only the %1 can start screen sharing; 
2. Screen sharing will temporarily remove your windows desktop background, recoving after the sharing. </source>
        <translation>[提示]：
1. 只有%1可以开始屏幕共享；
2. 屏幕共享会暂时去掉您的桌面背景，共享结束后恢复。 </translation>
    </message>
    <message>
        <source>You have not begun screen sharing!</source>
        <translation>您还没有开始屏幕共享！</translation>
    </message>
    <message>
        <source>Exit full screen</source>
        <translation>退出全屏</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>Screen sharing</source>
        <translation>屏幕共享</translation>
    </message>
    <message>
        <source>Application sharing</source>
        <translation>程序共享</translation>
    </message>
    <message>
        <source>Area sharing</source>
        <translation>区域共享</translation>
    </message>
    <message>
        <source>Quality priority</source>
        <translation>画质优先</translation>
    </message>
    <message>
        <source>Speed priority</source>
        <translation>速度优先</translation>
    </message>
    <message>
        <source>Allowed</source>
        <translation>允许</translation>
    </message>
    <message>
        <source>Not allowed</source>
        <translation>不允许</translation>
    </message>
    <message>
        <source>Start sharing</source>
        <translation>开始共享</translation>
    </message>
    <message>
        <source>Stop sharing</source>
        <translation>停止共享</translation>
    </message>
    <message>
        <source>currently Is &quot;%1&quot; mode, you can switch to &quot;%2&quot; mode, which will ensure that participants follow and watch your screen.</source>
        <translation>当前是“%1”模式，您可以切换到“%2”模式，以确保参会者跟随观看您的屏幕。</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Change to &quot;%1&quot;</source>
        <translation>切换到“%1”</translation>
    </message>
    <message>
        <source>Do not change</source>
        <translation>不切换</translation>
    </message>
    <message>
        <source>&quot;%1&quot; started the screen sharing</source>
        <translation>“%1”开始了屏幕共享</translation>
    </message>
    <message>
        <source>Start sharing success! 

To ensure the smooth screen sharing, your video is temporarily closed.</source>
        <translation>开始共享成功！

为保证屏幕共享流畅，已暂时关闭您的视频。</translation>
    </message>
    <message>
        <source>Start sharing your computer screen in this %1!</source>
        <translation>在本%1中开始共享您的电脑屏幕！</translation>
    </message>
    <message>
        <source>&quot;%1&quot; ended the screen sharing</source>
        <translation>“%1”结束了屏幕共享</translation>
    </message>
    <message>
        <source>&quot;%1&quot; are requesting for remote-control permission.</source>
        <translation>“%1”正在申请远程控制权限。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; canceled the requesting for remote-control permission. </source>
        <translation>“%1”取消了远程控制权限申请。 </translation>
    </message>
    <message>
        <source>Successfully granted screen control permission to &quot;%1&quot; .</source>
        <translation>已成功把屏幕控制权限授予“%1”。</translation>
    </message>
    <message>
        <source>Successfully  withdraw &quot;%1&quot;&apos;s permission of remote control.</source>
        <translation>已成功收回“%1”的远程控制权限。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; gave up the remote control permission.</source>
        <translation>“%1”放弃了远程控制权限。</translation>
    </message>
    <message>
        <source>Failed to start sharing</source>
        <translation>开始共享失败</translation>
    </message>
    <message>
        <source>Failed to end sharing</source>
        <translation>结束共享失败</translation>
    </message>
    <message>
        <source>Failed set &apos;Allow control req&apos; state</source>
        <translation>设置“允许申请控制”状态失败</translation>
    </message>
    <message>
        <source>Failed to assign the permission of remote control </source>
        <translation>授予远程控制权限失败 </translation>
    </message>
    <message>
        <source>Failed to withdraw the permission of remote control</source>
        <translation>收回远程控制权限失败</translation>
    </message>
    <message>
        <source>Failed to start screen marking</source>
        <translation>开始屏幕标注失败</translation>
    </message>
    <message>
        <source>Failed to end screen marking</source>
        <translation>结束屏幕标注失败</translation>
    </message>
    <message>
        <source>The meeting asks you to share your screen. Share it now?</source>
        <translation>会议请求您共享屏幕。现在共享吗？</translation>
    </message>
    <message>
        <source>Your screen is being shared ...</source>
        <translation>您的屏幕正在共享...</translation>
    </message>
    <message>
        <source>  Controller:%1</source>
        <translation>  控制者：%1</translation>
    </message>
    <message>
        <source>There is no screen sharing currently!</source>
        <translation>当前没有屏幕共享！</translation>
    </message>
</context>
<context>
    <name>ScreenSharerToolBar</name>
    <message>
        <source>End sharing</source>
        <translation>结束共享</translation>
    </message>
    <message>
        <source>Start mark</source>
        <translation>开始标注</translation>
    </message>
    <message>
        <source>Stop mark</source>
        <translation>停止标注</translation>
    </message>
    <message>
        <source>Control</source>
        <translation>控制</translation>
    </message>
    <message>
        <source>(Sharer)</source>
        <translation>（共享者）</translation>
    </message>
    <message>
        <source>Withdraw permission</source>
        <translation>收回权限</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>When only one person that you can not start mark.</source>
        <translation>只有一个人时不能开始标注。</translation>
    </message>
</context>
<context>
    <name>ShareFile</name>
    <message>
        <source>Invalid file name!</source>
        <translation>文件名无效！</translation>
    </message>
    <message>
        <source>Not enough disk space!</source>
        <translation>磁盘空间不足！</translation>
    </message>
    <message>
        <source>Failed to extract the file!</source>
        <translation>解压文件失败！</translation>
    </message>
    <message>
        <source>Failed to compress the file</source>
        <translation>压缩文件失败</translation>
    </message>
    <message>
        <source>Failed to read the file to upload!</source>
        <translation>读取要上传的文件失败！</translation>
    </message>
    <message>
        <source>Failed to upload! (FSErr:%1,%2)</source>
        <translation>上传失败！（FSErr：%1，%2）</translation>
    </message>
</context>
<context>
    <name>ShareManager</name>
    <message>
        <source>the program you are sharing has been closed, program sharing will over!</source>
        <translation>您共享的程序已关闭，程序共享将结束！</translation>
    </message>
</context>
<context>
    <name>StatusBar_Normal</name>
    <message>
        <source>System message:</source>
        <translation>系统消息：</translation>
    </message>
    <message>
        <source>The %1 is locked, you can click here to unlock!</source>
        <translation>%1已锁定，您可以点击这里解锁！</translation>
    </message>
    <message>
        <source>The %1 has been locked, &apos;%2&apos; entered the %3 failed!</source>
        <translation>%1已锁定，“%2”进入%3失败！</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;body&gt;There is not enough seats &lt;a href=&quot;%1&quot;&gt;Details&lt;/a&gt; , &apos;%2&apos; entered the %3 failed!&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;body&gt;席位不足&lt;a href=&quot;%1&quot;&gt;详情&lt;/a&gt;，“%2”进入%3失败！&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>There is not enough seats, &apos;%1&apos; entered the %2 failed!</source>
        <translation>席位不足，“%1”进入%2失败！</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;body&gt;There is not enough seats and Enterprise has insufficient account balance &lt;a href=&quot;http://%1&quot;&gt;Recharge&lt;/a&gt; , &apos;%2&apos; entered the %3 failed!&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;body&gt;席位不足且企业账户余额不足&lt;a href=&quot;http://%1&quot;&gt;充值&lt;/a&gt;，“%2”进入%3失败！&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>There is not enough seats and Enterprise has insufficient account balance, &apos;%1&apos; entered the %2 failed!</source>
        <translation>席位不足且企业账户余额不足，“%1”进入%2失败！</translation>
    </message>
</context>
<context>
    <name>StatusBar_Teach1V1</name>
    <message>
        <source>Meet info</source>
        <translation>会议信息</translation>
    </message>
    <message>
        <source>Open video</source>
        <translation>打开视频</translation>
    </message>
    <message>
        <source>Open voice</source>
        <translation>打开语音</translation>
    </message>
    <message>
        <source>Chat</source>
        <translation>聊天</translation>
    </message>
    <message>
        <source>System set</source>
        <translation>系统设置</translation>
    </message>
    <message>
        <source>More</source>
        <translation>更多</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Take picture</source>
        <translation>拍照</translation>
    </message>
</context>
<context>
    <name>UIBusinessMgr</name>
    <message>
        <source>Classroom</source>
        <translation>课堂</translation>
    </message>
    <message>
        <source>Consulting room</source>
        <translation>咨询室</translation>
    </message>
    <message>
        <source>Meeting</source>
        <translation>会议</translation>
    </message>
    <message>
        <source>Course arrangement</source>
        <translation>课程安排</translation>
    </message>
    <message>
        <source>Consulting room description</source>
        <translation>咨询室说明</translation>
    </message>
    <message>
        <source>Meeting agenda</source>
        <translation>会议议程</translation>
    </message>
    <message>
        <source>Teacher</source>
        <translation>老师</translation>
    </message>
    <message>
        <source>Presenter</source>
        <translation>主讲人</translation>
    </message>
    <message>
        <source>Administrator</source>
        <translation>管理员</translation>
    </message>
    <message>
        <source>Host</source>
        <translation>主持人</translation>
    </message>
    <message>
        <source>Teaching assistant</source>
        <translation>助教</translation>
    </message>
    <message>
        <source>Assistant</source>
        <translation>助理</translation>
    </message>
    <message>
        <source>Student</source>
        <translation>学生</translation>
    </message>
    <message>
        <source>General attendee</source>
        <translation>普通参会者</translation>
    </message>
</context>
<context>
    <name>UPingStatePage</name>
    <message>
        <source>No auto pop</source>
        <translation>不再自动弹出</translation>
    </message>
    <message>
        <source>Network is great</source>
        <translation>网络极好</translation>
    </message>
    <message>
        <source>Network is good</source>
        <translation>网络良好</translation>
    </message>
    <message>
        <source>Network is midding</source>
        <translation>网络一般</translation>
    </message>
    <message>
        <source>Network is poor</source>
        <translation>网络较差</translation>
    </message>
    <message>
        <source>Network is unusable</source>
        <translation>网络不可用</translation>
    </message>
    <message>
        <source>%1 time out!</source>
        <translation>%1 超时！</translation>
    </message>
    <message>
        <source>%1 delay &lt;10ms</source>
        <translation>%1 延时 &lt;10ms</translation>
    </message>
    <message>
        <source>%1 delay =%2ms</source>
        <translation>%1 延时 =%2ms</translation>
    </message>
    <message>
        <source>The proxy %1 refused the media link to %2 (status %3): its CONNECT rules must allow that port.</source>
        <translation>代理服务器 %1 拒绝了到 %2 的媒体连接（状态码 %3）：它的 CONNECT 规则必须允许该端口。</translation>
    </message>
</context>
<context>
    <name>VideoPollingSetDlg</name>
    <message>
        <source>Video polling settings</source>
        <translation>视频轮询设置</translation>
    </message>
    <message>
        <source>Video polling status:</source>
        <translation>视频轮询状态：</translation>
    </message>
    <message>
        <source>Not Started</source>
        <translation>未开始</translation>
    </message>
    <message>
        <source>Sync polling status:</source>
        <translation>同步轮询状态：</translation>
    </message>
    <message>
        <source>Start polling</source>
        <translation>开始轮询</translation>
    </message>
    <message>
        <source>Stop polling</source>
        <translation>停止轮询</translation>
    </message>
    <message>
        <source>You</source>
        <translation>您</translation>
    </message>
    <message>
        <source>%1 has started polling</source>
        <translation>%1已开始轮询</translation>
    </message>
</context>
<context>
    <name>VideoUI</name>
    <message>
        <source>paused</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>HD</source>
        <translation>高清</translation>
    </message>
    <message>
        <source>x</source>
        <translation>x</translation>
    </message>
    <message>
        <source>speed</source>
        <translation>速度</translation>
    </message>
</context>
<context>
    <name>VoiceProblemReport</name>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Detected your microphone emit a whistle which has been temporarily turn off. 

(Possible reasons: Beside your microphone there are other participants&apos; speakers, notebook speakers, hands-free phone. It is recommended everyone to use a headset when there are more than one participant in the same room.)</source>
        <translation>检测到您的麦克风发出啸叫，已暂时关闭。

（可能的原因：您的麦克风旁边有其他参会者的扬声器、笔记本扬声器或免提电话。同一房间有多位参会者时，建议每人使用耳机。）</translation>
    </message>
    <message>
        <source>Detected your microphone noise is large, it will seriously affect other participants. We recommend that you stay away from the noise source, and do not use sound-absorbing strong omnidirectional microphone(such as cameras supplied microphone), use sound-absorbing weak unidirectional microphone or noise canceling microphone(eg headset).</source>
        <translation>检测到您的麦克风噪音很大，会严重影响其他参会者。建议您远离噪音源，不要使用拾音很强的全向麦克风（如摄像头自带的麦克风），请使用拾音较弱的单向麦克风或降噪麦克风（如耳麦）。</translation>
    </message>
    <message>
        <source>No longer show in this %1</source>
        <translation>本次%1不再显示</translation>
    </message>
    <message>
        <source>Too many microphone opening at the same time may cause ambient noise, it is commanded that retain the necessary number of microphones. [best environment] headphones, plug the network cable, less open Mic.</source>
        <translation>同时打开的麦克风过多可能产生环境噪音，建议只保留必要数量的麦克风。[最佳环境] 耳机、插网线、少开麦克风。</translation>
    </message>
</context>
<context>
    <name>ZTMsgBox</name>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>about</name>
    <message>
        <source>About </source>
        <translation>关于 </translation>
    </message>
    <message>
        <source>Version: </source>
        <translation>版本： </translation>
    </message>
    <message>
        <source>Success!</source>
        <translation>成功！</translation>
    </message>
</context>
<context>
    <name>advSetting</name>
    <message>
        <source>Advanced Settings</source>
        <translation>高级设置</translation>
    </message>
    <message>
        <source>Use proxy server</source>
        <translation>使用代理服务器</translation>
    </message>
    <message>
        <source>Proxy test</source>
        <translation>测试代理</translation>
    </message>
    <message>
        <source>type:</source>
        <translation>类型：</translation>
    </message>
    <message>
        <source>address:</source>
        <translation>地址：</translation>
    </message>
    <message>
        <source>port:</source>
        <translation>端口：</translation>
    </message>
    <message>
        <source>User name:</source>
        <translation>用户名：</translation>
    </message>
    <message>
        <source>password:</source>
        <translation>密码：</translation>
    </message>
    <message>
        <source>Server Config</source>
        <translation>服务器配置</translation>
    </message>
    <message>
        <source>   server:</source>
        <translation>服务器：</translation>
    </message>
    <message>
        <source>Protocol type</source>
        <translation>协议类型</translation>
    </message>
    <message>
        <source>     type:</source>
        <translation>类型：</translation>
    </message>
    <message>
        <source>net setting</source>
        <translation>网络设置</translation>
    </message>
    <message>
        <source>Start this management with the system</source>
        <translation>开机时启动本管理程序</translation>
    </message>
    <message>
        <source>This is a bridge terminal</source>
        <translation>本机是桥接终端</translation>
    </message>
    <message>
        <source>Bridge type:</source>
        <translation>桥接类型：</translation>
    </message>
    <message>
        <source>Meeting bridge</source>
        <translation>会议桥接</translation>
    </message>
    <message>
        <source>Monitor bridge</source>
        <translation>监控桥接</translation>
    </message>
    <message>
        <source>Management setting</source>
        <translation>管理设置</translation>
    </message>
    <message>
        <source>Minimize this management to system tray.
(Otherwise it will exit after entering a %1)</source>
        <translation>将本管理程序最小化到系统托盘。
（否则进入%1后将退出）</translation>
    </message>
    <message>
        <source>The default server</source>
        <translation>默认服务器</translation>
    </message>
    <message>
        <source>Err</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Please properly configured proxy information</source>
        <translation>请正确填写代理服务器信息。</translation>
    </message>
    <message>
        <source>Test fails</source>
        <translation>测试失败</translation>
    </message>
    <message>
        <source>Unable to connect to the proxy server!</source>
        <translation>无法连接到代理服务器！</translation>
    </message>
    <message>
        <source>The test is successful</source>
        <translation>测试成功</translation>
    </message>
    <message>
        <source>Successful communication with the proxy server!</source>
        <translation>与代理服务器通信成功！</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Program auto-start configure failure!</source>
        <translation>设置开机自动启动失败！</translation>
    </message>
    <message>
        <source>The proxy port must be a number from 1 to 65535.</source>
        <translation>代理端口必须是 1 到 65535 之间的数字。</translation>
    </message>
    <message>
        <source>No proxy server answered at this address and port.</source>
        <translation>该地址和端口上没有代理服务器应答。</translation>
    </message>
    <message>
        <source>Use %1 as your server? The program will log in to it and take meetings and program updates from it: it joins the servers this installation trusts.</source>
        <translation>要使用 %1 作为您的服务器吗？程序将登录到该服务器，并从它获取会议和程序更新：它将加入本安装所信任的服务器。</translation>
    </message>
    <message>
        <source>Warning: %1 will be reached over unencrypted http, so your password digest and the meeting keys can be read on the way. Write &quot;https://&quot; in front of a server that offers it.</source>
        <translation>警告：将通过未加密的 http 访问 %1，您的密码摘要和会议密钥在传输途中可能被他人读取。如果服务器支持 https，请在服务器地址前加上“https://”。</translation>
    </message>
    <message>
        <source>Trust this server</source>
        <translation>信任此服务器</translation>
    </message>
    <message>
        <source>The trusted servers cannot be saved.</source>
        <translation>无法保存受信任的服务器。</translation>
    </message>
    <message>
        <source>This desktop shows no system tray.</source>
        <translation>此桌面没有系统托盘。</translation>
    </message>
    <message>
        <source>the connection was refused</source>
        <translation>连接被拒绝</translation>
    </message>
    <message>
        <source>no answer within 10 seconds</source>
        <translation>10 秒内没有应答</translation>
    </message>
    <message>
        <source>the name cannot be resolved</source>
        <translation>无法解析该名称</translation>
    </message>
    <message>
        <source>the network is unreachable</source>
        <translation>网络不可达</translation>
    </message>
    <message>
        <source>the host is unreachable</source>
        <translation>主机不可达</translation>
    </message>
    <message>
        <source>network error</source>
        <translation>网络错误</translation>
    </message>
    <message>
        <source>The proxy %1 cannot be reached: %2 (error %3).</source>
        <translation>无法连接到代理服务器 %1：%2（错误码 %3）。</translation>
    </message>
    <message>
        <source>The server %1 cannot be tested: check the server.</source>
        <translation>无法测试服务器 %1：请检查服务器。</translation>
    </message>
    <message>
        <source>The proxy %1 answers.</source>
        <translation>代理服务器 %1 有应答。</translation>
    </message>
    <message>
        <source>The server %1 is reachable through it.</source>
        <translation>通过它可以访问服务器 %1。</translation>
    </message>
    <message>
        <source>The server %1 is not reachable through it: %2</source>
        <translation>通过它无法访问服务器 %1：%2</translation>
    </message>
    <message>
        <source>It grants tunnels to %1, as the meeting&apos;s media link needs.</source>
        <translation>它允许建立到 %1 的隧道，满足会议媒体连接的需要。</translation>
    </message>
    <message>
        <source>It wants a login for tunnels to %1: check the user name and password.</source>
        <translation>它要求登录后才能建立到 %1 的隧道：请检查用户名和密码。</translation>
    </message>
    <message>
        <source>The proxy refuses tunnels to %1 (status %2), so the meeting&apos;s media link needs that port allowed by the proxy&apos;s CONNECT rules.</source>
        <translation>代理服务器拒绝建立到 %1 的隧道（状态码 %2），因此会议的媒体连接需要在代理服务器的 CONNECT 规则中允许该端口。</translation>
    </message>
    <message>
        <source>It did not answer a tunnel request to %1 within 10 seconds.</source>
        <translation>它在 10 秒内没有应答到 %1 的隧道请求。</translation>
    </message>
</context>
<context>
    <name>allQuesUi</name>
    <message>
        <source>All question</source>
        <translation>全部问题</translation>
    </message>
</context>
<context>
    <name>ansCombox</name>
    <message>
        <source>All type</source>
        <translation>全部类型</translation>
    </message>
</context>
<context>
    <name>ansExport</name>
    <message>
        <source>The sum of not replyed questions: %1</source>
        <translation>未回复的问题总数：%1</translation>
    </message>
    <message>
        <source>The sum of replyed questions: %1</source>
        <translation>已回复的问题总数：%1</translation>
    </message>
    <message>
        <source>The sum of published questions: %1</source>
        <translation>已公开的问题总数：%1</translation>
    </message>
    <message>
        <source>The sum of all questions: %1</source>
        <translation>全部问题总数：%1</translation>
    </message>
    <message>
        <source>Question export</source>
        <translation>问题导出</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Ask person</source>
        <translation>提问人</translation>
    </message>
    <message>
        <source>Ask time</source>
        <translation>提问时间</translation>
    </message>
    <message>
        <source>Ask content</source>
        <translation>提问内容</translation>
    </message>
    <message>
        <source>Deal person</source>
        <translation>处理人</translation>
    </message>
    <message>
        <source>Deal time</source>
        <translation>处理时间</translation>
    </message>
    <message>
        <source>State</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Reply content</source>
        <translation>回复内容</translation>
    </message>
</context>
<context>
    <name>ansTableWidget</name>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Questioner</source>
        <translation>提问人</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Answerer</source>
        <translation>回答人</translation>
    </message>
    <message>
        <source>State</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>问题</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Click to sort</source>
        <translation>点击排序</translation>
    </message>
    <message>
        <source>Question:</source>
        <translation>问题：</translation>
    </message>
    <message>
        <source>Answer:</source>
        <translation>回答：</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Are you sure you want to unpublish this question?</source>
        <translation>确定要取消公开这个问题吗？</translation>
    </message>
</context>
<context>
    <name>answerOperCell</name>
    <message>
        <source>Answer</source>
        <translation>回答</translation>
    </message>
    <message>
        <source>Publish</source>
        <translation>公开</translation>
    </message>
    <message>
        <source>Unpublish</source>
        <translation>取消公开</translation>
    </message>
    <message>
        <source>Modify</source>
        <translation>修改</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>详情</translation>
    </message>
</context>
<context>
    <name>applyDemoDlg</name>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Grant permission</source>
        <translation>授予权限</translation>
    </message>
    <message>
        <source>Reject the request</source>
        <translation>拒绝申请</translation>
    </message>
    <message>
        <source>%1 is applying to become the %2...</source>
        <translation>%1正在申请成为%2...</translation>
    </message>
    <message>
        <source>You approve %1&apos;s applying to become the %2.</source>
        <translation>您同意了%1成为%2的申请。</translation>
    </message>
    <message>
        <source>You reject %1&apos;s applying to become the %2.</source>
        <translation>您拒绝了%1成为%2的申请。</translation>
    </message>
</context>
<context>
    <name>autoStopMeetConfirm</name>
    <message>
        <source>xxx end countdown</source>
        <translation>xxx结束倒计时</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>继续</translation>
    </message>
    <message>
        <source>End</source>
        <translation>结束</translation>
    </message>
    <message>
        <source>Noted!</source>
        <translation>知道了！</translation>
    </message>
    <message>
        <source>Leave</source>
        <translation>离开</translation>
    </message>
</context>
<context>
    <name>bgMusicForm</name>
    <message>
        <source>Music setting</source>
        <translation>音乐设置</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>bgMusicPage</name>
    <message>
        <source>Background music setting</source>
        <translation>背景音乐设置</translation>
    </message>
    <message>
        <source>%1 set to play the background music.</source>
        <translation>%1设置播放背景音乐。</translation>
    </message>
    <message>
        <source>%1 set to stop the background music.</source>
        <translation>%1设置停止背景音乐。</translation>
    </message>
</context>
<context>
    <name>bgMusicUi</name>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
</context>
<context>
    <name>bridgeInvite</name>
    <message>
        <source>Online bridge terminals:</source>
        <translation>在线会议终端：</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>姓名</translation>
    </message>
    <message>
        <source>State</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>加载中...</translation>
    </message>
    <message>
        <source>Failed to load!</source>
        <translation>加载失败！</translation>
    </message>
    <message>
        <source>No bridge online!</source>
        <translation>没有在线的会议终端！</translation>
    </message>
    <message>
        <source>Has entered the %1, nike name:%2</source>
        <translation>已进入%1，昵称：%2</translation>
    </message>
    <message>
        <source>Are participating &quot;%1&quot;&apos;s %2</source>
        <translation>正在参加“%1”的%2</translation>
    </message>
    <message>
        <source>Have been invited, please wait to enter</source>
        <translation>已邀请，请等待进入</translation>
    </message>
    <message>
        <source>IDLE</source>
        <translation>空闲</translation>
    </message>
    <message>
        <source>Invite</source>
        <translation>邀请</translation>
    </message>
    <message>
        <source>Sending the message</source>
        <translation>正在发送消息</translation>
    </message>
    <message>
        <source>Invitation failed</source>
        <translation>邀请失败</translation>
    </message>
</context>
<context>
    <name>callInvite</name>
    <message>
        <source>Call</source>
        <translation>呼叫</translation>
    </message>
    <message>
        <source>Phone number:</source>
        <translation>电话号码：</translation>
    </message>
    <message>
        <source>- for Ext.</source>
        <translation>分机号用“-”</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>姓名</translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation>电话号码</translation>
    </message>
    <message>
        <source>State</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Automatically send SMS when call failed</source>
        <translation>呼叫失败时自动发送短信</translation>
    </message>
    <message>
        <source>Call selected number</source>
        <translation>呼叫选中的号码</translation>
    </message>
    <message>
        <source>Number cannot be blank</source>
        <translation>号码不能为空</translation>
    </message>
    <message>
        <source>Phone number is wrong</source>
        <translation>电话号码有误</translation>
    </message>
    <message>
        <source>Number already exists</source>
        <translation>号码已存在</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Currently you do not have the permission of call out, if you want you can turn on this feature in Advanced options!</source>
        <translation>您当前没有外呼权限，如有需要可以在高级选项中打开此功能！</translation>
    </message>
    <message>
        <source>Didn&apos;t correctly select the call number</source>
        <translation>未正确选择要呼叫的号码</translation>
    </message>
</context>
<context>
    <name>clientOperCell</name>
    <message>
        <source>&lt;a href=&apos;cancel&apos;&gt;Cancel&lt;/a&gt;</source>
        <translation>&lt;a href=&apos;cancel&apos;&gt;取消&lt;/a&gt;</translation>
    </message>
    <message>
        <source>&lt;a href=&apos;pause&apos;&gt;Pause&lt;/a&gt;</source>
        <translation>&lt;a href=&apos;pause&apos;&gt;暂停&lt;/a&gt;</translation>
    </message>
    <message>
        <source>&lt;a href=&apos;continue&apos;&gt;Continue&lt;/a&gt;</source>
        <translation>&lt;a href=&apos;continue&apos;&gt;继续&lt;/a&gt;</translation>
    </message>
    <message>
        <source>&lt;a href=&apos;download&apos;&gt;Re-download&lt;/a&gt;</source>
        <translation>&lt;a href=&apos;download&apos;&gt;重新下载&lt;/a&gt;</translation>
    </message>
    <message>
        <source>&lt;a href=&apos;upload&apos;&gt;Re-upload&lt;/a&gt;</source>
        <translation>&lt;a href=&apos;upload&apos;&gt;重新上传&lt;/a&gt;</translation>
    </message>
    <message>
        <source>&lt;a href=&apos;open&apos;&gt;Open&lt;/a&gt;</source>
        <translation>&lt;a href=&apos;open&apos;&gt;打开&lt;/a&gt;</translation>
    </message>
    <message>
        <source>&lt;a href=&apos;openDir&apos;&gt;Open the folder&lt;/a&gt;</source>
        <translation>&lt;a href=&apos;openDir&apos;&gt;打开所在文件夹&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Sign</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Open file failed.</source>
        <translation>打开文件失败。</translation>
    </message>
</context>
<context>
    <name>comboxModWidget</name>
    <message>
        <source>Talk freely</source>
        <translation>自由发言</translation>
    </message>
    <message>
        <source>Press F2 to talk</source>
        <translation>按F2发言</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Do you want to change the mode to &quot;Press F2 to talk&quot;?</source>
        <translation>是否切换到“按F2发言”模式？</translation>
    </message>
    <message>
        <source>Please talk</source>
        <translation>请发言</translation>
    </message>
    <message>
        <source>Not open microphone!</source>
        <translation>未打开麦克风！</translation>
    </message>
    <message>
        <source>Not press F2!</source>
        <translation>未按F2！</translation>
    </message>
</context>
<context>
    <name>confInfoPage</name>
    <message>
        <source>ConfInfoWidget</source>
        <translation>ConfInfoWidget</translation>
    </message>
    <message>
        <source>xxx</source>
        <translation>xxx</translation>
    </message>
    <message>
        <source>xxx agenda</source>
        <translation>xxx议程</translation>
    </message>
    <message>
        <source>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-family:&apos;SimSun&apos;; font-size:9pt; font-weight:400; font-style:normal;&quot;&gt;
&lt;p style=&quot;-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:13px; margin-right:13px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;br /&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-family:&apos;SimSun&apos;; font-size:9pt; font-weight:400; font-style:normal;&quot;&gt;
&lt;p style=&quot;-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:13px; margin-right:13px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;br /&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>提交</translation>
    </message>
    <message>
        <source>Give up</source>
        <translation>放弃</translation>
    </message>
    <message>
        <source>Role description</source>
        <translation>角色说明</translation>
    </message>
</context>
<context>
    <name>contactMgr</name>
    <message>
        <source>No error</source>
        <translation>没有错误</translation>
    </message>
    <message>
        <source>Database operation failure</source>
        <translation>数据库操作失败</translation>
    </message>
    <message>
        <source>The group already exists</source>
        <translation>该分组已存在</translation>
    </message>
    <message>
        <source>The group does not exist</source>
        <translation>该分组不存在</translation>
    </message>
    <message>
        <source>The contact does not exist</source>
        <translation>该联系人不存在</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>未知错误</translation>
    </message>
</context>
<context>
    <name>createNetMeet</name>
    <message>
        <source>Subject:</source>
        <translation>主题：</translation>
    </message>
    <message>
        <source>If use the password of the %1,
not invited participants joining the %2 need password</source>
        <translation>如果使用%1密码，
未受邀请的参会者加入%2时需要输入密码</translation>
    </message>
    <message>
        <source>The fixed %1 will not be ended automatically when there is no attendees,
and the documents will be kept</source>
        <translation>固定%1在没有参会者时不会自动结束，
其中的文档也会保留</translation>
    </message>
    <message>
        <source>More options(scheduled,invite,permissions...)</source>
        <translation>更多选项（预约、邀请、权限……）</translation>
    </message>
    <message>
        <source>start now</source>
        <translation>立即开始</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Create net %1</source>
        <translation>创建网络%1</translation>
    </message>
    <message>
        <source>%1&apos;s net %2</source>
        <translation>%1的网络%2</translation>
    </message>
    <message>
        <source>use %1 password</source>
        <translation>使用%1密码</translation>
    </message>
    <message>
        <source>Fixed %1</source>
        <translation>固定%1</translation>
    </message>
    <message>
        <source>Use the %1 password</source>
        <translation>使用%1密码</translation>
    </message>
    <message>
        <source>password:</source>
        <translation>密码：</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>%1 subject can not be empty!</source>
        <translation>%1主题不能为空！</translation>
    </message>
    <message>
        <source>Create Net %1 failure(Reason: get %2 password failed)!</source>
        <translation>创建网络%1失败（原因：获取%2密码失败）！</translation>
    </message>
    <message>
        <source>The %1 password could not be fetched: %2</source>
        <translation>无法获取%1密码：%2</translation>
    </message>
</context>
<context>
    <name>createPstnMeet</name>
    <message>
        <source>Subject:</source>
        <translation>主题：</translation>
    </message>
    <message>
        <source>%1 telephone:</source>
        <translation>%1电话：</translation>
    </message>
    <message>
        <source>SMS notification after call out failure</source>
        <translation>呼叫失败后发送短信通知</translation>
    </message>
    <message>
        <source>allow to speak  automatically when enter</source>
        <translation>进入后自动允许发言</translation>
    </message>
    <message>
        <source>accept speak apply automatically</source>
        <translation>自动同意发言申请</translation>
    </message>
    <message>
        <source>If checked, the system will send a notification message when call failed, 
tell the participant how to take the initiative to call access number to join the %1</source>
        <translation>勾选后，呼叫失败时系统将发送通知短信，
告诉参会者如何主动拨打接入号码加入%1</translation>
    </message>
    <message>
        <source>If uncheck,all attendees will default in a state that can not speak, 
input *6 can apply for speaking</source>
        <translation>不勾选时，所有参会者默认不能发言，
按 *6 可以申请发言</translation>
    </message>
    <message>
        <source>If checked,the participant press *6 can speak directly,
if not checked, the participant can not speak untill the %1 approval</source>
        <translation>勾选后，参会者按 *6 即可直接发言；
不勾选时，参会者须经%1批准才能发言</translation>
    </message>
    <message>
        <source>More options(scheduled,invite,permissions...)</source>
        <translation>更多选项（预约、邀请、权限……）</translation>
    </message>
    <message>
        <source>Start now</source>
        <translation>立即开始</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Create pstn %1</source>
        <translation>创建电话%1</translation>
    </message>
    <message>
        <source>%1&apos;s telephone %2</source>
        <translation>%1的电话%2</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Meet subject can not be empty!</source>
        <translation>会议主题不能为空！</translation>
    </message>
    <message>
        <source>%1&apos;s telephone can not be empty!</source>
        <translation>%1电话不能为空！</translation>
    </message>
</context>
<context>
    <name>docsTabPage</name>
    <message>
        <source>full screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>exit full screen</source>
        <translation>退出全屏</translation>
    </message>
</context>
<context>
    <name>fileTransfSvr</name>
    <message>
        <source>Server conversion state: preparing</source>
        <translation>服务器转换状态：准备中</translation>
    </message>
    <message>
        <source>Conversion failed!</source>
        <translation>转换失败！</translation>
    </message>
    <message>
        <source>Server document conversion</source>
        <translation>服务器文档转换</translation>
    </message>
    <message>
        <source>Server document conversion state:</source>
        <translation>服务器文档转换状态：</translation>
    </message>
    <message>
        <source>Show local err reason</source>
        <translation>显示本地失败原因</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Local document conversion failure reason:</source>
        <translation>本地文档转换失败原因：</translation>
    </message>
    <message>
        <source>Server conversion state: Uploading...%1%</source>
        <translation>服务器转换状态：正在上传...%1%</translation>
    </message>
    <message>
        <source>Server conversion state: Pending</source>
        <translation>服务器转换状态：等待中</translation>
    </message>
    <message>
        <source>Server conversion state: Converting</source>
        <translation>服务器转换状态：正在转换</translation>
    </message>
    <message>
        <source>Server conversion success!</source>
        <translation>服务器转换成功！</translation>
    </message>
    <message>
        <source>Server conversion failure(%1), You can use screen sharing instead of document present.</source>
        <translation>服务器转换失败（%1），您可以用屏幕共享代替文档演示。</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Are you sure you want to cancel server conversion!</source>
        <translation>确定要取消服务器转换吗！</translation>
    </message>
</context>
<context>
    <name>httpCmdMgr</name>
    <message>
        <source>Successful response</source>
        <translation>应答成功</translation>
    </message>
    <message>
        <source>The client version is no longer supported</source>
        <translation>此客户端版本已不再受支持</translation>
    </message>
    <message>
        <source>The account does not exist</source>
        <translation>账号不存在</translation>
    </message>
    <message>
        <source>The user password is incorrect</source>
        <translation>用户密码不正确</translation>
    </message>
    <message>
        <source>%1 password is incorrect</source>
        <translation>%1密码不正确</translation>
    </message>
    <message>
        <source>Unknow err</source>
        <translation>未知错误</translation>
    </message>
    <message>
        <source>%1 does not exist</source>
        <translation>%1不存在</translation>
    </message>
    <message>
        <source>Failed start %1 service</source>
        <translation>启动%1服务失败</translation>
    </message>
    <message>
        <source>Do not have permission to create %1!</source>
        <translation>没有创建%1的权限！</translation>
    </message>
    <message>
        <source>Haven&apos;t top-up enterprise can not create fixed the %1!</source>
        <translation>企业尚未充值，无法创建固定%1！</translation>
    </message>
    <message>
        <source>Exceed the amount of enterprise fixed %1, not allow to create again!</source>
        <translation>已超过企业固定%1的数量，不能再创建！</translation>
    </message>
    <message>
        <source>%1 link error!</source>
        <translation>%1链接错误！</translation>
    </message>
    <message>
        <source>Nickname cannot be empty!</source>
        <translation>昵称不能为空！</translation>
    </message>
    <message>
        <source>The failed attempt to join %1!</source>
        <translation>加入%1失败！</translation>
    </message>
    <message>
        <source>The %1 did not start.</source>
        <translation>%1尚未开始。</translation>
    </message>
    <message>
        <source>The %1 has ended.</source>
        <translation>%1已结束。</translation>
    </message>
    <message>
        <source>Invalid %1 number.</source>
        <translation>%1号无效。</translation>
    </message>
    <message>
        <source>This account can not be used in this product.</source>
        <translation>此账号不能在本产品中使用。</translation>
    </message>
    <message>
        <source>Only registered users can enter this %1, please log in first.</source>
        <translation>只有注册用户才能进入此%1，请先登录。</translation>
    </message>
    <message>
        <source>You did not have permission!</source>
        <translation>您没有权限！</translation>
    </message>
    <message>
        <source>Unknow error:%1</source>
        <translation>未知错误：%1</translation>
    </message>
    <message>
        <source>err code:%1</source>
        <translation>错误码：%1</translation>
    </message>
    <message>
        <source>Invalid response data</source>
        <translation>应答数据无效</translation>
    </message>
    <message>
        <source>Network is unavailable:%1</source>
        <translation>网络不可用：%1</translation>
    </message>
    <message>
        <source>Login failed! (%1)</source>
        <translation>登录失败！（%1）</translation>
    </message>
    <message>
        <source>Get history %1 failed! (%2)</source>
        <translation>获取历史%1失败！（%2）</translation>
    </message>
    <message>
        <source>Join the %1 failed! (%2)</source>
        <translation>加入%1失败！（%2）</translation>
    </message>
    <message>
        <source>Enter %1 failed! (%2)</source>
        <translation>进入%1失败！（%2）</translation>
    </message>
    <message>
        <source>Create net %1 failed! (%2)</source>
        <translation>创建网络%1失败！（%2）</translation>
    </message>
    <message>
        <source>Create pstn %1 failed! (%2)</source>
        <translation>创建电话%1失败！（%2）</translation>
    </message>
    <message>
        <source>Get %1 Pswd failed! (%2)</source>
        <translation>获取%1密码失败！（%2）</translation>
    </message>
    <message>
        <source>Get %1 invitation information failed! (%2)</source>
        <translation>获取%1邀请信息失败！（%2）</translation>
    </message>
    <message>
        <source>The proxy %1 requires authentication. Enter its user name and password in Advanced Settings.</source>
        <translation>代理服务器 %1 需要身份验证。请在“高级设置”中填写它的用户名和密码。</translation>
    </message>
    <message>
        <source>The proxy requires authentication. Enter its user name and password in Advanced Settings.</source>
        <translation>代理服务器需要身份验证。请在“高级设置”中填写它的用户名和密码。</translation>
    </message>
    <message>
        <source>The proxy %1 cannot reach the server %2. Check the server in Advanced Settings.</source>
        <translation>代理服务器 %1 无法连接到服务器 %2。请在“高级设置”中检查服务器。</translation>
    </message>
    <message>
        <source>The name of the proxy %1 cannot be resolved. Check the proxy in Advanced Settings.</source>
        <translation>无法解析代理服务器 %1 的名称。请在“高级设置”中检查代理服务器。</translation>
    </message>
    <message>
        <source>The name of the server %1 cannot be resolved. Check the server in Advanced Settings.</source>
        <translation>无法解析服务器 %1 的名称。请在“高级设置”中检查服务器。</translation>
    </message>
    <message>
        <source>The proxy %1 does not accept connections. Check the proxy in Advanced Settings.</source>
        <translation>代理服务器 %1 不接受连接。请在“高级设置”中检查代理服务器。</translation>
    </message>
    <message>
        <source>The server %1 does not accept connections. Check the server in Advanced Settings.</source>
        <translation>服务器 %1 不接受连接。请在“高级设置”中检查服务器。</translation>
    </message>
    <message>
        <source>No answer came through the proxy %1 in time. Check the proxy in Advanced Settings.</source>
        <translation>未能及时通过代理服务器 %1 收到应答。请在“高级设置”中检查代理服务器。</translation>
    </message>
    <message>
        <source>The server %1 did not answer in time. Check the network, and the server in Advanced Settings.</source>
        <translation>服务器 %1 未能及时应答。请检查网络，并在“高级设置”中检查服务器。</translation>
    </message>
    <message>
        <source>The server %1 failed to answer (HTTP %2). Try again later, or tell the server&apos;s operator.</source>
        <translation>服务器 %1 应答出错（HTTP %2）。请稍后重试，或联系服务器管理员。</translation>
    </message>
    <message>
        <source>The certificate of %1 is not trusted. Check the server in Advanced Settings.</source>
        <translation>%1 的证书不被信任。请在“高级设置”中检查服务器。</translation>
    </message>
    <message>
        <source>%1 does not answer https. Check the server in Advanced Settings.</source>
        <translation>%1 不提供 https 服务。请在“高级设置”中检查服务器。</translation>
    </message>
    <message>
        <source>The proxy %1 refused the tunnel to %2 (status %3). The proxy&apos;s CONNECT rules must allow that port; check the proxy in Advanced Settings.</source>
        <translation>代理服务器 %1 拒绝了到 %2 的隧道（状态码 %3）。代理服务器的 CONNECT 规则必须允许该端口；请在“高级设置”中检查代理服务器。</translation>
    </message>
</context>
<context>
    <name>linkInvite</name>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>You can click on the &quot;copy&quot; button, copy it to clip-board. Then send to the person who you want to invite, through an instant communication tool(such as MSN,SKYPE,QQ...).</source>
        <translation>您可以点击“复制”按钮，把它复制到剪贴板，然后通过即时通讯工具（如MSN、SKYPE、QQ...）发送给您想邀请的人。</translation>
    </message>
    <message>
        <source>Successfully copied it to windows Clipboard.</source>
        <translation>已成功复制到剪贴板。</translation>
    </message>
</context>
<context>
    <name>linkManDlg</name>
    <message>
        <source>Address book</source>
        <translation>通讯录</translation>
    </message>
    <message>
        <source>Select a contact:</source>
        <translation>选择联系人：</translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation>取消选择</translation>
    </message>
    <message>
        <source>Maintain Contact</source>
        <translation>维护联系人</translation>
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
        <source>Search with nickname or phone number</source>
        <translation>按昵称或电话号码搜索</translation>
    </message>
    <message>
        <source>Public address book</source>
        <translation>公共通讯录</translation>
    </message>
    <message>
        <source>Personal address book</source>
        <translation>个人通讯录</translation>
    </message>
    <message>
        <source>Registered users</source>
        <translation>注册用户</translation>
    </message>
    <message>
        <source>Unknown address book</source>
        <translation>未知通讯录</translation>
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
        <source>Current page does not have any selected contact.</source>
        <translation>当前页没有选中任何联系人。</translation>
    </message>
    <message>
        <source>In the invite others can&apos;t add yourself.</source>
        <translation>邀请他人时不能添加自己。</translation>
    </message>
</context>
<context>
    <name>logQues</name>
    <message>
        <source>Ask Question</source>
        <translation>提问</translation>
    </message>
    <message>
        <source>Question type</source>
        <translation>问题类型</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>提交</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>logQuesUi</name>
    <message>
        <source>Your question will be submitted to %1, %2, %3.</source>
        <translation>您的问题将提交给%1、%2、%3。</translation>
    </message>
    <message>
        <source>Content cannot be empty.</source>
        <translation>内容不能为空。</translation>
    </message>
    <message>
        <source>Content can&apos;t contain more than 200 words.</source>
        <translation>内容不能超过200个字。</translation>
    </message>
    <message>
        <source>Please set a question type first!</source>
        <translation>请先设置问题类型！</translation>
    </message>
    <message>
        <source>You already exceed %1 words!</source>
        <translation>您已超出%1个字！</translation>
    </message>
    <message>
        <source>You can still enter %1 words!</source>
        <translation>您还可以输入%1个字！</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Your question is not submitted, do you still want to close?</source>
        <translation>您的问题尚未提交，仍要关闭吗？</translation>
    </message>
</context>
<context>
    <name>logging</name>
    <message>
        <source>Ongoing authentication...</source>
        <translation>正在验证身份……</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>loginMeetingInf</name>
    <message>
        <source>%1 list</source>
        <translation>%1列表</translation>
    </message>
    <message>
        <source>logout</source>
        <translation>注销</translation>
    </message>
    <message>
        <source>Create net %1</source>
        <translation>创建网络%1</translation>
    </message>
    <message>
        <source>Create tel %1</source>
        <translation>创建电话%1</translation>
    </message>
    <message>
        <source>Account management</source>
        <translation>账号管理</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>, Zentor is the only one can communication smoothly in the chinese network environment, Welcome to use!</source>
        <translation>，Zentor 是在中国网络环境下唯一能够顺畅沟通的产品，欢迎使用！</translation>
    </message>
    <message>
        <source>%1, welcome to use %2!</source>
        <translation>%1，欢迎使用%2！</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Please enter the password:</source>
        <translation>请输入密码：</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Sorry, but you don&apos;t have the right to create a new %1!</source>
        <translation>抱歉，您没有创建新%1的权限！</translation>
    </message>
    <message>
        <source>Err</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>The password is incorrect. Please enter the password again:</source>
        <translation>密码不正确，请重新输入密码：</translation>
    </message>
</context>
<context>
    <name>loginOperCell</name>
    <message>
        <source>Enter</source>
        <translation>进入</translation>
    </message>
</context>
<context>
    <name>loginTableWidget</name>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>主题</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>规模</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Click to sort</source>
        <translation>点击排序</translation>
    </message>
    <message>
        <source>Unstart</source>
        <translation>未开始</translation>
    </message>
    <message>
        <source>Ended</source>
        <translation>已结束</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>正在加载……</translation>
    </message>
    <message>
        <source>Failed to load!</source>
        <translation>加载失败！</translation>
    </message>
</context>
<context>
    <name>manageBtnsWidget</name>
    <message>
        <source>Manage</source>
        <translation>管理</translation>
    </message>
    <message>
        <source>Invite</source>
        <translation>邀请</translation>
    </message>
    <message>
        <source>Use tel.</source>
        <translation>用电话</translation>
    </message>
    <message>
        <source>Req. mic</source>
        <translation>申请发言</translation>
    </message>
    <message>
        <source>Hang up</source>
        <translation>挂断</translation>
    </message>
    <message>
        <source>Hang up the phone, and use computer headsets</source>
        <translation>挂断电话，使用电脑耳麦</translation>
    </message>
    <message>
        <source>Switch voice to telephone</source>
        <translation>将语音切换到电话</translation>
    </message>
    <message>
        <source>Request to speak</source>
        <translation>申请发言</translation>
    </message>
    <message>
        <source>Close mic</source>
        <translation>关麦克风</translation>
    </message>
    <message>
        <source>Close the microphone</source>
        <translation>关闭麦克风</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Cancel the request</source>
        <translation>取消申请</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>After hanging up the phone, voice will switch to computer headsets. Continue? </source>
        <translation>挂断电话后，语音将切换到电脑耳麦，是否继续？</translation>
    </message>
    <message>
        <source>Close immediately</source>
        <translation>立即关闭</translation>
    </message>
</context>
<context>
    <name>meetingMainDlg</name>
    <message>
        <source>wifi</source>
        <translation>无线网络</translation>
    </message>
    <message>
        <source>Wired</source>
        <translation>有线网络</translation>
    </message>
    <message>
        <source>The %1 program start successfully!</source>
        <translation>%1程序启动成功！</translation>
    </message>
    <message>
        <source>Screen sharing, you can not enter the video wall.</source>
        <translation>正在屏幕共享，不能进入视频墙。</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Screen sharing for document presentation, the effect is very poor. Are you sure to continue?</source>
        <translation>用屏幕共享演示文档效果很差，确定要继续吗？</translation>
    </message>
    <message>
        <source>Reconnected to the %1.</source>
        <translation>已重新连接到%1。</translation>
    </message>
    <message>
        <source>Connection to the %1 lost, reconnecting...</source>
        <translation>与%1的连接已断开，正在重新连接...</translation>
    </message>
    <message>
        <source>You can&apos;t join more than one %1 at the same time. if necessary please leave the current %2 first!</source>
        <translation>您不能同时加入多个%1，如有需要请先离开当前%2！</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Your machine performance is too low, it will affect the normal use of video, audio, recording and other functions.
(Minimum requirements: dual-core 1.6GHz cpu, 1GB RAM)</source>
        <translation>您的电脑性能过低，将影响视频、音频、录制等功能的正常使用。
（最低配置：双核1.6GHz处理器，1GB内存）</translation>
    </message>
    <message>
        <source>Your little remaining memory may cause the %1 does not work, we recommend exiting unnecessary procedures.</source>
        <translation>剩余内存过少可能导致%1无法正常工作，建议退出不必要的程序。</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Your account has been used, and now you are using a temporary account, nickname is: %1</source>
        <translation>您的账号已被使用，您现在使用的是临时账号，昵称为：%1</translation>
    </message>
    <message>
        <source>There is no microphone or headset available in your system!</source>
        <translation>您的系统中没有可用的麦克风或耳麦！</translation>
    </message>
    <message>
        <source>There is no headset available in your system!</source>
        <translation>您的系统中没有可用的耳麦！</translation>
    </message>
    <message>
        <source>Your wifi network signal is weak or signal interference causes the network very bad, please use the network cable!</source>
        <translation>您的无线网络信号弱或受到干扰，网络很差，请使用网线！</translation>
    </message>
    <message>
        <source>Your %1 lack of space, has affected the %2 program file operations, please come as soon as possible to free up some space!</source>
        <translation>您的%1空间不足，已影响%2程序的文件操作，请尽快释放一些空间！</translation>
    </message>
    <message>
        <source>For %1 open microphone failed! (%2)</source>
        <translation>为%1打开麦克风失败！（%2）</translation>
    </message>
    <message>
        <source>Public tips:%1</source>
        <translation>公告：%1</translation>
    </message>
    <message>
        <source>You 60 seconds without operation, the application will auto full screen.</source>
        <translation>您已60秒没有操作，程序将自动全屏。</translation>
    </message>
    <message>
        <source>full screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>don&apos;t full screen</source>
        <translation>不要全屏</translation>
    </message>
    <message>
        <source>Remember choice in this meeting</source>
        <translation>在本次会议中记住我的选择</translation>
    </message>
    <message>
        <source>Saving docs...</source>
        <translation>正在保存文档...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>&quot;%1&quot; setted the interfacial synchronization mode</source>
        <translation>“%1”设置了界面同步模式</translation>
    </message>
    <message>
        <source>&quot;%1&quot; setted the interface free mode</source>
        <translation>“%1”设置了界面自由模式</translation>
    </message>
    <message>
        <source>Detects the interface without any operation, the program automatically switches to &apos;follow the %1&apos;.</source>
        <translation>检测到界面长时间没有操作，程序自动切换到“跟随%1”。</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Presentation docs is uploading ,leave the %1 now , docs will be deleted, close whether or not ?</source>
        <translation>演示文档正在上传，现在离开%1，文档将被删除，是否关闭？</translation>
    </message>
</context>
<context>
    <name>menuForm</name>
    <message>
        <source>System settings</source>
        <translation>系统设置</translation>
    </message>
    <message>
        <source>Voice 
setting</source>
        <translation>语音
设置</translation>
    </message>
    <message>
        <source>Video 
setting</source>
        <translation>视频
设置</translation>
    </message>
    <message>
        <source>System 
setting</source>
        <translation>系统
设置</translation>
    </message>
    <message>
        <source>Language 
setting</source>
        <translation>语言
设置</translation>
    </message>
    <message>
        <source>Personal operating</source>
        <translation>个人操作</translation>
    </message>
    <message>
        <source>Request 
to speak</source>
        <translation>申请
发言</translation>
    </message>
    <message>
        <source>Cancel 
speak req.</source>
        <translation>取消
申请</translation>
    </message>
    <message>
        <source>Stop 
speaking</source>
        <translation>停止
发言</translation>
    </message>
    <message>
        <source>Open 
the camera</source>
        <translation>打开
摄像头</translation>
    </message>
    <message>
        <source>Close 
the camera</source>
        <translation>关闭
摄像头</translation>
    </message>
    <message>
        <source>Change 
nickname</source>
        <translation>修改
昵称</translation>
    </message>
    <message>
        <source>xxx</source>
        <translation>xxx</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Leave</source>
        <translation>离开</translation>
    </message>
    <message>
        <source>Management</source>
        <translation>管理</translation>
    </message>
    <message>
        <source>Mute all</source>
        <translation>全体静音</translation>
    </message>
    <message>
        <source>Roll call</source>
        <translation>点名</translation>
    </message>
    <message>
        <source>Announcements</source>
        <translation>公告</translation>
    </message>
    <message>
        <source>Invite</source>
        <translation>邀请</translation>
    </message>
    <message>
        <source>Advanced 
options</source>
        <translation>高级
选项</translation>
    </message>
    <message>
        <source>Lock door</source>
        <translation>锁定</translation>
    </message>
    <message>
        <source>Unlock door</source>
        <translation>解锁</translation>
    </message>
    <message>
        <source>Music 
setting</source>
        <translation>音乐
设置</translation>
    </message>
    <message>
        <source>End</source>
        <translation>结束</translation>
    </message>
    <message>
        <source>View layout</source>
        <translation>视图布局</translation>
    </message>
    <message>
        <source>UI free</source>
        <translation>界面自由</translation>
    </message>
    <message>
        <source>UI sync</source>
        <translation>界面同步</translation>
    </message>
    <message>
        <source>Set 
primary video</source>
        <translation>设置
主视频</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>Common problems</source>
        <translation>常见问题</translation>
    </message>
    <message>
        <source>Problem feedback</source>
        <translation>问题反馈</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
</context>
<context>
    <name>myQuesUi</name>
    <message>
        <source>My question</source>
        <translation>我的问题</translation>
    </message>
    <message>
        <source>I will ask</source>
        <translation>我要提问</translation>
    </message>
    <message>
        <source>You can click button &quot;I will ask&quot; to ask questions , %1/%2/%3 will see and reply</source>
        <translation>您可以点击“我要提问”按钮提问，%1/%2/%3会看到并回复</translation>
    </message>
    <message>
        <source>Sign</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Submit the question failed!</source>
        <translation>提交问题失败！</translation>
    </message>
</context>
<context>
    <name>nRealTimeComUI</name>
    <message>
        <source>Unanswered</source>
        <translation>未回答</translation>
    </message>
    <message>
        <source>Answered</source>
        <translation>已回答</translation>
    </message>
    <message>
        <source>Published</source>
        <translation>已公开</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>Question type: </source>
        <translation>问题类型： </translation>
    </message>
    <message>
        <source>Type setting</source>
        <translation>类型设置</translation>
    </message>
    <message>
        <source>Export All</source>
        <translation>全部导出</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>全部清除</translation>
    </message>
    <message>
        <source>AnswerQuestion</source>
        <translation>问答</translation>
    </message>
    <message>
        <source>All(%1)</source>
        <translation>全部(%1)</translation>
    </message>
    <message>
        <source>Unanswered(%1)</source>
        <translation>未回答(%1)</translation>
    </message>
    <message>
        <source>Answered(%1)</source>
        <translation>已回答(%1)</translation>
    </message>
    <message>
        <source>Published(%1)</source>
        <translation>已公开(%1)</translation>
    </message>
    <message>
        <source>Export questions</source>
        <translation>导出问题</translation>
    </message>
    <message>
        <source>Html (*.html)</source>
        <translation>Html (*.html)</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>Data export success</source>
        <translation>数据导出成功</translation>
    </message>
    <message>
        <source>Data export failed</source>
        <translation>数据导出失败</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Only the host to perform this operation!</source>
        <translation>只有主持人可以执行此操作！</translation>
    </message>
    <message>
        <source>Are you sure you want to remove all questions?</source>
        <translation>确定要删除所有问题吗？</translation>
    </message>
    <message>
        <source>Sign</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>You reply this question fails!</source>
        <translation>您回复这个问题失败！</translation>
    </message>
    <message>
        <source>You modify this question fails!</source>
        <translation>您修改这个问题失败！</translation>
    </message>
    <message>
        <source>Delete this question failed</source>
        <translation>删除这个问题失败</translation>
    </message>
    <message>
        <source>Publish this question failed</source>
        <translation>公开这个问题失败</translation>
    </message>
    <message>
        <source>UnPublish this question failed</source>
        <translation>取消公开这个问题失败</translation>
    </message>
    <message>
        <source>Modify question types failed</source>
        <translation>修改问题类型失败</translation>
    </message>
</context>
<context>
    <name>netSetCombox</name>
    <message>
        <source>No proxy</source>
        <translation>不使用代理</translation>
    </message>
    <message>
        <source>Use browser setting</source>
        <translation>使用浏览器设置</translation>
    </message>
    <message>
        <source>http proxy</source>
        <translation>HTTP 代理</translation>
    </message>
</context>
<context>
    <name>operItem</name>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>operateWidget</name>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>Hang up</source>
        <translation>挂断</translation>
    </message>
    <message>
        <source>Calling</source>
        <translation>呼叫</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>popMenuCtrl</name>
    <message>
        <source>More...</source>
        <translation>更多...</translation>
    </message>
</context>
<context>
    <name>problemClassfy</name>
    <message>
        <source>Question type</source>
        <translation>问题类型</translation>
    </message>
    <message>
        <source>You can add the question types in below, such as (price issue, questions  to manager tarlo...)</source>
        <translation>您可以在下面添加问题类型，例如（价格问题、向经理提问...）</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>提交</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Del</source>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>processDection</name>
    <message>
        <source>Thunder download</source>
        <translation>迅雷下载</translation>
    </message>
    <message>
        <source>Youku client</source>
        <translation>优酷客户端</translation>
    </message>
    <message>
        <source>Fengxing network video</source>
        <translation>风行网络视频</translation>
    </message>
    <message>
        <source>funshion network transfer service</source>
        <translation>风行网络传输服务</translation>
    </message>
    <message>
        <source>Baidu video player</source>
        <translation>百度影音</translation>
    </message>
    <message>
        <source>Baidu p2p service</source>
        <translation>百度P2P服务</translation>
    </message>
    <message>
        <source>Qvod video player</source>
        <translation>快播</translation>
    </message>
    <message>
        <source>UUSEE network television</source>
        <translation>悦视频网络电视</translation>
    </message>
    <message>
        <source>PPTV network television</source>
        <translation>PPTV网络电视</translation>
    </message>
    <message>
        <source>QQ download</source>
        <translation>QQ旋风</translation>
    </message>
    <message>
        <source>PPS network television</source>
        <translation>PPS网络电视</translation>
    </message>
    <message>
        <source>Thunder video plaer</source>
        <translation>迅雷看看</translation>
    </message>
    <message>
        <source>KuGou music</source>
        <translation>酷狗音乐</translation>
    </message>
    <message>
        <source>QQLive</source>
        <translation>腾讯视频</translation>
    </message>
    <message>
        <source>PPVod</source>
        <translation>PPVod</translation>
    </message>
    <message>
        <source>PPGou</source>
        <translation>PPGou</translation>
    </message>
    <message>
        <source>SHPlayer</source>
        <translation>搜狐影音</translation>
    </message>
    <message>
        <source>KU6_Speed</source>
        <translation>酷6加速器</translation>
    </message>
    <message>
        <source>6VirtualCamera</source>
        <translation>6间房虚拟摄像头</translation>
    </message>
    <message>
        <source>PIPIPlayer</source>
        <translation>皮皮影音</translation>
    </message>
    <message>
        <source>SopCast</source>
        <translation>SopCast</translation>
    </message>
    <message>
        <source>QQMusic</source>
        <translation>QQ音乐</translation>
    </message>
    <message>
        <source>ppmate</source>
        <translation>ppmate</translation>
    </message>
    <message>
        <source>BaofengPlatform</source>
        <translation>暴风平台</translation>
    </message>
    <message>
        <source>StormPlayer</source>
        <translation>暴风影音</translation>
    </message>
    <message>
        <source>TTlive Player</source>
        <translation>天天直播</translation>
    </message>
    <message>
        <source>sign</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Close the following softs failed, please do it by yourself: 
</source>
        <translation>关闭以下软件失败，请您自行关闭：
</translation>
    </message>
</context>
<context>
    <name>processLst</name>
    <message>
        <source>ProcessPrompt</source>
        <translation>程序提示</translation>
    </message>
    <message>
        <source>The system detect the following programs are running and may take up a lot of network resources, it is recommended to temporarily close them!</source>
        <translation>系统检测到以下程序正在运行，可能占用大量网络资源，建议暂时关闭它们！</translation>
    </message>
    <message>
        <source>Close sel process</source>
        <translation>关闭选中的程序</translation>
    </message>
    <message>
        <source>Enter the xxx</source>
        <translation>进入xxx</translation>
    </message>
    <message>
        <source>Enter the %1</source>
        <translation>进入%1</translation>
    </message>
    <message>
        <source>software name</source>
        <translation>软件名称</translation>
    </message>
    <message>
        <source>detail information</source>
        <translation>详细信息</translation>
    </message>
</context>
<context>
    <name>protocolSetCombox</name>
    <message>
        <source>Smart choice</source>
        <translation>智能选择</translation>
    </message>
    <message>
        <source>Udp type</source>
        <translation>UDP 方式</translation>
    </message>
    <message>
        <source>Tcp type</source>
        <translation>TCP 方式</translation>
    </message>
</context>
<context>
    <name>pstnCallDlg</name>
    <message>
        <source>Switch voice to telephone </source>
        <translation>把语音切换到电话 </translation>
    </message>
    <message>
        <source>[Note]: Computer headsets have better quality wideband speech voice, perfect for long time use.</source>
        <translation>[注意]：电脑耳机的宽带语音音质更好，非常适合长时间使用。</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Currently you do not have the permission of call out!</source>
        <translation>您当前没有外呼权限！</translation>
    </message>
    <message>
        <source>Phone number cannot be blank</source>
        <translation>电话号码不能为空</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The length of the number is incorrect</source>
        <translation>号码长度不正确</translation>
    </message>
</context>
<context>
    <name>pstnInfoPage</name>
    <message>
        <source>&lt;a href=&quot;0&quot;&gt;Cancel the call&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;0&quot;&gt;取消呼叫&lt;/a&gt;</translation>
    </message>
    <message>
        <source>The incoming number:%1 is being registered </source>
        <translation>正在登记来电号码：%1 </translation>
    </message>
    <message>
        <source>Getting a binding code, please wait ... ....</source>
        <translation>正在获取绑定码，请稍候......</translation>
    </message>
    <message>
        <source>Waiting for your phone call into ... ...</source>
        <translation>正在等待您的电话接入......</translation>
    </message>
    <message>
        <source>Registration of incoming number %1 failed!</source>
        <translation>登记来电号码%1失败！</translation>
    </message>
    <message>
        <source>Waiting %1 call into...</source>
        <translation>正在等待%1接入...</translation>
    </message>
    <message>
        <source>Action steps:</source>
        <translation>操作步骤：</translation>
    </message>
    <message>
        <source>%1, using a mobile phone or fixed-line call number %2</source>
        <translation>%1，用手机或固定电话拨打号码%2</translation>
    </message>
    <message>
        <source>%1, With the specified number (%2) call number %3</source>
        <translation>%1，用指定的号码（%2）拨打号码%3</translation>
    </message>
    <message>
        <source>(Local charge, national no roaming)</source>
        <translation>（市话计费，全国无漫游）</translation>
    </message>
    <message>
        <source>%1, If prompt for the password, please enter:%2</source>
        <translation>%1，如提示输入密码，请输入：%2</translation>
    </message>
    <message>
        <source>%1, If prompt for binding code, please input:%2</source>
        <translation>%1，如提示输入绑定码，请输入：%2</translation>
    </message>
    <message>
        <source>%1, enter the %2.</source>
        <translation>%1，进入%2。</translation>
    </message>
    <message>
        <source>Failed to Call %1! (%2)</source>
        <translation>呼叫%1失败！（%2）</translation>
    </message>
    <message>
        <source>This call has been cancelled!</source>
        <translation>本次呼叫已取消！</translation>
    </message>
</context>
<context>
    <name>pstnSelPage</name>
    <message>
        <source>- for Ext.</source>
        <translation>分机号用“-”</translation>
    </message>
    <message>
        <source>System will call out to my phone</source>
        <translation>系统呼叫我的电话</translation>
    </message>
    <message>
        <source>System will call out to my phone.</source>
        <translation>系统将呼叫我的电话。</translation>
    </message>
    <message>
        <source>My phone number:</source>
        <translation>我的电话号码：</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>I will call the access number</source>
        <translation>我拨打接入号码</translation>
    </message>
    <message>
        <source>I use a fixed-line or mobile phone to call into.</source>
        <translation>我用固定电话或手机拨入。</translation>
    </message>
    <message>
        <source>Using my definite phone</source>
        <translation>使用我的固定电话</translation>
    </message>
    <message>
        <source>Using other phone</source>
        <translation>使用其他电话</translation>
    </message>
    <message>
        <source>I am not sure the current telephone number.</source>
        <translation>我不确定当前的电话号码。</translation>
    </message>
    <message>
        <source>Note: Currently you are muted, if you wish to talk you must click the button &quot;request to speak&quot; after this call connected. </source>
        <translation>注意：您当前处于静音状态，接通后如需发言，必须点击“申请发言”按钮。 </translation>
    </message>
    <message>
        <source>I use a fixed-line or mobile phone to call into the %1.</source>
        <translation>我用固定电话或手机拨入%1。</translation>
    </message>
    <message>
        <source>System will call out to my phone, and you can listen to the speech of this %1.</source>
        <translation>系统将呼叫我的电话，您可以收听本%1的发言。</translation>
    </message>
    <message>
        <source>Call this number</source>
        <translation>拨打此号码</translation>
    </message>
    <message>
        <source>The user&apos;s phone number:</source>
        <translation>该用户的电话号码：</translation>
    </message>
    <message>
        <source>Note : The current user is muted,if  you wish to talk you must request after this connected</source>
        <translation>注意：当前用户处于静音状态，接通后如需发言必须申请</translation>
    </message>
</context>
<context>
    <name>pstnSuccessPage</name>
    <message>
        <source>  You can now close this dialog box does not affect the call.</source>
        <translation>  现在可以关闭此对话框，不影响通话。</translation>
    </message>
    <message>
        <source>Voice switched to %1!</source>
        <translation>语音已切换到%1！</translation>
    </message>
</context>
<context>
    <name>quesOpeUi</name>
    <message>
        <source>Questioner:</source>
        <translation>提问人：</translation>
    </message>
    <message>
        <source>Answerer:</source>
        <translation>回答人：</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Are you sure you want to unpublish this question?</source>
        <translation>确定要取消公开这个问题吗？</translation>
    </message>
    <message>
        <source>Submit content cannot be empty, Please enter the content.</source>
        <translation>提交内容不能为空，请输入内容。</translation>
    </message>
    <message>
        <source>Sign</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>You can&apos;t answer this question now!</source>
        <translation>您现在不能回答这个问题！</translation>
    </message>
    <message>
        <source>Your answer is not submitted, do you still want to close?</source>
        <translation>您的回答尚未提交，仍要关闭吗？</translation>
    </message>
</context>
<context>
    <name>quesText</name>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>publiced</source>
        <translation>已公开</translation>
    </message>
    <message>
        <source>Question: </source>
        <translation>问题： </translation>
    </message>
    <message>
        <source>Type: </source>
        <translation>类型： </translation>
    </message>
    <message>
        <source>Answer: </source>
        <translation>回答： </translation>
    </message>
    <message>
        <source>Answered</source>
        <translation>已回答</translation>
    </message>
</context>
<context>
    <name>remoteSettingDlg</name>
    <message>
        <source>device selection</source>
        <translation>设备选择</translation>
    </message>
    <message>
        <source>input device:</source>
        <translation>输入设备：</translation>
    </message>
    <message>
        <source>output device:</source>
        <translation>输出设备：</translation>
    </message>
    <message>
        <source>parameter setting</source>
        <translation>参数设置</translation>
    </message>
    <message>
        <source>MIC boost:</source>
        <translation>麦克风增强：</translation>
    </message>
    <message>
        <source>Echo delay:</source>
        <translation>回声延迟：</translation>
    </message>
    <message>
        <source>Device type:</source>
        <translation>设备类型：</translation>
    </message>
    <message>
        <source>Output device</source>
        <translation>输出设备</translation>
    </message>
    <message>
        <source>Headsets device</source>
        <translation>耳机设备</translation>
    </message>
    <message>
        <source>echo cancellation:</source>
        <translation>回声消除：</translation>
    </message>
    <message>
        <source>Play volume:</source>
        <translation>播放音量：</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>音频</translation>
    </message>
    <message>
        <source>camera device:</source>
        <translation>摄像头设备：</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>摄像头</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>saveFileDlg</name>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Save documents(whitboard,docs,chat,question)</source>
        <translation>保存文档（白板、文档、聊天、问题）</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>保存到：</translation>
    </message>
    <message>
        <source>set</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>screenMarkToolbar</name>
    <message>
        <source>Drag to scroll around</source>
        <translation>拖动以滚动画面</translation>
    </message>
    <message>
        <source>Pencil</source>
        <translation>铅笔</translation>
    </message>
    <message>
        <source>Highlighter</source>
        <translation>荧光笔</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>直线</translation>
    </message>
    <message>
        <source>Single arrow line</source>
        <translation>单箭头线</translation>
    </message>
    <message>
        <source>Hollow Rectangle</source>
        <translation>空心矩形</translation>
    </message>
    <message>
        <source>color</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Allow mark</source>
        <translation>允许标注</translation>
    </message>
    <message>
        <source>Clear all</source>
        <translation>全部清除</translation>
    </message>
    <message>
        <source>Clear all marking</source>
        <translation>清除所有标注</translation>
    </message>
    <message>
        <source>Stop mark</source>
        <translation>停止标注</translation>
    </message>
</context>
<context>
    <name>serverNotifyDlg</name>
    <message>
        <source>Notice</source>
        <translation>通知</translation>
    </message>
    <message>
        <source>I know!</source>
        <translation>我知道了！</translation>
    </message>
    <message>
        <source>Enterprise account balance will be finished, please recharge!</source>
        <translation>企业帐户余额即将用完，请充值！</translation>
    </message>
</context>
<context>
    <name>standardTitleBar</name>
    <message>
        <source>Minimize</source>
        <translation>最小化</translation>
    </message>
    <message>
        <source>Restoration</source>
        <translation>还原</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>最大化</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>sysSettingForm</name>
    <message>
        <source>system setting</source>
        <translation>系统设置</translation>
    </message>
    <message>
        <source>Audio setting</source>
        <translation>音频设置</translation>
    </message>
    <message>
        <source>device selection</source>
        <translation>设备选择</translation>
    </message>
    <message>
        <source>input device:</source>
        <translation>输入设备：</translation>
    </message>
    <message>
        <source>output device:</source>
        <translation>输出设备：</translation>
    </message>
    <message>
        <source>Automatic Gain Control:</source>
        <translation>自动增益控制：</translation>
    </message>
    <message>
        <source>MIC boost:</source>
        <translation>麦克风增强：</translation>
    </message>
    <message>
        <source>(Check this option when mic sound is weak.)</source>
        <translation>（麦克风声音较小时勾选此项。）</translation>
    </message>
    <message>
        <source>Super echo cancellation:</source>
        <translation>超级回声消除：</translation>
    </message>
    <message>
        <source>test</source>
        <translation>测试</translation>
    </message>
    <message>
        <source>mic play</source>
        <translation>麦克风回放</translation>
    </message>
    <message>
        <source>Recording...(5)</source>
        <translation>正在录音...(5)</translation>
    </message>
    <message>
        <source>Please click on &quot;mic play&quot;, test the record and playback</source>
        <translation>请点击“麦克风回放”，测试录音和回放</translation>
    </message>
    <message>
        <source>Voice play</source>
        <translation>播放声音</translation>
    </message>
    <message>
        <source>Please click on &quot;voice play&quot;, test the play device</source>
        <translation>请点击“播放声音”，测试播放设备</translation>
    </message>
    <message>
        <source>Video setting</source>
        <translation>视频设置</translation>
    </message>
    <message>
        <source>Default device:</source>
        <translation>默认设备：</translation>
    </message>
    <message>
        <source>De-Noise</source>
        <translation>降噪</translation>
    </message>
    <message>
        <source>De-Interlace</source>
        <translation>去隔行</translation>
    </message>
    <message>
        <source>Open more camera</source>
        <translation>打开更多摄像头</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>高级</translation>
    </message>
    <message>
        <source>Record setting</source>
        <translation>录制设置</translation>
    </message>
    <message>
        <source>Recording quality level:</source>
        <translation>录制质量等级：</translation>
    </message>
    <message>
        <source>Poor (lower frame rate, smaller file size)</source>
        <translation>较差（帧率较低，文件较小）</translation>
    </message>
    <message>
        <source>Medium (recommended)</source>
        <translation>中等（推荐）</translation>
    </message>
    <message>
        <source>Better</source>
        <translation>较好</translation>
    </message>
    <message>
        <source>Very good(higher frame rate, larger file size)</source>
        <translation>很好（帧率较高，文件较大）</translation>
    </message>
    <message>
        <source>Recording region:</source>
        <translation>录制区域：</translation>
    </message>
    <message>
        <source>The entire screen area</source>
        <translation>整个屏幕区域</translation>
    </message>
    <message>
        <source>xxx</source>
        <translation>xxx</translation>
    </message>
    <message>
        <source>[Tip]:  The setting will take effect in next recording</source>
        <translation>[提示]：设置将在下次录制时生效</translation>
    </message>
    <message>
        <source>Path setting</source>
        <translation>路径设置</translation>
    </message>
    <message>
        <source>File save directory:</source>
        <translation>文件保存目录：</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>[Tip]: xxx</source>
        <translation>[提示]：xxx</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Dual display setting</source>
        <translation>双屏显示设置</translation>
    </message>
    <message>
        <source>Start dual display</source>
        <translation>启动双屏显示</translation>
    </message>
    <message>
        <source>The second screen content:</source>
        <translation>第二屏幕内容：</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>systemSettingDlg</name>
    <message>
        <source>[Tip]: We will create %1 sub-directory here.</source>
        <translation>[提示]：我们将在这里创建%1子目录。</translation>
    </message>
    <message>
        <source>The %1 only</source>
        <translation>仅%1</translation>
    </message>
    <message>
        <source>The path you entered is invalid.</source>
        <translation>您输入的路径无效。</translation>
    </message>
    <message>
        <source>You can select device here.</source>
        <translation>您可以在这里选择设备。</translation>
    </message>
</context>
<context>
    <name>tabAudio</name>
    <message>
        <source>(pulled out)</source>
        <translation>（已拔出）</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;0&quot;&gt;operation guide&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;0&quot;&gt;操作指南&lt;/a&gt;</translation>
    </message>
    <message>
        <source>(only when the other hear echo for a long time, you need to activate it. It is advised that you try to disable the system sound effect first.%1)</source>
        <translation>（只有在对方长时间听到回声时才需要启用。建议您先尝试关闭系统音效。%1）</translation>
    </message>
    <message>
        <source>Please speak to the microphone, and record for 5 seconds</source>
        <translation>请对着麦克风说话，录音5秒</translation>
    </message>
    <message>
        <source>Recording...</source>
        <translation>正在录音...</translation>
    </message>
    <message>
        <source>Playing...</source>
        <translation>正在播放...</translation>
    </message>
    <message>
        <source>Sound input device is normal</source>
        <translation>声音输入设备正常</translation>
    </message>
    <message>
        <source>There is no sound, possible problems:
1.Wrong input device 2. No microphone</source>
        <translation>没有声音，可能的问题：
1.输入设备选择错误 2.没有麦克风</translation>
    </message>
    <message>
        <source>Please click on &quot;mic play&quot;, test the record and playback.</source>
        <translation>请点击“麦克风回放”，测试录音和回放。</translation>
    </message>
    <message>
        <source>If no input sound, possible problems:
1.Wrong input device 2. No microphone</source>
        <translation>如果没有输入声音，可能的问题：
1.输入设备选择错误 2.没有麦克风</translation>
    </message>
    <message>
        <source>Tip: Please close to the microphone and speak loudly, then listen it</source>
        <translation>提示：请靠近麦克风大声说话，然后收听</translation>
    </message>
    <message>
        <source>If no sound, possible problems:
1. The speaker or headset does not be inserted 
2. Choose the wrong voice output device
3. The speaker did not open or volume too small</source>
        <translation>如果没有声音，可能的问题：
1. 扬声器或耳机没有插好
2. 选择了错误的声音输出设备
3. 扬声器没有打开或音量太小</translation>
    </message>
</context>
<context>
    <name>tabDualDisplay</name>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>To turn on this feature: you need to have multiple monitors and then configured as an extended desktop.</source>
        <translation>要启用此功能：您需要有多个显示器，并配置为扩展桌面。</translation>
    </message>
</context>
<context>
    <name>tabPath</name>
    <message>
        <source>Save contents</source>
        <translation>保存内容</translation>
    </message>
</context>
<context>
    <name>tabVideo</name>
    <message>
        <source>SD video</source>
        <translation>标清视频</translation>
    </message>
    <message>
        <source>HD video</source>
        <translation>高清视频</translation>
    </message>
    <message>
        <source>UD video</source>
        <translation>超清视频</translation>
    </message>
    <message>
        <source>Low video frame rate</source>
        <translation>低视频帧率</translation>
    </message>
    <message>
        <source>Normal video frame rate</source>
        <translation>普通视频帧率</translation>
    </message>
    <message>
        <source>High video frame rate</source>
        <translation>高视频帧率</translation>
    </message>
    <message>
        <source>Open the camera fails!</source>
        <translation>打开摄像头失败！</translation>
    </message>
    <message>
        <source>Opening the camera...</source>
        <translation>正在打开摄像头...</translation>
    </message>
    <message>
        <source>Open the camera successfully!</source>
        <translation>打开摄像头成功！</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>No device supports &apos;%1&apos;</source>
        <translation>没有设备支持“%1”</translation>
    </message>
</context>
<context>
    <name>takePicUI</name>
    <message>
        <source>Photo preview</source>
        <translation>照片预览</translation>
    </message>
    <message>
        <source>Local video</source>
        <translation>本地视频</translation>
    </message>
    <message>
        <source>Save to file</source>
        <translation>保存到文件</translation>
    </message>
    <message>
        <source>New presentation</source>
        <translation>新建演示</translation>
    </message>
    <message>
        <source>Create doc presentation by photo</source>
        <translation>拍照新建文档演示</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>There is no video image!</source>
        <translation>没有视频图像！</translation>
    </message>
</context>
<context>
    <name>titlebar</name>
    <message>
        <source>Main menu</source>
        <translation>主菜单</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>最小化</translation>
    </message>
    <message>
        <source>Restoration</source>
        <translation>还原</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>最大化</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>typeModifyUi</name>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Too many question type.</source>
        <translation>问题类型过多。</translation>
    </message>
    <message>
        <source>Question type %1</source>
        <translation>问题类型%1</translation>
    </message>
    <message>
        <source>Err</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Question types can not be empty!</source>
        <translation>问题类型不能为空！</translation>
    </message>
    <message>
        <source>Question types that can not be duplicated!</source>
        <translation>问题类型不能重复！</translation>
    </message>
</context>
<context>
    <name>userStatusWidget</name>
    <message>
        <source>%1 time out!</source>
        <translation>%1 超时！</translation>
    </message>
    <message>
        <source>%1 delay &lt;10ms</source>
        <translation>%1 延时 &lt;10ms</translation>
    </message>
    <message>
        <source>%1 delay =%2ms</source>
        <translation>%1 延时 =%2ms</translation>
    </message>
    <message>
        <source>Network is not good</source>
        <translation>网络不太好</translation>
    </message>
    <message>
        <source>Network is poor</source>
        <translation>网络较差</translation>
    </message>
    <message>
        <source>Oops, Network is very poor</source>
        <translation>哎呀，网络很差</translation>
    </message>
    <message>
        <source>CPU Usage</source>
        <translation>CPU使用率</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>频率</translation>
    </message>
    <message>
        <source>Total occupancy</source>
        <translation>总占用</translation>
    </message>
    <message>
        <source>Program takes</source>
        <translation>程序占用</translation>
    </message>
    <message>
        <source>Physical Memory（MB）</source>
        <translation>物理内存（MB）</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>总计</translation>
    </message>
    <message>
        <source>Available</source>
        <translation>可用</translation>
    </message>
    <message>
        <source>Usage</source>
        <translation>使用率</translation>
    </message>
    <message>
        <source>System info:</source>
        <translation>系统信息：</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>%1&apos;s system status</source>
        <translation>%1的系统状态</translation>
    </message>
    <message>
        <source>Networking</source>
        <translation>网络</translation>
    </message>
    <message>
        <source>Networking:%1,%2,%3</source>
        <translation>网络：%1，%2，%3</translation>
    </message>
    <message>
        <source>TCP</source>
        <translation>TCP</translation>
    </message>
    <message>
        <source>UDP</source>
        <translation>UDP</translation>
    </message>
    <message>
        <source>Failed to get the system status!</source>
        <translation>获取系统状态失败！</translation>
    </message>
    <message>
        <source>&quot;%1&quot; left this %2.</source>
        <translation>“%1”离开了本%2。</translation>
    </message>
</context>
<context>
    <name>videoUiBar</name>
    <message>
        <source>Switch video</source>
        <translation>切换视频</translation>
    </message>
    <message>
        <source>Take a photo</source>
        <translation>拍照</translation>
    </message>
</context>
</TS>
