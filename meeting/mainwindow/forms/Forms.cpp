// Every generated form is compiled once here, so a broken form fails this library's
// build rather than the build of its first user.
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
#include "meeting/mainwindow/forms/ui_titlebar.h"
