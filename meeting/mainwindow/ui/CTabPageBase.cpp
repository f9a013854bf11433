#include "meeting/mainwindow/ui/CTabPageBase.h"

CTabPageBase::CTabPageBase(QWidget* parent) : QWidget(parent) {}

CTabPageBase::~CTabPageBase() = default;
