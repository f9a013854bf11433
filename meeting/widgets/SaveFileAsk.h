// The save dialog the picture and history windows ask with; tests put their own answer
// in its place so no dialog opens. An empty answer means cancelled.
#pragma once

#include <QString>

#include <functional>

class QWidget;

using SaveFileAnswer = std::function<QString(QWidget* parent, const QString& caption, const QString& proposed,
                                             const QString& filter)>;

// A proposed name without a folder starts in the user's documents.
QString askSaveFileName(QWidget* parent, const QString& caption, const QString& proposed,
                        const QString& filter);
// Replaces the dialog; an empty function brings it back.
void setSaveFileAnswer(SaveFileAnswer answer);

// "Save pictures": asks for a target ("Unnamed.jpg", JPEG or BMP), replaces an existing
// file and writes the picture read again from path in the target's format; a failure
// is shown and logged.
void savePictureAs(QWidget* parent, const QString& path);
