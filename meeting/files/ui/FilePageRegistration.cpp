/*
 * Gives the main window's page a factory that builds a FileShareViewLib as its file panel.
 */
#include "meeting/files/ui/FilePageRegistration.h"

#include "meeting/core/modules/FileSharePageSource.h"
#include "meeting/files/ui/FileShareViewLib.h"

namespace {

class PageSource : public FileSharePageSource {
  public:
    QWidget* createFilePanel(QWidget* parent, QWidget* badgeAnchor) override
    {
        return new FileShareViewLib(parent, badgeAnchor);
    }
};

} // namespace

void registerFilePage()
{
    // Static, because the address handed over must outlive this call.
    static PageSource source;
    FileSharePageSource::setInstance(&source);
}
