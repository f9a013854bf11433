// The office backend over the suite's object model, reached through its own pipe. Every
// call that crosses the pipe can throw; each operation catches at its edge and reports
// a false result, so no exception of the suite leaves this module.
#include "docconv/office/OfficeBackend.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <cppuhelper/bootstrap.hxx>
#include <cppuhelper/implbase1.hxx>
#include <cstdlib>
#include <map>
#include <mutex>
#include <rtl/ustring.hxx>

#include <com/sun/star/animations/AnimationNodeType.hpp>
#include <com/sun/star/animations/Event.hpp>
#include <com/sun/star/animations/Timing.hpp>
#include <com/sun/star/animations/XAnimate.hpp>
#include <com/sun/star/animations/XAnimationNode.hpp>
#include <com/sun/star/animations/XAnimationNodeSupplier.hpp>
#include <com/sun/star/awt/Rectangle.hpp>
#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/beans/NamedValue.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/configuration/theDefaultProvider.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/document/UpdateDocMode.hpp>
#include <com/sun/star/document/XExporter.hpp>
#include <com/sun/star/document/XFilter.hpp>
#include <com/sun/star/drawing/GraphicExportFilter.hpp>
#include <com/sun/star/drawing/ShapeCollection.hpp>
#include <com/sun/star/drawing/XDrawPage.hpp>
#include <com/sun/star/drawing/XDrawPagesSupplier.hpp>
#include <com/sun/star/drawing/XShape.hpp>
#include <com/sun/star/drawing/XShapes.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/presentation/ParagraphTarget.hpp>
#include <com/sun/star/sheet/XPrintAreas.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/task/XStatusIndicator.hpp>
#include <com/sun/star/text/XPageCursor.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextViewCursorSupplier.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <com/sun/star/util/XCloseable.hpp>

using namespace com::sun::star;
using com::sun::star::uno::Any;
using com::sun::star::uno::Reference;
using com::sun::star::uno::Sequence;
using com::sun::star::uno::UNO_QUERY;
using com::sun::star::uno::UNO_QUERY_THROW;
using rtl::OUString;

namespace {

// Drives an office process over its pipe: it opens documents, prepares, measures and renders them,
// and stores them as PDF, PNG or other formats. A successful connect must come first, because it
// sets the remote context and desktop through which documents are loaded and services created.
// Loading hands out a positive integer id, and later calls use it to find the document in
// m_documents until close or drop removes it. Slide work goes from page to shapes by zero-based
// index, and lengths arrive in 1/100 mm and leave as points or pixels. Paths are turned into
// absolute file URLs, since the office process reads and writes the files itself.
const char kProgramFolder[] = "/usr/lib/libreoffice/program";
// Points per 1/100 mm.
constexpr double kPointsPerHmm = 72.0 / 2540.0;

// Both string types hold UTF-16, so the units are copied without conversion. The length counts
// units, not characters: one emoji outside the basic plane counts as 2 here and in the result.
OUString toOU(const QString& text)
{
    return OUString(reinterpret_cast<const sal_Unicode*>(text.utf16()), text.size());
}

QString toQ(const OUString& text)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text.getStr()), text.getLength());
}

OUString fileUrl(const QString& path)
{
    return toOU(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded));
}

// The name must be plain ASCII, which createFromAscii requires; text that may hold other
// characters belongs in the value, converted with toOU.
beans::PropertyValue prop(const char* name, const Any& value)
{
    beans::PropertyValue p;
    p.Name = OUString::createFromAscii(name);
    p.Value = value;
    return p;
}

template <typename T> Sequence<T> seqOf(std::initializer_list<T> items)
{
    Sequence<T> out(sal_Int32(items.size()));
    sal_Int32 i = 0;
    for (const T& item : items)
        out[i++] = item;
    return out;
}

QString what(const uno::Exception& e)
{
    return toQ(e.Message);
}

// Named values of a node's user data ("node-type", "preset-class", "preset-id", ...).
Any userValue(const Reference<animations::XAnimationNode>& node, const char* name)
{
    const Sequence<beans::NamedValue> data = node->getUserData();
    for (const beans::NamedValue& value : data) {
        if (value.Name.equalsAscii(name))
            return value.Value;
    }
    // An empty Any makes the caller's >>= fail and leave its variable as it was. The value a
    // caller sets beforehand is therefore its default for a missing entry: 0 for a sequence's node
    // type, 1 for an effect's.
    return Any();
}

// Begin and duration values are not necessarily numbers: they can also be a timing constant such
// as "indefinite" or an event. Those do not convert to double and count as 0, so a step that waits
// for a click adds nothing to a delay.
double secondsOf(const Any& value)
{
    double seconds = 0;
    if (value >>= seconds)
        return seconds;
    return 0;
}

