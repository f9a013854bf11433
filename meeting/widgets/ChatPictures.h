// Pictures in the chat's rich-text boxes (and the problem report's): captured or pasted
// pictures are kept as JPEG files in the program's "Tmp" folder and shown from there.
#pragma once

#include <QString>

class QImage;
class QTextEdit;

// Saves the picture as "<Tmp>/<uuid>.jpg" and returns the path; empty on failure (logged).
QString saveImageToTmp(const QImage& image);
void moveCursorToEnd(QTextEdit* edit);
// Registers the picture file with the box's document under its local-file URL.
void addImageResource(QTextEdit* edit, const QString& path);
