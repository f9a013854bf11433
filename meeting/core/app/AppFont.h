// The program-wide font. The windows were laid out for a 9-point CJK system font; on this
// platform the same name resolves to the installed CJK sans font, whose Latin letters keep
// the texts inside their fixed-size forms.
#pragma once

class QApplication;

void applyProgramFont(QApplication& app);