std::vector<Reference<animations::XAnimationNode>>
childrenOf(const Reference<animations::XAnimationNode>& node)
{
    std::vector<Reference<animations::XAnimationNode>> out;
    Reference<container::XEnumerationAccess> access(node, UNO_QUERY);
    // Leaf nodes offer no enumeration. The empty list returned for them is what ends the recursion
    // in targetOf and durationOf.
    if (!access.is())
        return out;
    Reference<container::XEnumeration> items = access->createEnumeration();
    while (items.is() && items->hasMoreElements()) {
        Reference<animations::XAnimationNode> child(items->nextElement(), UNO_QUERY);
        if (child.is())
            out.push_back(child);
    }
    return out;
}

// The first shape an effect's nodes animate.
Reference<drawing::XShape> targetOf(const Reference<animations::XAnimationNode>& node)
{
    Reference<animations::XAnimate> animate(node, UNO_QUERY);
    if (animate.is()) {
        // A target is either a shape or one paragraph of a shape. The paragraph number is dropped,
        // so an effect on the second paragraph of a text box is reported as an effect on the whole
        // box.
        const Any target = animate->getTarget();
        Reference<drawing::XShape> shape(target, UNO_QUERY);
        if (shape.is())
            return shape;
        presentation::ParagraphTarget paragraph;
        if (target >>= paragraph)
            return paragraph.Shape;
    }
    // The search goes depth first in document order and stops at the first shape found. An effect
    // whose nodes animate several shapes is thus reported for one of them.
    for (const auto& child : childrenOf(node)) {
        Reference<drawing::XShape> shape = targetOf(child);
        if (shape.is())
            return shape;
    }
    return Reference<drawing::XShape>();
}

// The longest duration among an effect's nodes.
double durationOf(const Reference<animations::XAnimationNode>& node)
{
    // The result is a maximum, not a sum, and begin times do not enter it: a node of 0.5 s with
    // children of 2 s and 1 s gives 2.
    double longest = secondsOf(node->getDuration());
    for (const auto& child : childrenOf(node))
        longest = std::max(longest, durationOf(child));
    return longest;
}

// The progress the suite reports while it stores a document: its PDF export sets the
// value once per page it has written.
class PageProgress final : public cppu::WeakImplHelper1<task::XStatusIndicator> {
  public:
    explicit PageProgress(std::function<void(int)> pageDone) : m_pageDone(std::move(pageDone)) {}
    void SAL_CALL start(const OUString&, sal_Int32) override {}
    void SAL_CALL end() override {}
    void SAL_CALL setText(const OUString&) override {}
    void SAL_CALL setValue(sal_Int32 value) override
    {
        // Repeated values are dropped so that the callback runs once per change: 1, 1, 2 reports 1
        // and 2. As m_last starts at -1, a first value of 0 is still reported.
        if (value == m_last)
            return;
        m_last = value;
        // The callback runs while storeToURL is still in progress, so it should return quickly and
        // must not close the document being stored.
        if (m_pageDone)
            m_pageDone(int(value));
    }
    void SAL_CALL reset() override {}

  private:
    std::function<void(int)> m_pageDone;
    sal_Int32 m_last = -1;
};

// Holds the remote references and the table of open documents. Nothing here takes a lock on them,
// so calls on one object must not overlap.
class UnoBackend final : public OfficeBackend {
  public:
    // The local context serves only to create the resolver; what is kept is the office's own
    // context and desktop. Both members are set after the last remote call, so a failed attempt
    // leaves them unchanged and connect can simply be called again while the office is still
    // starting.
    bool connect(const QString& pipeName, QString* error) override
    {
        try {
            Reference<uno::XComponentContext> local = localContext();
            Reference<bridge::XUnoUrlResolver> resolver = bridge::UnoUrlResolver::create(local);
            // The name must match the one the office was told to accept on. With the name "abc"
            // the address is "uno:pipe,name=abc;urp;StarOffice.ComponentContext": transport,
            // protocol, and the object that the office offers to clients.
            const QString url = QString("uno:pipe,name=%1;urp;StarOffice.ComponentContext").arg(pipeName);
            Reference<uno::XComponentContext> remote(resolver->resolve(toOU(url)), UNO_QUERY_THROW);
            Reference<frame::XDesktop2> desktop = frame::Desktop::create(remote);
            m_context = remote;
            m_desktop = desktop;
            return true;
        } catch (const uno::Exception& e) {
            if (error)
                *error = what(e);
            return false;
        }
    }

    bool answering() override
    {
        try {
            // A non-null desktop only shows that a connection was made once. Asking for the
            // components makes a real call across the pipe, which throws when the process or the
            // bridge is gone.
            return m_desktop.is() && m_desktop->getComponents().is();
        } catch (const uno::Exception&) {
            return false;
        }
    }

