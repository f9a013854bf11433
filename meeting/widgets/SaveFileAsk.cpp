#include "meeting/widgets/SaveFileAsk.h"

#include <QFileDialog>

namespace {

SaveFileAnswer& answerSlot()
{
    static SaveFileAnswer answer;
    return answer;
}

} // namespace

QString askSaveFileName(QWidget* parent, const QString& caption, const QString& proposed,
                        const QString& filter)
{
    if (answerSlot())
        return answerSlot()(parent, caption, proposed, filter);
    return QFileDialog::getSaveFileName(parent, caption, proposed, filter);
}

void setSaveFileAnswer(SaveFileAnswer answer)
{
    answerSlot() = std::move(answer);
}
