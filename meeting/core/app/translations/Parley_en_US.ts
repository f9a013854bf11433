<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>AboutForm</name>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;a href=&quot;#&quot;&gt;Web site&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>company</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Product Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>color:#0000ff;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-family:&apos;SimSun&apos;; font-size:9pt; font-weight:400; font-style:normal;&quot;&gt;
&lt;p style=&quot;-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;br /&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AccessConnection</name>
    <message>
        <source>No access server information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No access server avalible</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is not enough seats</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection to the access server failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No server avalible</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ActionMgr</name>
    <message>
        <source>Request to speak</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel the request</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop speaking</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allowed to speak</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refuse the request</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the camera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close the camera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set as the primary video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Become a %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transfer as %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To be %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Take back %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Private chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forbid chat and delete records</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allow chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Iinvite out the %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change nickname</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Switch to telephone voice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 switch to telephone voice automatically</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hang up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hang up the phone, and use computer headsets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hang up the phone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setting the permission</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remote audio &amp; video setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get my system status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get user&apos;s system status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Watch the %1 of the bridge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ouput %1 to the bridge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bridge screen share</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide float main video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mute all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Advanced options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Permission setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Roll call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Announcements</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invite others</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invite the other to join the %1 by call or message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chat shield management</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show virtual member</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide virtual member</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable local video feature</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disable local video feature</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create a whiteboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import a whiteboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create doc presentation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create doc presentation by photo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screen sharing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vote</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Follow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Let UI follow the %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UI follows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep all attendees&apos; UI the same with %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UI free</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attendees can choose the UI to follow with the %1 or not</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setup primary video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide the %1 window for screenshots</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Generate applause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Documents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screen Sharing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Media Sharing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Videos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Net disk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Answers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Info.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save documents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leave the %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Background music setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End the %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lock door</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop others to join the %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unlock door</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allow others to jion the %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operation book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Common problems</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Problem feedback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit Full Screen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AnswerQuestionLib</name>
    <message>
        <source>Not replay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replying...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not public</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Published</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AudioDevice</name>
    <message>
        <source>System default device</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AutoExitMeetConfirmDlg</name>
    <message>
        <source>Countdown to exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leave immediately</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>As a long time with no operation,&quot;%1&quot; later the %2 will exit automatically!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AutoStopMeetConfirmDlg</name>
    <message>
        <source>%1 end countdown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Due to a long time only you in the %1, %2 later the %3 will be over! </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In this case only the %1 role to keep %2 will not be closed automatically.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BoardEditToolBar</name>
    <message>
        <source>50%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>100%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>150%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>200%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full page display</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fit to page size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allow for marking</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allow all attendees to mark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prevent others from marking</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fit to page width</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set on top</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set to bottom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save picture as...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save picture as</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page down (PageDown)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page up (PageUp)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Graphic element name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>left rotate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>right rotate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show tool bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save as picture or vector format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scaling</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rotate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rotate angle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only the creator, %1, %2 can mark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current page is uploading</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thumbnail view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Switch to thumbnail view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back to normal view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo (CTRL + z)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redo (CTRL + y)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit full screen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BoardPaintToolBar</name>
    <message>
        <source>Select</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screenshot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adding a picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pencil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Highlighter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Single arrow line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double arrow line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hollow Rectangle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Solid rectangle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hollow and rounded rectangle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Solid and rounded rectangle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hollow circle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Solid circle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deep red</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Red</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Green</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deep yellow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Black</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dark green</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>close paint bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line weight</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Underline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Italic</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CCatchDialog</name>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save pictures failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Err</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CCatchToolBar</name>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel Screenshot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Complete Screenshot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Complete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size:%1x%2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CEnumWndDlg</name>
    <message>
        <source>Start share</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select the program you want to share</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select a program you want to share!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CExtenModuleMgr</name>
    <message>
        <source>currently doing %1, Please operate later!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> failed!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CMarkToolBar</name>
    <message>
        <source>Allow all mark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only me mark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CMemberMgr</name>
    <message>
        <source>Telephone %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CRollCallDlgClass</name>
    <message>
        <source>Roll call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nickname</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not started yet!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total number:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Responded number:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Result</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CShareAreaDlg</name>
    <message>
        <source>Sharing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Here resizable.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChatAnswerUi</name>
    <message>
        <source>IM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pub-QA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My-QA</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CheckInDlg</name>
    <message>
        <source>Roll call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Roll call now, please click &quot;response&quot; button.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Roll-call duration:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Response</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConfInfoPage</name>
    <message>
        <source>%1 id:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start time:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 password:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lock status:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>contact US:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hotline:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 link:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 2-D barcodes:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 subject:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 agenda:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can write %1 here:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;span style=&quot; font-size:14px; font-weight:400; color:#818181;&quot;&gt;&lt;b&gt;[Tips of %1]&lt;/b&gt;&lt;br /&gt;1. Do not use wifi network as far as possible(wifi signal is not stable, it is will be very bad when being effected).&lt;br /&gt;2. Try to use wearing headphones, Do not use the camera&apos;s built-in microphone and do not use laptop speakers.&lt;br /&gt;3. When there are many participants at the same office, can press F2 to talk, to avoid interference and echo.&lt;br /&gt;4. You can use mobile phone instead when there is no headset,just click on &quot;use telephone&quot; will do.&lt;span/&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Locked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unlocked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>support@welmo.com</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contact us</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy to clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>How others join the %1? Send the link below to him.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your current role:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Permission/Role</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 updated %2 agenda!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to submit %1 agenda!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Successfully copied it to windows Clipboard.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Call too many.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Will invite customer to join this %1, please ensure that your private documents have closed and the %2 didn&apos;t lock. If customer service is busy, you may need to wait for a long time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>:/Res/confinfo_copy_en.png</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>through the right-click menu or the shortcut button in the members list, can choose to open or close your microphone, camera, switch to the telephone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Net disc can share your files with other participants; You can use text chat to communicate with participants; Can modify your nickname</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>open or close other people&apos;s microphone, switch interfacial with mode (to determine whether other attendees follow the %1 to see the same screen)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>using the document presentation shows your docs; whiteboard to draw the picture you want to show</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the %1 can share their computer screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the %1 can use call others function, make calls, send SMS invite others to join the %2, and also can switch the Numbers to the telephone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deal with the questions raised by the participants</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ContactTreeWidget</name>
    <message>
        <source>Nickname</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>answer the call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SMS number</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DocsMgrWidget</name>
    <message>
        <source>New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Presentation docs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thumbnail view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change the title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Same name is not allowed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New title:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExitDlg</name>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End the xxx</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Leave the xxx</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save documents(whitboard, docs, chat, questions)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leave the %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select your operation:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure, you wanna leave this %1?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End the %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure, you wanna end this %1?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 is alread over</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>As long time with no operation, the %1 ends automatically!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network anomalies, the %1 ends automatically!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The host hung up the phone, the %1 ends automatically!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 is over.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 is ended by &quot;%2&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have been invited out the %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your account are logining in elsewhere, you are forced to exit!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please don&apos;t use the same account login %1, others can exit the web account, use %2 entrance links!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sorry, there is not enough seats, please contact the %1 of the %2!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logining failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reason:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>As long time with no operation,  your program has been disconnected with the %1!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ending the %1 failed!(%2), exit whether or not ?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FeedbackRes</name>
    <message>
        <source>User feedback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Problem feedback is successful, we will deal with it as soon as possible, thank you!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileShareViewLib</name>
    <message>
        <source>Select the files that you want to upload</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a valid file!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not enough space Add File:%1!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplicate  file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; you wanna upload is alread exit, you wanna overwrite it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save to:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This file downloading!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is already in download list, do you want to overwrite it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>err</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; has been deleted!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; already exists. Do you want to replace it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uploaded %1%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload completed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download completed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloaded %1%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transfer failure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File services are temporarily unavailable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shared files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note: The files will be deleted at the end of the %1!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Free space:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Owner</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last modified time </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Local area</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do not have permission</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sorry, you do not have permission to delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You sure you want to delete &apos;%1&apos;?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; deleted &quot;%2&quot;&apos;s file:%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; uploaded file:%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileSvrCoverLib</name>
    <message>
        <source>Failed to upload file!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conversion failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conversion OverTime!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HelpErrForm</name>
    <message>
        <source>Problem feedback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What is the problem do you meet?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screenshot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your contact information:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QQ/Email/telephone number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Submit the problem</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HelpErrReportDlag</name>
    <message>
        <source>Tips</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can describe the problem you meet, you can also directly screenshot, or paste pictures, thank you! (if your questions or suggestions are adopted, we will provide you a small gift)
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Before you submit, you should input problem description first, thank you!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Before you submit, you should input your contact information first, thank you!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IMHistory</name>
    <message>
        <source>Chat history</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total %1 pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chat Log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Html (*.html)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IMLib</name>
    <message>
        <source>Network exception</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IMTexthEdit</name>
    <message>
        <source>Double click to view orginal image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save picture as</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save pictures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image files (*.jpg);; Image files (*.bmp)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Err</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to save picture!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IMUI</name>
    <message>
        <source>Chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Enter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Font color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Font size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select an expression</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screenshot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clapping</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show history messages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;a href=&quot;\&amp;quot;0\&amp;quot;&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#0000ff;&quot;&gt;History message&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send(&amp;s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send content cannot be empty, Please enter again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have been forbidden chat.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Currently not allowed to send %1, Please enter again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>URL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select the person to chat.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have been allowed to chat.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forbid &quot;%1&quot; chat success!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forbid &quot;%1&quot; chat failed! (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allow &quot;%1&quot; to chat success!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allow &quot;%1&quot; to chat failed! (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play applaud too ofthen in a short period.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chat Log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[expression]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[Picture]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to send message:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IceExceptionDeal</name>
    <message>
        <source>The %1 is not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User information validate failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 has been lock, please contact the %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nickname format error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nickname reduplicate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do not have permission</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is not enough seats</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can&apos;t invite yourself out the %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 is over</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PIN code error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Field reduplicate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t repeat the invitation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No invitation information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wrong terminal type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No pstn %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 required resource allocation failure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only invitees can join the %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This account has been attending the %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Question status have been changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to delete the question</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This question has been deleted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Question type has been modified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Too many members opened microphone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unsupported version of the application!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unkonwn error(%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 is alread over</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network exception</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server no response</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server exception</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unkown error</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImForbidMgrDlg</name>
    <message>
        <source>Forbid chat Management</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>list persons of forbidden chat：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NikeName</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImItem</name>
    <message>
        <source>IM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pub-QA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My-QA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chat</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InviteLib</name>
    <message>
        <source>Hunging up ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Submit failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Submitting ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting for a call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Call in progress ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ringing ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Call connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Call ended</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rejected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Call failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User busy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Billing account number is invalid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Call permission is not authorized</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enterprise has insufficient account balance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invitation failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Is calling to %1...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is Ringing...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 has hung up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 no answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 rejected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Call to %1 failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is busy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not allowed to call %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invitation %1 failed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InviteUI</name>
    <message>
        <source>Invite others</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Call out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SMS notification</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invite computer users</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invite bridge terminals</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InviteePage</name>
    <message>
        <source>Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nickname</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address book</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KBoard</name>
    <message>
        <source>Previous</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous(PageUp)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next(PageDown)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open a picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image files (*.jpg *.png *.bmp)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Images (*.PNG)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Graphic elements exceeded the maximum number </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strokes exceeds the maximum</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>delete items will not restore, continue?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to create the directory, make sure that the path does not contain special characters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unrecognized files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>;;Photo files (*.jpg)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>;;Meta files (*.cdd)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>;;Meta files (*.cbb)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save this document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save whiteboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saving document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Docs presentation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The board could not be saved to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>already be closed, can not save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>set follow mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>for other participaters see the same page, you can set follow mode, set or not?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; change %2 name from %3 to %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>doc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>whiteboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uploaded%v/</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download%v/</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>uploading the document pages to server, other participants is downing 											the pages that uploaded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>downing the document pages</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KBoardController</name>
    <message>
        <source>Whitboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interfacial synchronous mode, only the %1 and %2 can build new!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Too many whiteboards could not creat new</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; create the %2 &quot;%3&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>whiteboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure, you want to close the document?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Docs presentation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save&quot;%1&quot;?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; close %2 %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>doc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All supporting files (*.doc *docx *.ppt *.pptx *.xls *.xlsx *.wps *.pdf *.txt *.png *.jpg *.jpeg *.bmp *.cdd)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>;;Office files  (*.doc *docx *.ppt *.pptx *.xls *.xlsx *.wps)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>;;Pdf file (*.pdf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>;; Image files  (*.png *.jpg *.jpeg *.bmp)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>;;Text files  (*.txt *.log)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>;;The saved CDD file (*.CDD)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>;;All files (*.*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the presentation file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Local document conversion failure!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Too much documents, could not creat new</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Converting document...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>current already has document convert task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You do not have right to create dco presentation!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Documents created successfully!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interfacial synchronous mode, only the %1 and %2 can import!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Too many whiteboards could not create new</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import a whiteboard file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Meta files (*.cbb)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unrecognized file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For XLS files, since the page width problem, suggest you use screen sharing .Continue the document present whether or not?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Install a virtual printer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to insatll document convertion component!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starting convert ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 You can use screen sharing instead of document present.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Document conversion failure(Non-supported file formats)! You can use screen sharing instead of document present.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KBoardPaintToolBar</name>
    <message>
        <source>Arial</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Simsun</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>yahei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Microsoft yahei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>STCaiyun</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShuTi founder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>STLiti</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KCameraSettingsDlg</name>
    <message>
        <source>Camera settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KChangeFontItemCommand</name>
    <message>
        <source>Simsun</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KDocHomeWidget</name>
    <message>
        <source>

 WORD,PPT,PDF,Picture...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KFileDecoders</name>
    <message>
        <source>An exception is encountered when decoding files!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the file failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File format is incorrect!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unsupported file formats!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the video decoder failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the audio decoder failed!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KFloatBar</name>
    <message>
        <source>Exit full screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The toolbar automatic contraction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nailed the toolbar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KFontColorBtn</name>
    <message>
        <source>Microsoft yahei</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KMainVideoSetDlg</name>
    <message>
        <source>Select the attendee&apos;s video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The current %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setup the primary video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select the primary video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Follow the speaker</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Specially Participant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The primary video settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You must specify the member of the lock video</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KMediaMgr</name>
    <message>
        <source>LD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UD</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KPaintContainter</name>
    <message>
        <source>Page down (shortcut key PageDown)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KTurnPageItem</name>
    <message>
        <source>(previous page)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(previous step)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(next page)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(next step)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KVideoMgr</name>
    <message>
        <source>virtual</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KVideoMonitorBar</name>
    <message>
        <source>Close the video wall</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video polling</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4 video</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KVideoMonitorWall</name>
    <message>
        <source>This page is displayed in the other monitor.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(already subscribe)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KVideoTabWidget</name>
    <message>
        <source>Public video wall</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My monitor wall</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; opened the video wall!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; closed the video wall!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KVideoUI</name>
    <message>
        <source>Photo Save As...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create doc presentation by photo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do not show</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do not show local video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opt out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do not show the second video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Main video:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Simsun</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>load...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>current cpu cost high, effect hd quality</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The second video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Local video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PIP mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tile mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no video image!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>;;Photo files (*.PNG)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unkown</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KVideoUiController</name>
    <message>
        <source>Your camera could not be opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>open camera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>open camera will enable video feature, open or not?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>open video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>disable video feature, still request open video?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> request you open camera, open or not?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> request you open camera, open video will enable video feature, open or not?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>can not open camera for screen share quality</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> refuse open camera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open your &apos;%1&apos; Camera Failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Err</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open camera:&apos;%1&apos; failure! Please check whether install driver, or other application open the camera, or usb not match camera(try to change a usb port).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KVideoWall</name>
    <message>
        <source>This page is displayed in the other monitor.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(already subscribe)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;System&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Polling Video.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop Polling Video.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your network becomes very bad, we have suspended the video wall which takes up alot of bandwidth. 
You can restore one or all of the video when the network becomes better.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(Wireless network is very unstable, it is recommended that you switch to wired mode)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>close hd mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>you network bandwidth can not support hd mode, close hd mode?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System cpu busy, we recommend that you turn off some of the higher occupancy cpu procedures.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your cpu is very busy, it is recommended that you reduce the frame rate or lower the video quality levels.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KVideoWallBar</name>
    <message>
        <source>1 video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2 video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4 video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5 video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>6 video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>9 video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>13 video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>16 video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close the video wall</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video polling</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play all </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play all</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KVideoWallDefault</name>
    <message>
        <source>There is no video wall currently!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>full screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>exit full screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open video wall</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[Reminder]:
1. Only %1, %2, %3 can open; 
2. Too many videos will take up much network bandwidth.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LanguageSel</name>
    <message>
        <source>Language setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current language:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LoginCore</name>
    <message>
        <source>Network initialization failure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to register servant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to connect to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Program initialization failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server no response</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 is not ready</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network exception</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LoginDlg</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Relogin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leave</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logining in the %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logining in the %1...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logining failed(%1), %2 seconds later retry!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Login in the %1...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Login in successfully!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logining failed(%1)!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 disconnect for exception!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LoginLib</name>
    <message>
        <source>Connection to the server failed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LoginMainDlg</name>
    <message>
        <source>Advanced Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 management</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eixt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Err</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server&apos;s answer cannot start the %1: it is not a valid %1 link. Please tell the server&apos;s operator.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 cannot be started: the program %2 did not start (error %3).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LoginUI</name>
    <message>
        <source>Home:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>History %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 link:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Join %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subject</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your nickname:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hotline:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Link membership</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign up free</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forgot Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remmber</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto Login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter a valid account!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter a valid password!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter the password:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Err</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter a valid %1 link!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nickname cannot be empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>At most %1 characters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The password is incorrect. Please enter the password again:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainVideoItem</name>
    <message>
        <source>Main Video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Main video</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MediaPicFrame</name>
    <message>
        <source>Open file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paused</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the media file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Common format(*.avi *.mp4 *.flv *.wmv *.mkv *.mov *.3gp *.mp3 *.wma *.wav);;All files(*.*)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MediaPlayList</name>
    <message>
        <source>play list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add To List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Del From List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>single</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>by order</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>single cycle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>random</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>list cycle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>open the path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the media file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Common format(*.avi *.mp4 *.flv *.wmv *.mkv *.mov *.3gp *.mp3 *.wma *.wav);;All files(*.*)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MediaPlayer</name>
    <message>
        <source>Another media sharing is still going on, &quot;%1&quot; was not started.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MediaShareUI</name>
    <message>
        <source>You have not begun media sharing!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only the %1 can start media</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no media sharing currently!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is video sharing...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; has %2 media sharing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>started</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>paused</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>resumed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stopped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>open &quot;%1&quot; failed: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tips</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop playing</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MediaToolBar</name>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paly/Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Definition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit Full Screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>original size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>scaling</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Media</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>playing:%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tip: Adjust the volume will affect all participants.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tip: The video is %1, %2 mode can not be set.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MeetRecordImpl</name>
    <message>
        <source>Recording failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording failed! (Please check your disk space)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording failed! (Catch screen err:%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Catch screen failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your recording has reached the maximum recording length (8 hours), the recording ends automatically!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MeetingBridgeLib</name>
    <message>
        <source>Network exception</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MeidaPage</name>
    <message>
        <source>This page is displayed in the other monitor.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MemberItem</name>
    <message>
        <source>Participants</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MemberLib</name>
    <message>
        <source>%1 subject:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 URL link:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 password:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MemberList</name>
    <message>
        <source>Request to speak</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel request</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel speaking request</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allowed to speak</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close the microphone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use headsets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hang up the phone, and use computer headsets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hang up the phone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use telephone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Switch voice to telephone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the camera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close the camera</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MemberListItem</name>
    <message>
        <source>Wireless</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network is too bad!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MemberUI</name>
    <message>
        <source>search the member</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>please view the video on video wall</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;body&gt;If all attendees use phones, you can use our telephone conferencing soft, which is more convenient, detailed consultation&lt;a href=&quot;%1&quot;&gt; %2&lt;/a&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Re-logined to this</source>
        <translation>Re-logined to this </translation>
    </message>
    <message>
        <source>Joined the</source>
        <translation>Joined the </translation>
    </message>
    <message>
        <source>&quot;%1&quot;(%2) %3%4.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; %2%3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; %2 %3, voice on &quot;%4&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;s pc joined the</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>re-logined to this</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot;&apos;s voice has been switched to &quot;%2&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;body&gt;Enterprise has insufficient account balance, %1 has been hung up!&lt;a href=&quot;http://%2&quot;&gt;Recharge&lt;/a&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enterprise has insufficient account balance, %1 has been hung up!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot;&apos;s pc left the %2, he (she) will join this %3 by &quot;%4&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot;&apos;s voice has been switched to computer headsets.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; left this %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1(%2)&quot; left this %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nickname cannot be empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nicknames cannot exceed 30 characters in length.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The nickname already exists.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change nickname</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New nickname:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You must first set %1 to &apos;%2&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 switch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Switch the %1 role will stop current media sharing. Continue?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Switch the %1 role will stop current screen sharing. Continue?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Become to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password:(In %1 information or %2 list)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password cannot be empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Applyment send finished.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply to become %1 failed: the %2 is not online now!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to let him leave this %1?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure hang up the phone?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio &amp; Video setting - %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to lock the %1?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to unlock the %1?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>After hanging up the phone, voice will switch to computer headsets. Continue? </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prompt information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 become &quot;%2&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 transfer &quot;%2&quot; role to %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 grants &quot;%2&quot; role to %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 takes back &quot;%2&quot; role from %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have to become a &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You &quot;%1&quot; role have been transferred to the %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You &quot;%1&quot; role have been taked back by %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; muted all attendees.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The nickname of &quot;%1&quot; has been changed to &quot;%2&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 has changed the nickname of &quot;%2&quot; to &quot;%3&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1&apos;s camera becomes unavailable.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 insert a camera device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 closed the camera.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 closed %2&apos;s camera.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 opened the camera.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 requests for open the camera.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cancelled the requesting for speaking.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 closed the microphone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 rejected the %2&apos;s requesting for speaking.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 closed %2&apos;s microphone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close microphone success!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your requests to speak has been refused by &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1&apos;s microphone has been opened. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 opened %2&apos;s microphone. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is requesting for speaking.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1&apos;s voice devices are not available.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was %2 by the %3!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 rejected your apply to become the %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grant permission of %1 apply exception.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reject the request of %1 apply exception.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply to become the %1 failure.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Suspected howling, the microphone has been closed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Suspected noise, the microphone has been closed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 has set your audio through remote!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set the %1 failure.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password error, failed to become the %1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change %1 failure.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Become %1 failure.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set &quot;%1&quot; to %2 failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Take back %1 from &quot;%2&quot; failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tips</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modify the options failure.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modify the nickname failure.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to modify the nickname for user%1 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lock this %1 failure!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unlock this %1 failure!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bridge output type of &quot;%1&quot; setting success!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bridge output type of &quot;%1&quot; setting failed! (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bridge float video visual status of &quot;%1&quot; setting success!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bridge float video visual status of &quot;%1&quot; setting failed! (%2)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MenuWid</name>
    <message>
        <source>Follow the speaker</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The current %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Specially Participant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No switchable video</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MonitorPollingSetDlg</name>
    <message>
        <source>Video polling settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop polling</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start polling</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MutePrompt</name>
    <message>
        <source>Mute prompt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;h2&gt;&lt;font color = red&gt;Tips:&lt;/font&gt;&lt;/h2&gt; The system has been muted, please click the &quot;turn off&quot; button  below to close it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>turn off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MypicsWidget</name>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Original size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save picture as</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NoticeClass</name>
    <message>
        <source>Announcements</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contents:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Small</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Medium</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Big</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fast</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allowed closed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not allowed closed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Font size:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play speed:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Closable:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play times:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(0 means unlimited looping)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Broadcast</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NoticeLib</name>
    <message>
        <source>Failed to broadcast the notice: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to stop the notice: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NoticeUI</name>
    <message>
        <source>Tip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter valid information!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NotifyChangeImgModeDlg</name>
    <message>
        <source>Tip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screen image transfer is a bit slow. You can switch to &quot;Speed priority&quot; mode, reduce the quality to improve the transmission speed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speed priority</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep unchanged</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NotifyWidget</name>
    <message>
        <source>Microsoft yahei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I know!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OptionCfgDlg</name>
    <message>
        <source>Permissions of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Private chat between %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Advanced options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Microphone open confirm mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allowed speaking when members enter(Phones are always allowed to speak when enter)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play notification tone when join and quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create whiteboard and docs presentation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save whiteboard and docs presentation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File upload</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allowed telephone call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change nickname</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invisible to each other</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Public chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send URL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PPTAnimaSUI</name>
    <message>
        <source>PPT animation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Animation </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disable PPT animation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable PPT animation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(keeping the PPT animation, will make the file bigger and transfer slower)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PhoneNumber</name>
    <message>
        <source>Number length is incorrect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There are illegal characters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no area code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There are illegal extension</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phone number &quot;%1&quot; is wrong! (%2)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PollingForm</name>
    <message>
        <source>[Use] when the number of open the video participants is more than interface can be displayed quantities, Video polling feature automatically replaced regularly watch object.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video polling interval[30-99s]:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start polling</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tips</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Incorrect value!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PopupInfoDlg</name>
    <message>
        <source>No longer show in this %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next(%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PopupInfoDlg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No longer show next time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No longer show in this xxx</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QAPage</name>
    <message>
        <source>This page is displayed in the other monitor.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QFindDlg</name>
    <message>
        <source>Find the attendees</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search with nickname</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QFindEdit</name>
    <message>
        <source>No search results...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QFloatVideoDlg</name>
    <message>
        <source>QFloatVideoDlg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Main Video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QFullScreen</name>
    <message>
        <source>Press ESC to exit full screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Double-click the also can switch!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Simsun</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%2 seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Documents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screen Sharing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Media Sharing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Net disk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Answers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;br /&gt;%1 %2&lt;hr&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Has been changed to &quot;free sync&quot;, all participants can freely switch the pages!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Such icons</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>indicate the remote mouse position.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy this link and send to others who you want to invite by other tools(such as MSN).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can click here to close or open the microphone!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can click here to close or open the camera!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right click here, you can set the main video!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Here you can invite more people to participate in the %1!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If your network is not smooth or you need to move, you can switch the voice to phone!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can change interfacial mode, to make other&apos;s interfacial follow with %1 or not!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Here to view the current %1 interfacial state!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current in the interfacial synchronous mode, you can not switch to other interface!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Has been changed to &quot;sync&quot;, all participants will follow the %1 to see the same page!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have been out of sync with the %1, you can click here to keep synchronization!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your network is very bad, if it affect the voice quality, you can switch to telephone!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Did you forget to turn on the microphone?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your requests to speak has not yet been approved!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Did you forget to press F2?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There has been no detection to your voice, may be your voice equipment failure or select not right.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your microphone has been opened!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your microphone has been closed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your camera has been closed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Here you can adjust the display scale to 100%, so that to get original flavor display effect!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can adjust the display mode!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>We also support the shortcut way to upload: drag file into, file copy,file paste!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Request to speak, You can click here to approve it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your requests to speak has been refused</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have got the remote screen control permissions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have lost the remote screen control permissions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You role have been changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can also select a whisper objects in this!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>When select erase, You can delet items by drag frame when pressing mouse left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your request open video was send</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start sharing your computer screen in this %1!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording will record your entire screen and %1 sound! (Stop recording video files can be played)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no microphone available in your system!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System detects that your computer is a laptop, we recommend that you use the headset.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If all attendees use phones, you can use our telephone conferencing soft, which is more convenient.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System detects that your network is using Wifi, recommend using a wired network which is more stable and better. [best environment] headphones, plug the network cable, less open Mic.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can make an experience call first, to check your microphone and speaker before you join.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For the computer attendees, please use the attendees &quot;switch to the telephone&quot; function, so that you can avoid the computer and mobile phone sound mutual interference and noise.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can click here to set question type!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full screen demonstration effect will be better!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can click here to set background music!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Detected that there are many people open mic in your local area network,if your distance with others is close, could affect the %1 speech effect, suggest the same time open only a microphone or to press F2 to talk mode.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your bandwidth is not enough to support both voice and video, suggest to close the video!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please wear a headset to avoid echo and interference. [best environment] headphones, plug the network cable, less open Mic.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 has been locked, someone entered the %2 failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is not enough seats, someone entered the %1 failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enterprise has insufficient account balance, someone entered the %1 failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enterprise has insufficient account balance, The phone has been hung up!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can turn off the &quot;Play the entrance and exit prompt tone&quot; in the &quot;Advanced options&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can click here to call the %1 and start the %2!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can add attendees by entering their numbers here!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>except calling out, you can also call the dial-in number and enter the password to join the %1!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can find the recording download link in the %1 information of web %2 list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your %1 attendance is too many, to avoid affect %2 speech, has closed enter, exit prompt tone, if necessary you can also manually opened</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QuesOpeUi</name>
    <message>
        <source>Operation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Question type:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Publish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unpublish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moify</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Submit and publish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Submit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReceiveScreen</name>
    <message>
        <source>To be %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Original size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full display</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screen sharing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Control request</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel request</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Give up control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel request </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark request</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit Full Screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[Reminder]: Only the %1 can start screen sharing. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screen owner:%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  Controler:%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(Currently no screen sharing)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remote control request has been submitted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancellation of remote control request has been submitted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Request for marking screen  has been submitted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancellation of requesting for marking screen  has been submitted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 sharing the screen, you can click here to follow interface and watch remote screen!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; has started screen sharing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; has ended screen sharing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; granted the remote control permissions to the &quot;%2&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; has given up the remote control permissions.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; has withdrawn the remote control permissions.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your remote-control request failed! (Someone is requesting.)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your remote-control request was rejected!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to request remote control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to give up remote control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to request for marking screen </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; has started screen mark.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; has stopped screen mark.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecordDescPage</name>
    <message>
        <source>Config...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open dir</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record status: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record time: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record file: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Un-recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pausing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopping</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecordPage</name>
    <message>
        <source>Start recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording err</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 does not permit record, if demand, please request to %2!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your CPU processing power is insufficient, are you still want to start to record?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Initialization recording failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording start time: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Videos recorded by: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Courier New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording paused, after %1 ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>starting...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recorded: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Pausing: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stopping...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your lost recording rights, stop recording!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ResolutionSetting</name>
    <message>
        <source>Resolution setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your resolution has gone beyond the range of screen sharing, please choose the appropriate resolution:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resolutions of support:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RightBarItem</name>
    <message>
        <source>Float</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RollCallLib</name>
    <message>
        <source>Network exception</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RollCallRsp</name>
    <message>
        <source>&quot;%1&quot;It is roll calling now!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RollCallUI</name>
    <message>
        <source>Tip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There are no other attendees, cannot proceed the roll-call!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Roll-call is stopped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Roll-call duration %1 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The roll call hasn&apos;t started yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Responded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot;It is roll calling now!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot;Start the roll call has stopped!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Roll-call sponsor: %1
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Roll-call start time: %1
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Roll-call time of duration: %1s
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The number of attendees: %1
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Responded number: %1 
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
-----Deatil description-----
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No response</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1roll-call results(%2).txt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Txt (*.txt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to open the target file!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The roll-call results were not saved: the connection was lost.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RtabAudio</name>
    <message>
        <source>System default device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tips</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Net work exception, get remote information failure!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SMSInvite</name>
    <message>
        <source>Send</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SMS number:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SMS number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The receiver SMS number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check SMS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting to be sent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to send </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sent successfully</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Number cannot be blank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The number you entered is incorrect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The phone number is incorrect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The number already exists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sending</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not properly check the sending user</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SMSText</name>
    <message>
        <source>%1 invites you to participate [%2] start at %3, computer join link:%4, if you only use the phone to join, please call %5 and enter the password %6.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SMSText</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScreenCtrlReqDlg</name>
    <message>
        <source>Tip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allow control req</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grant permission</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reject the request</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is requesting for remote-control permission...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You reject &quot;%1&quot;&apos;s requesting for remote-control permission.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScreenMarkView</name>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marks exceeded the maximum number </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strokes exceeds the maximum</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScreenShareUI</name>
    <message>
        <source>Screen sharing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screen sharing is stopped, restart again?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScreenSharer</name>
    <message>
        <source>[Reminder]:
1. Only the %1 can start screen sharing; 
2. Screen sharing will temporarily remove your windows desktop background, recoving after the sharing. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have not begun screen sharing!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit full screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screen sharing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Application sharing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Area sharing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quality priority</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speed priority</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allowed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not allowed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start sharing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop sharing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>currently Is &quot;%1&quot; mode, you can switch to &quot;%2&quot; mode, which will ensure that participants follow and watch your screen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change to &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do not change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; started the screen sharing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start sharing success! 

To ensure the smooth screen sharing, your video is temporarily closed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start sharing your computer screen in this %1!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; ended the screen sharing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; are requesting for remote-control permission.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; canceled the requesting for remote-control permission. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Successfully granted screen control permission to &quot;%1&quot; .</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Successfully  withdraw &quot;%1&quot;&apos;s permission of remote control.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; gave up the remote control permission.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to start sharing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to end sharing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed set &apos;Allow control req&apos; state</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to assign the permission of remote control </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to withdraw the permission of remote control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to start screen marking</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to end screen marking</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The meeting asks you to share your screen. Share it now?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your screen is being shared ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  Controller:%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no screen sharing currently!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScreenSharerToolBar</name>
    <message>
        <source>End sharing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start mark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop mark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(Sharer)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Withdraw permission</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>When only one person that you can not start mark.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ShareFile</name>
    <message>
        <source>Invalid file name!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not enough disk space!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to extract the file!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to compress the file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to read the file to upload!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to upload! (FSErr:%1,%2)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ShareManager</name>
    <message>
        <source>the program you are sharing has been closed, program sharing will over!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StatusBar_Normal</name>
    <message>
        <source>System message:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 is locked, you can click here to unlock!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 has been locked, &apos;%2&apos; entered the %3 failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;body&gt;There is not enough seats &lt;a href=&quot;%1&quot;&gt;Details&lt;/a&gt; , &apos;%2&apos; entered the %3 failed!&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is not enough seats, &apos;%1&apos; entered the %2 failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;body&gt;There is not enough seats and Enterprise has insufficient account balance &lt;a href=&quot;http://%1&quot;&gt;Recharge&lt;/a&gt; , &apos;%2&apos; entered the %3 failed!&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is not enough seats and Enterprise has insufficient account balance, &apos;%1&apos; entered the %2 failed!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StatusBar_Teach1V1</name>
    <message>
        <source>Meet info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open voice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Take picture</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UIBusinessMgr</name>
    <message>
        <source>Classroom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Consulting room</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Meeting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Course arrangement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Consulting room description</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Meeting agenda</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Teacher</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Presenter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Administrator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Host</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Teaching assistant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Assistant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Student</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General attendee</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UPingStatePage</name>
    <message>
        <source>No auto pop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network is great</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network is good</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network is midding</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network is poor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network is unusable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 time out!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 delay &lt;10ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 delay =%2ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The proxy %1 refused the media link to %2 (status %3): its CONNECT rules must allow that port.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VideoPollingSetDlg</name>
    <message>
        <source>Video polling settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video polling status:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not Started</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sync polling status:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start polling</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop polling</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 has started polling</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VideoUI</name>
    <message>
        <source>paused</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>x</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>speed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VoiceProblemReport</name>
    <message>
        <source>Tip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Detected your microphone emit a whistle which has been temporarily turn off. 

(Possible reasons: Beside your microphone there are other participants&apos; speakers, notebook speakers, hands-free phone. It is recommended everyone to use a headset when there are more than one participant in the same room.)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Detected your microphone noise is large, it will seriously affect other participants. We recommend that you stay away from the noise source, and do not use sound-absorbing strong omnidirectional microphone(such as cameras supplied microphone), use sound-absorbing weak unidirectional microphone or noise canceling microphone(eg headset).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No longer show in this %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Too many microphone opening at the same time may cause ambient noise, it is commanded that retain the necessary number of microphones. [best environment] headphones, plug the network cable, less open Mic.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ZTMsgBox</name>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>about</name>
    <message>
        <source>About </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Success!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>advSetting</name>
    <message>
        <source>Advanced Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use proxy server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Proxy test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>type:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>address:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>port:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>password:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server Config</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>   server:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Protocol type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>     type:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>net setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start this management with the system</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is a bridge terminal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bridge type:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Meeting bridge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monitor bridge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Management setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minimize this management to system tray.
(Otherwise it will exit after entering a %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The default server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Err</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please properly configured proxy information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test fails</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to connect to the proxy server!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The test is successful</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Successful communication with the proxy server!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Program auto-start configure failure!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The proxy port must be a number from 1 to 65535.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No proxy server answered at this address and port.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use %1 as your server? The program will log in to it and take meetings and program updates from it: it joins the servers this installation trusts.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning: %1 will be reached over unencrypted http, so your password digest and the meeting keys can be read on the way. Write &quot;https://&quot; in front of a server that offers it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trust this server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The trusted servers cannot be saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This desktop shows no system tray.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the connection was refused</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no answer within 10 seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the name cannot be resolved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the network is unreachable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the host is unreachable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>network error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The proxy %1 cannot be reached: %2 (error %3).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server %1 cannot be tested: check the server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The proxy %1 answers.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server %1 is reachable through it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server %1 is not reachable through it: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It grants tunnels to %1, as the meeting&apos;s media link needs.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It wants a login for tunnels to %1: check the user name and password.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The proxy refuses tunnels to %1 (status %2), so the meeting&apos;s media link needs that port allowed by the proxy&apos;s CONNECT rules.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It did not answer a tunnel request to %1 within 10 seconds.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>allQuesUi</name>
    <message>
        <source>All question</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ansCombox</name>
    <message>
        <source>All type</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ansExport</name>
    <message>
        <source>The sum of not replyed questions: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The sum of replyed questions: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The sum of published questions: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The sum of all questions: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Question export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ask person</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ask time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ask content</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deal person</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deal time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reply content</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ansTableWidget</name>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Questioner</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Answerer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Question</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click to sort</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Question:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Answer:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tips</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to unpublish this question?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>answerOperCell</name>
    <message>
        <source>Answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Publish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unpublish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modify</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Detail</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>applyDemoDlg</name>
    <message>
        <source>Tip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grant permission</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reject the request</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is applying to become the %2...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You approve %1&apos;s applying to become the %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You reject %1&apos;s applying to become the %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>autoStopMeetConfirm</name>
    <message>
        <source>xxx end countdown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Noted!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leave</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>bgMusicForm</name>
    <message>
        <source>Music setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>bgMusicPage</name>
    <message>
        <source>Background music setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 set to play the background music.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 set to stop the background music.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>bgMusicUi</name>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>bridgeInvite</name>
    <message>
        <source>Online bridge terminals:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to load!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No bridge online!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Has entered the %1, nike name:%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are participating &quot;%1&quot;&apos;s %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Have been invited, please wait to enter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IDLE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sending the message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invitation failed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>callInvite</name>
    <message>
        <source>Call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phone number:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- for Ext.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatically send SMS when call failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Call selected number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Number cannot be blank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phone number is wrong</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Number already exists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Currently you do not have the permission of call out, if you want you can turn on this feature in Advanced options!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Didn&apos;t correctly select the call number</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>clientOperCell</name>
    <message>
        <source>&lt;a href=&apos;cancel&apos;&gt;Cancel&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;a href=&apos;pause&apos;&gt;Pause&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;a href=&apos;continue&apos;&gt;Continue&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;a href=&apos;download&apos;&gt;Re-download&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;a href=&apos;upload&apos;&gt;Re-upload&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;a href=&apos;open&apos;&gt;Open&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;a href=&apos;openDir&apos;&gt;Open the folder&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open file failed.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>comboxModWidget</name>
    <message>
        <source>Talk freely</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press F2 to talk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tips</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to change the mode to &quot;Press F2 to talk&quot;?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please talk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not open microphone!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not press F2!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>confInfoPage</name>
    <message>
        <source>ConfInfoWidget</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>xxx</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>xxx agenda</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-family:&apos;SimSun&apos;; font-size:9pt; font-weight:400; font-style:normal;&quot;&gt;
&lt;p style=&quot;-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:13px; margin-right:13px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;br /&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Submit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Give up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Role description</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>contactMgr</name>
    <message>
        <source>No error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Database operation failure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The group already exists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The group does not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The contact does not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>createNetMeet</name>
    <message>
        <source>Subject:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If use the password of the %1,
not invited participants joining the %2 need password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The fixed %1 will not be ended automatically when there is no attendees,
and the documents will be kept</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More options(scheduled,invite,permissions...)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>start now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create net %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1&apos;s net %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>use %1 password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fixed %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use the %1 password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>password:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 subject can not be empty!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create Net %1 failure(Reason: get %2 password failed)!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 password could not be fetched: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>createPstnMeet</name>
    <message>
        <source>Subject:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 telephone:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SMS notification after call out failure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>allow to speak  automatically when enter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>accept speak apply automatically</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If checked, the system will send a notification message when call failed, 
tell the participant how to take the initiative to call access number to join the %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If uncheck,all attendees will default in a state that can not speak, 
input *6 can apply for speaking</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If checked,the participant press *6 can speak directly,
if not checked, the participant can not speak untill the %1 approval</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More options(scheduled,invite,permissions...)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create pstn %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1&apos;s telephone %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Meet subject can not be empty!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1&apos;s telephone can not be empty!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>docsTabPage</name>
    <message>
        <source>full screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>exit full screen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>fileTransfSvr</name>
    <message>
        <source>Server conversion state: preparing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conversion failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server document conversion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server document conversion state:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show local err reason</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Local document conversion failure reason:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server conversion state: Uploading...%1%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server conversion state: Pending</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server conversion state: Converting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server conversion success!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server conversion failure(%1), You can use screen sharing instead of document present.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to cancel server conversion!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>httpCmdMgr</name>
    <message>
        <source>Successful response</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The client version is no longer supported</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The account does not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user password is incorrect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 password is incorrect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknow err</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 does not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed start %1 service</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do not have permission to create %1!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Haven&apos;t top-up enterprise can not create fixed the %1!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exceed the amount of enterprise fixed %1, not allow to create again!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 link error!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nickname cannot be empty!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The failed attempt to join %1!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 did not start.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 has ended.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid %1 number.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This account can not be used in this product.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only registered users can enter this %1, please log in first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You did not have permission!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknow error:%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>err code:%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid response data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network is unavailable:%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Login failed! (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get history %1 failed! (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Join the %1 failed! (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter %1 failed! (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create net %1 failed! (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create pstn %1 failed! (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get %1 Pswd failed! (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get %1 invitation information failed! (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The proxy %1 requires authentication. Enter its user name and password in Advanced Settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The proxy requires authentication. Enter its user name and password in Advanced Settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The proxy %1 cannot reach the server %2. Check the server in Advanced Settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The name of the proxy %1 cannot be resolved. Check the proxy in Advanced Settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The name of the server %1 cannot be resolved. Check the server in Advanced Settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The proxy %1 does not accept connections. Check the proxy in Advanced Settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server %1 does not accept connections. Check the server in Advanced Settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No answer came through the proxy %1 in time. Check the proxy in Advanced Settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server %1 did not answer in time. Check the network, and the server in Advanced Settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server %1 failed to answer (HTTP %2). Try again later, or tell the server&apos;s operator.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The certificate of %1 is not trusted. Check the server in Advanced Settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 does not answer https. Check the server in Advanced Settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The proxy %1 refused the tunnel to %2 (status %3). The proxy&apos;s CONNECT rules must allow that port; check the proxy in Advanced Settings.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>linkInvite</name>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can click on the &quot;copy&quot; button, copy it to clip-board. Then send to the person who you want to invite, through an instant communication tool(such as MSN,SKYPE,QQ...).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Successfully copied it to windows Clipboard.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>linkManDlg</name>
    <message>
        <source>Address book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select a contact:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maintain Contact</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search with nickname or phone number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Public address book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Personal address book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Registered users</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown address book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current page does not have any selected contact.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In the invite others can&apos;t add yourself.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>logQues</name>
    <message>
        <source>Ask Question</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Question type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Submit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>logQuesUi</name>
    <message>
        <source>Your question will be submitted to %1, %2, %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Content cannot be empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Content can&apos;t contain more than 200 words.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please set a question type first!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You already exceed %1 words!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can still enter %1 words!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tips</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your question is not submitted, do you still want to close?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>logging</name>
    <message>
        <source>Ongoing authentication...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>loginMeetingInf</name>
    <message>
        <source>%1 list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>logout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create net %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create tel %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account management</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, Zentor is the only one can communication smoothly in the chinese network environment, Welcome to use!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, welcome to use %2!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter the password:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sorry, but you don&apos;t have the right to create a new %1!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Err</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The password is incorrect. Please enter the password again:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>loginOperCell</name>
    <message>
        <source>Enter</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>loginTableWidget</name>
    <message>
        <source>Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subject</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click to sort</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unstart</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ended</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to load!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>manageBtnsWidget</name>
    <message>
        <source>Manage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use tel.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Req. mic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hang up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hang up the phone, and use computer headsets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Switch voice to telephone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Request to speak</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close mic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close the microphone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel the request</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>After hanging up the phone, voice will switch to computer headsets. Continue? </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close immediately</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>meetingMainDlg</name>
    <message>
        <source>wifi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wired</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 program start successfully!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screen sharing, you can not enter the video wall.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tips</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screen sharing for document presentation, the effect is very poor. Are you sure to continue?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reconnected to the %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection to the %1 lost, reconnecting...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can&apos;t join more than one %1 at the same time. if necessary please leave the current %2 first!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your machine performance is too low, it will affect the normal use of video, audio, recording and other functions.
(Minimum requirements: dual-core 1.6GHz cpu, 1GB RAM)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your little remaining memory may cause the %1 does not work, we recommend exiting unnecessary procedures.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your account has been used, and now you are using a temporary account, nickname is: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no microphone or headset available in your system!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no headset available in your system!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your wifi network signal is weak or signal interference causes the network very bad, please use the network cable!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your %1 lack of space, has affected the %2 program file operations, please come as soon as possible to free up some space!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For %1 open microphone failed! (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Public tips:%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You 60 seconds without operation, the application will auto full screen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>full screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>don&apos;t full screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remember choice in this meeting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saving docs...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; setted the interfacial synchronization mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; setted the interface free mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Detects the interface without any operation, the program automatically switches to &apos;follow the %1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Presentation docs is uploading ,leave the %1 now , docs will be deleted, close whether or not ?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>menuForm</name>
    <message>
        <source>System settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice 
setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video 
setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System 
setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language 
setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Personal operating</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Request 
to speak</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel 
speak req.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop 
speaking</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open 
the camera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close 
the camera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change 
nickname</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>xxx</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leave</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Management</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mute all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Roll call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Announcements</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Advanced 
options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lock door</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unlock door</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Music 
setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View layout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UI free</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UI sync</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set 
primary video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Common problems</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Problem feedback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>myQuesUi</name>
    <message>
        <source>My question</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I will ask</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can click button &quot;I will ask&quot; to ask questions , %1/%2/%3 will see and reply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Submit the question failed!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>nRealTimeComUI</name>
    <message>
        <source>Unanswered</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Answered</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Published</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Question type: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AnswerQuestion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All(%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unanswered(%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Answered(%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Published(%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export questions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Html (*.html)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data export success</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data export failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tips</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only the host to perform this operation!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to remove all questions?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You reply this question fails!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You modify this question fails!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete this question failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Publish this question failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UnPublish this question failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modify question types failed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>netSetCombox</name>
    <message>
        <source>No proxy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use browser setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>http proxy</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>operItem</name>
    <message>
        <source>Download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>operateWidget</name>
    <message>
        <source>Send</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hang up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calling</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>popMenuCtrl</name>
    <message>
        <source>More...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>problemClassfy</name>
    <message>
        <source>Question type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can add the question types in below, such as (price issue, questions  to manager tarlo...)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Submit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Del</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>processDection</name>
    <message>
        <source>Thunder download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Youku client</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fengxing network video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>funshion network transfer service</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Baidu video player</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Baidu p2p service</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Qvod video player</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UUSEE network television</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PPTV network television</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QQ download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PPS network television</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thunder video plaer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KuGou music</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QQLive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PPVod</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PPGou</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SHPlayer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KU6_Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>6VirtualCamera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PIPIPlayer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SopCast</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QQMusic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ppmate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BaofengPlatform</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>StormPlayer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TTlive Player</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close the following softs failed, please do it by yourself: 
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>processLst</name>
    <message>
        <source>ProcessPrompt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The system detect the following programs are running and may take up a lot of network resources, it is recommended to temporarily close them!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close sel process</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter the xxx</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter the %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>software name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>detail information</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>protocolSetCombox</name>
    <message>
        <source>Smart choice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Udp type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tcp type</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pstnCallDlg</name>
    <message>
        <source>Switch voice to telephone </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[Note]: Computer headsets have better quality wideband speech voice, perfect for long time use.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tips</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Currently you do not have the permission of call out!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phone number cannot be blank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The length of the number is incorrect</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pstnInfoPage</name>
    <message>
        <source>&lt;a href=&quot;0&quot;&gt;Cancel the call&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The incoming number:%1 is being registered </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Getting a binding code, please wait ... ....</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting for your phone call into ... ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Registration of incoming number %1 failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting %1 call into...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Action steps:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, using a mobile phone or fixed-line call number %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, With the specified number (%2) call number %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(Local charge, national no roaming)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, If prompt for the password, please enter:%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, If prompt for binding code, please input:%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, enter the %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to Call %1! (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This call has been cancelled!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pstnSelPage</name>
    <message>
        <source>- for Ext.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System will call out to my phone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System will call out to my phone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My phone number:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I will call the access number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I use a fixed-line or mobile phone to call into.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Using my definite phone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Using other phone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I am not sure the current telephone number.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note: Currently you are muted, if you wish to talk you must click the button &quot;request to speak&quot; after this call connected. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I use a fixed-line or mobile phone to call into the %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System will call out to my phone, and you can listen to the speech of this %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Call this number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user&apos;s phone number:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note : The current user is muted,if  you wish to talk you must request after this connected</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pstnSuccessPage</name>
    <message>
        <source>  You can now close this dialog box does not affect the call.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice switched to %1!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quesOpeUi</name>
    <message>
        <source>Questioner:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Answerer:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tips</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to unpublish this question?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Submit content cannot be empty, Please enter the content.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can&apos;t answer this question now!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your answer is not submitted, do you still want to close?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quesText</name>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>publiced</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Question: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Answer: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Answered</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>remoteSettingDlg</name>
    <message>
        <source>device selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>input device:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>output device:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>parameter setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIC boost:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Echo delay:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device type:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Headsets device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>echo cancellation:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play volume:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>camera device:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Camera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>saveFileDlg</name>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save documents(whitboard,docs,chat,question)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>screenMarkToolbar</name>
    <message>
        <source>Drag to scroll around</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pencil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Highlighter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Single arrow line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hollow Rectangle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allow mark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear all marking</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop mark</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>serverNotifyDlg</name>
    <message>
        <source>Notice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I know!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enterprise account balance will be finished, please recharge!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>standardTitleBar</name>
    <message>
        <source>Minimize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restoration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>sysSettingForm</name>
    <message>
        <source>system setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>device selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>input device:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>output device:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic Gain Control:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIC boost:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(Check this option when mic sound is weak.)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Super echo cancellation:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mic play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording...(5)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please click on &quot;mic play&quot;, test the record and playback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please click on &quot;voice play&quot;, test the play device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default device:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>De-Noise</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>De-Interlace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open more camera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording quality level:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Poor (lower frame rate, smaller file size)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Medium (recommended)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Better</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Very good(higher frame rate, larger file size)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording region:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The entire screen area</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>xxx</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[Tip]:  The setting will take effect in next recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Path setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File save directory:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[Tip]: xxx</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dual display setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start dual display</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The second screen content:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>systemSettingDlg</name>
    <message>
        <source>[Tip]: We will create %1 sub-directory here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The path you entered is invalid.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can select device here.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tabAudio</name>
    <message>
        <source>(pulled out)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;a href=&quot;0&quot;&gt;operation guide&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(only when the other hear echo for a long time, you need to activate it. It is advised that you try to disable the system sound effect first.%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please speak to the microphone, and record for 5 seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Playing...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sound input device is normal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no sound, possible problems:
1.Wrong input device 2. No microphone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please click on &quot;mic play&quot;, test the record and playback.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If no input sound, possible problems:
1.Wrong input device 2. No microphone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tip: Please close to the microphone and speak loudly, then listen it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If no sound, possible problems:
1. The speaker or headset does not be inserted 
2. Choose the wrong voice output device
3. The speaker did not open or volume too small</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tabDualDisplay</name>
    <message>
        <source>Tip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To turn on this feature: you need to have multiple monitors and then configured as an extended desktop.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tabPath</name>
    <message>
        <source>Save contents</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tabVideo</name>
    <message>
        <source>SD video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HD video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UD video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Low video frame rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Normal video frame rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High video frame rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the camera fails!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opening the camera...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the camera successfully!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No device supports &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>takePicUI</name>
    <message>
        <source>Photo preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Local video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save to file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New presentation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create doc presentation by photo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no video image!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>titlebar</name>
    <message>
        <source>Main menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restoration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>typeModifyUi</name>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Too many question type.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Question type %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Err</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Question types can not be empty!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Question types that can not be duplicated!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>userStatusWidget</name>
    <message>
        <source>%1 time out!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 delay &lt;10ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 delay =%2ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network is not good</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network is poor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Oops, Network is very poor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CPU Usage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total occupancy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Program takes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Physical Memory（MB）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System info:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1&apos;s system status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Networking</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Networking:%1,%2,%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TCP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UDP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to get the system status!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; left this %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>videoUiBar</name>
    <message>
        <source>Switch video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Take a photo</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