    // Call it after a successful connect, since the configuration is read through m_context. The
    // empty string stands for a failed read.
    QString version() override
    {
        try {
            Reference<lang::XMultiServiceFactory> provider =
                configuration::theDefaultProvider::get(m_context);
            beans::NamedValue path;
            path.Name = "nodepath";
            path.Value <<= OUString("/org.openoffice.Setup/Product");
            // The service takes its arguments as a list of Any, so the named value with the path
            // is itself wrapped in one.
            Sequence<Any> args(1);
            args[0] <<= path;
            Reference<container::XNameAccess> product(
                provider->createInstanceWithArguments("com.sun.star.configuration.ConfigurationAccess", args),
                UNO_QUERY_THROW);
            OUString text;
            product->getByName("ooSetupVersion") >>= text;
            return toQ(text);
        } catch (const uno::Exception&) {
            return QString();
        }
    }

    // The desktop's answer is not looked at, so this call does not tell whether the office agreed
    // to end. The references are dropped either way, and a new connect is needed before further
    // work.
    void terminate() override
    {
        try {
            if (m_desktop.is())
                m_desktop->terminate();
        } catch (const uno::Exception&) {
            // The bridge goes down with the instance; that is the point.
        }
        drop();
    }

    // Forgets the documents without closing them, which also works when the office is already
    // dead. m_lastId is not reset, so an id from before the drop cannot match a document opened
    // after the next connect.
    void drop() override
    {
        m_documents.clear();
        m_desktop.clear();
        m_context.clear();
    }

    // Returns an id above 0, or 0 with the reason. The document stays loaded in the office until
    // close is called with that id.
    int open(const QString& path, QString* error) override
    {
        const Sequence<beans::PropertyValue> args = seqOf<beans::PropertyValue>({
            prop("Hidden", Any(true)),
            prop("ReadOnly", Any(true)),
            prop("MacroExecutionMode", Any(sal_Int16(document::MacroExecMode::NEVER_EXECUTE))),
            prop("UpdateDocMode", Any(sal_Int16(document::UpdateDocMode::NO_UPDATE))),
            // Something to try on an encrypted document, so it fails instead of asking.
            prop("Password", Any(OUString("Password"))),
            prop("Silent", Any(true)),
        });
        const int doc = load(path, args, error);
        // None of the office kinds is plain text: a file the suite can only read as text is
        // damaged or something else under an office name, and its pages would be garbage.
        const QString filter = filterOf(doc);
        // Filter names such as "Text" and "Text (encoded)" match, and so does the one that reads
        // comma separated text into a sheet. For a failed load the id is 0, which is never in the
        // table, so filterOf gives an empty name and the test on doc keeps load's own error text.
        if (doc != 0 && filter.startsWith("Text")) {
            close(doc);
            if (error)
                *error = "read only as plain text (" + filter + ")";
            return 0;
        }
        return doc;
    }

    void close(int doc) override
    {
        // An id that is unknown or already closed is ignored, so closing twice does no harm.
        auto it = m_documents.find(doc);
        if (it == m_documents.end())
            return;
        Reference<lang::XComponent> component = it->second;
        // The entry goes before the remote call, so the id is invalid from here on even if closing
        // fails in the office.
        m_documents.erase(it);
        closeComponent(component);
    }

    DocumentKind kind(int doc) override
    {
        try {
            // An unknown id gives a null component, and the plain query then gives a null
            // reference instead of throwing. The result is KindUnknown, the same as for a remote
            // failure.
            Reference<lang::XServiceInfo> info(component(doc), UNO_QUERY);
            if (!info.is())
                return KindUnknown;
            if (info->supportsService("com.sun.star.text.TextDocument"))
                return KindText;
            if (info->supportsService("com.sun.star.sheet.SpreadsheetDocument"))
                return KindSheet;
            if (info->supportsService("com.sun.star.presentation.PresentationDocument"))
                return KindPresentation;
            if (info->supportsService("com.sun.star.drawing.DrawingDocument"))
                return KindDrawing;
        } catch (const uno::Exception&) {
        }
        return KindUnknown;
    }

    bool exportPdf(int doc, const QString& pdfPath, int maxPages, const std::function<void(int)>& pageDone,
                   QString* error) override
    {
        // The table is indexed by the DocumentKind value, so its order has to follow that enum.
        // The null entry belongs to KindUnknown, which returns before the table is read.
        static const char* const kFilters[] = {nullptr, "writer_pdf_Export", "calc_pdf_Export",
                                               "impress_pdf_Export", "draw_pdf_Export"};
        const DocumentKind documentKind = kind(doc);
        if (documentKind == KindUnknown) {
            if (error)
                *error = "no document to export";
            return false;
        }
        try {
            Reference<frame::XStorable> storable(component(doc), UNO_QUERY_THROW);
            // With maxPages 50 the range is "1-50", which bounds the work on a very long document.
            // Hidden slides are exported and notes pages are not, so page n of a presentation's
            // PDF is slide n.
            Sequence<beans::PropertyValue> filterData = seqOf<beans::PropertyValue>({
                prop("PageRange", Any(toOU(QString("1-%1").arg(maxPages)))),
                prop("ExportHiddenSlides", Any(true)),
                prop("ExportNotesPages", Any(false)),
            });
            Sequence<beans::PropertyValue> args = seqOf<beans::PropertyValue>({
                prop("FilterName", Any(OUString::createFromAscii(kFilters[documentKind]))),
                prop("FilterData", Any(filterData)),
                prop("Overwrite", Any(true)),
            });
            if (pageDone) {
                const Reference<task::XStatusIndicator> progress(new PageProgress(pageDone));
                // The sequence grows from 3 to 4 entries and the indicator takes index 3. Without
                // a callback the property is left out altogether.
                args.realloc(args.getLength() + 1);
                args[args.getLength() - 1] = prop("StatusIndicator", Any(progress));
            }
            storable->storeToURL(fileUrl(pdfPath), args);
            // Storing can return without an exception and still leave nothing usable. A missing
            // file has size 0 too, so both cases give false, with the error text left untouched.
            return QFileInfo(pdfPath).size() > 0;
        } catch (const uno::Exception& e) {
            if (error)
                *error = what(e);
            return false;
        }
    }

    // Text documents are counted through their layout, presentations and drawings by their slides.
    // Sheets give -1, as does a failure in the text branch; slideCount catches its own failures
    // and gives 0.
    int pageCount(int doc) override
    {
        try {
            switch (kind(doc)) {
            case KindPresentation:
            case KindDrawing:
                return slideCount(doc);
            case KindText: {
                Reference<frame::XModel> model(component(doc), UNO_QUERY_THROW);
                Reference<text::XTextViewCursorSupplier> view(model->getCurrentController(), UNO_QUERY_THROW);
                Reference<text::XPageCursor> cursor(view->getViewCursor(), UNO_QUERY_THROW);
                // The page number is read from the view cursor, so it must be moved to the end
                // first. Read where the cursor stands after loading, it would give the page of
                // that position instead of the count.
                cursor->jumpToLastPage();
                return int(cursor->getPage());
            }
            default:
                return -1;
            }
        } catch (const uno::Exception&) {
            return -1;
        }
    }

    // 0 means either that the document is not a spreadsheet or that the call failed.
    int sheetCount(int doc) override
    {
        try {
            Reference<sheet::XSpreadsheetDocument> book(component(doc), UNO_QUERY);
            if (!book.is())
                return 0;
            Reference<container::XIndexAccess> sheets(book->getSheets(), UNO_QUERY_THROW);
            return int(sheets->getCount());
        } catch (const uno::Exception&) {
            return 0;
        }
    }

    // Prepares the loaded document for exportPdf and so has to run before it; nothing is written
    // back to the source file. If a sheet fails, the sheets before it keep their changes, so the
    // document should then not be taken as either prepared or untouched.
    bool setupSheets(int doc, QString* error) override
    {
        try {
            Reference<sheet::XSpreadsheetDocument> book(component(doc), UNO_QUERY_THROW);
            Reference<container::XIndexAccess> sheets(book->getSheets(), UNO_QUERY_THROW);
            Reference<style::XStyleFamiliesSupplier> families(book, UNO_QUERY_THROW);
            Reference<container::XNameAccess> pageStyles(
                families->getStyleFamilies()->getByName("PageStyles"), UNO_QUERY_THROW);
            for (sal_Int32 i = 0; i < sheets->getCount(); ++i) {
                Reference<sheet::XSpreadsheet> sheet(sheets->getByIndex(i), UNO_QUERY_THROW);
                // An empty sheet still gives a page.
                Reference<table::XCell> a1 = sheet->getCellByPosition(0, 0);
                // Only A1 is tested. A sheet with data elsewhere and an empty A1 gets the space as
                // well.
                if (a1->getType() == table::CellContentType_EMPTY) {
                    Reference<text::XText> text(a1, UNO_QUERY_THROW);
                    text->setString(" ");
                }
                Reference<sheet::XPrintAreas> areas(sheet, UNO_QUERY);
                if (areas.is()) {
                    // Clearing has to reach each sheet: while one sheet of a document has a print
                    // area, sheets without one are not printed. With none left, the sheets are
                    // exported whole, including cells that the document's author had left outside
                    // the print area.
                    areas->setPrintAreas(Sequence<table::CellRangeAddress>());
                    areas->setPrintTitleColumns(false);
                    areas->setPrintTitleRows(false);
                }
                Reference<beans::XPropertySet> sheetProps(sheet, UNO_QUERY_THROW);
                OUString styleName;
                // A sheet holds just the name of its page style, and several sheets may share one.
                // The style is then set up more than once, which is harmless because
                // setupPageStyle gives the same result each time.
                sheetProps->getPropertyValue("PageStyle") >>= styleName;
                Reference<beans::XPropertySet> style(pageStyles->getByName(styleName), UNO_QUERY_THROW);
                setupPageStyle(style);
            }
            return true;
        } catch (const uno::Exception& e) {
            if (error)
                *error = what(e);
            return false;
        }
    }

    int slideCount(int doc) override
    {
        try {
            Reference<drawing::XDrawPagesSupplier> deck(component(doc), UNO_QUERY);
            return deck.is() ? int(deck->getDrawPages()->getCount()) : 0;
        } catch (const uno::Exception&) {
            return 0;
        }
    }

    // Counts the shapes directly on the slide, so a group counts as one. An empty slide gives 0,
    // while a bad id or index gives -1.
    int shapeCount(int doc, int index) override
    {
        try {
            return int(slide(doc, index)->getCount());
        } catch (const uno::Exception&) {
            return -1;
        }
    }

    // The first slide's size stands for the whole document. A slide of 28000 by 15750 (1/100 mm)
    // gives about 793.7 by 446.5 points. On failure, also for a document without slides, the
    // result is an invalid size.
    QSizeF slideSizePt(int doc) override
    {
        try {
            Reference<beans::XPropertySet> page(slide(doc, 0), UNO_QUERY_THROW);
            sal_Int32 width = 0;
            sal_Int32 height = 0;
            page->getPropertyValue("Width") >>= width;
            page->getPropertyValue("Height") >>= height;
            return QSizeF(width * kPointsPerHmm, height * kPointsPerHmm);
        } catch (const uno::Exception&) {
            return QSizeF();
        }
    }

    // Results are appended to out, so the caller should pass an empty one. After a false result it
    // may hold part of the slide: the transition and some of the bounds, for example.
    bool readSlide(int doc, int index, OfficeSlide* out, QString* error) override
    {
        try {
            Reference<drawing::XDrawPage> page = slide(doc, index);
            Reference<beans::XPropertySet> pageProps(page, UNO_QUERY_THROW);
            readTransition(pageProps, &out->transition);
            std::vector<Reference<drawing::XShape>> shapes;
            for (sal_Int32 k = 0; k < page->getCount(); ++k) {
                Reference<drawing::XShape> shape(page->getByIndex(k), UNO_QUERY_THROW);
                // This list and out->shapeBounds grow together, so index k means the same shape in
                // both. readEffect reports its target as an index into this list, and renderShapes
                // and the hideFrom of renderSlide count the same way.
                shapes.push_back(shape);
                Reference<beans::XPropertySet> props(shape, UNO_QUERY_THROW);
                awt::Rectangle rect;
                props->getPropertyValue("BoundRect") >>= rect;
                out->shapeBounds.append(QRectF(rect.X * kPointsPerHmm, rect.Y * kPointsPerHmm,
                                               rect.Width * kPointsPerHmm, rect.Height * kPointsPerHmm));
            }
            Reference<animations::XAnimationNodeSupplier> supplier(page, UNO_QUERY_THROW);
            Reference<animations::XAnimationNode> root = supplier->getAnimationNode();
            // A slide without an animation tree is a normal result: the transition and the bounds
            // are already filled in, and the list of effects stays empty.
            if (!root.is())
                return true;
            // The tree is walked in fixed levels: root, sequence, click step, group, effect.
            // Effects are appended in that order, which is the order of playing.
            for (const auto& sequence : childrenOf(root)) {
                sal_Int16 nodeType = 0;
                userValue(sequence, "node-type") >>= nodeType;
                if (nodeType != 4) // the main sequence; triggers and others are left out
                    continue;
                for (const auto& click : childrenOf(sequence)) {
                    // Begin times are relative to the parent, so they are added up on the way
                    // down. A click step that waits for the click counts 0; with a group begin of
                    // 0.5 and an effect begin of 0.25 the effect's delay is 0.75 s.
                    const double clickDelay = secondsOf(click->getBegin());
                    for (const auto& group : childrenOf(click)) {
                        const double groupDelay = clickDelay + secondsOf(group->getBegin());
                        for (const auto& effect : childrenOf(group))
                            out->effects.append(readEffect(effect, groupDelay, shapes));
                    }
                }
            }
            return true;
        } catch (const uno::Exception& e) {
            if (error)
                *error = what(e);
            return false;
        }
    }

    // Draws the slide with the shapes below hideFrom: on a slide of 5 shapes, 3 hides shapes 3 and
    // 4 and draws 0 to 2. A negative value hides nothing.
    bool renderSlide(int doc, int index, int hideFrom, const QSize& size, const QString& pngPath) override
    {
        std::vector<std::pair<Reference<beans::XPropertySet>, bool>> hidden;
        bool ok = false;
        try {
            Reference<drawing::XDrawPage> page = slide(doc, index);
            if (hideFrom >= 0) {
                for (sal_Int32 k = hideFrom; k < page->getCount(); ++k) {
                    Reference<beans::XPropertySet> props(page->getByIndex(k), UNO_QUERY_THROW);
                    bool visible = true;
                    // The old state is read before the shape is hidden. Restoring a plain true
                    // instead would reveal shapes that the document itself hides.
                    props->getPropertyValue("Visible") >>= visible;
                    props->setPropertyValue("Visible", Any(false));
                    hidden.emplace_back(props, visible);
                }
            }
            ok = exportGraphic(Reference<lang::XComponent>(page, UNO_QUERY_THROW), size, pngPath);
        } catch (const uno::Exception&) {
            ok = false;
        }
        // Runs after a failed render too, because the document stays open and later renders use
        // the same shapes. Each shape has its own try, so one that cannot be restored does not
        // leave the rest hidden.
        for (auto& entry : hidden) {
            try {
                entry.first->setPropertyValue("Visible", Any(entry.second));
            } catch (const uno::Exception&) {
            }
        }
        return ok;
    }

    // Draws the shapes first to last, both included, into one image cropped to their common
    // bounds. Its scale is that of a slide drawn slideWidthPx wide, so the image fits over such a
    // slide.
    bool renderShapes(int doc, int index, int first, int last, int slideWidthPx,
                      const QString& pngPath) override
    {
        try {
            Reference<drawing::XDrawPage> page = slide(doc, index);
            Reference<drawing::XShapes> collection = drawing::ShapeCollection::create(m_context);
            awt::Rectangle united;
            bool any = false;
            for (int k = first; k <= last; ++k) {
                Reference<drawing::XShape> shape(page->getByIndex(k), UNO_QUERY_THROW);
                Reference<beans::XPropertySet> props(shape, UNO_QUERY_THROW);
                // Shapes hidden in the document still take part from here on.
                props->setPropertyValue("Visible", Any(true));
                collection->add(shape);
                awt::Rectangle rect;
                props->getPropertyValue("BoundRect") >>= rect;
                // The first rectangle is taken as it is. Uniting it with the initial empty one at
                // 0,0 would stretch the image to the slide's top left corner.
                if (!any) {
                    united = rect;
                    any = true;
                } else {
                    // Right and bottom are worked out before X and Y change, since they need the
                    // old position. Uniting X 100, width 200 with X 250, width 100 gives right
                    // 350, X 100 and width 250.
                    const sal_Int32 right = std::max(united.X + united.Width, rect.X + rect.Width);
                    const sal_Int32 bottom = std::max(united.Y + united.Height, rect.Y + rect.Height);
                    united.X = std::min(united.X, rect.X);
                    united.Y = std::min(united.Y, rect.Y);
                    united.Width = right - united.X;
                    united.Height = bottom - united.Y;
                }
            }
            Reference<beans::XPropertySet> pageProps(page, UNO_QUERY_THROW);
            sal_Int32 pageWidth = 1;
            pageProps->getPropertyValue("Width") >>= pageWidth;
            // Pixels per 1/100 mm: a slide 28000 wide drawn at 1400 pixels gives 0.05, so bounds
            // of 5000 by 3000 become 250 by 150 pixels. The lower limit of 1 on the page width
            // avoids a division by zero, and the one on the size keeps a flat line from getting a
            // height of 0.
            const double scale = double(slideWidthPx) / std::max<sal_Int32>(1, pageWidth);
            const QSize size(std::max(1, int(united.Width * scale + 0.5)),
                             std::max(1, int(united.Height * scale + 0.5)));
            return exportGraphic(Reference<lang::XComponent>(collection, UNO_QUERY_THROW), size, pngPath);
        } catch (const uno::Exception&) {
            return false;
        }
    }

    // Works on its own: the document is loaded, stored under the given filter and closed here, and
    // its id never reaches the caller. If the target ends up missing or empty without an
    // exception, the result is false and error is not set.
    bool convert(const QString& source, const QString& target, const QString& filterName,
                 const QString& password, QString* error) override
    {
        const Sequence<beans::PropertyValue> loadArgs =
            seqOf<beans::PropertyValue>({prop("Hidden", Any(true))});
        const int doc = load(source, loadArgs, error);
        if (doc == 0)
            return false;
        bool ok = false;
        try {
            Reference<frame::XStorable> storable(component(doc), UNO_QUERY_THROW);
            Sequence<beans::PropertyValue> args = seqOf<beans::PropertyValue>({
                prop("FilterName", Any(toOU(filterName))),
                prop("Overwrite", Any(true)),
            });
            // An empty password means that none is wanted, so the property is left out rather than
            // passed empty. Otherwise it becomes the third entry, at index 2.
            if (!password.isEmpty()) {
                args.realloc(3);
                args[2] = prop("Password", Any(toOU(password)));
            }
            storable->storeToURL(fileUrl(target), args);
            ok = QFileInfo(target).size() > 0;
        } catch (const uno::Exception& e) {
            if (error)
                *error = what(e);
        }
        // Placed after the catch so that the document is closed on failure as well; otherwise each
        // failed conversion would leave one loaded in the office.
        close(doc);
        return ok;
    }

  private:
    // Sets up the in-process runtime once and shares it between connections. A URE_BOOTSTRAP value
    // already in the environment is kept, as setenv is told not to overwrite.
    static Reference<uno::XComponentContext> localContext()
    {
        static std::once_flag once;
        // Kept for the whole run: the runtime below it is not torn down in order at exit.
        static Reference<uno::XComponentContext>& context = *new Reference<uno::XComponentContext>;
        // If the bootstrap throws, the flag stays unset, so the next connect tries again instead
        // of finding a half-made context.
        std::call_once(once, [] {
            // The bootstrap reads where the suite's own types are from this variable.
            setenv("URE_BOOTSTRAP",
                   (QByteArray("vnd.sun.star.pathname:") + kProgramFolder + "/fundamentalrc").constData(), 0);
            context = cppu::defaultBootstrap_InitialComponentContext();
        });
        if (!context.is())
            throw uno::RuntimeException("no local component context");
        return context;
    }

    int load(const QString& path, const Sequence<beans::PropertyValue>& args, QString* error)
    {
        try {
            // Thrown to reach the catch below, so a missing connection is reported through error
            // like a failure in the office.
            if (!m_desktop.is())
                throw uno::RuntimeException("not connected");
            Reference<lang::XComponent> doc =
                m_desktop->loadComponentFromURL(fileUrl(path), "_blank", 0, args);
            // The loader may also report a failure by returning null without throwing, so this
            // case needs an error text of its own.
            if (!doc.is()) {
                if (error)
                    *error = "the document was not loaded";
                return 0;
            }
            // Ids start at 1, which leaves 0 free to mean failure, and they are not reused after a
            // close. A stale id therefore finds nothing rather than another document.
            const int id = ++m_lastId;
            m_documents[id] = doc;
            return id;
        } catch (const uno::Exception& e) {
            if (error)
                *error = what(e);
            return 0;
        }
    }

    // Finds the filter that the office settled on while loading, as noted in the model's
    // arguments. An empty result means it could not be found out, and open then accepts the
    // document.
    QString filterOf(int doc) const
    {
        try {
            Reference<frame::XModel> model(component(doc), UNO_QUERY);
            if (!model.is())
                return QString();
            for (const beans::PropertyValue& arg : model->getArgs()) {
                OUString name;
                if (arg.Name == "FilterName" && (arg.Value >>= name))
                    return toQ(name);
            }
        } catch (const uno::Exception&) {
        }
        return QString();
    }

    static void closeComponent(const Reference<lang::XComponent>& component)
    {
        try {
            Reference<util::XCloseable> closeable(component, UNO_QUERY);
            // With true, ownership passes to whoever objects to the close, who then has to close
            // the document later; the objection arrives as an exception and ends here. A component
            // that cannot be closed this way is disposed, and a null one is left alone.
            if (closeable.is())
                closeable->close(true);
            else if (component.is())
                component->dispose();
        } catch (const uno::Exception&) {
        }
    }

    Reference<lang::XComponent> component(int doc) const
    {
        // Uses find because indexing the map would insert an empty entry for an unknown id. The
        // null result turns into an exception where the caller queries with UNO_QUERY_THROW, and
        // into a null reference where it uses UNO_QUERY.
        auto it = m_documents.find(doc);
        return it == m_documents.end() ? Reference<lang::XComponent>() : it->second;
    }

    // Never returns null: an unknown id, a document without slides or an index out of range
    // throws. Callers use the page unchecked but must call this inside their try block.
    Reference<drawing::XDrawPage> slide(int doc, int index)
    {
        Reference<drawing::XDrawPagesSupplier> deck(component(doc), UNO_QUERY_THROW);
        Reference<drawing::XDrawPage> page(deck->getDrawPages()->getByIndex(index), UNO_QUERY_THROW);
        return page;
    }

    static void setupPageStyle(const Reference<beans::XPropertySet>& style)
    {
        awt::Size size;
        style->getPropertyValue("Size") >>= size;
        // Forces portrait by swapping the sides: 29700 by 21000 becomes 21000 by 29700. Sides
        // already in that order stay, so a second pass over a shared style changes nothing.
        if (size.Width > size.Height)
            std::swap(size.Width, size.Height);
        style->setPropertyValue("IsLandscape", Any(false));
        style->setPropertyValue("Size", Any(size));
        // Wide sheets are paged to the right first and then down.
        style->setPropertyValue("PrintDownFirst", Any(false));
        // The value 0 turns off fitting to a number of pages. Left on, it would shrink a large
        // sheet to fit, and the fixed scale of 100 percent below would not hold.
        style->setPropertyValue("ScaleToPages", Any(sal_Int16(0)));
        style->setPropertyValue("ScaleToPagesX", Any(sal_Int16(0)));
        style->setPropertyValue("ScaleToPagesY", Any(sal_Int16(0)));
        style->setPropertyValue("PageScale", Any(sal_Int16(100)));
        // Without margins, and with header and footer off below, the whole page area is left to
        // the cells.
        for (const char* margin : {"TopMargin", "LeftMargin", "RightMargin", "BottomMargin"})
            style->setPropertyValue(OUString::createFromAscii(margin), Any(sal_Int32(0)));
        style->setPropertyValue("HeaderIsOn", Any(false));
        style->setPropertyValue("FooterIsOn", Any(false));
        style->setPropertyValue("CenterHorizontally", Any(false));
        style->setPropertyValue("CenterVertically", Any(false));
        style->setPropertyValue("PrintGrid", Any(true));
        style->setPropertyValue("PrintHeaders", Any(true));
        style->setPropertyValue("PrintAnnotations", Any(false));
    }

    static void readTransition(const Reference<beans::XPropertySet>& page, OfficeTransition* out)
    {
        sal_Int32 change = 0;
        page->getPropertyValue("Change") >>= change;
        // 0 on a click, 1 after the duration, 2 semi-automatic.
        out->advanceOnClick = change != 1;
        // The two flags are opposites: 1 gives time only, while 0 and 2 both give click only.
        out->advanceOnTime = change == 1;
        double duration = 0;
        // The precise duration is preferred because the other property holds whole seconds: 2.5 s
        // could not be told from it. The fallback applies when the first value is not a number.
        if (!(page->getPropertyValue("HighResDuration") >>= duration)) {
            sal_Int32 whole = 0;
            page->getPropertyValue("Duration") >>= whole;
            duration = whole;
        }
        out->advanceTimeS = duration;
        bool visible = true;
        page->getPropertyValue("Visible") >>= visible;
        out->hidden = !visible;
        sal_Int16 type = 0;
        sal_Int16 subtype = 0;
        page->getPropertyValue("TransitionType") >>= type;
        page->getPropertyValue("TransitionSubtype") >>= subtype;
        out->transitionType = type;
        out->transitionSubtype = subtype;
    }

    // The delay passed in is the sum of the begin times above this node. Missing user data leaves
    // defaults in place, so an effect without a preset id is still reported.
    static OfficeEffect readEffect(const Reference<animations::XAnimationNode>& node, double delay,
                                   const std::vector<Reference<drawing::XShape>>& shapes)
    {
        OfficeEffect effect;
        sal_Int16 nodeType = 1;
        userValue(node, "node-type") >>= nodeType;
        // The values 1 to 3 are on click, with previous and after previous. Anything else is
        // treated as on click.
        effect.triggerType = nodeType >= 1 && nodeType <= 3 ? nodeType : 1;
        sal_Int16 presetClass = 0;
        userValue(node, "preset-class") >>= presetClass;
        effect.presetClass = presetClass;
        OUString text;
        if (userValue(node, "preset-id") >>= text)
            effect.presetId = toQ(text);
        if (userValue(node, "preset-sub-type") >>= text)
            effect.presetSubType = toQ(text);
        effect.delayS = delay + secondsOf(node->getBegin());
        effect.durationS = durationOf(node);
        const Reference<drawing::XShape> target = targetOf(node);
        for (size_t k = 0; k < shapes.size(); ++k) {
            // Comparing references tests whether both are the same object in the office, not
            // whether the shapes look alike. A target inside a group is not in the list, which
            // holds the slide's direct shapes; effect.shape then keeps its initial value.
            if (target.is() && shapes[k] == target) {
                effect.shape = int(k);
                break;
            }
        }
        return effect;
    }

    // Takes a whole page or a collection of shapes as its source. Exceptions pass through to
    // renderSlide and renderShapes, which catch them.
    bool exportGraphic(const Reference<lang::XComponent>& source, const QSize& size, const QString& pngPath)
    {
        // An image left from an earlier run would pass the size check at the end and make a failed
        // export look successful.
        QFile::remove(pngPath);
        Reference<drawing::XGraphicExportFilter> filter = drawing::GraphicExportFilter::create(m_context);
        filter->setSourceDocument(source);
        const Sequence<beans::PropertyValue> filterData = seqOf<beans::PropertyValue>({
            prop("PixelWidth", Any(sal_Int32(size.width()))),
            prop("PixelHeight", Any(sal_Int32(size.height()))),
        });
        const Sequence<beans::PropertyValue> args = seqOf<beans::PropertyValue>({
            prop("URL", Any(fileUrl(pngPath))),
            prop("MediaType", Any(OUString("image/png"))),
            prop("FilterData", Any(filterData)),
        });
        // The filter's own return value is not used; the file it leaves decides the result.
        filter->filter(args);
        return QFileInfo(pngPath).size() > 0;
    }

    // The office's context, not the local one: services created with it, such as the graphic
    // filter and the shape collection, live in the office process beside the documents they work
    // on.
    Reference<uno::XComponentContext> m_context;
    Reference<frame::XDesktop2> m_desktop;
    std::map<int, Reference<lang::XComponent>> m_documents;
    int m_lastId = 0;
};

} // namespace

// C linkage keeps the name unmangled and the visibility exports it, so it can be looked up by name
// in the loaded library. The object comes back unconnected and belongs to the caller, who must
// delete it while the library is still loaded, as its code lives there.
extern "C" __attribute__((visibility("default"))) OfficeBackend* pagemillCreateOfficeBackend()
{
    return new UnoBackend;
}
